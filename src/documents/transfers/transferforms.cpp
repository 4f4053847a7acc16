/*
 * Puts windows around the ucIssueStore control for entering, approving and posting transfers
 * between stores. The forms hold no document data themselves: buttons and keys are passed to the
 * control, and the form then decides which button row is on show. In the entry forms a DocFrame
 * builds a browse row and an entry row and swaps them, while the approval form feeds a chosen
 * number to the control and to the approval control beside it. The transaction code tc must be set
 * before a window is first shown, because Form_Load runs once at that moment and copies it into
 * the control. The table at the end ties menu names and codes to the functions that build the
 * windows.
 */
#include "documents/transfers/transferforms.h"

#include "approval/cancellation.h"
#include "approval/ucApprovalAuthorization.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "documents/storedocs/DocFrame.h"
#include "documents/transfers/ucIssueStore.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfers {

namespace {

// Keeps just Shift, Ctrl and Alt. Qt may also set other flags, such as the keypad or Meta one, and
// without the mask these would make a plain F11 compare unequal to NoModifier.
Qt::KeyboardModifiers mods(const QKeyEvent* e)
{
    return e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

// ---- issue and receive forms ----

frmIssueStoreHost::frmIssueStoreHost(bool receive, QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(receive ? QStringLiteral("frmRecFromstore") : QStringLiteral("frmissuestore"));
    setWindowTitle(receive ? QStringLiteral("Receive from Store......") : QStringLiteral("Issue to Store"));
    // The control does not get the code here but in Form_Load, so a value set through the tc
    // property before the first show still counts.
    tc = receive ? QStringLiteral("RS") : QStringLiteral("SI");
    auto* top = new QVBoxLayout(this);
    ucIssueStore1 = new ucIssueStore(this);
    top->addWidget(ucIssueStore1, 1);
    // The frame is given a function, not a value, so it can ask the control for its state at the
    // time it needs it. The control has to exist before the function is first called.
    m_frame = new storedocs::DocFrame(this, [this] { return ucIssueStore1->isEntry(); });
    QList<storedocs::DocFrame::Button> browse = {
        {"CMDADD", QStringLiteral("&Add"), [this] { cmdAdd_Click(); }},
        {"CMDEdit", QStringLiteral("&Edit"), [this] { cmdEdit_Click(); }},
        {"cmdBack", QStringLiteral("&Back"),
         [this] {
             // Moving to another document can change its approval state, so browseMode follows to
             // set the Edit button anew. The Next and List buttons do the same.
             ucIssueStore1->CMDBack_Click();
             browseMode();
         }},
        {"cmdNext", QStringLiteral("&Next"),
         [this] {
             ucIssueStore1->CMDNext_Click();
             browseMode();
         }},
        {"cmdList", QStringLiteral("&List"),
         [this] {
             ucIssueStore1->CMDList_Click();
             browseMode();
         }},
        {"cmdDelete", QStringLiteral("&Cancel Bill"), [this] { ucIssueStore1->cmdCancelBill_Click(); }},
        {"cmdpreview", QStringLiteral(" &Preview"), [this] { ucIssueStore1->Preview(); }},
        // Issue to Store prints only through its preview.
        {"cmdprint", QStringLiteral(" P&rint"), receive ? std::function<void()>([this] { ucIssueStore1->cmdPrint(); })
                                                         : std::function<void()>()},
        {"cmdExit", QStringLiteral("E&xit"), [this] { close(); }}};
    // Only the issue form gets the rate button. It must be appended before addRow builds the row
    // from this list.
    if (!receive)
        browse.append({"cmdsetting", QStringLiteral("Rate Settings"), [this] { storedocs::DocFrame::openRateSetting(this, tc); }});
    fraBrowse = m_frame->addRow("fraBrowse", browse);
    // Looked up by object name, so the name in the list above must stay "CMDEdit", case included.
    // setctrlEnable uses the pointer without a null check.
    CMDEdit = fraBrowse->findChild<QPushButton*>(QStringLiteral("CMDEdit"));
    top->addWidget(fraBrowse);
    fraEntry = m_frame->addRow("fraEntry", {{"cmdSave", QStringLiteral("&OK"), [this] { cmdSave_Click(); }},
                                            {"cmdCancel", QStringLiteral("&Cancel"), [this] { cmdCancel_Click(); }}});
    top->addWidget(fraEntry);
    // A hidden entry row is what isBrowsing takes as browsing, so the form starts in that state.
    fraEntry->hide();
    auto* help = new QLabel(QStringLiteral("F6: Delete Row   F11:Save   Ctrl+F7 Pending Indent"), this);
    help->setObjectName(QStringLiteral("Frame4"));
    top->addWidget(help);
    resize(1000, 700);
}

void frmIssueStoreHost::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // A window can be hidden and shown many times; the flag keeps a later show from blanking the
    // document in the control.
    if (!m_loaded)
        Form_Load();
}

void frmIssueStoreHost::Form_Load()
{
    m_loaded = true;
    // The code goes in ahead of LoadBlank, so the control is blanked for the right kind of
    // document.
    ucIssueStore1->tc = tc;
    ucIssueStore1->LoadBlank();
    browseMode();
}

// val true means browsing, which is the reverse of what showEntry takes. editval governs just the
// Edit button: (true, false) shows the browse row with Edit greyed out.
void frmIssueStoreHost::setctrlEnable(bool val, bool editval)
{
    m_frame->showEntry(!val);
    CMDEdit->setEnabled(editval);
}

// Edit is offered only while Approvalstatus() is false. The state is read from the control, so
// call this after the control has changed document, not before.
void frmIssueStoreHost::browseMode()
{
    setctrlEnable(true, !ucIssueStore1->Approvalstatus());
}

// Asks whether the entry row would be visible if the form were, so the answer is right even while
// the form itself is hidden. A plain isVisible() would report browsing then.
bool frmIssueStoreHost::isBrowsing() const
{
    return !fraEntry->isVisibleTo(const_cast<frmIssueStoreHost*>(this));
}

void frmIssueStoreHost::cmdAdd_Click()
{
    setctrlEnable(false, false);
    ucIssueStore1->cmdAdd_Click();
}

// The control may refuse the edit; the entry row appears only when it agrees.
void frmIssueStoreHost::cmdEdit_Click()
{
    if (ucIssueStore1->cmdEdit())
        setctrlEnable(false, false);
}

void frmIssueStoreHost::cmdSave_Click()
{
    // The OK button and F11 both come through here. When the control leaves saveFlag false, the
    // entry row stays, so the user can correct the document and try again.
    m_frame->saveOnce([this] {
        ucIssueStore1->cmdOK_Click();
        if (ucIssueStore1->saveFlag)
            browseMode();
    });
}

void frmIssueStoreHost::cmdCancel_Click()
{
    ucIssueStore1->cmdCancel_Click();
    browseMode();
}

bool frmIssueStoreHost::formKeyDown(QKeyEvent* event)
{
    // Plain F11 is taken before the control sees it and is used up even while browsing, where it
    // does nothing. With Shift, Ctrl or Alt held it falls through to the handlers below.
    if (mods(event) == Qt::NoModifier && event->key() == Qt::Key_F11) {
        if (!isBrowsing())
            cmdSave_Click();
        return true;
    }
    // A key the control handles may have changed the lines, so calGTot runs after it. Keys left to
    // the frame or the base form do not trigger it.
    if (ucIssueStore1->handleKey(event)) {
        ucIssueStore1->calGTot();
        return true;
    }
    return m_frame->key(event, ucIssueStore1->frameKeys()) || ui::VqForm::formKeyDown(event);
}

// ---- approval ----

frmIssueStoreApproval::frmIssueStoreApproval(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmIssueStoreApproval"));
    setWindowTitle(QStringLiteral("Approval of Issue to Store"));
    auto* lay = new QHBoxLayout(this);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    auto* right = new QVBoxLayout;
    ucIssueStore1 = new ucIssueStore(this);
    ucApprovalAuthorization1 = new approval::ucApprovalAuthorization(this);
    ucApprovalAuthorization1->setObjectName(QStringLiteral("ucApprovalAuthorization1"));
    right->addWidget(ucIssueStore1, 3);
    right->addWidget(ucApprovalAuthorization1, 2);
    lay->addWidget(fg1, 1);
    lay->addLayout(right, 5);
    resize(1100, 700);
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { choose(fg1->row()); });
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // 13 is the Enter key, which picks the current row as a double click does. The key comes
        // by reference and is set to 0 before the document is loaded.
        if (key == 13) {
            key = 0;
            choose(fg1->row());
        }
    });
    // After an approval the shown document is read again, so its caption follows.
    connect(ucApprovalAuthorization1->approvedButton(), &QPushButton::clicked, this, [this] {
        // With no document number in the approval control there is nothing to read again.
        if (!ucApprovalAuthorization1->billno.trimmed().isEmpty())
            ucIssueStore1->LoadData(ucApprovalAuthorization1->billno);
    });
}

