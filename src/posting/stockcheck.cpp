#include "posting/stockcheck.h"

#include "common/text.h"
#include "platform/db/Connection.h"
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

// The sum of what the store holds of one line's stock, with its bound
// values: a batch over all dates, an item without batches up to the end of
// the date; by the stock key index.
QString availableSum(db::Connection& c, const QString& store, const StockWant& want, const QDate& date,
                     const QString& leaveOutBill, const QString& leaveOutTc, QVariantList& binds)
{
    QString sql = QStringLiteral("sum(StoreBillTr.qty * ") + vqCOMMON::getStockSignSql()
                  + QStringLiteral(") from StoreBillTr where ") + stockKeyEquals(c, QStringLiteral("StoreBillTr.icode"))
                  + QStringLiteral(" and ") + stockKeyEquals(c, QStringLiteral("StoreBillTr.gcode"));
    binds << want.code.trimmed() << store.trimmed();
    if (want.batchWise) {
        sql += QStringLiteral(" and ") + stockKeyEquals(c, QStringLiteral("StoreBillTr.codefld1"));
        binds << want.batch.trimmed();
    } else {
        // A line stamped late in the day belongs to it.
        sql += QStringLiteral(" and StoreBillTr.storedate < ?");
        binds << QDateTime(date.addDays(1), QTime(0, 0));
    }
    if (!leaveOutBill.trimmed().isEmpty() && !leaveOutTc.trimmed().isEmpty()) {
        sql += QStringLiteral(" and not (StoreBillTr.billno = ? and StoreBillTr.tc = ?)");
        binds << leaveOutBill.trimmed() << leaveOutTc.trimmed();
    }
    return sql;
}

} // namespace

double availableStock(db::Connection& c, const QString& store, const StockWant& want, const QDate& date,
                      const QString& leaveOutBill, const QString& leaveOutTc)
{
    QVariantList binds;
    const QString sql =
        QStringLiteral("select ") + availableSum(c, store, want, date, leaveOutBill, leaveOutTc, binds);
    return common::toDouble(c.scalar(sql, binds));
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
    for (int start = 0; start < firstOf.size(); start += kStocksPerRead) {
        QStringList branches;
        QVariantList binds;
        for (int k = start; k < std::min<int>(int(firstOf.size()), start + kStocksPerRead); ++k)
            branches << QStringLiteral("select %1, ").arg(k)
                            + availableSum(c, store, lines.at(firstOf.at(k)), date, leaveOutBill, leaveOutTc, binds);
        for (db::Recordset rs = query(c, branches.join(QStringLiteral(" union all ")), binds); !rs.eof();
             rs.moveNext()) {
            const StockWant& w = lines.at(firstOf.at(rs.value(0).toInt()));
            there.insert(stockKey(w), common::toDouble(rs.value(1)));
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
