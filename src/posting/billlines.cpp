/*
 * Replaces, removes and re-totals stored bill lines while keeping the item balances in step.
 * Saving and deleting share one path: a key picks the stored rows, their quantities are collected
 * with the sign turned round, the rows are deleted, and the net change per item is written at the
 * end. A save adds its new lines to the same collection first, so an unchanged line nets to zero.
 * The rebuild goes another way and sets the balances from sums over the lines. Each of the three
 * works inside a transaction.
 */
#include "posting/billlines.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/billbase.h"
#include "platform/db/Recordset.h"
#include "posting/signs.h"
#include "posting/sqlwriter.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <array>

namespace common {

namespace {

// Net change of one item's three quantities. The map key is the trimmed upper-case code, while
// this keeps a spelling that can be bound in SQL.
struct Delta {
    QString code;   // the item code as first met
    std::array<double, 3> q{0, 0, 0};
};
// Balance changes per item, ordered by code so that concurrent savers take
// the item rows in the same order.
using Deltas = QMap<QString, Delta>;

// Adds one line's quantities to its item's entry. A sign of 0 makes no entry at all, and codes
// that differ only in case or outer blanks share one.
void addDelta(Deltas& d, const QString& item, double sign, double q1, double q2, double q3)
{
    if (sign == 0)
        return;
    Delta& x = d[item.trimmed().toUpper()];
    if (x.code.isEmpty())
        x.code = item;
    x.q[0] += sign * q1;
    x.q[1] += sign * q2;
    x.q[2] += sign * q3;
}

// One statement for every item's balances (a round trip per item on a
// server). PostgreSQL first locks the item rows in code order, so that
// concurrent savers still take them in the same order.
void applyDeltas(db::Connection& c, const Deltas& deltas)
{
    // The two lists run in parallel: moves[i] belongs to codes[i]. An item whose changes cancel
    // out, such as 10 taken out and 10 put back, is left off and its row is not touched.
    QVariantList codes;
    QList<std::array<double, 3>> moves;
    for (auto it = deltas.cbegin(); it != deltas.cend(); ++it) {
        const auto& x = it.value().q;
        if (x[0] == 0 && x[1] == 0 && x[2] == 0)
            continue;
        codes << it.value().code;
        moves << x;
    }
    if (codes.isEmpty())
        return;
    db::WriterScope writer(c, QString::fromLatin1(db::kItemBalanceWriter));
    if (c.engine() == db::Engine::Odbc) {
        // Other servers' dialects differ in CASE and CAST: a statement per item.
        for (int i = 0; i < codes.size(); ++i)
            c.execute(QStringLiteral("update item set balance = coalesce(balance,0) + ?, balance2 = coalesce(balance2,0) "
                                     "+ ?, balance3 = coalesce(balance3,0) + ? where code = ?"),
                      {moves.at(i)[0], moves.at(i)[1], moves.at(i)[2], codes.at(i)});
        return;
    }
    // The condition takes the codes as its binds, in list order, and serves both the lock and the
    // update.
    const QString rows = posting::equalsAny(QStringLiteral("code"), int(codes.size()));
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("select code from item where ") + rows + QStringLiteral(" order by code for update"),
                  codes);
    // Builds one case expression per balance column. For items A and B moving by 5 and -2, the
    // first reads: balance = coalesce(balance,0) + case when code = A then 5 when code = B then -2
    // else 0 end. The binds must follow the text exactly: code and change for each item, column
    // after column, then the codes again for the where clause. Two items give 12 + 2 = 14 binds.
    QStringList sets;
    QVariantList binds;
    for (int k = 0; k < 3; ++k) {
        const QString col = k == 0 ? QStringLiteral("balance") : QStringLiteral("balance%1").arg(k + 1);
        QString cases;
        for (int i = 0; i < codes.size(); ++i) {
            cases += QStringLiteral(" when code = ? then cast(? as double precision)");
            binds << codes.at(i) << moves.at(i)[k];
        }
        sets << QStringLiteral("%1 = coalesce(%1,0) + case%2 else 0 end").arg(col, cases);
    }
    c.execute(QStringLiteral("update item set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + rows,
              binds + codes);
}

// A condition on billtr with its binds in placeholder order. Reading the old lines and deleting
// them use the same key, so both reach the same rows.
struct Key {
    QString where;
    QVariantList binds;
};

// Chooses which stored lines a document owns. CO and IO go by item and ignore the bill number; PO
// does so together with the account, but only when save is true, and otherwise falls through to
// bill number and code.
Key documentKey(const QString& tc, const QString& billNo, const QString& item, const QString& acode, bool save)
{
    if (tc == QLatin1String("CO") || tc == QLatin1String("IO"))
        return {QStringLiteral("icode = ? and tc = ?"), {item, tc}};
    if (save && tc == QLatin1String("PO"))
        return {QStringLiteral("icode = ? and acode = ? and tc = ?"), {item, acode, tc}};
    return {QStringLiteral("billno = ? and tc = ?"), {billNo, tc}};
}

// Takes the stored lines of the key out of the balances.
void reverseStored(db::Connection& c, const Key& key, Deltas& deltas)
{
    db::Recordset rs = posting::query(c, QStringLiteral("select icode, ri, cancel, qty, qty2, qty3 from billtr where ")
                                             + key.where,
                                      key.binds);
    for (; !rs.eof(); rs.moveNext()) {
        // A line marked Y is passed over because saving leaves such a line out of the balances
        // too; taking it out here would move them for nothing.
        if (toText(rs.value(2)).trimmed().toUpper() == QLatin1String("Y"))
            continue;
        // The sign is negated to undo the line: a stored quantity of 5 whose RI sign is 1 adds -5.
        addDelta(deltas, toText(rs.value(0)), -riSign(rs.value(1)), toDouble(rs.value(3)), toDouble(rs.value(4)),
                 toDouble(rs.value(5)));
    }
}

// What a bill line copies from its item's master row.
struct ItemInfo {
    QString grp;
    QString unit;
};

// Fetches group and unit for all distinct items in one query, rather than one query per line. The
// result is keyed by trimmed upper-case code, so lookups must fold the code the same way. An item
// without a row is simply absent from the result. The list must not be empty, which saveBillLines
// checks before it gets here.
QHash<QString, ItemInfo> readItems(db::Connection& c, const ItemLines& lines)
{
    QSet<QString> seen;
    QVariantList codes;
    for (const itemtr& l : lines) {
        const QString k = l.Icode.trimmed().toUpper();
        if (!seen.contains(k)) {
            seen.insert(k);
            codes << l.Icode;
        }
    }
    QHash<QString, ItemInfo> out;
    db::Recordset rs = posting::query(c, QStringLiteral("select code, grp, unit from item where code in (")
                                             + posting::placeholders(int(codes.size())) + QStringLiteral(")"),
                                      codes);
    for (; !rs.eof(); rs.moveNext()) {
        const QString k = toText(rs.value(0)).trimmed().toUpper();
        if (!out.contains(k))
            out.insert(k, ItemInfo{toText(rs.value(1)), toText(rs.value(2))});
    }
    return out;
}

// First column of the first row, or an invalid QVariant when there is no row.
QVariant firstValue(db::Connection& c, const QString& sql, const QVariantList& binds)
{
    db::Recordset rs = posting::query(c, sql, binds);
    return rs.eof() ? QVariant() : rs.value(0);
}

// The sale and purchase bills each line is linked to.
void workOutLinks(db::Connection& c, ItemLines& lines)
{
    // Collects each purchase bill number once for the clean-up after the loop. Lines with a code
    // other than the four tested below keep the links they came with.
    QStringList purchaseBills;
    for (itemtr& l : lines) {
        const QString tc = l.tc;
        const bool hasPrevious = !l.prvbillno.trimmed().isEmpty();
        if (tc == QLatin1String("SA")) {
            l.efsabillno = l.billno;
            l.efpubillno.clear();
            // The previous bill becomes the purchase link only if it holds this same item;
            // otherwise the link stays blank.
            if (hasPrevious
                && firstValue(c, QStringLiteral("select count(*) from billtr where billno = ? and icode = ?"),
                              {l.prvbillno, l.Icode})
                           .toInt()
                       > 0)
                l.efpubillno = l.prvbillno;
        } else if (tc == QLatin1String("PU")) {
            l.efsabillno.clear();
            l.efpubillno = l.billno;
            if (!purchaseBills.contains(l.billno))
                purchaseBills << l.billno;
        } else if (tc == QLatin1String("SR")) {
            // A sale return points back to the sale in prvbillno and takes over the purchase link
            // of that sale's line for the same item.
            l.efsabillno = l.prvbillno;
            l.efpubillno.clear();
            if (hasPrevious)
                l.efpubillno = toText(firstValue(c,
                                                 QStringLiteral("select efpubillno from billtr where billno = ? and "
                                                                "icode = ? and tc = 'SA'"),
                                                 {l.prvbillno, l.Icode}));
        } else if (tc == QLatin1String("PR")) {
            l.efpubillno = l.prvbillno;
            l.efsabillno.clear();
        }
    }
    // A sale or return stays linked to a purchase only for items it still holds.
    for (const QString& bill : purchaseBills) {
        // The bill number must stay the first bind, ahead of the distinct item codes, to match the
        // order of the placeholders in the statement.
        QVariantList binds{bill};
        QSet<QString> seen;
        for (const itemtr& l : lines) {
            const QString k = l.Icode.trimmed().toUpper();
            if (!seen.contains(k)) {
                seen.insert(k);
                binds << l.Icode;
            }
        }
        // The bill number does not count towards the item list: a purchase with items A and B has
        // three binds, so two placeholders go into the brackets.
        c.execute(QStringLiteral("update billtr set efpubillno = '' where tc in ('SA','SR','PR') and efpubillno = ? "
                                 "and icode not in (")
                      + posting::placeholders(int(binds.size()) - 1) + QStringLiteral(")"),
                  binds);
    }
}

} // namespace

// Returns true whenever it returns; a failure leaves by exception. A rollback covers the database
// only, so tc and any links already written into the caller's lines stay changed.
bool saveBillLines(ItemLines& lines, const QStringList& extraColumns, QString& tc, const QString& updateBalances,
                   db::Connection* conn)
{
    // Has to come before first() below, which needs at least one line.
    if (lines.isEmpty())
        throw vb::Error(vb::err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                        QStringLiteral("common"));
    const bool packColumns = isYes(getTuningValue(QStringLiteral("syisrqpack"), QStringLiteral("N")));
    const bool challanBase = isYes(getTuningValue(QStringLiteral("syischbase"), QStringLiteral("N")));
    const bool warrantyBase = isYes(getTuningValue(QStringLiteral("SYISCHBASE"), QStringLiteral("N")));
    const bool schemes = isYes(getTuningValue(QStringLiteral("sySCHCOR"))) || isYes(getTuningValue(QStringLiteral("syisschemed")));
    const bool mfgDate = isYes(getTuningValue(QStringLiteral("syismfgdate"), QStringLiteral("N")));

    const QList<std::pair<QString, QString>> extras = posting::extraColumnValues(extraColumns);

    const itemtr& first = lines.first();
    tc = first.tc;
    const QString docTc = tc;
    // One flag governs both halves, taking the old lines out and putting the new ones in. If only
    // one half ran, the balances would drift with each save.
    const bool moveBalances = updateBalances != QLatin1String("N") && docTc != QLatin1String("OS");
    // The key comes from the first line alone. For CO, IO and PO, that line's item decides which
    // stored lines are replaced.
    const Key key = documentKey(docTc, first.billno, first.Icode, first.acode, true);

    db::Connection& c = connectionOr(conn);
    // Made before the transaction so that its statements are freed after a
    // failed save has been rolled back.
    posting::RowInserter inserter(c, QStringLiteral("billtr"));
    db::Transaction tx(c);
    // Any failure below rolls the whole save back: its statements need no
    // savepoints of their own (a round trip each on a server).
    db::StatementFenceOff unfenced(c);
    // Stays empty when balances are not to move, and applyDeltas then returns without running a
    // statement.
    Deltas deltas;
    // Must run before the delete, since the old quantities are read from the rows it removes.
    if (moveBalances)
        reverseStored(c, key, deltas);
    c.execute(QStringLiteral("delete from billtr where ") + key.where, key.binds);
    // Runs between the delete and the insert. The lookups no longer see the lines being replaced,
    // and the clean-up of purchase links cannot touch the new ones.
    workOutLinks(c, lines);

    const QHash<QString, ItemInfo> items = readItems(c, lines);
    int sno = 0;
    QList<posting::Row> rows;
    for (const itemtr& l : lines) {
        // Numbers the rows by their position in the list; the line's own Sno is not used.
        ++sno;
        posting::Row r;
        r.add(QStringLiteral("icode"), l.Icode);
        r.add(QStringLiteral("BILLNO"), l.billno);
        r.add(QStringLiteral("acode"), l.acode);
        r.add(QStringLiteral("Date"), l.idate);
        r.add(QStringLiteral("desc"), l.desc);
        r.add(QStringLiteral("rate"), l.Rate);
        r.add(QStringLiteral("qty"), l.QTY);
        r.add(QStringLiteral("qty2"), l.qty2);
        r.add(QStringLiteral("qty3"), l.qty3);
        r.add(QStringLiteral("amt"), l.amt);
        if (l.amtbeforeDiscount != 0)
            r.add(QStringLiteral("amtbfrdiscount"), l.amtbeforeDiscount);
        r.add(QStringLiteral("disc"), l.disc);
        r.add(QStringLiteral("RI"), l.ri);
        r.add(QStringLiteral("discp"), l.Discp);
        r.add(QStringLiteral("addp"), l.addp);
        // Every row gets the first line's code, so that the key finds the whole document again at
        // the next save.
        r.add(QStringLiteral("tc"), docTc);
        r.add(QStringLiteral("fld1"), l.fld1);
        r.add(QStringLiteral("fld2"), l.fld2);
        r.add(QStringLiteral("fld3"), l.fld3);
        r.add(QStringLiteral("saleac"), l.saleac);
        r.add(QStringLiteral("subcode"), l.subcode);
        r.add(QStringLiteral("TAXP"), l.TaxP);
        r.add(QStringLiteral("codefld1"), l.codefld1);
        r.add(QStringLiteral("codefld2"), l.codefld2);
        r.add(QStringLiteral("codefld3"), l.codefld3);
        r.add(QStringLiteral("narr"), l.narr);
        // Anything but an exact N, a blank included, is stored as Y.
        r.add(QStringLiteral("active"), l.active == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("Y"));
        r.add(QStringLiteral("Cancel"), l.cancitem);
        r.add(QStringLiteral("saleman"), l.saleman);
        r.add(QStringLiteral("efsabillno"), l.efsabillno);
        r.add(QStringLiteral("efpubillno"), l.efpubillno);
        r.addClipped(QStringLiteral("Username"), gUserName);
        r.add(QStringLiteral("sitem"), l.sitem);
        r.add(QStringLiteral("sno"), sno);
        // Only a moment later than midnight on 1 January 1900 counts as a date; that midnight
        // itself does not.
        if (mfgDate && l.manufacturedate > QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
            r.add(QStringLiteral("manfdate"), l.manufacturedate);
        r.add(QStringLiteral("expdt"), l.ExpiryDt);
        r.add(QStringLiteral("freewith"), l.FREEWITH);
        r.add(QStringLiteral("isfree"), l.ISFREE ? QStringLiteral("Y") : QStringLiteral("N"));
        // A column the settings leave out is still written when the line
        // carries a value for it (a loaded line saved again keeps it).
        if (warrantyBase || !l.warranty.isEmpty())
            r.add(QStringLiteral("WARRANTY"), l.warranty);
        if (challanBase || !l.chlno.isEmpty())
            r.add(QStringLiteral("CHLNO"), l.chlno);
        if (!l.vchrType.trimmed().isEmpty())
            r.add(QStringLiteral("vchrtype"), l.vchrType);
        if (schemes || !l.scheme.isEmpty())
            r.add(QStringLiteral("scheme"), l.scheme);
        for (const auto& [name, value] : extras)
            r.add(name, value);
        // The code is folded as in readItems. A line whose item has no row is still saved, with
        // blank group and unit, but moves no balance.
        const auto item = items.constFind(l.Icode.trimmed().toUpper());
        r.add(QStringLiteral("igrp"), item == items.constEnd() ? QString() : item->grp);
        r.add(QStringLiteral("unit"), item == items.constEnd() ? QString() : item->unit);
        r.add(QStringLiteral("orderno"), l.ORDERNO);
        // The two pack columns go in together, even when only one of them has a value.
        if (packColumns || l.QtyPerPack != 0 || !l.TYPEPACK.isEmpty()) {
            r.add(QStringLiteral("qtyperpack"), l.QtyPerPack);
            r.add(QStringLiteral("typepack"), l.TYPEPACK);
        }
        if (!l.purcbillno.trimmed().isEmpty())
            r.add(QStringLiteral("purcbillno"), l.purcbillno);
        if (l.MRP > 0)
            r.add(QStringLiteral("itemmrp"), l.MRP);
        // Second half of the exchange: if the stored line gave -10 and the new one holds 12 with
        // an RI sign of 1, the item's net change is 2.
        if (item != items.constEnd() && moveBalances && l.cancitem != QLatin1String("Y"))
            addDelta(deltas, l.Icode, riSign(l.ri), l.QTY, l.qty2, l.qty3);
        // Comes after the add calls, so that the columns written above are settled before the rest
        // of the loaded row is carried over.
        r.keep(l.stored);
        rows << r;
    }
    // A statement per run of lines with the same columns rather than per line.
    inserter.insertAll(rows);
    // Runs once old and new lines are both counted, so each item gets a single net change, in the
    // same transaction as its lines.
    applyDeltas(c, deltas);
    tx.commit();
    return true;
}

void deleteBillLines(const QString& billNo, const QString& tc, const QString& itemCode, db::Connection* conn)
{
    const QString code = tc.trimmed().toUpper();
    // Unlike a save, a delete of PO lines goes by bill number and code. The folded code only picks
    // the form of the key; tc is bound as it was given.
    const Key key = (code == QLatin1String("CO") || code == QLatin1String("IO"))
                        ? Key{QStringLiteral("icode = ? and tc = ?"), {itemCode, tc}}
                        : Key{QStringLiteral("billno = ? and tc = ?"), {billNo, tc}};
    db::Connection& c = connectionOr(conn);
    db::Transaction tx(c);
    Deltas deltas;
    if (tc != QLatin1String("OS"))
        reverseStored(c, key, deltas);
    c.execute(QStringLiteral("delete from billtr where ") + key.where, key.binds);
    applyDeltas(c, deltas);
    tx.commit();
}

void rebuildItemBalances(bool current, const QDate& date, db::Connection& c,
                         const std::function<void(int done, int all)>& progress)
{
    // Serves as a prefix: the digits 2 and 3 are appended to it for the second and third quantity.
    const QString cols = current ? QStringLiteral("balance") : QStringLiteral("tmpbal");
    // Zeroing and refilling share one transaction, so a failure halfway does not leave items at
    // zero.
    db::Transaction tx(c);
    db::WriterScope writer(c, QString::fromLatin1(db::kItemBalanceWriter));
    // The grouped query returns only items that have lines. Without this step, an item whose lines
    // are all gone would keep its old balance.
    c.execute(QStringLiteral("update item set ") + cols + QStringLiteral("=0,") + cols + QStringLiteral("2=0,") + cols
              + QStringLiteral("3=0"));
    const QString sign = common::riCondition(QString());
    // The sign expression replaces %1 in all three sums, so each row is signed before it is added
    // up.
    QString sql = QStringLiteral("select icode, sum(qty * %1), sum(qty2 * %1), sum(qty3 * %1) from billtr").arg(sign);
    QVariantList binds;
    if (!current) {
        sql += QStringLiteral(" where ") + common::quoteName(QStringLiteral("date")) + QStringLiteral(" < ?");
        // The bound is the following midnight, compared with "<". For 31 March it is 1 April
        // 00:00, so lines carrying a time of day on 31 March still count.
        binds << QDateTime(date.addDays(1), QTime(0, 0));
    }
    sql += QStringLiteral(" group by icode");
    db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    const int all = rs.recordCount();
    int done = 0;
    const QString update = QStringLiteral("update item set ") + cols + QStringLiteral("=?, ") + cols
                           + QStringLiteral("2=?, ") + cols + QStringLiteral("3=? where code=?");
    for (; !rs.eof(); rs.moveNext()) {
        // Reports the items finished before this one: with three items it hears 0, 1 and 2 of 3.
        if (progress)
            progress(done++, all);
        c.execute(update, {common::toDouble(rs.value(1)), common::toDouble(rs.value(2)), common::toDouble(rs.value(3)),
                           common::toText(rs.value(0))});
    }
    tx.commit();
}

} // namespace common
