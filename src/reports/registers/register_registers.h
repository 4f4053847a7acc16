#pragma once
// The two register windows by every name they go by, registered by name, and
// the store register's launcher that the menu commands call.
#include "session/windownames.h"

namespace registers {

// Their rows; the kind is what the register window takes as xxtc.
const QList<session::WindowName>& registerReportWindows();

void registerRegisters();

} // namespace registers
