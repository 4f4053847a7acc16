#pragma once

namespace purchase {
// Registers the posted purchase window under its class name.
void registerPurchase();
} // namespace purchase
