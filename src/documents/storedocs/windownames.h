#pragma once
// Every name a store document window goes by, in one row beside its class:
// the menu command and caption that open it, the opener of the session that
// the command calls, the forms-registry key the opener asks for, the kind
// (tc) it is opened with, and the class that key builds. Each folder of the
// family keeps its table next to its windows (storedocs, transfers, jobwork)
// and registers its forms from it, so the menu caption leads to the class.
#include <QList>

class QWidget;

namespace storedocs {

struct WindowName {
    const char* command;     // the menu command; blank for a window no menu opens
    const char* caption;     // the menu's caption
    const char* opener;      // the session routine the command calls, or "openScreen"
    const char* key;         // the forms-registry key
    const char* tc;          // the kind the window opens with; blank: its own default
    const char* className;   // the class built, as its meta object names it
    QWidget* (*make)(QWidget* parent);
};

// Adds each table's keys to the forms registry (a key shared by rows once).
void registerWindows(const QList<WindowName>& rows);

// The table of this folder's windows (issues to and receipts from
// departments, the receipt of a store's issue, the simple issue).
const QList<WindowName>& storeDocWindows();

} // namespace storedocs
