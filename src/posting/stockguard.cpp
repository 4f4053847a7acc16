#include "posting/stockguard.h"

#include "posting/balancetrust.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextCompare.h"
#include "posting/siterefusal.h"
#include "posting/sqlwriter.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"
#include "posting/stockwriter.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace posting {

namespace {

QString normal(const QString& s)
{
    return s.trimmed().toUpper();
}

// Quantities are compared at a millionth, never as raw doubles.
qint64 micro(double v)
{
    return std::llround(v * 1e6);
}

QString quantityText(double v)
{
    return quantityFigure(v);
}

// The day of a ledger row; a row without a date counts from the first day.
QDate ledgerDay(const QVariant& v)
{
    const QDate d = v.toDateTime().date();
    return d.isValid() ? d : QDate(1900, 1, 1);
}

} // namespace

StockRefused::StockRefused(const QString& message)
    : common::Refusal(common::errQuery, message, QStringLiteral("posting.stockguard"))
{
}

StockRefused::StockRefused(const QString& message, int line, const QString& item, const QString& batch,
                           const QString& column)
    : StockRefused(message)
{
    naming(line, item, batch, column);
}

bool StockKey::operator<(const StockKey& o) const
{
    if (store != o.store)
        return store < o.store;
    if (item != o.item)
        return item < o.item;
    return batch < o.batch;
}

namespace {

// A text column equal to a value as the column's own type compares: on
// PostgreSQL by the case-blind type's own operator, named with its schema,
// so that no operator someone made over the program's text types is
// picked up (the column's index still serves it).
QString textEquals(db::Connection& c, const QString& column, const QString& value)
{
    if (c.engine() == db::Engine::Postgres && !c.pgTextKeyed())
        return QStringLiteral("cast(%1 as public.citext) operator(public.=) cast(%2 as public.citext)").arg(column, value);
    return column + QStringLiteral(" = ") + value;
}

// A line without a batch: none, or a blank one.
QString noBatch(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres ? QStringLiteral("(StoreBillTr.codefld1 is null or StoreBillTr.codefld1::text = '')")
                                              : QStringLiteral("(StoreBillTr.codefld1 is null or StoreBillTr.codefld1 = '')");
}

} // namespace

StockMoves documentMoves(db::Connection& c, const QString& billNo, const QString& tc, const QString& itemCode,
                         BatchWiseItems* known)
{
    const bool byItem = !itemCode.trimmed().isEmpty();
    const QString sql = QStringLiteral("select StoreBillTr.gcode, StoreBillTr.icode, StoreBillTr.codefld1, "
                                       "StoreBillTr.storedate, sum(StoreBillTr.qty * ")
                        + vqCOMMON::getStockSignSql()
                        + QStringLiteral(") from StoreBillTr where ")
                        + textEquals(c, byItem ? QStringLiteral("StoreBillTr.icode") : QStringLiteral("StoreBillTr.billno"),
                                     QStringLiteral("?"))
                        + QStringLiteral(" and ") + textEquals(c, QStringLiteral("StoreBillTr.tc"), QStringLiteral("?"))
                        + QStringLiteral(" group by StoreBillTr.gcode, StoreBillTr.icode, StoreBillTr.codefld1, "
                                         "StoreBillTr.storedate");
    db::Recordset rs = query(c, sql, {byItem ? itemCode.trimmed() : billNo.trimmed(), tc.trimmed()});
    struct Raw {
        QString store, item, batch;
        QDate day;
        double qty;
    };
    QList<Raw> raws;
    QSet<QString> seen;
    QVariantList items;
    for (; !rs.eof(); rs.moveNext()) {
        Raw r{normal(common::toText(rs.value(0))), normal(common::toText(rs.value(1))),
              normal(common::toText(rs.value(2))), ledgerDay(rs.value(3)), common::toDouble(rs.value(4))};
        if (!seen.contains(r.item)) {
            seen.insert(r.item);
            if (!known || !known->contains(r.item))
                items << r.item;
        }
        raws << r;
    }
    QSet<QString> batchWise;
    if (known)
        for (auto it = known->cbegin(); it != known->cend(); ++it)
            if (it.value())
                batchWise.insert(it.key());
    if (!items.isEmpty()) {
        db::Recordset m = query(c,
                                QStringLiteral("select code, isbatch from MediMast where ")
                                    + equalsAny(QStringLiteral("code"), int(items.size())),
                                items);
        for (; !m.eof(); m.moveNext())
            if (common::toDouble(m.value(1)) > 0)
                batchWise.insert(normal(common::toText(m.value(0))));
        if (known)
            for (const QVariant& item : items)
                known->insert(item.toString(), batchWise.contains(item.toString()));
    }
    StockMoves out;
    for (const Raw& r : raws) {
        StockKey k;
        k.store = r.store;
        k.item = r.item;
        // A line that names no batch draws on the item as a whole.
        k.batchWise = batchWise.contains(r.item) && !r.batch.isEmpty();
        k.batch = k.batchWise ? r.batch : QStringLiteral("*");
        out[k][r.day] += r.qty;
    }
    return out;
}

void lockStocks(db::Connection& c, const QList<StockKey>& keys)
{
    QStringList names;
    for (const StockKey& k : keys)
        names << QStringLiteral("STOCK|") + normal(k.store) + QLatin1Char('|') + normal(k.item);
    // One statement for every item, in the keys' order.
    common::lockNumberSeries(names, &c);
}

void lockStockItems(db::Connection& c, const QString& store, const QStringList& items)
{
    QList<StockKey> keys;
    for (const QString& item : items)
        if (!item.trimmed().isEmpty())
            keys.append(StockKey{store, item, {}, false});
    lockStocks(c, keys);
}

QString stockKeyEquals(db::Connection& c, const QString& column)
{
    if (c.engine() == db::Engine::Postgres && !c.pgTextKeyed())
        return QStringLiteral("lower(") + column + QStringLiteral("::text) = lower(?)");
    return column + QStringLiteral(" = ?");
}

