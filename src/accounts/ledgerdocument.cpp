/*
 * Picks the window that shows the document behind a ledger voucher, by transaction code. The code
 * is normalised and the bill number settled first, and every branch then works from those two
 * values. Only purchases and purchase returns need a database lookup, to choose between the
 * store's form and the billing one.
 */
#include "accounts/ledgerdocument.h"

#include "accounts/launchers.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "session/launchers.h"

#include <QDate>

namespace cmnform {

namespace {

// Goods receipts and purchase returns of the store live in StoreBill; the
// billing base keeps its own bills in bill.
bool isStoreDocument(const QString& billNo, const QString& tc)
{
    // Both values must match, so a bill number stored only under another transaction code does not
    // count.
    return gDbConnection->scalar(QStringLiteral("select count(*) from StoreBill where billno = ? and tc = ?"),
                                 {billNo, tc})
               .toInt()
           > 0;
}

} // namespace

QWidget* openVoucherDocument(const QString& tc, const QString& voucherCode, const QString& billNo)
{
    // Codes are compared in upper case without outer blanks, so " pu " opens the same document as
    // "PU".
    const QString t = tc.trimmed().toUpper();
    const QString number = billNoOfVoucher(voucherCode, billNo).trimmed();
    if (t == QLatin1String("PU"))
        return isStoreDocument(number, t) ? first::openPurchaseForm(number, true, {}, QString(), t)
                                          : openPurchaseBill(voucherCode, true, number);
    if (t == QLatin1String("PR"))
        return isStoreDocument(number, t) ? first::openStoreReturn(number)
                                          : openPurchaseReturnBill(voucherCode, true, number);
    if (t == QLatin1String("SA"))
        return openSaleBill(voucherCode, true, number);
    if (t == QLatin1String("SR"))
        return openSaleReturnBill(voucherCode, true, number);
    if (t == QLatin1String("CG"))
        return openChallanReceiptBill(number, true);
    if (t == QLatin1String("CS"))
        return openChallanSaleBill(number, true);
    if (t == QLatin1String("OS"))
        return openConsignmentSaleBill(number, true);
    if (t == QLatin1String("FR"))
        return openProductionReceipt(voucherCode, true, number);
    if (t == QLatin1String("IA"))
        return openProductionIA(voucherCode, true, number);
    // Both codes share one form, which is told the code so that it can tell them apart.
    if (t == QLatin1String("FI") || t == QLatin1String("JR"))
        return openIssueReceiptForm(voucherCode, true, number, t, t);
    if (t == QLatin1String("SO") || t == QLatin1String("PE"))
        return openSaleOrder(voucherCode, true, number, QString(), QString(), QString(), QDate(1899, 1, 1), QString(),
                             t);
    if (t == QLatin1String("CN") || t == QLatin1String("DN")) {
        // A separate copy, since number is const; whatever the call might write into it is dropped
        // on return. Here the number also goes before the voucher code, the reverse of the bill
        // launchers above.
        QString note = number;
        return openVoucherByTc(t, note, voucherCode, QString(), QString(), false, true);
    }
    // Any code not matched above ends here, so callers must be ready for a null window.
    return nullptr;
}

} // namespace cmnform
