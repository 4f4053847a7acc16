/*
 * Writes, adds up and searches the cells of a trial balance grid, and finds the latest voucher
 * date. The functions keep no state of their own: amounts live in the grid as text, so trialTotals
 * reads back what writeTrialSides wrote.
 */
#include "accounts/reports/trialgrid.h"

#include "accounts/openers.h"
#include "common/amounts.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/ReportWindow.h"

#include <cmath>

namespace cmnform {

namespace {
double toPaisa(double v)
{
    return std::round(v * 100.0) / 100.0;
}
} // namespace

QString trialAmountText(double amount)
{
    return common::formatAmount(amount, 2, false, true);
}

void writeTrialSides(ui::FlexGrid& grid, int row, double balance, bool zeroIsDebit)
{
    // Both cells are written each time, so no earlier figure survives: -250 puts 0 in Debit and
    // 250 in Credit. A zero balance puts 0 in both, whichever way the flag is set.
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
    // Adding binary fractions drifts, as 0.1 + 0.2 does from 0.3; rounding the sums lets callers
    // compare the two sides.
    debit = toPaisa(debit);
    credit = toPaisa(credit);
}

bool searchTrialColumn(ui::FlexGrid& grid, int col, const QString& text)
{
    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.textMatrix(r, col).startsWith(text, Qt::CaseInsensitive)) {
            grid.setRowCol(r, col);
            // A match in the fixed heading rows is made current but not scrolled to.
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
    // The wrap ends just before the starting row and leaves out the heading row. In 13 rows, from
    // row 5 with fromNextRow, rows 6 to 12 are tried, then 1 to 5, so the current cell comes last.
    for (int r = 1; r < start && r < grid.rows(); ++r)
        if (hit(r))
            return true;
    return false;
}

QString uniqueTempName(const QString& prefix)
{
    return reports::ReportWindow::uniqueTableName(prefix);
}

QDate latestVoucherDate()
{
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("SELECT MAX(VDATE) FROM ACCOUNTS "),
                                                    db::CursorType::Static, db::LockType::ReadOnly);
    // MAX over an empty table still returns one row holding null, so testing for the end of the
    // records alone would not be enough.
    if (rs.eof() || rs.value(0).isNull())
        return QDate();
    return common::toDate(rs.value(0), common::zeroDate()).date();
}

QString latestVoucherDateText()
{
    const QDate latest = latestVoucherDate();
    return latest.isValid() ? ledgerDateText(latest) : QString();
}

} // namespace cmnform
