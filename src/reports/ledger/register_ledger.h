#pragma once

namespace reports {

// Registers the stock position, item ledgers, opening balance, summary
// ledger, reorder, expired items and movement totals screens by name.
void registerLedgerReports();

} // namespace reports
