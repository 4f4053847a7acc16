/*
 * Builds the window in which a user picks what the sale register lists, sees it in a grid and
 * prints it, and switches that window between choosing and showing. The constructor creates the
 * controls, sets their defaults, lets loadFormTags act on them, then brings hidden and disabled
 * parts into line before it connects the signals. showprops locks the main selection and reveals
 * the grid and print frame; cancelopts undoes that, drops the run and empties the results. The
 * advanced options are locked and released apart from these, through ADVOptenabled. The state the
 * methods share is held in the controls themselves, so the order in which they are checked, shown
 * and enabled matters.
 */
#include "reports/salereg/frmSaleRegister.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "reports/ledger/WidthBoxes.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WrapLayout.h"
#include "platform/vb/VbError.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QApplication>

using namespace salereg;

namespace {

// Object name and caption of each width box. The order here is the order on screen, and the
// constructor finds some boxes again by these names, so a renamed entry must be renamed there too.
const std::pair<const char*, const char*> kSaleWidths[] = {
    {"zu1", "BillNo"},          {"zu2", "Name"},        {"zu3", "Amt"},           {"zu4", "Staxamt"},
    {"zu5", "Net Amt"},         {"zu6", "Taxable Amt"}, {"zu7", "Tax Amt"},       {"zuheadamt", "Head Amt"},
    {"zuConcession", "Concession"}, {"zuambef", "Amt Bfr Item Wise Concession"}, {"zuMrdNo", "MRD No."},
    {"zucash", "Cash"},         {"zucredit", "Credit"}, {"zuLedger", "Ledger"},   {"zucreateduser", "User"},
};

// A place that asks for no more than it must have: the least its contents need.
class FewRows : public QWidget {
public:
    using QWidget::QWidget;
    // With a layout set, minimumSizeHint is the least size that layout can do with. For the grid's
    // holder this comes from the minimum height set on fg1, not from the larger size a grid would
    // like to have.
    QSize sizeHint() const override { return minimumSizeHint(); }
};

} // namespace