void frmIssueStoreApproval::showEvent(QShowEvent* e)
{
    // Loading comes before the base class handles the event, unlike in the other two forms here.
    if (!m_loaded)
        Form_Load();
    ui::VqForm::showEvent(e);
}

void frmIssueStoreApproval::resizeEvent(QResizeEvent* e)
{
    const int high = height() * ui::FlexGrid::kTwipsPerPixel;
    const int wide = width() * ui::FlexGrid::kTwipsPerPixel;
    // True unless both sides exceed their limits, so one short side is enough. The sizes are
    // compared in twips, hence the conversion from pixels above.
    unloadform = !(high > 8670 && wide > 12120);
    ui::VqForm::resizeEvent(e);
}

// tc is blank after construction, and the heading, the list and both controls depend on it. The
// layout must precede the data, since it sets the first column to 1000 and the data step widens it
// to 3000.
void frmIssueStoreApproval::Form_Load()
{
    m_loaded = true;
    loadUnApprovalgrid();
    loadDataUnApprovalgrid();
    ucIssueStore1->tc = tc;
    ucIssueStore1->LoadBlank(true);
    loadApprovedAuthorition(QString());
    ucIssueStore1->disable();
}

void frmIssueStoreApproval::loadUnApprovalgrid()
{
    fg1->clear();
    approval::layOutPendingList(fg1);
    // Case and surrounding blanks are ignored, so " rs " counts as RS. Any other code gets the
    // issue heading.
    const bool rs = tc.trimmed().toUpper() == QLatin1String("RS");
    fg1->setTextMatrix(0, 0, QStringLiteral("Unapproved ")
                                 + (rs ? QStringLiteral("Receive From Store") : QStringLiteral("Issue to Store")));
    fg1->setRowHeight(0, 750);
    fg1->setColWidth(0, 1000);
    fg1->setColWidth(1, 0);
}

