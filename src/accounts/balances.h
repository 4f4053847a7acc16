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
