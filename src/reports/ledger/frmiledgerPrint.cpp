// The item ledger's print: the rows shown, with the opening balance first,
// in the column widths of the width frame (F5).
#include "reports/ledger/frmiledger.h"

#include "common/amounts.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"

#include <QLabel>
#include <cmath>

// An empty args prints in mode 3; otherwise its first element is the mode, handed on unchanged to
// common::printReport.
void frmiledger::printreport(QVector<short>& args)
{
    showiled(args.isEmpty() ? 3 : args[0]);
}

void frmiledger::showiled(int mode)
{
    // The rows live in memory, private to this window.
    m_print = std::make_unique<db::Recordset>();
    // The table stays in m_print after the print, so printTable() can still read it; the next
    // print replaces it and ends any reference to the old one.
    db::Recordset& rs = *m_print;
    // setValue() below addresses the fields by their position here: 0 sdate, 1 name, 2 balance, 3
    // receive, 4 issue, 5 billno. Moving a field means renumbering those calls.
    rs.appendField(QStringLiteral("sdate"), db::FieldType::Date);
    rs.appendField(QStringLiteral("name"), db::FieldType::VarChar, 4000);
    rs.appendField(QStringLiteral("balance"), db::FieldType::Double);
    rs.appendField(QStringLiteral("receive"), db::FieldType::Double);
    rs.appendField(QStringLiteral("issue"), db::FieldType::Double);
    rs.appendField(QStringLiteral("billno"), db::FieldType::VarChar, 40);
    rs.openInMemory();
    // The opening row gets only a name and a balance, so it brings no quantity into the receive
    // and issue columns, the two that are totalled.
    rs.addNew();
    rs.setValue(2, m_result.openbal);   // the figure, not the label showing it
    rs.setValue(1, QStringLiteral("OPENING BALANCE"));
    rs.update();
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        // The loop starts below the heading row, and a row without a date is not printed.
        if (MSHFlexGrid1->textMatrix(r, 0).trimmed().isEmpty())
            continue;
        rs.addNew();
        rs.setValue(0, common::toDate(MSHFlexGrid1->textMatrix(r, 0), vb::zeroDateTime()));
        rs.setValue(3, common::toDouble(MSHFlexGrid1->textMatrix(r, 1)));
        rs.setValue(4, common::toDouble(MSHFlexGrid1->textMatrix(r, 2)));
        rs.setValue(2, common::toDouble(MSHFlexGrid1->textMatrix(r, 3)));
        rs.setValue(1, MSHFlexGrid1->textMatrix(r, 4) + QStringLiteral("\r\n") + MSHFlexGrid1->textMatrix(r, 8));
        rs.setValue(5, MSHFlexGrid1->textMatrix(r, 6));
        rs.update();
    }
    rs.moveFirst();
    // Only the stock view reads syimdecimal; the other ledger passes -1 as its number of decimals.
    const int decimals = m_stockView
                             ? int(std::lround(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QString()))))
                             : -1;
    reports::ColumnList cols;
    auto add = [&](const char* caption, const char* field, controls::zuTextBox* box, bool qty, bool total) {
        reports::PrintColumnOptions o;
        o.total = total;
        o.showzero = !total;
        if (qty) {
            o.showunit = m_bunit3;
            o.DECIMALPLACES = decimals;
        }
        // The kept width is rounded and capped at 50: 12.6 gives 13, 72 gives 50. A result of 0 or
        // less leaves the column out of the print.
        const int width = std::min(50, int(std::lround(box->keptValue())));
        if (width > 0)
            common::addPrintColumn(cols, QString::fromLatin1(caption), QString::fromLatin1(field), width, o);
    };
    add(m_stockView ? "Storedate" : "Date", "sdate", zuldate, false, false);
    add(m_stockView ? "Billno" : "Ref. No.", "billno", zulbillno, false, false);
    add("Name", "name", zulname, false, false);
    add("Receive", "receive", zulreceive, true, true);
    add("Issue", "issue", zulissue, true, true);
    add("Balance", "balance", zulbalance, true, false);
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("  Stock Ledger Report For ") + reports::literal(pna->text()) + QStringLiteral(" From   ")
                    + fdatl->text() + QStringLiteral(" To") + tdatl->text();
    def.CLOSERS = false;
    common::printReport(mode, cols, rs, def);
}
