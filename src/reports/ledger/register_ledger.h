#pragma once
#include "session/windownames.h"

namespace reports {

// The stock position, item ledgers, opening balance, summary ledger, reorder,
// expired items and movement totals windows by every name they go by.
const QList<session::WindowName>& ledgerReportWindows();

// Registers the windows of that table by name.
void registerLedgerReports();

} // namespace reports
