/*
 * Makes the stock report windows known by name, so that callers can open them without including
 * their classes. A table ties each name to a factory function; registerStockReports hands the
 * table to the session, adds one callback that runs a report directly, and then registers the
 * ledger windows, so a single call covers both groups.
 */
#include "reports/stock/register_stock.h"

#include "platform/ui/Registry.h"
#include "reports/stock/frmSumm.h"
#include "reports/stock/frmstockinhand.h"
#include "reports/stock/StoreLookupForms.h"
#include "reports/ledger/register_ledger.h"

namespace reports {

using session::makeWindow;

const QList<session::WindowName>& stockReportWindows()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A row with a blank first name is still listed under its form name.
    static const QList<session::WindowName> rows = {
        {"mnustkmv", "Stock Movement", "openScreen", "frmSumm", "", "frmSumm", &makeWindow<frmSumm>},
        {"mnustockinhand", "Stock in Hand Report", "openScreen", "frmstockinhand", "", "frmstockinhand",
         &makeWindow<frmstockinhand>},
        {"mnustordepsearch", "Search for Service", "openScreen", "frmstorsearch", "", "frmstorsearch",
         &makeWindow<frmstorsearch>},
        {"", "", "", "frmGodwiseStock", "", "frmGodwiseStock", &makeWindow<frmGodwiseStock>},
        {"mnuCancellationReport", "Cancellation Report", "openScreen", "frmcancelationReport", "",
         "frmcancelationReport", &makeWindow<frmcancelationReport>},
        {"mnuporeport", "Indent within Purchase Order", "openScreen", "frmPOreport", "", "frmPOreport",
         &makeWindow<frmPOreport>},
    };
    return rows;
}

void registerStockReports()
{
    session::registerWindows(stockReportWindows());
    // The order form's report of the indents within an order it printed:
    // shown on the screen, then the form goes.
    ui::callbackRegistry().add(QStringLiteral("frmPOreport.start"), [](const QVariantList& a) -> QVariant {
        auto* f = new frmPOreport;
        // The callback's arguments arrive in the opposite order to start(): the second is passed
        // first. A missing argument becomes an empty string, since value() gives an invalid
        // QVariant past the end.
        f->start(a.value(1).toString(), a.value(0).toString());
        f->close();
        return {};
    });
    registerLedgerReports();
}

} // namespace reports
