#include "reports/valuation/StockInHandViews.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QSet>

#include <functional>

namespace valrep {

namespace {

QString dateCol()
{
    // The column is named like an SQL keyword, so it is quoted for the engine.
    return QStringLiteral("billtr.") + common::quoteName(QStringLiteral("date"));
}

QDateTime cutOff(const QDate& d)
{
    // Callers compare with a strict less-than, so a line stamped 23:58 counts and one stamped
    // 23:59 does not.
    return QDateTime(d, QTime(23, 59));
}

QString placeholders(int n)
{
    // For 3 this gives "?,?,?"; for 0 it gives an empty text, which would make an invalid "in ()",
    // so the caller tests for an empty list first.
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QLatin1Char(','));
}

} // namespace

BatchStock batchStock(const QString& itemCode, const QDate& toDate, const QString& billNo, const QString& tc,
                      db::Connection* conn)
{
    BatchStock b;
    // Field 2 counts only with field 1, field 3 only with fields 1 and 2.
    for (int i = 1; i <= 3; ++i) {
        // The first blank heading ends the loop: with headings set for 1 and 3 only, batchFields
        // stays 1 and field 3 is not used.
        const QString head = common::getTuningValue(QStringLiteral("syiscodefl%1").arg(i));
        if (head.trimmed().isEmpty())
            break;
        b.headings << head;
        b.widths << 1200;
        b.batchFields = i;
    }
    // Headings and widths are appended in pairs, in the same order as the cells are filled further
    // down; a new column has to be added in all three places.
    b.headings << QStringLiteral("Quantity");
    b.widths << 1200;
    b.showBal2 = common::isYes(common::getTuningValue(QStringLiteral("syimbalfl2")));
    b.showBal3 = common::isYes(common::getTuningValue(QStringLiteral("syimbalfl3")));
    if (b.showBal2) {
        b.headings << QStringLiteral("Quantity(") + common::getTuningValue(QStringLiteral("syimblfl2ca")) + QLatin1Char(')');
        b.widths << 1500;
    }
    if (b.showBal3) {
        b.headings << QStringLiteral("Quantity(") + common::getTuningValue(QStringLiteral("syimblfl3ca")) + QLatin1Char(')');
        b.widths << 1500;
    }
    const int decimals = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0"))));

    db::Connection& c = common::connectionOr(conn);
    // Coalescing puts null and empty batch values into one group instead of two.
    QStringList keys;
    for (int i = 1; i <= b.batchFields; ++i)
        keys << QStringLiteral("coalesce(billtr.codefld%1, '')").arg(i);
    // One grouped pass: every line makes its group, only the counted lines
    // add to the balances.
    QString counted = QStringLiteral("coalesce(billtr.cancel, '') <> 'Y' and %1 < ? and (billtr.notIncludeinStockHand is null or "
                                     "billtr.notIncludeinStockHand = 0)")
                          .arg(dateCol());
    // The binds must stand in the order of the question marks inside counted: the date first, then
    // bill number and code.
    QVariantList binds{c.toBindValue(cutOff(toDate))};
    if (!billNo.trimmed().isEmpty()) {
        // Without the coalesces a line with a null billno or tc could make the whole test null,
        // and its quantity would drop out of the balance.
        counted += QStringLiteral(" and not (coalesce(billtr.billno, '') = ? and coalesce(billtr.tc, '') = ?)");
        binds << billNo << tc;
    }
    const QString sign = QStringLiteral("(case when %1 then (case when billtr.RI in ('R', 'S') then 1 when "
                                        "billtr.RI = 'I' then -1 else 0 end) else 0 end)")
                             .arg(counted);
    // The sign appears three times: its binds thrice.
    QVariantList all = binds + binds + binds;
    // The item code comes last because its question mark is in the where clause, after the select
    // list. With a document left out that makes 3 x 3 + 1 = 10 binds, otherwise 4.
    all << itemCode;
    QString select = keys.isEmpty() ? QString() : keys.join(QStringLiteral(", ")) + QStringLiteral(", ");
    QString sql = QStringLiteral("select %1sum(coalesce(billtr.qty, 0) * %2), sum(coalesce(billtr.qty2, 0) * %2), "
                                 "sum(coalesce(billtr.qty3, 0) * %2) from billtr where billtr.icode = ?")
                      .arg(select, sign);
    // Without batch fields there is no grouping, and a bare sum returns one row even for an item
    // without lines; the having clause removes that row.
    if (!keys.isEmpty())
        sql += QStringLiteral(" group by ") + keys.join(QStringLiteral(", ")) + QStringLiteral(" order by ")
               + keys.join(QStringLiteral(", "));
    else
        sql += QStringLiteral(" having count(*) > 0");
    db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, all);
    // The test against 0 turns a negative zero into a plain one, so no minus sign can reach the
    // text.
    auto fmt = [&](double v) {
        return common::formatAmount(v == 0 ? 0.0 : v, 2, false, true, 0, false, true, decimals, false, true);
    };
    for (; !rs.eof(); rs.moveNext()) {
        BatchStockRow row;
        for (int i = 0; i < b.batchFields; ++i)
            row.cells << common::toText(rs.value(i)).trimmed();
        // The three sums follow the batch values: with 2 batch fields they are columns 2, 3 and 4.
        const double q1 = common::toDouble(rs.value(b.batchFields));
        const double q2 = common::toDouble(rs.value(b.batchFields + 1));
        const double q3 = common::toDouble(rs.value(b.batchFields + 2));
        row.cells << fmt(q1);
        if (b.showBal2)
            row.cells << fmt(q2);
        if (b.showBal3)
            row.cells << fmt(q3);
        // All three balances are tested, shown or not, so a row can stay visible with a zero in
        // its only quantity column.
        row.hidden = q1 == 0 && q2 == 0 && q3 == 0;
        b.rows << row;
    }
    return b;
}

