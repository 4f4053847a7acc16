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

// The expiry report's sums per item and batch as one SQLite aggregate, on
// the same terms:
//   vq_expiry(qty, cancel, RI, tc, mrp, Expdt, billno, acode, pbillno)
// and vq_expiry_part(blob, i) reads figure i (ExpiryPart): the balance, the
// highest MRP of the receipt lines ('PU', 'CO', 'OI'; 0 for the others), the
// earliest expiry of those lines, and the lowest and highest document number
// and supplier of the purchase lines ('PU') and the highest supplier's bill
// number (pbillno, the line's header's) of those, null when there is none. Texts
// and dates keep SQLite's own order without collation, as min() and max()
// of a CASE give them.
enum ExpiryPart { epBalance = 0, epRate, epExpiry, epFirstDoc, epLastDoc, epFirstVendor, epLastVendor, epPartyBill,
                  kExpiryParts };

bool addExpiryFunctions(db::Connection& c);

// The valuation's last rate of an item as one SQLite aggregate:
//   vq_last_rate(moment, rate, qty, amt)
// takes the line of the latest moment (null: the line does not count), of
// those the one of the higher rate, and gives its amount over its quantity,
// else its rate; null when no line counts. Moments compare as max() of a
// CASE compares them.
bool addLastRateFunction(db::Connection& c);

} // namespace stockrep
