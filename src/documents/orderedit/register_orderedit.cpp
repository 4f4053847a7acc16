/*
 * Holds the one row that ties the order form's window names to the function that makes it, and
 * hands that row to the session's registration.
 */
#include "documents/orderedit/register_orderedit.h"

#include "documents/orderedit/frmSapuOr.h"

namespace orderedit {

const QList<session::WindowName>& orderEditWindows()
{
    static const QList<session::WindowName> rows = {
        {"mnuApprovedPurchaseOrder", "Approved Purchase Order", "first::openOrderForm", "frmSapuOr", "PE",
         "orderedit::frmSapuOr", &session::makeWindow<frmSapuOr>},
    };
    return rows;
}

void registerOrderEdit()
{
    session::registerWindows(orderEditWindows());
}

} // namespace orderedit
