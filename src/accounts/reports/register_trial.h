#pragma once
#include "session/windownames.h"

namespace cmnform {

// The trial balances, the outstanding report and the voucher-error list by
// every name they go by.
const QList<session::WindowName>& trialReportWindows();

// Registers those windows and the routines that open them by name.
void registerTrialReports();

} // namespace cmnform
