#pragma once
// The factory of a row of a window table (session/windownames.h).
#include "session/windownames.h"

namespace storedocs {

using session::makeWindow;

} // namespace storedocs
