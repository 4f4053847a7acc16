#pragma once
// Registers the indent and purchase-order forms by name; the reports and the
// approved indent by every name they go by.
#include "session/windownames.h"

namespace indents {
const QList<session::WindowName>& indentWindows();
void registerIndents();
}
