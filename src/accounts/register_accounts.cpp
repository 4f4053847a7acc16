#include "accounts/register_accounts.h"

#include "accounts/consigneeledger.h"
#include "accounts/fgraph.h"
#include "accounts/frmseltc.h"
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
        // From a party or account field (F2), the trial balance and the periods' rows.
        {"", "", "", "Ledger", "", "cmnform::Ledger", &makeWindow<Ledger>},
        // F3 in a ledger: the transaction codes to show.
        {"", "", "", "frmseltc", "", "cmnform::frmseltc", &makeWindow<frmseltc>},
        // From the stock in hand of a consignee.
        {"", "", "", "showconledger", "", "cmnform::showconledger", &makeWindow<showconledger>},
    };
    return rows;
}

void registerAccounts()
{
    registerLaunchers();
    registerTrialReports();
    session::registerWindows(accountWindows());
    // F2 in a party or account field: the ledger of the code typed there.
    ui::callbackRegistry().add(QStringLiteral("cmnform.showAccountLedger"), [](const QVariantList& a) -> QVariant {
        QWidget* w = showAccountLedgerOf(a.value(0).toString());
        return QVariant::fromValue(static_cast<QObject*>(w));
    });
}

} // namespace cmnform
