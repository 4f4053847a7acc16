/*
 * Runs the entry window for posted purchase documents, where tc decides whether it behaves as a
 * goods receipt or a purchase return. The constructor builds the controls, and the first show
 * loads a document through formLoad and LoadData, which fills the screen by showDocument. Saving
 * goes the other way: onOK leads to takeOK, which recalculates, reads the screen into a document,
 * checks it and hands it to savebill, and a saved bill is loaded again. INSIDELOAD silences the
 * change handlers while code fills the controls, and m_isNew separates an insert from an update.
 * Code that starts an entry must set m_isNew before setEntryMode.
 */
#include "documents/purchase/frmGRN.h"

#include "documents/grn/frmGRNKeyHelp.h"
#include "documents/grn/vendorbill.h"
#include "documents/storedocs/DocFrame.h"
#include "common/keyboard.h"

#include "billing/FRMNEWITEM.h"
#include "billing/billdialogs.h"
#include "billing/headfigurebox.h"
#include "billing/frmnewbillno.h"
#include "approval/cancellation.h"
#include "common/codelookup.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "controls/formservices.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/OwnCheck.h"
#include "posting/stockguard.h"
#include "reports/DocPrintOpeners.h"
#include "session/launchers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace purchase {

namespace {

// Spaces and letter case are ignored, so " pr " counts as a return just as "PR" does.
bool isPR(const QString& tc)
{
    return tc.trimmed().toUpper() == QLatin1String("PR");
}

// Returns the widget with its own type, so creation, naming and assignment fit in one expression.
// The names are more than labels: buildUi finds the frame buttons by them.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* box(const char* name)
{
    return named(new QLineEdit, name);
}

// A rate or a charge the clerk types: two decimals, never below zero.
QLineEdit* figureBox(const char* name)
{
    return named(new billing::HeadFigureBox, name);
}

// A figure the window works out from the lines: shown, never typed.
QLineEdit* workedBox(const char* name)
{
    QLineEdit* b = box(name);
    b->setReadOnly(true);
    return b;
}

QDateEdit* dateBox(const char* name)
{
    auto* d = named(new QDateEdit, name);
    d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton* button(const char* name, const QString& caption)
{
    return named(new QPushButton(caption), name);
}

} // namespace

// Only the controls are made here. tc and billno are read at the first show, so an opener can set
// them between construction and showing.
frmGRN::frmGRN(QWidget* parent)
    : ui::VqForm(parent)
{
    buildUi();
}

// Controls are created first and their signals connected afterwards, so the starting values set on
// the way trigger no calculation.
void frmGRN::buildUi()
{
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    lblhead = named(new QLabel, "lblhead");
    head->addWidget(lblhead, 0, 0, 1, 6);
    cno = box("cno");
    cname = box("cname");
    bno = box("bno");
    lblno = named(new QLabel(QStringLiteral("GRN No:")), "lblno");
    zuDate1 = dateBox("zuDate1");
    Label38 = named(new QLabel(QStringLiteral("GRN Date")), "Label38");
    sac = box("sac");
    tpbillno = box("tpbillno");
    lblpbill = named(new QLabel(QStringLiteral("Vendor  Billno:")), "lblpbill");
    billdate = dateBox("billdate");
    Label10 = named(new QLabel(QStringLiteral("Bill Date:")), "Label10");
    txtgateno = box("txtgateno");
    gentrydate = dateBox("gentrydate");
    txtpo = box("txtPO");
    Label40 = named(new QLabel(QStringLiteral("PO No.")), "Label40");
    lblPo = named(new QLabel, "lblPo");
    lblusername = named(new QLabel(QStringLiteral("User Name")), "lblusername");
    head->addWidget(new QLabel(QStringLiteral("Supplier Code")), 1, 0);
    head->addWidget(cno, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Name:")), 1, 2);
    head->addWidget(cname, 1, 3);
    head->addWidget(lblno, 1, 4);
    head->addWidget(bno, 1, 5);
    head->addWidget(Label38, 2, 0);
    head->addWidget(zuDate1, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Purchase A/c:")), 2, 2);
    head->addWidget(sac, 2, 3);
    head->addWidget(lblpbill, 2, 4);
    head->addWidget(tpbillno, 2, 5);
    head->addWidget(Label10, 3, 0);
    head->addWidget(billdate, 3, 1);
    head->addWidget(new QLabel(QStringLiteral("Gate entry No.")), 3, 2);
    head->addWidget(txtgateno, 3, 3);
    head->addWidget(new QLabel(QStringLiteral("Gate Entry Date:")), 3, 4);
    head->addWidget(gentrydate, 3, 5);
    head->addWidget(Label40, 4, 0);
    head->addWidget(txtpo, 4, 1);
    head->addWidget(lblPo, 4, 2, 1, 2);
    head->addWidget(lblusername, 4, 4);
    lblItemCaption = named(new QLabel(QStringLiteral("Available balance of Item   (excluding this Report)")), "Label5");
    lblItemName = named(new QLabel, "lblItemName");
    lblItemBal = named(new QLabel, "lblItemBal");
    head->addWidget(lblItemCaption, 5, 0, 1, 2);
    head->addWidget(lblItemName, 5, 2, 1, 2);
    head->addWidget(lblItemBal, 5, 4);

    tab1 = named(new QTabWidget, "tab1");
    top->addWidget(tab1, 1);
    // The receipt legend stands in at first; formLoad replaces it once tc shows that the window is
    // for returns.
    lblKeys = named(new QLabel(keyLegend(false)), "lblKeys");
    lblKeys->setTextFormat(Qt::PlainText);
    // On a narrow screen the hints go on to a second line rather than off the edge.
    lblKeys->setWordWrap(true);
    ui::onClick(lblKeys, [this] { billcomminfo(); });
    top->addWidget(lblKeys);
    auto* items = new QWidget;
    auto* il = new QVBoxLayout(items);
    MSHFlexGrid1 = named(new ui::FlexGrid, "MSHFlexGrid1");
    MSHFlexGrid1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    il->addWidget(MSHFlexGrid1, 1);
    auto* tot = new QHBoxLayout;
    il->addLayout(tot);
    add = button("add", QStringLiteral("A&dd"));   // Alt+A is the window's Add
    lblTotItem = named(new QLabel, "lblTotItem");
    lblTotQty = named(new QLabel, "lblTotQty");
    tamt = box("tamt");
    tnet = box("tnet");
    tamt->setReadOnly(true);
    tnet->setReadOnly(true);
    lblbillcancel = named(new QLabel(QStringLiteral("This bill is canceled")), "lblbillcancel");
    tot->addWidget(add);
    tot->addWidget(new QLabel(QStringLiteral("Total Items")));
    tot->addWidget(lblTotItem);
    tot->addWidget(new QLabel(QStringLiteral("Total Quantity")));
    tot->addWidget(lblTotQty);
    tot->addWidget(lblbillcancel);
    lblbillcancel->setVisible(false);   // shown only for a loaded cancelled bill
    tot->addWidget(new QLabel(QStringLiteral("Gross Total")));
    tot->addWidget(tamt);
    tot->addWidget(new QLabel(QStringLiteral("Net Total")));
    tot->addWidget(tnet);
    tab1->addTab(items, QStringLiteral("&Items"));

    auto* other = new QWidget;
    auto* ol = new QVBoxLayout(other);
    frmexduty = named(new QFrame, "frmexduty");
    auto* ex = new QGridLayout(frmexduty);
    texdutyon = named(new QComboBox, "texdutyon");
    texdutyon->addItems({QStringLiteral("Qty"), QStringLiteral("Amount")});
    // An index of -1 means that no basis for the duty is chosen, which differs from choosing the
    // first entry.
    texdutyon->setCurrentIndex(-1);
    texdutyrate = figureBox("texdutyrate");
    texdutyamt = workedBox("texdutyamt");
    teducessrate = figureBox("teducessrate");
    teducessamt = workedBox("teducessamt");
    ex->addWidget(new QLabel(QStringLiteral("Excise duty on")), 0, 0);
    ex->addWidget(texdutyon, 0, 1);
    ex->addWidget(new QLabel(QStringLiteral("Ex. duty rate/unit")), 1, 0);
    ex->addWidget(texdutyrate, 1, 1);
    ex->addWidget(new QLabel(QStringLiteral("Excise duty ")), 2, 0);
    ex->addWidget(texdutyamt, 2, 1);
    ex->addWidget(new QLabel(QStringLiteral("CESS(%)")), 3, 0);
    ex->addWidget(teducessrate, 3, 1);
    ex->addWidget(new QLabel(QStringLiteral("CESS  Amt.")), 4, 0);
    ex->addWidget(teducessamt, 4, 1);
    ol->addWidget(frmexduty);
    stform = named(new QFrame, "stform");
    auto* st = new QGridLayout(stform);
    tsaletaxcatg = box("tsaletaxcatg");
    tagform = named(new QComboBox, "tagform");
    // Editable, so that showDocument can show a stored form name that is not among the list's
    // entries.
    tagform->setEditable(true);
    tstaxperc = figureBox("tstaxperc");
    tstaxamt = workedBox("tstaxamt");
    st->addWidget(new QLabel(QStringLiteral("Sale Tax  Form Type")), 0, 0);
    st->addWidget(tsaletaxcatg, 0, 1);
    st->addWidget(new QLabel(QStringLiteral("Against Form")), 1, 0);
    st->addWidget(tagform, 1, 1);
    st->addWidget(new QLabel(QStringLiteral("Sale Tax %")), 2, 0);
    st->addWidget(tstaxperc, 2, 1);
    st->addWidget(new QLabel(QStringLiteral("Sale Tax Amount")), 3, 0);
    st->addWidget(tstaxamt, 3, 1);
    ol->addWidget(stform);
    auto* charges = named(new QFrame, "Frame1");
    auto* ch = new QGridLayout(charges);
    zutxtPacForw = figureBox("zutxtPacForw");
    zutxtcartage = figureBox("zutxtcartage");
    zutxtmiscCharge = figureBox("zutxtmiscCharge");
    ch->addWidget(new QLabel(QStringLiteral("Packing and forwarding")), 0, 0);
    ch->addWidget(zutxtPacForw, 0, 1);
    ch->addWidget(new QLabel(QStringLiteral("Cartage")), 1, 0);
    ch->addWidget(zutxtcartage, 1, 1);
    ch->addWidget(new QLabel(QStringLiteral("Misc. Charges")), 2, 0);
    ch->addWidget(zutxtmiscCharge, 2, 1);
    ol->addWidget(charges);
    ol->addStretch(1);
    tab1->addTab(other, QStringLiteral("O&ther Information"));   // Alt+O is OK

    // The frame receives a function instead of a value, so it learns the mode as it is at the
    // moment it asks.
    m_frame = new storedocs::DocFrame(this, [this] { return inEntryMode(); });
    Frame2 = m_frame->addRow("Frame2", {{"CMDADD", QStringLiteral("&Add"), [this] { onAdd(); }},
                                        {"CMDEdit", QStringLiteral("&Edit"), [this] { onEdit(); }},
                                        {"CMDBack", QStringLiteral("&Back"), [this] { onBack(); }},
                                        {"CMDNext", QStringLiteral("&Next"), [this] { onNext(); }},
                                        {"CMDList", QStringLiteral("&List"), [this] { onList(); }},
                                        {"mdprint", QStringLiteral("P&rint"), [this] { onPrint(); }},
                                        {"Command1", QStringLiteral(" &Preview"), [this] { onPreview(); }},
                                        {"cmdCancelBill", QStringLiteral("&Cancel GRN"), [this] { onCancelBill(); }},
                                        {"CMDExit", QStringLiteral("E&xit"), [this] { close(); }}});
    Frame3 = m_frame->addRow("Frame3", {{"CMDOK", QStringLiteral("&OK"), [this] { onOK(); }},
                                        {"CMDCancel", QStringLiteral("&Cancel"), [this] { onCancel(); }},
                                        {"saveprint", QStringLiteral("Save && Print"), [this] { onSavePrint(); }}});
    top->addWidget(Frame2);
    top->addWidget(Frame3);
    Frame3->setVisible(false);
    // The rows have joined the form's layout by now, so findChild reaches their buttons. The names
    // must match those given to addRow exactly, as findChild returns null for a name it cannot
    // find.
    const auto frameButton = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
    CMDADD = frameButton("CMDADD");
    CMDEdit = frameButton("CMDEdit");
    CMDBack = frameButton("CMDBack");
    CMDNext = frameButton("CMDNext");
    CMDList = frameButton("CMDList");
    mdprint = frameButton("mdprint");
    Command1 = frameButton("Command1");
    cmdCancelBill = frameButton("cmdCancelBill");
    CMDExit = frameButton("CMDExit");
    CMDOK = frameButton("CMDOK");
    CMDCancel = frameButton("CMDCancel");
    saveprint = frameButton("saveprint");

    connect(cno, &QLineEdit::editingFinished, this, [this] { supplierLeft(); });
    connect(txtpo, &QLineEdit::editingFinished, this, [this] { txtPO_Validate(); });
    // onValidate is used here because it can refuse: setting cancel answers the duplicate question
    // with a return to the box. editingFinished offers no such way back.
    onValidate(tpbillno, [this](bool& cancel) { tpbillno_Validate(cancel); });
    onValidate(tsaletaxcatg, [this](bool&) { tsaletaxcatg_Validate(); });
    // A figure a box refuses moves no total: the bill keeps the one it had.
    for (QLineEdit* b : {texdutyrate, teducessrate, zutxtPacForw, zutxtcartage, zutxtmiscCharge})
        connect(b, &QLineEdit::editingFinished, this, [this, b] {
            if (ui::ownCheckMessage(b).isEmpty())
                grosstot();
        });
    // During loading the basis is set before the rates are filled in, so a calculation at that
    // point would work with half a document.
    connect(texdutyon, &QComboBox::currentTextChanged, this, [this] {
        if (!INSIDELOAD)
            grosstot();
    });
    // Emitted only when the page really changes. The F9 and F12 branches of formKeyDown therefore
    // set the focus themselves, for the case where their page is already open.
    connect(tab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (INSIDELOAD)
            return;
        if (index == 0) {
            MSHFlexGrid1->setRowCol(1, colCode);
            common::safeSetFocus(MSHFlexGrid1);
        } else {
            common::safeSetFocus(texdutyon);
        }
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Printable characters, Enter and Ctrl+V open the cell editor, and k is set to 0 to mark
        // the key as used. Other control keys, such as Tab (9), pass through unchanged.
        if (k >= 32 || k == 13 || k == 22 /* Ctrl+V */) {
            EditGrid(k);
            k = 0;
        }
    });
    // A double click is passed on as Enter, so both open the editor in the same way.
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    // Enter and Tab walk the cells a clerk types (the batch only on a line
    // kept by batches, the expiry only once a batch is named), then on to
    // the next line's code.
    MSHFlexGrid1->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        ui::FlexGrid* g = MSHFlexGrid1;
        const bool batchWise = common::toDouble(g->textMatrix(row, colIsBatch)) > 0;
        const bool hasBatch = !g->textMatrix(row, colBatch).trimmed().isEmpty();
        // Collects the columns where the cursor may stop on this line, left to right. Without
        // batches that is code, quantity, rate, discount, MRP and tax, and Enter on the code goes
        // straight to the quantity. Hidden columns of width 0 drop out.
        QList<int> cells;
        for (int c : {colCode, colBatch, colExpiry, colQty, colRate, colDisc, colMrp, colTax})
            if (g->colWidth(c) != 0 && (c != colBatch || batchWise) && (c != colExpiry || hasBatch))
                cells << c;
        // The result is -1 when the cursor stands on a column that is not typed, such as the
        // description. Moving forward then takes the first typed column further right.
        const qsizetype at = cells.indexOf(col);
        if (forward) {
            for (int c : cells)
                if (at >= 0 ? cells.indexOf(c) == at + 1 : c > col)
                    return {row, c};
            // Leaving the last typed cell of the last line adds a line. With 2 rows and the cursor
            // on row 1, 1 + 1 >= 2 makes 3 rows and the cursor goes to row 2.
            if (row + 1 >= g->rows())
                g->setRows(row + 2);
            return {row + 1, int(colCode)};
        }
        // Going back from the first typed cell leads to the last one of the line above. On row 1
        // there is no such line, and (-1, -1) reports that there is no cell to go to.
        if (at > 0)
            return {row, cells[at - 1]};
        return row > 1 && !cells.isEmpty() ? std::pair(row - 1, cells.last()) : std::pair(-1, -1);
    });
    MSHFlexGrid1->setDateFormat(QStringLiteral("dd/MMM/yyyy"));
    // A line's figures within the ranges the save holds, refused on their cells.
    MSHFlexGrid1->setFigureRangeFor([](int, int col) -> std::optional<ui::FigureRange> {
        // The range comes from the posting code under the column's name there, so the grid and the
        // save share one set of limits. Columns outside this list get no range.
        for (const auto& [at, column] : {std::pair{colQty, "qty"}, std::pair{colRate, "rate"},
                                         std::pair{colDisc, "discp"}, std::pair{colMrp, "mrp"},
                                         std::pair{colTax, "taxp"}})
            if (col == at)
                return posting::lineFigureRange(QLatin1String(column));
        return std::nullopt;
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::ValidateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        // Only the code and the expiry are tested here; the ranges of the figures are handled by
        // the function set above.
        if (col == colCode)
            cancel = !codeCheck(row, text);
        else if (col == colExpiry && !normaliseExpiry(text)) {
            ui::dialogs().msgBox(QStringLiteral("Not a valid date!!"));
            cancel = true;
        }
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::CellEdited, this, [this](int row, int col) { afterCellEdit(row, col); });
    connect(MSHFlexGrid1, &ui::FlexGrid::RowColChange, this, [this] {
        // Filling the grid moves its cursor too. The guard keeps those moves from asking for a
        // balance, and LoadData asks once itself when the lines are in.
        if (!INSIDELOAD)
            ItemBal(MSHFlexGrid1->row());
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // The row count is read before the grid grows, so it is also the index of the new row:
        // with 4 rows, the added one is row 4.
        const int r = MSHFlexGrid1->rows();
        MSHFlexGrid1->setRows(r + 1);
        MSHFlexGrid1->setRowCol(r, colCode);
        common::safeSetFocus(MSHFlexGrid1);
    });
    loadfg();
}

void frmGRN::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // The flag is set before formLoad runs, so a show event that arrives while it is loading
    // cannot start it again. Later shows keep the document on screen.
    if (!m_loaded) {
        m_loaded = true;
        formLoad();
    }
}

