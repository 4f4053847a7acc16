/*
 * Lists the trial report windows with the names they are opened by, and registers them together
 * with two named routines. The "Outstanding" entry does not open its window directly: it names a
 * routine that asks for a ledger first and opens the window for the one chosen.
 */
#include "accounts/reports/register_trial.h"

#include "accounts/reports/frmrefdetails.h"
#include "accounts/reports/grpledger.h"
#include "accounts/reports/impvouch.h"
#include "accounts/reports/outshow.h"
#include "accounts/reports/tbalance.h"
#include "common/codelookup.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"

namespace cmnform {

namespace {

// The outstanding bills of one ledger, chosen first from the ledgers.
void showOutstanding()
{
    common::LookupArgs a;
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("CLIENT");
    a.listQuery = QStringLiteral("select code, name from CLIENT");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("CODE`NAME");
    a.caption = QStringLiteral("Choose Ledger Code..");
    // An empty code means no ledger was chosen, and no window opens. The address is passed empty
    // and the year start null, so bills keep their own dates in the report.
    const QString code = common::lookupCode(a).trimmed();
    if (!code.isEmpty())
        showOutstandingBills({code, QString(), QDate()});
}

} // namespace

const QList<session::WindowName>& trialReportWindows()
{
    using session::makeWindow;
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The routine name in the Outstanding row must match the one added in registerTrialReports.
    static const QList<session::WindowName> rows = {
        {"mnutrialbalance", "Trial Balance", "openScreen", "tbalance", "", "cmnform::tbalance", &makeWindow<tbalance>},
        {"mnugrptrialbalance", "Group Trial Balance", "openScreen", "grpledger", "", "cmnform::grpledger",
         &makeWindow<grpledger>},
        // A ledger chosen from the list first.
        {"mnuoutstanding", "Outstanding", "cmnform.showOutstanding", "outshow", "", "cmnform::outshow",
         &makeWindow<outshow>},
        {"", "", "", "Impvouch", "", "cmnform::Impvouch", &makeWindow<Impvouch>},
    };
    return rows;
}

void registerTrialReports()
{
    session::registerWindows(trialReportWindows());
    ui::callbackRegistry().add(QStringLiteral("cmnform.showrefdetails"), [](const QVariantList& a) -> QVariant {
        // value() yields an empty QVariant for an argument that was not passed, so a short list
        // gives empty strings instead of an out-of-range access.
        showrefdetails(a.value(0).toString(), a.value(1).toString());
        return {};
    });
    ui::callbackRegistry().add(QStringLiteral("cmnform.showOutstanding"), [](const QVariantList&) -> QVariant {
        showOutstanding();
        return {};
    });
}

} // namespace cmnform
