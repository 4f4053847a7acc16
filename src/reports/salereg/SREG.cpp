#include "reports/salereg/SREG.h"

#include "common/codelookup.h"
#include "common/errorlog.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/text.h"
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

struct WidthBox {
    const char* name;
    const char* label;
    const char* value;
};
const WidthBox kSregWidths[] = {
    {"zuldate", "Date", "11"},         {"zulbillno", "Billno", "12"},
    {"zulparty", "Party", "30"},       {"zuPartyBillNo", "Party Bill No", "10"},
    {"zuqty", "Qty", "7"},             {"zulbasic", "BAsic Amt length", "10"},
    {"zulamt", "Final Amt length", "10"}, {"zuSalesTaxCate", "Sales Tax Category", "0"},
    {"zuSalesTaxAmt", "Sales Tax Amount", "0"},
};


} // namespace

SREG::SREG(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("SREG"));
    auto* top = qobject_cast<QFormLayout*>(paramStrip()->layout());
    Label1 = ui::named(new QLabel(paramStrip()), "Label1");
    top->addRow(Label1);
    fdate = addDate("fdate", QStringLiteral("    From Date"), QDate::currentDate());
    tdate = addDate("tdate", QStringLiteral(" To Date"), QDate::currentDate());
    for (QDateEdit* d : {fdate, tdate})
        d->setCalendarPopup(true);
    // The account's caption names the kind of account of the register.
    txtAccount = addCode("txtAccount", QString());
    Label9 = ui::named(new QLabel(QStringLiteral("Account"), paramStrip()), "Label9");
    top->addRow(Label9, txtAccount);
    chkstaxwise = addCheck("chkstaxwise", QStringLiteral("Show Sales Tax Wise Amount"));
    top->addRow(new QLabel(QStringLiteral("F5: Adjust Widths   F6: Choose columns to Print   F7: Additional Selection critreia"),
                           paramStrip()));

    Frame1 = ui::named(new QGroupBox(QStringLiteral("Define Lengths"), this), "Frame1");
    auto* f1 = new QFormLayout(Frame1);
    for (const WidthBox& w : kSregWidths)
        ledgerrep::addWidthBox(f1, Frame1, w.name, w.label, w.value);
    txtbasic = ui::named(new QLineEdit(Frame1), "txtbasic");
    txtnet = ui::named(new QLineEdit(Frame1), "txtnet");
    cmbdec = ui::named(new QComboBox(Frame1), "cmbdec");
    cmbwrap = ui::named(new QComboBox(Frame1), "cmbwrap");
    zulextra = ui::named(new QLineEdit(Frame1), "zulextra");
    f1->addRow(QStringLiteral("Show Basic Amt as"), txtbasic);
    f1->addRow(QStringLiteral("Show Net Amt as"), txtnet);
    f1->addRow(QStringLiteral("Show Decimal places or not"), cmbdec);
    f1->addRow(QStringLiteral("Wrap Report"), cmbwrap);
    f1->addRow(QStringLiteral("Extra Space Between Lines"), zulextra);
    Frame1->hide();

    Frame2 = ui::named(new QGroupBox(QStringLiteral("Choose Field to Print"), this), "Frame2");
    auto* f2 = new QVBoxLayout(Frame2);
    f2->addWidget(new QLabel(QStringLiteral("Mark the field to print in Report"), Frame2));
    MSHFlexGrid1 = ui::named(new ui::FlexGrid(Frame2), "MSHFlexGrid1");
    f2->addWidget(MSHFlexGrid1, 1);
    f2->addWidget(new QLabel(QStringLiteral("Press Enter or F12 or Double Click to Mark Fields"), Frame2));
    cmdSave = ui::named(new QPushButton(QStringLiteral("Save Current Settings"), Frame2), "cmdSave");
    cmdLoad = ui::named(new QPushButton(QStringLiteral("Load Default Settings"), Frame2), "cmdLoad");
    cmdDeselect = ui::named(new QPushButton(QStringLiteral("Deselect All"), Frame2), "cmdDeselect");
    chkSelected = ui::named(new QCheckBox(QStringLiteral("No Additional Fields Selected"), Frame2), "chkSelected");
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSave, cmdLoad, cmdDeselect, chkSelected})
        buttons->addWidget(w);
    f2->addLayout(buttons);
    Frame2->hide();

    Frame3 = ui::named(new QGroupBox(QStringLiteral("Additional Critera"), this), "Frame3");
    auto* f3 = new QFormLayout(Frame3);
    chksummzed = ui::named(new QCheckBox(QStringLiteral("Show Summarized"), Frame3), "chksummzed");
    Frame4 = ui::named(new QGroupBox(QStringLiteral("Show Total on"), Frame3), "Frame4");
    optClient = ui::named(new QRadioButton(QStringLiteral("Client"), Frame4), "optClient");
    optDate = ui::named(new QRadioButton(QStringLiteral("Date"), Frame4), "optDate");
    optnogrp = ui::named(new QRadioButton(QStringLiteral("No Grouping"), Frame4), "optnogrp");
    auto* f4 = new QHBoxLayout(Frame4);
    f4->addWidget(optClient);
    f4->addWidget(optDate);
    f4->addWidget(optnogrp);
    txtFrom = ui::named(new QLineEdit(Frame3), "txtFrom");
    txtTo = ui::named(new QLineEdit(Frame3), "txtTo");
    chkShowAll = ui::named(new QCheckBox(QStringLiteral("Show for All Clients"), Frame3), "chkShowAll");
    txtstaxfrom = ui::named(new QLineEdit(Frame3), "txtstaxfrom");
    txtstaxto = ui::named(new QLineEdit(Frame3), "txtstaxto");
    chkstaxcatg = ui::named(new QCheckBox(QStringLiteral("All SaleTax Categories"), Frame3), "chkstaxcatg");
    f3->addRow(chksummzed);
    f3->addRow(Frame4);
    f3->addRow(chkShowAll);
    f3->addRow(QStringLiteral("From Client"), txtFrom);
    f3->addRow(QStringLiteral("To"), txtTo);
    f3->addRow(chkstaxcatg);
    f3->addRow(QStringLiteral("From Tax Category"), txtstaxfrom);
    f3->addRow(QStringLiteral("To"), txtstaxto);
    f3->addRow(new QLabel(QStringLiteral("F7: Hide"), Frame3));
    Frame3->hide();

    PrintFrame1 = addPrintFrame("PrintFrame1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paramStrip());
    layout->addWidget(Frame1);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Frame3);
    layout->addWidget(PrintFrame1);
    resize(760, 600);

    // Enter moves between fields and toggles grid marks; it never presses a button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // A list with one typed column: a letter elsewhere still finds a row.
    MSHFlexGrid1->setEditsCells(false);
    // Marks toggle in "Print Y/N"; only a marked row's length can be edited.
    MSHFlexGrid1->setEditorFor([this](int row, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        if (col == 3 && row > 0 && MSHFlexGrid1->textMatrix(row, 1) == QLatin1String("*"))
            return ui::FlexGrid::EditorKind::Number;   // a length: a digit replaces it
        return std::nullopt;
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyDown, this, [this](int& key, int) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == 13 || key == 123 || key == Qt::Key_F12)
            && MSHFlexGrid1->col() == 1) {
            toggleMark();
            key = 0;
        }
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] {
        if (MSHFlexGrid1->col() == 1)
            toggleMark();
    });
    connect(chkShowAll, &QCheckBox::clicked, this, [this] { rangeClicked(chkShowAll, txtFrom, txtTo); });
    connect(chkstaxcatg, &QCheckBox::clicked, this, [this] { rangeClicked(chkstaxcatg, txtstaxfrom, txtstaxto); });
    connect(cmdSave, &QPushButton::clicked, this, &SREG::cmdSave_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &SREG::cmdLoad_Click);
    connect(cmdDeselect, &QPushButton::clicked, this, &SREG::cmdDeselect_Click);

    auto lookup = [this](QLineEdit* box, const char* table, const char* key, const char* query, const char* order,
                         const char* columns) {
        onValidate(box, [=](bool&) {
            if (box->text().trimmed().isEmpty())
                return;
            common::PickListSource src;
            src.table = QString::fromLatin1(table);
            src.codeColumn = QString::fromLatin1(key);
            src.listQuery = QString::fromLatin1(query);
            src.order = QString::fromLatin1(order);
            src.orders = QString::fromLatin1(columns);
            src.caption = QStringLiteral("Search form");
            box->setText(common::lookupTextCode(box->text(), src));
        });
    };
    lookup(txtAccount, "client", "code", "select * from client", "name", "code`name");
    lookup(txtFrom, "Client", "Code", "Select * from client", "Name", "Code`Name");
    lookup(txtTo, "Client", "Code", "Select * from client", "Name", "Code`Name");
    lookup(txtstaxfrom, "STAX", "Code", "Select * from STAX", "Name", "Code`Name");
    lookup(txtstaxto, "STAX", "Code", "Select * from STAX", "Name", "Code`Name");
}