namespace {

// The lines of one stock, as the stock key indexes are keyed: the
// condition and its bound values.
QString stockWhere(db::Connection& c, const StockKey& key, QVariantList& binds)
{
    const auto equals = [&](const char* column) {
        return stockKeyEquals(c, QStringLiteral("StoreBillTr.") + QLatin1String(column));
    };
    QString sql = QStringLiteral(" where ") + equals("gcode") + QStringLiteral(" and ") + equals("icode");
    binds << key.store << key.item;
    if (key.batchWise) {
        if (key.batch.isEmpty()) {
            sql += QStringLiteral(" and ") + noBatch(c);
        } else {
            sql += QStringLiteral(" and ") + equals("codefld1");
            binds << key.batch;
        }
    }
    return sql;
}

// What a change does to one stock, per day, and the first day on which it
// has taken more than it gave (null when it never has).
struct DayChange {
    QMap<QDate, double> byDay;
    QDate from;
    // What the document held before, per day: the lines the change replaces.
    QMap<QDate, double> held;
};

DayChange dayChange(const QMap<QDate, double>& before, const QMap<QDate, double>& after)
{
    DayChange d;
    d.byDay = after;
    d.held = before;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        d.byDay[it.key()] -= it.value();
    double running = 0;
    for (auto it = d.byDay.cbegin(); it != d.byDay.cend(); ++it) {
        running += it.value();
        if (micro(running) < 0) {
            d.from = it.key();
            break;
        }
    }
    return d;
}

// What the ledger holds of one stock, the change already written: the
// balance at the end of the change's first taking day (undated lines
// included) and the sum of each later day.
struct StockDays {
    double upTo = 0;
    QMap<QDate, double> later;
    // upTo was read over every date (the later days still in it).
    bool overAll = false;
};

// The day of a row of the stock read: a date, or the text of one.
QDate dayOfRow(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return ledgerDay(v);
}

// What a row of the stock read holds: the ledger's lines up to the end of
// the first taking day, one later day's lines, the undated lines, or the
// lines over every date (the ledger's, or the kept balance of every dated
// line).
enum RowKind { RowUpTo = 0, RowLaterDay = 1, RowUndated = 2, RowAllDates = 3 };

// The stock read's branches for the k-th stock by the ledger alone: the
// balance up to the end of the change's first taking day and one sum per
// later day. The first day's own lines and every earlier one move each
// balance the rule compares alike, so they are never told apart: a busy
// day's thousands of lines are not sent back one by one.
//
// On PostgreSQL one pass over the stock key index alone, each line read
// once. Elsewhere the balance over every date and, from the indexes that
// hold the date right after the stock's key, the later days' lines alone:
// grouping every line of a stock by its day costs SQLite a sort of them all.
QString ledgerDaysBranches(db::Connection& c, int k, const StockKey& key, const QDateTime& after, QVariantList& binds)
{
    if (c.engine() == db::Engine::Postgres) {
        binds << after << after;
        return QStringLiteral("select %1, case when StoreBillTr.storedate >= ? then %2 else %3 end, case when "
                              "StoreBillTr.storedate >= ? then cast(StoreBillTr.storedate as date) end, ")
                   .arg(k)
                   .arg(int(RowLaterDay))
                   .arg(int(RowUpTo))
               + stockLineSum() + stockWhere(c, key, binds) + QStringLiteral(" group by 2, 3");
    }
    // Another engine's own text functions are not known here: its lines
    // come back by their moment.
    const QString day = c.engine() == db::Engine::Sqlite ? QStringLiteral("substr(StoreBillTr.storedate, 1, 10)")
                                                         : QStringLiteral("StoreBillTr.storedate");
    QString sql = QStringLiteral("select %1, %2, null, ").arg(k).arg(int(RowAllDates)) + stockLineSum()
                  + stockWhere(c, key, binds) + QStringLiteral(" union all ");
    sql += QStringLiteral("select %1, %2, %3, ").arg(k).arg(int(RowLaterDay)).arg(day) + stockLineSum()
           + stockWhere(c, key, binds) + QStringLiteral(" and StoreBillTr.storedate >= ? group by ") + day;
    binds << after;
    return sql;
}

} // namespace

// Whether the ledger's kept balances can give the stock read its earlier
// lines: the balances' key index is there, on PostgreSQL's case-blind text
// or SQLite, and the kept rows are trusted (posting/balancetrust.h): a
// start's check found them equal to their lines and nothing that keeps them
// can have changed since.
bool keptBalancesServe(db::Connection& c)
{
    if (c.engine() == db::Engine::Postgres && c.pgTextKeyed())
        return false;
    return keptBalancesTrusted(c, kStockBalanceKeyIndex);
}

