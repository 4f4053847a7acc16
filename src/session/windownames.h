#pragma once
// Every name a window goes by, in one row beside its class: the menu command
// and caption that open it, the session routine that the command calls, the
// forms-registry key that routine asks for, the kind (tc) it is opened with,
// and the class that key builds. Each folder of windows keeps its table next
// to its windows and registers its forms from it, so the menu caption leads
// to the class through one row.
#include <QList>
#include <QString>

class QWidget;

namespace session {

struct WindowName {
    const char* command;     // the menu command; blank for a window no menu opens
    const char* caption;     // the menu's caption
    const char* opener;      // the session routine the command calls, or "openScreen"
    const char* key;         // the forms-registry key
    const char* tc;          // the kind the window opens with; blank: its own default
    const char* className;   // the class built, as its meta object names it
    QWidget* (*make)(QWidget* parent);
};

// A window opened for a kind (a transaction code, or codes) says which.
class KindShown {
public:
    virtual ~KindShown() = default;
    virtual QString shownKind() const = 0;
};

// Adds each table's keys to the forms registry (a key shared by rows once).
void registerWindows(const QList<WindowName>& rows);

// The factory of a row: the row's class built on the parent given.
template <class W>
QWidget* makeWindow(QWidget* parent)
{
    return new W(parent);
}

} // namespace session
