/*
 * Runs the window in which cash sale bills, or with m_return set their returns, are entered,
 * browsed, printed and cancelled. The form is either browsing, with Frame1's buttons, or adding,
 * with Frame2's. Add clears the fields and loads the defaults; savebill gathers the screen into a
 * SaleBill, stores it and reads it back through LoadData; Cancel reloads the bill shown before.
 * LoadData hands a stored bill to showBill, which fills header and grid and has grosstot work out
 * the totals. Function keys reach the same slots as the buttons through formKeyDown.
 */
#include "documents/cashsale/frmcashsale.h"

#include "documents/cashsale/frmCashSaleSetting.h"
#include "documents/cashsale/frmIssuedItems.h"
#include "documents/cashsale/frmTaxPAdjust.h"
#include "documents/cashsale/frmpatientSearch.h"

#include "approval/cancellation.h"
#include "billing/billdialogs.h"
#include "common/amounts.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/formservices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/OwnCheck.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "reports/DocPrintOpeners.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cashsale {

namespace {

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

// Hands back the pointer with its own type, so a widget can be created, named and stored in its
// member in one expression.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Prints six decimals, then drops trailing zeros and a bare point: 12.5 becomes "12.500000" and
// then "12.5"; 40 becomes "40.000000", "40." and then "40". The loop stops once the point is gone,
// so the zero that belongs to 40 stays.
QString plainNumber(double x)
{
    QString s = QString::number(x, 'f', 6);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

} // namespace

// One class serves both kinds of document. m_return is set in the initializer list because build()
// picks captions, object names and buttons from it.
frmcashsale::frmcashsale(bool isReturn, QWidget* parent) : ui::VqForm(parent), m_return(isReturn)
{
    setObjectName(isReturn ? QStringLiteral("frmSaleReturn") : QStringLiteral("frmcashsale"));
    setWindowTitle(isReturn ? QStringLiteral("Cash Sale Return") : QStringLiteral("Cash Sale"));
    // Set before the first lookup: billNumbers, LoadData and MoveData pass tc on to choose which
    // bills they see.
    tc = isReturn ? QStringLiteral("SR") : QStringLiteral("SA");
    ri = isReturn ? QStringLiteral("R") : QStringLiteral("I");
    build();
    const QStringList numbers = billNumbers(tc, gStoreGroup);
    // With no bill stored for this store group the form opens without one, still in browse mode.
    if (!numbers.isEmpty())
        LoadData(numbers.first());
    enableDisable(false);
    browseMode(true);
}

// Builds the window from top to bottom and connects the signals at the end, when the members they
// use have been set.
void frmcashsale::build()
{
    auto* root = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    root->addLayout(head);
    int r = 0;
    // One call fills two grid columns, the caption at col and the widget at col + 1, so the pairs
    // of a row start at 0, 2 and 4. r is captured by reference: the ++r between the calls moves
    // the next pairs down a row.
    auto addRow = [&](const QString& caption, QWidget* w, int col = 0) {
        head->addWidget(new QLabel(caption, this), r, col);
        head->addWidget(w, r, col + 1);
    };
    // This label also serves as the form's record of the current bill: Next, Back, print, cancel
    // and Add read the number from its text.
    LblBillno = named(new QLabel(this), "LblBillno");
    zuDate1 = named(new QDateTimeEdit(this), "zuDate1");
    zuDate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    addRow(m_return ? QStringLiteral("Sno") : QStringLiteral("Bill No:"), LblBillno);
    addRow(m_return ? QStringLiteral("Return Date") : QStringLiteral("Bill Date"), zuDate1, 2);
    lblUser = named(new QLabel(this), m_return ? "lblname" : "lblUser");
    addRow(QStringLiteral("User"), lblUser, 4);
    ++r;
    cno = named(new QLineEdit(this), "cno");
    cname = named(new QLineEdit(this), "cname");
    addRow(QStringLiteral("Ledger Account:"), cno);
    addRow(QStringLiteral("Name:"), cname, 2);
    ++r;
    sac = named(new QLineEdit(this), "sac");
    txtref = named(new QLineEdit(this), "txtref");
    txtref->setToolTip(QStringLiteral("Please either enter Patient Code or Patient OPD/IPD No"));
    addRow(m_return ? QStringLiteral("Sale Return A/c:") : QStringLiteral("Sales A/c:"), sac);
    addRow(QStringLiteral("Refrence No"), txtref, 2);
    ++r;
    lblPatientcode = named(new QLabel(this), "lblPatientcode");
    lblPatname = named(new QLabel(this), "lblPatname");
    addRow(QStringLiteral("Patient Code"), lblPatientcode);
    addRow(QStringLiteral("Patient Name"), lblPatname, 2);
    ++r;
    auto* Frame4 = named(new QWidget(this), "Frame4");
    auto* f4 = new QHBoxLayout(Frame4);
    f4->setContentsMargins(0, 0, 0, 0);
    lblRegNo = named(new QLabel(Frame4), "lblRegNo");
    lblPatientname = named(new QLabel(Frame4), "lblPatientname");
    lblAge = named(new QLabel(Frame4), "lblAge");
    lblSex = named(new QLabel(Frame4), "lblSex");
    for (auto [caption, label] : {std::pair{"Reg No.", lblRegNo}, std::pair{" Name", lblPatientname},
                                  std::pair{"Age", lblAge}, std::pair{"Sex", lblSex}}) {
        f4->addWidget(new QLabel(QString::fromLatin1(caption), Frame4));
        f4->addWidget(label, 1);
    }
    // Spans the six columns that three caption and widget pairs take up above.
    head->addWidget(Frame4, r, 0, 1, 6);
    lblbillcancel = named(new QLabel(this), "lblbillcancel");
    lblbillcancel->hide();
    root->addWidget(lblbillcancel);

    tab1 = named(new QTabWidget(this), "tab1");
    tab1->addTab(buildGridPage(), QStringLiteral("&Items"));
    auto* other = new QWidget(tab1);
    auto* og = new QGridLayout(other);
    auto* pay = new QGroupBox(QStringLiteral("Payment Mode"), other);
    auto* pl = new QHBoxLayout(pay);
    // Both radio buttons have pay as their parent, which makes them exclusive in Qt: showBill
    // checks one and the other clears by itself.
    tcash = named(new QRadioButton(QStringLiteral("Cas&h"), pay), "tcash");
    tcredit = named(new QRadioButton(QStringLiteral("C&redit"), pay), "tcredit");
    tcash->setChecked(true);
    pl->addWidget(tcash);
    pl->addWidget(tcredit);
    og->addWidget(pay, 0, 0);
    auto* stform = named(new QGroupBox(QStringLiteral("Sale Tax  Form Type"), other), "stform");
    auto* sl = new QGridLayout(stform);
    tsaletaxcatg = named(new QLineEdit(stform), "tsaletaxcatg");
    tagform = named(new QComboBox(stform), "tagform");
    // No items are added here. Being editable, the box takes typed text and shows whatever form
    // text showBill sets in it.
    tagform->setEditable(true);
    // A percentage: letters typed here are no tax rate.
    auto* taxPercent = new controls::zuTextBox(stform);
    taxPercent->setNumeric(true, 2);
    // Naming T as QLineEdit converts the zuTextBox pointer to its base type; the numeric rule set
    // above stays with the object.
    tstaxperc = named<QLineEdit>(taxPercent, "tstaxperc");
    tstaxamt = named(new QLabel(stform), "tstaxamt");
    sl->addWidget(new QLabel(QStringLiteral("Sale Tax Category"), stform), 0, 0);
    sl->addWidget(tsaletaxcatg, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("Against Form"), stform), 1, 0);
    sl->addWidget(tagform, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("Sales Tax"), stform), 2, 0);
    sl->addWidget(tstaxperc, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("%"), stform), 2, 2);
    sl->addWidget(tstaxamt, 2, 3);
    og->addWidget(stform, 1, 0);
    auto* ro = new QHBoxLayout;
    ro->addWidget(new QLabel(QStringLiteral("RO"), other));
    tmpcont = named(new QLabel(other), "tmpcont");
    ro->addWidget(tmpcont, 1);
    og->addLayout(ro, 2, 0);
    og->setRowStretch(3, 1);
    og->setColumnStretch(1, 1);
    tab1->addTab(other, QStringLiteral("Othe&r Information"));
    root->addWidget(tab1, 1);
    auto* net = new QHBoxLayout;
    net->addStretch();
    net->addWidget(new QLabel(QStringLiteral("Gross Total"), this));
    tamt = named(new QLabel(this), "tamt");
    net->addWidget(tamt);
    net->addWidget(new QLabel(QStringLiteral("Net "), this));
    tnet = named(new QLabel(this), "tnet");
    net->addWidget(tnet);
    root->addLayout(net);

    framehelpcaptions = named(new QWidget(this), "framehelpcaptions");
    auto* help = new QHBoxLayout(framehelpcaptions);
    help->setContentsMargins(0, 0, 0, 0);
    QStringList keys;
    // Shown for a sale only, in step with formKeyDown, which opens the concession dialog on a sale
    // alone.
    if (!m_return)
        keys << QStringLiteral("F1: Concession");
    keys << QStringLiteral("F7: Narration with Bill") << QStringLiteral("F9: Items Tab")
         << QStringLiteral("F12: Other Information") << QStringLiteral("F6: Delete Item sale Entry")
         << QStringLiteral("F2-To Add New bill") << QStringLiteral("F11-Save && Print");
    // A label without a buddy shows "&&" as it stands: the clerk reads one "&".
    for (const QString& k : keys)
        help->addWidget(new QLabel(QString(k).replace(QStringLiteral("&&"), QStringLiteral("&")), framehelpcaptions));
    help->addStretch();
    root->addWidget(framehelpcaptions);

    // Frame1 holds the browse commands and Frame2 the entry commands. browseMode shows one and
    // hides the other, and formKeyDown reads their visibility to decide whether F2 and F11 apply.
    Frame1 = named(new QWidget(this), "Frame1");
    auto* f1 = new QHBoxLayout(Frame1);
    cmdAdd = button(Frame1, f1, "cmdAdd", QStringLiteral("&Add"));
    cmdBAck = button(Frame1, f1, "cmdBAck", QStringLiteral("&Back"));
    cmdNext = button(Frame1, f1, "cmdNext", QStringLiteral("&Next"));
    cmdList = button(Frame1, f1, "cmdList", QStringLiteral("&List"));
    cmdPreview = button(Frame1, f1, "cmdPreview", QStringLiteral("Previe&w"));
    Command1 = button(Frame1, f1, "Command1", QStringLiteral(" &Print"));
    // One member stands for the cancel button of either kind, so the connect below needs no case;
    // the object name still differs.
    cmdCancelBill = m_return ? button(Frame1, f1, "CmdcancelCashsaleReturn", QStringLiteral("Cancel Cash Sale Return"))
                             : button(Frame1, f1, "CmdCancelCAshSale", QStringLiteral("Cancel Cash Sale "));
    cmdExit = button(Frame1, f1, "cmdExit", QStringLiteral("E&xit"));
    Frame2 = named(new QWidget(this), "Frame2");
    auto* f2 = new QHBoxLayout(Frame2);
    saveprint = button(Frame2, f2, "saveprint", QStringLiteral("Save && &Print"));
    cmdCancel = button(Frame2, f2, "cmdCancel", QStringLiteral("&Cancel"));
    // Cancel drops the new bill: nothing typed (a half-typed date) is checked first.
    runtime().setCausesValidation(cmdCancel, false);
    cmdOK = button(Frame2, f2, "cmdOK", QStringLiteral("&OK"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Frame1);
    buttons->addWidget(Frame2);
    // Made on a return only, so code that also runs for a sale tests the pointer before using it.
    if (m_return) {
        cmdShowIssueItems = new QPushButton(QStringLiteral("Show Issue Items"), this);
        cmdShowIssueItems->setObjectName(QStringLiteral("cmdShowIssueItems"));
        buttons->addWidget(cmdShowIssueItems);
        connect(cmdShowIssueItems, &QPushButton::clicked, this, &frmcashsale::cmdShowIssueItems_Click);
    }
    auto* cmdsetting = new QPushButton(QStringLiteral("Setting"), this);
    cmdsetting->setObjectName(QStringLiteral("cmdsetting"));
    connect(cmdsetting, &QPushButton::clicked, this, [this] {
        // New defaults apply from the next Add.
        frmCashSaleSetting dlg(this);
        ui::dialogs().showModal(&dlg);
    });
    buttons->addWidget(cmdsetting);
    root->addLayout(buttons);

    connect(cmdAdd, &QPushButton::clicked, this, &frmcashsale::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmcashsale::cmdCancel_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmcashsale::cmdOK_Click);
    connect(saveprint, &QPushButton::clicked, this, &frmcashsale::saveprint_Click);
    // Exit goes through close(), as Escape does, so both meet the question in closeEvent.
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNext, &QPushButton::clicked, this, &frmcashsale::cmdNext_Click);
    connect(cmdBAck, &QPushButton::clicked, this, &frmcashsale::cmdBack_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmcashsale::cmdList_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmcashsale::cmdPreview_Click);
    connect(Command1, &QPushButton::clicked, this, &frmcashsale::Command1_Click);
    connect(cmdCancelBill, &QPushButton::clicked, this, &frmcashsale::cmdCancelBill_Click);
    // textChanged fires on setText as well as on typing, so showBill's own setText comes here too,
    // while m_filling is set.
    connect(tstaxperc, &QLineEdit::textChanged, this, [this] { grosstot(); });

    // Of these validators only the sales account hands on the cancel flag; the others leave it as
    // it came.
    onValidate(cno, [this](bool&) { cno_Validate(); });
    onValidate(sac, [this](bool& cancel) { sac_Validate(cancel); });
    onValidate(tsaletaxcatg, [this](bool&) { tsaletaxcatg_Validate(); });
    // On a return the focus goes on to the issued items button, because the picker behind it needs
    // the patient code that patientdetail writes into lblPatientcode.
    onValidate(txtref, [this](bool&) {
        patientdetail();
        if (cmdShowIssueItems)
            setFocusTo(cmdShowIssueItems);
    });
}

