/*
 * Makes the item, store and vendor-rate windows available by name, so they can be opened without
 * knowing their classes. registerStoreMasterForms adds a factory for each form name and then
 * registers the window rows from storeMasterReportWindows.
 */
#include "masters/register_store_masters.h"

#include "masters/GridLinkForm.h"
#include "masters/frmMediMast.h"
#include "masters/frmStoreMast.h"
#include "masters/frmVendorItemRates.h"
#include "masters/frmitemrateforvendor.h"
#include "platform/ui/Registry.h"

namespace masters {

const QList<session::WindowName>& storeMasterReportWindows()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<session::WindowName> rows = {
        {"SearchItemVendor", "Search for Item for Vendor Rates", "openScreen", "frmitemrateforvendor", "",
         "frmitemrateforvendor", &session::makeWindow<frmitemrateforvendor>},
    };
    return rows;
}

void registerStoreMasterForms()
{
    auto& forms = ui::formRegistry();
    forms.add(QStringLiteral("frmStoreMast"), [](QWidget* p) -> QWidget* { return new frmStoreMast(p); });
    forms.add(QStringLiteral("frmMediMast"), [](QWidget* p) -> QWidget* { return new frmMediMast(p); });
    forms.add(QStringLiteral("frmMediMastSetting"), [](QWidget* p) -> QWidget* { return new frmMediMastSetting(p); });
    // This name and the next two open the same class; the configuration passed in sets them apart.
    // It is fetched when the form is created, not at registration.
    forms.add(QStringLiteral("frmStoreWiseItems"),
              [](QWidget* p) -> QWidget* { return new GridLinkForm(storeWiseItemsConfig(), p); });
    forms.add(QStringLiteral("frmItemAppToStore"),
              [](QWidget* p) -> QWidget* { return new GridLinkForm(itemAppToStoreConfig(), p); });
    forms.add(QStringLiteral("frmStoreReorder"),
              [](QWidget* p) -> QWidget* { return new GridLinkForm(storeReorderConfig(), p); });
    forms.add(QStringLiteral("frmVendorItemRates"), [](QWidget* p) -> QWidget* { return new frmVendorItemRates(p); });
    session::registerWindows(storeMasterReportWindows());
}

} // namespace masters