namespace {

// One row of a stock read into the stock's days.
void takeRow(StockDays& d, int kind, const QVariant& day, double q)
{
    switch (kind) {
    case RowLaterDay:
        d.later[dayOfRow(day)] += q;
        break;
    case RowAllDates:
        // Every dated line (or every line): the later days come off.
        d.upTo += q;
        d.overAll = true;
        break;
    default:
        d.upTo += q;
        break;
    }
}

// The stock read from the kept balances for many stocks at once: the
// stocks as a table of keys (each with the day after its change's first
// taking day), joined to their kept rows and to the lines of their later
// days and their undated lines, one seek per stock and part, so that a
// stock's earlier lines, however many, are not read. A batch, a batch-wise item's lines without a
// batch, and an item without batches are tables of their own: their kept
// rows and their lines are found by other columns.
QString keptDaysRead(db::Connection& c, const QList<StockKey>& keys, const QList<int>& which,
                     const QList<DayChange>& changes, QVariantList& binds)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    enum Kind { ByBatch, BlankBatch, WholeItem };
    QList<KeyRow> rows[3];
    for (const int k : which) {
        const StockKey& key = keys.at(k);
        const Kind kind = !key.batchWise ? WholeItem : key.batch.isEmpty() ? BlankBatch : ByBatch;
        const QDateTime after(changes.at(k).from.addDays(1), QTime(0, 0));
        rows[kind] << KeyRow{k, {key.store, key.item, kind == ByBatch ? key.batch : QString(), after}};
    }
    const QStringList placeholders{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"),
                                   pg ? QStringLiteral("cast(? as timestamp)") : QStringLiteral("?")};
    QStringList tables, arms;
    const QString sum = stockLineSumOnly();
    const QString day = pg ? QStringLiteral("cast(StoreBillTr.storedate as date)")
                           : QStringLiteral("substr(StoreBillTr.storedate, 1, 10)");
    for (int kind = ByBatch; kind <= WholeItem; ++kind) {
        if (rows[kind].isEmpty())
            continue;
        const QString t = QStringLiteral("k%1").arg(kind);
        tables << keyTableSql(t, {QStringLiteral("g"), QStringLiteral("i"), QStringLiteral("b"), QStringLiteral("a")},
                              placeholders, rows[kind], binds);
        const auto col = [&](const char* name) { return t + QLatin1Char('.') + QLatin1String(name); };
        // SQLite without statistics would seek the kept rows of the whole
        // store by another of the table's indexes.
        QString keptRows = QStringLiteral("select sum(b.closing) from %1 b%2 where ")
                               .arg(keptBalanceTable(c),
                                    pg ? QString() : QStringLiteral(" indexed by ") + QLatin1String(kStockBalanceKeyIndex))
                           + keptKeyMatches(c, QStringLiteral("b.gcode"), col("g")) + QStringLiteral(" and ")
                           + keptKeyMatches(c, QStringLiteral("b.icode"), col("i"));
        if (kind == ByBatch)
            keptRows += QStringLiteral(" and ") + keptKeyMatches(c, QStringLiteral("b.batch"), col("b"));
        else if (kind == BlankBatch)
            keptRows += QStringLiteral(" and b.batch = ''");
        // The lines: on PostgreSQL a batch's by the stock key index, an
        // item's by the bare columns (the case-blind type's own equality),
        // whose index holds the date after the item; on SQLite the bare
        // columns' indexes hold the date after either.
        QString lines;
        if (kind == ByBatch || !pg) {
            lines = stockKeyMatches(c, QStringLiteral("StoreBillTr.gcode"), col("g")) + QStringLiteral(" and ")
                    + stockKeyMatches(c, QStringLiteral("StoreBillTr.icode"), col("i"));
            if (kind == ByBatch)
                lines += QStringLiteral(" and ") + stockKeyMatches(c, QStringLiteral("StoreBillTr.codefld1"), col("b"));
        } else {
            lines = textEquals(c, QStringLiteral("StoreBillTr.gcode"), col("g")) + QStringLiteral(" and ")
                    + textEquals(c, QStringLiteral("StoreBillTr.icode"), col("i"));
        }
        if (kind == BlankBatch)
            lines += QStringLiteral(" and ") + noBatch(c);
        arms << QStringLiteral("select %1, %2, null, (%3) from %4").arg(col("n")).arg(int(RowAllDates)).arg(keptRows, t);
        if (pg)
            arms << QStringLiteral("select %1, %2, x.d, x.s from %3 cross join lateral (select %4 as d, %5 as s from "
                                   "StoreBillTr where %6 and StoreBillTr.storedate >= %7 group by 1) x")
                        .arg(col("n"))
                        .arg(int(RowLaterDay))
                        .arg(t, day, sum, lines, col("a"));
        else
            arms << QStringLiteral("select %1, %2, %3, %4 from %5 cross join StoreBillTr where %6 and StoreBillTr.storedate "
                                   ">= %7 group by %1, %3")
                        .arg(col("n"))
                        .arg(int(RowLaterDay))
                        .arg(day, sum, t, lines, col("a"));
        arms << QStringLiteral("select %1, %2, null, (select %3 from StoreBillTr where %4 and StoreBillTr.storedate is "
                               "null) from %5")
                    .arg(col("n"))
                    .arg(int(RowUndated))
                    .arg(sum, lines, t);
    }
    return QStringLiteral("with ") + tables.join(QStringLiteral(", ")) + QLatin1Char(' ')
           + arms.join(QStringLiteral(" union all "));
}

// Reads every stock in as few statements as the limit allows.
// hidden: PostgreSQL's row security filters what the read sees of the
// ledger or its balances (told by the same statement, one row numbered -1).
QList<StockDays> readStockDays(db::Connection& c, const QList<StockKey>& keys, const QList<DayChange>& changes,
                               bool& hidden)
{
    const bool kept = keptBalancesServe(c);
    QList<StockDays> out(keys.size());
    const int per = kept ? kStocksPerKeyRead : kStocksPerRead;
    for (int start = 0; start < keys.size(); start += per) {
        QVariantList binds;
        QString sql;
        if (kept) {
            QList<int> which;
            for (int k = start; k < std::min<int>(int(keys.size()), start + per); ++k)
                which << k;
            sql = keptDaysRead(c, keys, which, changes, binds);
        } else {
            QStringList branches;
            for (int k = start; k < std::min<int>(int(keys.size()), start + per); ++k) {
                const QDateTime after(changes.at(k).from.addDays(1), QTime(0, 0));
                branches << ledgerDaysBranches(c, k, keys.at(k), after, binds);
            }
            sql = branches.join(QStringLiteral(" union all "));
        }
        if (start == 0 && c.engine() == db::Engine::Postgres)
            sql += QStringLiteral(" union all select -1, %1, null, 0 where row_security_active(to_regclass('storebilltr')) "
                                  "or row_security_active(to_regclass('stockbalance'))")
                       .arg(int(RowUpTo));
        for (db::Recordset rs = query(c, sql, binds); !rs.eof(); rs.moveNext()) {
            if (rs.value(0).toInt() < 0) {
                hidden = true;
                continue;
            }
            takeRow(out[rs.value(0).toInt()], rs.value(1).toInt(), rs.value(2), common::toDouble(rs.value(3)));
        }
    }
    for (StockDays& d : out)
        if (d.overAll)
            for (const double q : std::as_const(d.later))
                d.upTo -= q;
    return out;
}

// The running balance of one stock from the change's first taking day on,
// the change already written: refused on the first day it is below zero
// where the change has lowered it. A balance that was below zero before and
// that the change leaves as it was is the older rows' affair, not this one's.
void holdDays(const StockKey& key, const DayChange& change, const StockDays& read)
{
    QSet<QDate> daySet;
    for (auto it = read.later.cbegin(); it != read.later.cend(); ++it)
        daySet.insert(it.key());
    double taken = 0;
    for (auto it = change.byDay.cbegin(); it != change.byDay.cend(); ++it) {
        if (it.key() < change.from)
            taken += it.value();
        else
            daySet.insert(it.key());
    }
    QList<QDate> days(daySet.cbegin(), daySet.cend());
    std::sort(days.begin(), days.end());
    // The balance at the end of the first taking day; later days add theirs.
    double balance = read.upTo;
    for (const QDate& day : days) {
        balance += read.later.value(day);
        taken += change.byDay.value(day);
        if (micro(balance) < 0 && micro(taken) < 0) {
            // What the stock holds for the document: the balance without the
            // change, and without what the document itself took before (an
            // edit replaces those lines). What it brought in (a receipt cut
            // or cancelled) is there to give back.
            double held = 0;
            for (auto it = change.held.cbegin(); it != change.held.cend() && it.key() <= day; ++it)
                held += it.value();
            const double available = balance - taken - std::min(held, 0.0);
            throw StockRefused(shortageText(key.item, key.batch, key.batchWise, available, day), -1, key.item,
                               key.batchWise ? key.batch : QString());
        }
    }
}

} // namespace

