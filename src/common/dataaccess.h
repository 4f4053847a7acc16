#pragma once
// Statement execution, single-value lookups and recordset services over the
// shared connection (an absent connection always means gDbConnection).
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QWidget;

namespace common {

// The error number of the data access services.
inline constexpr long errQuery = 1122;

// --- running statements -----------------------------------------------------

// Runs a statement that returns no rows. Failure: a message with the
// database's description (unless silent), then error 1122
// "Error has ocurred in execution query ".
bool executeSql(const QString& sql, db::Connection* conn = nullptr, bool silent = false);

// Opens rs on a SELECT. Any other statement is refused (message and error
// 1122) unless allowOther. A failing open is written to the error log and
// raised again with the database's number and description.
void openRecordset(db::Recordset& rs, const QString& sql, db::CursorType cursor = db::CursorType::Static,
                   db::LockType lock = db::LockType::ReadOnly, db::Connection* conn = nullptr,
                   bool allowOther = false, bool record = true);
// The same with values bound to the statement's "?" marks.
void openRecordset(db::Recordset& rs, const QString& sql, const QVariantList& binds,
                   db::Connection* conn = nullptr);
// The rows of a SELECT read once, front to back (see db::Cursor), with the
// same refusal of other statements and the same logs as openRecordset.
std::unique_ptr<db::Cursor> openCursor(const QString& sql, const QVariantList& binds = {},
                                       db::Connection* conn = nullptr);

// --- lookups ----------------------------------------------------------------
// type "S": a text column (the value bound as typed); any other type: a
// numeric column, whose value must read as a number (else nothing matches).
// Table and column names must be plain identifiers (error 5 otherwise).

// True when no row of the table has the value in the column.
bool isValueAbsent(const QString& type, const QString& value, const QString& column, const QString& table,
                   const QString& extraCondition = {}, db::Connection* conn = nullptr);
// The column's stored value in the first row with the value; the value itself
// when no row has it.
QString getFieldValue(const QString& type, const QString& value, const QString& column, const QString& table,
                      const QString& extraCondition = {}, db::Connection* conn = nullptr);
// The field of the row whose code equals the value; the value when no row.
QString getFieldByCode(const QString& value, const QString& table, db::Connection* conn = nullptr,
                       const QString& field = QStringLiteral("Name"));
// The field of the first row matching up to three key pairs (compared as
// texts) and an extra condition; empty when no row.
QString getFieldWhere(const QString& keyField, const QString& keyValue, const QString& table, const QString& field,
                      const QString& keyField2 = {}, const QString& keyValue2 = {}, db::Connection* conn = nullptr,
                      const QString& keyField3 = {}, const QString& keyValue3 = {},
                      const QString& extraCondition = {});
// The statement that reads the server's date and time for a kind (empty:
// the kind has none, the local clock stands in).
namespace dialect_da {
QString serverDateQuery(const QString& kind);
}
// Date and time of the database server, to whole seconds.
QDateTime getServerDate(db::Connection* conn = nullptr);

// --- recordset helpers ------------------------------------------------------

// 1-based position of the field (without regard to case); 0 when missing.
int fieldIndex(const db::Recordset& rs, const QString& name);
// Stands rs on the first row whose column begins with prefix (rs sorted on
// the column, order "ASC" or descending). See the .cpp for the two paths.
bool seekInRecordset(const QString& column, QString& prefix, double& position, db::Recordset& rs,
                     const QString& order, bool forceBisection = false);

// True when PostgreSQL orders texts of a collation as their bytes: C and
// POSIX, and C.UTF-8, whose order is that of the code points, which is the
// order of their UTF-8 bytes. The collation as pg_collation_for() names it
// (quoted or not); "default" stands for the database's own.
bool ordersTextByBytes(db::Connection& c, const QString& collation = QStringLiteral("default"));

// Field type codes.
bool isNumericType(int fieldType);
bool isDecimalType(int fieldType);
bool isDateType(int fieldType);

// --- small SQL pieces -------------------------------------------------------

// "(a,b)"; type exactly "S" quotes (and escapes) each item.
QString collectionToInList(const QStringList& items, const QString& type);
// A column or table name quoted for gDbType.
QString quoteName(const QString& name);
// True for a plain (optionally dotted) SQL identifier.
bool isIdentifier(const QString& name);
// Raises error 5 unless name is a plain identifier.
void checkIdentifier(const QString& name);
// A number as plain decimal text with a point, whatever the locale.
QString plainNumber(double value);
// True when the trimmed text reads as a plain decimal number.
bool isNumberText(const QString& text);

// --- forms and names ------------------------------------------------------

// Sets the caption of the form's "statuslabel"; error 438 when it has none.
void setStatus(QWidget* form, const QString& text);
// "xt" + prefix + hhmmss + the digits of the text.
QString makeTempName(const QString& prefix, const QString& text);

// The connection to use: conn, or gDbConnection (error 91 when there is none).
db::Connection& connectionOr(db::Connection* conn);

} // namespace common
