#pragma once
// The one rule by which the stock reports put a rate on what a store holds:
// what was bought is valued with the tax paid on it; a store that bought
// nothing of an item values it at the rate it came in at (an issue's rate
// already carries the sending store's tax); an item that never came in at a
// rate falls back to the master's purchase rate with the item's tax, marked.
#include <QString>

namespace stockrep {

// (100 + tax) / 100 of a tax column, a missing tax counting 0.
QString taxFactorSql(const QString& taxColumn);

struct ValuedRate {
    double rate = 0;
    bool fromMaster = false;   // the "*" of the reports
};

// purchaseAmount is with tax; inAmount and inQty are the rated receipts from
// another store, whose rates carry their tax already (never a sale's return).
ValuedRate valuedRate(double purchaseAmount, double purchaseQty, double inAmount, double inQty, double masterRate,
                      double masterTaxp);

// The master's purchase rate with the item's tax.
double masterRateWithTax(double masterRate, double masterTaxp);

} // namespace stockrep