void frmIssueStoreApproval::loadDataUnApprovalgrid()
{
    const QStringList numbers = unapprovedNumbers(tc);
    // One row for the heading and one blank row at the end: three numbers make five rows, with the
    // heading in row 0, numbers in rows 1 to 3 and row 4 empty. With no numbers two rows remain
    // and the column keeps its narrow width.
    fg1->setRows(2 + int(numbers.size()));
    int r = 1;
    for (const QString& n : numbers)
        fg1->setTextMatrix(r++, 0, n);
    if (!numbers.isEmpty())
        fg1->setColWidth(0, 3000);
}

void frmIssueStoreApproval::loadApprovedAuthorition(const QString& number)
{
    ucApprovalAuthorization1->setDocument(tc, number);
}

void frmIssueStoreApproval::choose(int row)
{
    // Row 0 is the heading. The blank last row passes this test and is stopped by the empty number
    // check.
    if (row < 1 || row >= fg1->rows())
        return;
    const QString number = fg1->textMatrix(row, 0).trimmed();
    if (number.isEmpty())
        return;
    ucIssueStore1->tc = tc;
    ucIssueStore1->LoadData(number);
    loadApprovedAuthorition(number);
    // Must follow LoadData, since the cancel state is that of the document the control now holds.
    // It is handed over before the approval control loads its roles and sets what is enabled.
    ucApprovalAuthorization1->billcancel = ucIssueStore1->cancelState();
    ucApprovalAuthorization1->AppRoleLoadData();
    ucApprovalAuthorization1->AppEnabled();
}

// ---- posted issues ----

