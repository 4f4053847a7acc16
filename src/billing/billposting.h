#pragma once
// The voucher of a bill: party, sales or purchase accounts, bill heads,
// sales tax, excise, cess, supplier and freight lines.
#include "billing/billdoc.h"
#include "posting/voucher.h"

namespace db { class Connection; }

namespace billing {

// Accounts the posting needs that settings or the user supply; the form
// asks for missing ones before the save starts.
struct PostingAccounts {
    QString salesTax;       // "sylmpustax"
    QString excise;         // "sylmpuex"
    QString cess;           // "sylmpucs", else the excise account
    QString supplierPurchase; // "syissuppac"
    bool perAccount = false;  // "syimsapuac" Y
    bool detailed = false;    // per-account, or SA/SR with "syisdiffvc"
};

// The settings of the posting as they stand now.
PostingAccounts postingAccounts(const QString& tc);

// True for the bill types that post (SA, PU, SR, PR).
bool postsToAccounts(const QString& tc);

// The voucher lines of the bill (voucherCode on every line).
VoucherLines buildBillVoucher(const BillDoc& doc, const PostingAccounts& acc, const QString& voucherCode,
                              db::Connection& conn);

// Builds and saves the bill's voucher (and its credit note code column);
// raises when the voucher writer refuses it.
void postBill(BillDoc& doc, db::Connection& conn);

// Posts a credit note (tc "CN"): the party credited, the credit account
// debited. A blank number takes the next after the highest "CN" bill number
// ("C0001" for the first; C9999 is followed by C10000); a next number that
// is in use already raises rather than replacing that note. Answers the
// note's number.
QString postCreditNote(const QString& noteNo, const QString& party, double amount, const QString& billno,
                       const QDate& date, const QString& creditAccount, db::Connection& conn);

// With automatic credit notes on a sale: when the party's sales-tax row
// earns credit, posts the note of its percentage of the gross total (whole
// units, halves to even) under the bill's note number and keeps the number
// on the bill row. Run by postBill.
void postPartyCreditNote(BillDoc& doc, db::Connection& conn);

// With the payment mode offered: removes the bill's earlier cash voucher and,
// for a cash bill, saves a cash receipt (CR) or payment (CP) of the final
// amount between the "syispaylc" account and the party, keeping its code on
// the bill row. Run by postBill.
void postCashVoucher(const BillDoc& doc, db::Connection& conn);

} // namespace billing
