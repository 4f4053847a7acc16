#include "posting/stockcheck.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextCompare.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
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

// The same figure from the kept balances, whose rows hold every dated line
// of their keys, so that a busy stock's lines are not read one by one:
// their closing over the stock's keys, the left-out document's lines of
// the stock taken off (a line without a number or code is left out with
// it where the other one matches, as the ledger's condition leaves it
// out), and for a batch its undated lines added. An item without batches
// is read so only when no kept row of it has a line after the date (its
// latest date is never earlier than its lines'); otherwise by the ledger
// as before, in the same statement. Branches (k, figure) to be added up.
QString keptBranches(db::Connection& c, int k, const QString& store, const StockWant& want, const QDate& date,
                     const QString& leaveOutBill, const QString& leaveOutTc, QVariantList& binds)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    const QString select = QStringLiteral("select %1, ").arg(k);
    // The stock's kept rows, whose keys are the lines' own spellings as
    // plain text: compared as the ledger's text compares.
    const auto keptRows = [&](const char* b) {
        const auto equals = [&](const char* column) {
            const QString name = QLatin1String(b) + QLatin1Char('.') + QLatin1String(column);
            return pg ? QStringLiteral("lower(%1) = lower(?)").arg(name)
                      : QStringLiteral("%1 = ? collate %2").arg(name, QLatin1String(db::kTextCollation));
        };
        QString sql = QStringLiteral(" from %1 %2 where ").arg(QLatin1String(kStockBalanceTable), QLatin1String(b))
                      + equals("icode") + QStringLiteral(" and ") + equals("gcode");
        binds << want.code.trimmed() << store.trimmed();
        if (want.batchWise) {
            sql += QStringLiteral(" and ") + equals("batch");
            binds << want.batch.trimmed();
        }
        return sql;
    };
    // An item's kept row that may hold a line after the date.
    const auto later = [&] {
        const QString sql = QStringLiteral("exists (select 1") + keptRows("l")
                            + QStringLiteral(" and (l.lastdate is null or l.lastdate >= ?))");
        binds << endOfDay(date);
        return sql;
    };
    QString sql = select + QStringLiteral("sum(b.closing)") + keptRows("b");
    if (want.batchWise) {
        sql += QStringLiteral(" union all ") + select + stockLineSum() + stockLines(c, store, want, binds)
               + QStringLiteral(" and StoreBillTr.storedate is null");
    } else {
        sql += QStringLiteral(" and not ") + later();
        // Each piece on its own: the binds follow the text's order.
        sql += QStringLiteral(" union all ") + ledgerBranch(c, k, store, want, date, leaveOutBill, leaveOutTc, binds);
        sql += QStringLiteral(" and ") + later();
    }
    if (leavesOut(leaveOutBill, leaveOutTc)) {
        for (const bool numbered : {true, false}) {
            sql += QStringLiteral(" union all ") + select + QLatin1Char('-') + stockLineSum()
                   + stockLines(c, store, want, binds);
            if (numbered) {
                sql += QStringLiteral(" and StoreBillTr.billno = ?");
                binds << leaveOutBill.trimmed();
            } else {
                sql += QStringLiteral(" and StoreBillTr.billno is null");
            }
            sql += QStringLiteral(" and (StoreBillTr.tc = ? or StoreBillTr.tc is null)");
            binds << leaveOutTc.trimmed();
            if (!want.batchWise) {
                // Its undated lines are not in an item's figure.
                sql += QStringLiteral(" and StoreBillTr.storedate < ?");
                binds << endOfDay(date);
                sql += QStringLiteral(" and not ") + later();
            }
        }
    }
    return sql;
}

// The branches of the k-th stock. A blank store or batch is the ledger's
// alone: a kept key holds a missing text and a blank one together.
QString stockBranches(db::Connection& c, bool kept, int k, const QString& store, const StockWant& want,
                      const QDate& date, const QString& leaveOutBill, const QString& leaveOutTc, QVariantList& binds)
{
    if (kept && !store.trimmed().isEmpty() && !want.code.trimmed().isEmpty()
        && (!want.batchWise || !want.batch.trimmed().isEmpty()))
        return keptBranches(c, k, store, want, date, leaveOutBill, leaveOutTc, binds);
    return ledgerBranch(c, k, store, want, date, leaveOutBill, leaveOutTc, binds);
}

} // namespace

double availableStock(db::Connection& c, const QString& store, const StockWant& want, const QDate& date,
                      const QString& leaveOutBill, const QString& leaveOutTc)
{
    QVariantList binds;
    const QString sql = stockBranches(c, keptBalancesServe(c), 0, store, want, date, leaveOutBill, leaveOutTc, binds);
    double there = 0;
    for (db::Recordset rs = query(c, sql, binds); !rs.eof(); rs.moveNext())
        there += common::toDouble(rs.value(1));
    return there;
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
    for (int start = 0; start < firstOf.size(); start += kStocksPerRead) {
        QStringList branches;
        QVariantList binds;
        for (int k = start; k < std::min<int>(int(firstOf.size()), start + kStocksPerRead); ++k)
            branches << stockBranches(c, kept, k, store, lines.at(firstOf.at(k)), date, leaveOutBill, leaveOutTc, binds);
        for (db::Recordset rs = query(c, branches.join(QStringLiteral(" union all ")), binds); !rs.eof();
             rs.moveNext()) {
            const StockWant& w = lines.at(firstOf.at(rs.value(0).toInt()));
            there[stockKey(w)] += common::toDouble(rs.value(1));
        }
    }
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
            return StockShortage{i, w.code.trimmed(), w.batch.trimmed(), w.batchWise, left, taken.value(k), date};
    }
    return std::nullopt;
}

QString shortageMessage(const StockShortage& s)
{
    return shortageText(s.code, s.batch, s.batchWise, s.available, s.on);
}

} // namespace posting