frmStoreRI::frmStoreRI(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmStoreRI"));
    setWindowTitle(QStringLiteral("Issue to Store"));
    auto* top = new QVBoxLayout(this);
    ucIssueStore1 = new ucIssueStore(this);
    // Set before Form_Load, so the control already knows it shows posted issues when LoadBlank
    // runs.
    ucIssueStore1->posted = true;
    top->addWidget(ucIssueStore1, 1);
    statuslabel = new QLabel(this);
    statuslabel->setObjectName(QStringLiteral("statuslabel"));
    top->addWidget(statuslabel);
    auto* help = new QLabel(QStringLiteral("Ctrl + F7: Show Pending Indent   F6: Delete Item Entry   F12: Other "
                                           "Information   F9: Items Tab   F7: Add Narration"),
                            this);
    top->addWidget(help);
    m_frame = new storedocs::DocFrame(this, [this] { return ucIssueStore1->isEntry(); });
    Frame2 = m_frame->addRow("Frame2",
                             {{"cmdCancelBill", QStringLiteral("&Cancel"), [this] { cmdCancelBill_Click(); }},
                              {"Command1", QStringLiteral(" &Preview"), [this] { ucIssueStore1->Preview(); }},
                              {"mdprint", QStringLiteral(" P&rint"), [this] { ucIssueStore1->cmdPrint(); }},
                              {"CMDADD", QStringLiteral("&Add"), [this] { cmdAdd_Click(); }},
                              {"CMDBack", QStringLiteral("&Back"), [this] { ucIssueStore1->CMDBack_Click(); }},
                              {"CMDNext", QStringLiteral("&Next"), [this] { ucIssueStore1->CMDNext_Click(); }},
                              {"CMDEdit", QStringLiteral("&Edit"), [this] { cmdEdit_Click(); }},
                              {"CMDList", QStringLiteral("&List"), [this] { ucIssueStore1->CMDList_Click(); }},
                              {"CMDExit", QStringLiteral("E&xit"), [this] { close(); }}});
    // Found by object name, and Form_Load sets its text without a null check, so the name in the
    // row above must not change.
    cmdCancelBill = Frame2->findChild<QPushButton*>(QStringLiteral("cmdCancelBill"));
    top->addWidget(Frame2);
    Frame3 = m_frame->addRow("Frame3", {{"saveprint", QStringLiteral("Save && Print"), [this] { saveprint_Click(); }},
                                        {"CMDCancel", QStringLiteral("&Cancel"), [this] { cmdCancel_Click(); }},
                                        {"CMDOK", QStringLiteral("&OK"), [this] { cmdOK_Click(); }}});
    top->addWidget(Frame3);
    Frame3->hide();
    cmdsetting = new QPushButton(QStringLiteral("Setting"), this);
    cmdsetting->setObjectName(QStringLiteral("cmdsetting"));
    connect(cmdsetting, &QPushButton::clicked, this, [this] { storedocs::DocFrame::openRateSetting(this, tc); });
    top->addWidget(cmdsetting);
    resize(1000, 700);
}

void frmStoreRI::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
}

void frmStoreRI::Form_Load()
{
    m_loaded = true;
    // The constructor's title and button text stand for any other code, which also loses the rate
    // setting button.
    if (tc == QLatin1String("SI")) {
        setWindowTitle(QStringLiteral("Issue to Store..."));
        cmdCancelBill->setText(QStringLiteral("&Cancel Issue to store"));
    } else {
        cmdsetting->hide();
    }
    ucIssueStore1->tc = tc;
    ucIssueStore1->billno = billno;
    ucIssueStore1->LoadBlank();
}

// Reads the form's own entry row. The frame was given the control's isEntry instead, so the row
// and the control must change state together.
bool frmStoreRI::isEntry() const
{
    return Frame3->isVisibleTo(const_cast<frmStoreRI*>(this));
}

void frmStoreRI::setEntry(bool on)
{
    m_frame->showEntry(on);
}

