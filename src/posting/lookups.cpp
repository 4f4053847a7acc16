/*
 * Reads a setting out of the global cache and proposes an item's price for an entry line.
 * getItemMrp has getTcRateKind turn the transaction code into a rate kind, then takes the batch's
 * own MRP from StoreBillTr or falls back to getItemMasterRate, which reads the item master. The
 * connection passed in may be null; connectionOr settles which one is used.
 */
#include "posting/lookups.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "posting/sqlwriter.h"

namespace vqCOMMON {

QString getTunVal(const QString& code, const QString& defaultValue, QStringList* usedCodes)
{
    QString result;
    if (const common::syprop* p = gSettings.find(code)) {
        // A cached code counts as used even when its value is blank and the default is returned.
        if (usedCodes)
            usedCodes->append(code);
        result = p->varval;
    }
    if (!defaultValue.trimmed().isEmpty() && result.trimmed().isEmpty())
        result = defaultValue;
    return result;
}

short getTcRateKind(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("DR") || t == QLatin1String("JR"))
        return 1;
    if (t == QLatin1String("PE") || t == QLatin1String("PO") || t == QLatin1String("PR"))
        return 2;
    if (t == QLatin1String("II") || t == QLatin1String("IR"))
        return 3;
    return 0;
}

double getItemMasterRate(const QString& itemCode, short rateKind, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = posting::query(c, QStringLiteral("select mrp, rate, prate from MediMast where code = ?"), {itemCode});
    if (rs.eof())
        return 0;
    double v = 0;
    switch (rateKind) {
    case 0: v = common::toDouble(rs.value(0)); break;
    case 2: v = common::toDouble(rs.value(2)); break;
    case 3: v = common::toDouble(rs.value(1)); break;
    default: break;
    }
    // Kind 1 has no case, so v stays 0 and the rate is returned; likewise an mrp of 0 beside a
    // rate of 40 gives 40.
    return v > 0 ? v : common::toDouble(rs.value(1));
}

double getItemMrp(const QString& batchNo, const QString& itemCode, const QString& tc, db::Connection* conn)
{
    const short kind = getTcRateKind(tc);
    if (batchNo.trimmed().isEmpty())
        return getItemMasterRate(itemCode, kind, conn);
    if (kind != 0)
        return 0;
    db::Connection& c = common::connectionOr(conn);
    const double mrp = common::toDouble(
        c.scalar(QStringLiteral("select max(mrp) from StoreBillTr where icode = ? and codefld1 = ? and tc in ('PU','OI')"),
                 {itemCode, batchNo}));
    if (mrp != 0)
        return mrp;
    return getItemMasterRate(itemCode, 0, conn);
}

} // namespace vqCOMMON
