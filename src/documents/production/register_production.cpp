#include "documents/production/register_production.h"

#include "documents/production/frmisrcprod.h"
#include "documents/production/frmprcsfrm.h"

namespace production {

const QList<storedocs::WindowName>& productionWindows()
{
    // One window serves every kind; the opener's tc picks it.
    static const QList<storedocs::WindowName> rows = {
        {"mnuissuefactory", "Issue to Factory", "first::openNewProductionDocument", "frmisrcprod", "FI",
         "production::frmisrcprod", [](QWidget* p) -> QWidget* { return new frmisrcprod(p); }},
        {"mnurecfactory", "Receive from Factory", "first::openNewProductionDocument", "frmisrcprod", "FR",
         "production::frmisrcprod", [](QWidget* p) -> QWidget* { return new frmisrcprod(p); }},
        {"mnuissueassembling", "Issue for Assembling", "first::openNewProductionDocument", "frmisrcprod", "IA",
         "production::frmisrcprod", [](QWidget* p) -> QWidget* { return new frmisrcprod(p); }},
        // A stored production document from a ledger (first::openProductionDocument).
        {"", "", "first::openProductionDocument", "frmisrcprod", "", "production::frmisrcprod",
         [](QWidget* p) -> QWidget* { return new frmisrcprod(p); }},
        // The process chooser of F4 in the window above.
        {"", "", "", "frmprcsfrm", "", "production::frmprcsfrm",
         [](QWidget* p) -> QWidget* { return new frmprcsfrm(p); }},
    };
    return rows;
}

void registerProduction()
{
    storedocs::registerWindows(productionWindows());
}

} // namespace production
