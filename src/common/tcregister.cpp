/*
 * Adds a transaction code to tcmas or tcmaster by first counting the rows that hold it and
 * inserting one only when the count is zero, so a repeated call returns early and a different name
 * or position passed for a known code is not written.
 */
#include "common/tcregister.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"

namespace common {

namespace {

// Used for the lookup and for the insert alike, so the code that is searched for is escaped the
// same way as the code that is stored.
QString literal(const QString& text)
{
    return QLatin1Char('\'') + sqlEscape(text) + QLatin1Char('\'');
}

// True when the table has a row of the code (a count with no row counts as none).
bool hasCode(const QString& table, const QString& code)
{
    db::Recordset rs;
    openRecordset(rs, QStringLiteral("select count(*) from ") + table + QStringLiteral(" where code=") + literal(code));
    const bool found = !rs.eof() && toDouble(rs.value(0)) > 0;
    rs.close();
    return found;
}

} // namespace

void registerTc(const QString& code, const QString& name, qint16 position)
{
    if (hasCode(QStringLiteral("tcmas"), code))
        return;
    connectionOr(nullptr).execute(QStringLiteral("insert into tcmas (code,name,pos) values (") + literal(code) + QLatin1Char(',')
               + literal(name) + QLatin1Char(',') + QString::number(position) + QLatin1Char(')'));
}

void registerTcMaster(const QString& code, const QString& name)
{
    if (hasCode(QStringLiteral("tcmaster"), code))
        return;
    connectionOr(nullptr).execute(QStringLiteral("insert into tcmaster (code,Name) values (") + literal(code) + QLatin1Char(',')
               + literal(name) + QLatin1Char(')'));
}

} // namespace common
