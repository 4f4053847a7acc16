#pragma once
// A save that fails inside its transaction must not hold the store hostage:
// the database is left as it was, the clerk reads the failure once and only
// after the rollback, and another desk's save made while the message is up
// goes through. expectNoHostage runs one such failed save and checks all of it.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ui { class ScriptedDialogs; }

namespace vqtest {

// A trigger on table that refuses, with the words "line refused", every row
// inserted whose column holds value; on SQLite and PostgreSQL alike.
void refuseRows(db::Connection& c, const QString& table, const QString& column, const QString& value);
// Drops the trigger refuseRows made on table.
void allowRows(db::Connection& c, const QString& table);

// Every row of each table, as text, sorted: what a failed save must leave as it was.
QStringList tableRows(db::Connection& c, const QStringList& tables);

struct HostageCheck {
    // The save that fails (a routine call or keys); it returns (or raises)
    // the text a routine handed back for its window to show, empty when it
    // told the clerk itself.
    std::function<QString()> save;
    std::function<QStringList()> snapshot;   // the stored rows the save may touch
    QString says;                            // words of the text the clerk must read, once
};

// Runs check.save with other (a second connection to the same database)
// saving a row of its own each time a dialog comes up, then checks: no
// dialog while a transaction was open, the other desk's saves all went
// through, check.says in exactly one text (shown or handed back), no statement text shown,
// and check.snapshot() as before. The test's dialog guard is put back after.
void expectNoHostage(db::Connection& c, db::Connection& other, ui::ScriptedDialogs& script, const HostageCheck& check);

} // namespace vqtest
