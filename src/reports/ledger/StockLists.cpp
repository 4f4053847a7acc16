/*
 * Gives three stock reports: items at or below their reorder level, batches in stock that expire
 * within a period, and the total received and issued. The first two let the database sum signed
 * quantities per item or batch and drop groups in the having clause. The expiry list then picks
 * date and rate for each batch in memory, filters, and adds group totals. SQL fragments that
 * contain the store's mark are used several times in a statement, so the number of bound stores
 * must follow the number of uses.
 */
#include "reports/ledger/StockLists.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/stockledger.h"
#include "reports/stock/StockMovement.h"

#include <QHash>
#include <cmath>

namespace ledgerrep {

namespace {

// Turns a null quantity or price into 0, so the products built on it stay numbers.
QString nz(const QString& e)
{
    return common::sqlIsNull(e, QStringLiteral("0"));
}

// max() over a text column; PostgreSQL's case-blind text takes it as text.
QString maxText(db::Connection& c, const QString& col)
{
    return stockrep::keyedText(&c) ? QStringLiteral("max(%1::text)").arg(col) : QStringLiteral("max(%1)").arg(col);
}

// Gives the midnight after the day, to be compared with "less than": for 5 March the limit is 6
// March 00:00, so every hour of the 5th counts.
QString endOfDay(const QDate& d)
{
    return common::sqlDateTime(QDateTime(d.addDays(1), QTime(0, 0)));
}

} // namespace

// Compares each item's balance in the store up to the end of the day with its reorder level. With
// a level of 10, a balance of exactly 10 is listed normally but not when strict. An item without a
// level for the store has null there, and a comparison with null drops it in both modes.
QVector<ReorderRow> reorderList(const QString& store, const QDate& upTo, bool strict, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    const QString bal = QStringLiteral("sum(%1 * %2)").arg(nz(QStringLiteral("StoreBillTr.qty")), vqCOMMON::getStockSignSql());
    // max() keeps the subquery to one value if an item has several rows for the store. Each use of
    // the text adds one mark that needs the store bound.
    auto level = [](const char* col) {
        return QStringLiteral("(select max(StoreReorder.%1) from StoreReorder where StoreReorder.icode = StoreBillTr.icode "
                              "and StoreReorder.gcode = ?)").arg(QLatin1String(col));
    };
    QString sql = QStringLiteral("select StoreBillTr.icode, (select %7 from MediMast where MediMast.code = "
                                 "StoreBillTr.icode) as iname, %1 as bQty, %2 as Reord, %3 as MaxLevel, %4 as minlevel "
                                 "from StoreBillTr where StoreBillTr.storedate < %5 and StoreBillTr.gcode = ? "
                                 "group by StoreBillTr.icode having %1 %6 %2 ")
                      .arg(bal, level("qty"), level("mqty"), level("minqty"), endOfDay(upTo),
                           strict ? QStringLiteral("<") : QStringLiteral("<="), maxText(c, QStringLiteral("MediMast.name")));
    // Five marks: the three levels in the select list, the store in the where clause, and the
    // reorder level again in having.
    QVariantList binds{store, store, store, store, store};
    // Strict also demands a level above 0, which leaves out items with a negative balance against
    // a level of 0. The condition brings a sixth mark.
    if (strict) {
        sql += QStringLiteral("and %1 > 0 ").arg(level("qty"));
        binds << store;
    }
    sql += QStringLiteral("order by StoreBillTr.icode");
    QVector<ReorderRow> out;
    db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
    for (; !rs.eof(); rs.moveNext()) {
        ReorderRow r;
        r.icode = common::toText(rs.value(0));
        r.iname = common::toText(rs.value(1));
        r.bQty = common::toDouble(rs.value(2));
        r.reord = common::toDouble(rs.value(3));
        r.maxLevel = common::toDouble(rs.value(4));
        r.minLevel = common::toDouble(rs.value(5));
        out << r;
    }
    return out;
}

ExpiredResult expiredItems(const QString& store, const QDate& from, const QDate& to, double minRate,
                           db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    const QString storeLine = QStringLiteral("StoreBillTr.gcode = ?");
    const QString receiving = QStringLiteral("StoreBillTr.tc in ('DR','PU','SI','CO','OI')");
    const QString purchase = QStringLiteral("StoreBillTr.tc in ('PU')");
    auto iif = [](const QString& cond, const QString& v, const QString& e) { return common::sqlIif(cond, v, e); };
    const bool keyed = stockrep::keyedText(&c);
    const QString grp = stockrep::keyOf(keyed, QStringLiteral("MediMast.igrp"));
    const QString code = stockrep::keyOf(keyed, QStringLiteral("StoreBillTr.icode"));
    const QString batch = stockrep::keyOf(keyed, QStringLiteral("StoreBillTr.codefld1"));
    // The store works as a factor of 1 or 0 instead of a where condition, so lines of other stores
    // stay in the group and can supply purchase dates and prices without changing the balance.
    // With 10 received and 4 issued here and 20 lying in another store, the balance is 6.
    const QString balance = QStringLiteral("sum(") + nz(QStringLiteral("StoreBillTr.qty")) + QStringLiteral(" * ")
                            + vqCOMMON::getStockSignSql() + QStringLiteral(" * ")
                            + iif(storeLine, QStringLiteral("1"), QStringLiteral("0")) + QStringLiteral(")");
    // Lines that do not qualify give null, which min() ignores, so the result is the earliest
    // expiry among this store's receiving lines.
    const QString receivingStoreExp = iif(storeLine + QStringLiteral(" and ") + receiving, QStringLiteral("StoreBillTr.expdt"),
                                          QStringLiteral("null"));
    // No store condition here: a purchase into any store can give the batch its expiry.
    const QString purchaseExp = iif(purchase, QStringLiteral("StoreBillTr.expdt"), QStringLiteral("null"));
    // Lines that do not qualify become 0, so max() finds the highest price of this store's
    // receiving lines, or 0 when there is none.
    const QString storeMrp = nz(QStringLiteral("StoreBillTr.mrp")) + QStringLiteral(" * ")
                             + iif(receiving, QStringLiteral("1"), QStringLiteral("0")) + QStringLiteral(" * ")
                             + iif(storeLine, QStringLiteral("1"), QStringLiteral("0"));
    const QString purchaseMrp = nz(QStringLiteral("StoreBillTr.mrp")) + QStringLiteral(" * ")
                                + iif(purchase, QStringLiteral("1"), QStringLiteral("0"));
    QString sql = QStringLiteral("select ") + maxText(c, QStringLiteral("MediMast.igrp")) + QStringLiteral(", '' as GName, ")
                  + maxText(c, QStringLiteral("StoreBillTr.icode")) + QStringLiteral(", ")
                  + maxText(c, QStringLiteral("MediMast.name")) + QStringLiteral(" as Name, ")
                  + maxText(c, QStringLiteral("StoreBillTr.codefld1")) + QStringLiteral(", ");
    sql += QStringLiteral("min(%1) as ExpiryDate, min(%2) as AcrossExp, max(%3) as MRP, max(MediMast.mrp) as MasterRate, "
                          "max(%4) as AcrossMRP, %5 as BalanceQty ")
               .arg(receivingStoreExp, purchaseExp, storeMrp, purchaseMrp, balance);
    // Only batches with stock left in the store remain. Sorting by group first puts each group's
    // batches side by side, which the totals below need; a missing group sorts as a blank one.
    sql += QStringLiteral("from StoreBillTr left outer join MediMast on StoreBillTr.icode = MediMast.code "
                          "group by %1, %2, %3 having %4 > 0 order by %5, %2, %3")
               .arg(grp, code, batch, balance, common::sqlIsNull(grp, QStringLiteral("''")));
    // The store is bound once per use, in the order the marks stand.
    const QVariantList binds{store, store, store, store};
    const int decimals = int(std::lround(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
    ExpiredResult r;
    db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
    // Stands for a missing expiry.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    QVector<ExpiredRow> kept;
    // Group names are read once into a hash. Its keys are trimmed and upper case, and the look-up
    // below must shape the code the same way.
    QHash<QString, QString> groupNames;
    {
        db::Recordset g = c.openRecordset(QStringLiteral("select code, name from igroup"), db::CursorType::ForwardOnly,
                                          db::LockType::ReadOnly);
        for (; !g.eof(); g.moveNext())
            groupNames.insert(common::toText(g.value(0)).trimmed().toUpper(), common::toText(g.value(1)));
    }
    for (; !rs.eof(); rs.moveNext()) {
        // Set before the filters, so a caller can tell a store without stock from one where no
        // batch falls within the period and rate.
        r.found = true;
        ExpiredRow row;
        row.group = common::toText(rs.value(0));
        row.groupName = groupNames.value(row.group.trimmed().toUpper());
        row.icode = common::toText(rs.value(2));
        row.iname = common::toText(rs.value(3));
        row.batch = common::toText(rs.value(4));
        const QDate storeExp = common::toDate(rs.value(5), zero).date();
        const QDate acrossExp = common::toDate(rs.value(6), zero).date();
        const double storeMrp = common::toDouble(common::formatAmount(common::toDouble(rs.value(7))));
        const double masterMrp = common::toDouble(common::formatAmount(common::toDouble(rs.value(8))));
        const double acrossMrp = common::toDouble(common::formatAmount(common::toDouble(rs.value(9))));
        // The expiry from purchases wins over the store's own, provided it lies after 1 January
        // 1980; a missing one is the zero date and fails this test. expSt records which source was
        // used.
        if (acrossExp > QDate(1980, 1, 1)) {
            row.expiry = acrossExp;
            row.expSt = QStringLiteral("E1");
        } else {
            row.expiry = storeExp;
            row.expSt = QStringLiteral("E2");
        }
        // The first price above 0 wins: purchases, then this store's receipts, then the item
        // master. With no purchase price and 12.50 in the store, the rate is 12.50 and rateSt is
        // R2. The master's price is taken even if it is 0.
        if (acrossMrp > 0) {
            row.rate = acrossMrp;
            row.rateSt = QStringLiteral("R1");
        } else if (storeMrp > 0) {
            row.rate = storeMrp;
            row.rateSt = QStringLiteral("R2");
        } else {
            row.rate = masterMrp;
            row.rateSt = QStringLiteral("R3");
        }
        row.qty = common::toDouble(common::formatAmount(common::toDouble(rs.value(10)), 2, false, true, 0, false, true,
                                                        decimals, true));
        // Worked out from the rate and quantity already brought to their decimals, so the value
        // agrees with the two figures beside it.
        row.value = row.rate * row.qty;
        // Both ends of the period and the lowest rate are inclusive. A batch without an expiry
        // carries the zero date and drops out for any period that starts later than that.
        if (row.expiry >= from && row.expiry <= to && row.rate >= minRate)
            kept << row;
    }
    // Neither loop header repeats the other's work: the inner loop moves i through one group, and
    // its first row always matches its own group, so the outer loop advances. Each group's rows
    // are followed by their total.
    for (int i = 0; i < kept.size();) {
        const QString g = kept[i].group.trimmed().toUpper();
        ExpiredRow total;
        total.total = true;
        total.group = kept[i].group;
        total.groupName = kept[i].groupName;
        total.icode = QStringLiteral("Total");
        for (; i < kept.size() && kept[i].group.trimmed().toUpper() == g; ++i) {
            total.qty += kept[i].qty;
            total.value += kept[i].value;
            r.rows << kept[i];
        }
        r.rows << total;
        // The grand totals add the group totals, not the finished list, where each quantity
        // appears both in its own row and in a total.
        r.grandQty += total.qty;
        r.grandValue += total.value;
    }
    return r;
}

// Both limits are inclusive moments, not whole days, so the caller chooses the hour at which the
// last day ends.
MovementTotals movementTotals(const QDateTime& from, const QDateTime& to, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    MovementTotals t;
    // Looks at the whole table, not the period: any can be true while nothing was received or
    // issued between the two moments.
    t.any = c.scalar(QStringLiteral("select count(*) from billtr")).toLongLong() > 0;
    if (!t.any)
        return t;
    // The column shares its name with an SQL type, so it is quoted for the engine.
    const QString date = common::quoteName(QStringLiteral("date"));
    const QString range = QStringLiteral("%1 >= %2 and %1 <= %3").arg(date, common::sqlDateTime(from), common::sqlDateTime(to));
    t.received = common::toDouble(c.scalar(QStringLiteral("select sum(qty) from billtr where RI = 'R' and ") + range));
    t.issued = common::toDouble(c.scalar(QStringLiteral("select sum(qty) from billtr where RI = 'I' and ") + range));
    return t;
}

} // namespace ledgerrep
