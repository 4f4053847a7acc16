#pragma once
// Stock of an item in a store, summed from its StoreBillTr lines with the
// stock sign (R and S +1, I -1, X, O and other flags 0, a cancelled line 0).
// No running figure is kept: each balance is one aggregate query, served by
// the (GCode, ICode, StoreDate) index the bootstrap makes.
//
// A day that bounds a sum counts up to the next midnight, so a line stamped
// 23:59:30 belongs to its day; a minute that bounds a sum counts to its end.
#include <QDateTime>
#include <QString>

namespace db { class Connection; class Recordset; }

namespace first {

// Optional limits of getItemStock; a blank one does not limit.
struct StockLimits {
    QString leaveOutBill;   // with leaveOutTc: that document's lines are left out
    QString leaveOutTc;
    QString account;        // acode
    QString purchaseBill;   // purcbillno
    QString extraCondition; // SQL written by the caller, joined with " and "
};

// Stock of the item in the store before the cut-off: with keepTime the
// moment given (to the minute), otherwise the end of the day (previousDay
// moves the day back one first, giving the stock before the day). The sums
// of qty2 and qty3 go to the optional outputs.
double getItemStock(const QString& item, const QString& store, const QDateTime& date, bool keepTime,
                    double* qty2 = nullptr, double* qty3 = nullptr, const StockLimits& limits = {},
                    bool previousDay = false, db::Connection* conn = nullptr);

// Balance beside an entry line: every date, leaving out the lines of the
// document number given; with a tc only that document's lines, since the
// series of two kinds can hand out the same number (a receipt numbered as
// the issue would otherwise drop out of the balance).
double getLineItemBalance(const QString& leaveOutBill, const QString& item, const QString& store,
                          const QString& leaveOutTc = QString(), db::Connection* conn = nullptr);

// Balance in the login store up to and including the minute given,
// optionally of one batch, leaving out a document number (of that tc only
// when a tc is given: another kind's document may carry the same number).
double getItemBalanceToDate(const QString& item, const QString& leaveOutTc, const QString& batch, const QDateTime& upTo,
                            const QString& leaveOutBill, db::Connection* conn = nullptr);

// Signed quantity of one document's lines (I -1, R and S +1, others 0).
double getBillQuantity(const QString& billNo, const QString& tc, db::Connection* conn = nullptr);

// Opens rs on the item ledger rows of the store from the start of `from` to
// the end of `to`, in ledger order; R, I and S lines only, cancelled ones
// included.
void loadItemLedgerRows(db::Recordset& rs, const QString& store, const QString& item, const QDate& from,
                        const QDate& to, const QString& extraCondition = QString(), db::Connection* conn = nullptr);

} // namespace first