// The order of the work matters: controls first, then defaults, then loaded settings, then
// visibility. The handlers here hang on clicked, which Qt does not emit for setChecked, so
// checking a button in code shows or enables nothing by itself and the matching methods are called
// by hand.
frmSaleRegister::frmSaleRegister(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmSaleRegister"));
    setLinesPerTurn(kBillsPerRead);
    setWindowTitle(QStringLiteral("Sale Register"));

    auto* sel = new QGroupBox(this);
    auto* sl = new QGridLayout(sel);
    // Radio buttons exclude each other among those with the same parent. This pair belongs to sel,
    // while Include, Type and the MRD choice each have a group box of their own; moving buttons
    // straight into sel would make them clear one another.
    Optdate = ui::named(new QRadioButton(QStringLiteral("Date Wise"), sel), "Optdate");
    Optbill = ui::named(new QRadioButton(QStringLiteral("Bill Wise"), sel), "Optbill");
    FramzuDate = ui::named(new QGroupBox(sel), "FramzuDate");
    fdate = ui::named(new QDateEdit(QDate::currentDate(), FramzuDate), "fdate");
    tdate = ui::named(new QDateEdit(QDate::currentDate(), FramzuDate), "tdate");
    for (QDateEdit* d : {fdate, tdate}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setCalendarPopup(true);
    }
    auto* fz = new QFormLayout(FramzuDate);
    fz->addRow(QStringLiteral("From Date"), fdate);
    fz->addRow(QStringLiteral("To Date"), tdate);
    framPicker = ui::named(new QGroupBox(sel), "framPicker");
    // The timed period has its own pair of editors, opening on today from 00:00 to 23:59. Nothing
    // is copied between them and fdate/tdate when the frames are swapped.
    DTPfromDate = ui::named(new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0)), framPicker), "DTPfromDate");
    DTPtoDate = ui::named(new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(23, 59)), framPicker), "DTPtoDate");
    for (QDateTimeEdit* d : {DTPfromDate, DTPtoDate})
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy HH:mm"));
    auto* fp = new QFormLayout(framPicker);
    fp->addRow(QStringLiteral("From"), DTPfromDate);
    fp->addRow(QStringLiteral("To"), DTPtoDate);
    Frambillwise = ui::named(new QGroupBox(sel), "Frambillwise");
    txtFrombill = ui::named(new QLineEdit(Frambillwise), "txtFrombill");
    txtTobill = ui::named(new QLineEdit(Frambillwise), "txtTobill");
    auto* fb = new QFormLayout(Frambillwise);
    fb->addRow(QStringLiteral("From Bill"), txtFrombill);
    fb->addRow(QStringLiteral("To Bill"), txtTobill);
    txtAccount = ui::named(new QLineEdit(sel), "txtAccount");
    txtPatNo = ui::named(new QLineEdit(sel), "txtPatNo");
    lblPName = ui::named(new QLabel(sel), "lblPName");
    chkParticular = ui::named(new QCheckBox(QStringLiteral("User"), sel), "chkParticular");
    txtParticularUser = ui::named(new QLineEdit(sel), "txtParticularUser");
    auto* inc = new QGroupBox(QStringLiteral("Include"), sel);
    optSA = ui::named(new QRadioButton(QStringLiteral("Sale "), inc), "optSA");
    opthboth = ui::named(new QRadioButton(QStringLiteral("All"), inc), "opthboth");
    optSRE = ui::named(new QRadioButton(QStringLiteral("Sale Return"), inc), "optSRE");
    auto* il = new QHBoxLayout(inc);
    il->addWidget(optSA);
    il->addWidget(opthboth);
    il->addWidget(optSRE);
    auto* typ = new QGroupBox(QStringLiteral("Type"), sel);
    optTypeCash = ui::named(new QRadioButton(QStringLiteral("Cash"), typ), "optTypeCash");
    optTypeAll = ui::named(new QRadioButton(QStringLiteral("All"), typ), "optTypeAll");
    optTypeCredit = ui::named(new QRadioButton(QStringLiteral("Credit"), typ), "optTypeCredit");
    auto* tl = new QHBoxLayout(typ);
    tl->addWidget(optTypeCash);
    tl->addWidget(optTypeAll);
    tl->addWidget(optTypeCredit);
    cmdshow = addShow("cmdshow", QStringLiteral("Show"));
    Command1 = addReset("Command1", QStringLiteral("&Cancel"));
    Command2 = addExit("Command2");
    // The three period frames share one place (one shows at a time); Include
    // and Type stand beside the boxes, so the selection takes few lines.
    sl->addWidget(Optdate, 0, 0);
    sl->addWidget(Optbill, 1, 0);
    sl->addWidget(FramzuDate, 0, 1, 2, 1);
    sl->addWidget(framPicker, 0, 1, 2, 1);
    sl->addWidget(Frambillwise, 0, 1, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("Sale Account"), sel), 2, 0);
    sl->addWidget(txtAccount, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("Reg No"), sel), 3, 0);
    auto* patient = new QHBoxLayout;
    patient->addWidget(txtPatNo, 1);
    patient->addWidget(lblPName, 1);
    sl->addLayout(patient, 3, 1);
    sl->addWidget(chkParticular, 4, 0);
    sl->addWidget(txtParticularUser, 4, 1);
    sl->addWidget(inc, 0, 2, 2, 1);
    sl->addWidget(typ, 2, 2, 2, 1);
    // Show, Cancel and Exit, with the print frame beside them once shown.
    sl->addWidget(commandBar(), 5, 0, 1, 2);
    // Columns 1 and 2 share the spare width equally, and column 0, with the captions, keeps the
    // width it needs.
    sl->setColumnStretch(1, 1);
    sl->setColumnStretch(2, 1);

    Frame3 = ui::named(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame3");
    // The options, the heads and the widths side by side where the window
    // is wide enough, one under the other where it is not (a scaled
    // screen): each keeps the size it needs to be read.
    auto* f3 = new ui::WrapLayout(Frame3);
    // Sits among the options, yet decides which period frame dateframshow puts in the selection
    // above.
    ChkTimeShow = ui::named(new QCheckBox(QStringLiteral("Time Show"), Frame3), "ChkTimeShow");
    Combo1 = ui::named(new QComboBox(Frame3), "Combo1");
    cmbOrd = ui::named(new QComboBox(Frame3), "cmbOrd");
    chkGrpOnCashCredit = ui::named(new QCheckBox(QStringLiteral("Require Cash/Credit Breakup"), Frame3), "chkGrpOnCashCredit");
    auto* heads = new QGroupBox(QStringLiteral("Additional Bill Heads to be shown "), Frame3);
    auto* hl = new QFormLayout(heads);
    // The array counts from 0, names and captions from 1: txtaddhead[0] is named txtaddhead1 and
    // captioned Head1.
    for (int i = 0; i < 4; ++i) {
        txtaddhead[i] = new QLineEdit(heads);
        txtaddhead[i]->setObjectName(QStringLiteral("txtaddhead%1").arg(i + 1));
        hl->addRow(QStringLiteral("Head%1").arg(i + 1), txtaddhead[i]);
    }
    chkAmtbfritem = ui::named(new QCheckBox(QStringLiteral("Show Amount Before Item Wise Concession"), Frame3), "chkAmtbfritem");
    chkAmtafterItem = ui::named(new QCheckBox(QStringLiteral("Show Amount After Item Wise Concession"), Frame3), "chkAmtafterItem");
    CHKSummaryRep = ui::named(new QCheckBox(QStringLiteral("Summary Report"), Frame3), "CHKSummaryRep");
    auto* mrd = new QGroupBox(QStringLiteral("Show Sale/Sale Return with"), Frame3);
    optMrdNo = ui::named(new QRadioButton(QStringLiteral("With MRD No."), mrd), "optMrdNo");
    optWithoutMRDNO = ui::named(new QRadioButton(QStringLiteral("Without MRD No."), mrd), "optWithoutMRDNO");
    optallmrd = ui::named(new QRadioButton(QStringLiteral("All "), mrd), "optallmrd");
    auto* ml = new QHBoxLayout(mrd);
    ml->addWidget(optMrdNo);
    ml->addWidget(optWithoutMRDNO);
    ml->addWidget(optallmrd);

    CMDADV = ui::named(new QPushButton(QStringLiteral("Advance Option"), Frame3), "CMDADV");
    auto* optsPart = new QWidget(Frame3);
    auto* opts = new QFormLayout(optsPart);
    opts->setContentsMargins(0, 0, 0, 0);
    opts->addRow(ChkTimeShow);
    opts->addRow(QStringLiteral("show amt after or before discount"), Combo1);
    opts->addRow(QStringLiteral("Order Report Based on Billno"), cmbOrd);
    opts->addRow(chkGrpOnCashCredit);
    opts->addRow(chkAmtbfritem);
    opts->addRow(chkAmtafterItem);
    opts->addRow(CHKSummaryRep);
    opts->addRow(CMDADV);
    // The MRD choice under the heads.
    auto* middlePart = new QWidget(Frame3);
    auto* middle = new QVBoxLayout(middlePart);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(heads);
    middle->addWidget(mrd);
    // The stretch takes the spare height, so the heads and the MRD choice stay together at the top
    // when a neighbouring part is taller.
    middle->addStretch();
    // Fifteen widths in three columns of five.
    auto* widthsPart = new QWidget(Frame3);
    auto* widths = new QHBoxLayout(widthsPart);
    widths->setContentsMargins(0, 0, 0, 0);
    QFormLayout* column = nullptr;
    int placed = 0;
    for (const auto& [name, label] : kSaleWidths) {
        // A new column starts when placed is 0, 5 or 10, that is at zu1, zu6 and zuMrdNo. The
        // first pass always makes one, so column is never null when a box is added.
        if (placed++ % 5 == 0) {
            column = new QFormLayout;
            widths->addLayout(column);
        }
        // A width is a few figures: the box is as wide as they need.
        controls::zuTextBox* box = ledgerrep::addWidthBox(column, widthsPart, name, label);
        // Room for five digits plus 16 pixels, but never below the box's own minimum. With digits
        // 7 pixels wide that is 35 + 16 = 51, so a minimum of 40 gives 51 and a minimum of 60
        // stays 60.
        box->setFixedWidth(std::max(box->minimumWidth(), box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16));
    }
    for (QWidget* part : {optsPart, middlePart, widthsPart})
        f3->addWidget(part);
    Frame3->hide();
    Frame6 = ui::named(new QGroupBox(QStringLiteral("Advance Option"), this), "Frame6");
    chkBillGrossAMT = ui::named(new QCheckBox(QStringLiteral("Use bill gross amt for amt Before Concession"), Frame6),
                         "chkBillGrossAMT");
    cmdhide = ui::named(new QPushButton(QStringLiteral("Hide"), Frame6), "cmdhide");
    auto* f6 = new QHBoxLayout(Frame6);
    f6->addWidget(chkBillGrossAMT);
    f6->addWidget(cmdhide);
    // A sibling of Frame3, not a child: closing the widths with F5 leaves this frame as it was,
    // although the button that opens it is in Frame3.
    Frame6->hide();

    fg1 = addGrid("fg1");
    auto* bottom = ui::named(new QGroupBox(this), "frameBottom");
    auto* bo = new QVBoxLayout(bottom);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    lblLedgername = ui::named(new QLabel(bottom), "lblLedgername");
    lblLedgerCreditor = ui::named(new QLabel(bottom), "lblLedgerCreditor");
    lblsaleSalereturn = ui::named(new QLabel(bottom), "lblsaleSalereturn");
    lblcreditsalereturn = ui::named(new QLabel(bottom), "lblcreditsalereturn");
    // Goes into the selection's grid, beside the command bar that spans columns 0 and 1 of the
    // same row, and not into the bottom frame built around it here.
    sl->addWidget(PrintFrame1, 5, 2);
    auto* hints = new QHBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("F5-To Adjust Widths & for additional options"), bottom));
    hints->addSpacing(24);
    hints->addWidget(new QLabel(QStringLiteral("tamt (x%) means taxable amount on x%"), bottom));
    hints->addStretch();
    bo->addLayout(hints);
    for (QLabel* l : {lblLedgername, lblLedgerCreditor, lblsaleSalereturn, lblcreditsalereturn})
        bo->addWidget(l);
    // Every part keeps the height it needs; the grid takes what is left. On
    // a screen too small for them all (1366x768 at 1.5 leaves 911x512) the
    // window's contents scroll, the print frame's row included, and the
    // control the cursor goes to is brought into view.
    for (QWidget* part : {static_cast<QWidget*>(sel), static_cast<QWidget*>(Frame6), static_cast<QWidget*>(bottom)})
        part->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The grid asks only for a few rows (the scrolled contents would grow by
    // its own wish) and takes whatever else there is.
    fg1->setMinimumHeight(fg1->fontMetrics().height() * 6);
    // This holder stays visible while fg1 is hidden, so the layout still has a part to give the
    // spare height to and the bottom lines do not move up.
    auto* gridRoom = new FewRows(this);
    auto* gridLayout = new QVBoxLayout(gridRoom);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(fg1);
    auto* scroll = ui::named(new QScrollArea(this), "scrollContents");
    // The contents grow with the window but are not squeezed below their minimum size; past that
    // point the scroll bars appear. Without this they would not follow the window's size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* contents = new QWidget(scroll);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(sel);
    layout->addWidget(Frame3);
    layout->addWidget(Frame6);
    layout->addWidget(gridRoom, 1);
    layout->addWidget(bottom);
    layout->addStretch();
    scroll->setWidget(contents);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // The signal covers the whole application, so the slot must sort out what concerns this
    // window: now is null when focus leaves the application, and controls elsewhere are not
    // descendants of contents. The grid is passed over so that entering it does not shift the
    // page. With scroll as context, the connection ends when scroll is destroyed.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll, contents, grid = fg1](QWidget*, QWidget* now) {
        if (!now || now == grid || !contents->isAncestorOf(now))
            return;
        // The whole box, not only its caret, caption included where it fits.
        const QRect r(now->mapTo(contents, QPoint(0, 0)), now->size());
        // ensureVisible takes a point and margins, so the centre with half the size covers the
        // whole box, and 8 pixels are added on each side. A box of 200 by 24 gives margins of 108
        // and 20.
        scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
    });
    // As wide as the options, heads and widths side by side need; a smaller
    // screen makes it smaller, and its contents scroll.
    resize(1340, 740);

    // Enter moves between fields and toggles grid marks; it never presses a button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Load.
    Optdate->setChecked(true);
    opthboth->setChecked(true);
    optTypeAll->setChecked(true);
    optallmrd->setChecked(true);
    chkAmtbfritem->setChecked(true);
    chkAmtafterItem->setChecked(true);
    // Spelled as the two values SaleRegisterParams::amountMode takes. An empty combo box selects
    // the first item added, so BEFORE, and No below, are the starting choices and agree with the
    // defaults of that struct.
    Combo1->addItems({QStringLiteral("BEFORE"), QStringLiteral("AFTER")});
    cmbOrd->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    // Gives null for a name no box has, and the result is used at once, so pass names listed in
    // kSaleWidths.
    auto w = [this](const char* name) { return findChild<controls::zuTextBox*>(QString::fromLatin1(name)); };
    // These starting widths repeat the defaults of zu1 to zu7 in SaleReportOptions; change both
    // together.
    w("zu1")->setText(QStringLiteral("10"));
    w("zu2")->setText(QStringLiteral("15"));
    for (const char* n : {"zu3", "zu4", "zu5", "zu6", "zu7"})
        w(n)->setText(QStringLiteral("8"));
    // Comes after the defaults, so that a value set by this call wins over them, and before the
    // code below that reads Optdate, Optbill and chkParticular.
    common::loadFormTags(this, QString(), true);
    // Checked a second time so that the window opens on All whatever the call above did to the MRD
    // choice.
    optallmrd->setChecked(true);
    gridload();
    fg1->hide();
    PrintFrame1->hide();
    // Enables or disables the user box to suit the state chkParticular has by now.
    showusertext();
    if (Optdate->isChecked())
        dateframshow();
    else if (Optbill->isChecked()) {
        framPicker->hide();
        FramzuDate->hide();
        Frambillwise->show();
    }

    // Works as a toggle, so the same button also closes the frame; cmdhide can only close it.
    connect(CMDADV, &QPushButton::clicked, this, [this] { Frame6->setVisible(!Frame6->isVisible()); });
    connect(cmdhide, &QPushButton::clicked, Frame6, &QWidget::hide);
    connect(chkParticular, &QCheckBox::clicked, this, &frmSaleRegister::showusertext);
    connect(Optbill, &QRadioButton::clicked, this, [this] {
        framPicker->hide();
        FramzuDate->hide();
        Frambillwise->show();
    });
    connect(Optdate, &QRadioButton::clicked, this, &frmSaleRegister::dateframshow);

    wireLookups();
}