// Makes the items page: the grid, its cell editors and the totals under it. The editors are
// children of fg1, so Qt disables them together with the grid and enableDisable need not name
// them.
QWidget* frmcashsale::buildGridPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    fg1 = named(new ui::FlexGrid(page), "fg1");
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    // The editors float over the grid; hidden until a cell is edited.
    Text1 = named(new QLineEdit(fg1), "Text1");
    zuTextBox1 = named(new controls::zuTextBox(fg1), "zuTextBox1");
    // A discount or a tax is a per cent: past 100 it is refused in its box,
    // as the save refuses it; a per cent shown and left as it was is the
    // line's own.
    ui::addOwnCheck(zuTextBox1, [this]() -> QString {
        const auto [row, col] = fg1->boxCell();
        // An empty answer means no refusal. A box on no row gets it, and so do columns other than
        // discount and tax: 150 typed in another column passes this check.
        if (row < 0 || (col != colDisc && col != colTax))
            return QString();
        const QString typed = zuTextBox1->text().trimmed();
        // Compares with what the grid still holds. A line stored with 120 passes when its box is
        // left at 120; changed to 130, it goes on to figureRefusal.
        if (typed == fg1->textMatrix(row, col).trimmed())
            return QString();
        return ui::figureRefusal(typed, ui::kPerCent);
    });
    zuDate2 = named(new QDateTimeEdit(fg1), "zuDate2");
    zuDate2->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    // The three editors have different classes, and a braced list in a range-for needs one element
    // type, hence the casts to QWidget*.
    for (QWidget* e : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(zuTextBox1), static_cast<QWidget*>(zuDate2)})
        e->hide();
    v->addWidget(fg1, 1);
    colinit();
    colname();
    if (!m_return) {
        auto* bal = new QHBoxLayout;
        lblItemName = named(new QLabel(page), "lblItemName");
        lblItemBal = named(new QLabel(page), "lblItemBal");
        bal->addWidget(new QLabel(QStringLiteral("Available balance of Item   (excluding this Report)"), page));
        bal->addWidget(lblItemName);
        bal->addWidget(lblItemBal);
        bal->addStretch();
        v->addLayout(bal);
    }
    framegridtotal = named(new QWidget(page), "framegridtotal");
    auto* totals = new QHBoxLayout(framegridtotal);
    totals->setContentsMargins(0, 0, 0, 0);
    // label is a reference to the member's pointer, so the call sets the member as well as laying
    // the label out.
    auto total = [&](const QString& caption, QLabel*& label, const char* name) {
        totals->addWidget(new QLabel(caption, framegridtotal));
        label = named(new QLabel(framegridtotal), name);
        totals->addWidget(label);
    };
    total(QStringLiteral("No. of Items"), titems, "titems");
    total(QStringLiteral("Total qty "), totqty, "totqty");
    total(QStringLiteral("Sub Total"), lblGrossTotal, "lblGrossTotal");
    total(QStringLiteral("Discount"), lblDiscount, "lblDiscount");
    total(QStringLiteral("Gross Total"), lblgtot, "lblgtot");
    v->addWidget(framegridtotal);

    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Backspace opens a cell's box as a space or a letter does, Ctrl+V
        // with what is pasted in it (Esc and the other control keys open
        // nothing).
        if (k >= 32 || k == 13 || k == 8 || k == 22) {
            EditGrid(k);
            k = 0;
        }
    });
    // Passing 13 makes a double click open the cell as Enter does.
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] {
        EditGrid(13);
        grosstot();
    });
    // A box left by a click elsewhere is taken as Enter takes it: a code is
    // looked up, never written into the line as typed.
    connect(fg1, &ui::FlexGrid::LeaveCell, this, [this] { editorDone(); });
    // Moving to another cell of a sale shows the balance of that line's item. A row that isMainRow
    // turns down, or one without a code, leaves the labels as they were; a return is skipped
    // because the balance labels are not made for it.
    connect(fg1, &ui::FlexGrid::RowColChange, this, [this] {
        const int row = fg1->row();
        if (!m_return && isMainRow(row) && !cell(row, colCode).trimmed().isEmpty())
            ItemBal(cell(row, colCode), row);
    });
    // zuDate2 is not connected here: Enter in the date editor reaches editorDone through
    // formKeyDown.
    connect(Text1, &QLineEdit::returnPressed, this, &frmcashsale::editorDone);
    connect(zuTextBox1, &QLineEdit::returnPressed, this, &frmcashsale::editorDone);
    return page;
}

