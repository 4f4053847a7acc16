#pragma once
// Document launchers of the billing base: each turns a voucher code or a bill
// number into the bill number of a document, opens a new window of its form
// on it (or on a new document when there is none) and returns at once.
#include <QDate>
#include <QString>

class QWidget;

namespace cmnform {

// The bill number: the given one when not blank, else that of the voucher's
// first line in accounts (blank when none); no lookup for two blanks.
QString billNoOfVoucher(const QString& voucherCode, const QString& billNo);

QWidget* openSaleBill(const QString& voucherCode, bool fromLedger, const QString& billNo,
                      const QString& lastSeries = {}, const QString& lastSupplier = {},
                      const QString& lastAccount = {}, const QDate& lastBillDate = QDate(1899, 1, 1),
                      const QString& lastSaleAccount = {});
// The purchase bill of the billing base (bill), not a store goods receipt.
QWidget* openPurchaseBill(const QString& voucherCode, bool fromLedger, const QString& billNo);
QWidget* openPurchaseReturnBill(const QString& voucherCode, bool fromLedger, const QString& billNo);
QWidget* openSaleReturnBill(const QString& voucherCode, bool fromLedger, const QString& billNo);
// These three open the number given, with no lookup.
QWidget* openChallanReceiptBill(const QString& billNo, bool fromLedger);
QWidget* openConsignmentSaleBill(const QString& billNo, bool fromLedger);
QWidget* openChallanSaleBill(const QString& billNo, bool fromLedger);

// Forms of the production, order and barcode sale entry: the document is
// loaded at once when a voucher code is given.
QWidget* openProductionReceipt(const QString& voucherCode, bool fromLedger, const QString& billNo);
QWidget* openProductionIA(const QString& voucherCode, bool fromLedger, const QString& billNo);
QWidget* openIssueReceiptForm(const QString& voucherCode, bool fromLedger, const QString& billNo, const QString& tc,
                              const QString& formType);
QWidget* openIssueReceiptBill(const QString& voucherCode, bool fromLedger, const QString& billNo, const QString& tc,
                              const QString& formType);
QWidget* openSaleOrder(const QString& voucherCode, bool fromLedger, const QString& billNo, const QString& lastSeries,
                       const QString& lastSupplier, const QString& lastAccount, const QDate& lastBillDate,
                       const QString& lastSaleAccount, const QString& tc);
QWidget* openBarcodeSaleBill(const QString& voucherCode, bool fromLedger, const QString& billNo,
                             const QString& remarks, const QString& lastBill, const QString& lastBillRemarks);

// The debit and credit note forms of the bill-wise adjustment (no entry of
// their own yet): the note of a voucher code (its number in noteNo), or a
// new note for the party; shown modally when asked.
QWidget* openVoucherByTc(const QString& tc, QString& noteNo, const QString& voucherCode, const QString& party,
                         const QString& supplier, bool modal, bool fromLedger);
QWidget* openNewDrCrNote(const QString& party, const QString& reference, const QString& tc, const QString& supplier);

// Registers the launchers by name (their callers reach them through the
// callback registry, with the arguments in the order above).
void registerLaunchers();

} // namespace cmnform
