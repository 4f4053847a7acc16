#include "documents/jobwork/register_jobwork.h"

#include "documents/jobwork/frmFactRI.h"
#include "documents/jobwork/frmWorkOrder.h"
#include "platform/ui/Registry.h"

namespace jobwork {

void registerJobWork()
{
    ui::formRegistry().add(QStringLiteral("frmFactRI"), [](QWidget* parent) -> QWidget* { return new frmFactRI(parent); });
    ui::formRegistry().add(QStringLiteral("frmWorkOrder"),
                           [](QWidget* parent) -> QWidget* { return new frmWorkOrder(parent); });
}

} // namespace jobwork