// Opens or closes the entry fields. The enabled state of fg1 doubles as the sign that a bill is
// being entered: narrationDialog and the F1 and Tab keys read it, so the grid must stay in this
// list.
void frmcashsale::enableDisable(bool en)
{
    for (QWidget* w : std::initializer_list<QWidget*>{tcash, tcredit, fg1, cno, sac, txtref, tsaletaxcatg, tagform,
                                                      zuDate1, tstaxperc})
        w->setEnabled(en);
    if (cmdShowIssueItems)
        cmdShowIssueItems->setEnabled(en);
}

// Swaps the button bars and sets the mode that savebill, cmdOK_Click and closeEvent test. Callers
// pair it with enableDisable given the opposite value; changing one without the other would leave
// the fields open while browsing, or shut during entry.
void frmcashsale::browseMode(bool browse)
{
    Frame1->setVisible(browse);
    Frame2->setVisible(!browse);
    setMode(browse ? ui::FormMode::Browse : ui::FormMode::Add);
}

// Empties the form for a new bill. m_filling is up while the fields change and down again before
// grosstot, so the closing call runs with the flag cleared.
void frmcashsale::blank()
{
    m_filling = true;
    for (QLineEdit* e : {cno, cname, sac, txtref, tsaletaxcatg})
        e->clear();
    // lblItemName and lblItemBal do not exist on a return, hence the null test inside the loop.
    for (QLabel* l : {lblUser, LblBillno, lblPatientcode, lblPatname, lblRegNo, lblPatientname, lblAge, lblSex,
                      lblbillcancel, lblItemName, lblItemBal})
        if (l)
            l->clear();
    lblbillcancel->hide();
    zuDate1->setDateTime(common::getServerDate());
    if (m_return) {
        // Two rows are the heading and one data row. Row 1 can still hold the first line of the
        // bill shown before, so its cells are emptied one by one. A sale's grid is cleared in
        // cmdAdd_Click instead.
        fg1->setRows(2);
        for (int c = 0; c < fg1->cols(); ++c) {
            fg1->setTextMatrix(1, c, QString());
            fg1->setCellBackColorAt(1, c, QColor(224, 224, 224));
        }
        fg1->setRowCol(1, fg1->cols() - 1);
    }
    m_filling = false;
    grosstot();
}

