#pragma once
// The bill writer: bill, billhd and billtr rows of one bill, its stock and
// its voucher, all in one transaction.
#include "billing/billdoc.h"
#include "common/updatebuilder.h"

namespace db { class Connection; class Recordset; }

namespace billing {

enum class SaveResult {
    Saved,
    NumberTaken,   // a new bill's typed number is saved already: nothing written
    Refused,       // refused before writing, the user told why: nothing written
};

// The next number of a bill series: the largest saved number of the bill
// type that begins with the series, compared as a number, raised by one
// (widened past all nines); empty when the series has no bill yet.
QString nextBillNumber(const QString& tc, const QString& series, db::Connection* conn = nullptr);

// Writes the bill and posts it. The number of a new bill is checked under
// the series lock inside the transaction. Any failure raises and leaves the
// database as it was (the caller's transaction, when it has one, decides).
SaveResult writeBill(BillDoc& doc, db::Connection* conn = nullptr);

// Reads a saved bill's header, heads and lines back (what the writer wrote).
bool readBill(const QString& billno, const QString& tc, BillDoc& doc, db::Connection* conn = nullptr);

// The head rows of a document into a head table (billhd, orderhd): its own
// heads, then the fixed excise, sales-tax and cess rows its frames carry.
void writeBillHeads(const BillDoc& doc, db::Connection& conn, const QString& table, const QString& ri);
// Reads them back; the fixed rows only tell which frames were saved.
void readBillHeads(BillDoc& doc, db::Connection& conn, const QString& table);
// The header fields bills and orders share, from a header row; a field the
// table lacks stays empty.
void readSharedHeadFields(db::Recordset& head, BillDoc& doc);
// A day as the header's text date columns keep it (dd/MMM/yyyy); empty for none.
QString storedDayText(const QDate& d);
// The shared fields as header columns, for the writers.
void addSharedHeadColumns(const BillDoc& doc, common::UpdateColumns& cols);
// Inserts a new document's header row into table, or updates its saved one.
void writeHeadRow(const QString& table, const BillDoc& doc, common::UpdateColumns& cols, db::Connection& conn);
// A stored date as the forms show it: none on or before 1 January 1900.
QDate readStoredBillDate(const QVariant& v);

} // namespace billing
