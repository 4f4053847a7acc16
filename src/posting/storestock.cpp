/*
 * Builds each balance as a sum over StoreBillTr, with the sign of a line worked out in the SQL.
 * The conditions are appended piece by piece and their values bound by position, so text and binds
 * must grow in the same order. Time limits are exclusive upper bounds, prepared by the small
 * helpers at the top. The quantity of a single bill is added up row by row in code instead, and
 * the ledger query hands its open recordset to the caller.
 */
#include "posting/storestock.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/signs.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"

#include <QVariantList>

namespace first {

namespace {

QDateTime toMinute(const QDateTime& dt)
{
    const QTime t = dt.time();
    return QDateTime(dt.date(), QTime(t.hour(), t.minute()));
}

QDateTime nextMidnight(const QDate& day)
{
    // Meant for a "<" comparison: 5 March gives 6 March 00:00, which takes in the whole of the
    // 5th.
    return QDateTime(day.addDays(1), QTime(0, 0));
}

bool given(const QString& s)
{
    return !s.trimmed().isEmpty();
}

// The lines of an item (the first bound value) in a store (the second), by
// the stock key index.
QString itemInStore(db::Connection& c)
{
    // Brings the " where" itself, so whatever follows must start with " and". The item must be
    // bound before the store.
    return QStringLiteral(" where ") + posting::stockKeyEquals(c, QStringLiteral("StoreBillTr.icode"))
           + QStringLiteral(" and ") + posting::stockKeyEquals(c, QStringLiteral("StoreBillTr.gcode"));
}

// Leaves a document out of a balance: the bill of that code, or every
// document of that number when no code is given.
void leaveOut(QString& sql, QVariantList& binds, const QString& bill, const QString& tc)
{
    // A code without a bill number leaves nothing out.
    if (given(bill) && given(tc)) {
        sql += QStringLiteral(" and not (billno = ? and tc = ?)");
        binds << bill << tc.trimmed();
    } else if (given(bill)) {
        sql += QStringLiteral(" and not billno = ?");
        binds << bill;
    }
}

} // namespace

double getItemStock(const QString& item, const QString& store, const QDateTime& date, bool keepTime, double* qty2,
                    double* qty3, const StockLimits& limits, bool previousDay, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QDateTime day = date;
    if (previousDay)
        day = day.addDays(-1);
    // With keepTime the limit is the start of the minute: 14:30:45 becomes 14:30, and a line
    // stamped 14:30 is not counted. getItemBalanceToDate differs, as it counts the given minute
    // too. With previousDay and no keepTime, 5 March ends at 5 March 00:00.
    const QDateTime cutoff = keepTime ? toMinute(day) : nextMidnight(day.date());

    // The sign is worked out per line for every sum: the sums of qty2 and
    // qty3 are asked for only when someone takes them.
    const QString s = vqCOMMON::getStockSignSql();
    QString sql = QStringLiteral("select sum(qty * ") + s + QStringLiteral(") as sumqty");
    // Both sums are added even if one output is asked for, so that qty2 stays column 1 and qty3
    // column 2 when they are read below.
    if (qty2 || qty3)
        sql += QStringLiteral(", sum(qty2 * ") + s + QStringLiteral(") as sumqty2, sum(qty3 * ") + s
               + QStringLiteral(") as sumqty3");
    sql += QStringLiteral(" from StoreBillTr") + itemInStore(c) + QStringLiteral(" and storedate < ?");
    QVariantList binds{item, store, cutoff};
    if (given(limits.leaveOutBill)) {
        // Number and code are compared together here, so leaveOutTc has to be filled whenever
        // leaveOutBill is.
        sql += QStringLiteral(" and not (billno = ? and tc = ?)");
        binds << limits.leaveOutBill << limits.leaveOutTc;
    }
    if (given(limits.account)) {
        sql += QStringLiteral(" and acode = ?");
        binds << limits.account;
    }
    if (given(limits.purchaseBill)) {
        sql += QStringLiteral(" and purcbillno = ?");
        binds << limits.purchaseBill;
    }
    // Goes into the statement as it stands and brings no bound values, so it must not contain a ?
    // placeholder.
    if (given(limits.extraCondition))
        sql += QStringLiteral(" and ") + limits.extraCondition;

    db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    const bool row = !rs.eof();
    if (qty2)
        *qty2 = row ? common::toDouble(rs.value(1)) : 0.0;
    if (qty3)
        *qty3 = row ? common::toDouble(rs.value(2)) : 0.0;
    return row ? common::toDouble(rs.value(0)) : 0.0;
}

double getLineItemBalance(const QString& leaveOutBill, const QString& item, const QString& store,
                          const QString& leaveOutTc, db::Connection* conn)
{
    // Has no date limit, so lines dated later than today count as well.
    db::Connection& c = common::connectionOr(conn);
    QString sql = QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                  + QStringLiteral(") as bal from StoreBillTr") + itemInStore(c);
    QVariantList binds{item, store};
    leaveOut(sql, binds, leaveOutBill, leaveOutTc);
    return common::toDouble(c.scalar(sql, binds));
}

double getItemBalanceToDate(const QString& item, const QString& leaveOutTc, const QString& batch, const QDateTime& upTo,
                            const QString& leaveOutBill, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QString sql = QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                  + QStringLiteral(") as bal from StoreBillTr") + itemInStore(c);
    QVariantList binds{item, gStoreGroup};
    if (given(batch)) {
        sql += QStringLiteral(" and ") + posting::stockKeyEquals(c, QStringLiteral("StoreBillTr.codefld1"));
        binds << batch.trimmed();
    }
    leaveOut(sql, binds, leaveOutBill, leaveOutTc);
    // The minute given counts to its end (23:59 reaches midnight).
    sql += QStringLiteral(" and storedate < ?");
    // Seconds are dropped before the minute is added: 10:15:40 becomes 10:15 and the limit 10:16.
    binds << toMinute(upTo).addSecs(60);
    return common::toDouble(c.scalar(sql, binds));
}

double getBillQuantity(const QString& billNo, const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Reads ri and qty but not the cancel flag, so a cancelled line counts with whatever quantity
    // it still holds. A bill with 10 received and 4 issued gives 6.
    db::Recordset rs = c.openRecordset(QStringLiteral("select ri, qty from StoreBillTr where billno = ? and tc = ?"),
                                       db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
    double total = 0;
    for (; !rs.eof(); rs.moveNext())
        total += common::riSign(rs.value(0)) * common::toDouble(rs.value(1));
    return total;
}

void loadItemLedgerRows(db::Recordset& rs, const QString& store, const QString& item, const QDate& from,
                        const QDate& to, const QString& extraCondition, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // A recordset the caller used before can be passed again; it is closed here and left open on
    // the new rows.
    if (rs.isOpen())
        rs.close();
    // The outer join keeps lines whose tc has no row in tcmas.
    QString sql = QStringLiteral("select StoreBillTr.*, tcmas.pos from StoreBillTr left outer join tcmas on "
                                 "StoreBillTr.tc = tcmas.code where StoreBillTr.icode = ? and StoreBillTr.gcode = ?");
    if (given(extraCondition))
        sql += QStringLiteral(" and ") + extraCondition;
    // RI in descending order puts S before R before I, so within one bill the lines that add stock
    // come before those that take it.
    sql += QStringLiteral(" and StoreBillTr.RI in ('R','I','S') and StoreBillTr.storedate >= ? and "
                          "StoreBillTr.storedate < ? order by StoreBillTr.storedate, tcmas.pos, StoreBillTr.tc, "
                          "StoreBillTr.billno, StoreBillTr.RI desc");
    rs.open(sql, c, db::CursorType::Static, db::LockType::ReadOnly,
            {item, store, QDateTime(from, QTime(0, 0)), nextMidnight(to)});
}

} // namespace first