namespace {
bool keyIndexWanted(db::Connection& c)
{
    return ((c.engine() == db::Engine::Postgres && !c.pgTextKeyed()) || c.engine() == db::Engine::Sqlite)
           && c.tableExists(QLatin1String(kStockBalanceTable));
}
} // namespace

void createStockRuleIndexes(db::Connection& c)
{
    if (!keyIndexWanted(c))
        return;
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("create index if not exists %1 on %2 (lower(gcode), lower(icode), lower(batch))")
                      .arg(QLatin1String(kStockBalanceKeyIndex), QLatin1String(kStockBalanceTable)));
    else
        c.execute(QStringLiteral("create index if not exists %1 on %2 (gcode collate %3, icode collate %3, batch "
                                 "collate %3)")
                      .arg(QLatin1String(kStockBalanceKeyIndex), QLatin1String(kStockBalanceTable),
                           QLatin1String(db::kTextCollation)));
}

bool stockRuleIndexesPresent(db::Connection& c)
{
    return !keyIndexWanted(c) || c.indexExists(QLatin1String(kStockBalanceKeyIndex));
}

double stockBalance(db::Connection& c, const StockKey& key)
{
    QVariantList binds;
    const QString sql = QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                        + QStringLiteral(") from StoreBillTr") + stockWhere(c, key, binds);
    return common::toDouble(c.scalar(sql, binds));
}

QString quantityFigure(double qty)
{
    if (!std::isfinite(qty))
        return QString::number(qty);
    const int decimals = quantityDecimals();
    // A figure with more decimals than the setting (a row the program did
    // not write) shows them rather than a rounded falsehood.
    int shown = decimals;
    while (shown < 6 && std::fabs(qty - std::round(qty * std::pow(10.0, shown)) / std::pow(10.0, shown)) > 5e-7)
        ++shown;
    return QString::number(qty, 'f', shown);
}

QString shortageText(const QString& item, const QString& batch, bool batchWise, double available, const QDate& on)
{
    QString m = QStringLiteral("Item Code = '") + item.trimmed() + QStringLiteral("' ");
    if (batchWise)
        m += QStringLiteral("\rBatch No = '") + batch.trimmed() + QStringLiteral("'");
    // The quantity as a plain number (49, 1.5), read at a millionth.
    m += QStringLiteral("\rmust be less than or equals to the available Quantity \rAvailable Qty = ")
         + (std::isfinite(available) ? common::plainNumber(std::round(available * 1e6) / 1e6 + 0.0)
                                     : QString::number(available));
    if (on.isValid())
        m += QStringLiteral(" on ") + on.toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral("\r(the stock would go below zero on that date)");
    return m;
}

void refuseHiddenStock(db::Connection& c, const StockKey& key)
{
    QString m = QStringLiteral("Item Code = '") + key.item.trimmed() + QStringLiteral("' ");
    if (key.batchWise)
        m += QStringLiteral("\rBatch No = '") + key.batch.trimmed() + QStringLiteral("'");
    m += QStringLiteral("\rcannot be taken from the stock: VQ Store cannot read the whole of it.");
    if (const QString words = hiddenStockWords(c); !words.isEmpty())
        m += QLatin1Char('\r') + words;
    throw StockRefused(m, -1, key.item, key.batchWise ? key.batch : QString());
}

void holdStock(db::Connection& c, const StockMoves& before, const StockMoves& after, bool locked)
{
    QList<StockKey> taken;
    QList<DayChange> changes;
    QList<StockKey> keys = after.keys();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            keys << it.key();
    for (const StockKey& k : keys) {
        DayChange d = dayChange(before.value(k), after.value(k));
        if (d.from.isValid()) {
            taken << k;
            changes << d;
        }
    }
    if (taken.isEmpty())
        return;
    if (!locked)
        lockStocks(c, taken);
    // Read after the locks: another desk's sale of the same stock is in.
    bool hidden = false;
    const QList<StockDays> read = readStockDays(c, taken, changes, hidden);
    // Row security may hide any line from the read, the save's own among
    // them: no balance it reads is proven, so nothing is taken.
    if (hidden)
        refuseHiddenStock(c, taken.first());
    for (int i = 0; i < taken.size(); ++i)
        holdDays(taken.at(i), changes.at(i), read.at(i));
}

int quantityDecimals()
{
    return std::clamp(int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))),
                      0, 6);
}

bool isOneWayCode(const QString& tc)
{
    return stockRuleException(StockRule::PositiveQuantity, tc).isEmpty();
}

QString quantityRefusal(const QString& item, double qty, int decimals, bool mustBePositive)
{
    const QString of = QStringLiteral("Quantity of item '") + item.trimmed() + QStringLiteral("' ");
    if (!std::isfinite(qty))
        return of + QStringLiteral("is not a number");
    if (std::fabs(qty) >= kMaxQuantity)
        return of + QStringLiteral("is too large");
    if (mustBePositive && micro(qty) <= 0)
        return of + QStringLiteral("must be greater than zero");
    if (decimals >= 0) {
        const double scaled = qty * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) > 1e-6)
            return decimals == 0 ? of + QStringLiteral("must be a whole number")
                                 : of + QStringLiteral("can have at most ") + QString::number(decimals)
                                       + QStringLiteral(" decimal places");
    }
    return QString();
}

void requireQuantity(const QString& item, double qty, int decimals, bool mustBePositive)
{
    const QString m = quantityRefusal(item, qty, decimals, mustBePositive);
    if (!m.isEmpty())
        throw StockRefused(m);
}

namespace {
void requireLineQuantity(const itemtr& l, int& decimals);

// Adds line i's amount to the document's total; either too large is refused.
void addLineAmount(const itemtr& l, int i, double& total)
{
    if (!std::isfinite(l.amt) || std::fabs(l.amt) >= kMaxQuantity)
        throw StockRefused(QStringLiteral("Amount of item '") + l.Icode.trimmed() + QStringLiteral("' is too large"),
                           i, l.Icode, l.codefld1, QStringLiteral("amount"));
    total += std::fabs(l.amt);
    if (total >= kMaxQuantity)
        throw StockRefused(QStringLiteral("The amount of the document is too large"));
}
}

