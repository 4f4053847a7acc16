/*
 * Makes the indent and purchase order screens available by name. Windows described by a table go
 * to the session registry, and the remaining forms are added to the form registry as small
 * factories that build a new widget at each call.
 */
#include "documents/indents/register_indents.h"

#include "documents/indents/frmDocumentApproval.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/frmitemrequisitionRept.h"
#include "documents/indents/frmpendingPurOrder.h"
#include "platform/ui/Registry.h"

namespace indents {

using session::makeWindow;

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const QList<session::WindowName>& indentWindows()
{
    static const QList<session::WindowName> rows = {
        {"mnuApprovedIndent", "Approved Indent", "first::openIndentForm", "frmIndent", "II", "indents::frmIndent",
         &makeWindow<frmIndent>},
        {"itemrequisitionReport", "Item Requisition Report", "openScreen", "frmitemrequisitionRept", "",
         "indents::frmitemrequisitionRept", &makeWindow<frmitemrequisitionRept>},
        {"mnupendingOrderQtyRep", "Pending Order Qty Report", "openScreen", "frmpendingPurOrder", "",
         "indents::frmpendingPurOrder", &makeWindow<frmpendingPurOrder>},
    };
    return rows;
}

void registerIndents()
{
    session::registerWindows(indentWindows());
    auto& forms = ui::formRegistry();
    // The same class as the "frmIndent" window above, under its own name and with "ID" where that
    // row carries "II".
    forms.add(QStringLiteral("frmIndentFromDepart"),
              [](QWidget* parent) -> QWidget* { return new frmIndent(parent, QStringLiteral("ID")); });
    forms.add(QStringLiteral("frmPurchaseOrder"), [](QWidget* parent) -> QWidget* { return new frmPurchaseOrder(parent); });
    // One approval class serves two names, and the Kind passed here decides whether it handles
    // orders or indents.
    forms.add(QStringLiteral("frmPurchaseOrderApproved"), [](QWidget* parent) -> QWidget* {
        return new frmDocumentApproval(frmDocumentApproval::Kind::Order, parent);
    });
    forms.add(QStringLiteral("frmApproveIndenttoStore"), [](QWidget* parent) -> QWidget* {
        return new frmDocumentApproval(frmDocumentApproval::Kind::Indent, parent);
    });
}

} // namespace indents
