/*
 * Opens bill, order, production and note forms on an existing document or on a new one. Most
 * launchers first turn a voucher code into a bill number with billNoOfVoucher, then pass it to
 * openBills for the Bills window, to openEntry for forms created by name, or to the order opener.
 * Note forms go through showModalNote when they are modal, which also settles who deletes the
 * window. registerLaunchers wraps many of these functions as named callbacks that take their
 * arguments from a QVariantList by position.
 */
#include "accounts/launchers.h"

#include "billing/Bills.h"
#include "billing/orderopener.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"

#include <QLineEdit>
#include <QVariant>

namespace cmnform {

namespace {

// Creates a Bills window without a parent and fills it before open is called. The optional more
// step runs after the common fields and before open, so values that only one kind of bill carries
// are in place when the document opens.
QWidget* openBills(const QString& ftype, bool fromLedger, const QString& billNo,
                   const std::function<void(billing::Bills&)>& more = {})
{
    auto* b = new billing::Bills(nullptr);
    b->fromledger = fromLedger;
    b->ftype = ftype;
    b->chkrec = true;
    b->billno = billNo;
    // An empty std::function tests false; calling it would throw, so bills without extra fields
    // skip this step.
    if (more)
        more(*b);
    b->open();
    session::showScreen(b);
    return b;
}

// A form of the billing base opened by name with its fields; the bill number
// goes into its box bno, and a given voucher code loads the document at once.
QWidget* openEntry(const QString& form, const session::Fields& fields, const QString& billNo,
                   const QString& voucherCode)
{
    QWidget* w = session::createScreen(form, fields);
    // A form without a bno box gets the number as a property of that name instead, so the number
    // is not lost.
    if (auto* bno = w->findChild<QLineEdit*>(QStringLiteral("bno")))
        bno->setText(billNo);
    else
        w->setProperty("bno", billNo);
    session::showScreen(w);
    // The tab is sent only after the number is set and the form is shown. With a bill number but
    // no voucher code, the form just waits with the number filled in.
    if (!voucherCode.trimmed().isEmpty())
        session::sendTab(w);
    return w;
}

// A note form shown modally: a real dialog is gone when this returns; a
// window standing in for one stays open and is answered.
QWidget* showModalNote(QWidget* w)
{
    // The result -1 marks a window that is still open, so it is handed back undeleted. After any
    // other result the dialog is finished: it is deleted here and the caller gets null, so the old
    // pointer must not be used again.
    if (session::showScreenModal(w) == -1)
        return w;
    delete w;
    return nullptr;
}

// QList::value gives an empty QVariant past the end of the list, so a caller that passes fewer
// arguments gets an empty text here and false from b.
QString s(const QVariantList& a, int i)
{
    return a.value(i).toString();
}

bool b(const QVariantList& a, int i)
{
    return a.value(i).toBool();
}

// The pointer is stored as QObject*, the type under which the receiver has to take it out again; a
// null window gives a variant holding a null pointer.
QVariant obj(QWidget* w)
{
    return QVariant::fromValue(static_cast<QObject*>(w));
}

} // namespace

// A given number wins and comes back as it is, blanks included. The lookup names no order, so it
// relies on the lines of one voucher sharing the same billno.
QString billNoOfVoucher(const QString& voucherCode, const QString& billNo)
{
    if (!billNo.trimmed().isEmpty())
        return billNo;
    if (voucherCode.trimmed().isEmpty())
        return QString();
    return common::toText(
        gDbConnection->scalar(QStringLiteral("select billno from accounts where vcode = ?"), {voucherCode}));
}

QWidget* openSaleBill(const QString& voucherCode, bool fromLedger, const QString& billNo, const QString& lastSeries,
                      const QString& lastSupplier, const QString& lastAccount, const QDate& lastBillDate,
                      const QString& lastSaleAccount)
{
    const QString number = billNoOfVoucher(voucherCode, billNo);
    // The lambda captures by reference, which holds because openBills calls it before returning
    // and does not keep it. The last values are those carried over from an earlier bill.
    return openBills(QStringLiteral("SALE"), fromLedger, number, [&](billing::Bills& bill) {
        bill.lastsup = lastSupplier;
        bill.lastacode = lastAccount;
        bill.lastsaleac = lastSaleAccount;
        bill.lastbdate = lastBillDate;
        bill.lastseries = lastSeries;
    });
}

// This and the two return bills below differ only in the ftype text, which tells Bills what kind
// of document it is to handle.
QWidget* openPurchaseBill(const QString& voucherCode, bool fromLedger, const QString& billNo)
{
    return openBills(QStringLiteral("PURC"), fromLedger, billNoOfVoucher(voucherCode, billNo));
}

QWidget* openPurchaseReturnBill(const QString& voucherCode, bool fromLedger, const QString& billNo)
{
    return openBills(QStringLiteral("PURCRETU"), fromLedger, billNoOfVoucher(voucherCode, billNo));
}

QWidget* openSaleReturnBill(const QString& voucherCode, bool fromLedger, const QString& billNo)
{
    return openBills(QStringLiteral("SALERETU"), fromLedger, billNoOfVoucher(voucherCode, billNo));
}

// The first argument here and in the next two is already a bill number; a voucher code passed in
// its place would be set as billno unchanged.
QWidget* openChallanReceiptBill(const QString& billNo, bool fromLedger)
{
    return openBills(QStringLiteral("CHALRECV"), fromLedger, billNo);
}

QWidget* openConsignmentSaleBill(const QString& billNo, bool fromLedger)
{
    return openBills(QStringLiteral("CONSSALE"), fromLedger, billNo);
}

QWidget* openChallanSaleBill(const QString& billNo, bool fromLedger)
{
    return openBills(QStringLiteral("CHALSALE"), fromLedger, billNo);
}

// voucherCode serves twice: it finds the number when billNo is blank, and its presence makes
// openEntry load the document at once.
QWidget* openIssueReceiptForm(const QString& voucherCode, bool fromLedger, const QString& billNo, const QString& tc,
                              const QString& formType)
{
    return openEntry(QStringLiteral("frmisrcprod"),
                     {{QStringLiteral("tc"), tc},
                      {QStringLiteral("ftype"), formType},
                      {QStringLiteral("fromledger"), fromLedger},
                      {QStringLiteral("chkrec"), true}},
                     billNoOfVoucher(voucherCode, billNo), voucherCode);
}

// A second name for the same form, kept apart because both names are registered as callbacks.
QWidget* openIssueReceiptBill(const QString& voucherCode, bool fromLedger, const QString& billNo, const QString& tc,
                              const QString& formType)
{
    return openIssueReceiptForm(voucherCode, fromLedger, billNo, tc, formType);
}

// Fixes both tc and the form type to FR; openProductionIA does the same with IA.
QWidget* openProductionReceipt(const QString& voucherCode, bool fromLedger, const QString& billNo)
{
    return openIssueReceiptForm(voucherCode, fromLedger, billNo, QStringLiteral("FR"), QStringLiteral("FR"));
}

QWidget* openProductionIA(const QString& voucherCode, bool fromLedger, const QString& billNo)
{
    return openIssueReceiptForm(voucherCode, fromLedger, billNo, QStringLiteral("IA"), QStringLiteral("IA"));
}

QWidget* openSaleOrder(const QString& voucherCode, bool fromLedger, const QString& billNo, const QString& lastSeries,
                       const QString& lastSupplier, const QString& lastAccount, const QDate& lastBillDate,
                       const QString& lastSaleAccount, const QString& tc)
{
    // The order form of the bill engine, sale order or purchase order.
    billing::OrderCarry carry;
    carry.series = lastSeries;
    carry.supplier = lastSupplier;
    carry.account = lastAccount;
    carry.date = lastBillDate;
    carry.saleAccount = lastSaleAccount;
    // A blank tc means a sale order; otherwise it is trimmed and put in upper case, so " po "
    // becomes "PO".
    const QString code = tc.trimmed().isEmpty() ? QStringLiteral("SO") : tc.trimmed().toUpper();
    return billing::openSaleOrder(code, billNoOfVoucher(voucherCode, billNo), fromLedger, carry);
}

// tc and ftype are fixed, so only the remarks and the last bill's details vary between calls.
QWidget* openBarcodeSaleBill(const QString& voucherCode, bool fromLedger, const QString& billNo,
                             const QString& remarks, const QString& lastBill, const QString& lastBillRemarks)
{
    return openEntry(QStringLiteral("frmbarsale"),
                     {{QStringLiteral("ftype"), QStringLiteral("SALE")},
                      {QStringLiteral("Remarks"), remarks},
                      {QStringLiteral("tc"), QStringLiteral("SA")},
                      {QStringLiteral("LASTBILL"), lastBill},
                      {QStringLiteral("LASTBILLREMARKS"), lastBillRemarks},
                      {QStringLiteral("fromledger"), fromLedger},
                      {QStringLiteral("chkrec"), true}},
                     billNoOfVoucher(voucherCode, billNo), voucherCode);
}

// noteNo goes in and out: a number found for the voucher replaces the caller's, and it is settled
// before the form opens. The result is null after a modal dialog has closed, so the number is what
// remains for the caller.
QWidget* openVoucherByTc(const QString& tc, QString& noteNo, const QString& voucherCode, const QString& party,
                         const QString& supplier, bool modal, bool fromLedger)
{
    if (!voucherCode.trimmed().isEmpty()) {
        const QVariant b =
            gDbConnection->scalar(QStringLiteral("select billno from accounts where tc=? and vcode=?"), {tc, voucherCode});
        // No matching line gives null, and then the number the caller passed stays in force.
        if (!b.isNull())
            noteNo = common::toText(b);
    }
    session::Fields fields{{QStringLiteral("fromledger"), fromLedger}, {QStringLiteral("tc"), tc}};
    // Without a number the form starts a new note, prefilled with party and supplier; with one,
    // only the number is passed and the party is left out. The test must follow the lookup, which
    // may have filled noteNo.
    if (noteNo.trimmed().isEmpty()) {
        fields << qMakePair(QStringLiteral("showacode"), QVariant(party))
               << qMakePair(QStringLiteral("showsupplcode"), QVariant(supplier));
    } else {
        fields << qMakePair(QStringLiteral("vno"), QVariant(noteNo));
    }
    QWidget* w = session::createScreen(QStringLiteral("frmdrcrnote"), fields);
    if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("tbillno")))
        box->setText(noteNo);
    if (modal)
        return showModalNote(w);
    session::showScreen(w);
    return w;
}

