#pragma once
// The settings getter over the cache, and the price an entry form proposes
// for an item line.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace vqCOMMON {

// The setting's value from the settings cache (untrimmed); the default when
// the default is not blank and the value is missing or blank. A code found
// in the cache is appended to usedCodes (once per read).
QString getTunVal(const QString& code, const QString& defaultValue = QString(), QStringList* usedCodes = nullptr);

// Rate kind of a transaction code: 0 MRP (the default), 1 "DR"/"JR",
// 2 "PE"/"PO"/"PR" purchase rate, 3 "II"/"IR" rate.
short getTcRateKind(const QString& tc);

// The item master's price of a rate kind (0 mrp, 2 prate, 3 rate), or its
// rate when that is not above 0; 0 for an unknown item.
double getItemMasterRate(const QString& itemCode, short rateKind, db::Connection* conn = nullptr);

// The price proposed for a line: without a batch the item master's price of
// the code's rate kind; with a batch 0 unless the kind is MRP, then the
// highest MRP the batch was received or opened with, else the item's MRP.
double getItemMrp(const QString& batchNo, const QString& itemCode, const QString& tc, db::Connection* conn = nullptr);

} // namespace vqCOMMON
