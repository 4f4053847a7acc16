#pragma once
// Statements that may only read: run in a read-only transaction
// (PostgreSQL) or with the connection set to read only (SQLite), so whatever
// the text is, nothing it does is kept. Rows come back in memory.
#include <QString>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

namespace db { class Connection; class Recordset; }

namespace common {

// Runs the one statement sql read-only on conn (error when a transaction is
// open there: it would end it). rows receives what it returned.
void runReadOnly(const QString& sql, db::Connection& conn, db::Recordset& rows, const QVariantList& binds = {},
                 const QString& source = QStringLiteral("readonly"));
// The rows of an executed query into an in-memory recordset.
void collectRows(QSqlQuery& q, db::Recordset& rows);
// The database's error as a program error.
[[noreturn]] void failQuery(const QSqlError& e, const QString& source);

} // namespace common
