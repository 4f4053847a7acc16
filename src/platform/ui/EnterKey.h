#pragma once
// Enter in the program's dialogs: on a push button it presses the button,
// elsewhere the dialog moves on as with Tab.

class QKeyEvent;
class QWidget;

namespace ui {

// Return or the keypad's Enter.
bool isEnterKey(const QKeyEvent* event);
// Clicks the push button that has the focus in window; false when the focus
// is not on one.
bool clickFocusedButton(const QWidget* window);

} // namespace ui
