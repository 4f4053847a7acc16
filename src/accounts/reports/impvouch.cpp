/*
 * Finds vouchers whose debits and credits differ and lists them in a window. unbalancedVouchers
 * does the query and the comparison and returns text rows, which showVoucherErrors puts into the
 * grid before it shows the form. A double click opens the document named by the code and voucher
 * in that row.
 */
#include "accounts/reports/impvouch.h"

#include "accounts/reports/trialgrid.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"


#include <cmath>

namespace cmnform {

Impvouch::Impvouch(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("Impvouch"));
    setWindowTitle(QStringLiteral("VocherError"));
    setReadingKeys(true);
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    reportLayout();
    using reports::reportColumn;
    setColumns({reportColumn(QStringLiteral("Vcode"), 2500), reportColumn(QStringLiteral("TC"), 2200),
                reportColumn(QStringLiteral("Detail"), 3500), reportColumn(QStringLiteral("Bill No"), 2200)});
    MSHFlexGrid1->setRow(0);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] {
        const int r = MSHFlexGrid1->row();
        // Takes the transaction code from column 1 and the voucher from column 0, so these two
        // columns must keep their places.
        first::openLedgerDocument(MSHFlexGrid1->textMatrix(r, 1), MSHFlexGrid1->textMatrix(r, 0));
    });
}

QList<QStringList> unbalancedVouchers()
{
    // One grouped query; the difference is judged to the paisa here.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select vcode, tc, max(billno) as billno, "
                       "sum(case when drcr='D' then amt else 0 end) as dr, "
                       "sum(case when drcr='D' then 0 else amt end) as cr "
                       "from accounts group by vcode, tc order by vcode, tc"),
        db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    QList<QStringList> out;
    for (; !rs.eof(); rs.moveNext()) {
        const double dr = std::round(common::toDouble(rs.value(3)) * 100.0) / 100.0;
        const double cr = std::round(common::toDouble(rs.value(4)) * 100.0) / 100.0;
        // Both sums are already rounded to two decimals, so a real difference is at least about
        // 0.01: 250.00 against 249.99 is listed, while a tiny binary remainder is not.
        if (std::fabs(dr - cr) < 0.005)
            continue;
        // The order must match the columns set in the constructor: voucher, code, detail, bill
        // number.
        out << QStringList{common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                           QStringLiteral("Debit ") + trialAmountText(dr) + QStringLiteral(" <> Credit ")
                               + trialAmountText(cr),
                           common::toText(rs.value(2)).trimmed()};
    }
    return out;
}

Impvouch* showVoucherErrors()
{
    auto* f = new Impvouch(nullptr);
    QVector<reports::ReportRow> rows;
    // With no unbalanced voucher the window still opens, with no rows to list.
    for (const QStringList& row : unbalancedVouchers())
        rows << reports::ReportRow(row.begin(), row.end());
    f->fillGrid(rows);
    session::showScreen(f);
    return f;
}

} // namespace cmnform