// A code field left: the code as its master stores it, else the pick list.
void frmcashsale::cno_Validate()
{
    common::LookupArgs a;
    a.value = cno->text();
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("client");
    a.listQuery = QStringLiteral("select * from client where SGRP in ('DEBTOR', 'CREDITOR', 'CASH')");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("CODE`NAME");
    a.caption = QStringLiteral("Choose The Client Code");
    cno->setText(common::lookupCode(a));
    const QString code = cno->text().trimmed();
    const QString name = code.isEmpty() ? QString()
                                        : common::getFieldByCode(code, QStringLiteral("Client")).trimmed();
    // A code without a name is shown in place of the name: if C01 has none, cname reads C01. An
    // empty code empties cname.
    cname->setText(name.isEmpty() ? code : name);
}

void frmcashsale::sac_Validate(bool& cancel)
{
    common::LookupArgs a;
    a.value = sac->text();
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("client");
    // The same condition goes into the lookup and into the list query below, so a typed code and
    // the list are held to the same account groups. A return accepts the sale group as well as its
    // own.
    a.extraCondition = m_return ? QStringLiteral("sgrp in ('SALE ', 'SALERETU')") : QStringLiteral("sgrp = 'SALE '");
    a.listQuery = QStringLiteral("select code, name from client where ") + a.extraCondition;
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("NAME");
    a.caption = QStringLiteral(" Select Sale Account ");
    a.addRoutine = QStringLiteral("addCLient");
    a.returnControl = sac;
    sac->setText(common::lookupCode(a));
    // The text has been set by now; cancel tells the caller of the validator that the list was
    // left without a choice.
    if (a.escaped)
        cancel = true;
}

