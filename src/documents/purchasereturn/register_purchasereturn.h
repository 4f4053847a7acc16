#pragma once

namespace purchasereturn {

// Puts the purchase return form in the form registry.
void registerPurchaseReturn();

} // namespace purchasereturn