// The permission check comes before anything changes, so a refused user stays in the browse row
// with the shown document untouched.
void frmStoreRI::cmdAdd_Click()
{
    // A posted issue skips the approval path: only those who could approve
    // it may enter one here.
    if (!mayPostIssueDirectly()) {
        ui::dialogs().msgBox(QStringLiteral("Only a manager or an approver of Issue to Store can add an approved issue"),
                             ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    setEntry(true);
    ucIssueStore1->cmdAdd_Click();
}

// Returns true only once the entry is open; every refusal leaves the browse row in place. Receipts
// are looked for in two ways, by lines and by receipt number, and the second can name the receipt
// in its message. The cancel state, the manager check and the store group follow.
bool frmStoreRI::cmdEdit_Click()
{
    const QString number = ucIssueStore1->number();
    if (issueHasReceiptLines(number)) {
        ui::dialogs().msgBox(QStringLiteral("This issue no can't be cancel"));
        return false;
    }
    const QString receipt = receiptOfIssue(number);
    if (!receipt.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("This issue no has been used in ") + receipt
                             + QStringLiteral(" billno, hence this can't be edit,Please first cancel the received "));
        return false;
    }
    if (ucIssueStore1->cancelState() == 1) {
        ui::dialogs().msgBox(QStringLiteral("This Bill has been canceled, so it can't be edit"));
        return false;
    }
    if (!common::isManagerUser(true))
        return false;
    if (!first::checkSameStoreGroup(ucIssueStore1->docStore(), true))
        return false;
    // The document is read afresh just before editing, so the entry starts from what is stored now
    // and not from what was on the screen.
    ucIssueStore1->LoadData(number);
    if (!ucIssueStore1->cmdEdit())
        return false;
    // Saving and cancelling both end with disable() on the control; the grid is turned on again
    // here for the edit.
    ucIssueStore1->grid()->setEnabled(true);
    setEntry(true);
    return true;
}

void frmStoreRI::cmdOK_Click()
{
    m_frame->saveOnce([this] {
        statuslabel->setText(QStringLiteral("Saving ") + ucIssueStore1->number());
        ucIssueStore1->cmdOK_Click();
        if (ucIssueStore1->saveFlag) {
            // The number is asked for again because a new document may receive it during the save.
            statuslabel->setText(QStringLiteral("Saved  ") + ucIssueStore1->number());
            setEntry(false);
            ucIssueStore1->disable();
        }
    });
}

void frmStoreRI::cmdCancel_Click()
{
    setEntry(false);
    ucIssueStore1->cmdCancel_Click();
    ucIssueStore1->disable();
}

void frmStoreRI::saveprint_Click()
{
    cmdOK_Click();
    ucIssueStore1->Preview();
}

void frmStoreRI::cmdCancelBill_Click()
{
    const QString number = ucIssueStore1->number();
    const QString receipt = receiptOfIssue(number);
    if (!receipt.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("This issue no has been used in ") + receipt
                             + QStringLiteral(" billno, hence this can't be cancel,Please first cancel the received "));
        return;
    }
    if (number.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" Mandatory field issue no is empty hence,Unable to process request"));
        return;
    }
    // Evaluated left to right: the confirmation is reached only if mayCancel agrees, having been
    // told whether the bill is already cancelled. The document is read again only after a
    // confirmed cancel, so the screen shows its new state.
    if (storedocs::DocFrame::mayCancel(ucIssueStore1->cancelState() == 1) && first::confirmCancelBill(number, tc))
        ucIssueStore1->LoadData(number);
}

// The match on Ctrl is exact. Ctrl+F7 during an entry goes on to the control; Ctrl+F7 while
// browsing, plain F7 and Ctrl+Shift+F7 go to the frame alone, and its answer is final.
bool frmStoreRI::formKeyDown(QKeyEvent* event)
{
    // Ctrl+F7 in an entry lists the pending indents; F7 else asks for the narration.
    if (event->key() == Qt::Key_F7 && (mods(event) != Qt::ControlModifier || !isEntry()))
        return m_frame->key(event, ucIssueStore1->frameKeys());
    // The first handler to accept the key ends the chain, so the control takes precedence over the
    // frame, and the frame over the base form.
    return ucIssueStore1->handleKey(event) || m_frame->key(event, ucIssueStore1->frameKeys())
           || ui::VqForm::formKeyDown(event);
}

const QList<storedocs::WindowName>& transferWindows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The two host rows differ in the flag given to the constructor, but both approval rows
    // build the same form, so there only the code SI or RS tells them apart. Each function returns
    // a new widget owned by the parent it is given; with a null parent the caller must delete it.
    static const QList<storedocs::WindowName> rows = {
        {"mnuSIX", "Issue to Store", "openScreen", "frmissuestore", "SI", "transfers::frmIssueStoreHost",
         [](QWidget* p) -> QWidget* { return new frmIssueStoreHost(false, p); }},
        {"mnureceivedfromstore", "Received from Store", "openScreen", "frmRecFromstore", "RS",
         "transfers::frmIssueStoreHost", [](QWidget* p) -> QWidget* { return new frmIssueStoreHost(true, p); }},
        {"mnuApproveIssueStore", "Approve Issue to Store", "openScreen", "frmIssueStoreApproval", "SI",
         "transfers::frmIssueStoreApproval", [](QWidget* p) -> QWidget* { return new frmIssueStoreApproval(p); }},
        {"mnuApproveReciveStore", "Approve Receive from Store", "openScreen", "frmIssueStoreApproval", "RS",
         "transfers::frmIssueStoreApproval", [](QWidget* p) -> QWidget* { return new frmIssueStoreApproval(p); }},
        {"mnuApprovedIssueStore", "Approved Issue to Store", "first::openStoreIssueForm", "frmStoreRI", "SI",
         "transfers::frmStoreRI", [](QWidget* p) -> QWidget* { return new frmStoreRI(p); }},
    };
    return rows;
}

void registerTransfers()
{
    storedocs::registerWindows(transferWindows());
}

} // namespace transfers