void SREG::Form_Load()
{
    for (const WidthBox& w : kSregWidths)
        width(w.name)->setText(QString::fromLatin1(w.value));
    zulextra->setText(QStringLiteral("N"));
    cmbdec->clear();
    cmbdec->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    cmbwrap->clear();
    cmbwrap->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    txtbasic->setText(QStringLiteral("Basic Amount"));
    txtnet->setText(QStringLiteral("Net Amount"));
    common::loadFormTags(this);
    chkShowAll->setChecked(true);
    chkstaxcatg->setChecked(true);
    optnogrp->setChecked(true);
    for (QLineEdit* e : {txtFrom, txtTo, txtstaxfrom, txtstaxto})
        e->setEnabled(false);
    setWindowTitle(cap);
    Label1->setText(cap);
    if (tc == QLatin1String("SA"))
        Label9->setText(QStringLiteral("Sale Account"));
    else if (tc == QLatin1String("PU"))
        Label9->setText(QStringLiteral("Purchase Account"));
    loadColumnGrid();
}

controls::zuTextBox* SREG::width(const char* name) const
{
    return findChild<controls::zuTextBox*>(QString::fromLatin1(name));
}

void SREG::rangeClicked(QCheckBox* all, QLineEdit* from, QLineEdit* to)
{
    for (QLineEdit* e : {from, to}) {
        if (all->isChecked())
            e->clear();
        e->setEnabled(!all->isChecked());
    }
}

