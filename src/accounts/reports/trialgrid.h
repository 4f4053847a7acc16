#pragma once
// What the trial balance and the group-wise trial balance share: their
// five-column grid (Account, Name, Debit, Credit, Group, a blank sort row
// and a blank last row), its searches, totals and print table.
#include <QString>

namespace ui { class FlexGrid; }

namespace cmnform {

// Headings, widths and bold captions; the grid keeps 3 rows.
void resetTrialGrid(ui::FlexGrid& grid, const int widths[5]);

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

// Copies the rows of rows 1 to the last that hold an account or group (the
// blank sort and last rows left out) into a new print table of this session
// (code, name, credit, debit, grp) and returns its name.
QString writeTrialPrintTable(const ui::FlexGrid& grid, const QString& prefix);

// A print-table name of the prefix that no earlier call of this session gave.
QString uniqueTempName(const QString& prefix);

// "dd/MMM/yyyy" of the latest voucher date; empty when there is none.
QString latestVoucherDateText();

} // namespace cmnform
