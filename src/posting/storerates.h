#pragma once
// Rates that the store entry forms propose for a line: a supplier's last
// rate, the vendor or item-master purchase rate, a batch's purchase cost,
// the rate of an internal issue by its document type's setting, and the
// cost of an issue valued against the receipts still in stock. Read only.
#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace first {

// Rate of the supplier's latest purchase (PU or OI) of the item (latest
// date, then highest bill number); 0 and found false when there is none.
double getLastSupplierRate(const QString& item, bool& found, const QString& unused, const QString& supplier,
                           db::Connection* conn = nullptr);
// Vendor rate, else item-master prate, else MRP.
double getPurchaseRate(const QString& item, const QString& account, db::Connection* conn = nullptr);
// Vendor rate, else item-master prate, else rate.
double getOrderItemRate(const QString& item, const QString& account, db::Connection* conn = nullptr);
// Purchase cost per unit of a batch with tax (PU and OI lines of every
// store; a line without its amount counts its quantity times its rate; a
// batch never purchased, its receipts from production); 0 and found false
// without any, or when they sum to no quantity.
double getBatchPurchaseValue(const QString& item, bool& found, const QString& unused, const QString& batch,
                             db::Connection* conn = nullptr);
// Rate of an issue by the setting of its tc (0 MRP, 1 purchase rate, 2
// average purchase rate, others 0).
double getIssueRate(const QString& batch, const QString& item, const QString& tc, db::Connection* conn = nullptr);
// The setting key holding the issue-rate mode of a tc; empty for others.
QString issueRateSettingKey(const QString& tc);
double getItemMrpRate(const QString& item, db::Connection* conn = nullptr);
double getItemPurchaseRate(const QString& item, db::Connection* conn = nullptr);
// The rate a batch was bought at: the latest rate of the live goods receipts
// of the store that brought it (any batch for an item kept without
// batches), else the item's purchase rate.
double getBatchPurchaseRate(const QString& item, const QString& batch, const QString& store,
                            db::Connection* conn = nullptr);
// Average cost per unit of an issue of qty taken from the oldest of the
// receipts that make up the stock on hand at the end of docDate (login
// store, leaving out the document being saved: of that tc only when one is
// given, since a receipt of another kind may carry the same number). A balance below qty shows
// "Qty is greater then balance" and gives 0 (and sets balanceShort when
// given); receipts that cannot cover the issue give 0 with done false.
double valueIssueFromReceipts(const QString& item, double qty, const QString& leaveOutTc, bool& done,
                              const QString& leaveOutBill, const QDate& docDate, db::Connection* conn = nullptr,
                              bool* balanceShort = nullptr);

} // namespace first
