// The group discount of the order: the frame shows, per item group, the
// lines' amount before discount and the discount they share; a percentage
// entered for a group becomes the discount of each of its lines, so the
// line amounts, the tax and the net amount take it and the save keeps it.
#include "documents/orderedit/frmSapuOr.h"

#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"

#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace orderedit {

namespace {

constexpr int kGrpCol = 0;
constexpr int kAmountCol = 1;
constexpr int kDiscCol = 2;
constexpr int kDiscAmtCol = 3;

QString plainNumber(double v)
{
    return common::toText(QVariant(v));
}

} // namespace

void frmSapuOr::groupFrameFilled()
{
    struct Group {
        double base = 0;
        std::optional<double> disc;
        bool mixed = false;
    };
    QHash<int, Group> groups;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        if (cellText(r, QStringLiteral("icode")).trimmed().isEmpty())
            continue;
        QString grp = cellText(r, QStringLiteral("igrp")).trimmed();
        Group& g = groups[retGrid3row(grp)];
        g.base += vb::roundHalfUp(cellValue(r, QStringLiteral("rate")) * cellValue(r, QStringLiteral("qty")), 2);
        const double d = gridCol(QStringLiteral("discp")) >= 0 ? cellValue(r, QStringLiteral("discp"))
                                                                 : getItemtr(r).Discp;
        if (!g.disc)
            g.disc = d;
        else if (*g.disc != d)
            g.mixed = true;
    }
    double total = 0;
    for (int r = 1; r < MSHFlexGrid3->rows(); ++r) {
        const Group g = groups.value(r);
        MSHFlexGrid3->setTextMatrix(r, kAmountCol, plainNumber(g.base));
        const bool shared = g.disc && !g.mixed && *g.disc != 0;
        MSHFlexGrid3->setTextMatrix(r, kDiscCol, shared ? vb::format(*g.disc, QStringLiteral("###.##")) : QString());
        const double discAmt = shared ? g.base * *g.disc / 100 : 0;
        MSHFlexGrid3->setTextMatrix(r, kDiscAmtCol, shared ? plainNumber(discAmt) : QString());
        total += discAmt;
    }
    if (total != 0)
        lblnetdiscount->setText(vb::format(total, QStringLiteral("#,##0.00")));
}

void frmSapuOr::groupDiscountChanged()
{
    bool changed = false;
    bool refused = false;
    for (int g = 1; g < MSHFlexGrid3->rows(); ++g) {
        const QString typed = MSHFlexGrid3->textMatrix(g, kDiscCol).trimmed();
        if (typed.isEmpty())
            continue;
        const double pct = common::toDouble(typed);
        if (pct < 0 || pct > 100) {
            ui::dialogs().msgBox(QStringLiteral("A group discount must be between 0 and 100 per cent"));
            refused = true;
            continue;
        }
        const QString grp = MSHFlexGrid3->textMatrix(g, kGrpCol).trimmed();
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
            if (cellText(r, QStringLiteral("icode")).trimmed().isEmpty()
                || cellText(r, QStringLiteral("igrp")).trimmed().compare(grp, Qt::CaseInsensitive) != 0)
                continue;
            getItemtr(r).Discp = pct;
            setCellText(r, QStringLiteral("discp"), plainNumber(pct));
            setCellText(r, QStringLiteral("amt"), calamtrowwise(r));
            updateitem(r);
            changed = true;
        }
    }
    if (changed)
        grosstot();
    if (!refused)
        return;
    // Refused, the group keeps the discount its lines have: the frame shows
    // that, and its total is the total of what the lines keep.
    groupFrameFilled();
    double total = 0;
    for (int g = 1; g < MSHFlexGrid3->rows(); ++g)
        total += common::toDouble(MSHFlexGrid3->textMatrix(g, kDiscAmtCol));
    lblnetdiscount->setText(vb::format(total, QStringLiteral("#,##0.00")));
}

} // namespace orderedit
