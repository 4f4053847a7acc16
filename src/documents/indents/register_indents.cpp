#include "documents/indents/register_indents.h"

#include "documents/indents/frmDocumentApproval.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/frmitemrequisitionRept.h"
#include "documents/indents/frmpendingPurOrder.h"
#include "platform/ui/Registry.h"

namespace indents {

void registerIndents()
{
    auto& forms = ui::formRegistry();
    forms.add(QStringLiteral("frmIndent"), [](QWidget* parent) -> QWidget* { return new frmIndent(parent); });
    forms.add(QStringLiteral("frmIndentFromDepart"),
              [](QWidget* parent) -> QWidget* { return new frmIndent(parent, QStringLiteral("ID")); });
    forms.add(QStringLiteral("frmPurchaseOrder"), [](QWidget* parent) -> QWidget* { return new frmPurchaseOrder(parent); });
    forms.add(QStringLiteral("frmpendingPurOrder"),
              [](QWidget* parent) -> QWidget* { return new frmpendingPurOrder(parent); });
    forms.add(QStringLiteral("frmitemrequisitionRept"),
              [](QWidget* parent) -> QWidget* { return new frmitemrequisitionRept(parent); });
    forms.add(QStringLiteral("frmPurchaseOrderApproved"), [](QWidget* parent) -> QWidget* {
        return new frmDocumentApproval(frmDocumentApproval::Kind::Order, parent);
    });
    forms.add(QStringLiteral("frmApproveIndenttoStore"), [](QWidget* parent) -> QWidget* {
        return new frmDocumentApproval(frmDocumentApproval::Kind::Indent, parent);
    });
}

} // namespace indents
