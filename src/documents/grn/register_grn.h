#pragma once
#include "documents/storedocs/windownames.h"

namespace grn {

// The goods receipt windows by every name they go by (menu command and
// caption, opener, registry key, kind, class).
const QList<storedocs::WindowName>& grnWindows();

// Registers the goods receipt window by name for the menus.
void registerGrn();

} // namespace grn
