/*
 * Lists the menu entries that open the purchase window and registers them; they share one window
 * class, and the PU or PR in a row tells receipts from returns.
 */
#include "documents/purchase/register_purchase.h"

#include "documents/purchase/frmGRN.h"
#include "documents/storedocs/windowmaker.h"

namespace purchase {

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const QList<storedocs::WindowName>& purchaseWindows()
{
    // Posted receipts and returns straight on the store tables; the tc
    // picks which.
    static const QList<storedocs::WindowName> rows = {
        {"mnubillpurchase", "Purchase Bill", "first::openPurchaseForm", "frmGRN", "PU",
         "purchase::frmGRN", &storedocs::makeWindow<frmGRN>},
        {"mnuapprovedgrn", "Approved GRN", "first::openPurchaseForm", "frmGRN", "PU",
         "purchase::frmGRN", &storedocs::makeWindow<frmGRN>},
        {"mnuApprovedPurchRet", "Approved Purchase Return", "first::openPurchaseForm", "frmGRN", "PR",
         "purchase::frmGRN", &storedocs::makeWindow<frmGRN>},
    };
    return rows;
}

void registerPurchase()
{
    storedocs::registerWindows(purchaseWindows());
}

} // namespace purchase
