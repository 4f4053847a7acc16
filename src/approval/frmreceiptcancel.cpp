/*
 * Asks for the reason of a cancellation and runs it, with one dialog class serving several kinds
 * of document. A Family carries the texts and the routine that does the work. The confirmCancel
 * functions pass a question and a Family to confirmWithDialog, which shows the dialog only after a
 * Yes. The dialog hands document, code and reason to the routine and leaves the outcome in
 * isBillcanceled, which travels back as the return value.
 */
#include "approval/frmreceiptcancel.h"

#include "approval/cancellation.h"
#include "posting/approval/cancellation.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace approval {

namespace {

const QString kDone = QStringLiteral("Bill is canceled successfully");
const QString kFailed = QStringLiteral("Unable to cancel the Bill");

// Fills the fields in their declared order and shares the prompt and both result texts among the
// bill-like families. The name keeps its default here; named() adds it.
CancelReasonDialog::Family bill(const QString& caption, const QString& button, CancelReasonDialog::Routine r)
{
    return {caption, QStringLiteral("Please specify reason to cancel the Bill"), button, kDone, kFailed, std::move(r)};
}

CancelReasonDialog::Family named(const QString& name, CancelReasonDialog::Family f)
{
    f.name = name;
    return f;
}

} // namespace

CancelReasonDialog::Family CancelReasonDialog::receiptCancel()
{
    return named(QStringLiteral("frmreceiptcancel"), bill(QStringLiteral("Bill Cancellation"), QStringLiteral("Cancel Bill"),
                [](const QString& b, const QString& t, const QString& r) { return vqCOMMON::cancelStoreBill(b, t, r, true); }));
}

CancelReasonDialog::Family CancelReasonDialog::indentCancel()
{
    return named(QStringLiteral("frmcancelindent"), {QStringLiteral("Indent Cancellation"), QStringLiteral("Please specify reason to cancel the Indent"),
            QStringLiteral("Cancel Indent"), QStringLiteral("Indent is canceled successfully"), kFailed,
            [](const QString& b, const QString& t, const QString& r) { return first::cancelIndent(b, t, r, true); }});
}

CancelReasonDialog::Family CancelReasonDialog::unapprovedReceipt()
{
    return named(QStringLiteral("frmUnApprovedReciptCancel"), bill(QStringLiteral("Bill Cancellation"), QStringLiteral("Cancel Bill"),
                [](const QString& b, const QString& t, const QString& r) {
                    return first::cancelUnapprovedReceipt(b, t, r, true);
                }));
}

CancelReasonDialog::Family CancelReasonDialog::purchaseOrder()
{
    return named(QStringLiteral("frmPurchaseOrderCancel"), bill(QStringLiteral("Purchase Order Cancellation"), QStringLiteral("Cancel Purchase Order"),
                [](const QString& b, const QString& t, const QString& r) {
                    return first::cancelPurchaseOrder(b, t, r, true);
                }));
}

// Only the button depends on tc: "si " is trimmed and raised to SI and gives Cancel Issue to
// Store, while any other code, an empty one included, gives Cancel Receive from Store.
CancelReasonDialog::Family CancelReasonDialog::storeIssue(const QString& tc)
{
    return named(QStringLiteral("frmissuetostorecancel"), bill(QStringLiteral("Issue to store cancellation"),
                tc.trimmed().toUpper() == QLatin1String("SI") ? QStringLiteral("Cancel Issue to Store")
                                                              : QStringLiteral("Cancel Receive from Store"),
                [](const QString& b, const QString& t, const QString& r) { return first::cancelStoreIssue(b, t, r, true); }));
}

CancelReasonDialog::Family CancelReasonDialog::cashSale(const QString& tc, Routine routine)
{
    // An empty std::function tests false, so a caller without a routine of its own gets the
    // default and the Family never leaves here without one.
    if (!routine)
        routine = [](const QString& b, const QString& t, const QString& r) { return first::cancelSaleReceipt(b, t, r, true); };
    // " sr" becomes SR and puts Return Cash Sale into the caption, prompt, button and both result
    // texts; a code other than SA or SR leaves kind empty and the texts general.
    const QString code = tc.trimmed().toUpper();
    const QString kind = code == QLatin1String("SA")   ? QStringLiteral("Cash Sale ")
                         : code == QLatin1String("SR") ? QStringLiteral("Return Cash Sale ")
                                                       : QString();
    return {kind + QStringLiteral(" Bill Cancellation"),
            QStringLiteral(" Pease specify reason to cancel the ") + kind + QStringLiteral(" Bill"),
            QStringLiteral("Cancel ") + kind,
            kind + QStringLiteral(" Bill is canceled successfully"),
            QStringLiteral("Unable to cancel the ") + kind + QStringLiteral(" Bill"),
            std::move(routine),
            QStringLiteral("frmsaleRecptCancel")};
}

