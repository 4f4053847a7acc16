#include "billing/register_billing.h"

#include "billing/Bills.h"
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
}

} // namespace billing
