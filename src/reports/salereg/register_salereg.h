#pragma once
#include "session/windownames.h"

namespace reports {

// The register book and the sale register by every name they go by.
const QList<session::WindowName>& saleRegisterWindows();

// Registers the windows of that table by name so the menus open them.
void registerSaleRegisters();

} // namespace reports
