/*
 * Hosts the purchase order control and gives it buttons, keys and two bars that replace each
 * other: one for browsing and one for entry. The order's data and its editing state live in
 * ucPurchaseOrder1; the form passes clicks and keys on to it, then sets the bars from the outcome.
 * After each browsing step the Edit button is worked out afresh from the order now shown.
 */
#include "documents/indents/frmPurchaseOrder.h"

#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"
#include "session/launchers.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace indents {

namespace {

QPushButton* button(QWidget* parent, QHBoxLayout* lay, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    lay->addWidget(b);
    return b;
}

} // namespace

frmPurchaseOrder::frmPurchaseOrder(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmPurchaseOrder"));
    setWindowTitle(QStringLiteral("Purchase Order"));
    auto* lay = new QVBoxLayout(this);
    ucPurchaseOrder1 = new ucPurchaseOrder(this);
    lay->addWidget(ucPurchaseOrder1, 1);
    auto* help = new QGroupBox(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("fraHelp"));
    auto* hl = new QHBoxLayout(help);
    for (const char* text : {"Ctrl+F7 Pending Indent", "F6: Delete Row", "F8 Item List Below Reorder Level",
                             "F9: Items Tab", "F11:Save", "F12: Other Information"}) {
        auto* l = new QLabel(QString::fromLatin1(text), help);
        l->setTextFormat(Qt::PlainText);
        hl->addWidget(l);
    }
    lay->addWidget(help);
    browseBar = new QWidget(this);
    browseBar->setObjectName(QStringLiteral("browseBar"));
    auto* bl = new QHBoxLayout(browseBar);
    QPushButton* add = button(browseBar, bl, "CMDADD", "&Add");
    CMDEdit = button(browseBar, bl, "CMDEdit", "&Edit");
    QPushButton* list = button(browseBar, bl, "cmdList", "&List");
    QPushButton* back = button(browseBar, bl, "cmdBack", "&Back");
    QPushButton* next = button(browseBar, bl, "cmdNext", "&Next");
    QPushButton* del = button(browseBar, bl, "cmdDelete", "&Cancel Bill");
    QPushButton* preview = button(browseBar, bl, "cmdPreview", " &Preview");
    QPushButton* print = button(browseBar, bl, "cmdPrint", " P&rint");
    QPushButton* exit = button(browseBar, bl, "cmdExit", "E&xit");
    entryBar = new QWidget(this);
    entryBar->setObjectName(QStringLiteral("entryBar"));
    auto* el = new QHBoxLayout(entryBar);
    QPushButton* save = button(entryBar, el, "cmdSave", "&OK");
    QPushButton* cancel = button(entryBar, el, "cmdCancel", "&Cancel");
    lay->addWidget(browseBar);
    lay->addWidget(entryBar);
    resize(1000, 650);

    // Edit needs an order number, no approval and a status other than "Canceled". The handlers
    // below call this after the control has acted, since the answer depends on the order it then
    // shows. They copy the lambda, which holds only this, so it may outlive the constructor.
    auto browse = [this] { setctrlEnable(true, !ucPurchaseOrder1->orderNo().isEmpty() && !ucPurchaseOrder1->Approvalstatus()
                                                   && ucPurchaseOrder1->status() != QLatin1String("Canceled")); };
    // The control has its own tc, so the form's value is handed over before the new entry starts.
    connect(add, &QPushButton::clicked, this, [this] {
        setctrlEnable(false, false);
        ucPurchaseOrder1->tc = tc;
        ucPurchaseOrder1->cmdAdd_Click();
    });
    // The control may refuse the edit; the browse bar then stays as it was.
    connect(CMDEdit, &QPushButton::clicked, this, [this] {
        if (ucPurchaseOrder1->cmdEdit())
            setctrlEnable(false, false);
    });
    connect(list, &QPushButton::clicked, this, [this, browse] {
        ucPurchaseOrder1->cmdList();
        browse();
    });
    connect(back, &QPushButton::clicked, this, [this, browse] {
        ucPurchaseOrder1->cmdBAck();
        browse();
    });
    connect(next, &QPushButton::clicked, this, [this, browse] {
        ucPurchaseOrder1->cmdNext();
        browse();
    });
    // The status is read again afterwards, so Edit goes off once the order shows as "Canceled".
    connect(del, &QPushButton::clicked, this, [this, browse] {
        ucPurchaseOrder1->CancelPurchaseOrder();
        browse();
    });
    connect(preview, &QPushButton::clicked, this, [this] { ucPurchaseOrder1->previewbil(); });
    connect(print, &QPushButton::clicked, this, [this] { ucPurchaseOrder1->printbill(); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(save, &QPushButton::clicked, this, &frmPurchaseOrder::cmdSave_Click);
    connect(cancel, &QPushButton::clicked, this, [this, browse] {
        ucPurchaseOrder1->cmdCancel_Click();
        browse();
    });
    onValidate(ucPurchaseOrder1->supplierBox(), [this](bool& cancel) { ucPurchaseOrder1->txtcno_Validate(cancel); });
    // Cancel throws the entry away: the box left is not checked first.
    runtime().setCausesValidation(cancel, false);
    onLostFocus(ucPurchaseOrder1->deliveryBox(), [this] { ucPurchaseOrder1->txtdeliverDate_LostFocus(); });
    // Edit stays off until loadOnce has loaded the control and can judge the order shown.
    setctrlEnable(true, false);
}

// tc must reach the control before formloading. The constructor does not pass it on, so a tc set
// on the form after construction still counts.
void frmPurchaseOrder::loadOnce()
{
    ucPurchaseOrder1->tc = tc;
    ucPurchaseOrder1->formloading();
    setctrlEnable(true, !ucPurchaseOrder1->orderNo().isEmpty() && !ucPurchaseOrder1->Approvalstatus()
                            && ucPurchaseOrder1->status() != QLatin1String("Canceled"));
}

// Exactly one bar is visible: val true shows browsing, false shows entry. editval affects only the
// Edit button, which sits on the browse bar and so is out of sight during entry.
void frmPurchaseOrder::setctrlEnable(bool val, bool editval)
{
    browseBar->setVisible(val);
    entryBar->setVisible(!val);
    CMDEdit->setEnabled(editval);
}

bool frmPurchaseOrder::cmdSave_Click()
{
    // F11 moves no focus: the box the cursor is in is checked as leaving it would.
    if (!ui::focusedBoxTakesItsText(ucPurchaseOrder1))
        return false;
    // A failed check or save returns before the bars change, so the entry stays open with its OK
    // and Cancel buttons.
    if (!ucPurchaseOrder1->saveData())
        return false;
    setctrlEnable(true, !ucPurchaseOrder1->Approvalstatus());
    return true;
}

// Keys are tried in a fixed order: F11 first, then the control's own keys, then F2 and Esc, and
// last the base class. A key the control takes never reaches the later steps.
bool frmPurchaseOrder::formKeyDown(QKeyEvent* event)
{
    const bool plainKey = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (event->key() == Qt::Key_F11) {
        // Only a shown entry bar saves: a shown order is never saved again without Add or Edit.
        if (plainKey && ucPurchaseOrder1->editing())
            cmdSave_Click();
        // F11 is used up even when nothing is saved, as with Shift held or while browsing, so
        // neither the control nor the base class sees it.
        return true;
    }
    if (ucPurchaseOrder1->UserControl_KeyDown(event->key()))
        return true;
    // F2 in the supplier box: that supplier's ledger.
    if (event->key() == Qt::Key_F2 && plainKey
        && session::showLedgerOfFocusedBox({ucPurchaseOrder1->findChild<QLineEdit*>(QStringLiteral("txtcno"))}))
        return true;
    // Esc closes the form only while browsing. During an entry it falls through to the base class,
    // and this handler does not close the window.
    if (event->key() == Qt::Key_Escape && !ucPurchaseOrder1->editing()) {
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace indents
