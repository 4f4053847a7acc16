/*
 * Makes the approval forms and routines reachable by name, so that callers need not include their
 * headers. Each entry is a small function kept in a registry: a form entry builds a new widget for
 * the parent it is given, a routine entry unpacks its arguments and wraps the result in a
 * QVariant.
 */
#include "approval/register_approval.h"

#include "posting/approval/approval.h"
#include "approval/cancellation.h"
#include "posting/approval/cancellation.h"
#include "approval/frmAppDefine.h"
#include "approval/frmApprovedUnapprovedGrn.h"
#include "approval/frmRoleDetail.h"
#include "approval/frmreceiptcancel.h"
#include "platform/ui/Registry.h"

namespace approval {

namespace {

template <class Form>
void addForm(const char* name)
{
    ui::formRegistry().add(QString::fromLatin1(name), [](QWidget* parent) -> QWidget* { return new Form(parent); });
}

} // namespace

void registerApproval()
{
    addForm<frmAppDefine>("frmAppDefine");
    addForm<frmRoleDetail>("frmRoleDetail");
    addForm<frmAddNewRole>("frmAddNewRole");
    addForm<frmApprovedUnapprovedGrn>("frmApprovedUnapprovedGrn");
    // CancelReasonDialog takes its Family before the parent, so addForm, which passes only a
    // parent, cannot build it.
    ui::formRegistry().add(QStringLiteral("frmreceiptcancel"), [](QWidget* parent) -> QWidget* {
        return new CancelReasonDialog(CancelReasonDialog::receiptCancel(), parent);
    });
    ui::formRegistry().add(QStringLiteral("frmcancelindent"), [](QWidget* parent) -> QWidget* {
        return new CancelReasonDialog(CancelReasonDialog::indentCancel(), parent);
    });
    // QVariantList::value gives an invalid QVariant for a missing position, so a short argument
    // list reaches the routines as empty strings instead of failing on the index.
    auto& calls = ui::callbackRegistry();
    calls.add(QStringLiteral("common.hasApprovalSetup"),
              [](const QVariantList& a) { return QVariant(common::hasApprovalSetup(a.value(0).toString())); });
    calls.add(QStringLiteral("first.approveAutomaticallyIfNoPath"), [](const QVariantList& a) {
        return QVariant(first::approveAutomaticallyIfNoPath(a.value(0).toString(), a.value(1).toString()));
    });
    calls.add(QStringLiteral("first.confirmCancelBill"), [](const QVariantList& a) {
        return QVariant(first::confirmCancelBill(a.value(0).toString(), a.value(1).toString()));
    });
    calls.add(QStringLiteral("first.deleteStoreBill"), [](const QVariantList& a) {
        return QVariant(first::deleteStoreBill(a.value(0).toString(), a.value(1).toString(), a.value(2).toString()));
    });
}

} // namespace approval
