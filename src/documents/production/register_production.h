#pragma once
#include "documents/storedocs/windownames.h"

namespace production {

// The production windows by every name they go by (menu command and
// caption, opener, registry key, kind, class).
const QList<storedocs::WindowName>& productionWindows();

// Registers the production window and the process chooser by name.
void registerProduction();

} // namespace production
