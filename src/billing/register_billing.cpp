#include "billing/register_billing.h"

#include "billing/Bills.h"
#include "billing/orderopener.h"
#include "platform/ui/Registry.h"

namespace billing {

void registerBilling()
{
    // Opened by name the form is a sale bill; openers that need another bill
    // type set ftype and call open() themselves.
    ui::formRegistry().add(QStringLiteral("Bills"), [](QWidget* parent) -> QWidget* {
        auto* b = new Bills(parent);
        b->open();
        return b;
    });
    // Orders: args are the transaction code and, optionally, the number to load.
    ui::callbackRegistry().add(QStringLiteral("cmnform.openSaleOrder"), [](const QVariantList& args) -> QVariant {
        const QString tc = args.value(0).toString();
        openSaleOrder(tc.isEmpty() ? QStringLiteral("SO") : tc, args.value(1).toString());
        return {};
    });
}

} // namespace billing
