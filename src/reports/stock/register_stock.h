#pragma once
#include "session/windownames.h"

namespace reports {

// The stock report windows by every name they go by.
const QList<session::WindowName>& stockReportWindows();

// Registers the stock windows (and the ledger windows) by name for the menus.
void registerStockReports();

} // namespace reports
