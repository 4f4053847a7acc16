#pragma once
// The vouchers of store bills that move money: a posted goods receipt (PU)
// or purchase return (PR), and a counter sale (SA) or its return (SR). Each
// is built from the bill's StoreBill header and saved in accounts through the
// voucher writer, keyed by the bill's number and code, so that the ledgers,
// the trial balance and the outstanding read it. Run inside the saving
// transaction of the bill; failures raise vb::Error and write nothing.
#include "posting/voucher.h"

#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace posting {

// True for the codes whose store bills post a voucher here.
bool storeBillPostsVoucher(const QString& tc);

// The voucher lines of the posted bill (empty when no header is stored).
//  PU: the purchase account debited with the goods and the charges, the tax
//      category's ledger (else the purchase tax account, else the purchase
//      account) with the tax, the excise and cess accounts with theirs; the
//      supplier credited with the net amount. PR the same, sides exchanged.
//  SA: the party debited with the net amount, the sales account credited
//      with the amount, the tax category's ledger with the tax and "RO" with
//      the round-off. SR the same, sides exchanged.
// A negative amount goes to the other side as a positive one.
VoucherLines storeBillVoucher(db::Connection& c, const QString& billNo, const QString& tc);

// Saves (or replaces) the bill's voucher in accounts and the ledger balances.
void postStoreBillVoucher(db::Connection& c, const QString& billNo, const QString& tc);

// Removes the bill's voucher from accounts, its amounts out of the balances.
void removeStoreBillVoucher(db::Connection& c, const QString& billNo, const QString& tc);

// Bills saved before their kind posted a voucher: every stored receipt,
// purchase return, counter sale and return that is not cancelled and has no
// voucher gets one, all in one transaction. A bill whose accounts are not in
// the ledger master is left as it is and named in skipped. Run twice, the
// second run posts nothing.
struct MissingVouchers {
    int posted = 0;
    QStringList skipped;   // "PU GRA0000001: the ledger code XYZ does not exist"
};
MissingVouchers postMissingStoreVouchers(db::Connection& c);

} // namespace posting
