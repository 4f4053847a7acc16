#include "patient/register_patient.h"

#include "patient/rates/servicerate.h"
#include "patient/search/admitted.h"
#include "platform/ui/Registry.h"

#include <QVariantMap>

namespace vqCOMMON {

void registerPatient()
{
    installRateChain();
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.searchAdmittedPatient"), [](const QVariantList& args) {
        QString typed = args.value(0).toString();
        const std::optional<clsVQPatient> p = searchAdmittedPatient(typed);
        if (!p)
            return QVariant();
        QVariantMap m;
        m.insert(QStringLiteral("patno"), p->patno);
        m.insert(QStringLiteral("patname"), p->patname);
        m.insert(QStringLiteral("pcode"), p->pcode);
        m.insert(QStringLiteral("panel"), p->panel);
        m.insert(QStringLiteral("LastRoom"), p->LastRoom);
        m.insert(QStringLiteral("RType"), p->RType);
        m.insert(QStringLiteral("Consultant"), p->Consultant);
        m.insert(QStringLiteral("admdatetime"), p->admdatetime);
        return QVariant(m);
    });
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.getPatientClass"), [](const QVariantList& args) {
        return QVariant(getPatientClass(args.value(0).toString()));
    });
}

} // namespace vqCOMMON
