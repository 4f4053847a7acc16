#pragma once
// The cells of the trial balances' five-column grid (Account, Name, Debit,
// Credit, Group, a blank sort row and a blank last row): amounts, totals,
// searches.
#include <QDate>
#include <QString>

namespace ui { class FlexGrid; }

namespace cmnform {

// Writes one balance into Debit and Credit (a debit when above zero, or
// zero-or-above when zeroIsDebit): amounts as the grid shows them.
void writeTrialSides(ui::FlexGrid& grid, int row, double balance, bool zeroIsDebit);
QString trialAmountText(double amount);

// Debit and credit totals of rows 1 to the last, rounded to the paisa.
void trialTotals(const ui::FlexGrid& grid, double& debit, double& credit);

// First cell of column col, from row 0, beginning with text (any case):
// made current; false when none.
bool searchTrialColumn(ui::FlexGrid& grid, int col, const QString& text);

// From the current row (or the next) to the end, then from row 1: the first
// cell of the current column beginning with text (any case) becomes current.
bool findTrialText(ui::FlexGrid& grid, const QString& text, bool fromNextRow);

// A print-table name of the prefix that no earlier call of this session gave.
QString uniqueTempName(const QString& prefix);

// The latest voucher date; null when there is none.
QDate latestVoucherDate();
// "dd/MMM/yyyy" of it; empty when there is none.
QString latestVoucherDateText();

} // namespace cmnform