// Adapts the controls to tc, reads the settings and then brings up a document. tc must be set by
// now, because captions, visible fields and the search for the first bill depend on it.
void frmGRN::formLoad()
{
    lblItemCaption->setVisible(false);
    lblItemName->setVisible(false);
    lblItemBal->setVisible(false);
    lblTotQty->setEnabled(false);
    lblTotItem->setEnabled(false);
    // A return has no purchase order and no vendor bill to enter, so those fields go. The balance
    // of the current item appears instead.
    if (isPR(tc)) {
        Label38->setVisible(false);
        lblno->setText(QStringLiteral("Serial No."));
        for (QWidget* w : std::initializer_list<QWidget*>{txtpo, Label40, lblpbill, tpbillno, Label10, billdate, lblPo})
            w->setVisible(false);
        setWindowTitle(QStringLiteral("Purchase Return Entry"));
        lblKeys->setText(keyLegend(true));
        cmdCancelBill->setText(QStringLiteral("&Cancel Purchase Return"));
        lblItemCaption->setVisible(true);
        lblItemName->setVisible(true);
        lblItemBal->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("Goods Receipt Note"));
        cmdCancelBill->setText(QStringLiteral("&Cancel GRN"));
    }
    colinit();
    disable();
    // Stays set until the end of the method. LoadData puts back the value it found, so its own end
    // does not let the handlers loose early.
    INSIDELOAD = true;
    tstaxperc->setEnabled(false);
    // Without a stored setting the default "N" applies, and a purchase order number is not
    // demanded at save.
    m_poRequired = common::isYes(common::getTuningValue(QStringLiteral("syPONumReq"), QStringLiteral("N")));
    syisrqpack = true;
    syissupplr = syispbillno = syimSTcat = false;
    syisntcatat = common::isYes(common::getTuningValue(QStringLiteral("syisntcatat"), QStringLiteral("Y")));
    // The limits apply to text set by code as well as to typing, so keep them in step with the
    // lengths of the stored numbers.
    bno->setMaxLength(10);
    tpbillno->setMaxLength(15);
    loadfg();
    // A number given by the opener wins. Otherwise the first posted bill of this code in the
    // current store group is shown, and with none of those the form stays empty.
    QString number = billno.trimmed();
    if (number.isEmpty())
        number = firstPostedBill(tc, gStoreGroup);
    if (!number.isEmpty()) {
        bno->setText(number);
        LoadData(number);
    } else {
        blank();
    }
    INSIDELOAD = false;
}

