#pragma once
// Posting of approved documents: the pending twin tables copied into the
// posted tables. None opens a transaction of its own: each runs inside the
// caller's (the approval, or the save of a document whose code has no path),
// and every failure reaches the caller as a raised vb::Error, so a caller's
// rollback leaves the document pending and nothing posted.
//
// A posted document keeps the store it was entered in (the pending header's
// gcode), whoever approves it.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace first {

// The store's routine that gives a goods receipt its unit tags, registered
// under this name at start-up. Arguments: the receipt's number, its code,
// its lines (each a list of item, batch, quantity and store date, in line
// order) and the connection (a void*) whose transaction it joins.
inline constexpr const char* kReceiptTagsCallback = "first.createReceiptTags";

// Goods receipt (PU) or purchase return (PR): VQStore_SBillDoc and its lines
// into StoreBill and StoreBillTr, with the unit tags of a goods receipt. A
// refused or failed save shows "Purchase could not be saved" and raises 1122.
void approveGrnDocument(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);
// Indent (II): INDENTM_DOCUMENT/INDENTTR_DOCUMENT into INDENTM/INDENTTR, the
// pending header marked 1 first. The code given is not used. No header:
// "Indent could not be saved" and error 1122.
void approveIndentDocument(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);
// Purchase order (PE): DocOrder/DocOrdertr into OrderM/Ordertr, then poStatus
// 1. No pending header: nothing is done.
void approveOrderDocument(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);
// Issue to (SI) or receipt from (RS) another store: the header and the lines
// of the document's own direction into StoreBill/StoreBillTr, then Status 1.
void approveStoreIssue(const QString& tc, const QString& billNo, db::Connection* conn = nullptr);

// Stock check of a pending purchase return before approval: true (after a
// message naming the item, batch and available quantity) when a line
// returns more than its store holds; false when every line passes or the
// code is not PR. The store is the document's own. Call it inside the
// approving transaction: it locks the stock of every item it reads, so a
// second approver waits until this approval has committed.
bool checkApprovalStock(const QString& billNo, const QString& tc, db::Connection* conn = nullptr);

// Holds the lock of one item's stock in one store until the open transaction
// ends (PostgreSQL; SQLite's write transaction keeps writers apart itself).
void lockItemStock(const QString& store, const QString& item, db::Connection* conn = nullptr);
// Locks the stock of several items, each once and in one order whatever the
// order of the lines, so two saves naming the same items wait rather than
// deadlock.
void lockItemsStock(const QString& store, const QStringList& items, db::Connection* conn = nullptr);

} // namespace first
