#include "documents/production/register_production.h"

#include "documents/production/frmisrcprod.h"
#include "documents/production/frmprcsfrm.h"
#include "documents/storedocs/windowmaker.h"

namespace production {

const QList<storedocs::WindowName>& productionWindows()
{
    // One window serves every kind; the opener's tc picks it.
    static const QList<storedocs::WindowName> rows = {
        {"mnuissuefactory", "Issue to Factory", "first::openNewProductionDocument", "frmisrcprod", "FI",
         "production::frmisrcprod", &storedocs::makeWindow<frmisrcprod>},
        {"mnurecfactory", "Receive from Factory", "first::openNewProductionDocument", "frmisrcprod", "FR",
         "production::frmisrcprod", &storedocs::makeWindow<frmisrcprod>},
        {"mnuissueassembling", "Issue for Assembling", "first::openNewProductionDocument", "frmisrcprod", "IA",
         "production::frmisrcprod", &storedocs::makeWindow<frmisrcprod>},
        // A stored production document from a ledger (first::openProductionDocument).
        {"", "", "first::openProductionDocument", "frmisrcprod", "",
         "production::frmisrcprod", &storedocs::makeWindow<frmisrcprod>},
        // The process chooser of F4 in the window above.
        {"", "", "", "frmprcsfrm", "", "production::frmprcsfrm", &storedocs::makeWindow<frmprcsfrm>},
    };
    return rows;
}

void registerProduction()
{
    storedocs::registerWindows(productionWindows());
}

} // namespace production
