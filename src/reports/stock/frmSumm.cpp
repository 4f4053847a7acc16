#include "reports/stock/frmSumm.h"
#include "reports/LongReport.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/querylog.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "masters/clsMediMast.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "posting/lookups.h"
#include "reports/frmheadfoot.h"
#include "session/launchers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace stockrep;

namespace {

QComboBox* yesNo(QWidget* parent, const char* name, bool noFirst = true)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(noFirst ? QStringList{QStringLiteral("NO"), QStringLiteral("YES")}
                        : QStringList{QStringLiteral("YES"), QStringLiteral("NO")});
    c->setCurrentText(QStringLiteral("NO"));
    return c;
}

} // namespace

frmSumm::frmSumm(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmSumm"));
    setWindowTitle(QStringLiteral("Stock Movement"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QGridLayout(Frame1);
    txtStoreCode = new QLineEdit(Frame1);
    txtStoreCode->setObjectName(QStringLiteral("txtStoreCode"));
    LBLsTORE = new QLabel(Frame1);
    LBLsTORE->setObjectName(QStringLiteral("LBLsTORE"));
    dateFrom = reports::parts::dateField(Frame1, "dateFrom");
    date2 = reports::parts::dateField(Frame1, "date2");
    txtGroup = new QLineEdit(Frame1);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    lblGroup = new QLabel(Frame1);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    cmbgroupwise = yesNo(Frame1, "cmbgroupwise");
    cboBatchWise = yesNo(Frame1, "cboBatchWise");
    cmbeffected = yesNo(Frame1, "cmbeffected");
    cmbdisplay = yesNo(Frame1, "cmbdisplay", false);
    lblgroupwise = new QLabel(QStringLiteral(" Display in"), Frame1);
    lblgroupwise->setObjectName(QStringLiteral("lblgroupwise"));
    cmbValuation = new QComboBox(Frame1);
    cmbValuation->setObjectName(QStringLiteral("cmbValuation"));
    cmbValuation->addItems(valuationCaptions());
    optAllItems = new QRadioButton(QStringLiteral("Select All Items"), Frame1);
    optAllItems->setObjectName(QStringLiteral("optAllItems"));
    optSelectitem = new QRadioButton(QStringLiteral("Selected Items"), Frame1);
    optSelectitem->setObjectName(QStringLiteral("optSelectitem"));
    cmdItem = new QPushButton(QStringLiteral("Select Items"), Frame1);
    cmdItem->setObjectName(QStringLiteral("cmdItem"));
    chksubGrouping = new QCheckBox(QStringLiteral("Don't show Sub Grouping for Batch Wise"), Frame1);
    chksubGrouping->setObjectName(QStringLiteral("chksubGrouping"));
    Command1 = new QPushButton(QStringLiteral("&Reset Parameters"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdAdvance = new QPushButton(QStringLiteral("Advance"), Frame1);
    cmdAdvance->setObjectName(QStringLiteral("cmdAdvance"));
    CMDOK = new QPushButton(QStringLiteral("OK"), Frame1);
    CMDOK->setObjectName(QStringLiteral("CMDOK"));
    CMDCANCEL = new QPushButton(QStringLiteral("Cancel"), Frame1);
    CMDCANCEL->setObjectName(QStringLiteral("CMDCANCEL"));
    int r = 0;
    auto row = [&](const QString& label, QWidget* w, QWidget* extra = nullptr) {
        auto* caption = new QLabel(label, Frame1);
        caption->setBuddy(w);   // the caption's access key goes to its box
        form->addWidget(caption, r, 0);
        form->addWidget(w, r, 1);
        if (extra)
            form->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("Store"), txtStoreCode, LBLsTORE);
    row(QStringLiteral("&From Date:"), dateFrom);
    row(QStringLiteral("To Date"), date2);
    row(QStringLiteral("&Group"), txtGroup, lblGroup);
    row(QStringLiteral("* Show Group Wise"), cmbgroupwise);
    row(QStringLiteral("Batch No Wise"), cboBatchWise);
    row(QStringLiteral("* Show only those Items which are    affected in the above date range "), cmbeffected);
    form->addWidget(lblgroupwise, r, 0);
    form->addWidget(cmbdisplay, r++, 1);
    row(QStringLiteral("Valuation"), cmbValuation);
    form->addWidget(optAllItems, r, 0);
    form->addWidget(optSelectitem, r, 1);
    form->addWidget(cmdItem, r++, 2);
    form->addWidget(chksubGrouping, r++, 0, 1, 3);
    form->addWidget(new QLabel(QStringLiteral(" Please select NO for All Items reports.  "), Frame1), r++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, cmdAdvance, CMDOK, CMDCANCEL})
        buttons->addWidget(b);
    form->addLayout(buttons, r++, 0, 1, 3);

    frmAdvance = new QGroupBox(this);
    frmAdvance->setObjectName(QStringLiteral("frmAdvance"));
    chkSelectDep = new QCheckBox(QStringLiteral("For select department"), frmAdvance);
    chkSelectDep->setObjectName(QStringLiteral("chkSelectDep"));
    txtdepart = new QLineEdit(frmAdvance);
    txtdepart->setObjectName(QStringLiteral("txtdepart"));
    auto* cmdHide = new QPushButton(QStringLiteral("Hide"), frmAdvance);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    auto* adv = new QHBoxLayout(frmAdvance);
    adv->addWidget(chkSelectDep);
    adv->addWidget(txtdepart);
    adv->addWidget(cmdHide);
    frmAdvance->hide();

    Frame2 = new QGroupBox(QStringLiteral("Define Widths"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* widths = new QGridLayout(Frame2);
    struct W { const char* name; const char* label; const char* value; };
    const W boxes[] = {{"lentxtcode", "Code", "12"}, {"lentxtgrp", "Group", "12"}, {"lentxtname", "Name", "15"},
                       {"txtBatch", "Batch No", ""}, {"txtExp", "Expiry Date", ""}, {"txtMRP", "MRP", ""},
                       {"txtrt", "Rate", ""}, {"lentxtobal", "Opening Balance", "12"},
                       {"lentxtreceive", "Receive", "12"}, {"lentxtissue", "Issue", "12"},
                       {"lentxtcbal", "Closing Balance", "12"}, {"txtOPBAlValLen", "Opening Balance Valuation", ""},
                       {"txtRecValLen", "Received Valuation", ""}, {"txtIssValLen", "Issued Valuation", ""},
                       {"txtClosValLen", "Closing Valuantion", ""}, {"txtEffRate", "Effective Rate", ""},
                       {"txtTaxpLen", "Tax(%)", ""}, {"txtlastprate", "Last Purchase Rate", ""}};
    int wi = 0;
    for (const W& b : boxes) {
        widths->addWidget(new QLabel(QString::fromLatin1(b.label), Frame2), wi / 3, (wi % 3) * 2);
        widths->addWidget(widthBox(b.name, b.label, QString::fromLatin1(b.value)), wi / 3, (wi % 3) * 2 + 1);
        ++wi;
    }
    auto* Command7 = new QPushButton(QStringLiteral("Close"), Frame2);
    Command7->setObjectName(QStringLiteral("Command7"));
    widths->addWidget(Command7, wi / 3 + 1, 5);
    Frame2->hide();

    Frame4 = new QGroupBox(QStringLiteral("Letter"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Combo3 = new QComboBox(Frame4);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->addItems({QStringLiteral("Report Format"), QStringLiteral("Letter Format")});
    auto* letter = new QHBoxLayout(Frame4);
    letter->addWidget(new QLabel(QStringLiteral("  Select letter type"), Frame4));
    letter->addWidget(Combo3);
    Frame4->hide();

    fg1 = addGrid("fg1");
    fg1->hide();

    auto* bottom = new QWidget(this);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    cmdRefresh = new QPushButton(QStringLiteral("Refres&h"), bottom);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    Command3 = new QPushButton(QStringLiteral("&Quit"), bottom);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command5 = new QPushButton(QStringLiteral("Range"), bottom);
    Command5->setObjectName(QStringLiteral("Command5"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->addWidget(PrintFrame1);
    bottomRow->addWidget(cmdRefresh);
    bottomRow->addWidget(Command5);
    bottomRow->addWidget(Command3);
    auto* keys = new QLabel(QStringLiteral("F5-To adjust Widths  F6-Preview itemwise Report  F7-To set header and footer  "
                                           "F8-To set the letter type  F11-Mark/UnMark Item"),
                            bottom);
    auto* Label22 = new QLabel(QStringLiteral("* MRP and Purchase Rate from Item Master"), bottom);
    Label22->setObjectName(QStringLiteral("Label22"));
    // The notes wrap rather than widen the window past a 1366-pixel screen.
    keys->setWordWrap(true);
    Label22->setWordWrap(true);
    bottomRow->addWidget(keys, 1);
    bottomRow->addWidget(Label22);
    PrintFrame1->hide();

    auto* box = new QVBoxLayout(this);
    box->addWidget(Frame1);
    box->addWidget(frmAdvance);
    box->addWidget(Frame2);
    box->addWidget(Frame4);
    box->addWidget(fg1, 1);
    box->addWidget(bottom);
    resize(1000, 640);

    // Settings and remembered parameters.
    m_qtyDecimals = int(common::toDouble(vqCOMMON::getTunVal(QStringLiteral("SYimdecimal"), QStringLiteral("0"))));
    m_qty2Decimals = int(common::toDouble(vqCOMMON::getTunVal(QStringLiteral("SYIMDECQTY2"), QStringLiteral("0"))));
    m_qty2Caption = vqCOMMON::getTunVal(QStringLiteral("syimblfl2ca"), QString());
    common::loadFormTags(this);
    cmbdisplay->setCurrentText(QStringLiteral("NO"));
    if (m_qty2Caption.trimmed().isEmpty()) {
        cmbdisplay->hide();
        lblgroupwise->hide();
    } else {
        lblgroupwise->setText(QStringLiteral("Display in ") + m_qty2Caption.trimmed());
    }
    cmbValuation->setCurrentIndex(0);
    txtStoreCode->setText(gStoreGroup);
    chkSelectDep->setChecked(false);
    txtdepart->clear();
    txtdepart->setEnabled(false);
    optAllItems->setChecked(true);
    cmdItem->setEnabled(false);
    groupWiseChanged();

    connect(CMDOK, &QPushButton::clicked, this, &frmSumm::cmdOK_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmSumm::cmdOK_Click);
    connect(CMDCANCEL, &QPushButton::clicked, Frame1, &QWidget::hide);
    connect(Command1, &QPushButton::clicked, this, &frmSumm::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command5, &QPushButton::clicked, this, &frmSumm::Command5_Click);
    connect(Command7, &QPushButton::clicked, Frame2, &QWidget::hide);
    connect(cmdAdvance, &QPushButton::clicked, this, [this] { frmAdvance->setVisible(!frmAdvance->isVisible()); });
    connect(cmdHide, &QPushButton::clicked, frmAdvance, &QWidget::hide);
    connect(chkSelectDep, &QCheckBox::toggled, txtdepart, &QWidget::setEnabled);
    connect(optAllItems, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cmdItem->setEnabled(false);
    });
    connect(optSelectitem, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cmdItem->setEnabled(true);
    });
    connect(cmdItem, &QPushButton::clicked, this, &frmSumm::cmdItem_Click);
    connect(cmbgroupwise, &QComboBox::currentTextChanged, this, &frmSumm::groupWiseChanged);
    connect(Combo3, &QComboBox::currentTextChanged, Frame4, &QWidget::hide);
    onValidate(txtStoreCode, [this](bool& cancel) { validateStore(cancel); });
    onValidate(txtGroup, [this](bool&) { validateGroup(); });
    onValidate(txtdepart, [this](bool&) { validateDepartment(); });
    connect(fg1, &ui::FlexGrid::KeyPress, this, &frmSumm::gridKeyPress);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frmSumm::ShowDETAILS);
    connect(fg1, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == Qt::Key_F11 || keyCode == 122) {
            if (fg1->cellBackColorAt(fg1->row(), fg1->col()) != reports::parts::colour(kGrandTotalColour))
                markstar();
            keyCode = 0;
        }
    });
}

frmSumm::~frmSumm() = default;

controls::zuTextBox* frmSumm::widthBox(const char* name, const char*, const QString& value)
{
    auto* b = new controls::zuTextBox(Frame2);
    b->setObjectName(QString::fromLatin1(name));
    reports::parts::makeWidthBox(b);
    b->setText(value);
    return b;
}

int frmSumm::printWidth(const char* name) const
{
    return reports::parts::widthColumns(findChild<controls::zuTextBox*>(QString::fromLatin1(name)));
}

void frmSumm::validateStore(bool& cancel)
{
    const QString code = reports::parts::lookupStore(txtStoreCode->text(), QStringLiteral("Search Store Group"));
    txtStoreCode->setText(code);
    if (code.isEmpty()) {
        // Left empty: OK says which box is missing, instead of holding the
        // focus here and swallowing every click.
        LBLsTORE->clear();
        return;
    }
    LBLsTORE->setText(common::getFieldByCode(code, QStringLiteral("VqStore")));
}

void frmSumm::validateGroup()
{
    if (txtGroup->text().trimmed().isEmpty()) {
        lblGroup->clear();
        return;
    }
    common::PickListSource list{QStringLiteral("Igroup"), QStringLiteral("code"), QStringLiteral("select * from igroup "),
                                QStringLiteral("Name"), QStringLiteral("code`name"), QStringLiteral("Search form")};
    txtGroup->setText(common::lookupTextCode(txtGroup->text(), list));
    lblGroup->setText(common::getFieldByCode(txtGroup->text(), QStringLiteral("IGroup")));
}

void frmSumm::validateDepartment()
{
    common::PickListSource list{QStringLiteral("department"), QStringLiteral("code"),
                                QStringLiteral("select * from department"), QStringLiteral("name"),
                                QStringLiteral("name`code"), QStringLiteral("Search form")};
    txtdepart->setText(common::lookupTextCode(txtdepart->text(), list));
}

