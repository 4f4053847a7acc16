#pragma once
// A control's own check on leaving it, run by the form runtime before the
// form's Validate: a non-empty answer is shown to the user and keeps the
// focus in the control, so what was typed is neither lost nor changed.
#include <QString>
#include <functional>

class QWidget;

namespace ui {

void setOwnCheck(QWidget* control, std::function<QString()> check);
// A further check of control's, run when the one it has passes (a range the
// form puts on a box that checks its own figures).
void addOwnCheck(QWidget* control, std::function<QString()> check);
// The message of control's own check; empty when it has none or it passes.
QString ownCheckMessage(const QWidget* control);

// For a command that moves no focus (a save or search key): the box the
// cursor is in inside within was never left, so its own check runs as
// leaving it would. Refused, the message is shown, the cursor stays in the
// box with the refused text selected, and the answer is false. A cell
// editor is left to its grid.
bool focusedBoxTakesItsText(const QWidget* within);

} // namespace ui
