#include "documents/production/register_production.h"

#include "documents/production/frmisrcprod.h"
#include "documents/production/frmprcsfrm.h"
#include "platform/ui/Registry.h"

namespace production {

void registerProduction()
{
    ui::formRegistry().add(QStringLiteral("frmisrcprod"),
                           [](QWidget* parent) -> QWidget* { return new frmisrcprod(parent); });
    ui::formRegistry().add(QStringLiteral("frmprcsfrm"),
                           [](QWidget* parent) -> QWidget* { return new frmprcsfrm(parent); });
}

} // namespace production
