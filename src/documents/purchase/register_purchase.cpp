#include "documents/purchase/register_purchase.h"

#include "documents/purchase/frmGRN.h"

namespace purchase {

const QList<storedocs::WindowName>& purchaseWindows()
{
    // Posted receipts and returns straight on the store tables; the tc
    // picks which.
    static const QList<storedocs::WindowName> rows = {
        {"mnubillpurchase", "Purchase Bill", "first::openPurchaseForm", "frmGRN", "PU", "purchase::frmGRN",
         [](QWidget* p) -> QWidget* { return new frmGRN(p); }},
        {"mnuapprovedgrn", "Approved GRN", "first::openPurchaseForm", "frmGRN", "PU", "purchase::frmGRN",
         [](QWidget* p) -> QWidget* { return new frmGRN(p); }},
        {"mnuApprovedPurchRet", "Approved Purchase Return", "first::openPurchaseForm", "frmGRN", "PR",
         "purchase::frmGRN", [](QWidget* p) -> QWidget* { return new frmGRN(p); }},
    };
    return rows;
}

void registerPurchase()
{
    storedocs::registerWindows(purchaseWindows());
}

} // namespace purchase
