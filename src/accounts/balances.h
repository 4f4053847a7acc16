#pragma once
// Maintenance of the billing base's balances: the opening-balance vouchers
// of the ledger master, the closing balances of the master, and the
// quantity balances of the items. Each runs in one transaction, so other
// users see the old figures until the new ones are all written.
#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace cmnform {

// Rewrites every opening-balance voucher ("OP") from the master's opbal and
// opbaldc (other side: the account of setting "sygnopbalac", default
// "DIFFOPBA"), then refreshes the master. A failure leaves everything as
// it was and reaches the caller.
void refreshOpeningBalances(const QString& masterTable, bool alsoItemsAndBills);

// Copies sub-groups into the master, recomputes every account's balance
// from accounts, copies group and sub-group into the voucher lines, reports
// lines of accounts missing from the master, and with alsoItemsAndBills
// recomputes the item balances and the party names of the bills. A step
// that fails is undone and skipped; the others run.
void refreshLedgerMaster(const QString& masterTable, bool alsoItemsAndBills);

// Recomputes the three quantity balances of every item from billtr:
// current (balance, balance2, balance3) or as of the end of `date`
// (tmpbal, tmpbal2, tmpbal3). Items without lines get 0.
void updateItemClosingBalances(bool current, const QDate& date, db::Connection* conn = nullptr,
                               bool showProgress = false);

} // namespace cmnform

namespace cmnform {

// Net quantity (receipts less issues) of an item over the lines of one
// account before the date's end (exactTime: before the date's own hour and
// minute): the account as party, or as the bills' sale account, with the
// consignment lines on request.
double getItemQtyBefore(const QString& icode, const QDateTime& date, bool exactTime, const QString& account,
                        bool bySaleAccount, bool withConsignment);

// The rate of the item's latest line of the transaction code (newest date,
// then highest bill number); 0 when there is none.
double getLastItemRate(const QString& icode, const QString& tc);

} // namespace cmnform
