#include "accounts/reports/trialgrid.h"

#include "accounts/openers.h"
#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <cmath>

namespace cmnform {

namespace {
const char* const kTrialHeads[] = {"Account", "Name", "Debit", "Credit", "Group"};
double toPaisa(double v)
{
    return std::round(v * 100.0) / 100.0;
}
} // namespace

void resetTrialGrid(ui::FlexGrid& grid, const int widths[5])
{
    if (grid.rows() > 1)
        grid.clear();
    grid.setCols(5);
    grid.setRows(3);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    for (int c = 0; c < 5; ++c) {
        grid.setTextMatrix(0, c, QString::fromLatin1(kTrialHeads[c]));
        grid.setColWidth(c, widths[c]);
        grid.setCellFontBoldAt(0, c, true);
    }
    grid.setRowCol(0, 4);
}

QString trialAmountText(double amount)
{
    return common::formatAmount(amount, 2, false, true);
}

void writeTrialSides(ui::FlexGrid& grid, int row, double balance, bool zeroIsDebit)
{
    const bool debit = zeroIsDebit ? balance >= 0 : balance > 0;
    grid.setTextMatrix(row, 2, trialAmountText(debit ? balance : 0.0));
    grid.setTextMatrix(row, 3, trialAmountText(debit ? 0.0 : std::fabs(balance)));
}

void trialTotals(const ui::FlexGrid& grid, double& debit, double& credit)
{
    debit = credit = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        debit += common::toDouble(grid.textMatrix(r, 2));
        credit += common::toDouble(grid.textMatrix(r, 3));
    }
    debit = toPaisa(debit);
    credit = toPaisa(credit);
}

bool searchTrialColumn(ui::FlexGrid& grid, int col, const QString& text)
{
    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.textMatrix(r, col).startsWith(text, Qt::CaseInsensitive)) {
            grid.setRowCol(r, col);
            if (r >= grid.fixedRows())
                grid.setTopRow(r);
            grid.setFocus();
            return true;
        }
    }
    return false;
}

bool findTrialText(ui::FlexGrid& grid, const QString& text, bool fromNextRow)
{
    const int col = grid.col();
    const int start = grid.row() + (fromNextRow ? 1 : 0);
    auto hit = [&](int r) {
        if (!grid.textMatrix(r, col).startsWith(text, Qt::CaseInsensitive))
            return false;
        grid.setRow(r);
        grid.setTopRow(r);
        return true;
    };
    for (int r = start; r < grid.rows(); ++r)
        if (hit(r))
            return true;
    for (int r = 1; r < start && r < grid.rows(); ++r)
        if (hit(r))
            return true;
    return false;
}

QString uniqueTempName(const QString& prefix)
{
    // Two prints in one second would otherwise share (and empty) one table.
    static int serial = 0;
    return common::makeTempName(prefix, QString()) + QStringLiteral("_") + QString::number(++serial);
}

QString writeTrialPrintTable(const ui::FlexGrid& grid, const QString& prefix)
{
    const QString table = uniqueTempName(prefix);
    db::Connection& c = *gDbConnection;
    common::createSessionTable({QStringLiteral("code,code char(20)  null  "), QStringLiteral("name,name char(50)  null  "),
                                QStringLiteral("credit,credit  FLOAT null  "), QStringLiteral("debit,debit  FLOAT null  "),
                                QStringLiteral("grp,grp char(20)  null  ")},
                               table, &c);
    c.execute(QStringLiteral("delete  from  ") + table);
    const QString sql = QStringLiteral("insert into ") + table
                        + QStringLiteral(" (code, name, debit, credit, grp) values (?,?,?,?,?)");
    // The blank sort row and the blank last row are no accounts: a report
    // counts and prints only the rows that hold one.
    for (int r = 1; r < grid.rows(); ++r) {
        if (grid.textMatrix(r, 0).trimmed().isEmpty() && grid.textMatrix(r, 1).trimmed().isEmpty())
            continue;
        c.execute(sql, {grid.textMatrix(r, 0), grid.textMatrix(r, 1).trimmed(), common::toDouble(grid.textMatrix(r, 2)),
                        common::toDouble(grid.textMatrix(r, 3)), grid.textMatrix(r, 4)});
    }
    return table;
}

QString latestVoucherDateText()
{
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("SELECT MAX(VDATE) FROM ACCOUNTS "),
                                                    db::CursorType::Static, db::LockType::ReadOnly);
    if (rs.eof() || rs.value(0).isNull())
        return QString();
    return ledgerDateText(common::toDate(rs.value(0), common::zeroDate()).date());
}

} // namespace cmnform
