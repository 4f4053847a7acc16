#pragma once
// Purchase returns of the bill family: a return of goods to the supplier
// kept in StoreBill, its stock lines in StoreBillTr and its heads in
// StoreBillHd, numbered by the login store's purchase-return prefix. The
// form gathers the return; the work is done here, each job in one
// transaction.
#include "billing/billdoc.h"
#include "billing/billwriter.h"
#include "billing/Bills.h"
#include "billing/FRMPENDINGORDER.h"

#include <QString>

namespace db { class Connection; }

namespace purchasereturn {

// The next number of the login store's purchase-return series (posted
// returns and returns awaiting approval both count); empty when the store
// has no prefix. Inside a transaction the series stays locked until it ends.
QString nextReturnNumber(db::Connection* conn = nullptr);

// Saves the return in one transaction: the number (a new return numbered
// from the store series takes the next free one when another desk saved
// its number first; a typed number already saved answers NumberTaken and
// writes nothing), the lines of each item and batch checked together
// against the stock as it is then, header, stock lines, heads and vouchers.
// A return that takes more than a batch holds raises posting::StockRefused;
// any failure raises and leaves the database as it was.
billing::SaveResult savePurchaseReturn(billing::BillDoc& doc, db::Connection* conn = nullptr);

// Reads a saved return (doc is marked as a store document).
bool readPurchaseReturn(const QString& billNo, billing::BillDoc& doc, db::Connection* conn = nullptr);

// Deletes a return in one transaction: its own voucher, its own cash
// voucher, header, stock lines (the stock comes back) and heads. Entries
// of another document are never touched. Refusals show their message and
// answer false with nothing changed.
bool deletePurchaseReturn(const QString& billNo, db::Connection* conn = nullptr);

// Moves a return to a new number in one transaction: its header, stock
// lines, heads and its own voucher entries; nothing of another document.
// False with message set when refused (blank or used number, missing
// return, another store's return).
bool renumberPurchaseReturn(const QString& oldNo, const QString& newNo, QString& message,
                            db::Connection* conn = nullptr);

// What a return may take back against a purchase order: per item and batch
// the goods receipts of the login store that name the order, less what
// returns against it took. Lines with nothing left are left out; an item
// never received is never offered.
QList<billing::Bills::PendOrder> receivedOrderLines(const QString& orderNo, db::Connection* conn = nullptr);
// The same per order and item over the supplier's purchase orders, for the
// pending-order picker: received as ordered, returned as billed.
QList<billing::PendingOrderLine> receivedPartyOrders(const QString& acode, db::Connection* conn = nullptr);

} // namespace purchasereturn
