#pragma once
// Registers the session's forms in ui::formRegistry(): the login, the main
// window, the welcome screen and every other screen of the session
// (user permission, security check, first manager, utilities). Called
// once at start-up (app/main.cpp) and by tests; calling it again is harmless.
namespace session {

void registerForms();

} // namespace session
