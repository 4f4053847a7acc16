#pragma once
#include "reports/DocPrintOpeners.h"

#include <functional>

namespace textprint {

// A print opener that tells the user why a print failed on the way; what
// was printed stays.
reports::DocPrintOpener guardedPrint(std::function<void(const reports::DocPrintRequest&)> print);

// The report window and the store document prints, reachable by name.
void registerTextPrints();
// Purchase returns and goods receipts awaiting approval.
void registerReturnPrints();

}  // namespace textprint
