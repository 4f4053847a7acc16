#include "accounts/register_accounts.h"

#include "accounts/fgraph.h"
#include "accounts/launchers.h"
#include "accounts/ledgerview.h"
#include "accounts/mdledger.h"
#include "accounts/openers.h"
#include "accounts/reports/register_trial.h"
#include "platform/ui/Registry.h"

#include <QDate>

namespace cmnform {

const QList<session::WindowName>& accountWindows()
{
    using session::makeWindow;
    static const QList<session::WindowName> rows = {
        {"", "", "", "mdledger", "", "cmnform::mdledger", &makeWindow<mdledger>},
        {"", "", "", "fgraph", "", "cmnform::fgraph", &makeWindow<fgraph>},
    };
    return rows;
}

void registerAccounts()
{
    registerLaunchers();
    registerTrialReports();
    registerLedgerViews();
    session::registerWindows(accountWindows());
    // F2 in a party or account field: the ledger of the code typed there.
    ui::callbackRegistry().add(QStringLiteral("cmnform.showAccountLedger"), [](const QVariantList& a) -> QVariant {
        QWidget* w = showAccountLedgerOf(a.value(0).toString());
        return QVariant::fromValue(static_cast<QObject*>(w));
    });
}

} // namespace cmnform