void requireLineNumbers(const ItemLines& lines, bool holdDecimals)
{
    const int decimals = holdDecimals ? quantityDecimals() : -1;
    double total = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const itemtr& l = lines.at(i);
        if (!std::isfinite(l.Rate) || l.Rate < 0 || l.Rate >= kMaxQuantity)
            throw StockRefused(QStringLiteral("Rate of item '") + l.Icode.trimmed()
                                   + QStringLiteral("' must be a number not below zero"),
                               i, l.Icode, l.codefld1, QStringLiteral("rate"));
        // Each quantity by the cell that holds it.
        const std::pair<double, const char*> quantities[] = {{l.QTY, "qty"}, {l.qty2, "qty2"}, {l.qty3, "qty3"}};
        for (const auto& [q, cell] : quantities) {
            if (const QString m = quantityRefusal(l.Icode, q, decimals, false); !m.isEmpty())
                throw StockRefused(m, i, l.Icode, l.codefld1, QLatin1String(cell));
            if (q < 0)
                throw StockRefused(QStringLiteral("Quantity of item '") + l.Icode.trimmed()
                                       + QStringLiteral("' cannot be below zero"),
                                   i, l.Icode, l.codefld1, QLatin1String(cell));
        }
        addLineAmount(l, i, total);
    }
    requireLineFigures(lines);
}

std::optional<ui::FigureRange> lineFigureRange(const QString& column)
{
    const QString c = column.trimmed().toLower();
    if (c == QLatin1String("discp") || c == QLatin1String("taxp"))
        return ui::kPerCent;
    for (const char* figure : {"qty", "qty2", "qty3", "rate", "mrp", "itemmrp", "qtyperpack"})
        if (c == QLatin1String(figure))
            return ui::kNotBelowZero;
    return std::nullopt;
}

void requireLineFigures(const ItemLines& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const itemtr& l = lines.at(i);
        const struct {
            double figure;
            const char* caption;
            const char* column;
            const char* field;
        } figures[] = {{l.Discp, "Discount %", "discp", "discount"},
                       {l.TaxP, "Tax %", "taxp", "tax"},
                       {l.MRP, "MRP", "mrp", "mrp"},
                       {l.qty2, "Packets", "qty2", "qty2"},
                       {l.QtyPerPack, "Qty/Pack", "qtyperpack", "qtyperpack"}};
        for (const auto& f : figures) {
            const ui::FigureRange r = *lineFigureRange(QLatin1String(f.column));
            if (ui::rangeRefusal(f.figure, r).isEmpty() && std::fabs(f.figure) < kMaxQuantity)
                continue;
            const QString of = QLatin1String(f.caption) + QStringLiteral(" of item '") + l.Icode.trimmed()
                               + QStringLiteral("' ");
            const QString why = !std::isfinite(f.figure) ? QStringLiteral("is not a number")
                                : f.figure < r.low      ? QStringLiteral("cannot be below zero")
                                : f.figure > r.high     ? QStringLiteral("cannot be more than 100")
                                                        : QStringLiteral("is too large");
            throw StockRefused(of + why, i, l.Icode, l.codefld1, QLatin1String(f.field));
        }
    }
}

void requireAmount(const QString& what, double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= kMaxQuantity)
        throw StockRefused(what + QStringLiteral(" must be a number below ")
                           + QString::number(kMaxQuantity, 'f', 0));
}

void requireLineQuantities(const ItemLines& lines)
{
    int decimals = -2;
    double total = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const itemtr& l = lines.at(i);
        // A rate is a price: a real number, never below zero.
        if (!std::isfinite(l.Rate) || l.Rate < 0 || std::fabs(l.Rate) >= kMaxQuantity)
            throw StockRefused(QStringLiteral("Rate of item '") + l.Icode.trimmed()
                                   + QStringLiteral("' must be a number not below zero"),
                               i, l.Icode, l.codefld1, QStringLiteral("rate"));
        try {
            requireLineQuantity(l, decimals);
        } catch (const StockRefused& e) {
            throw StockRefused(e.description(), i, l.Icode, l.codefld1, QStringLiteral("qty"));
        }
        // Quantity and rate may each fit while their product does not.
        addLineAmount(l, i, total);
    }
    requireLineFigures(lines);
}

namespace {

// The quantity rule of one line; decimals is read once per document (-2
// until then).
void requireLineQuantity(const itemtr& l, int& decimals)
{
    const QString ri = normal(l.ri);
    const bool moves = ri == QLatin1String("I") || ri == QLatin1String("R") || ri == QLatin1String("S");
    if (!moves) {
        // Any stock line holds a real number within the column.
        requireQuantity(l.Icode, l.QTY, -1, false);
        return;
    }
    if (decimals == -2)
        decimals = quantityDecimals();
    // The counter too: its amounts are rounded, so a quantity with more
    // decimals than the setting allows would be stored as typed beside them.
    requireQuantity(l.Icode, l.QTY, decimals, isOneWayCode(l.tc));
}

} // namespace

QString expiryRefusal(const QString& item, const QDateTime& expiry, const QDate& documentDate)
{
    if (expiry.isValid() && expiry.date().isValid() && expiry.date() >= documentDate)
        return QString();
    return QStringLiteral("Expiry date of item '") + item.trimmed()
           + QStringLiteral("' must be greater than or equals to specified date");
}

bool isIssueCode(const QString& tc)
{
    return stockRuleException(StockRule::UnexpiredIssue, tc).isEmpty();
}

