#include "reports/salereg/frmSaleRegister.h"
#include "reports/LongReport.h"
#include "reports/salereg/PartReading.h"

#include <algorithm>
#include <climits>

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
template <class W>
W* saleNamed(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

const std::pair<const char*, const char*> kSaleWidths[] = {
    {"zu1", "BillNo"},          {"zu2", "Name"},        {"zu3", "Amt"},           {"zu4", "Staxamt"},
    {"zu5", "Net Amt"},         {"zu6", "Taxable Amt"}, {"zu7", "Tax Amt"},       {"zuheadamt", "Head Amt"},
    {"zuConcession", "Concession"}, {"zuambef", "Amt Bfr Item Wise Concession"}, {"zuMrdNo", "MRD No."},
    {"zucash", "Cash"},         {"zucredit", "Credit"}, {"zuLedger", "Ledger"},   {"zucreateduser", "User"},
};

} // namespace

frmSaleRegister::frmSaleRegister(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmSaleRegister"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sale Register"));

    auto* sel = new QGroupBox(this);
    auto* sl = new QGridLayout(sel);
    Optdate = saleNamed(new QRadioButton(QStringLiteral("Date Wise"), sel), "Optdate");
    Optbill = saleNamed(new QRadioButton(QStringLiteral("Bill Wise"), sel), "Optbill");
    FramzuDate = saleNamed(new QGroupBox(sel), "FramzuDate");
    fdate = saleNamed(new QDateEdit(QDate::currentDate(), FramzuDate), "fdate");
    tdate = saleNamed(new QDateEdit(QDate::currentDate(), FramzuDate), "tdate");
    for (QDateEdit* d : {fdate, tdate}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setCalendarPopup(true);
    }
    auto* fz = new QFormLayout(FramzuDate);
    fz->addRow(QStringLiteral("From Date"), fdate);
    fz->addRow(QStringLiteral("To Date"), tdate);
    framPicker = saleNamed(new QGroupBox(sel), "framPicker");
    DTPfromDate = saleNamed(new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0)), framPicker), "DTPfromDate");
    DTPtoDate = saleNamed(new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(23, 59)), framPicker), "DTPtoDate");
    for (QDateTimeEdit* d : {DTPfromDate, DTPtoDate})
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy HH:mm"));
    auto* fp = new QFormLayout(framPicker);
    fp->addRow(QStringLiteral("From"), DTPfromDate);
    fp->addRow(QStringLiteral("To"), DTPtoDate);
    Frambillwise = saleNamed(new QGroupBox(sel), "Frambillwise");
    txtFrombill = saleNamed(new QLineEdit(Frambillwise), "txtFrombill");
    txtTobill = saleNamed(new QLineEdit(Frambillwise), "txtTobill");
    auto* fb = new QFormLayout(Frambillwise);
    fb->addRow(QStringLiteral("From Bill"), txtFrombill);
    fb->addRow(QStringLiteral("To Bill"), txtTobill);
    txtAccount = saleNamed(new QLineEdit(sel), "txtAccount");
    txtPatNo = saleNamed(new QLineEdit(sel), "txtPatNo");
    lblPName = saleNamed(new QLabel(sel), "lblPName");
    chkParticular = saleNamed(new QCheckBox(QStringLiteral("User"), sel), "chkParticular");
    txtParticularUser = saleNamed(new QLineEdit(sel), "txtParticularUser");
    auto* inc = new QGroupBox(QStringLiteral("Include"), sel);
    optSA = saleNamed(new QRadioButton(QStringLiteral("Sale "), inc), "optSA");
    opthboth = saleNamed(new QRadioButton(QStringLiteral("All"), inc), "opthboth");
    optSRE = saleNamed(new QRadioButton(QStringLiteral("Sale Return"), inc), "optSRE");
    auto* il = new QHBoxLayout(inc);
    il->addWidget(optSA);
    il->addWidget(opthboth);
    il->addWidget(optSRE);
    auto* typ = new QGroupBox(QStringLiteral("Type"), sel);
    optTypeCash = saleNamed(new QRadioButton(QStringLiteral("Cash"), typ), "optTypeCash");
    optTypeAll = saleNamed(new QRadioButton(QStringLiteral("All"), typ), "optTypeAll");
    optTypeCredit = saleNamed(new QRadioButton(QStringLiteral("Credit"), typ), "optTypeCredit");
    auto* tl = new QHBoxLayout(typ);
    tl->addWidget(optTypeCash);
    tl->addWidget(optTypeAll);
    tl->addWidget(optTypeCredit);
    cmdshow = saleNamed(new QPushButton(QStringLiteral("Show"), sel), "cmdshow");
    Command1 = saleNamed(new QPushButton(QStringLiteral("&Cancel"), sel), "Command1");
    Command2 = saleNamed(new QPushButton(QStringLiteral("E&xit"), sel), "Command2");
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
    auto* bl = new QHBoxLayout;
    bl->addWidget(cmdshow);
    bl->addWidget(Command1);
    bl->addWidget(Command2);
    sl->addLayout(bl, 6, 0, 1, 4);

    Frame3 = saleNamed(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame3");
    auto* f3 = new QGridLayout(Frame3);
    ChkTimeShow = saleNamed(new QCheckBox(QStringLiteral("Time Show"), Frame3), "ChkTimeShow");
    Combo1 = saleNamed(new QComboBox(Frame3), "Combo1");
    cmbOrd = saleNamed(new QComboBox(Frame3), "cmbOrd");
    chkGrpOnCashCredit = saleNamed(new QCheckBox(QStringLiteral("Require Cash/Credit Breakup"), Frame3), "chkGrpOnCashCredit");
    auto* heads = new QGroupBox(QStringLiteral("Additional Bill Heads to be shown "), Frame3);
    auto* hl = new QFormLayout(heads);
    for (int i = 0; i < 4; ++i) {
        txtaddhead[i] = new QLineEdit(heads);
        txtaddhead[i]->setObjectName(QStringLiteral("txtaddhead%1").arg(i + 1));
        hl->addRow(QStringLiteral("Head%1").arg(i + 1), txtaddhead[i]);
    }
    chkAmtbfritem = saleNamed(new QCheckBox(QStringLiteral("Show Amount Before Item Wise Concession"), Frame3), "chkAmtbfritem");
    chkAmtafterItem = saleNamed(new QCheckBox(QStringLiteral("Show Amount After Item Wise Concession"), Frame3), "chkAmtafterItem");
    CHKSummaryRep = saleNamed(new QCheckBox(QStringLiteral("Summary Report"), Frame3), "CHKSummaryRep");
    auto* mrd = new QGroupBox(QStringLiteral("Show Sale/Sale Return with"), Frame3);
    optMrdNo = saleNamed(new QRadioButton(QStringLiteral("With MRD No."), mrd), "optMrdNo");
    optWithoutMRDNO = saleNamed(new QRadioButton(QStringLiteral("Without MRD No."), mrd), "optWithoutMRDNO");
    optallmrd = saleNamed(new QRadioButton(QStringLiteral("All "), mrd), "optallmrd");
    auto* ml = new QHBoxLayout(mrd);
    ml->addWidget(optMrdNo);
    ml->addWidget(optWithoutMRDNO);
    ml->addWidget(optallmrd);
    CMDADV = saleNamed(new QPushButton(QStringLiteral("Advance Option"), Frame3), "CMDADV");
    auto* opts = new QFormLayout;
    opts->addRow(ChkTimeShow);
    opts->addRow(QStringLiteral("show amt after or before discount"), Combo1);
    opts->addRow(QStringLiteral("Order Report Based on Billno"), cmbOrd);
    opts->addRow(chkGrpOnCashCredit);
    opts->addRow(chkAmtbfritem);
    opts->addRow(chkAmtafterItem);
    opts->addRow(CHKSummaryRep);
    opts->addRow(mrd);
    opts->addRow(CMDADV);
    auto* widths = new QFormLayout;
    for (const auto& [name, label] : kSaleWidths)
        widths->addRow(QString::fromLatin1(label), saleNamed(new controls::zuTextBox(Frame3), name));
    f3->addLayout(opts, 0, 0);
    f3->addWidget(heads, 0, 1);
    f3->addLayout(widths, 0, 2);
    Frame3->hide();
    Frame6 = saleNamed(new QGroupBox(QStringLiteral("Advance Option"), this), "Frame6");
    chkBillGrossAMT = saleNamed(new QCheckBox(QStringLiteral("Use bill gross amt for amt Before Concession"), Frame6),
                         "chkBillGrossAMT");
    cmdhide = saleNamed(new QPushButton(QStringLiteral("Hide"), Frame6), "cmdhide");
    auto* f6 = new QHBoxLayout(Frame6);
    f6->addWidget(chkBillGrossAMT);
    f6->addWidget(cmdhide);
    Frame6->hide();

    fg1 = saleNamed(new ui::FlexGrid(this), "fg1");
    auto* bottom = saleNamed(new QGroupBox(this), "frameBottom");
    auto* bo = new QVBoxLayout(bottom);
    PrintFrame1 = saleNamed(new controls::PrintFrame(bottom), "PrintFrame1");
    lblLedgername = saleNamed(new QLabel(bottom), "lblLedgername");
    lblLedgerCreditor = saleNamed(new QLabel(bottom), "lblLedgerCreditor");
    lblsaleSalereturn = saleNamed(new QLabel(bottom), "lblsaleSalereturn");
    lblcreditsalereturn = saleNamed(new QLabel(bottom), "lblcreditsalereturn");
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
    PrintFrame1->setHostForm(this);
    showusertext();
    if (Optdate->isChecked())
        dateframshow();
    else if (Optbill->isChecked()) {
        framPicker->hide();
        FramzuDate->hide();
        Frambillwise->show();
    }

    connect(cmdshow, &QPushButton::clicked, this, &frmSaleRegister::cmdshow_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSaleRegister::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    connect(CMDADV, &QPushButton::clicked, this, [this] { Frame6->setVisible(!Frame6->isVisible()); });
    connect(cmdhide, &QPushButton::clicked, Frame6, &QWidget::hide);
    connect(chkParticular, &QCheckBox::clicked, this, &frmSaleRegister::showusertext);
    connect(Optbill, &QRadioButton::clicked, this, [this] {
        framPicker->hide();
        FramzuDate->hide();
        Frambillwise->show();
    });
    connect(Optdate, &QRadioButton::clicked, this, &frmSaleRegister::dateframshow);

    auto lookup = [this](QLineEdit* b, std::function<common::LookupArgs()> make) {
        onValidate(b, [b, make](bool&) {
            if (b->text().trimmed().isEmpty())
                return;
            common::LookupArgs a = make();
            a.value = b->text();
            b->setText(common::lookupCode(a));
        });
    };
    auto args = [](const char* table, const char* key, const QString& query, const char* order, const char* columns) {
        common::LookupArgs a;
        a.table = QString::fromLatin1(table);
        a.codeColumn = QString::fromLatin1(key);
        a.listQuery = query;
        a.order = QString::fromLatin1(order);
        a.orders = QString::fromLatin1(columns);
        a.caption = QStringLiteral("Search form");
        return a;
    };
    lookup(txtAccount, [=] { return args("client", "code", QStringLiteral("select * from client"), "name", "code`name"); });
    for (int i = 0; i < 4; ++i)
        lookup(txtaddhead[i],
               [=] { return args("billhdma", "Code", QStringLiteral("Select * from billhdma"), "Name", "Code`Name"); });
    lookup(txtParticularUser, [=] {
        return args("userrole", "username", QStringLiteral("select username,role from userrole "), "username",
                    "username`role");
    });
    // Bill numbers of the login store, the store written as an escaped literal.
    auto billArgs = [this, args] {
        const QString store = QLatin1Char('\'') + common::sqlEscape(gStoreGroup) + QLatin1Char('\'');
        QString include = QStringLiteral(" and tc in('SA','SR')");
        if (optSA->isChecked())
            include = QStringLiteral(" and tc in('SA')");
        else if (optSRE->isChecked())
            include = QStringLiteral(" and tc in ('SR')");
        common::LookupArgs a = args("StoreBill", "billno",
                                    QStringLiteral("select billno, name from StoreBill where  gcode=") + store + include,
                                    "billno", "BillNo`Name");
        a.extraCondition = QStringLiteral(" gcode=") + store;
        return a;
    };
    onValidate(txtFrombill, [this, billArgs](bool&) {
        if (txtFrombill->text().trimmed().isEmpty())
            return;
        common::LookupArgs a = billArgs();
        a.value = txtFrombill->text();
        txtFrombill->setText(common::lookupCode(a));
        txtTobill->setText(txtFrombill->text());
    });
    lookup(txtTobill, billArgs);
    onValidate(txtPatNo, [this](bool&) {
        if (txtPatNo->text().trimmed().isEmpty())
            return;
        common::LookupArgs a;
        a.table = QStringLiteral("Bills");
        a.codeColumn = QStringLiteral("patno");
        a.listQuery = QStringLiteral("select PatNo, PCode, BillNo, (select max(name) from patient where patient.code = "
                                     "Bills.pcode) as PatientName, (select max(name) from panel where panel.code = "
                                     "Bills.panel) as \"Panel\" from Bills");
        a.order = QStringLiteral("PatNo");
        a.orders = QStringLiteral("PatNo`PCode`BillNo`PatientName`Panel");
        a.caption = QStringLiteral("Choose Registration No");
        a.value = txtPatNo->text();
        txtPatNo->setText(common::lookupCode(a));
        const QString pcode = common::getFieldWhere(QStringLiteral("PatNo"), txtPatNo->text(), QStringLiteral("Bills"),
                                                    QStringLiteral("PCode"));
        lblPName->setText(pcode.isEmpty() ? QString() : common::getFieldByCode(pcode, QStringLiteral("patient")));
    });
}

double frmSaleRegister::box(const char* name) const
{
    return common::toDouble(findChild<controls::zuTextBox*>(QString::fromLatin1(name))->text());
}

void frmSaleRegister::gridload()
{
    fg1->setRows(3);
    fg1->setCols(kFirstTaxCol + 1);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setRowHeight(1, 0);
    auto on = [](bool shown, int w) { return shown ? w : 0; };
    const int widths[kFirstTaxCol] = {
        1500,
        on(box("zu1") != 0, 1500),
        on(box("zu2") != 0, 1500),
        on(box("zuMrdNo") > 0, 1000),
        on(box("zuambef") != 0 && chkAmtbfritem->isChecked(), 800),
        on(box("zuConcession") != 0, 1000),
        on(box("zu3") != 0 && chkAmtafterItem->isChecked(), 1500),
        0,
        on(!txtaddhead[0]->text().trimmed().isEmpty(), 1000),
        on(!txtaddhead[1]->text().trimmed().isEmpty(), 1000),
        on(!txtaddhead[2]->text().trimmed().isEmpty(), 1000),
        on(!txtaddhead[3]->text().trimmed().isEmpty(), 1000),
        on(box("zu4") != 0, 1500),
        on(box("zu5") != 0, 1500),
        on(box("zucash") > 0, 1500),
        on(box("zucredit") > 0, 1500),
        1500,
        on(box("zuLedger") > 0, 1200),
        0,
        on(box("zucreateduser") > 0, 1500),
    };
    for (int c = 0; c < kFirstTaxCol; ++c)
        fg1->setColWidth(c, widths[c]);
    static const char* const kCaptions[] = {"Date", "Billno", "Patient Name", "MRD No", "Amt Bfr Concession",
                                            "Concession", "Amount", "Cash or Credit", "", "", "", "", "STaxamt",
                                            "Net amt", "Cash", "Credit", "Sale A/c", "Ledger", "", "User"};
    for (int c = 0; c < kFirstTaxCol; ++c)
        fg1->setTextMatrix(0, c, QString::fromLatin1(kCaptions[c]));
    for (int i = 0; i < 4; ++i)
        if (!txtaddhead[i]->text().trimmed().isEmpty())
            fg1->setTextMatrix(0, cHead1 + i, headCaption(txtaddhead[i]->text(), *gDbConnection));
    fg1->setColAlignment(cBillNo, 1);
    fg1->setMergeCells(3);
    fg1->setMergeCol(0, true);
}

SaleRegisterParams frmSaleRegister::params() const
{
    SaleRegisterParams p;
    p.tc = tc;
    p.account = txtAccount->text();
    p.include = optSA->isChecked() ? SaleRegisterParams::Sale
                : optSRE->isChecked() ? SaleRegisterParams::Return
                                      : SaleRegisterParams::All;
    p.patNo = txtPatNo->text();
    p.byUser = chkParticular->isChecked();
    p.user = txtParticularUser->text();
    p.billWise = !Optdate->isChecked() && Optbill->isChecked();
    p.timeShow = ChkTimeShow->isChecked();
    p.from = fdate->date();
    p.to = tdate->date();
    p.fromTime = DTPfromDate->dateTime();
    p.toTime = DTPtoDate->dateTime();
    p.fromBill = txtFrombill->text();
    p.toBill = txtTobill->text();
    p.type = optTypeCash->isChecked() ? SaleRegisterParams::Cash
             : optTypeCredit->isChecked() ? SaleRegisterParams::Credit
                                          : SaleRegisterParams::AnyType;
    p.mrd = optMrdNo->isChecked() ? SaleRegisterParams::WithMrd
            : optWithoutMRDNO->isChecked() ? SaleRegisterParams::WithoutMrd
                                           : SaleRegisterParams::AnyMrd;
    for (int i = 0; i < 4; ++i)
        p.heads[i] = txtaddhead[i]->text();
    p.amountMode = Combo1->currentText();
    p.orderByBill = cmbOrd->currentText().trimmed().toUpper() == QLatin1String("YES");
    p.useBillGross = chkBillGrossAMT->isChecked();
    p.summary = CHKSummaryRep->isChecked();
    return p;
}

void frmSaleRegister::dropRun()
{
    m_more.stop();
    // Rows of the run not yet made are dropped with it, never made later.
    fg1->setRows(0);
    m_run.reset();
    m_gridCols.reset();
    m_shownRows = m_shownCols = 0;
}

void frmSaleRegister::cmdshow_Click()
{
    dropRun();
    fg1->clear();
    gridload();
    ADVOptenabled(false);
    showprops();
    std::shared_ptr<SaleRegisterRun> run;
    const SaleRegisterParams p = params();
    // The first screen on a link of its own; the rest follows on the timer.
    if (!reports::runReportAside(QStringLiteral("Sale register"), [&run, p](db::Connection& link) {
            run = std::make_shared<SaleRegisterRun>(p, link);
            run->readMore(link, kFirstScreenBills);
        }))
        return;
    const SaleRegister& reg = run->result();
    if (reg.periodSet) {
        m_periodStart = reg.periodStart;
        m_periodEnd = reg.periodEnd;
    }
    m_run = std::move(run);
    // Rows are made from the register when the grid first shows them.
    // A row is made as wide as the grid is at that moment: new rates widen
    // the register before they widen the grid.
    m_gridCols = std::make_shared<int>(0);
    fg1->setRowMaker([run = m_run, cols = m_gridCols](int row, QString* cells) {
        const SaleRegister& r = run->result();
        if (row < r.rows.size())
            std::copy_n(r.rows[row].cells.cbegin(), qMin(int(r.rows[row].cells.size()), *cols), cells);
    });
    fillGrid();
    if (m_run->done())
        showTotals();
    else
        m_more.start();
    txtParticularUser->setEnabled(false);
}

bool frmSaleRegister::readOn()
{
    if (!reading())
        return false;
    // A few days a turn: the window stays with the clerk.
    m_run->readMore(*gDbConnection, kBillsPerRead);
    fillGrid();
    if (!m_run->done())
        return true;
    showTotals();
    return false;
}

bool frmSaleRegister::readToEnd()
{
    if (!reading())
        return true;
    m_more.stop();
    const std::shared_ptr<SaleRegisterRun> run = m_run;
    const bool ended = reports::runReportAside(QStringLiteral("Sale register"), [run](db::Connection& link) {
        run->readMore(link, INT_MAX);
    });
    fillGrid();
    if (ended && m_run->done())
        showTotals();
    else
        m_more.start(0);
    return ended;
}

void frmSaleRegister::showTotals()
{
    const SaleRegister& reg = result();
    lblLedgername->setText(reg.lblLedgername);
    lblLedgerCreditor->setText(reg.lblLedgerCreditor);
    lblsaleSalereturn->setText(reg.lblsaleSalereturn);
    lblcreditsalereturn->setText(reg.lblcreditsalereturn);
}

void frmSaleRegister::fillGrid()
{
    const SaleRegister& reg = result();
    const bool first = m_shownRows == 0;
    fg1->setRedraw(false);
    if (first || reg.cols != m_shownCols) {
        // New rates: the rows shown get their cells (captions, rates, the
        // days' subtotals); the rows still to be made take them as made.
        fg1->setCols(reg.cols);
        *m_gridCols = reg.cols;
        const int from = first ? 0 : m_shownCols - 1;   // a new pair starts in the spare last column
        for (int r = 0; r < m_shownRows; ++r)
            if (r < 2 || !reg.rows[r].cells[cMarker].trimmed().isEmpty())
                for (int c = from; c < reg.cols; ++c)
                    if (r > 0 || c >= kFirstTaxCol)
                        fg1->setTextMatrix(r, c, reg.rows[r].cells.value(c));
    }
    fg1->setRows(int(reg.rows.size()));
    for (int r = m_shownRows; r < qMin(2, int(reg.rows.size())); ++r)
        for (int c = 0; c < reg.cols; ++c)
            if (r > 0 || c >= kFirstTaxCol)
                fg1->setTextMatrix(r, c, reg.rows[r].cells[c]);
    fg1->deferRows(qMax(2, m_shownRows), int(reg.rows.size()));
    for (int r = first ? 0 : m_shownCols == reg.cols ? m_shownRows : 0; r < reg.rows.size(); ++r) {
        const SaleGridRow& row = reg.rows[r];
        if (row.backColor >= 0)
            for (int c = 1; c < reg.cols; ++c)
                fg1->setCellBackColorAt(r, c, ui::FlexGrid::fromVbColor(row.backColor));
    }
    fg1->setRowHeight(1, 0);
    if (CHKSummaryRep->isChecked()) {
        fg1->setColWidth(cBillNo, 0);
        fg1->setColWidth(cName, 0);
    }
    if (first && fg1->rows() > 2)
        fg1->setRowCol(2, 1);
    m_shownRows = int(reg.rows.size());
    m_shownCols = reg.cols;
    fg1->setRedraw(true);
    fg1->show();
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

SaleReportOptions frmSaleRegister::reportOptions() const
{
    SaleReportOptions o;
    o.zu1 = box("zu1");
    o.zu2 = box("zu2");
    o.zu3 = box("zu3");
    o.zu4 = box("zu4");
    o.zu5 = box("zu5");
    o.zu6 = box("zu6");
    o.zu7 = box("zu7");
    o.zuheadamt = box("zuheadamt");
    o.zuConcession = box("zuConcession");
    o.zuambef = box("zuambef");
    o.zuMrdNo = box("zuMrdNo");
    o.zucash = box("zucash");
    o.zucredit = box("zucredit");
    o.zuLedger = box("zuLedger");
    o.zucreateduser = box("zucreateduser");
    o.cashCreditBreakup = chkGrpOnCashCredit->isChecked();
    o.summary = CHKSummaryRep->isChecked();
    o.orderByBill = cmbOrd->currentText().trimmed().toUpper() == QLatin1String("YES");
    const SaleRegisterParams p = params();
    o.type = p.type;
    o.include = p.include;
    o.account = txtAccount->text();
    o.patNo = txtPatNo->text();
    o.patientName = lblPName->text();
    o.byUser = chkParticular->isChecked();
    o.user = txtParticularUser->text();
    for (int i = 0; i < 4; ++i)
        o.heads[i] = txtaddhead[i]->text();
    o.periodStart = m_periodStart;
    o.periodEnd = m_periodEnd;
    return o;
}

void frmSaleRegister::printreport(QVector<short>& args)
{
    try {
        if (result().rows.isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("No Data Found"));
            return;
        }
        // The print holds the whole register.
        if (!readToEnd())
            return;
        printSaleRegister(args.isEmpty() ? 3 : args[0], result(), reportOptions(), *gDbConnection);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        common::logCaughtError(e, 0, QStringLiteral("frmSaleRegister.printreport"), false);
    }
}

bool frmSaleRegister::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        Frame3->setVisible(!Frame3->isVisible());
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

void frmSaleRegister::closeEvent(QCloseEvent* event)
{
    m_more.stop();
    common::saveFormTags(this);
    ui::VqForm::closeEvent(event);
}
