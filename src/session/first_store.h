#pragma once
// The first store of a new database. A manager who logs in while no store
// exists is led to the Store Group master; the store saved there becomes
// the session's store at once, without logging in again.
#include <QString>

class QWidget;

namespace session {

// True when no store exists, none is chosen and the user is a manager.
bool needsFirstStore();
// Tells the manager what to do and opens the Store Group master ready for a new store.
void leadToFirstStore();
// Makes code the session's store: the store globals, the main window's caption and menus.
void chooseStore(const QString& code);

} // namespace session
