/*
 * Lists the account lines of one party and reference with a balance that runs from line to line.
 * showrefdetails sets the party and the reference, calls load to read and fill the grid, and then
 * shows the form modally; Escape closes it.
 */
#include "accounts/reports/frmrefdetails.h"

#include "accounts/openers.h"
#include "accounts/reports/trialgrid.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"

#include <QKeyEvent>

#include <cmath>

namespace cmnform {

frmrefdetails::frmrefdetails(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmrefdetails"));
    setWindowTitle(QStringLiteral("Form2"));
    // Shown modally by its opener, which owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    grid = addGrid("grid");
    reportLayout();
}

void frmrefdetails::load()
{
    using reports::reportColumn;
    setColumns({reportColumn(QStringLiteral("Date"), 1300), reportColumn(QStringLiteral("Vcode"), 1500),
                reportColumn(QStringLiteral("TC"), 500), reportColumn(QStringLiteral("Bill No"), 1500),
                reportColumn(QStringLiteral("Debit"), 1400), reportColumn(QStringLiteral("Credit"), 1400),
                reportColumn(QStringLiteral("Balance"), 1400)});
    // The values are read below by position, so the select list and the indexes must change
    // together: 4 is drcr, 5 is amt. The order by fixes the sequence in which the balance runs.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select vdate, vcode, tc, billno, drcr, amt from accounts where acode = ? and refno = ? "
                       "order by vdate, vcode"),
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {acode.toString(), refno.toString()});
    double balance = 0;
    QVector<reports::ReportRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const double amt = common::toDouble(rs.value(5));
        // Blanks and case are ignored, so "d " is a debit; any other text, an empty one included,
        // counts as a credit.
        const bool debit = common::toText(rs.value(4)).trimmed().toUpper() == QLatin1String("D");
        // Debits add and credits subtract, so a credit surplus is negative. Rounding to two
        // decimals at each line keeps binary fractions from piling up: a debit of 100.50 and then
        // a credit of 40.25 give 100.50 and 60.25.
        balance = std::round((balance + (debit ? amt : -amt)) * 100.0) / 100.0;
        const QString amount = trialAmountText(amt);
        rows << reports::ReportRow{ledgerDateText(common::toDate(rs.value(0), common::zeroDate()).date()),
                                   common::toText(rs.value(1)).trimmed(), common::toText(rs.value(2)).trimmed(),
                                   common::toText(rs.value(3)).trimmed(), debit ? amount : QString(),
                                   debit ? QString() : amount, trialAmountText(balance)};
    }
    fillGrid(rows);
}

bool frmrefdetails::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void showrefdetails(const QString& party, const QString& reference)
{
    // The form lives on the stack, which is why its constructor turns delete-on-close off. Both
    // keys must be set before load, which binds them into the query.
    frmrefdetails f;
    f.acode = party;
    f.refno = reference;
    f.load();
    session::showScreenModal(&f);
}

} // namespace cmnform
