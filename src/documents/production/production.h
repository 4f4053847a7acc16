#pragma once
// The production documents (issue to factory FI, receipt from factory FR,
// issue for assembling IA, receipt from job work JR) as their window hands
// them to the store: header in StoreBill, lines in the stock ledger
// StoreBillTr, bill heads in StoreBillHd and, for a receipt from job work,
// its voucher; each save and delete in one transaction.
#include "billing/billdoc.h"
#include "posting/voucher.h"

namespace db { class Connection; }

namespace production {

// The four kinds the window serves.
bool isProductionKind(const QString& tc);
// "I" for the issues (FI, IA), "R" for the receipts (FR, JR).
QString productionRi(const QString& tc);

// The next number of a kind: the greatest number of the kind that begins
// with the series (every number when it is blank), in text order, with its
// numeric tail raised; empty when the kind or series has none yet.
QString nextProductionNumber(const QString& tc, const QString& series = QString(), db::Connection* conn = nullptr);

// The voucher lines of a receipt from job work: the party credited with the
// net, the job account debited with the amount after discount, one line per
// amount head that names a ledger. vcode on every line.
VoucherLines jobWorkVoucher(const billing::BillDoc& doc, const QString& vcode);

enum class SaveOutcome { Saved, NumberTaken };

// Writes the document in one transaction: a new document's number is
// tested under the kind's lock (no store document may hold it already), the stock moves through the posting core
// (material issued out of the login store, product received into it, every
// batch issued held against its stock), and a receipt from job work posts
// its voucher. A refusal (common::Refusal, posting::StockRefused) or any
// failure raises and leaves the database as it was.
SaveOutcome saveProduction(billing::BillDoc& doc, db::Connection* conn = nullptr);

// Reads a saved document back.
bool readProduction(const QString& billNo, const QString& tc, billing::BillDoc& doc, db::Connection* conn = nullptr);

// The store a saved document moved its stock in (blank when none).
QString productionStore(const QString& billNo, const QString& tc, db::Connection* conn = nullptr);

// Deletes a saved document in one transaction: its voucher (balances put
// back), lines, heads and header; refused when the stock it received has
// been issued since. False after the message when refused.
bool deleteProduction(const QString& billNo, const QString& tc, db::Connection* conn = nullptr);

} // namespace production