// Locks the selection the results belong to, so that what is on screen and what is chosen stay in
// step, then reveals the results. The controls handled by ADVOptenabled are not touched here.
void frmSaleRegister::showprops()
{
    // The type is spelled out because a braced list of different widget classes has no common type
    // the compiler could deduce.
    for (QWidget* x : std::initializer_list<QWidget*>{fdate, tdate, txtAccount, opthboth, optSA, optSRE, optTypeAll,
                                                       optTypeCash, optTypeCredit, txtPatNo})
        x->setEnabled(false);
    PrintFrame1->show();
    fg1->show();
}

// The reverse of showprops: its list names the same ten controls, so a control added to one must
// be added to the other or it stays locked. Account, patient and totals are cleared, while the
// dates and the Include and Type choices are kept.
void frmSaleRegister::cancelopts()
{
    for (QWidget* x : std::initializer_list<QWidget*>{fdate, tdate, txtAccount, opthboth, optSA, optSRE, txtPatNo,
                                                       optTypeAll, optTypeCash, optTypeCredit})
        x->setEnabled(true);
    PrintFrame1->hide();
    fg1->hide();
    txtAccount->clear();
    txtPatNo->clear();
    lblPName->clear();
    for (QLabel* l : {lblcreditsalereturn, lblLedgerCreditor, lblsaleSalereturn, lblLedgername})
        l->clear();
    // The run is let go before the grid it fills is emptied and set up again by gridload.
    dropRun();
    fg1->clear();
    gridload();
    // Has to follow the enabling above, since Qt gives no focus to a disabled widget.
    common::safeSetFocus(fdate);
}