void takeBatchExpiries(db::Connection& c, ItemLines& lines)
{
    QList<int> at;
    QSet<QString> seen;
    QVariantList binds;   // item and batch of each batch, once
    for (int i = 0; i < lines.size(); ++i) {
        const itemtr& l = lines.at(i);
        if (normal(l.ri) != QLatin1String("I") || !isIssueCode(l.tc) || l.codefld1.trimmed().isEmpty()
            || normal(l.cancitem) == QLatin1String("Y"))
            continue;
        at << i;
        const QString k = normal(l.Icode) + QLatin1Char('\x1f') + normal(l.codefld1);
        if (seen.contains(k))
            continue;
        seen.insert(k);
        binds << l.Icode.trimmed() << l.codefld1.trimmed();
    }
    if (at.isEmpty())
        return;
    QHash<QString, QDateTime> expiries;
    const auto take = [&](db::Recordset rs) {
        for (; !rs.eof(); rs.moveNext()) {
            const QDateTime e = rs.value(2).toDateTime();
            if (e.isValid())
                expiries.insert(normal(common::toText(rs.value(0))) + QLatin1Char('\x1f')
                                    + normal(common::toText(rs.value(1))),
                                e);
        }
    };
    const QDateTime floor(QDate(1980, 1, 2), QTime(0, 0));
    const int pairCount = int(binds.size() / 2);
    if (c.engine() == db::Engine::Postgres && !c.pgTextKeyed()) {
        // On PostgreSQL's case-blind text one statement for every batch of
        // the document: the batches as two arrays, each a probe of the item
        // and batch index that carries each line's type, mark and expiry
        // (keyed by the lower-case texts), so a popular batch's lines are
        // not read from the ledger. The same text whatever the number of
        // batches: it is planned once per link and that plan kept.
        QStringList items, batches;
        for (int k = 0; k < pairCount; ++k) {
            items << binds.at(2 * k).toString();
            batches << binds.at(2 * k + 1).toString();
        }
        const db::GenericPlans generic(c);
        take(query(c,
                   QStringLiteral("select b.i, b.c, min(t.expdt) from unnest(cast(? as text[]), cast(? as text[])) "
                                  "as b(i, c) join StoreBillTr t on lower(t.icode::text) = lower(b.i) and "
                                  "lower(t.codefld1::text) = lower(b.c) where t.tc in ('PU','OI') and (t.cancel is "
                                  "null or t.cancel <> 'Y') and t.expdt >= ? group by b.i, b.c"),
                   {db::textArrayLiteral(items), db::textArrayLiteral(batches), floor}));
    } else if (c.engine() == db::Engine::Sqlite) {
        // One short statement for every batch of the document: the batches
        // as one bound list of [item, batch] pairs, each a probe of the
        // receipts index. A union of a branch per batch took longer to
        // compile than to run.
        QJsonArray pairs;
        for (int k = 0; k < pairCount; ++k)
            pairs.append(QJsonArray{binds.at(2 * k).toString(), binds.at(2 * k + 1).toString()});
        take(query(c,
                   QStringLiteral("select t.icode, t.codefld1, min(t.expdt) from json_each(?) as b cross join "
                                  "StoreBillTr t on t.icode = b.value ->> 0 and t.codefld1 = b.value ->> 1 where "
                                  "t.tc in ('PU','OI') and (t.cancel is null or t.cancel <> 'Y') and t.expdt >= ? "
                                  "group by t.icode, t.codefld1"),
                   {QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact)), floor}));
    } else {
        // One branch per batch, each a lookup in the item and batch index
        // (an OR of them lets the engine scan the ledger); in chunks, so the
        // bound values stay within every engine's limit.
        const QString branch = QStringLiteral(
            "select icode, codefld1, min(expdt) from StoreBillTr where icode = ? and codefld1 = ? and "
            "tc in ('PU','OI') and (cancel is null or cancel <> 'Y') and expdt >= ? group by icode, codefld1");
        for (int from = 0; from < pairCount; from += 200) {
            const int n = std::min<int>(200, pairCount - from);
            QStringList branches;
            QVariantList b;
            for (int k = from; k < from + n; ++k) {
                branches << branch;
                b << binds.at(2 * k) << binds.at(2 * k + 1) << floor;
            }
            take(query(c, branches.join(QStringLiteral(" union all ")), b));
        }
    }
    for (int i : at) {
        itemtr& l = lines[i];
        const auto e = expiries.constFind(normal(l.Icode) + QLatin1Char('\x1f') + normal(l.codefld1));
        if (e == expiries.constEnd())
            continue;
        l.ExpiryDt = e.value();
        const QString m = expiryRefusal(l.Icode, l.ExpiryDt, l.idate.date());
        if (!m.isEmpty())
            throw StockRefused(m, i, l.Icode, l.codefld1, QStringLiteral("expiry"));
    }
}

} // namespace posting