// Sets the shape and headings of the grid without clearing its lines, so it can run again: rows
// are added only when there are fewer than two.
void frmGRN::loadfg()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    g->setCols(17);
    g->setFixedRows(1);
    g->setFixedCols(0);   // the code is the line's first cell the cursor stands on
    if (g->rows() < 2)
        g->setRows(2);
    const char* captions[] = {"Code", "Description", "Batch No", "Expiry", "Qty", "Rate", "Unit", "Discount %",
                              "Amount", "MRP", "Tax %", "PO No", "Pack Type", "No of Packet", "Qty/Pack"};
    // Fifteen of the seventeen columns have headings. The last two hold the batch and pack flags
    // of a line and stay without one.
    for (int c = 0; c < 15; ++c)
        g->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    // Columns 12 to 16 have width 0: pack type, packets, quantity per pack and the two flags
    // travel with the line unseen. A width of 0 also keeps the cursor movement from stopping on a
    // column.
    const int widths[] = {1200, 2300, 1300, 1200, 800, 1000, 700, 600, 2000, 1300, 500, 2000, 0, 0, 0, 0, 0};
    for (int c = 0; c < 17; ++c)
        g->setColWidth(c, widths[c]);
    for (int c : {colCode, colDesc, colBatch, colExpiry, colPoNo})
        g->setColAlignment(c, 1);
    g->setRowHeight(0, 500);
    g->setWordWrap(true);
}

