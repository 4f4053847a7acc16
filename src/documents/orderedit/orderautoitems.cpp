// F10 on the order form: the items of the login store below their reorder
// level, each chosen one a new line of the order.
#include "documents/orderedit/frmSapuOr.h"

#include "common/text.h"
#include "documents/indents/frmAutoOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QKeyEvent>

namespace orderedit {

bool frmSapuOr::formKeyDown(QKeyEvent* e)
{
    // With or without Shift, Ctrl or Alt.
    if (e->key() == Qt::Key_F10) {
        showItemsBelowReorder();
        return true;
    }
    return billing::Bills::formKeyDown(e);
}

void frmSapuOr::InsertItem(const QString& strName, int row, const QString& Value)
{
    const QString want = strName.trimmed().toUpper();
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
        if (MSHFlexGrid1->textMatrix(0, c).trimmed().toUpper() == want) {
            MSHFlexGrid1->setTextMatrix(row, c, Value);
            return;
        }
}

void frmSapuOr::showItemsBelowReorder()
{
    if (!commitOpenEditor())
        return;
    const masters::clsMediMast::List items = indents::pickAutoOrderItems(this);
    setFocusTo(MSHFlexGrid1);
    if (items.isEmpty())
        return;
    for (const masters::clsMediMast& it : items) {
        // Each item goes into the empty entry row at the bottom, which moves
        // down one; the row's line is made from its cells at once, so what
        // the clerk sees is what Save takes (or refuses without a quantity).
        const int r = MSHFlexGrid1->rows() - 1;
        InsertItem(QStringLiteral("Item No"), r, it.code);
        InsertItem(QStringLiteral("Rate"), r, QString::number(it.Rate, 'g', 15));
        InsertItem(QStringLiteral("Description"), r, it.Name);
        InsertItem(QStringLiteral("Group"), r, it.igrp);
        updateitem(r);
        MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
    }
    // The first new line's quantity is the next thing to type.
    MSHFlexGrid1->setRow(MSHFlexGrid1->rows() - int(items.size()) - 1);
    if (const int q = gridCol(QStringLiteral("qty")); q >= 0)
        MSHFlexGrid1->setCol(q);
    grosstot();
}

} // namespace orderedit
