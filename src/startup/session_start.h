#pragma once
// The part of the start after the bootstrap: login, welcome screen, main
// window and the steps that run before the main window takes input.
class QMainWindow;

namespace first {

// Returns true when the main window is open (the event loop should run),
// false when the user quit at the login or a step failed.
bool startSession();

// Opens (or raises) the plain main window: a QMainWindow with an MDI area.
QMainWindow* openPlainMainWindow();

} // namespace first
