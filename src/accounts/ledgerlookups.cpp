/*
 * Reads a saved bill's rows from the database into plain structs and sorts transaction codes by
 * kind of party. Both loaders take the same billno and tc pair, bind it to a static read-only
 * query and append one struct per row, so the caller's list keeps what it already held. The code
 * look-up touches no database and depends on its argument alone.
 */
#include "accounts/ledgerlookups.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/sqlwriter.h"

namespace common {

void loadBillLines(QList<salecls>& lines, const QString& billno, const QString& tc)
{
    // desc is a reserved word in SQL, so the column name goes through posting::columnSql() and
    // comes back under the alias descr, the name the loop reads.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select rate, qty2, qty, unit, amt, ") + posting::columnSql(QStringLiteral("desc"))
            + QStringLiteral(" as descr, disc, discp from billtr where billno = ? and tc = ? order by sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {billno, tc});
    for (; !rs.eof(); rs.moveNext()) {
        salecls s;
        s.amt = toDouble(rs.value(QStringLiteral("amt")));
        s.Name = toText(rs.value(QStringLiteral("descr")));
        s.QTY = toDouble(rs.value(QStringLiteral("qty")));
        s.Rate = toDouble(rs.value(QStringLiteral("rate")));
        s.unit = toText(rs.value(QStringLiteral("unit")));
        s.qty2 = toDouble(rs.value(QStringLiteral("qty2")));
        s.discper = toDouble(rs.value(QStringLiteral("discp")));
        s.discamt = toDouble(rs.value(QStringLiteral("disc")));
        lines << s;
    }
}

void loadTransportDetails(QList<leddet>& details, const QString& billno, const QString& tc)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select girno, girto, girdate, transport, pvtmark from bill where billno = ? and tc = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {billno, tc});
    for (; !rs.eof(); rs.moveNext()) {
        leddet d;
        d.gr = toText(rs.value(QStringLiteral("girno")));
        d.grto = toText(rs.value(QStringLiteral("girto")));
        const QVariant when = rs.value(QStringLiteral("girdate"));
        // A girdate whose text is blank skips the conversion, so grdate stays the null QDate it
        // was built with.
        if (!toText(when).trimmed().isEmpty())
            d.grdate = toDate(when, QDateTime()).date();
        d.pvt = toText(rs.value(QStringLiteral("pvtmark")));
        d.trans = toText(rs.value(QStringLiteral("transport")));
        details << d;
    }
}

} // namespace common

namespace vqCOMMON {

int getTcPartyKind(const QString& tc)
{
    // Case and outer spaces make no difference: " si " becomes "SI" and gives 1.
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("DI") || code == QLatin1String("DR"))
        return 0;
    if (code == QLatin1String("SI") || code == QLatin1String("RS"))
        return 1;
    if (code == QLatin1String("IP") || code == QLatin1String("VQ") || code == QLatin1String("RR"))
        return 3;
    if (code == QLatin1String("OI"))
        return 4;
    // Every code not tested above ends here, an empty one included.
    return 2;
}

} // namespace vqCOMMON
