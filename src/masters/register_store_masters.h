#pragma once
// Registers the forms of the item, store and vendor-rate masters by the
// names the menus open them with.
#include "session/windownames.h"

namespace masters {
// The vendor-rate search by every name it goes by.
const QList<session::WindowName>& storeMasterReportWindows();
void registerStoreMasterForms();
} // namespace masters
