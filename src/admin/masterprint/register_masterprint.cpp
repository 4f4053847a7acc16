#include "admin/masterprint/register_masterprint.h"

#include "admin/masterprint/frmdbformPrint.h"
#include "platform/ui/Registry.h"

namespace masterprint {

void registerMasterPrintForms()
{
    ui::formRegistry().add(QStringLiteral("frmdbformPrint"),
                           [](QWidget* parent) -> QWidget* { return new frmdbformPrint(parent); });
}

} // namespace masterprint
