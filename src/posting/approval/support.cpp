/*
 * Wraps the statements and column reads of the posting routines so that failures and gaps look
 * alike to each of them. A vb::Error from a statement or insert leaves as 1122 with its text kept,
 * and a column absent from a result reads as an empty value.
 */
#include "posting/approval/support.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"

namespace approval {

db::Connection& connOr(db::Connection* conn)
{
    return common::connectionOr(conn);
}

long exec(db::Connection& c, const QString& sql, const QVariantList& binds)
{
    try {
        return c.execute(sql, binds);
    } catch (const vb::Error& e) {
        // The original error number is lost here, so callers cannot branch on it.
        throw vb::Error(errSave, e.description(), QStringLiteral("approval"));
    }
}

void insertOr1122(posting::RowInserter& ins, const posting::Row& row)
{
    try {
        ins.insert(row);
    } catch (const vb::Error& e) {
        throw vb::Error(errSave, e.description(), QStringLiteral("approval"));
    }
}

QString fieldText(const db::Recordset& rs, const QString& column)
{
    return rs.hasField(column) ? common::toText(rs.value(column)) : QString();
}

double fieldNumber(const db::Recordset& rs, const QString& column)
{
    return rs.hasField(column) ? common::toDouble(rs.value(column)) : 0.0;
}

QDateTime fieldDate(const db::Recordset& rs, const QString& column)
{
    return rs.hasField(column) ? common::toDate(rs.value(column), vb::zeroDateTime()) : vb::zeroDateTime();
}

QDateTime dayOf(const QDateTime& d)
{
    // For example, 17:45 on 3 May becomes 00:00 on 3 May.
    return QDateTime(d.date(), QTime(0, 0));
}

} // namespace approval
