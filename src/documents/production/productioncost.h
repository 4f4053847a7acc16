#pragma once
// What a receipt from factory brings into the store: each new batch takes
// the cost of what went into it and an expiry no later than the earliest
// expiry of the material batches issued for it. The receipt names the
// issues to factory it closes (StoreBill.pbillno, numbers separated by
// commas). Runs inside the saving transaction; shows nothing, raises
// common::Refusal.
#include "billing/billdoc.h"

#include <QDateTime>
#include <QStringList>

namespace db { class Connection; }

namespace production {

// The issue numbers a receipt names, trimmed, each once, in the order given.
QStringList closedIssueNumbers(const QString& text);

struct ProducedCost {
    QStringList issues;        // the issues to factory the receipt closes
    double materials = 0;      // value of the material those issues sent out
    double charges = 0;        // the receipt's amount heads (added or deducted by their side)
    double quantity = 0;       // quantity received, every line
    double rate = 0;           // cost per unit received, when issues are named
    QDateTime expiryCeiling;   // earliest expiry of the issued batches; invalid when none has one
};

// The cost of a receipt from factory. With issues named: (materials +
// charges) / quantity, materials valued at each issued batch's cost (as
// issuedBatchCost gives it), the same
// rate on every line. With none, nothing issued is known: each line is
// valued at its item's purchase rate plus the charges per unit. Refused
// when a named issue is not an issue to factory of the login store, or
// another receipt closed it already.
ProducedCost productionCost(const billing::BillDoc& doc, db::Connection& c);

// The cost per unit of a batch of the item as an issue to factory sends it
// out: the rates of its goods receipts, opening stock and receipts from
// factory in the store, else the item's purchase rate.
double issuedBatchCost(db::Connection& c, const QString& store, const QString& item, const QString& batch);

// The cost per unit a line of the item is valued at, by the rule above.
double producedLineRate(const ProducedCost& p, const QString& item, db::Connection& c);

// Sets the expiry, the rate (and amount) and, when it has none, the MRP of
// its item on every line of a receipt from factory before it is written,
// and the document's totals to the value of its lines: a blank expiry takes the ceiling; a
// typed one must be a real date, not before the document's date and not
// past the ceiling. Refused (naming the line) when no expiry is typed and
// no issued batch gives one.
void costProducedLines(billing::BillDoc& doc, db::Connection& c);

} // namespace production
