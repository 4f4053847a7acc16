/*
 * Hosts the receipt entry control and switches between a row of browse buttons and a row of entry
 * buttons. The first show runs Form_Load(), which sets up the control for the document type in tc
 * and loads a first document. Buttons and keys then call the control, and after a command the
 * window refreshes the Edit button and the status label from the control's fields. Saves go
 * through DocFrame::saveOnce, and a snapshot of the entry taken when it opens tells whether
 * something has been typed since.
 */
#include "documents/grn/frmGRNdocument.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "controls/formservices.h"
#include "documents/grn/ucGRN.h"
#include "documents/storedocs/DocFrame.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OwnCheck.h"
#include "posting/sqlwriter.h"
#include "session/launchers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace grn {

frmGRNdocument::frmGRNdocument(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGRNdocument"));
    setWindowTitle(QStringLiteral("Good Receipt Notes"));
    // The window deletes itself on close, so it has to be created with new, and a pointer to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    ucGRN1 = new ucGRN(this);
    lay->addWidget(ucGRN1, 1);
    auto* bottom = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    bottom->addWidget(lblStatus);
    bottom->addStretch();

    // An entry left as it opened (a fresh one after a save) holds nothing
    // typed: Esc and the close box let it go without a question.
    m_frame = new storedocs::DocFrame(this, [this] { return inEntryState() && shownEntry() != m_entryOpened; });
    // Wraps the commands that can change the document shown or its state. Without the two
    // refreshes Edit and the status label could still speak of the document shown before; preview
    // and print leave them as they are and need no wrapper.
    const auto browsed = [this](void (ucGRN::*command)()) {
        return [this, command] {
            (ucGRN1->*command)();
            noteditable();
            markapproveaunapprove();
        };
    };
    browseFrame = m_frame->addRow("browseFrame",
                                  {{"cmdCancelation", QStringLiteral("Cancel &GRN"), browsed(&ucGRN::GrnCaccelBill)},
                                   {"Command2", QStringLiteral(" &Preview"), [this] { ucGRN1->GrnPreview(); }},
                                   {"mdprint", QStringLiteral("P&rint"), [this] { ucGRN1->GrnPrint(); }},
                                   {"CMDADD", QStringLiteral("&Add"), [this] { onAdd(); }},
                                   {"CMDBack", QStringLiteral("&Back"), browsed(&ucGRN::GrnBack)},
                                   {"CMDNext", QStringLiteral("&Next"), browsed(&ucGRN::GrnNext)},
                                   {"CMDEdit", QStringLiteral("&Edit"), [this] { onEdit(); }},
                                   {"CMDList", QStringLiteral("&List"), browsed(&ucGRN::GrnList)},
                                   {"CMDExit", QStringLiteral("E&xit"), [this] { close(); }}});
    entryFrame = m_frame->addRow("entryFrame", {{"saveprint", QStringLiteral("Save && Print"), [this] { onSavePrint(); }},
                                                {"CMDCancel", QStringLiteral("&Cancel"), [this] { onCancel(); }},
                                                {"CMDOK", QStringLiteral("&OK"), [this] { onOK(); }}});
    for (QWidget* row : {browseFrame, entryFrame}) {
        row->layout()->setContentsMargins(0, 0, 0, 0);
        for (QPushButton* b : row->findChildren<QPushButton*>())
            b->setAutoDefault(false);
        bottom->addWidget(row);
    }
    entryFrame->hide();
    // Found by the names given to addRow above; a name changed in one place only would leave a
    // null pointer here.
    cmdCancelation = browseFrame->findChild<QPushButton*>(QStringLiteral("cmdCancelation"));
    CMDADD = browseFrame->findChild<QPushButton*>(QStringLiteral("CMDADD"));
    CMDEdit = browseFrame->findChild<QPushButton*>(QStringLiteral("CMDEdit"));
    lay->addLayout(bottom);
    onValidate(ucGRN1->tpbillno, [this](bool& cancel) { ucGRN1->tpbillno_Validate(cancel); });
    // Cancel throws the entry away: the box left is not checked first.
    runtime().setCausesValidation(entryFrame->findChild<QPushButton*>(QStringLiteral("CMDCancel")), false);
}

void frmGRNdocument::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

// Needs tc set before the first show, since it decides the title, the cancel caption and which
// documents are queried. A code other than PU or PR keeps the constructor's texts.
void frmGRNdocument::Form_Load()
{
    ucGRN1->tc = tc;
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("PU")) {
        setWindowTitle(QStringLiteral("Good Receipt Notes"));
        cmdCancelation->setText(QStringLiteral("Cancel &GRN"));
    } else if (code == QLatin1String("PR")) {
        ucGRN1->loadbalancedetail();
        setWindowTitle(QStringLiteral("Purchase Return"));
        cmdCancelation->setText(QStringLiteral("Cancel Purchase Re&turn"));
    }
    ucGRN1->LblBillno();
    ucGRN1->colinit();
    ucGRN1->disable();
    ucGRN1->loadfg();
    // Opens on the first document of this type in the store group, in billno order. If there is
    // none, no document is loaded and the window still opens.
    db::Recordset rs = posting::query(
        *gDbConnection, QStringLiteral("select billno from VQStore_SBillDoc where tc = ? and gcode = ? order by billno"),
        {tc, gStoreGroup});
    if (!rs.eof())
        ucGRN1->LoadData(common::toText(rs.value(QStringLiteral("billno"))));
    noteditable();
    StatusDisplay();
}

