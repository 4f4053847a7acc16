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

namespace ui {

// While a grid takes a committed cell's value and moves to the next cell it
// shows no message: the keys the clerk typed ahead belong to the next cell,
// not to a box. Held by that step; a message asked for meanwhile is a fault
// (the test suite's guard fails the test; the program still shows it).
class NoMessageWhileMoving {
public:
    NoMessageWhileMoving();
    ~NoMessageWhileMoving();
    NoMessageWhileMoving(const NoMessageWhileMoving&) = delete;
    NoMessageWhileMoving& operator=(const NoMessageWhileMoving&) = delete;
};
// True while a grid moves on from a committed cell.
bool gridMovingOn();

} // namespace ui
