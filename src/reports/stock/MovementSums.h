#pragma once
// The stock movement's sums over a store's ledger lines as one SQLite
// aggregate. The report sums a dozen figures per line (opening, received,
// issued, closing in both quantities, purchase amounts, the last purchase
// rate); as a dozen SQL sums SQLite spends most of the report evaluating
// them, while one function reads each line once.
//
//   vq_movement(qty, qty2, cancel, RI, tc, StoreDate, fromDate, amt, rate,
//               taxp, mrp, discp, billno, sno, documentCancelled)
// returns the figures packed in a blob; vq_movement_part(blob, i) reads
// figure i (MovementPart). Both follow the SQL they stand for: marks compare
// as the VQTEXT collation does, missing numbers count as 0, a line cancels
// when its cancel mark is "Y", and a date compares as SQLite compares the
// StoreDate column with a date text.
namespace db { class Connection; }

namespace stockrep {

enum MovementPart {
    mpOpening = 0, mpOpening2, mpReceived, mpReceived2, mpIssued, mpIssued2, mpClosing, mpClosing2,
    mpLineMrp, mpPurchaseRate, mpPurchaseAmount, mpOpeningNoRateQty, mpPurchaseQty,
    mpLastRate,   // null when no counted receipt
    kMovementParts
};

// Adds both functions to an SQLite connection (again is harmless); false on
// other engines or when SQLite refuses.
bool addMovementFunctions(db::Connection& c);

} // namespace stockrep
