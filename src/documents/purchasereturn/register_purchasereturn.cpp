/*
 * Lets the form registry build the purchase return form by name, so an opener needs no header of
 * its class.
 */
#include "documents/purchasereturn/register_purchasereturn.h"

#include "documents/purchasereturn/frmpurchasereturn.h"
#include "platform/ui/Registry.h"

namespace purchasereturn {

void registerPurchaseReturn()
{
    ui::formRegistry().add(QStringLiteral("frmpurchasereturn"),
                           [](QWidget* parent) -> QWidget* { return new frmpurchasereturn(parent); });
}

} // namespace purchasereturn
