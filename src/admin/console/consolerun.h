#pragma once
// The statements of the SQL console. Locked, a statement runs on a
// read-only connection of its own (common::runReadOnly), so whatever it is
// it cannot change the database or the desk's connection; unlocked, it runs
// as typed on a connection of its own (openWriterConnection). Its rows come
// back as an in-memory recordset.
#include <QString>

#include <memory>

namespace db { class Connection; class Recordset; }
namespace vb { class Error; }

namespace console {

// The connection the unlocked console's statements run on, opened for them
// to conn's database: on PostgreSQL as the console's role
// (common::kConsoleRole), whose rights the desks' role keeps current here;
// on SQLite with the typed writes' guard. Either way no statement of it
// writes the stock ledger, its balances or the records of the balances'
// check, or changes what guards them.
// Raises a message for the user when it cannot be opened.
std::unique_ptr<db::Connection> openWriterConnection(db::Connection& conn);

// Seconds a console statement, locked or unlocked, may run (on both
// engines) before it is stopped: longer, an unlocked one would hold the
// other desks' saves.
inline constexpr int kConsoleStatementSeconds = 30;

// Why the unlocked console sends sql nowhere (empty: it may): a text of
// more than one statement, or on PostgreSQL a statement that changes a
// role, its password or its rights, or takes another role (ALTER, CREATE
// and DROP ROLE, SET ROLE, SET SESSION AUTHORIZATION, GRANT, REVOKE), a DO
// block (whose statements it does not see) or a COPY (whose data the
// console neither sends nor reads: it would wait for ever). The server
// cannot keep a role from changing its own password: this is where that is
// held. Blanks, comments, texts and quoted names are read as the server
// reads them.
QString statementRefusal(const QString& sql, bool postgres);

// Runs sql on conn, stopped after seconds (also while it waits for another
// desk's lock). With readOnly the one statement runs on a read-only
// connection of its own to conn's database and nothing it does is kept (a
// statement that returns no rows is refused there, a COPY before it is
// sent); without it, on a connection of openWriterConnection, first checked
// by statementRefusal. rows receives what the
// statement returned (no fields when it returned none), no more than the
// read-only limits allow (cut then receives the message for the user).
// Raises the database's error.
void runStatement(const QString& sql, bool readOnly, db::Connection& conn, db::Recordset& rows, QString* cut = nullptr,
                  int seconds = kConsoleStatementSeconds);

// Select with Update: opens rows for editing from sql, checked by
// statementRefusal, on a connection of openWriterConnection, which it
// returns (the edits go through it); the open is stopped after seconds, and
// each edit's statement is too.
std::unique_ptr<db::Connection> openForUpdate(const QString& sql, db::Connection& conn, db::Recordset& rows,
                                              int seconds = kConsoleStatementSeconds);

// Why the unlocked console's write failed, when what refused it is what
// keeps the console from the stock tables, the records of the balances'
// check or the store's version (SQLite's guard of typed writes, the
// console's role's missing right on PostgreSQL): one refusal naming the
// table, in the program's words, for a typed statement and for a value
// typed into the grid of Select with Update alike. Empty for any other
// failure.
QString writeRefusal(const vb::Error& e);

// Every value of column that occurs in more than one row of table, with
// its count, ordered by the value as text (null as an empty text). Both
// names must be identifiers of conn's database (error 5 otherwise).
void duplicateValues(const QString& table, const QString& column, db::Connection& conn, db::Recordset& rows);

// The statement that lists the child values with no master row, from
// checked names (error 5 for a name that is no identifier).
QString missingMasterStatement(const QString& masterTable, const QString& masterField, const QString& childTable,
                               const QString& childField);

} // namespace console
