#pragma once
// Small helpers the approval routines share.
#include "platform/db/Connection.h"
#include "posting/sqlwriter.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace db { class Recordset; }

namespace approval {

// conn, or gDbConnection; error 91 when there is none.
db::Connection& connOr(db::Connection* conn);
// Runs a statement; a failure raises vb::Error 1122 with the database's text.
long exec(db::Connection& c, const QString& sql, const QVariantList& binds = {});
// Inserts a row; a failure raises vb::Error 1122 with the database's text.
void insertOr1122(posting::RowInserter& ins, const posting::Row& row);

inline constexpr long errSave = 1122;

// A column of the current row as text (Null and a missing column: empty),
// as a number (0) and as a date (the zero date).
QString fieldText(const db::Recordset& rs, const QString& column);
double fieldNumber(const db::Recordset& rs, const QString& column);
QDateTime fieldDate(const db::Recordset& rs, const QString& column);
// The day of a date and time, at midnight.
QDateTime dayOf(const QDateTime& d);

} // namespace approval