void frmGRNdocument::Enableddisabled(bool en)
{
    CMDEdit->setEnabled(en);
}

void frmGRNdocument::noteditable()
{
    // Edit follows UserApprovalstatus, while the label in StatusDisplay() follows GRNStatus. They
    // are separate fields, so callers refresh both.
    Enableddisabled(!ucGRN1->UserApprovalstatus);
}

void frmGRNdocument::StatusDisplay()
{
    QString s = ucGRN1->GRNStatus == 1 ? QStringLiteral("Approved ") : QStringLiteral("Unapproved ");
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("PU"))
        s += QStringLiteral("GRN");
    else if (code == QLatin1String("PR"))
        s += QStringLiteral("Purchase Return");
    lblStatus->setText(s);
}

bool frmGRNdocument::inEntryState() const
{
    // Which row is up is the state itself; no flag is kept beside it. isHidden() asks about the
    // row alone, whereas isVisible() would also be false whenever the window is hidden.
    return !entryFrame->isHidden();
}

// The narration is appended so that a change to it alone also counts as something typed.
QString frmGRNdocument::shownEntry() const
{
    return common::shownEntry(ucGRN1) + QLatin1Char('\n') + ucGRN1->billdesc;
}

// The snapshot comes last: values the control fills in for a new receipt are then part of the
// opened state and do not raise the leave question.
void frmGRNdocument::onAdd()
{
    ucGRN1->addNewGRN();
    m_frame->showEntry(true);
    // The status shown is the new receipt's, not the one shown before.
    markapproveaunapprove();
    m_entryOpened = shownEntry();
}

// The control enters edit mode first and may refuse, in which case the browse row stays. The store
// group is checked only after that, so a mismatch has to be undone with GrnCancel().
void frmGRNdocument::onEdit()
{
    ucGRN1->GrnEdit();
    if (!ucGRN1->isinEditMode)
        return;
    if (first::checkSameStoreGroup(ucGRN1->gcode, true)) {
        m_frame->showEntry(true);
        m_entryOpened = shownEntry();
    } else {
        // Another store's document stays read-only.
        ucGRN1->GrnCancel();
    }
}

void frmGRNdocument::onOK()
{
    // A key that saves moves no focus: the box the cursor is in is checked first.
    if (!ui::focusedBoxTakesItsText(ucGRN1))
        return;
    // One save per command: a repeated click or key while saving makes nothing.
    m_frame->saveOnce([this] {
        // A save that fails leaves the entry row up, so the user can correct the entry and try
        // again. Edit is refreshed either way.
        if (ucGRN1->GrnOK()) {
            m_frame->showEntry(false);
            markapproveaunapprove();
            common::safeSetFocus(CMDADD);
        }
        noteditable();
    });
}

void frmGRNdocument::onSavePrint()
{
    if (!ui::focusedBoxTakesItsText(ucGRN1))
        return;
    m_frame->saveOnce([this] {
        if (ucGRN1->GrnSavePrint())
            m_frame->showEntry(false);
        noteditable();
        markapproveaunapprove();
    });
}

void frmGRNdocument::onCancel()
{
    // The control may decline to cancel; the entry then stays open with its buttons.
    if (ucGRN1->GrnCancel()) {
        m_frame->showEntry(false);
        common::safeSetFocus(CMDADD);
    }
    noteditable();
    markapproveaunapprove();
}

bool frmGRNdocument::formKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F1:
        ucGRN1->showKeyHelp();
        return true;
    case Qt::Key_F12:
        ucGRN1->otherInformationTab();
        return true;
    case Qt::Key_F9:
        ucGRN1->ItemeTAb();
        return true;
    // Only Ctrl alone or no modifier does something; other combinations, such as Shift+F7, are
    // still consumed. The mask drops the keypad flag and the like, which would spoil the
    // comparison.
    case Qt::Key_F7: {
        const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::ControlModifier)
            ucGRN1->ChoosePurOrder();
        else if (mods == Qt::NoModifier)
            ucGRN1->Description();
        return true;
    }
    case Qt::Key_F8:
        ucGRN1->billcomminfo();
        return true;
    // Plain F2 is consumed only if a ledger was shown for one of the two boxes; otherwise it goes
    // on to the general handling below, as do Shift+F2 and Ctrl+F2.
    case Qt::Key_F2:
        if ((e->modifiers() & Qt::AltModifier) != 0) {
            ucGRN1->newItemForSupplier();
            return true;
        }
        if ((e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0
            && session::showLedgerOfFocusedBox({ucGRN1->cno, ucGRN1->sac}))
            return true;
        break;
    case Qt::Key_F5:
        if ((e->modifiers() & Qt::AltModifier) != 0) {
            ucGRN1->chooseVoucherType();
            return true;
        }
        break;
    case Qt::Key_F4:
        // As Save & Print: saved, the browse row comes back.
        if (ucGRN1->isinEditMode)
            onSavePrint();
        return true;
    default:
        break;
    }
    // Keys not consumed above go to the frame first and to the base form only if the frame
    // declines. Deleting a row is limited to edit mode, so a document being browsed loses no item.
    storedocs::DocFrame::Keys keys;
    keys.deleteRow = [this] {
        if (ucGRN1->isinEditMode)
            ucGRN1->blankCurrentItem(true);
    };
    return m_frame->key(e, keys) || ui::VqForm::formKeyDown(e);
}

} // namespace grn
