#pragma once
// The store document windows' table of names (session/windownames.h).
#include "session/windownames.h"

namespace storedocs {

using session::WindowName;
using session::registerWindows;

// The table of this folder's windows (issues to and receipts from
// departments, the receipt of a store's issue, the simple issue).
const QList<WindowName>& storeDocWindows();

} // namespace storedocs
