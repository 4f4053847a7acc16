#include "documents/purchase/register_purchase.h"

#include "documents/purchase/frmGRN.h"
#include "platform/ui/Registry.h"

namespace purchase {

void registerPurchase()
{
    ui::formRegistry().add(QStringLiteral("frmGRN"), [](QWidget* parent) -> QWidget* { return new frmGRN(parent); });
}

} // namespace purchase