bool frmGRN::inEntryMode() const
{
    return m_entry;
}

// m_isNew must be right before this is called, since it decides between Add and Edit mode. onAdd
// and onEdit both set it first.
void frmGRN::setEntryMode(bool entry)
{
    m_entry = entry;
    m_frame->showEntry(entry);
    setMode(entry ? (m_isNew ? ui::FormMode::Add : ui::FormMode::Edit) : ui::FormMode::Browse);
}

void frmGRN::enable()
{
    setBoxesEnabled(true, {frmexduty, stform});
}

void frmGRN::disable()
{
    setBoxesEnabled(false, {frmexduty, stform});
}

// Empties the controls for a new bill or before a document is filled in. Comments, narration and
// the cancelled mark are not touched, so onAdd clears them and showDocument overwrites them.
void frmGRN::blank()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The search also returns the line edits inside other controls. Those of combo boxes are
    // skipped, as the combos are reset separately below. Those inside date boxes are cleared,
    // which is why the dates are set after this loop.
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        if (b->parent() && qobject_cast<QComboBox*>(b->parent()))
            continue;
        b->clear();
    }
    for (QDateEdit* d : {zuDate1, billdate, gentrydate})
        d->setDateTime(now);
    lblItemBal->setText(QStringLiteral("0"));
    lblItemName->clear();
    tagform->setEditText(QString());
    texdutyon->setCurrentIndex(-1);
    m_lineTotal = 0;
    tstaxamt->setText(QStringLiteral("0"));
    ui::FlexGrid* g = MSHFlexGrid1;
    // An open editor is dropped before the rows change, so its text cannot end up in a line that
    // now belongs to another document.
    if (g->activeEditor())
        g->cancelEdit();
    // Two rows are the headings and one empty line. Shrinking removes the other lines, so only row
    // 1 has to be wiped.
    g->setRows(2);
    g->setRowCol(1, colCode);
    for (int c = 0; c < g->cols(); ++c) {
        g->setTextMatrix(1, c, QString());
        // Takes away the colour that deleteCurrentRow leaves on a deleted line.
        g->setCellBackColorAt(1, c, ui::FlexGrid::fromVbColor(14737632));
    }
    grosstot();
}

