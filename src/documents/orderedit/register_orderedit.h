#pragma once
#include "session/windownames.h"

namespace orderedit {

// The order form by every name it goes by.
const QList<session::WindowName>& orderEditWindows();

// Makes the order form known by name to the openers.
void registerOrderEdit();

} // namespace orderedit