RegisterBookParams SREG::params() const
{
    RegisterBookParams p;
    p.tc = tc;
    p.cap = cap;
    p.from = fdate->date();
    p.to = tdate->date();
    p.account = txtAccount->text();
    p.allClients = chkShowAll->isChecked();
    p.fromClient = txtFrom->text();
    p.toClient = txtTo->text();
    p.allTax = chkstaxcatg->isChecked();
    p.taxFrom = txtstaxfrom->text();
    p.taxTo = txtstaxto->text();
    p.taxWise = chkstaxwise->isChecked();
    p.grouping = optClient->isChecked() ? RegisterBookParams::Client
                 : optDate->isChecked() ? RegisterBookParams::Date
                                        : RegisterBookParams::None;
    p.summarized = chksummzed->isChecked();
    auto n = [this](const char* name) { return width(name)->keptValue(); };
    p.wDate = n("zuldate");
    p.wBillNo = n("zulbillno");
    p.wParty = n("zulparty");
    p.wPartyBill = n("zuPartyBillNo");
    p.wQty = n("zuqty");
    p.wBasic = n("zulbasic");
    p.wNet = n("zulamt");
    p.wTaxCat = n("zuSalesTaxCate");
    p.wTaxAmt = n("zuSalesTaxAmt");
    p.basicCaption = txtbasic->text();
    p.netCaption = txtnet->text();
    p.decimals = cmbdec->currentText();
    p.wrap = cmbwrap->currentText();
    p.extraSpace = zulextra->text();
    p.grid = columnGrid();
    return p;
}

void SREG::printreport(QVector<short>& args)
{
    if (!MSHFlexGrid1->commitEdit())
        return;
    try {
        printRegister(args.isEmpty() ? 3 : args[0], params(), *gDbConnection);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description() + QLatin1Char(' ') + e.source());
        common::logCaughtError(e, 0, QStringLiteral("SREG.printreport"), false);
    }
}

bool SREG::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        Frame1->setVisible(!Frame1->isVisible());
        return true;
    case Qt::Key_F7:
        Frame3->setVisible(!Frame3->isVisible());
        return true;
    case Qt::Key_F6:
        Frame2->setVisible(!Frame2->isVisible());
        loadColumnGrid();
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}
