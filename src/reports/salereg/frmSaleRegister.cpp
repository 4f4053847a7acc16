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
#include "platform/vb/VbError.h"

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

using namespace salereg;

namespace {

const std::pair<const char*, const char*> kSaleWidths[] = {
    {"zu1", "BillNo"},          {"zu2", "Name"},        {"zu3", "Amt"},           {"zu4", "Staxamt"},
    {"zu5", "Net Amt"},         {"zu6", "Taxable Amt"}, {"zu7", "Tax Amt"},       {"zuheadamt", "Head Amt"},
    {"zuConcession", "Concession"}, {"zuambef", "Amt Bfr Item Wise Concession"}, {"zuMrdNo", "MRD No."},
    {"zucash", "Cash"},         {"zucredit", "Credit"}, {"zuLedger", "Ledger"},   {"zucreateduser", "User"},
};

} // namespace

frmSaleRegister::frmSaleRegister(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmSaleRegister"));
    setLinesPerTurn(kBillsPerRead);
    setWindowTitle(QStringLiteral("Sale Register"));

    auto* sel = new QGroupBox(this);
    auto* sl = new QGridLayout(sel);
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
    sl->addWidget(Optdate, 0, 0);
    sl->addWidget(Optbill, 1, 0);
    sl->addWidget(FramzuDate, 0, 1, 2, 1);
    sl->addWidget(framPicker, 0, 2, 2, 1);
    sl->addWidget(Frambillwise, 0, 3, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("Sale Account"), sel), 2, 0);
    sl->addWidget(txtAccount, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("Reg No"), sel), 3, 0);
    sl->addWidget(txtPatNo, 3, 1);
    sl->addWidget(lblPName, 3, 2);
    sl->addWidget(chkParticular, 4, 0);
    sl->addWidget(txtParticularUser, 4, 1);
    sl->addWidget(inc, 5, 0, 1, 2);
    sl->addWidget(typ, 5, 2, 1, 2);
    sl->addWidget(commandBar(), 6, 0, 1, 4);

    Frame3 = ui::named(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame3");
    auto* f3 = new QGridLayout(Frame3);
    ChkTimeShow = ui::named(new QCheckBox(QStringLiteral("Time Show"), Frame3), "ChkTimeShow");
    Combo1 = ui::named(new QComboBox(Frame3), "Combo1");
    cmbOrd = ui::named(new QComboBox(Frame3), "cmbOrd");
    chkGrpOnCashCredit = ui::named(new QCheckBox(QStringLiteral("Require Cash/Credit Breakup"), Frame3), "chkGrpOnCashCredit");
    auto* heads = new QGroupBox(QStringLiteral("Additional Bill Heads to be shown "), Frame3);
    auto* hl = new QFormLayout(heads);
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
    auto* opts = new QFormLayout;
    opts->addRow(ChkTimeShow);
    opts->addRow(QStringLiteral("show amt after or before discount"), Combo1);
    opts->addRow(QStringLiteral("Order Report Based on Billno"), cmbOrd);
    opts->addRow(chkGrpOnCashCredit);
    opts->addRow(chkAmtbfritem);
    opts->addRow(chkAmtafterItem);
    opts->addRow(CHKSummaryRep);
    opts->addRow(CMDADV);
    // Fifteen widths in three columns of five: stacked in one they were
    // squeezed to slits beside the options.
    auto* widths = new QHBoxLayout;
    QFormLayout* column = nullptr;
    int placed = 0;
    for (const auto& [name, label] : kSaleWidths) {
        if (placed++ % 5 == 0) {
            column = new QFormLayout;
            widths->addLayout(column);
        }
        ledgerrep::addWidthBox(column, Frame3, name, label);
    }
    f3->addLayout(opts, 0, 0);
    // The MRD choice sits under the heads, where there is room for it: under
    // the options it was squeezed to a slit.
    auto* middle = new QVBoxLayout;
    middle->addWidget(heads);
    middle->addWidget(mrd);
    f3->addLayout(middle, 0, 1);
    f3->addLayout(widths, 0, 2);
    Frame3->hide();
    Frame6 = ui::named(new QGroupBox(QStringLiteral("Advance Option"), this), "Frame6");
    chkBillGrossAMT = ui::named(new QCheckBox(QStringLiteral("Use bill gross amt for amt Before Concession"), Frame6),
                         "chkBillGrossAMT");
    cmdhide = ui::named(new QPushButton(QStringLiteral("Hide"), Frame6), "cmdhide");
    auto* f6 = new QHBoxLayout(Frame6);
    f6->addWidget(chkBillGrossAMT);
    f6->addWidget(cmdhide);
    Frame6->hide();

    fg1 = addGrid("fg1");
    auto* bottom = ui::named(new QGroupBox(this), "frameBottom");
    auto* bo = new QVBoxLayout(bottom);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    lblLedgername = ui::named(new QLabel(bottom), "lblLedgername");
    lblLedgerCreditor = ui::named(new QLabel(bottom), "lblLedgerCreditor");
    lblsaleSalereturn = ui::named(new QLabel(bottom), "lblsaleSalereturn");
    lblcreditsalereturn = ui::named(new QLabel(bottom), "lblcreditsalereturn");
    bo->addWidget(PrintFrame1);
    bo->addWidget(new QLabel(QStringLiteral("F5-To Adjust Widths & for additional options"), bottom));
    bo->addWidget(new QLabel(QStringLiteral("tamt (x%) means taxable amount on x%"), bottom));
    for (QLabel* l : {lblLedgername, lblLedgerCreditor, lblsaleSalereturn, lblcreditsalereturn})
        bo->addWidget(l);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sel);
    layout->addWidget(Frame3);
    layout->addWidget(Frame6);
    layout->addWidget(fg1, 1);
    layout->addWidget(bottom);
    resize(1000, 700);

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
    Combo1->addItems({QStringLiteral("BEFORE"), QStringLiteral("AFTER")});
    cmbOrd->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    auto w = [this](const char* name) { return findChild<controls::zuTextBox*>(QString::fromLatin1(name)); };
    w("zu1")->setText(QStringLiteral("10"));
    w("zu2")->setText(QStringLiteral("15"));
    for (const char* n : {"zu3", "zu4", "zu5", "zu6", "zu7"})
        w(n)->setText(QStringLiteral("8"));
    common::loadFormTags(this, QString(), true);
    optallmrd->setChecked(true);
    gridload();
    fg1->hide();
    PrintFrame1->hide();
    showusertext();
    if (Optdate->isChecked())
        dateframshow();
    else if (Optbill->isChecked()) {
        framPicker->hide();
        FramzuDate->hide();
        Frambillwise->show();
    }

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

