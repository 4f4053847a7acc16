#pragma once
// The document behind a voucher line of an account's ledger: the store's
// purchase and purchase-return forms for the documents the store keeps, the
// billing base's launchers for the others, the note form for debit and
// credit notes. Vouchers with no document form (payments, receipts,
// journals) open nothing.
#include <QString>

class QWidget;

namespace cmnform {

// Opens a new window on the document of the voucher (its own bill number
// when given, else the voucher code's) and returns it; nullptr when the
// transaction code has no document form or a guard stopped it.
QWidget* openVoucherDocument(const QString& tc, const QString& voucherCode, const QString& billNo);

} // namespace cmnform
