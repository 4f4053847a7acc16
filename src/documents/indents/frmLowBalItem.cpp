/*
 * Shows a store's low-stock items in a marking list and returns the codes of the marked ones.
 * pickLowBalanceItems sets the day, loads the rows, runs the window modally and reads the result,
 * in that order. The base class keeps marks as row indexes, which Coll turns into codes through
 * m_items, so that list and the grid must stay in the same order.
 */
#include "documents/indents/frmLowBalItem.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace indents {

namespace {

// The columns of the list, the Select column last.
enum LowCol { lbCode, lbName, lbBalance, lbReorder, lbMax, lbMin, lbSelect, lbCols };

QString plainNumber(double v)
{
    // Up to 15 significant digits and no trailing zeros: 12.50 shows as 12.5 and 40.0 as 40.
    return QString::number(v, 'g', 15);
}

} // namespace

frmLowBalItem::frmLowBalItem(QWidget* parent)
    : frmMarkPicker(QStringLiteral("frmLowBalItem"), QStringLiteral("Items With Balance Below Reorder Level"),
                    {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Balance"),
                     QStringLiteral("Reorder Level"), QStringLiteral("Max Level"), QStringLiteral("Min Level")},
                    parent, true)
{
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    // Index 1 lies between the grid and the button row, both already added by the base
    // constructor.
    if (auto* lay = qobject_cast<QVBoxLayout*>(layout()))
        lay->insertWidget(1, lblCount);
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("CmdOk")))
        ok->setText(QStringLiteral("F5:OK"));
    LoadGrid();
}

void frmLowBalItem::LoadGrid()
{
    static const int widths[lbCols] = {1000, 5000, 1200, 1200, 1200, 1200, 800};
    ui::FlexGrid* fg = grid();
    for (int c = 0; c < lbCols; ++c) {
        fg->setColWidth(c, widths[c]);
        fg->setColAlignment(c, c <= lbName ? ui::FlexGrid::flexAlignLeftCenter
                                   : c == lbSelect ? ui::FlexGrid::flexAlignCenterCenter
                                                  : ui::FlexGrid::flexAlignRightCenter);
    }
    fg->setAllowUserResizing(true);
}

bool frmLowBalItem::loadItems(const QString& store)
{
    m_items = lowBalanceItems(store, idate);
    if (m_items.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No Item Found Below Reorder Level"));
        return false;
    }
    // Grid row n + 1 holds m_items[n]. addRow appends, so this match relies on one load per
    // window.
    for (const LowBalanceItem& it : m_items)
        addRow({it.icode, it.name, plainNumber(it.balance), plainNumber(it.reorder), plainNumber(it.maxLevel), plainNumber(it.minLevel)});
    lblCount->setText(QStringLiteral("Total Entry Found :- ") + QString::number(m_items.size()));
    return true;
}

QStringList frmLowBalItem::Coll() const
{
    QStringList out;
    for (int i : chosen())
        if (i >= 0 && i < m_items.size())
            out << m_items.at(i).icode;
    return out;
}

// An empty result means no low items, a window closed without OK, or OK with nothing marked; the
// caller cannot tell these apart.
QStringList pickLowBalanceItems(const QString& store, const QDate& upTo, QWidget* parent)
{
    frmLowBalItem picker(parent);
    picker.idate = upTo;
    if (!picker.loadItems(store))
        return {};
    if (ui::dialogs().showModal(&picker) != QDialog::Accepted)
        return {};
    return picker.Coll();
}

} // namespace indents
