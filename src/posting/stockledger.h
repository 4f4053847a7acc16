#pragma once
// The stock ledger StoreBillTr: writing and removing a document's rows, and
// the sign with which a row's quantity counts in a stock sum.
#include "posting/itemtr.h"

#include <QString>

namespace db { class Connection; }

namespace vqCOMMON {

// Rewrites the StoreBillTr rows of one document from its lines: the old rows
// of the document (for "IO"/"CO" the item's rows of that code; for "OI"
// none) are deleted, then one row per line is written with sno 1, 2, ...
// Every row takes the first line's transaction code, which is also stored
// into tc. Runs in the caller's transaction, or in its own when there is
// none, so a failure leaves the ledger as it was: the user is told, the
// error logged, and vb::Error 1122 "Error in Saving Store Entry" raised.
// An empty list raises error 9 before anything is written.
// The rows are written by the stock writer (posting/stockwriter.h), so the
// stock rules hold here for every document kind (posting/stockguard.h):
// a line quantity of a one-way code that is not above zero or has too many
// decimals, a stock the change leaves below zero on any day from the
// change's first day on, or an issued batch past its expiry, raises
// posting::StockRefused with its message; nothing is shown then, and the
// caller's transaction rolls the whole save back. An issued batch line is
// stored with its batch's own expiry (posting::takeBatchExpiries).
bool postItemVoucher(const ItemLines& lines, QString& tc, db::Connection* conn = nullptr);

// Fills a line record from the columns of its loaded ledger row (by
// lower-case name) and carries them all, so that a document saved again
// keeps every column its window does not hold; the save then sets what the
// window does hold.
void takeStoredLine(itemtr& t, const QVariantMap& stored);

// Removes the rows of one document (billNo, tc); for "OI" the item's opening
// rows of the login store, for "IO" the item's opening rows of every store.
// Through the stock writer: what was issued from them since must still be
// there, or posting::StockRefused is raised. Blank keys are refused with a
// message and false.
bool deleteItemVoucher(const QString& billNo, const QString& tc, const QString& itemCode,
                       db::Connection* conn = nullptr);

// The stock factor of a StoreBillTr row as an SQL expression in parentheses:
// direction blank the full sign (R and S +1, I -1, others 0), "R" receipts
// only, "I" issues only; a cancelled row counts 0. Any other direction gives
// an empty text. The query must name StoreBillTr without an alias.
QString getStockSignSql(const QString& direction = QString());

} // namespace vqCOMMON
