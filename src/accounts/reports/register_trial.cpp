#include "accounts/reports/register_trial.h"

#include "accounts/reports/frmrefdetails.h"
#include "accounts/reports/grpledger.h"
#include "accounts/reports/impvouch.h"
#include "accounts/reports/outshow.h"
#include "accounts/reports/tbalance.h"
#include "platform/ui/Registry.h"

namespace cmnform {

void registerTrialReports()
{
    ui::formRegistry().add(QStringLiteral("tbalance"), [](QWidget* p) -> QWidget* { return new tbalance(p); });
    ui::formRegistry().add(QStringLiteral("grpledger"), [](QWidget* p) -> QWidget* { return new grpledger(p); });
    ui::formRegistry().add(QStringLiteral("outshow"), [](QWidget* p) -> QWidget* { return new outshow(p); });
    ui::formRegistry().add(QStringLiteral("Impvouch"), [](QWidget* p) -> QWidget* { return new Impvouch(p); });
    ui::callbackRegistry().add(QStringLiteral("cmnform.showrefdetails"), [](const QVariantList& a) -> QVariant {
        showrefdetails(a.value(0).toString(), a.value(1).toString());
        return {};
    });
}

} // namespace cmnform
