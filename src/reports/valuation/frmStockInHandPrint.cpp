// The printed stock-in-hand list: the grid's rows as shown, by code or name.
#include "reports/valuation/frmStockInHandViews.h"
#include "reports/WindowParts.h"

#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"
#include "reports/PrintReport.h"

#include <QLabel>

#include <algorithm>

using namespace valrep;

// The first argument is the output type; with none given, 0 is passed on.
void sihandSTORE::printreport(QVector<short>& args)
{
    sihandreport(args.isEmpty() ? 0 : args[0]);
}

// Prints what the grid holds, without a new query: the cell texts are read back into numbers, so
// the paper shows the same rounding as the screen. Returns false, after a message, when no row has
// an item code.
bool sihandSTORE::sihandreport(int prev)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    struct Line {
        QString code, name, grp, barcode;
        double b1, b2, b3;
    };
    QVector<Line> lines;
    // Row 0 holds the headings, and the empty rows around the items are recognised by their blank
    // code.
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, cCode).trimmed().isEmpty())
            continue;
        // The barcode is read only for the store form, whose grid has seven columns; the other
        // grid has six and no such cell.
        lines << Line{g->textMatrix(r, cCode), g->textMatrix(r, cName), g->textMatrix(r, cGrp),
                      store() ? g->textMatrix(r, cBarcode) : QString(), common::toDouble(g->textMatrix(r, cBal)),
                      common::toDouble(g->textMatrix(r, cBal2)), common::toDouble(g->textMatrix(r, cBal3))};
    }
    if (store()) {
        // Printed by code, or by name in the grid's direction when the grid is so sorted.
        const QString key = m_sort.order.trimmed().toUpper();
        // The other form skips this and prints in grid order.
        const bool byName = key == QLatin1String("NAME");
        // The direction counts only with a sort by code or name. A grid sorted by balance,
        // descending, is printed by code, ascending.
        const bool desc = (key == QLatin1String("CODE") || byName)
                          && m_sort.orderDir.trimmed().toUpper() == QLatin1String("DESC");
        // The stable sort keeps rows with the same name in grid order. Descending swaps the
        // operands instead of negating the result, because equal entries must compare false both
        // ways.
        std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
            const QString& x = byName ? a.name : a.code;
            const QString& y = byName ? b.name : b.code;
            return desc ? y < x : x < y;
        });
    }
    db::Recordset rs;
    rs.appendField(QStringLiteral("code"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("name"), db::FieldType::VarChar, 255);
    rs.appendField(QStringLiteral("balance"), db::FieldType::Double);
    rs.appendField(QStringLiteral("balance2"), db::FieldType::Double);
    rs.appendField(QStringLiteral("balance3"), db::FieldType::Double);
    rs.appendField(QStringLiteral("grp"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("barcode"), db::FieldType::VarChar, 10);
    rs.openInMemory();
    for (const Line& l : lines) {
        rs.addNew();
        rs.setValue(0, l.code);
        rs.setValue(1, l.name);
        rs.setValue(2, l.b1);
        rs.setValue(3, l.b2);
        rs.setValue(4, l.b3);
        rs.setValue(5, l.grp);
        rs.setValue(6, l.barcode);
        rs.update();
    }
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return false;
    }
    rs.moveFirst();
    // The store form caps a column at 50, so a width of 80 prints as 50 there and as 80 in the
    // other form.
    auto width = [this](controls::zuTextBox* b) {
        const double w = b->keptValue();
        return store() ? std::min(50.0, w) : w;
    };
    reports::PrintColumnOptions o;
    reports::PrintColumnOptions t = o;
    t.total = true;
    reports::PrintColumnOptions bal = t;
    // Units are shown only above mode 2, and 2 is the default that start() uses when syisbunit is
    // not set.
    bal.showunit = store() && m_unitmode > 2;
    reports::ColumnList cols;
    // Gives the caption of an extra balance from the settings; for 2 the key is "syimblfl2ca".
    auto cap = [](int n) { return common::getTuningValue(QStringLiteral("syimblfl%1ca").arg(n)).trimmed(); };
    if (store() && common::isYes(common::getTuningValue(QStringLiteral("sygmbar"))))
        common::addPrintColumn(cols, QStringLiteral("Barcode"), QStringLiteral("barcode"), width(tbarcode), o);
    common::addPrintColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), width(zulcode), o);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("name"), width(zulname), o);
    // A separate copy for the main balance, so that dropping its decimals in the non-store form
    // does not touch the options of the other columns.
    reports::PrintColumnOptions first = bal;
    if (!store())
        first.DECIMALPLACES = 0;
    common::addPrintColumn(cols, QStringLiteral("Balance"), QStringLiteral("balance"), width(zulbal), first);
    for (int n : {2, 3}) {
        // The store form asks the setting again, while the other goes by the grid: balance 2 is
        // column 3 and balance 3 is column 4, and sinhandload() leaves their width at 0 when they
        // are switched off.
        const bool shown = store() ? common::isYes(common::getTuningValue(QStringLiteral("syimbalfl%1").arg(n)))
                                   : g->colWidth(n + 1) > 0;
        if (shown)
            common::addPrintColumn(cols, store() ? cap(n) : QStringLiteral("Balance(") + cap(n) + QLatin1Char(')'),
                                   QStringLiteral("balance%1").arg(n), width(zulbal), t);
    }
    common::addPrintColumn(cols, store() ? QStringLiteral("Grp") : QStringLiteral("Group"), QStringLiteral("grp"),
                           width(zulgrp), o);
    QString kind;
    // The item group is tested before the consignee, as in setHeading(), so screen and paper name
    // the same kind of list when both are set.
    if (isgrp)
        kind = QStringLiteral("Item Group Wise Stock In Hand Report ");
    else if (consigne)
        kind = QStringLiteral("Consigne Ledger Report ");
    else
        kind = QStringLiteral("Stock In Hand Report ");
    if (store())
        kind.prepend(QLatin1Char(' '));
    QString date = tDate->text();
    // Without a picked date the label is empty, so the last voucher date is read afresh, and
    // today's date is used if that fails.
    if (!m_rangeset) {
        try {
            date = common::lastVoucherDate();
        } catch (const vb::Error&) {
            date = reports::parts::dayText(QDate::currentDate());
        }
    }
    reports::ReportDefinition def;
    def.repohd[0] = kind + date;
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    common::printReport(prev, cols, rs, def);
    return true;
}

