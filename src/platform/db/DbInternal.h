#pragma once
// Helpers shared by Connection and Recordset; not part of the public API.
#include "platform/db/Connection.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

struct sqlite3;
class QSqlQuery;
class QSqlDriver;

namespace db::detail {

sqlite3* sqliteHandle(const QSqlDatabase& db);
// SQLite: how long a link waits for another's write lock (0: not at all),
// trying again every millisecond or two.
void waitForWriter(sqlite3* h, int ms);
// PostgreSQL: the link's transaction is spoilt by a failed statement (only a
// rollback ends it; the server frees no prepared statement meanwhile).
bool pgTransactionSpoilt(const QSqlDriver* driver);

// The database's own text of an error, the driver's when the database gave none.
QString errorText(const QSqlError& e);
[[noreturn]] void throwDb(const QSqlError& e);
[[noreturn]] void throwDb(const QString& description);

// Type code, size, precision and scale from a declared column type such as
// "varchar(20)", "numeric(18,2)" or "datetime".
FieldType fieldTypeFromDecl(const QString& decl, int* size = nullptr, int* precision = nullptr,
                            int* scale = nullptr);
QMetaType metaTypeFor(FieldType t);
// A value as read from the engine, converted to what the field type promises
// (null becomes a null QVariant of the field's type).
QVariant typedValue(const QVariant& raw, FieldType t);
// Converts a value assigned by the program to the field type; throws
// err::TypeMismatch when it cannot be.
QVariant assignedValue(const QVariant& v, FieldType t);
QDateTime parseDateTime(const QString& s);
// Text in the form SQLite keeps dates in ("2024-01-31 10:00:00").
bool looksLikeDateText(const QString& s);
// The fields of a query just run: names, types from the declared columns
// (SQLite) or the catalog (PostgreSQL), and each field's base column in
// origin when known.
void describeFields(Connection& c, const QSqlQuery& q, const QString& sql, QVector<FieldInfo>& fields,
                    QVector<QString>& origin);

// Prepares, binds (through Connection::toBindValue) and runs one statement;
// throws vb::Error with the database's text. On PostgreSQL inside a
// transaction the statement is fenced by a savepoint so that its failure does
// not spoil the transaction (as on SQL Server and SQLite). The query must not
// be forward-only on PostgreSQL.
// A link lost under the statement is handled as Connection describes.
// With reuse, a statement with bound values on PostgreSQL runs on a query
// the connection keeps prepared (Connection::PreparedQuery), lent in
// *reuse: its result is then read there, not from q.
void runQuery(Connection& conn, QSqlQuery& q, const QString& sql, const QVariantList& binds,
              std::optional<Connection::PreparedQuery>* reuse = nullptr);
// One attempt of runQuery, without the handling of a lost link.
void runOnce(Connection& conn, QSqlQuery& q, const QString& sql, const QVariantList& binds,
             std::optional<Connection::PreparedQuery>* reuse = nullptr);

QString quoteIdent(const QString& name);
bool isIdentifier(const QString& name);

} // namespace db::detail