// Full reset: cancelopts frees the main selection and ADVOptenabled the rest. showusertext follows
// because the user box is in neither list and depends on chkParticular. The last line moves the
// focus on from fdate, where cancelopts left it, to the All button of Include.
void frmSaleRegister::Command1_Click()
{
    cancelopts();
    ADVOptenabled(true);
    optallmrd->setChecked(true);
    showusertext();
    common::safeSetFocus(opthboth);
}

// Shares no control with the lists in showprops and cancelopts, so a complete lock or release
// takes both. The width boxes are not among these, which leaves them open to change while the rest
// is locked.
void frmSaleRegister::ADVOptenabled(bool en)
{
    for (QWidget* x : std::initializer_list<QWidget*>{chkGrpOnCashCredit, chkAmtbfritem, chkAmtafterItem, ChkTimeShow,
                                                       CHKSummaryRep, Combo1, cmbOrd, txtaddhead[0], txtaddhead[1],
                                                       txtaddhead[2], txtaddhead[3], CMDADV, chkParticular, txtFrombill,
                                                       txtTobill, Optdate, Optbill, DTPfromDate, DTPtoDate})
        x->setEnabled(en);
}

// Shows exactly one of the two date frames and hides the bill range, since all three lie in the
// same grid cells. With ChkTimeShow unticked, FramzuDate is shown; ticked, framPicker.
void frmSaleRegister::dateframshow()
{
    const bool time = ChkTimeShow->isChecked();
    framPicker->setVisible(time);
    FramzuDate->setVisible(!time);
    Frambillwise->hide();
}

// Only the enabled state changes. A name already typed stays in the box when the tick is removed,
// so the box having text does not mean that the user filter is on.
void frmSaleRegister::showusertext()
{
    txtParticularUser->setEnabled(chkParticular->isChecked());
}

// F5 is answered here with true and does not reach the base class; every other key is left to
// ReportWindow, whose answer is passed on.
bool frmSaleRegister::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        Frame3->setVisible(!Frame3->isVisible());
        return true;
    }
    return reports::ReportWindow::formKeyDown(event);
}