// This form is opened modally on every call, so a null result is the normal one after a real
// dialog has been answered.
QWidget* openNewDrCrNote(const QString& party, const QString& reference, const QString& tc, const QString& supplier)
{
    QWidget* w = session::createScreen(QStringLiteral("frmNewDrCr"), {{QStringLiteral("acode"), party},
                                                                     {QStringLiteral("refno"), reference},
                                                                     {QStringLiteral("tc"), tc},
                                                                     {QStringLiteral("supplcode"), supplier}});
    return showModalNote(w);
}

// The positions read in each callback are its contract with callers that know only the name: a
// changed parameter order in a launcher must be followed here, as a wrong position still compiles.
void registerLaunchers()
{
    auto& r = ui::callbackRegistry();
    r.add(QStringLiteral("cmnform.openVoucherByTc"), [](const QVariantList& a) {
        // A reference cannot pass through the argument list, so the number is worked on in a local
        // text and returned as the result; the window itself is not handed back.
        QString note = s(a, 1);
        openVoucherByTc(s(a, 0), note, s(a, 2), s(a, 3), s(a, 4), b(a, 5), b(a, 6));
        return QVariant(note);
    });
    r.add(QStringLiteral("cmnform.openNewDrCrNote"), [](const QVariantList& a) {
        openNewDrCrNote(s(a, 0), s(a, 1), s(a, 2), s(a, 3));
        return QVariant();
    });
    // A missing or invalid date becomes 01/01/1899, the same default that openSaleBill declares.
    // The callbacks below capture this helper by copy because they outlive this function.
    auto date = [](const QVariantList& a, int i) {
        const QDate d = a.value(i).toDate();
        return d.isValid() ? d : QDate(1899, 1, 1);
    };
    // With only the first three arguments given, the carried-over texts arrive empty and the date
    // as 01/01/1899.
    r.add(QStringLiteral("cmnform.openSaleBill"), [date](const QVariantList& a) {
        return obj(openSaleBill(s(a, 0), b(a, 1), s(a, 2), s(a, 3), s(a, 4), s(a, 5), date(a, 6), s(a, 7)));
    });
    r.add(QStringLiteral("cmnform.openPurchaseReturnBill"),
          [](const QVariantList& a) { return obj(openPurchaseReturnBill(s(a, 0), b(a, 1), s(a, 2))); });
    r.add(QStringLiteral("cmnform.openSaleReturnBill"),
          [](const QVariantList& a) { return obj(openSaleReturnBill(s(a, 0), b(a, 1), s(a, 2))); });
    // For this and the next two, position 0 is a bill number, not a voucher code, and the
    // from-ledger flag follows it.
    r.add(QStringLiteral("cmnform.openChallanReceiptBill"),
          [](const QVariantList& a) { return obj(openChallanReceiptBill(s(a, 0), b(a, 1))); });
    r.add(QStringLiteral("cmnform.openConsignmentSaleBill"),
          [](const QVariantList& a) { return obj(openConsignmentSaleBill(s(a, 0), b(a, 1))); });
    r.add(QStringLiteral("cmnform.openChallanSaleBill"),
          [](const QVariantList& a) { return obj(openChallanSaleBill(s(a, 0), b(a, 1))); });
    r.add(QStringLiteral("cmnform.openProductionReceipt"),
          [](const QVariantList& a) { return obj(openProductionReceipt(s(a, 0), b(a, 1), s(a, 2))); });
    r.add(QStringLiteral("cmnform.openProductionIA"),
          [](const QVariantList& a) { return obj(openProductionIA(s(a, 0), b(a, 1), s(a, 2))); });
    r.add(QStringLiteral("cmnform.openIssueReceiptForm"), [](const QVariantList& a) {
        return obj(openIssueReceiptForm(s(a, 0), b(a, 1), s(a, 2), s(a, 3), s(a, 4)));
    });
    r.add(QStringLiteral("cmnform.openIssueReceiptBill"), [](const QVariantList& a) {
        return obj(openIssueReceiptBill(s(a, 0), b(a, 1), s(a, 2), s(a, 3), s(a, 4)));
    });
    // tc comes last, at position 8; a caller that leaves it out gets a blank text and so a sale
    // order.
    r.add(QStringLiteral("cmnform.openSaleOrder"), [date](const QVariantList& a) {
        return obj(openSaleOrder(s(a, 0), b(a, 1), s(a, 2), s(a, 3), s(a, 4), s(a, 5), date(a, 6), s(a, 7), s(a, 8)));
    });
    r.add(QStringLiteral("cmnform.openBarcodeSaleBill"), [](const QVariantList& a) {
        return obj(openBarcodeSaleBill(s(a, 0), b(a, 1), s(a, 2), s(a, 3), s(a, 4), s(a, 5)));
    });
}

} // namespace cmnform
