#include "reports/salereg/register_salereg.h"

#include "platform/ui/Registry.h"
#include "reports/salereg/SREG.h"
#include "reports/salereg/frmSaleRegister.h"

namespace reports {

void registerSaleRegisters()
{
    ui::formRegistry().add(QStringLiteral("SREG"), [](QWidget* parent) -> QWidget* { return new SREG(parent); });
    ui::formRegistry().add(QStringLiteral("frmSaleRegister"),
                           [](QWidget* parent) -> QWidget* { return new frmSaleRegister(parent); });
}

} // namespace reports
