#pragma once
#include "session/windownames.h"

struct RegisterBookRequest;

namespace reports {

// The register book and the sale register by every name they go by.
const QList<session::WindowName>& saleRegisterWindows();

// The register book of the request, shown in the main window.
QWidget* openRegisterBook(const RegisterBookRequest& request);

// Registers the windows of that table by name so the menus open them.
void registerSaleRegisters();

} // namespace reports