namespace posting {

namespace {

QString itemBatch(const QString& item, const QString& batch)
{
    return normal(item) + QLatin1Char('\x1f') + normal(batch);
}

// Sums qty per item and batch of the rows a query returns (icode, codefld1, qty).
void addUp(QMap<QString, double>& into, db::Recordset rs, QMap<QString, QPair<QString, QString>>* names = nullptr)
{
    for (; !rs.eof(); rs.moveNext()) {
        const QString item = common::toText(rs.value(0)).trimmed();
        const QString batch = common::toText(rs.value(1)).trimmed();
        into[itemBatch(item, batch)] += common::toDouble(rs.value(2));
        if (names)
            names->insert(itemBatch(item, batch), {item, batch});
    }
}

} // namespace

void holdIssueLink(db::Connection& c, const QString& issueNo)
{
    const QString issue = issueNo.trimmed();
    if (issue.isEmpty())
        throw StockRefused(QStringLiteral("Please select the Issue No. to receive"));
    common::lockNumberSeries(QStringLiteral("RECEIVE|") + normal(issue), &c);
    if (query(c, QStringLiteral("select 1 from StoreBill where billno = ? and tc = 'SI' and (billcancel is null or "
                                "billcancel <> 1)"),
              {issue})
            .eof())
        throw StockRefused(QStringLiteral("Issue No. ") + issue + QStringLiteral(" is not a posted issue to store"));
    QMap<QString, double> issued;
    addUp(issued, query(c,
                        QStringLiteral("select icode, codefld1, qty from StoreBillTr where billno = ? and tc = 'SI' and "
                                       "RI = 'I'"),
                        {issue}));
    QMap<QString, double> received;
    QMap<QString, QPair<QString, QString>> names;
    addUp(received,
          query(c,
                QStringLiteral("select StoreBillTr.icode, StoreBillTr.codefld1, StoreBillTr.qty from StoreBillTr inner join "
                               "StoreBill on StoreBill.billno = StoreBillTr.billno and StoreBill.tc = StoreBillTr.tc "
                               "where StoreBill.tc = 'RS' and StoreBill.IssueNo = ? and StoreBillTr.RI = 'R'"),
                {issue}),
          &names);
    addUp(received,
          query(c,
                QStringLiteral("select l.icode, l.codefld1, l.qty from VQStore_SbillDoctr l inner join VQStore_SBillDoc h "
                               "on h.billno = l.billno and h.tc = l.tc where h.tc = 'RS' and h.IssueNo = ? and l.RI = "
                               "'R' and (h.status is null or h.status = 0) and (h.billcancel is null or h.billcancel <> "
                               "1)"),
                {issue}),
          &names);
    for (auto it = received.cbegin(); it != received.cend(); ++it) {
        const double sent = issued.value(it.key());
        if (micro(it.value()) > micro(sent)) {
            const auto n = names.value(it.key());
            throw StockRefused(QStringLiteral("Item Code = '") + n.first + QStringLiteral("' \rBatch No = '") + n.second
                               + QStringLiteral("'\rcannot be received more than Issue No. ") + issue
                               + QStringLiteral(" sent \rIssued Qty = ") + quantityText(sent)
                               + QStringLiteral("\rReceived Qty = ") + quantityText(it.value()));
        }
    }
}

double receivedAgainstOrder(db::Connection& c, const QString& orderNo, const QString& item,
                            const QString& skipPendingBill)
{
    const double posted = common::toDouble(
        c.scalar(QStringLiteral("select sum(qty) from StoreBillTr where tc = 'PU' and orderno = ? and icode = ?"),
                 {orderNo, item}));
    QString sql = QStringLiteral("select sum(l.qty) from VQStore_SbillDoctr l inner join VQStore_SBillDoc h on h.billno = "
                                 "l.billno and h.tc = l.tc where l.tc = 'PU' and l.orderno = ? and l.icode = ? and "
                                 "(h.status is null or h.status = 0) and (h.billcancel is null or h.billcancel <> 1)");
    QVariantList binds{orderNo, item};
    if (!skipPendingBill.isEmpty()) {
        sql += QStringLiteral(" and l.billno <> ?");
        binds << skipPendingBill;
    }
    return posted + common::toDouble(c.scalar(sql, binds));
}

void holdOrderLinks(db::Connection& c, const QString& billNo, bool pending)
{
    const QString table = pending ? QStringLiteral("VQStore_SbillDoctr") : QStringLiteral("StoreBillTr");
    db::Recordset own = query(c,
                              QStringLiteral("select distinct orderno, icode from ") + table
                                  + QStringLiteral(" where billno = ? and tc = 'PU' and orderno is not null and "
                                                   "orderno <> ''"),
                              {billNo.trimmed()});
    QMap<QString, QPair<QString, QStringList>> byOrder;
    for (; !own.eof(); own.moveNext()) {
        const QString order = common::toText(own.value(0)).trimmed();
        auto& entry = byOrder[normal(order)];
        entry.first = order;
        entry.second << common::toText(own.value(1)).trimmed();
    }
    for (auto it = byOrder.cbegin(); it != byOrder.cend(); ++it)
        common::lockNumberSeries(QStringLiteral("ORDER|") + it.key(), &c);
    for (auto it = byOrder.cbegin(); it != byOrder.cend(); ++it) {
        const QString order = it.value().first;
        // Cancelled while pending (poStatus 2) or once posted (stamped).
        const bool cancelled =
            !query(c, QStringLiteral("select 1 from DocOrder where billno = ? and poStatus = 2"), {order}).eof()
            || !query(c, QStringLiteral("select 1 from OrderM where billno = ? and canceluser is not null"), {order})
                    .eof();
        if (cancelled)
            throw StockRefused(QStringLiteral("Order No. ") + order
                               + QStringLiteral(" has been canceled, so nothing can be received against it"));
        // An order not kept here is a reference only.
        if (query(c, QStringLiteral("select 1 from OrderM where billno = ?"), {order}).eof()
            && common::toDouble(c.scalar(QStringLiteral("select count(*) from Ordertr where billno = ?"), {order})) <= 0)
            continue;
        for (const QString& item : it.value().second) {
            const double ordered = common::toDouble(
                c.scalar(QStringLiteral("select sum(qty) from Ordertr where billno = ? and icode = ?"), {order, item}));
            // A posted receipt's pending twin (same number) is not counted
            // twice while its approval is being written.
            const double taken = receivedAgainstOrder(c, order, item, pending ? QString() : billNo.trimmed());
            if (micro(taken) > micro(ordered)) {
                // What this document may still take: the rest of the order.
                const double mine = common::toDouble(
                    c.scalar(QStringLiteral("select sum(qty) from ") + table
                                 + QStringLiteral(" where billno = ? and tc = 'PU' and orderno = ? and icode = ?"),
                             {billNo.trimmed(), order, item}));
                throw StockRefused(QStringLiteral("You cannot enter Qty greater than Pending Qty.\rOrder No. ") + order
                                   + QStringLiteral("\rItem Code = '") + item + QStringLiteral("'\rPending Qty = ")
                                   + quantityText(ordered - (taken - mine))
                                   + QStringLiteral("\rEntered Qty = ") + quantityText(mine));
            }
        }
    }
}

void holdOrderReceipts(db::Connection& c, const QString& orderNo)
{
    const QString order = orderNo.trimmed();
    common::lockNumberSeries(QStringLiteral("ORDER|") + normal(order), &c);
    QMap<QString, double> received;
    QMap<QString, QString> shown;
    auto add = [&](db::Recordset rs) {
        for (; !rs.eof(); rs.moveNext()) {
            const QString item = common::toText(rs.value(0)).trimmed();
            received[normal(item)] += common::toDouble(rs.value(1));
            shown.insert(normal(item), item);
        }
    };
    add(query(c, QStringLiteral("select icode, qty from StoreBillTr where tc = 'PU' and orderno = ?"), {order}));
    add(query(c,
              QStringLiteral("select l.icode, l.qty from VQStore_SbillDoctr l inner join VQStore_SBillDoc h on h.billno "
                             "= l.billno and h.tc = l.tc where l.tc = 'PU' and l.orderno = ? and (h.status is null or "
                             "h.status = 0) and (h.billcancel is null or h.billcancel <> 1)"),
              {order}));
    if (received.isEmpty())
        return;
    // Approved orders keep their lines in Ordertr, the others in DocOrdertr.
    const bool approved = !query(c, QStringLiteral("select 1 from OrderM where billno = ? and tc = 'PE'"), {order}).eof();
    const QString lines = approved ? QStringLiteral("Ordertr") : QStringLiteral("DocOrdertr");
    QMap<QString, double> ordered;
    db::Recordset rs = query(c, QStringLiteral("select icode, qty from ") + lines
                                    + QStringLiteral(" where billno = ? and tc = 'PE'"),
                             {order});
    for (; !rs.eof(); rs.moveNext())
        ordered[normal(common::toText(rs.value(0)).trimmed())] += common::toDouble(rs.value(1));
    for (auto it = received.cbegin(); it != received.cend(); ++it) {
        const double now = ordered.value(it.key());
        if (micro(it.value()) > micro(now))
            throw StockRefused(QStringLiteral("Goods have been received against Order No. ") + order
                               + QStringLiteral("\rItem Code = '") + shown.value(it.key())
                               + QStringLiteral("'\rReceived Qty = ") + quantityText(it.value())
                               + QStringLiteral("\rOrdered Qty = ") + quantityText(now)
                               + QStringLiteral("\rThe order cannot hold less than was received."));
    }
}

QString orderChangeRefusal(db::Connection& c, const QString& orderNo)
{
    const QString order = orderNo.trimmed();
    common::lockNumberSeries(QStringLiteral("ORDER|") + normal(order), &c);
    const double waiting = common::toDouble(c.scalar(
        QStringLiteral("select count(*) from VQStore_SbillDoctr l inner join VQStore_SBillDoc h on h.billno = l.billno "
                       "and h.tc = l.tc where l.tc = 'PU' and l.orderno = ? and (h.status is null or h.status = 0) and "
                       "(h.billcancel is null or h.billcancel <> 1)"),
        {order}));
    if (waiting <= 0)
        return QString();
    return QStringLiteral("A goods receipt against Order No. ") + order
           + QStringLiteral(" is waiting for approval.\rThe order cannot be changed until it is approved or cancelled.");
}

QString orderCancelRefusal(db::Connection& c, const QString& orderNo)
{
    const QString order = orderNo.trimmed();
    common::lockNumberSeries(QStringLiteral("ORDER|") + normal(order), &c);
    const double posted = common::toDouble(
        c.scalar(QStringLiteral("select count(*) from StoreBillTr where tc = 'PU' and orderno = ? and qty > 0"), {order}));
    const double waiting = common::toDouble(c.scalar(
        QStringLiteral("select count(*) from VQStore_SbillDoctr l inner join VQStore_SBillDoc h on h.billno = l.billno "
                       "and h.tc = l.tc where l.tc = 'PU' and l.orderno = ? and l.qty > 0 and (h.status is null or "
                       "h.status = 0) and (h.billcancel is null or h.billcancel <> 1)"),
        {order}));
    if (posted + waiting > 0)
        return QStringLiteral("Goods have been received against Order No. ") + order
               + QStringLiteral(" (or wait for approval), so it can't be canceled");
    return QString();
}

QString saleCancelRefusal(db::Connection& c, const QString& saleNo)
{
    const QString sale = saleNo.trimmed();
    db::Recordset rs = query(c,
                             QStringLiteral("select distinct billno from StoreBillTr where tc = 'SR' and Salebillno = ? "
                                            "and qty > 0 order by billno"),
                             {sale});
    QStringList returns;
    for (; !rs.eof(); rs.moveNext())
        returns << common::toText(rs.value(0)).trimmed();
    if (returns.isEmpty())
        return QString();
    return QStringLiteral("Sale ") + sale + QStringLiteral(" has returns (") + returns.join(QStringLiteral(", "))
           + QStringLiteral("); cancel the returns first");
}

} // namespace posting

