#include "reports/registers/register_registers.h"

#include "platform/ui/Registry.h"
#include "reports/registers/ISSUEREG.h"
#include "reports/registers/salreg.h"
#include "session/launchers.h"

namespace registers {

void registerRegisters()
{
    ui::formRegistry().add(QStringLiteral("salreg"), [](QWidget* parent) -> QWidget* { return new salreg(parent); });
    ui::formRegistry().add(QStringLiteral("ISSUEREG"), [](QWidget* parent) -> QWidget* { return new ISSUEREG(parent); });
    ui::callbackRegistry().add(QStringLiteral("cmnform.showRegister"), [](const QVariantList& args) -> QVariant {
        QWidget* w = session::openScreen(QStringLiteral("salreg"), {{QStringLiteral("xxtc"), args.value(0)}});
        return QVariant::fromValue(static_cast<QObject*>(w));
    });
}

}  // namespace registers
