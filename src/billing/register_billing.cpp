#include "billing/register_billing.h"

#include "billing/Bills.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"

namespace billing {

namespace {

// A fresh bill of the type: blank number, nothing carried from another bill.
QVariant openFreshBill(const QString& ftype)
{
    auto* b = new Bills(nullptr);
    b->ftype = ftype;
    b->chkrec = true;
    b->open();
    session::showScreen(b);
    return QVariant::fromValue(static_cast<QObject*>(b));
}

} // namespace

void registerBilling()
{
    // Opened by name the form is a sale bill; openers that need another bill
    // type set ftype and call open() themselves.
    ui::formRegistry().add(QStringLiteral("Bills"), [](QWidget* parent) -> QWidget* {
        auto* b = new Bills(parent);
        b->open();
        return b;
    });
    // The bill launchers, called with blank values from the menus: a fresh
    // bill of each type.
    const struct {
        const char* name;
        const char* ftype;
    } launchers[] = {
        {"cmnform.openSaleBill", "SALE"},
        {"cmnform.openPurchaseReturnBill", "PURCRETU"},
        {"cmnform.openSaleReturnBill", "SALERETU"},
        {"cmnform.openChallanSaleBill", "CHALSALE"},
        {"cmnform.openChallanReceiptBill", "CHALRECV"},
        {"cmnform.openConsignmentSaleBill", "CONSSALE"},
    };
    for (const auto& l : launchers) {
        const QString ftype = QString::fromLatin1(l.ftype);
        ui::callbackRegistry().add(QString::fromLatin1(l.name),
                                   [ftype](const QVariantList&) -> QVariant { return openFreshBill(ftype); });
    }
}

} // namespace billing
