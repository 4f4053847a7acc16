#include "posting/stockcheck.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/storestock.h"

#include <QHash>
#include <cmath>

namespace posting {

namespace {

QString stockKey(const StockWant& w)
{
    return w.code.trimmed().toUpper() + QLatin1Char('\x1f')
           + (w.batchWise ? w.batch.trimmed().toUpper() : QStringLiteral("*"));
}

} // namespace

double availableStock(db::Connection& c, const QString& store, const StockWant& want, const QDate& date,
                      const QString& leaveOutBill, const QString& leaveOutTc)
{
    const bool leaveOut = !leaveOutBill.trimmed().isEmpty() && !leaveOutTc.trimmed().isEmpty();
    if (want.batchWise) {
        QString sql = QStringLiteral("select sum(StoreBillTr.qty * ") + vqCOMMON::getStockSignSql()
                      + QStringLiteral(") from StoreBillTr where StoreBillTr.icode = ? and StoreBillTr.gcode = ? and "
                                       "StoreBillTr.codefld1 = ?");
        QVariantList binds{want.code.trimmed(), store.trimmed(), want.batch.trimmed()};
        if (leaveOut) {
            sql += QStringLiteral(" and not (StoreBillTr.billno = ? and StoreBillTr.tc = ?)");
            binds << leaveOutBill.trimmed() << leaveOutTc.trimmed();
        }
        return common::toDouble(c.scalar(sql, binds));
    }
    first::StockLimits limits;
    if (leaveOut) {
        limits.leaveOutBill = leaveOutBill.trimmed();
        limits.leaveOutTc = leaveOutTc.trimmed();
    }
    return first::getItemStock(want.code.trimmed(), store.trimmed(), QDateTime(date, QTime(0, 0)), false, nullptr,
                               nullptr, limits, false, &c);
}

std::optional<StockShortage> findStockShortage(db::Connection& c, const QString& store, const QDate& date,
                                               const QList<StockWant>& lines, const QString& leaveOutBill,
                                               const QString& leaveOutTc, const StockHeldElsewhere& heldElsewhere)
{
    QHash<QString, double> there;   // per stock, read once
    QHash<QString, double> taken;   // by the lines above
    for (int i = 0; i < lines.size(); ++i) {
        const StockWant& w = lines.at(i);
        if (w.code.trimmed().isEmpty() || !(w.qty > 0))
            continue;
        const QString k = stockKey(w);
        if (!there.contains(k))
            there.insert(k, availableStock(c, store, w, date, leaveOutBill, leaveOutTc)
                                - (heldElsewhere ? heldElsewhere(w) : 0.0));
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
