#include "documents/grn/register_grn.h"

#include "documents/grn/frmGRNdocument.h"
#include "platform/ui/Registry.h"

namespace grn {

void registerGrn()
{
    ui::formRegistry().add(QStringLiteral("frmGRNdocument"),
                           [](QWidget* parent) -> QWidget* { return new frmGRNdocument(parent); });
}

} // namespace grn
