#pragma once
// What the trial balance and the group trial balance windows share around
// their grids: the totals row under the grid and the print of the grid's
// rows (account, name, debit and credit with totals, group).
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace reports { struct ReportDefinition; }
namespace ui { class FlexGrid; }

namespace cmnform {

// "Debit Total :" and "Credit Total :" with their labels dtotal and ctotal,
// in a row the caller adds to its layout (and may add more to).
QHBoxLayout* trialTotalsRow(QWidget* parent, QLabel*& dtotal, QLabel*& ctotal);
// The grid's debit and credit totals, kept and shown in that row.
void showTrialTotals(const ui::FlexGrid& grid, double& debit, double& credit, QLabel* dtotal, QLabel* ctotal);

// The grid's rows into a print table of the session (named from prefix)
// and printed with the heads and feet of def; without rows, says so and
// prints nothing. The table's name, for the window that keeps it.
QString printTrialGrid(const ui::FlexGrid& grid, const QString& prefix, int calltype, reports::ReportDefinition def);

} // namespace cmnform
