#include "documents/grn/register_grn.h"

#include "documents/grn/frmGRNdocument.h"
#include "documents/grn/grndate.h"
#include "platform/ui/Registry.h"

namespace grn {

void registerGrn()
{
    ui::formRegistry().add(QStringLiteral("frmGRNdocument"),
                           [](QWidget* parent) -> QWidget* { return new frmGRNdocument(parent); });
    ui::formRegistry().add(QStringLiteral("frmGRNDate"),
                           [](QWidget* parent) -> QWidget* { return new frmGRNDate(parent); });
}

} // namespace grn
