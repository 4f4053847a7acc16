/*
 * Works out what a purchase order can pull in, from indents and from low stock. Both lists run one
 * grouped query with subqueries for the related figures, then finish the arithmetic and the
 * filtering row by row in code. The indent list goes through a shared row reader that takes off
 * issues, and the caller then takes off what is on order. Binds are positional, so a change to
 * either query text must be carried into its bind list.
 */
#include "documents/indents/pulls.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/stockledger.h"

namespace indents {

// The issued column is named by the caller, so queries with different aliases can share this
// reader. Its pending figure knows nothing of orders: 10 indented and 4 issued gives 6, and a
// caller that counts orders has to subtract them afterwards.
PendingIndentLine pendingIndentLine(const db::Recordset& rs, const QString& issuedColumn)
{
    PendingIndentLine l;
    l.icode = common::toText(rs.value(QStringLiteral("icode"))).trimmed();
    l.name = common::toText(rs.value(QStringLiteral("iname"))).trimmed();
    l.indent = common::toText(rs.value(QStringLiteral("indentcode"))).trimmed();
    l.indented = common::toDouble(rs.value(QStringLiteral("iqty")));
    l.issued = common::toDouble(rs.value(issuedColumn));
    l.pending = l.indented - l.issued;
    return l;
}

QList<PendingIndentLine> pendingIndentsForOrder(const QString& store, const QString& excludeOrder)
{
    db::Connection& c = *gDbConnection;
    // A null text would bind as Null and match no line.
    const QString exclude = excludeOrder.isNull() ? QStringLiteral("") : excludeOrder;
    // Issues and orders are summed in subqueries, not joined, because a join would repeat the
    // indent lines and inflate sum(i.qty). The coalesce turns "no such lines" into 0. The excluded
    // number is applied to both sums, so an order being edited does not count its own quantities
    // against the indent.
    db::Recordset rs = c.openRecordset(
        QStringLiteral(
            "select i.icode, max(m.name) as iname, i.BillNo as indentcode, sum(i.qty) as iqty, max(i.acode) as party, "
            "(select coalesce(sum(s.qty), 0) from StoreBillTr s where s.icode = i.icode and s.gcode = ? and s.tc in "
            "('DI','SI') and s.IndentCode = i.BillNo and s.billno <> ? and s.RI = 'I') as issued, "
            "(select coalesce(sum(o.qty), 0) from Ordertr o where o.icode = i.icode and o.gcode = ? and o.tc = 'PE' and "
            "o.IndentCode = i.BillNo and o.billno <> ?) as ordered "
            "from INDENTTR i left outer join MediMast m on m.code = i.icode where i.gcode = ? and i.tc in ('RD','IR') "
            "group by i.icode, i.BillNo order by i.BillNo, i.icode"),
        db::CursorType::Static, db::LockType::ReadOnly,
        {store, exclude, store, exclude, store});
    QList<PendingIndentLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        PendingIndentLine l = pendingIndentLine(rs, QStringLiteral("issued"));
        // Completes the figure: 10 indented, 4 issued and 5 ordered leaves 1 and the line is kept,
        // while 6 ordered leaves 0 and it is dropped.
        l.pending -= common::toDouble(rs.value(QStringLiteral("ordered")));
        l.party = common::toText(rs.value(QStringLiteral("party"))).trimmed();
        if (l.pending != 0)
            out << l;
    }
    return out;
}

QList<LowBalanceItem> lowBalanceItems(const QString& store, const QDate& upTo)
{
    db::Connection& c = *gDbConnection;
    // Stock is the signed sum of the store's lines up to the last second of upTo. The query starts
    // from those lines, so an item appears only once it has one in the store by that day. The
    // store is bound four times, three for the level subqueries and one for the stock lines.
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select StoreBillTr.icode, sum(StoreBillTr.qty * ") + vqCOMMON::getStockSignSql()
            + QStringLiteral(") as bqty, (select max(r.Qty) from StoreReorder r where r.icode = StoreBillTr.icode and "
                             "r.gcode = ?) as reord, (select max(r.mQty) from StoreReorder r where r.icode = "
                             "StoreBillTr.icode and r.gcode = ?) as maxlevel, (select max(r.minQty) from StoreReorder "
                             "r where r.icode = StoreBillTr.icode and r.gcode = ?) as minlevel, (select max(m.name) from MediMast m where m.code = "
                             "StoreBillTr.icode) as iname from StoreBillTr where StoreBillTr.gcode = ? and "
                             "StoreBillTr.storedate <= ? group by StoreBillTr.icode order by StoreBillTr.icode"),
        db::CursorType::Static, db::LockType::ReadOnly,
        {store, store, store, store, c.toBindValue(QDateTime(upTo, QTime(23, 59, 59)))});
    QList<LowBalanceItem> out;
    for (; !rs.eof(); rs.moveNext()) {
        // Null is tested on the raw value because a level of 0 is a real level: it lists the item
        // once its stock is 0 or less.
        const QVariant reord = rs.value(QStringLiteral("reord"));
        if (reord.isNull() || !reord.isValid())
            continue;   // no reorder level in this store
        LowBalanceItem it;
        it.icode = common::toText(rs.value(QStringLiteral("icode"))).trimmed();
        it.name = common::toText(rs.value(QStringLiteral("iname"))).trimmed();
        it.balance = common::toDouble(rs.value(QStringLiteral("bqty")));
        it.reorder = common::toDouble(reord);
        it.maxLevel = common::toDouble(rs.value(QStringLiteral("maxlevel")));
        it.minLevel = common::toDouble(rs.value(QStringLiteral("minlevel")));
        // Reaching the level is enough: with a reorder level of 10, a balance of 10 is listed and
        // 10.5 is not.
        if (it.balance <= it.reorder)
            out << it;
    }
    return out;
}

} // namespace indents