bool isStoredDate(const QDate& asOn)
{
    return !asOn.isValid() || asOn >= QDate(2099, 1, 1);
}

QVector<ItemBalance> itemBalances(ItemMaster master, const ItemBalanceParams& p, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const bool store = master == ItemMaster::Store;
    const QString table = store ? QStringLiteral("MediMast") : QStringLiteral("item");
    // One row per code even where the master holds a code twice.
    const QString m = QStringLiteral("(select code, max(name) as name, max(grp) as grp, max(rate) as rate, "
                                     "max(prate) as prate, max(orate) as orate, max(balance) as balance, "
                                     "max(balance2) as balance2, max(balance3) as balance3, max(opbal) as opbal, "
                                     "max(opsrate) as opsrate from %1 group by code) m")
                          .arg(table);
    QVariantList binds;
    QString b1 = QStringLiteral("coalesce(m.balance, 0)"), b2 = QStringLiteral("coalesce(m.balance2, 0)"),
            b3 = QStringLiteral("coalesce(m.balance3, 0)");
    QString join;
    const bool account = !p.account.trimmed().isEmpty();
    // An account forces the sums over the lines even without a date, since the master keeps no
    // balance per account; the cut-off is then 01/01/2099.
    if (account || !isStoredDate(p.asOn)) {
        QString where = dateCol() + QStringLiteral(" < ?");
        binds << c.toBindValue(cutOff(p.asOn.isValid() ? p.asOn : QDate(2099, 1, 1)));
        // A null cancel mark fails the first test and goes on to the RI tests, so that line
        // counts.
        QString sign = QStringLiteral("(case when billtr.cancel = 'Y' then 0 when billtr.RI in ('R', 'S') then 1 "
                                      "when billtr.RI = 'I' then -1 else 0 end)");
        if (account) {
            // The exists test keeps a bill line single even if several bill rows match it; a join
            // would count its quantity repeatedly. The account is bound twice, once per question
            // mark.
            if (p.saleAccount) {
                where += QStringLiteral(" and (exists (select 1 from bill where bill.billno = billtr.billno and "
                                        "bill.tc = billtr.tc and bill.saleac = ?) or (billtr.tc = 'PO' and "
                                        "billtr.acode = ?))");
                binds << p.account.trimmed() << p.account.trimmed();
            } else {
                where += QStringLiteral(" and billtr.acode = ?");
                binds << p.account.trimmed();
            }
            // Sales under a sale account go out as I or O; consignee sales
            // (X) leave the stock for the consignee; a purchase order's X
            // lines are taken off it.
            QString out = QStringLiteral("'I'");
            if (p.saleAccount)
                out += QStringLiteral(", 'O'");
            QString x = p.consignee ? QStringLiteral("billtr.RI = 'X'")
                                    : QStringLiteral("(billtr.RI = 'X' and billtr.tc = 'PO')");
            sign = QStringLiteral("(case when billtr.cancel = 'Y' then 0 when billtr.RI in ('R', 'S') then 1 when "
                                  "billtr.RI in (%1) then -1 when %2 then -1 else 0 end)")
                       .arg(out, x);
        }
        // The sums are grouped to one row per code, so the join cannot repeat an item. The outer
        // join keeps items without lines, whose balance becomes 0.
        join = QStringLiteral(" left outer join (select billtr.icode, sum(coalesce(billtr.qty, 0) * %1) as q1, "
                              "sum(coalesce(billtr.qty2, 0) * %1) as q2, sum(coalesce(billtr.qty3, 0) * %1) as q3 "
                              "from billtr where %2 group by billtr.icode) s on s.icode = m.code")
                   .arg(sign, where);
        // Goods sent to a consignee sum as negative: an X line of 5 gives -5, which is shown as 5.
        const QString rev = account && p.consignee ? QStringLiteral("-") : QString();
        b1 = rev + QStringLiteral("coalesce(s.q1, 0)");
        b2 = account ? QStringLiteral("null") : QStringLiteral("coalesce(s.q2, 0)");
        b3 = account ? QStringLiteral("null") : QStringLiteral("coalesce(s.q3, 0)");
    }
    // The inner select lets the filter and the sort use the computed balance by name. Its column
    // order is fixed, as the loop below reads the fields by position.
    QString sql = QStringLiteral("select * from (select m.code, coalesce(m.name, '') as name, coalesce(m.grp, '') as grp, "
                                 "coalesce(m.rate, 0) as rate, coalesce(m.prate, 0) as prate, coalesce(m.orate, 0) as "
                                 "orate, %1 as balance, %2 as balance2, %3 as balance3, coalesce(m.opbal, 0) as opbal, "
                                 "coalesce(m.opsrate, 0) as opsrate from %4%5) t")
                      .arg(b1, b2, b3, m, join);
    QStringList filter;
    // Only the first balance decides; an item with a zero balance is left out even when balance2
    // or balance3 is not zero.
    if (!p.showZero)
        filter << QStringLiteral("t.balance <> 0");
    if (!p.groups.isEmpty()) {
        // These question marks come after those of the join, so the groups are bound after the
        // date and account.
        filter << QStringLiteral("t.grp in (") + placeholders(int(p.groups.size())) + QLatin1Char(')');
        for (const QString& g : p.groups)
            binds << g;
    }
    if (!filter.isEmpty())
        sql += QStringLiteral(" where ") + filter.join(QStringLiteral(" and "));
    // The key becomes part of the SQL text and cannot be bound, so only the listed words are
    // accepted; anything else sorts by code ascending, whatever the direction.
    const QString key = p.order.trimmed().toUpper();
    static const QStringList kKeys{QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("BALANCE"),
                                   QStringLiteral("GRP"), QStringLiteral("OPBAL")};
    if (kKeys.contains(key)) {
        const QString dir = p.orderDir.trimmed().toUpper() == QLatin1String("DESC") ? QStringLiteral(" desc")
                                                                                    : QString();
        sql += QStringLiteral(" order by t.") + key.toLower() + dir;
        // Ties keep a fixed order.
        if (key != QLatin1String("CODE"))
            sql += QStringLiteral(", t.code");
    } else {
        sql += QStringLiteral(" order by t.code");
    }
    db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    QVector<ItemBalance> out;
    for (; !rs.eof(); rs.moveNext()) {
        ItemBalance r;
        r.code = common::toText(rs.value(0)).trimmed();
        r.name = common::toText(rs.value(1));
        r.grp = common::toText(rs.value(2)).trimmed();
        r.rate = common::toDouble(rs.value(3));
        r.prate = common::toDouble(rs.value(4));
        r.orate = common::toDouble(rs.value(5));
        r.balance = common::toDouble(rs.value(6));
        // Both further balances are null for an account and neither is otherwise, so testing the
        // second one covers both.
        r.balance23Null = rs.value(7).isNull();
        r.balance2 = common::toDouble(rs.value(7));
        r.balance3 = common::toDouble(rs.value(8));
        r.opbal = common::toDouble(rs.value(9));
        r.opsrate = common::toDouble(rs.value(10));
        r.purcstval = r.balance * r.prate;
        r.salestval = r.balance * r.rate;
        r.opstval = r.balance * r.orate;
        out << r;
    }
    return out;
}

