#pragma once
#include "documents/storedocs/windownames.h"

namespace purchase {

// The posted purchase window by every name it goes by (menu command and
// caption, opener, registry key, kind, class).
const QList<storedocs::WindowName>& purchaseWindows();

// Registers the posted purchase window under its class name.
void registerPurchase();

} // namespace purchase
