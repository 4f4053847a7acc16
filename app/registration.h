#pragma once
// Fills the name registries of every folder before the start sequence runs:
// forms opened by name, launchers and callbacks. main() and the tests that
// walk the program's menus call the same function; calling it again is
// harmless.
namespace masters {
struct ListReport;
}

namespace app {

void registerModules();

// Hands a master form's list report to the report writer: its query, run
// with its bound values on the program's connection, printed with its
// columns and title in the output type the form asked for. Installed as the
// masters' list-report printer by registerModules().
void printMasterListReport(const ::masters::ListReport& report);

} // namespace app
