/*
 * Holds the table that ties the ledger windows' names to the functions that create them, and hands
 * it to the session's window registry. The names resolve only after registerLedgerReports has run.
 * One class can serve several rows, either under a second name or with a different constructor
 * flag.
 */
#include "reports/ledger/register_ledger.h"

#include "reports/ledger/frmExpiredMedicineReport.h"
#include "reports/ledger/frmOpeningBalance.h"
#include "reports/ledger/frmReorderLevelRep.h"
#include "reports/ledger/frmStockLedger.h"
#include "reports/ledger/frmiledger.h"
#include "reports/ledger/frmmovement.h"
#include "reports/ledger/frmstockpos.h"
#include "reports/ledger/frmsummaryledger.h"

namespace reports {

using session::makeWindow;

// Returns a reference to the one table, which stays valid until the program ends.
const QList<session::WindowName>& ledgerReportWindows()
{
    // Built on the first call and reused afterwards. Rows whose constructor needs a flag use a
    // small lambda in place of makeWindow: "frmiledger" passes false and "iledger" passes true to
    // the same class. The two opening balance rows differ only in their first two fields.
    static const QList<session::WindowName> rows = {
        {"mnustckpos", "Stock Position", "openScreen", "frmstockpos", "", "frmstockpos", &makeWindow<frmstockpos>},
        // The item and dates asked first; the item's ledger follows.
        {"mnusledger", "Stock Ledger", "stockLedger", "frmStockLedger", "", "frmStockLedger",
         &makeWindow<frmStockLedger>},
        {"", "", "first::openItemLedger", "frmiledger", "", "frmiledger",
         [](QWidget* p) -> QWidget* { return new frmiledger(p, false); }},
        // The stock views' twin of the item ledger.
        {"", "", "cmnform::showItemLedger", "iledger", "", "frmiledger",
         [](QWidget* p) -> QWidget* { return new frmiledger(p, true); }},
        {"mnuOpBal", "Opening Balance", "first::openOpeningBalance", "frmOpeningBalance", "", "frmOpeningBalance",
         &makeWindow<frmOpeningBalance>},
        {"mnuMoOPBal", "Modify Opening Balance", "first::openOpeningBalance", "frmOpeningBalance", "",
         "frmOpeningBalance", &makeWindow<frmOpeningBalance>},
        {"mnuExpiredItemReport", "Expired Item Report", "openScreen", "frmExpiredMedicineReport", "",
         "frmExpiredMedicineReport", &makeWindow<frmExpiredMedicineReport>},
        {"", "", "", "frmsummaryledger", "", "frmsummaryledger", &makeWindow<frmsummaryledger>},
        {"mnuReord", "Reorder Level Report", "first::openReorderReport", "frmReorderLevelRep", "",
         "frmReorderLevelRep", [](QWidget* p) -> QWidget* { return new frmReorderLevelRep(p, false); }},
        // The same report laid out for the reorder itself.
        {"", "", "", "frmReorderREp", "", "frmReorderLevelRep",
         [](QWidget* p) -> QWidget* { return new frmReorderLevelRep(p, true); }},
        {"", "", "", "frmmovement", "", "frmmovement", &makeWindow<frmmovement>},
    };
    return rows;
}

// Passes on the same table that ledgerReportWindows returns, so a new row there is registered
// without a change here.
void registerLedgerReports()
{
    session::registerWindows(ledgerReportWindows());
}

} // namespace reports
