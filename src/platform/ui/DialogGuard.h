#pragma once
// A check run before any dialog of dialogs() is shown. The test suite
// installs one that fails a test showing a window while a transaction is
// open: every other desk would wait on the clerk.
#include <QString>
#include <functional>

namespace ui {

using DialogShowGuard = std::function<void(const QString& what)>;
void setDialogShowGuard(DialogShowGuard guard);

} // namespace ui
