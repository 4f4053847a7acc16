#include "accounts/reports/trialprint.h"

#include "accounts/reports/trialgrid.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"

#include <QHBoxLayout>
#include <QLabel>

namespace cmnform {

QHBoxLayout* trialTotalsRow(QWidget* parent, QLabel*& dtotal, QLabel*& ctotal)
{
    auto* totals = new QHBoxLayout;
    dtotal = new QLabel(parent);
    dtotal->setObjectName(QStringLiteral("dtotal"));
    ctotal = new QLabel(parent);
    ctotal->setObjectName(QStringLiteral("ctotal"));
    totals->addWidget(new QLabel(QStringLiteral("Debit Total :"), parent));
    totals->addWidget(dtotal);
    totals->addWidget(new QLabel(QStringLiteral("Credit Total :"), parent));
    totals->addWidget(ctotal);
    return totals;
}

void showTrialTotals(const ui::FlexGrid& grid, double& debit, double& credit, QLabel* dtotal, QLabel* ctotal)
{
    trialTotals(grid, debit, credit);
    dtotal->setText(trialAmountText(debit));
    ctotal->setText(trialAmountText(credit));
}

QString printTrialGrid(const ui::FlexGrid& grid, const QString& prefix, int calltype, reports::ReportDefinition def)
{
    const QString table = writeTrialPrintTable(grid, prefix);
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from ") + table, db::CursorType::Static,
                                                    db::LockType::ReadOnly);
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return table;
    }
    reports::ColumnList cols;
    reports::PrintColumnOptions plain;
    reports::PrintColumnOptions amount;
    amount.total = true;
    amount.showzero = false;
    common::addPrintColumn(cols, QStringLiteral("Account"), QStringLiteral("code"), 10, plain);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("name"), 40, plain);
    common::addPrintColumn(cols, QStringLiteral("Debit"), QStringLiteral("debit"), 15, amount);
    common::addPrintColumn(cols, QStringLiteral("Credit"), QStringLiteral("credit"), 15, amount);
    common::addPrintColumn(cols, QStringLiteral("Group"), QStringLiteral("grp"), 10, plain);
    // The session's print table goes with the report.
    def.DELTABNAME = table;
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    def.startPage = 1;
    common::printReport(calltype, cols, rs, def);
    return table;
}

} // namespace cmnform
