#include "reports/ledger/register_ledger.h"

#include "platform/ui/Registry.h"
#include "reports/ledger/frmExpiredMedicineReport.h"
#include "reports/ledger/frmOpeningBalance.h"
#include "reports/ledger/frmReorderLevelRep.h"
#include "reports/ledger/frmStockLedger.h"
#include "reports/ledger/frmiledger.h"
#include "reports/ledger/frmmovement.h"
#include "reports/ledger/frmstockpos.h"
#include "reports/ledger/frmsummaryledger.h"

namespace reports {

void registerLedgerReports()
{
    auto& r = ui::formRegistry();
    r.add(QStringLiteral("frmstockpos"), [](QWidget* p) -> QWidget* { return new frmstockpos(p); });
    r.add(QStringLiteral("frmiledger"), [](QWidget* p) -> QWidget* { return new frmiledger(p, false); });
    r.add(QStringLiteral("iledger"), [](QWidget* p) -> QWidget* { return new frmiledger(p, true); });
    r.add(QStringLiteral("frmStockLedger"), [](QWidget* p) -> QWidget* { return new frmStockLedger(p); });
    r.add(QStringLiteral("frmOpeningBalance"), [](QWidget* p) -> QWidget* { return new frmOpeningBalance(p); });
    r.add(QStringLiteral("frmExpiredMedicineReport"), [](QWidget* p) -> QWidget* { return new frmExpiredMedicineReport(p); });
    r.add(QStringLiteral("frmsummaryledger"), [](QWidget* p) -> QWidget* { return new frmsummaryledger(p); });
    r.add(QStringLiteral("frmReorderLevelRep"), [](QWidget* p) -> QWidget* { return new frmReorderLevelRep(p, false); });
    r.add(QStringLiteral("frmReorderREp"), [](QWidget* p) -> QWidget* { return new frmReorderLevelRep(p, true); });
    r.add(QStringLiteral("frmmovement"), [](QWidget* p) -> QWidget* { return new frmmovement(p); });
}

} // namespace reports