void frmSaleRegister::showprops()
{
    for (QWidget* x : std::initializer_list<QWidget*>{fdate, tdate, txtAccount, opthboth, optSA, optSRE, optTypeAll,
                                                       optTypeCash, optTypeCredit, txtPatNo})
        x->setEnabled(false);
    PrintFrame1->show();
    fg1->show();
}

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
    dropRun();
    fg1->clear();
    gridload();
    common::safeSetFocus(fdate);
}

void frmSaleRegister::Command1_Click()
{
    cancelopts();
    ADVOptenabled(true);
    optallmrd->setChecked(true);
    showusertext();
    common::safeSetFocus(opthboth);
}

void frmSaleRegister::ADVOptenabled(bool en)
{
    for (QWidget* x : std::initializer_list<QWidget*>{chkGrpOnCashCredit, chkAmtbfritem, chkAmtafterItem, ChkTimeShow,
                                                       CHKSummaryRep, Combo1, cmbOrd, txtaddhead[0], txtaddhead[1],
                                                       txtaddhead[2], txtaddhead[3], CMDADV, chkParticular, txtFrombill,
                                                       txtTobill, Optdate, Optbill, DTPfromDate, DTPtoDate})
        x->setEnabled(en);
}

void frmSaleRegister::dateframshow()
{
    const bool time = ChkTimeShow->isChecked();
    framPicker->setVisible(time);
    FramzuDate->setVisible(!time);
    Frambillwise->hide();
}

void frmSaleRegister::showusertext()
{
    txtParticularUser->setEnabled(chkParticular->isChecked());
}

bool frmSaleRegister::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        Frame3->setVisible(!Frame3->isVisible());
        return true;
    }
    return reports::ReportWindow::formKeyDown(event);
}
