#pragma once
// Cancellation and deletion of store documents. A cancelled document keeps
// its rows: its live quantities and amounts move to keep-columns and become
// 0, and the header records who cancelled it, when and why. A document that
// is already cancelled is refused (its kept values stay as they were).
//
// Each routine takes the document number, its transaction code, the reason
// and whether to run in a transaction of its own (false: the caller's). It
// returns true when cancelled, false after a message when refused; a failed
// statement rolls back what the routine began, shows the error and raises
// vb::Error 1122 "Error in Saving Transaction".
#include <QString>

namespace db { class Connection; }

namespace vqCOMMON {
// Posted store documents (StoreBill, StoreBillTr, StoreBillHd) and their
// pending twins.
bool cancelStoreBill(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                     db::Connection* conn = nullptr);
} // namespace vqCOMMON

namespace first {

// Cash sale or return (SA, SR): the bill, its lines and its voucher.
bool cancelSaleReceipt(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                       db::Connection* conn = nullptr);
// Pending goods receipt or purchase return: status 2.
bool cancelUnapprovedReceipt(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                             db::Connection* conn = nullptr);
// Pending issue to or receipt from another store.
bool cancelStoreIssue(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                      db::Connection* conn = nullptr);
// Indents II (with IR) and ID (with RD), pending and posted.
bool cancelIndent(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                  db::Connection* conn = nullptr);
// Purchase orders, pending and posted.
bool cancelPurchaseOrder(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                         db::Connection* conn = nullptr);

// Deletes a posted store document: its voucher (balances put back), header,
// stock lines and bill heads; for a sale bill (SA) also its challan links and
// scheme rows as the settings say. One transaction on every engine. False
// when refused or failed, after the messages; nothing is changed then.
// seriesLock, when given, is the number series lock the kind's saves hold:
// taken after the stock locks, as they take it. Lost to another desk in a
// transaction of its own, it runs again; inside the caller's, the conflict
// goes up to the caller, whose whole save runs again.
bool deleteStoreBill(const QString& billNo, const QString& tc, const QString& voucherCode,
                     db::Connection* conn = nullptr, const QString& seriesLock = QString());

} // namespace first
