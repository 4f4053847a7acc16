#pragma once

namespace textprint {

// The report window and the store document prints, reachable by name.
void registerTextPrints();
// Purchase returns and goods receipts awaiting approval.
void registerReturnPrints();

}  // namespace textprint
