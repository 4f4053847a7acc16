#pragma once

namespace reports {
// Puts the valuation, activity and expiry report forms in the form registry.
void registerValuationReports();
}
