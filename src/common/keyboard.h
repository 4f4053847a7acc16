#pragma once
// Keyboard services of the entry forms: Enter moving on as Tab, Alt+digit
// date keys and Ctrl/Alt text macros from macrotable.
#include <QDateTime>
#include <optional>

class QKeyEvent;
class QWidget;

namespace ui { class FormRuntime; }

namespace common {

// Enter (13, or -1) in a field that moves on goes to the next field; a
// single-line box is left with its caret at position 1; a multi-line box,
// grid or button keeps it. Other key codes do nothing. Never fails.
void enterAsTab(QWidget* form, int keyCode);
void enterAsTab(ui::FormRuntime& runtime, int keyCode);
// Moves on from control when it is of a kind that moves on.
void tabFromControl(QWidget* control);

// Alt+1..6 on a date field and Ctrl/Alt+key text macros in a plain text box
// (shift: 1 Shift, 2 Ctrl, 4 Alt; exactly Ctrl or exactly Alt acts). A
// failing step is skipped; nothing is reported. True when the key did its
// work here (a date set or a text typed): the caller's key-down handler must
// then swallow the key, or the box types the letter too (Alt+K) or runs its
// own binding (Ctrl+K deletes to the end of the line).
bool expandKeyMacro(QWidget* form, int keyCode, int shift);

// The date Alt+key gives for a date field showing d (keys 49..54 = '1'..'6');
// nothing for other keys. now is the current date and time.
std::optional<QDateTime> dateKeyValue(const QDateTime& d, int keyCode, const QDateTime& now);

// The keys of a window that is read rather than typed into: Enter moves on as
// Tab (except inside grid, which takes Enter itself), Ctrl/Alt macros expand,
// Esc closes the window. True when the key was taken.
bool readingWindowKey(QWidget* form, QKeyEvent* e, QWidget* grid = nullptr);

} // namespace common
