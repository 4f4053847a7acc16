#include "documents/orderedit/register_orderedit.h"

#include "documents/orderedit/frmSapuOr.h"
#include "platform/ui/Registry.h"

namespace orderedit {

void registerOrderEdit()
{
    ui::formRegistry().add(QStringLiteral("frmSapuOr"), [](QWidget* parent) -> QWidget* { return new frmSapuOr(parent); });
}

} // namespace orderedit