// Settles the category code alone; the rate in tstaxperc is not touched here.
void frmcashsale::tsaletaxcatg_Validate()
{
    common::LookupArgs a;
    a.value = tsaletaxcatg->text();
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("STAX");
    a.listQuery = QStringLiteral("select * from STAX");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("CODE`NAME");
    a.caption = QStringLiteral("Search form");
    tsaletaxcatg->setText(common::lookupCode(a));
}

// Fills the ledger, sales account and tax category from the first row of Store_CashSetting. It has
// to run after blank(), which would wipe these defaults; without a row the fields stay empty.
void frmcashsale::settingload()
{
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select Ledger, saleac, Stax from Store_CashSetting"));
    if (rs.eof())
        return;
    cno->setText(common::toText(rs.value(0)).trimmed());
    sac->setText(common::toText(rs.value(1)).trimmed());
    tsaletaxcatg->setText(common::toText(rs.value(2)).trimmed());
    // Setting cno by code is not the same as leaving the field, so cno_Validate does not run and
    // the ledger's name is fetched here.
    cname->setText(cno->text().isEmpty() ? QString()
                                         : common::getFieldByCode(cno->text(), QStringLiteral("Client")).trimmed());
}

// Accepts a visit number found in bills or a patient code. The second count is skipped when the
// first finds a row. ref is bound as a parameter, so a quote typed in it stays part of the value.
bool frmcashsale::patientFound(const QString& ref) const
{
    return gDbConnection->scalar(QStringLiteral("select count(*) from bills where patno = ?"), {ref}).toLongLong() > 0
           || gDbConnection->scalar(QStringLiteral("select count(*) from patient where code = ?"), {ref}).toLongLong() > 0;
}

