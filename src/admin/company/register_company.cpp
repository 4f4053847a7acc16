/*
 * Registers factories that build three forms by name, and a callback that opens the company
 * register, so that other code can reach them through the registries.
 */
#include "admin/company/register_company.h"

#include "admin/company/FRMCOMPANYINFO.h"
#include "admin/company/Frmadmin.h"
#include "admin/company/frmcreatedsninfo.h"
#include "platform/ui/Registry.h"

#include <QVariant>

namespace company {

void registerCompanyForms()
{
    // The lambda runs at each request, not here; the new form belongs to the parent it is given.
    ui::formRegistry().add(QStringLiteral("Frmadmin"), [](QWidget* parent) -> QWidget* { return new Frmadmin(parent); });
    ui::formRegistry().add(QStringLiteral("FRMCOMPANYINFO"),
                           [](QWidget* parent) -> QWidget* { return new FRMCOMPANYINFO(parent); });
    ui::formRegistry().add(QStringLiteral("frmcreatedsninfo"),
                           [](QWidget* parent) -> QWidget* { return new frmcreatedsninfo(parent); });
    ui::callbackRegistry().add(QStringLiteral("company.openCompanyRegister"), [](const QVariantList&) {
        openCompanyRegister();
        // The callback ignores its arguments and has no result to give, hence the invalid
        // QVariant.
        return QVariant();
    });
}

} // namespace company
