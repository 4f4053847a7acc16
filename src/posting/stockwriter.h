#pragma once
// The one writer of the stock ledger (StoreBillTr). Every path that puts,
// changes, cancels or takes out a document's stock rows comes here: the
// document windows' saves, approvals, cancellations and deletions, the
// item master's opening balance, production and job work. It reads what
// the document held before by itself, writes, and holds every rule of
// posting/stockguard.h, for every transaction code alike:
// - quantity: finite, above zero on a line that moves stock, within the
//   item decimals;
// - expiry: no batch leaves the store past the expiry its receipt gave it,
//   whatever expiry the line carries (the line is stored with the batch's);
// - stock: no store, item and batch it takes from is below zero on any day
//   from the change's first day on.
// A kind is spared a rule only by a named exception below. It runs inside
// the caller's transaction (its own when there is none); a refusal raises
// StockRefused and leaves the ledger as it was. The order in which a save
// takes its locks around it, and what a save lost to a deadlock does:
// posting/saverun.h.
#include "posting/itemtr.h"
#include "posting/sqlwriter.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace posting {

// The rules a kind may be spared, each only through stockRuleException.
enum class StockRule {
    PositiveQuantity,   // a line that moves stock holds more than zero
    UnexpiredIssue,     // no batch leaves the store after its expiry
};

// The reason a transaction code is spared a rule, or empty when the rule
// holds for it (the default for every code). The named exceptions:
// - a purchase return ("PR") sends expired batches back to their supplier:
//   that is what it is for.
QString stockRuleException(StockRule rule, const QString& tc);

enum class StockChange {
    Replace,   // the document's rows become its lines (none: taken out)
    Remove,    // the document's rows are taken out
    Cancel,    // the document's rows are kept at zero (their figures in orgqty, orgamt)
    Add,       // the lines are added beside the document's rows (opening
               // stock entered item by item)
    Renumber,  // the document's rows take the number newBillNo
    Redate,    // the document's rows take the date newDate: the stock rule
               // holds on every day from the earlier of the two
};

struct StockDocument {
    QString billNo;
    QString tc;
    // Opening rows are kept by item: the item's rows of the code, whatever
    // their number; with a store, only that store's.
    QString itemCode;
    QString store;
    StockChange change = StockChange::Replace;
    // Replace: the lines in order, numbered 1, 2, ... Batch lines that
    // leave the store take their batch's expiry here.
    ItemLines lines;
    // Replace, optional: the rows as the caller built them (an approval
    // copies its pending lines), one per line; without them each line is
    // written as the ledger writes a line.
    QList<Row> rows;
    // Cancel: more columns kept and zeroed beside qty and amt.
    QString cancelKeep;
    QString cancelZero;
    // Renumber: the new number; Redate: the new date.
    QString newBillNo;
    QDateTime newDate;
    // Optional: an inserter made before the caller's transaction, so its
    // statements are freed after a rollback.
    RowInserter* inserter = nullptr;
};

// Writes the document's stock rows and holds the rules (see above).
void writeStockDocument(db::Connection& c, StockDocument& doc);

// The rules of quantity and expiry on lines before anything is written
// (the quantity rule for every line; the batch expiries taken from their
// receipts). writeStockDocument runs them itself; a save that wants its
// refusal before writing its header may run them first.
void holdLineRules(db::Connection& c, ItemLines& lines);

} // namespace posting
