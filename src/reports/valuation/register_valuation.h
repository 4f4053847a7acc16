#pragma once
#include "session/windownames.h"

namespace reports {

// The valuation, activity and expiry report windows by every name they go by.
const QList<session::WindowName>& valuationReportWindows();

// Puts the windows of that table in the form registry.
void registerValuationReports();

} // namespace reports
