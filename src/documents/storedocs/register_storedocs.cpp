#include "documents/storedocs/register_storedocs.h"

#include "documents/storedocs/frmRateSetting.h"
#include "documents/storedocs/frmStoreDoc.h"
#include "documents/storedocs/frmissue.h"
#include "documents/storedocs/windownames.h"

namespace storedocs {

const QList<WindowName>& storeDocWindows()
{
    // One window class serves every kind; the opener's tc picks the kind.
    static const QList<WindowName> rows = {
        {"mnuissuedept", "Issue to Department", "first::openDeptIssueForm", "frmDeptRI", "DI", "storedocs::frmStoreDoc",
         [](QWidget* p) -> QWidget* { return new frmStoreDoc(p); }},
        {"mnurecdept", "Received from Department", "first::openDeptIssueForm", "frmDeptRI", "DR",
         "storedocs::frmStoreDoc", [](QWidget* p) -> QWidget* { return new frmStoreDoc(p); }},
        {"mnuApprovedReceiveStore", "Approved Receive from Store", "first::openStoreReceivedForm", "frmstorereceived",
         "RS", "storedocs::frmStoreDoc", [](QWidget* p) -> QWidget* { return new frmStoreDoc(p); }},
        {"mnuissue", "Issue", "openScreen", "frmissue", "", "storedocs::frmissue",
         [](QWidget* p) -> QWidget* { return new frmissue(p); }},
        // The rate basis of a kind, from the Setting button of the window above.
        {"", "", "", "frmRateSetting", "", "storedocs::frmRateSetting",
         [](QWidget* p) -> QWidget* { return new frmRateSetting(p); }},
    };
    return rows;
}

void registerStoreDocs()
{
    registerWindows(storeDocWindows());
}

} // namespace storedocs