// Starts from an empty form, so nothing of the previous document remains where this one has no
// value.
void frmGRN::showDocument(const GrnDocument& doc)
{
    const GrnHeader& h = doc.h;
    blank();
    bno->setText(h.billno);
    cno->setText(h.acode);
    cname->setText(h.name);
    sac->setText(h.saleac);
    tpbillno->setText(h.pbillno);
    txtgateno->setText(h.gateno);
    txtpo->setText(h.orderno);
    // A date the document does not have is shown as today, here and in the two boxes that follow,
    // because a date box cannot be empty.
    zuDate1->setDate(h.storeDate.isValid() ? h.storeDate : QDate::currentDate());
    billdate->setDate(h.bdate.isValid() ? h.bdate : QDate::currentDate());
    gentrydate->setDate(h.gentrydt.isValid() ? h.gentrydt : QDate::currentDate());
    lblusername->setText(h.username);
    // The match ignores letter case, so a stored "QTY" selects "Qty". Text that is not in the list
    // gives -1, which leaves no basis chosen.
    texdutyon->setCurrentIndex(texdutyon->findText(h.exdutyut, Qt::MatchFixedString));
    texdutyrate->setText(grn::plainNumber(h.exdutyRT));
    teducessrate->setText(grn::plainNumber(h.educessRT));
    tsaletaxcatg->setText(h.taxhead);
    tagform->setEditText(h.form);
    tstaxperc->setText(grn::plainNumber(h.staxp));
    tstaxamt->setText(grn::plainNumber(h.staxamt));
    zutxtPacForw->setText(grn::plainNumber(h.packgood));
    zutxtcartage->setText(grn::plainNumber(h.cartage));
    zutxtmiscCharge->setText(grn::plainNumber(h.mischarge));
    // These values have no box of their own and are kept in members. m_loadedStore is compared
    // with the current store group before an edit and is passed to the save.
    m_comments = h.comments;
    m_narration = h.narration;
    m_loadedStore = h.gcode;
    m_billcancel = h.billcancel;
    ui::FlexGrid* g = MSHFlexGrid1;
    // Row 0 holds the headings, so line i stands in row i + 1. Three lines need 4 rows, while a
    // document without lines still gets 2.
    g->setRows(qMax(2, int(doc.lines.size()) + 1));
    for (int i = 0; i < doc.lines.size(); ++i) {
        const GrnLine& l = doc.lines[i];
        const int r = i + 1;
        g->setTextMatrix(r, colCode, l.code);
        g->setTextMatrix(r, colDesc, l.desc);
        g->setTextMatrix(r, colBatch, l.batch);
        // A line without a batch has no expiry: none is shown, none saved.
        g->setTextMatrix(r, colExpiry, l.batch.trimmed().isEmpty() ? QString() : l.expiry);
        g->setTextMatrix(r, colQty, grn::plainNumber(l.qty));
        g->setTextMatrix(r, colRate, grn::plainNumber(l.rate));
        g->setTextMatrix(r, colUnit, l.unit);
        g->setTextMatrix(r, colDisc, grn::plainNumber(l.discp));
        g->setTextMatrix(r, colAmount, grn::fixedTwo(l.amt));
        g->setTextMatrix(r, colMrp, grn::fixedTwo(l.mrp));
        g->setTextMatrix(r, colTax, grn::plainNumber(l.taxp));
        g->setTextMatrix(r, colPoNo, l.poNo);
        g->setTextMatrix(r, colPackType, l.packType);
        g->setTextMatrix(r, colPackets, grn::plainNumber(l.packets));
        g->setTextMatrix(r, colQtyPerPack, grn::plainNumber(l.qtyPerPack));
        // The hidden batch flag decides whether Enter and Tab stop at the batch column of this
        // line.
        g->setTextMatrix(r, colIsBatch, QString::number(l.isBatch));
        g->setTextMatrix(r, colIsPack, QString::number(l.isPack));
    }
    // Only the value 1 marks a cancelled bill; onEdit and onCancelBill use the same test.
    lblbillcancel->setVisible(h.billcancel == 1);
    // Runs before the stored amounts are set below, so what it works out cannot replace them.
    grosstot();
    // The stored amounts stand as saved.
    tamt->setText(grn::fixedTwo(h.amt));
    tnet->setText(grn::fixedTwo(h.ramt));
    tstaxamt->setText(grn::plainNumber(h.staxamt));
    texdutyamt->setText(grn::fixedTwo(h.exduty));
    teducessamt->setText(grn::fixedTwo(h.educess));
}

// Reads a posted bill and shows it. When the number is empty or not found, a message appears and
// the document already on screen stays.
void frmGRN::LoadData(const QString& number)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please select a bill no"));
        return;
    }
    // The earlier value is kept and restored on both ways out, as the call may come from formLoad,
    // which still needs the flag set.
    const bool wasInside = INSIDELOAD;
    INSIDELOAD = true;
    const auto doc = loadPostedPurchase(no, tc);
    if (!doc) {
        INSIDELOAD = wasInside;
        ui::dialogs().msgBox(QStringLiteral("Bill No ") + no + QStringLiteral(" not found"));
        return;
    }
    // The document as read is kept beside the controls, which the user may go on to change.
    m_loadedDoc = *doc;
    showDocument(*doc);
    m_isNew = false;
    // Called directly because the cursor handler is silent while INSIDELOAD is set.
    ItemBal(1);
    showPO();
    INSIDELOAD = wasInside;
}

