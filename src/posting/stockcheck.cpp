#include "posting/stockcheck.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextCompare.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "posting/siterefusal.h"
#include "posting/sqlwriter.h"
#include "posting/stockledger.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace posting {

namespace {

QString stockKey(const StockWant& w)
{
    return w.code.trimmed().toUpper() + QLatin1Char('\x1f')
           + (w.batchWise ? w.batch.trimmed().toUpper() : QStringLiteral("*"));
}

// The ledger's lines of one line's stock by the stock key index: a batch,
// or every line of an item without batches.
QString stockLines(db::Connection& c, const QString& store, const StockWant& want, QVariantList& binds)
{
    QString sql = QStringLiteral(" where ") + stockKeyEquals(c, QStringLiteral("StoreBillTr.icode"))
                  + QStringLiteral(" and ") + stockKeyEquals(c, QStringLiteral("StoreBillTr.gcode"));
    binds << want.code.trimmed() << store.trimmed();
    if (want.batchWise) {
        sql += QStringLiteral(" and ") + stockKeyEquals(c, QStringLiteral("StoreBillTr.codefld1"));
        binds << want.batch.trimmed();
    }
    return sql;
}

bool leavesOut(const QString& leaveOutBill, const QString& leaveOutTc)
{
    return !leaveOutBill.trimmed().isEmpty() && !leaveOutTc.trimmed().isEmpty();
}

// A line stamped late in the day belongs to it.
QDateTime endOfDay(const QDate& date)
{
    return QDateTime(date.addDays(1), QTime(0, 0));
}

// What the store holds of the k-th stock by the ledger alone, as one
// branch (k, figure): a batch over all dates, an item without batches up
// to the end of the date.
QString ledgerBranch(db::Connection& c, int k, const QString& store, const StockWant& want, const QDate& date,
                     const QString& leaveOutBill, const QString& leaveOutTc, QVariantList& binds)
{
    QString sql = QStringLiteral("select %1, ").arg(k) + stockLineSum() + stockLines(c, store, want, binds);
    if (!want.batchWise) {
        sql += QStringLiteral(" and StoreBillTr.storedate < ?");
        binds << endOfDay(date);
    }
    if (leavesOut(leaveOutBill, leaveOutTc)) {
        sql += QStringLiteral(" and not (StoreBillTr.billno = ? and StoreBillTr.tc = ?)");
        binds << leaveOutBill.trimmed() << leaveOutTc.trimmed();
    }
    return sql;
}

// Whether the k-th stock is read from the kept balances: a blank store or
// batch is the ledger's alone (a kept key holds a missing text and a blank
// one together).
bool keptServes(bool kept, const QString& store, const StockWant& want)
{
    return kept && !store.trimmed().isEmpty() && !want.code.trimmed().isEmpty()
           && (!want.batchWise || !want.batch.trimmed().isEmpty());
}

// SQLite: the left-out document's lines of a kept read, by their keys.
const char* const kLeftOutLines = "leftout";

// What a row of the kept read holds of its stock: its kept rows' closing,
// a batch's undated lines, an item's lines up to the date by the ledger
// (null where no kept row of it has a line after the date), the left-out
// document's numbered and unnumbered lines.
enum KeptPart { PartKept = 0, PartUndated = 1, PartLedger = 2, PartLeftNumbered = 3, PartLeftUnnumbered = 4 };

struct KeptParts {
    double kept = 0;
    double undated = 0;
    bool later = false;
    double ledger = 0;
    double leftNumbered = 0;
    double leftUnnumbered = 0;
};

// The same figure from the kept balances for many stocks at once, whose
// rows hold every dated line of their keys, so that a busy stock's lines
// are not read one by one. The stocks are a table of keys (the batches,
// and the items kept without batches), joined to their kept rows and
// their lines, one seek per stock and part: a batch is its kept closing
// and its undated lines; an item without batches is its kept closing when
// no kept row of it has a line after the date (its latest date is never
// earlier than its lines'), otherwise the ledger's sum up to the date. The
// left-out document's lines of the stocks are read once by its number and
// taken off (a line without a number or code is left out with
// it where the other one matches, as the ledger's condition leaves it
// out); an item's only up to the date.
QString keptRead(db::Connection& c, const QList<std::pair<int, const StockWant*>>& stocks, const QString& store,
                 const QDate& date, const QString& leaveOutBill, const QString& leaveOutTc, QVariantList& binds)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    QList<KeyRow> batches, items;
    for (const auto& [k, w] : stocks)
        (w->batchWise ? batches : items) << KeyRow{k, {store.trimmed(), w->code.trimmed(), w->batch.trimmed()}};
    const bool leaving = leavesOut(leaveOutBill, leaveOutTc);
    const QString sum = stockLineSumOnly();
    QStringList tables, arms;
    // The arms' values follow every table's.
    QVariantList armBinds;
    for (const bool byBatch : {true, false}) {
        const QList<KeyRow>& rows = byBatch ? batches : items;
        if (rows.isEmpty())
            continue;
        const QString t = byBatch ? QStringLiteral("kb") : QStringLiteral("ki");
        tables << keyTableSql(t, {QStringLiteral("g"), QStringLiteral("i"), QStringLiteral("b")},
                              {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")}, rows, binds);
        const auto col = [&](const char* name) { return t + QLatin1Char('.') + QLatin1String(name); };
        const auto keptRows = [&](const char* b) {
            const QString name = QLatin1String(b);
            // SQLite without statistics would seek the kept rows of the
            // whole store by another of the table's indexes.
            QString sql = QStringLiteral(" from %1 %2%3 where ")
                              .arg(keptBalanceTable(c), name,
                                   pg ? QString() : QStringLiteral(" indexed by ") + QLatin1String(kStockBalanceKeyIndex))
                          + keptKeyMatches(c, name + QStringLiteral(".icode"), col("i")) + QStringLiteral(" and ")
                          + keptKeyMatches(c, name + QStringLiteral(".gcode"), col("g"));
            if (byBatch)
                sql += QStringLiteral(" and ") + keptKeyMatches(c, name + QStringLiteral(".batch"), col("b"));
            return sql;
        };
        QString lines = stockKeyMatches(c, QStringLiteral("StoreBillTr.icode"), col("i")) + QStringLiteral(" and ")
                        + stockKeyMatches(c, QStringLiteral("StoreBillTr.gcode"), col("g"));
        if (byBatch)
            lines += QStringLiteral(" and ") + stockKeyMatches(c, QStringLiteral("StoreBillTr.codefld1"), col("b"));
        arms << QStringLiteral("select %1, %2, (select sum(b.closing)%3) from %4")
                    .arg(col("n"))
                    .arg(int(PartKept))
                    .arg(keptRows("b"), t);
        if (byBatch) {
            arms << QStringLiteral("select %1, %2, (select %3 from StoreBillTr where %4 and StoreBillTr.storedate is "
                                   "null) from %5")
                        .arg(col("n"))
                        .arg(int(PartUndated))
                        .arg(sum, lines, t);
        } else {
            // Every line up to the date (the stock index alone); the left-out
            // document's come off as below.
            const QString ledger = QStringLiteral("select %1 from StoreBillTr where %2 and StoreBillTr.storedate < ?").arg(sum, lines);
            const QString later = QStringLiteral("exists (select 1") + keptRows("l")
                                  + QStringLiteral(" and (l.lastdate is null or l.lastdate >= ?))");
            armBinds << endOfDay(date);
            armBinds << endOfDay(date);
            arms << QStringLiteral("select %1, %2, case when %3 then coalesce((%4), 0) end from %5")
                        .arg(col("n"))
                        .arg(int(PartLedger))
                        .arg(later, ledger, t);
        }
        if (!leaving)
            continue;
        // The document's lines by its number, the stock's key as its index
        // compares. SQLite: its lines read once into a table that each
        // key seeks (a join would scan the keys for each line: the planner
        // takes a document for a few lines).
        for (const bool numbered : {true, false}) {
            const int part = numbered ? PartLeftNumbered : PartLeftUnnumbered;
            if (!pg) {
                QString sql = QStringLiteral("select %1, %2, (select sum(d.s) from %3 d where %4d.numbered and ")
                                  .arg(col("n"))
                                  .arg(part)
                                  .arg(QLatin1String(kLeftOutLines), numbered ? QString() : QStringLiteral("not "))
                              + keptKeyMatches(c, QStringLiteral("d.i"), col("i")) + QStringLiteral(" and ")
                              + keptKeyMatches(c, QStringLiteral("d.g"), col("g"));
                if (byBatch)
                    sql += QStringLiteral(" and ") + keptKeyMatches(c, QStringLiteral("d.b"), col("b"));
                else
                    sql += QStringLiteral(" and d.dated");   // its undated lines are not in an item's figure
                arms << sql + QStringLiteral(") from ") + t;
                continue;
            }
            QString sql = QStringLiteral("select %1, %2, %3 from StoreBillTr join %4 on %5 where ")
                              .arg(col("n"))
                              .arg(part)
                              .arg(sum, t, lines);
            if (numbered) {
                sql += QStringLiteral("StoreBillTr.billno = ?");
                armBinds << leaveOutBill.trimmed();
            } else {
                sql += QStringLiteral("StoreBillTr.billno is null");
            }
            sql += QStringLiteral(" and (StoreBillTr.tc = ? or StoreBillTr.tc is null)");
            armBinds << leaveOutTc.trimmed();
            if (!byBatch) {
                // Its undated lines are not in an item's figure.
                sql += QStringLiteral(" and StoreBillTr.storedate < ?");
                armBinds << endOfDay(date);
            }
            arms << sql + QStringLiteral(" group by ") + col("n");
        }
    }
    if (leaving && !pg) {
        tables << QStringLiteral("%1(g, i, b, numbered, dated, s) as (select StoreBillTr.gcode, StoreBillTr.icode, "
                                 "StoreBillTr.codefld1, StoreBillTr.billno is not null, StoreBillTr.storedate < ?, %2 "
                                 "from StoreBillTr where (StoreBillTr.billno = ? or StoreBillTr.billno is null) and "
                                 "(StoreBillTr.tc = ? or StoreBillTr.tc is null) group by 1, 2, 3, 4, 5)")
                      .arg(QLatin1String(kLeftOutLines), sum);
        binds << endOfDay(date) << leaveOutBill.trimmed() << leaveOutTc.trimmed();
    }
    binds << armBinds;
    return QStringLiteral("with ") + tables.join(QStringLiteral(", ")) + QLatin1Char(' ')
           + arms.join(QStringLiteral(" union all "));
}

void takePart(KeptParts& p, int part, const QVariant& v)
{
    const double q = common::toDouble(v);
    switch (part) {
    case PartKept: p.kept = q; break;
    case PartUndated: p.undated = q; break;
    case PartLedger:
        p.later = !v.isNull();
        p.ledger = q;
        break;
    case PartLeftNumbered: p.leftNumbered = q; break;
    case PartLeftUnnumbered: p.leftUnnumbered = q; break;
    default: break;
    }
}

// A stock's figure from its parts: the kept closing (an item's lines by
// the ledger where a kept row of it is later than the date), a batch's
// undated lines, the left-out lines off.
double keptFigure(const KeptParts& p, bool batchWise)
{
    double there = 0;
    there += !batchWise && p.later ? p.ledger : p.kept;
    if (batchWise)
        there += p.undated;
    there += -p.leftNumbered;
    there += -p.leftUnnumbered;
    return there;
}

// What the store holds of each stock: the kept read for those it serves,
// the ledger's branches for the others, as few statements as the limits
// allow.
QList<double> readThere(db::Connection& c, bool kept, const QString& store, const QList<const StockWant*>& wants,
                        const QDate& date, const QString& leaveOutBill, const QString& leaveOutTc)
{
    QList<double> there(wants.size(), 0.0);
    QList<std::pair<int, const StockWant*>> byKept;
    QList<int> byLedger;
    for (int k = 0; k < wants.size(); ++k) {
        if (keptServes(kept, store, *wants.at(k)))
            byKept.append({k, wants.at(k)});
        else
            byLedger << k;
    }
    QHash<int, KeptParts> parts;
    for (qsizetype start = 0; start < byKept.size(); start += kStocksPerKeyRead) {
        QVariantList binds;
        const QString sql = keptRead(c, byKept.mid(start, kStocksPerKeyRead), store, date, leaveOutBill, leaveOutTc, binds);
        for (db::Recordset rs = query(c, sql, binds); !rs.eof(); rs.moveNext())
            takePart(parts[rs.value(0).toInt()], rs.value(1).toInt(), rs.value(2));
    }
    for (const auto& [k, w] : std::as_const(byKept))
        there[k] = keptFigure(parts.value(k), w->batchWise);
    for (qsizetype start = 0; start < byLedger.size(); start += kStocksPerRead) {
        QStringList branches;
        QVariantList binds;
        for (qsizetype j = start; j < std::min<qsizetype>(byLedger.size(), start + kStocksPerRead); ++j)
            branches << ledgerBranch(c, byLedger.at(j), store, *wants.at(byLedger.at(j)), date, leaveOutBill, leaveOutTc,
                                     binds);
        for (db::Recordset rs = query(c, branches.join(QStringLiteral(" union all ")), binds); !rs.eof(); rs.moveNext())
            there[rs.value(0).toInt()] += common::toDouble(rs.value(1));
    }
    return there;
}

} // namespace

double availableStock(db::Connection& c, const QString& store, const StockWant& want, const QDate& date,
                      const QString& leaveOutBill, const QString& leaveOutTc)
{
    return readThere(c, keptBalancesServe(c), store, {&want}, date, leaveOutBill, leaveOutTc).value(0);
}

std::optional<StockShortage> findStockShortage(db::Connection& c, const QString& store, const QDate& date,
                                               const QList<StockWant>& lines, const QString& leaveOutBill,
                                               const QString& leaveOutTc, const StockHeldElsewhere& heldElsewhere)
{
    // Every stock of the lines once, all read by one statement.
    QHash<QString, double> there;
    QList<int> firstOf;   // the first line of each stock
    {
        QSet<QString> seen;
        for (int i = 0; i < lines.size(); ++i) {
            const StockWant& w = lines.at(i);
            if (w.code.trimmed().isEmpty() || !(w.qty > 0) || seen.contains(stockKey(w)))
                continue;
            seen.insert(stockKey(w));
            firstOf << i;
        }
    }
    const bool kept = !firstOf.isEmpty() && keptBalancesServe(c);
    QList<const StockWant*> wants;
    for (const int i : std::as_const(firstOf))
        wants << &lines.at(i);
    const QList<double> read = readThere(c, kept, store, wants, date, leaveOutBill, leaveOutTc);
    for (int k = 0; k < firstOf.size(); ++k)
        there[stockKey(lines.at(firstOf.at(k)))] += read.at(k);
    for (int i : std::as_const(firstOf))
        if (heldElsewhere)
            there[stockKey(lines.at(i))] -= heldElsewhere(lines.at(i));
    QHash<QString, double> taken;   // by the lines above
    for (int i = 0; i < lines.size(); ++i) {
        const StockWant& w = lines.at(i);
        if (w.code.trimmed().isEmpty() || !(w.qty > 0))
            continue;
        const QString k = stockKey(w);
        const double left = there.value(k) - taken.value(k);
        taken[k] += w.qty;
        if (std::llround((w.qty - left) * 1e6) > 0)
            return StockShortage{i, w.code.trimmed(), w.batch.trimmed(), w.batchWise, left, taken.value(k), date,
                                 hiddenStockWords(c)};
    }
    return std::nullopt;
}

QString shortageMessage(const StockShortage& s)
{
    const QString m = shortageText(s.code, s.batch, s.batchWise, s.available, s.on);
    return s.hiddenBy.isEmpty() ? m : m + QLatin1Char('\r') + s.hiddenBy;
}

} // namespace posting
