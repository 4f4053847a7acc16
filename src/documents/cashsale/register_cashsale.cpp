/*
 * Gives the form registry a factory for each cash sale form under its name; a form is built only
 * when its factory is called.
 */
#include "documents/cashsale/register_cashsale.h"

#include "documents/cashsale/frmcashsale.h"
#include "platform/ui/Registry.h"

namespace cashsale {

void registerCashSale()
{
    ui::formRegistry().add(QStringLiteral("frmcashsale"), [](QWidget* parent) -> QWidget* { return new frmcashsale(parent); });
    ui::formRegistry().add(QStringLiteral("frmSaleReturn"),
                           [](QWidget* parent) -> QWidget* { return new frmSaleReturn(parent); });
}

} // namespace cashsale