void frmGRN::MoveData(const QString& number, const QString& op)
{
    // An empty result means there is no neighbour in that direction. The message depends on op,
    // and the present document stays on screen.
    const QString next = neighbourBill(number, tc, op, gStoreGroup);
    if (next.isEmpty()) {
        if (op == QLatin1String("<"))
            ui::dialogs().msgBox(QStringLiteral("This is the first record"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Information);
        else if (op == QLatin1String(">"))
            ui::dialogs().msgBox(QStringLiteral("This is the last record"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Information);
        return;
    }
    LoadData(next);
}

void frmGRN::incbillno(const QString& series)
{
    // The counter is named after the series, or after tc when no series is given. The series
    // itself is still passed on as received.
    const QString name = series.trimmed().isEmpty() ? tc.trimmed() : series.trimmed();
    const QString next = common::nextNumberOfSeries(
        name, series, {{QStringLiteral("StoreBill"), QStringLiteral("billno"), QStringLiteral("tc = ?"), {tc}}});
    // When no number comes back, the box keeps what it had.
    if (!next.isEmpty())
        bno->setText(next);
}

// ---- buttons ---------------------------------------------------------------

void frmGRN::onAdd()
{
    // Adding here posts at once, past the approval path.
    if (!mayPostPurchaseDirectly(tc)) {
        ui::dialogs().msgBox(directPostingRefusal(tc));
        return;
    }
    lblPo->clear();
    lblbillcancel->setVisible(false);
    m_isNew = true;
    // Has to be read before blank empties the box.
    m_previousBillNo = bno->text();
    setEntryMode(true);
    blank();
    m_comments.clear();
    m_narration.clear();
    m_billcancel = 0;
    add->setEnabled(true);
    enable();
    // The number is not typed by the clerk. This follows enable, so that enable cannot open the
    // box again.
    bno->setEnabled(false);
    MSHFlexGrid1->setRowCol(1, colCode);
    common::safeSetFocus(zuDate1);
}

void frmGRN::onBack()
{
    moveBy(true);
}

void frmGRN::onNext()
{
    moveBy(false);
}

void frmGRN::onList()
{
    // Closing the list without a choice gives no value, and the current bill stays.
    if (const auto chosen = chooseReceipt(tc, QStringLiteral("StoreBill"), QStringLiteral("BillNo"),
                                          QStringLiteral("Choose The GRN")))
        LoadData(*chosen);
}

// Each test can stop the edit before anything changes: no number, a cancelled bill, another store
// group, or a code that must go through approval. Only the first of them stops without a word from
// this method.
void frmGRN::onEdit()
{
    if (bno->text().trimmed().isEmpty())
        return;
    if (m_billcancel == 1) {
        ui::dialogs().msgBox(QStringLiteral("This Bill has been canceled, so it can't be edit"));
        return;
    }
    if (!first::checkSameStoreGroup(m_loadedStore, true))
        return;
    // Changing a posted bill passes by approval as adding one does.
    if (!mayPostPurchaseDirectly(tc)) {
        ui::dialogs().msgBox(directPostingRefusal(tc));
        return;
    }
    // The bill is read again, so the edit starts from what is stored now and not from what was on
    // screen earlier.
    LoadData(bno->text());
    m_isNew = false;
    setEntryMode(true);
    m_previousBillNo = bno->text();
    enable();
    bno->setEnabled(false);
    MSHFlexGrid1->setRowCol(1, colCode);
    common::safeSetFocus(zuDate1);
}

// Entry mode ends first, so the form is back to browsing when the earlier document returns.
void frmGRN::onCancel()
{
    setEntryMode(false);
    returnToPrevious();
    common::safeSetFocus(CMDADD);
}

void frmGRN::focusFailure(const CheckFailure& f)
{
    common::RefusalPlace place;
    // A negative line means the header was refused and field names a control. Otherwise line and
    // field together name a cell.
    if (f.line < 0) {
        place.field = f.field;
    } else {
        place.line = f.line;
        place.column = f.field;
    }
    common::LineGrid lines;
    lines.grid = MSHFlexGrid1;
    lines.codeCol = colCode;
    // Lines are matched to the rows that hold a code, because deleteCurrentRow empties a row but
    // leaves it in the grid. A line's position can therefore differ from its row.
    lines.rowOfLine = common::LineGrid::rowsWithCode(MSHFlexGrid1, colCode);
    lines.cellOf = [](int row, const QString& column) -> std::pair<int, int> {
        if (column == QLatin1String("batch"))
            return {row, colBatch};
        if (column == QLatin1String("expiry"))
            return {row, colExpiry};
        if (column == QLatin1String("qty"))
            return {row, colQty};
        // The packs are typed in the packing dialog: their refusal stands on the quantity.
        if (column == QLatin1String("qty2") || column == QLatin1String("qtyperpack"))
            return {row, colQty};
        if (column == QLatin1String("rate"))
            return {row, colRate};
        if (column == QLatin1String("discount"))
            return {row, colDisc};
        if (column == QLatin1String("mrp"))
            return {row, colMrp};
        if (column == QLatin1String("tax"))
            return {row, colTax};
        // A column name not listed above puts the cursor on the line's code.
        return {row, colCode};
    };
    // If no place could be shown for a refused line, the cursor at least goes to the grid. For a
    // header refusal the focus is left as it is.
    if (!common::showFailure(this, QString(), place, lines) && f.line >= 0)
        common::safeSetFocus(MSHFlexGrid1);
}

bool frmGRN::onOK()
{
    // One save per command: a repeated click or key while saving makes nothing.
    bool saved = false;
    // saved is captured by reference and stays false when saveOnce does not run the function, so a
    // repeated command reports that nothing was saved.
    m_frame->saveOnce([this, &saved] { saved = takeOK(); });
    return saved;
}

// The order matters: open editors are settled, totals recalculated, the screen read, the header
// and stock checked, and only then is the bill written. Every false leaves the form in entry mode
// with the typed data in place.
bool frmGRN::takeOK()
{
    if (m_inSave)
        return false;
    // Text still in a cell editor is not yet in the grid, so it is committed first. If the cell
    // refuses it, the save stops here.
    if (MSHFlexGrid1->activeEditor() && !MSHFlexGrid1->commitEdit())
        return false;
    // A charge typed and not yet left is refused before anything is saved.
    if (!ui::focusedBoxTakesItsText(this))
        return false;
    // The totals must be current before screenDocument reads them from the form.
    grosstot();
    const GrnDocument doc = screenDocument();
    if (auto f = checkPurchaseHeader(doc.h)) {
        ui::dialogs().msgBox(f->message);
        focusFailure(*f);
        return false;
    }
    // Checked after the header, so a wrong header field is reported before any shortage on a line.
    if (auto f = checkReturnStock(doc)) {
        ui::dialogs().msgBox(f->message, ui::MsgButtons::OK, ui::MsgIcon::Information);
        focusFailure(*f);
        return false;
    }
    if (!savebill()) {
        // A refusal has said why and put the cursor where it names; only
        // a save that said nothing gets the generic text.
        if (!m_saveSaidWhy)
            ui::dialogs().msgBox(QStringLiteral("Bill Not saved"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        if (!m_savePlaced)
            common::safeSetFocus(MSHFlexGrid1);
        return false;
    }
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    setEntryMode(false);
    disable();
    common::safeSetFocus(CMDADD);
    return true;
}

// Writes the document on screen and, once it is stored, shows it again from the database. A
// refusal keeps the screen and leaves two flags that tell takeOK what the user has already been
// shown.
bool frmGRN::savebill()
{
    // Makes takeOK turn away a second save that arrives while this one is running, for example
    // through a dialog's event loop.
    m_inSave = true;
    GrnDocument doc = screenDocument();
    const SaveResult r = savePostedPurchase(doc, m_isNew, m_loadedStore, m_poRequired);
    m_inSave = false;
    // Both flags are set on every attempt, so takeOK never acts on the outcome of an earlier one.
    m_saveSaidWhy = !r.message.isEmpty();
    m_savePlaced = r.failure.has_value();
    if (r.outcome != SaveOutcome::Saved) {
        // The number is emptied only when the result asks for it; after other refusals it stays in
        // its box.
        if (r.clearNumber)
            bno->clear();
        return refused(r.message, r.failure);
    }
    m_loadedStore = gStoreGroup;
    bno->setText(r.billNo);
    // Shows the bill as stored and sets m_isNew to false, so saving it again later is an update
    // and not a second insert.
    LoadData(r.billNo);
    return true;
}

void frmGRN::onSavePrint()
{
    // A refused or failed save opens no preview.
    if (onOK())
        onPreview();
}

void frmGRN::onPreview()
{
    // Unlike onPrint, the preview recalculates the totals first and goes on only when a supplier
    // is given.
    grosstot();
    if (supplierGiven())
        printBill(QStringLiteral("first.printPurchaseBill"), tc, true,
                  QStringLiteral("The print of the bill is not available in this version"));
}

void frmGRN::onPrint()
{
    printBill(QStringLiteral("first.printPurchaseBill"), tc, false,
              QStringLiteral("The print of the bill is not available in this version"));
}

void frmGRN::onCancelBill()
{
    const QString no = bno->text().trimmed();
    if (!mayCancelBill(QStringLiteral("GRN"), m_billcancel == 1, QString()))
        return;
    // The reload after a confirmed cancellation shows the cancelled label and sets m_billcancel,
    // which then blocks editing.
    if (first::confirmCancelBill(no, tc))
        LoadData(no);
}

// ---- keys ------------------------------------------------------------------

QStringList frmGRN::keyHelpLines(bool purchaseReturn)
{
    // The receipt entry's keys, and the renumbering a posted bill has.
    QStringList keys = grn::frmGRNKeyHelp::keyLines(purchaseReturn);
    // The whole line must match. When it is found at index 4, the new entry goes to index 5; when
    // the text differs, the entry goes to the end of the list.
    const int at = keys.indexOf(QStringLiteral("Alt+F5: Bill series"));
    keys.insert(at < 0 ? keys.size() : at + 1, QStringLiteral("Alt+F12: Change Bill No"));
    return keys;
}

QString frmGRN::keyLegend(bool purchaseReturn)
{
    QString legend = QStringLiteral("F6: Delete Item Entry   F12: Other Information   F9: Items Tab   "
                                    "F7: Add Narration   F8:Comments   ");
    // The purchase order key is named for receipts only, as choosePurchaseOrder does nothing on a
    // return.
    if (!purchaseReturn)
        legend += QStringLiteral("Ctrl-F7:Choose Purchase Order to Adjust   ");
    return legend + QStringLiteral("F5: Bill series   F2:Client Account   F4:Save & Print");
}

void frmGRN::showKeyHelp()
{
    grn::frmGRNKeyHelp help(keyHelpLines(isPR(tc)), this);
    ui::dialogs().showModal(&help);
}

void frmGRN::billcomminfo()
{
    // Reached by F8 and by a click on the key legend. The entry mode goes along, so the editor
    // knows whether the bill is open for changes.
    editComments(this, m_comments, inEntryMode());
}

bool frmGRN::formKeyDown(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt are kept, so a keypad flag does not spoil the exact comparisons
    // with NoModifier below.
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Ctrl or Alt with a character: the stored text macro, or Alt+digit on a
    // date. Function keys keep their own commands.
    const int shift = ui::FlexGrid::shiftOf(e->modifiers());
    // When no macro answers, the key goes on to the cases below. The range from space to tilde
    // leaves out the function keys.
    if (e->key() >= Qt::Key_Space && e->key() <= Qt::Key_AsciiTilde && (shift & (2 | 4))
        && common::expandKeyMacro(this, ui::FlexGrid::keyCodeOf(e), shift))
        return true;
    // Returning true marks the key as used; a case that breaks hands it to the base form at the
    // end.
    switch (e->key()) {
    case Qt::Key_F1:
        if (mods == Qt::NoModifier) {
            showKeyHelp();
            return true;
        }
        break;
    case Qt::Key_Escape:
        if (mods == Qt::NoModifier)
            return m_frame->key(e, {});
        break;
    // The frame receives the delete action as a function and decides itself whether this press
    // calls it. No other modifier is tested here.
    case Qt::Key_F6: {
        storedocs::DocFrame::Keys keys;
        keys.deleteRow = [this] { deleteCurrentRow(); };
        return m_frame->key(e, keys);
    }
    case Qt::Key_F8:
        billcomminfo();
        return true;
    case Qt::Key_F2:
        // With Alt, the new item dialog opens with the supplier's code filled in. Plain F2 counts
        // as used only when the ledger of the supplier or purchase account box could be shown.
        if (mods == Qt::AltModifier) {
            billing::FRMNEWITEM dlg(this);
            dlg.acode = cno->text();
            dlg.load();
            ui::dialogs().showModal(&dlg);
            return true;
        }
        if (mods == Qt::NoModifier && session::showLedgerOfFocusedBox({cno, sac}))
            return true;
        break;
    case Qt::Key_F12:
        if (mods == Qt::AltModifier) {
            // A new bill has no stored number to change, yet the key is still used up.
            if (!m_isNew)
                changeBillNo();
            return true;
        }
        if (mods == Qt::NoModifier) {
            tab1->setCurrentIndex(1);
            common::safeSetFocus(texdutyon);
            return true;
        }
        break;
    case Qt::Key_F5:
        if (mods == Qt::AltModifier) {
            billing::frmtc dlg(this);
            dlg.tc = tc.trimmed();
            dlg.load();
            ui::dialogs().showModal(&dlg);
            return true;
        }
        break;
    case Qt::Key_F4:
        if (mods == Qt::NoModifier) {
            // While browsing, F4 does nothing but is still marked as used, so the base form does
            // not see it.
            if (inEntryMode())
                onSavePrint();
            return true;
        }
        break;
    case Qt::Key_F7:
        if (mods == Qt::ControlModifier) {
            choosePurchaseOrder();
            return true;
        }
        if (mods == Qt::NoModifier) {
            // The grid's enabled state is passed along as the sign that the narration may be
            // changed.
            editNarration(this, m_narration, MSHFlexGrid1->isEnabled());
            return true;
        }
        break;
    case Qt::Key_F9:
        if (mods == Qt::NoModifier) {
            tab1->setCurrentIndex(0);
            // "F9: Items Tab" takes the cursor into the items, from the header too.
            if (MSHFlexGrid1->isEnabled())
                common::safeSetFocus(MSHFlexGrid1);
            return true;
        }
        break;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(e);
}

// Asks before the same vendor bill number is entered twice for one supplier. Empty numbers and
// codes other than PU and SR pass without a question.
void frmGRN::tpbillno_Validate(bool& cancel)
{
    const QString no = tpbillno->text().trimmed();
    const QString code = tc.trimmed().toUpper();
    if (no.isEmpty() || (code != QLatin1String("PU") && code != QLatin1String("SR")))
        return;
    // Any posted document of the supplier counts, whatever its code; this one does not.
    grn::VendorBillQuery q;
    q.pbillno = no;
    q.acode = cno->text().trimmed();
    // The bill's own number is left out, as otherwise editing it would find itself as the
    // duplicate.
    q.leaveOut = bno->text().trimmed();
    // cancel is touched only when a match exists. Declining to keep the number sets it, and the
    // cursor stays in the box.
    if (grn::findVendorBill(q))
        cancel = !grn::vendorBillKept(QStringLiteral("This Party Billno already in use, Do you want to enter this again "),
                                      tpbillno);
}

void frmGRN::tsaletaxcatg_Validate()
{
    common::PickListSource src;
    src.table = QStringLiteral("STAX");
    src.codeColumn = QStringLiteral("CODE");
    src.listQuery = QStringLiteral("select * from stax ");
    src.order = QStringLiteral("NAME");
    src.orders = QStringLiteral("NAME`code");
    src.caption = QStringLiteral("Choose Sale Tax Type ");
    const QString code = common::lookupTextCode(tsaletaxcatg->text().trimmed(), src);
    tsaletaxcatg->setText(code);
    // Remains 0 when the category is empty or has no row in STAX, so clearing the category also
    // clears the tax percentage.
    double percent = 0;
    if (!code.trimmed().isEmpty()) {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select tax, Form1, Form2, Form3, Form4, form5 from STAX where code = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {code.trimmed()});
        for (; !rs.eof(); rs.moveNext()) {
            percent = common::toDouble(rs.value(QStringLiteral("tax")));
            // Up to five form names are offered for the chosen category; blank ones are skipped,
            // so the list gets no empty entries.
            for (const char* f : {"Form1", "Form2", "Form3", "Form4", "form5"}) {
                const QString name = common::toText(rs.value(QString::fromLatin1(f))).trimmed();
                if (!name.isEmpty())
                    tagform->addItem(name);
            }
        }
    }
    // Set before the recalculation, which has to work with the new percentage.
    tstaxperc->setText(grn::plainNumber(percent));
    grosstot();
}

// Empties and colours the line instead of removing its row, so the rows below keep their
// positions. With its code gone, rowsWithCode passes over it.
void frmGRN::deleteCurrentRow()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // Row 0 holds the headings and cannot be deleted. A disabled grid, as in browsing, also
    // refuses, and in either case no question is asked.
    if (g->row() > 0 && g->isEnabled()
        && ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                                ui::MsgIcon::Question, {}, 2)
               == ui::MsgResult::Yes) {
        for (int c = 0; c < g->cols(); ++c) {
            g->setTextMatrix(g->row(), c, QString());
            g->setCellBackColorAt(g->row(), c, ui::FlexGrid::fromVbColor(255));
        }
    }
    common::safeSetFocus(g);
}

void frmGRN::changeBillNo()
{
    const QString old = bno->text().trimmed();
    if (old.isEmpty())
        return;
    billing::frmnewbillno dlg(this);
    dlg.oldbillno = old;
    dlg.tc = tc;
    dlg.load();
    ui::dialogs().showModal(&dlg);
    // flag stays false when the dialog was left without a new number being accepted, and the bill
    // keeps its old one.
    if (!dlg.flag)
        return;
    QString message;
    // On refusal message holds the reason, and the old number stays in its box because bno is set
    // only after success.
    if (!renumberPurchase(old, dlg.txtnewno->text(), tc, message)) {
        ui::dialogs().msgBox(message);
        return;
    }
    // Trimmed, so that the box and the reload use the number without stray spaces. The preview
    // then shows the bill under its new number.
    bno->setText(dlg.txtnewno->text().trimmed());
    LoadData(bno->text());
    onPreview();
}

void frmGRN::choosePurchaseOrder()
{
    // Returns are not matched with purchase orders, and a disabled grid cannot take the chosen
    // lines.
    if (isPR(tc) || !MSHFlexGrid1->isEnabled())
        return;
    const QString supplier = common::toText(cno->text()).trimmed();
    if (!supplier.isEmpty()) {
        grn::frmGRNPending dlg(this);
        dlg.SupllierCode = supplier;
        // An existing bill passes its own number to be left out; a new one is not stored yet and
        // has none to name.
        dlg.leaveOut = m_isNew ? QString() : bno->text().trimmed();
        // Quantities reach the lines only when the dialog is accepted; closing it leaves the grid
        // as it was.
        if (ui::dialogs().showModal(&dlg) == QDialog::Accepted)
            updateorder(dlg.BalanceQtycoll);
        common::safeSetFocus(MSHFlexGrid1);
    }
    grosstot();
}

} // namespace purchase
