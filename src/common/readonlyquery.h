#pragma once
// Query text that a user types or a layout stores runs here, never on the
// desk's own connection: on a connection of its own, opened for the one
// statement and closed after it, so that nothing the text does (a lock, a
// setting, a file, an open transaction) outlives it. On PostgreSQL that
// connection is read-only from its start and the text goes to the server as
// one statement (extended protocol: a second statement is an error); on
// SQLite the file is opened read-only and an authorizer lets only reading
// through. Only a statement that returns rows runs. Rows come back in memory.
#include <QString>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

namespace db { class Connection; class Recordset; }

namespace common {

// Runs the one statement sql read-only on a connection of its own to conn's
// database (error when a transaction is open on conn: the statement would
// not see its work). rows receives what it returned. Values in binds fill
// "?" placeholders. Raises vb::Error (err::DbFailure) with a message for the
// user when the text is refused or fails.
void runReadOnly(const QString& sql, db::Connection& conn, db::Recordset& rows, const QVariantList& binds = {},
                 const QString& source = QStringLiteral("readonly"));
// The rows of an executed query into an in-memory recordset.
void collectRows(QSqlQuery& q, db::Recordset& rows);
// The database's error as a program error.
[[noreturn]] void failQuery(const QSqlError& e, const QString& source);

// Seconds a read-only statement may run, and may wait for a lock, on
// PostgreSQL.
inline constexpr int kReadOnlyStatementSeconds = 300;
inline constexpr int kReadOnlyLockSeconds = 10;

} // namespace common
