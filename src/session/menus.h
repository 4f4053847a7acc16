#pragma once
// The menu tree of the main window: one table of every entry (control name,
// caption, depth, shown by the layout or not, shortcut) from which the menu
// bar is built, plus visibility, reach of shortcut keys, a text dump for
// tests, and the commands the entries run.
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenuBar;
class QWidget;

namespace session {

struct MenuEntry {
    const char* name;       // control name, the objectName of its QAction (and QMenu)
    const char* caption;    // "&" marks the access key
    int depth;              // 0 top-level group, 1 its item, 2 and 3 nested submenus
    bool layoutHidden;      // hidden by the window's layout; no code shows it again
    const char* shortcut;   // QKeySequence text, "" for none
};

// Every entry in the order of the window's controls list.
const QList<MenuEntry>& menuEntries();
// The entry of that control name (any case); nullptr when there is none.
const MenuEntry* findMenuEntry(const QString& name);
// True when the entry has entries below it (it is a menu, not a command).
bool isSubmenu(const QString& name);
// The control name of the entry's parent; empty for a top-level group.
QString parentEntry(const QString& name);

// Builds the menu bar into the window: a QMenu per group or submenu and a
// QAction per entry, both named after the entry, layout-hidden entries
// invisible. Each command entry's trigger runs runMenuCommand(name, window).
QMenuBar* buildMenuBar(QMainWindow* window);

// The action of the entry in the window (a submenu's menuAction); nullptr when none.
QAction* menuAction(QWidget* window, const QString& name);
// Shows or hides an entry (a group or submenu with everything below it).
// False when the window has no entry of that name.
bool setMenuEntryVisible(QWidget* window, const QString& name, bool visible);
// True when the entry and every menu above it are visible.
bool isMenuEntryReachable(QWidget* window, const QString& name);
// A shortcut key works only while its entry can be reached through the
// menus: an entry inside a hidden group takes no keys. Call after a change
// of visibility.
void refreshShortcutReach(QWidget* window);

// The visible menu tree, one line per entry: two blanks per depth, the
// caption in double quotes, a blank and the control name. Hidden entries and
// everything below them are left out, as are the window list's own lines.
QString dumpMenuTree(QWidget* window);

// Runs the command of the entry (the same guards however it is reached).
// Unknown names and menus do nothing.
void runMenuCommand(const QString& name, QWidget* window = nullptr);

// The message of the approval screens on a small desktop.
QString smallScreenMessage();

} // namespace session
