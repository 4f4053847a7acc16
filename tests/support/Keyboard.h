#pragma once
// The keyboard harness of the form tests: a form is driven only by key events
// delivered to the focused widget (QApplication::focusWidget()) through the
// program's own event handling, as a clerk types; modal forms opened through
// the dialog service are answered by keys too.
#include <QString>
#include <QWidget>
#include <Qt>
#include <functional>

class QAbstractButton;
class QDialog;
namespace ui { class FlexGrid; class ScriptedDialogs; }

class QMenuBar;

namespace vqtest {

// A clerk's pause between keys that must each stand alone: longer than the
// views' keyboard search joins keys over.
void clerkPause();
// Shortens the application's keyboard-search interval for the test programs
// (400 ms on a desk), so a clerk's pause costs the suite little; called by
// every test main once its application is made.
void shortenClerkPause();

class Keyboard {
public:
    // Shows window (when hidden), makes it the active window and runs pending events.
    static void activate(QWidget* window);
    // The widget that holds the focus, after pending events ran.
    static QWidget* focused();
    // objectName of the focused widget and of its named parents ("grid/flexGridEditor").
    static QString focusPath();

    // A click on cell (row, col) of grid, as a clerk's mouse does (the cell
    // scrolled into view first).
    static void clickCell(ui::FlexGrid* grid, int row, int col);
    // A click at the cell's point on the widget a clerk's mouse reaches
    // there: the topmost of the window (an open box over the cell takes it).
    static void clickCellOnTop(ui::FlexGrid* grid, int row, int col);
    // A click on the cell, then a double click there.
    static void doubleClickCell(ui::FlexGrid* grid, int row, int col);
    // A right click on cell (row, col) of grid: the press makes it current,
    // then the context menu event the window system sends for it.
    static void rightClickCell(ui::FlexGrid* grid, int row, int col);

    // One key to the focused widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // One key to the focused widget carrying the window system's timestamp
    // (milliseconds on its own clock) and its auto-repeat flag: a key typed
    // ahead, or one held down, as the window system delivers it.
    static void pressAt(Qt::Key key, ulong timestamp, const QString& text = {}, bool autoRepeat = false);
    // A key held down since before, as the window system sends its repeats
    // when it flags none: each a release and a press with one timestamp,
    // 40 ms apart from timestamp on, then the key's last release.
    static void holdAt(Qt::Key key, ulong timestamp, int repeats, const QString& text = {});
    // Puts a key's press and release in the event queue, stamped with the
    // moment it was pressed, as the window system holds a key typed ahead:
    // taken from the queue later, it goes to whatever has the focus then.
    static void queue(Qt::Key key, const QString& text = {});
    // Each character of text as a key to whatever holds the focus at that moment.
    static void type(const QString& text);
    // Puts text on the clipboard and presses Ctrl+V, as a paste from a spreadsheet.
    static void paste(const QString& text);
    // Types text, then presses Enter.
    static void typeEnter(const QString& text);
    static void enter() { press(Qt::Key_Return); }
    static void tab() { press(Qt::Key_Tab); }
    static void esc() { press(Qt::Key_Escape); }

    // Gives control the focus as a click on it does: the form's checks of the
    // control left run, and may keep the focus there.
    static void focusOn(QWidget* control);
    // Types text over what the focused box holds (Home, Shift+End, the text).
    static void retype(const QString& text);
    // The focus to box, text typed over what it holds, then Tab to leave it.
    static void fill(QWidget* box, const QString& text);
    // Presses button as a clerk does: Alt and its letter when its caption
    // has one no other shown control of its window answers to, else Space
    // with the focus moved onto it.
    static void pressButton(QAbstractButton* button);
    // The same for the button of form named name (exact, else without regard
    // to case; a failure when there is none).
    static void pressButton(QWidget* form, const char* name);

    // Answers the next modal form shown through the dialog service whose
    // objectName or class name is name: it is shown, keys runs on it, and its
    // result is what the keys left (Rejected when they did not close it).
    static void answerByKeys(ui::ScriptedDialogs& script, const QString& name, std::function<void()> keys);
    // The same, with the shown form handed to keys (to read it and find its controls).
    static void answerByKeysOn(ui::ScriptedDialogs& script, const QString& name, std::function<void(QDialog*)> keys);
};

// Shortcut letters (Alt+letter) that more than one shown control of window
// answers to: buttons, check and option boxes, labels with a buddy, group
// boxes and tab titles. Each clash as "A: &Add, A&dd...".
QStringList shortcutClashes(QWidget* window);

// Shown push buttons of window with a caption but no Alt letter, as "<objectName> \"caption\"".
QStringList buttonsWithoutAltLetter(QWidget* window);

// The entries of each shown menu of the menu bar (and its submenus) without
// an Alt letter, or sharing one with another entry of that menu, as
// "menu: entry" or "menu: X: entry, entry".
QStringList menuLetterFaults(QMenuBar* bar);

// What keeps window from being used on a 1366x768 screen: too wide or too
// tall, a shown window whose frame runs past the screen's edges where it
// stands now, or a shown push button (OK, Cancel, ...) outside it. Empty when none.
QStringList screenFitFaults(QWidget* window, QSize screen = QSize(1366, 768));

// Shown input boxes of window (text, combo, date and number boxes, check
// boxes, text areas) that lie over one another, as "a over b". Empty when none.
QStringList overlappingBoxes(QWidget* window);

} // namespace vqtest