QStringList groupWithSubgroups(const QString& grp, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QStringList out;
    // An empty list means every group to itemBalances, so a caller has to tell a blank or unknown
    // group apart before passing the result on.
    if (grp.trimmed().isEmpty())
        return out;
    db::Recordset head = c.openRecordset(QStringLiteral("select code from igroup where code = ?"),
                                         db::CursorType::Static, db::LockType::ReadOnly, {grp});
    if (head.eof())
        return out;
    QSet<QString> seen;
    std::function<void(const QString&)> walk = [&](const QString& code) {
        // Codes differing only in case or outer spaces count as the same group. If A holds B and B
        // holds A, the walk gives A, B and stops.
        const QString key = code.trimmed().toUpper();
        if (seen.contains(key))
            return;
        seen.insert(key);
        out << code.trimmed();
        // The children are read completely before descending, so this recordset is not being
        // stepped through while deeper levels run their queries.
        QStringList children;
        db::Recordset rs = c.openRecordset(QStringLiteral("select code from igroup where sgrp = ? and ismain = 'N'"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {code});
        for (; !rs.eof(); rs.moveNext())
            children << common::toText(rs.value(0));
        for (const QString& ch : children)
            walk(ch);
    };
    walk(common::toText(head.value(0)));
    return out;
}

void SortState::click(const QString& key)
{
    // A column without a key leaves order as it was, so the click flips the current direction.
    // Clicking NAME twice from the start gives ASC, then DESC.
    if (!key.isEmpty())
        order = key;
    if (order != lastOrder) {
        orderDir = QStringLiteral("ASC");
        lastOrder = order;
    } else {
        // Any direction other than exactly "ASC", a blank one included, flips to ASC.
        orderDir = orderDir == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    }
}

} // namespace valrep
