// Pending indents taken into an order on the order form (Ctrl+F7): each
// line picked from the store's pending indent lines becomes a grid row that
// carries its indent number into the saved order line.
#include "documents/orderedit/frmSapuOr.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "documents/indents/frmMarkPicker.h"
#include "platform/ui/FlexGrid.h"
#include "posting/lookups.h"

namespace orderedit {

namespace {

QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

void frmSapuOr::ShowPendingIndent()
{
    // This order's own lines are not counted as ordered: the quantities
    // offered are those before it.
    const QList<indents::PendingIndentLine> picked =
        indents::pickPendingIndents(gStoreGroup.trimmed(), bno->text().trimmed(), this);
    setFocusTo(MSHFlexGrid1);
    for (const indents::PendingIndentLine& l : picked) {
        const int r = MSHFlexGrid1->rows() - 1;
        const double rate = vqCOMMON::getItemMrp(QString(), l.icode, tc);
        setCellText(r, QStringLiteral("icode"), l.icode);
        setCellText(r, QStringLiteral("desc"), l.name);
        setCellText(r, QStringLiteral("qty"), numberText(l.pending));
        setCellText(r, QStringLiteral("rate"), numberText(rate));
        setCellText(r, QStringLiteral("igrp"),
                    common::getFieldWhere(QStringLiteral("code"), l.icode, QStringLiteral("MediMast"),
                                          QStringLiteral("igrp")));
        setCellText(r, QStringLiteral("unit"),
                    common::getFieldWhere(QStringLiteral("code"), l.icode, QStringLiteral("MediMast"),
                                          QStringLiteral("unit")));
        setCellText(r, QStringLiteral("IndentCode"), l.indent);
        setCellText(r, QStringLiteral("amt"), numberText(l.pending * rate));
        updateitem(r);
        MSHFlexGrid1->setRow(r);
        MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
    }
    if (const int q = gridCol(QStringLiteral("qty")); q >= 0)
        MSHFlexGrid1->setCol(q);
    grosstot();
}

} // namespace orderedit