namespace posting {

void holdSupplierReturn(db::Connection& c, const QString& billNo)
{
    // A document's move of one stock, over all its days.
    const auto total = [](const QMap<QDate, double>& byDay) {
        double sum = 0;
        for (double q : byDay)
            sum += q;
        return sum;
    };
    const StockMoves moves = documentMoves(c, billNo, QStringLiteral("PR"));
    if (moves.isEmpty())
        return;
    db::Recordset sup = query(c, QStringLiteral("select distinct acode from StoreBillTr where billno = ? and tc = 'PR'"),
                              {billNo.trimmed()});
    QStringList suppliers;
    for (; !sup.eof(); sup.moveNext())
        suppliers << common::toText(sup.value(0)).trimmed();
    for (const QString& supplier : suppliers) {
        for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
            const StockKey& k = it.key();
            // Received less returned: the stock sign makes a receipt +1 and
            // a return -1, and a cancelled line 0.
            QString sql = QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                          + QStringLiteral(") from StoreBillTr where StoreBillTr.tc in ('PU', 'PR') and "
                                           "StoreBillTr.gcode = ? and StoreBillTr.icode = ? and StoreBillTr.acode = ?");
            QVariantList binds{k.store, k.item, supplier};
            if (k.batchWise) {
                sql += QStringLiteral(" and StoreBillTr.codefld1 = ?");
                binds << k.batch;
            }
            const double left = common::toDouble(c.scalar(sql, binds));
            if (micro(left) >= 0)
                continue;
            QString m = QStringLiteral("Item Code = '") + k.item + QStringLiteral("' ");
            if (k.batchWise)
                m += QStringLiteral("\rBatch No = '") + k.batch + QStringLiteral("'");
            m += QStringLiteral("\rmust be less than or equals to the quantity received from the supplier ")
                 + supplier + QStringLiteral(" \rReceived Qty = ") + quantityText(left - total(it.value()));
            throw StockRefused(m);
        }
    }
}

QDateTime receivedExpiry(db::Connection& c, const QString& store, const QString& item, const QString& batch)
{
    const QVariant v = c.scalar(QStringLiteral("select max(expdt) from StoreBillTr where tc = 'PU' and gcode = ? and "
                                               "icode = ? and codefld1 = ? and (Cancel is null or Cancel <> 'Y')"),
                                {store.trimmed(), item.trimmed(), batch.trimmed()});
    const QDateTime d = common::toDate(v, common::zeroDate());
    if (!d.isValid() || d.date() <= QDate(1900, 1, 1))
        return QDateTime();
    return d;
}

QString stockLineSumOnly()
{
    return QStringLiteral("sum(StoreBillTr.qty * ") + vqCOMMON::getStockSignSql() + QStringLiteral(")");
}

QString stockLineSum()
{
    return stockLineSumOnly() + QStringLiteral(" from StoreBillTr");
}

QString stockKeyMatches(db::Connection& c, const QString& column, const QString& value)
{
    if (c.engine() == db::Engine::Postgres && !c.pgTextKeyed())
        return QStringLiteral("lower(%1::text) = lower(%2)").arg(column, value);
    // SQLite: the column's own collation (it stands on the left).
    return column + QStringLiteral(" = ") + value;
}

QString keptKeyMatches(db::Connection& c, const QString& column, const QString& value)
{
    if (c.engine() == db::Engine::Postgres)
        return QStringLiteral("lower(%1) = lower(%2)").arg(column, value);
    return QStringLiteral("%1 = %2 collate %3").arg(column, value, QLatin1String(db::kTextCollation));
}

QString keyTableSql(const QString& name, const QStringList& columns, const QStringList& placeholders,
                    const QList<KeyRow>& rows, QVariantList& binds)
{
    QStringList values;
    const QString row = QStringLiteral("(%1, ") + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (const KeyRow& r : rows) {
        values << row.arg(r.n);
        binds << r.values;
    }
    return QStringLiteral("%1(n, %2) as (values %3)")
        .arg(name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

} // namespace posting
