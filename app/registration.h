#pragma once
// Fills the name registries of every folder before the start sequence runs:
// forms opened by name, launchers and callbacks. main() and the tests that
// walk the program's menus call the same function; calling it again is
// harmless.
namespace app {

void registerModules();

} // namespace app