// Keeps its own copy of the family, since the registered forms pass a temporary and the routine
// and result texts are needed later, at the click.
CancelReasonDialog::CancelReasonDialog(const Family& family, QWidget* parent)
    : ui::VqForm(parent)
    , m_family(family)
{
    setObjectName(family.name);
    setWindowTitle(family.caption);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(family.label, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtreasion = new QLineEdit(this);
    txtreasion->setObjectName(QStringLiteral("txtreasion"));
    txtreasion->setMaxLength(255);
    Command1 = new QPushButton(family.button, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    lay->addWidget(Label1);
    lay->addWidget(txtreasion);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    lay->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &CancelReasonDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CancelReasonDialog::Command2_Click);
}

// One click is one attempt: the dialog closes after a failure as well as after a success. The
// reason goes to the routine as typed, even when empty.
void CancelReasonDialog::Command1_Click()
{
    bool ok = false;
    try {
        // Testing the function first turns an empty one into a plain failure; calling it would
        // throw std::bad_function_call, which the handler below does not catch.
        ok = m_family.routine && m_family.routine(billno, tc, txtreasion->text());
    } catch (const vb::Error&) {
        ok = false;   // the routine has rolled back and shown the error
    }
    ui::dialogs().msgBox(ok ? m_family.done : m_family.failed);
    // accept() is reached on failure too, so an opener has to read this flag and not the dialog
    // result.
    isBillcanceled = ok;
    hide();
    accept();
}

void CancelReasonDialog::Command2_Click()
{
    isBillcanceled = false;
    hide();
    reject();
}

// Esc is taken before the base class sees it and ends like Exit; other keys keep the base
// behaviour.
bool CancelReasonDialog::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        isBillcanceled = false;
        reject();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

// The number is appended directly, so question must end in a space: with billNo 17 the bill
// question ends in "cancel the Bill 17". Any answer but Yes returns false before a dialog is
// built.
bool confirmWithDialog(const QString& question, const CancelReasonDialog::Family& family, const QString& billNo,
                       const QString& tc)
{
    if (ui::dialogs().msgBox(question + billNo, ui::MsgButtons::YesNo, ui::MsgIcon::None, QString(), 2)
        != ui::MsgResult::Yes)
        return false;
    // billno and tc must be set before showModal, because the click handler reads them while the
    // dialog is up; isBillcanceled is read once it returns.
    CancelReasonDialog dialog(family);
    dialog.billno = billNo;
    dialog.tc = tc;
    ui::dialogs().showModal(&dialog);
    return dialog.isBillcanceled;
}

} // namespace approval

namespace first {

namespace {
const QString kBillQuestion = QStringLiteral("Are you sure you want to cancel the Bill ");
}

bool confirmCancelBill(const QString& billNo, const QString& tc)
{
    return approval::confirmWithDialog(kBillQuestion, approval::CancelReasonDialog::receiptCancel(), billNo, tc);
}

bool confirmCancelIndent(const QString& billNo, const QString& tc)
{
    return approval::confirmWithDialog(QStringLiteral("Are you sure you want to cancel the Indent "),
                                       approval::CancelReasonDialog::indentCancel(), billNo, tc);
}

bool confirmCancelCashSale(const QString& billNo, const QString& tc, const CancelRoutine& routine)
{
    // The same mapping as in cashSale; the two have to change together, or the question and the
    // dialog would name different kinds of sale.
    const QString code = tc.trimmed().toUpper();
    const QString kind = code == QLatin1String("SA")   ? QStringLiteral("Cash Sale ")
                         : code == QLatin1String("SR") ? QStringLiteral("Return Cash Sale ")
                                                       : QString();
    return approval::confirmWithDialog(QStringLiteral("Are you sure you want to cancel the ") + kind
                                           + QStringLiteral(" Billno "),
                                       approval::CancelReasonDialog::cashSale(tc, routine), billNo, tc);
}

bool confirmCancelGrn(const QString& billNo, const QString& tc)
{
    return approval::confirmWithDialog(kBillQuestion, approval::CancelReasonDialog::unapprovedReceipt(), billNo, tc);
}

bool confirmCancelOrder(const QString& billNo, const QString& tc)
{
    return approval::confirmWithDialog(kBillQuestion, approval::CancelReasonDialog::purchaseOrder(), billNo, tc);
}

// tc serves twice: it picks the button text in storeIssue and then reaches the cancellation
// through the dialog.
bool confirmCancelStoreIssue(const QString& billNo, const QString& tc)
{
    return approval::confirmWithDialog(kBillQuestion, approval::CancelReasonDialog::storeIssue(tc), billNo, tc);
}

} // namespace first