// Turns the typed reference into a patient and fills the patient labels. On false the labels have
// not been changed.
bool frmcashsale::patientdetail()
{
    QString ref = txtref->text();
    if (ref.trimmed().isEmpty() || !patientFound(ref)) {
        // Neither a visit number nor a patient code: the search chooses
        // (or adds) one. Closing it without a choice leaves the reference
        // empty, which the save refuses.
        frmpatientSearch search(this);
        ui::dialogs().showModal(&search);
        txtref->setText(search.selpcode);
        // The queries below must use the patient just chosen, not the text that was not found.
        ref = search.selpcode;
        if (ref.trimmed().isEmpty())
            return false;
    }
    // Takes the reference as a visit number first. Both queries return visit, name, age, sex and
    // patient code in the same order, so the reads below need not know which one answered.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select b.patno, p.name, p.age, p.sex, b.pcode from bills b left join patient p on b.pcode = "
                       "p.code where b.patno = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {ref});
    // Next the reference is taken as a patient code. The join is turned round, so a patient who
    // has no row in bills still gives one here, with a null visit number.
    if (rs.eof())
        rs = gDbConnection->openRecordset(
            QStringLiteral("select b.patno, p.name, p.age, p.sex, p.code from patient p left join bills b on p.code = "
                           "b.pcode where p.code = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {ref});
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("No patient has the reference ") + ref.trimmed(), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return false;
    }
    lblRegNo->setText(common::toText(rs.value(0)).trimmed());
    lblPatientcode->setText(common::toText(rs.value(4)).trimmed());
    lblAge->setText(plainNumber(common::toDouble(rs.value(2))));
    lblSex->setText(common::toText(rs.value(3)).trimmed());
    lblPatname->setText(common::toText(rs.value(1)).trimmed());
    lblPatientname->setText(lblPatname->text());
    if (m_return)
        fg1->setRowCol(1, colQty);
    return true;
}

void frmcashsale::cmdAdd_Click()
{
    enableDisable(true);
    browseMode(false);
    // Read before blank() clears the label; cmdCancel_Click uses it to bring this bill back.
    prevBillNo = LblBillno->text();
    blank();
    // blank() has already reset a return's grid. A sale's grid is cleared here, and colname runs
    // again after clear() and before the first line is added.
    if (m_return) {
        fg1->setRowCol(1, colCode);
        settingload();
    } else {
        fg1->clear();
        colname();
        settingload();
        addNewGridRow();
        fg1->setRowCol(3, colCode);
    }
    // A new bill starts from nothing: no figures of the bill shown before.
    m_billDiscount.reset();
    grosstot();
    // The Add button hides itself: the clerk goes on typing in the header
    // instead of landing on whatever button follows it. The counter's default
    // ledger stands selected, so a code typed at once replaces it.
    if (setFocusTo(cno))
        cno->selectAll();
}

// Leaves entry without saving and puts back the bill kept in prevBillNo.
void frmcashsale::cmdCancel_Click()
{
    browseMode(true);
    enableDisable(false);
    // An empty number is skipped, since LoadData would answer it with a message. That is the case
    // when no bill was shown before Add.
    if (!prevBillNo.trimmed().isEmpty())
        LoadData(prevBillNo.trimmed());
    // browseMode(true) has made Frame1 visible by now, so the Add button can take the focus.
    setFocusTo(cmdAdd);
}

// Saves the bill on screen and returns true only when it was stored. The success message and the
// return to browse mode are left to the callers.
bool frmcashsale::savebill()
{
    // isVisibleTo is false while Frame2 is hidden, so a bill that is merely being looked at is not
    // saved again.
    if (!cmdOK->isVisibleTo(this) || mode() == ui::FormMode::Browse)
        return false;
    // An open cell is committed first; a figure refused on the way (here or
    // as the command took the focus) stops the save.
    gridfocus();
    // The flag is cleared as it is read: one refusal stops one save, and the next try starts
    // afresh.
    if (m_figureRefused) {
        m_figureRefused = false;
        return false;
    }
    // gather comes after gridfocus has committed the open cell; taken earlier, the bill would lack
    // the last figure typed.
    SaleBill b = gather();
    SaveProblem p;
    // A repeated key or double click while saving makes one bill.
    cmdOK->setEnabled(false);
    saveprint->setEnabled(false);
    const bool ok = saveBill(b, &p);
    // Enabled again before the result is looked at, so a refused bill can be corrected and saved
    // from the same buttons.
    cmdOK->setEnabled(true);
    saveprint->setEnabled(true);
    if (!ok) {
        // The message is shown; the cursor goes to the box or the cell it names.
        common::RefusalPlace place;
        // A header problem is passed on as the object name that build() gave the box, so renaming
        // a widget there means changing it here. Any other problem is described by its line, item,
        // batch and column.
        switch (p.field) {
        case SaveProblem::Ledger: place.field = QStringLiteral("cno"); break;
        case SaveProblem::SaleAc: place.field = QStringLiteral("sac"); break;
        case SaveProblem::RefNo: place.field = QStringLiteral("txtref"); break;
        case SaveProblem::TaxHead: place.field = QStringLiteral("tsaletaxcatg"); break;
        default:
            place.line = p.line;
            place.item = p.item;
            place.batch = p.batch;
            place.column = p.column;
            break;
        }
        // When showFailure reports no place, the grid is the fallback. Its page is brought up
        // first, because a widget on a hidden tab page cannot show the focus.
        if (!common::showFailure(this, QString(), place, lineGrid())) {
            ui::showPagesOf(fg1);
            setFocusTo(fg1);
        }
        return false;
    }
    // Reads the bill back, so the screen shows the stored figures rather than the typed ones.
    LoadData(b.billNo);
    return true;
}

void frmcashsale::cmdOK_Click()
{
    if (mode() == ui::FormMode::Browse)
        return;
    if (savebill()) {
        ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        browseMode(true);
        enableDisable(false);
        setFocusTo(cmdAdd);
    }
    // Refused, the bill was not saved and the clerk was told why, in one box:
    // the cursor stays where the refusal put it, so the next key goes into
    // the box or the cell its message names.
}

void frmcashsale::saveprint_Click()
{
    if (mode() == ui::FormMode::Browse || !savebill())
        return;
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    browseMode(true);
    enableDisable(false);
    // Comes after savebill, whose reload has put the saved bill's number into LblBillno, where
    // printBill looks for it.
    printBill(false);
}

// Puts a stored bill on the screen in three steps: the header under m_filling, the lines through
// showLines, and the totals through grosstot, which needs the lines in place.
void frmcashsale::showBill(const SaleBill& b)
{
    m_filling = true;
    LblBillno->setText(b.billNo);
    zuDate1->setDateTime(b.date);
    cno->setText(b.ledger);
    cname->setText(b.ledgerName);
    sac->setText(b.saleAc);
    txtref->setText(b.refNo);
    lblRegNo->setText(b.patNo);
    lblPatientcode->setText(b.pcode);
    lblPatname->setText(b.patName);
    lblPatientname->setText(b.patName);
    // A bill whose patient row is gone keeps the age and sex shown before.
    if (b.patientFound) {
        lblAge->setText(plainNumber(b.patientAge));
        lblSex->setText(b.patientSex);
    }
    tsaletaxcatg->setText(b.taxHead);
    tagform->setEditText(b.form);
    tstaxperc->setText(plainNumber(b.taxPerc));
    (b.billType == QLatin1String("R") ? tcredit : tcash)->setChecked(true);
    lblUser->setText(b.user);
    narration = b.narration;
    // cmdCancelBill_Click tests this value, so a bill loaded as cancelled is not put through
    // cancellation a second time.
    billCancelState = b.cancelled ? 1 : 0;
    lblbillcancel->setText(b.cancelled ? QStringLiteral("This bill is canceled") : QString());
    lblbillcancel->setVisible(b.cancelled);
    m_filling = false;
    showLines(b);
    // The figures are worked out again from the loaded lines (a cancelled
    // bill's lines hold 0, so its totals are 0).
    grosstot();
}

void frmcashsale::LoadData(const QString& billNo)
{
    if (m_return)
        lblbillcancel->hide();
    // Stops an empty number before it reaches the database; the bill on screen stays.
    if (billNo.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot open empty  Bill No"));
        return;
    }
    lblbillcancel->hide();
    // A failed read keeps the bill shown and the form open.
    try {
        // The bill is read into a local and shown only when loadBill returns true, so the fields
        // are not filled from a half-read bill.
        SaleBill b;
        if (loadBill(billNo.trimmed(), tc, b))
            showBill(b);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

// Goes to the neighbouring bill: ">" takes the smallest number above billNo, "<" the largest below
// it. With 0007, 0008 and 0010 stored, ">" from 0008 opens 0010 and "<" opens 0007, so gaps in the
// numbers do no harm.
void frmcashsale::MoveData(const QString& billNo, const QString& op)
{
    const bool next = op == QLatin1String(">");
    // op is joined into the SQL text below, so it is held to these two signs; with another value
    // the method does nothing.
    if (!next && op != QLatin1String("<"))
        return;
    QString found;
    try {
        // The nearest number in the column's own order, from its index.
        found = common::toText(gDbConnection->scalar(
                                   (next ? QStringLiteral("select min(billno)") : QStringLiteral("select max(billno)"))
                                       + QStringLiteral(" from StoreBill where tc = ? and gcode = ? and billno ") + op
                                       + QStringLiteral(" ?"),
                                   {tc, gStoreGroup, billNo.trimmed()}))
                    .trimmed();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    // SQL's min and max give null when no row matches, which means the bill shown is already at
    // that end. It stays on screen.
    if (found.isEmpty()) {
        ui::dialogs().msgBox(next ? QStringLiteral("This is the last record") : QStringLiteral("This is the first record"),
                             ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    LoadData(found);
}

void frmcashsale::cmdNext_Click()
{
    MoveData(LblBillno->text(), QStringLiteral(">"));
}

void frmcashsale::cmdBack_Click()
{
    MoveData(LblBillno->text(), QStringLiteral("<"));
}

void frmcashsale::cmdList_Click()
{
    // The search value is no bill number, so the list always opens.
    const QString cond = QStringLiteral("tc='%1' AND gcode='%2'")
                             .arg(common::escapeQuotes(tc), common::escapeQuotes(gStoreGroup));
    // The list takes its condition as SQL text, not as parameters, which is why both values in
    // cond went through escapeQuotes.
    common::PickListSource src;
    src.table = QStringLiteral("StoreBill");
    src.codeColumn = QStringLiteral("billno");
    src.listQuery = QStringLiteral("select * from StoreBill where ") + cond;
    src.order = QStringLiteral("BillNo");
    src.orders = QStringLiteral("BillNo");
    src.caption = QStringLiteral("Choose The GRN");
    QString chosen;
    try {
        chosen = common::lookupTextCode(QStringLiteral("$#%#$%$"), src, cond);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    // Stands outside the try because LoadData reports its own vb::Error. An empty choice is also
    // answered there, with a message.
    LoadData(chosen);
}

void frmcashsale::cmdPreview_Click()
{
    printBill(true);
}

void frmcashsale::Command1_Click()
{
    printBill(false);
}

// Offers the shown bill to the installed print form and, if openDocPrint returns false, builds the
// bill's text in lastPreview. preview is passed on in the request alone, so the fallback is the
// same for Preview and Print.
void frmcashsale::printBill(bool preview)
{
    const QString no = LblBillno->text().trimmed();
    if (no.isEmpty())
        return;
    reports::DocPrintRequest req;
    req.docNo = no;
    req.tc = tc;
    req.preview = preview;
    if (reports::openDocPrint(QStringLiteral("first.printCashSaleBill"), req))
        return;
    // No bill print installed: the text of the bill is the preview.
    SaleBill b;
    // The bill is read from the database again, so the text shows what is stored, not what the
    // widgets hold.
    if (loadBill(no, tc, b))
        lastPreview = billText(b);
}

// The checks run in order: a number on screen, a bill not yet cancelled, then the manager check. A
// bill that cannot be cancelled is thus turned down before isManagerUser is asked.
void frmcashsale::cmdCancelBill_Click()
{
    const QString no = LblBillno->text().trimmed();
    if (no.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" Mandatory field Bill No is empty hence,Unable to process request"));
        return;
    }
    if (billCancelState == 1) {
        ui::dialogs().msgBox(QStringLiteral("This bill no is already canceled"));
        return;
    }
    if (!common::isManagerUser(true))
        return;
    // The reason dialog runs this module's cancellation: the bill, its stock
    // lines and its voucher in the year tables of the bill's date.
    const auto routine = [](const QString& b, const QString& t, const QString& r) { return cancelBill(b, t, r); };
    // The routine is handed over as a callable, so the dialog needs no knowledge of cancelBill. On
    // true the bill is loaded again, which brings the cancelled mark, the lines and
    // billCancelState from the stored bill.
    if (first::confirmCancelCashSale(no, tc, routine)) {
        LoadData(no);
        // The window goes on from Add, as after a save.
        setFocusTo(cmdAdd);
    }
}

void frmcashsale::cmdShowIssueItems_Click()
{
    frmIssuedItems picker(this);
    QList<SaleLine> collstore;
    // The picker gets the address of a local list. That holds because showModal returns before
    // collstore goes out of scope. The list and the patient code are both set before Form_Load
    // runs.
    picker.collstorebilltr = &collstore;
    picker.Patcode = lblPatientcode->text();
    picker.Form_Load();
    ui::dialogs().showModal(&picker);
    // If the picker was closed without OK, collstore is still empty and updateorder receives an
    // empty list.
    updateorder(collstore);
    // The lines to return are in the grid: the cursor goes there.
    if (fg1->isEnabled())
        setFocusTo(fg1);
}

// The narration is edited only while a bill is entered; a saved bill shows
// it read-only. Closing the dialog any way but OK keeps the narration.
void frmcashsale::narrationDialog()
{
    billing::frmbillnarr dlg(this);
    dlg.textrtf = narration;
    dlg.load();
    // Read once, before the dialog opens: the same answer decides whether the text can be typed in
    // and whether it is taken back, so OK on a saved bill changes nothing.
    const bool editable = fg1->isEnabled();
    dlg.Text1->setEnabled(editable);
    if (ui::dialogs().showModal(&dlg) == QDialog::Accepted && editable)
        narration = dlg.Text1->toPlainText();
}

void frmcashsale::concessionDialog()
{
    frmTaxPAdjust dlg(this);
    // The box shows the bill's discount as it stands: what is typed replaces it.
    dlg.showDiscount(common::toDouble(lblDiscount->text()));
    ui::dialogs().showModal(&dlg);
    // The figure is the new discount of the whole bill, not a difference: with 50 shown and 80
    // typed, discountAdjust is called with 80. After a cancel it is not called.
    if (!dlg.isQuit)
        discountAdjust(dlg.discountAdj);
}

// mayLeaveEntry is told whether a bill is being entered. If it returns false the event is ignored,
// which keeps the window open with its entries.
void frmcashsale::closeEvent(QCloseEvent* e)
{
    if (!common::mayLeaveEntry(mode() != ui::FormMode::Browse)) {
        e->ignore();
        return;
    }
    ui::VqForm::closeEvent(e);
}

// Returns true for a key it has dealt with. A key whose condition fails breaks out of the switch
// and goes on to the base form.
bool frmcashsale::formKeyDown(QKeyEvent* e)
{
    // Tested for Escape, Tab, F9 and F12, so that their combinations with Shift, Ctrl or Alt stay
    // with the base form. The other cases do not look at the modifiers.
    const bool plain = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (plain) {
            close();
            return true;
        }
        break;
    case Qt::Key_Tab:
        // Passing Show Issue Items by goes on to the lines, not to the buttons.
        if (plain && cmdShowIssueItems && QApplication::focusWidget() == cmdShowIssueItems && fg1->isEnabled()) {
            setFocusTo(fg1);
            return true;
        }
        break;
    case Qt::Key_F6:
        deleteLine();
        return true;
    case Qt::Key_F9:
    case Qt::Key_F12:
        if (plain) {
            // Page 0 is the items grid and page 1 the other information, in the order build()
            // added them; adding a tab in front would shift these numbers.
            tab1->setCurrentIndex(e->key() == Qt::Key_F9 ? 0 : 1);
            // The focus goes with the page: the grid, or the tax category
            // (else it stays on a button the page change hid).
            if (e->key() == Qt::Key_F9)
                setFocusTo(fg1);
            else if (tsaletaxcatg->isEnabled())
                setFocusTo(tsaletaxcatg);
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in a cell editor commits it into the grid and moves on.
        if (Text1->isVisible() || zuTextBox1->isVisible() || zuDate2->isVisible()) {
            // Reached only with an editor open; otherwise Enter goes on to the base form.
            editorDone();
            return true;
        }
        break;
    case Qt::Key_F7:
        narrationDialog();
        return true;
    case Qt::Key_F1:
        // The grid is enabled only during entry, so F1 does not open the concession dialog over a
        // saved bill.
        if (!m_return && fg1->isEnabled()) {
            concessionDialog();
            return true;
        }
        break;
    case Qt::Key_F11:
        // A visible Frame2 means a bill is being entered, so F11 does not save while browsing.
        if (Frame2->isVisible()) {
            saveprint_Click();
            return true;
        }
        break;
    case Qt::Key_F2:
        // Frame1 is hidden during entry, so F2 cannot start a new bill over one that is half
        // typed.
        if (Frame1->isVisible()) {
            cmdAdd_Click();
            return true;
        }
        break;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace cashsale
