#include "reports/stock/ValuedRate.h"

#include "common/dialect.h"

namespace stockrep {

QString taxFactorSql(const QString& taxColumn)
{
    return QStringLiteral("(100 + ") + common::sqlIsNull(taxColumn, QStringLiteral("0")) + QStringLiteral(") / 100.0");
}

double masterRateWithTax(double masterRate, double masterTaxp)
{
    return masterRate * (100 + masterTaxp) / 100;
}

ValuedRate valuedRate(double purchaseAmount, double purchaseQty, double inAmount, double inQty, double masterRate,
                      double masterTaxp)
{
    double rate = 0;
    if (purchaseQty != 0)
        rate = purchaseAmount / purchaseQty;
    else if (inQty != 0)
        rate = inAmount / inQty;
    if (rate > 0)
        return {rate, false};
    return {masterRateWithTax(masterRate, masterTaxp), true};
}

} // namespace stockrep
