/*
 * Runs the entry window of the store documents, with m_kind deciding captions, columns, rates and
 * checks. Form_Load takes the kind from tc and shows a first document; LoadData fills the header
 * and grid, and setEntryMode switches between viewing and entry. In entry EditGrid floats an
 * editor over a cell, its validate handler checks the value or fills the line, and gridfocus
 * writes it back when the grid regains the focus. A save runs through cmdOK_Click, save,
 * checkLines and savebill, which ends by loading the stored document again.
 */
#include "documents/storedocs/frmStoreDoc.h"

#include "approval/cancellation.h"
#include "common/amounts.h"
#include "platform/vb/Rounding.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "documents/indents/issuepulls.h"
#include "documents/storedocs/DocFrame.h"
#include "documents/storedocs/docgrid.h"
#include "documents/storedocs/frmShowIssueToStor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/DateTime.h"
#include "store/batches/batchchooser.h"
#include "posting/stockguard.h"
#include "posting/storerates.h"
#include "posting/storestock.h"
#include "session/launchers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace storedocs {


// The window is built without knowing its kind. tc and billno are read at the first show, so a
// caller can set them after construction.
frmStoreDoc::frmStoreDoc(QWidget* parent)
    : ui::VqForm(parent)
{
    build();
}

// Runs before Form_Load has settled m_kind, so the handlers here capture this and look at the kind
// when they are called; a copy taken now would hold the wrong one.
void frmStoreDoc::build()
{
    // Shown as the kind shows a rate: two decimals (more where it carries
    // more) unless it follows the rate setting.
    rateShown = [this](double rate) { return m_kind.rateBySetting ? plainNumber(rate) : common::formatRate(rate); };
    // An amount is shown as the rate beside it is: grouped, to the paise.
    amountShown = [this](double amount) {
        return m_kind.rateBySetting ? plainNumber(amount) : common::formatAmount(amount);
    };
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    lblno = new QLabel(this);
    lblno->setObjectName(QStringLiteral("lblno"));
    bno = new QLineEdit(this);
    bno->setObjectName(QStringLiteral("bno"));
    bno->setReadOnly(true);
    zuDate1 = new QDateEdit(this);
    zuDate1->setObjectName(QStringLiteral("zuDate1"));
    zuDate1->setDisplayFormat(kDateFormat);
    zuDate1->setDate(QDate::currentDate());
    Label2 = new QLabel(QStringLiteral("Department"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    tsaleac = new QLineEdit(this);
    tsaleac->setObjectName(QStringLiteral("tsaleac"));
    lbldept = new QLabel(this);
    lbldept->setObjectName(QStringLiteral("lbldept"));
    lblcname = new QLabel(QStringLiteral("Name:"), this);
    lblcname->setObjectName(QStringLiteral("lblcname"));
    cname = new QLineEdit(this);
    cname->setObjectName(QStringLiteral("cname"));
    // The name pair stays hidden until Form_Load meets a kind whose party is a ledger account.
    lblcname->hide();
    cname->hide();
    Label1 = new QLabel(QStringLiteral("Indented By"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtindent = new QLineEdit(this);
    txtindent->setObjectName(QStringLiteral("txtindent"));
    lblbillcancel = new QLabel(this);
    lblbillcancel->setObjectName(QStringLiteral("lblbillcancel"));
    lblbillcancel->setStyleSheet(QStringLiteral("color: red"));
    lblbillcancel->hide();
    head->addWidget(lblno, 0, 0);
    head->addWidget(bno, 0, 1);
    head->addWidget(zuDate1, 0, 2);
    head->addWidget(lblbillcancel, 0, 3);
    head->addWidget(Label2, 1, 0);
    head->addWidget(tsaleac, 1, 1);
    head->addWidget(lbldept, 1, 2);
    head->addWidget(lblcname, 1, 3);
    head->addWidget(cname, 1, 4);
    head->addWidget(Label1, 2, 0);
    head->addWidget(txtindent, 2, 1);
    lblIssueNo = new QLabel(QStringLiteral("Issue No"), this);
    txtIssueNo = new QLineEdit(this);
    txtIssueNo->setObjectName(QStringLiteral("txtIssueNo"));
    // The issue number is filled by pickIssue or LoadData and not typed; enable leaves this field
    // out for the same reason.
    txtIssueNo->setEnabled(false);
    cmdselectIssueNo = new QPushButton(QStringLiteral("Select Issue No."), this);
    cmdselectIssueNo->setObjectName(QStringLiteral("cmdselectIssueNo"));
    head->addWidget(lblIssueNo, 3, 0);
    head->addWidget(txtIssueNo, 3, 1);
    head->addWidget(cmdselectIssueNo, 3, 2);
    for (QWidget* w : {static_cast<QWidget*>(lblIssueNo), static_cast<QWidget*>(txtIssueNo),
                       static_cast<QWidget*>(cmdselectIssueNo)})
        w->hide();
    connect(cmdselectIssueNo, &QPushButton::clicked, this,
            [this] { pickIssue(chooseIssue(tsaleac->text(), QString())); });

    // The grid and its floating editors come from here, so this has to run before the handlers
    // below are attached to them.
    top->addWidget(buildItems(this, QStringLiteral("lblqut")), 1);
    // The rate takes what is typed and refuses text that is no number on
    // leaving: keys dropped as they come saved "x" as a rate of nothing.
    zuTextBox1->setValidator(nullptr);

    statuslabel = new QLabel(this);
    statuslabel->setObjectName(QStringLiteral("statuslabel"));
    lblusername = new QLabel(this);
    lblusername->setObjectName(QStringLiteral("lblusername"));
    auto* status = new QHBoxLayout;
    status->addWidget(statuslabel, 1);
    status->addWidget(new QLabel(QStringLiteral("User Name"), this));
    status->addWidget(lblusername);
    top->addLayout(status);
    auto* hints = new QLabel(QStringLiteral("F6: Delete Item Entry   F7: Add Narration   F9: Items Tab   "
                                            "F12: Other Information"),
                             this);
    hints->setObjectName(QStringLiteral("Label8"));
    top->addWidget(hints);

    // The frame asks for the entry state through a callable, so it gets m_entry as it stands at
    // that moment and not its value at construction.
    m_frame = new DocFrame(this, [this] { return m_entry; });
    const auto print = [this](bool preview) {
        // A receipt from another store prints as the store issues do.
        m_frame->print({m_kind.printRoutine, QStringLiteral("Please first set the Bill Settings"), ui::MsgIcon::None, true},
                       bno->text(), m_kind.tc, preview);
    };
    Frame2 = m_frame->addRow("Frame2",
                             {{"CMDADD", QStringLiteral("&Add"), [this] { cmdAdd_Click(); }},
                              {"CMDEdit", QStringLiteral("&Edit"), [this] { cmdEdit_Click(); }},
                              {"CMDBack", QStringLiteral("&Back"), [this] { MoveData(true); }},
                              {"CMDNext", QStringLiteral("&Next"), [this] { MoveData(false); }},
                              {"CMDList", QStringLiteral("&List"),
                               [this] { LoadData(chooseDocument(QStringLiteral("storebill"), m_kind.tc)); }},
                              {"cmdCancelBill", QString(), [this] { cmdCancelBill_Click(); }},
                              {"mdprint", QStringLiteral(" P&rint"),
                               [this, print] {
                                   // For a kind without a print button the click does nothing,
                                   // while Preview stays open to it.
                                   if (m_kind.printButton)
                                       print(false);
                               }},
                              {"Command1", QStringLiteral(" &Preview"), [print] { print(true); }},
                              {"CMDExit", QStringLiteral("E&xit"), [this] { close(); }},
                              {"cmdSetting", QStringLiteral("Setting"), [this] { DocFrame::openRateSetting(this, m_kind.tc); }}});
    // Form_Load relabels or hides these three, and finding them goes by object name, so the names
    // in the row above must stay the same.
    CMDEdit = Frame2->findChild<QPushButton*>(QStringLiteral("CMDEdit"));
    cmdCancelBill = Frame2->findChild<QPushButton*>(QStringLiteral("cmdCancelBill"));
    cmdSetting = Frame2->findChild<QPushButton*>(QStringLiteral("cmdSetting"));
    top->addWidget(Frame2);
    Frame3 = m_frame->addRow("Frame3", {{"CMDOK", QStringLiteral("&OK"), [this] { cmdOK_Click(); }},
                                        {"CMDCancel", QStringLiteral("&Cancel"), [this] { cmdCancel_Click(); }},
                                        {"saveprint", QStringLiteral("Save && Print"), [this] { saveprint_Click(); }}});
    top->addWidget(Frame3);
    // The window starts in viewing; setEntryMode swaps the two button rows through the frame.
    Frame3->hide();

    // Grid editing: a key or a double click floats the column's editor; the
    // value comes back when the grid gets the focus again.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) { EditGrid(key); });
    // 13 is the Enter key, so a double click opens a cell just as Enter does.
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    connect(fg1, &ui::FlexGrid::RowColChange, this, [this] { ItemBal(fg1->row()); });
    // The order matters. The colour test needs the date editor still visible, and gridfocus hides
    // it; the totals come last because they need the value gridfocus writes into the cell.
    onGotFocus(fg1, [this] {
        if (fg1->row() >= 1 && zuDate2->isVisible())
            fg1->setCellBackColorAt(fg1->row(), cExpiry, zuDate2->date() <= kNoExpiryBelow ? kYellow : QColor());
        gridfocus();
        calGTot();
    });
    // An editor's value belongs to the cell it was opened on, wherever the
    // grid's cursor stands when the value is taken, as its commit writes it.
    onValidate(Text1, [this](bool& cancel) {
        const int row = editedRow();
        // Text1 serves more than the code column. Outside it a batch is checked against the store,
        // other text passes, and the item lookup further down is skipped.
        if (editedCol() != cCode) {
            // A batch typed brings its own rate and expiry; one the store
            // does not hold for the item is said so.
            if (editedCol() == cBatch && !takeTypedBatch(row, Text1->text(), batchTaking(row))) {
                cancel = true;
                return;
            }
            calGTot();
            return;
        }
        ui::setTag(Text1, QStringLiteral("V"));
        enterItem(row, Text1->text());
        ui::setTag(Text1, QString());
    });
    // The cell and its batch rules are given as callables, since no cell is open yet; they are
    // worked out when a batch is checked.
    checkTypedBatches([this] { return std::pair<int, int>(editedRow(), editedCol()); },
                      [this](int row) { return batchTaking(row); });
    // A quantity committed as it was is not retyped: its line keeps its rate.
    onValidate(zutxtqty, [this](bool&) {
        if (!leftAsItWas(zutxtqty))
            enterQuantity(editedRow(), zutxtqty->value());
    });
    onValidate(zuTextBox1, [this](bool& cancel) {
        const QString typed = zuTextBox1->text().trimmed();
        // Blank text passes this test and the tax test. Setting cancel keeps the clerk in the
        // editor, and the total is left alone until the text is a figure.
        if (!typed.isEmpty() && !common::isFigureText(typed)) {
            ui::dialogs().msgBox((m_editCol == cTax ? QStringLiteral("Tax % of item '") : QStringLiteral("Rate of item '"))
                                     + fg1->textMatrix(fg1->row(), cCode).trimmed()
                                     + QStringLiteral("' must be a number not below zero"),
                                 ui::MsgButtons::OK, ui::MsgIcon::Information);
            cancel = true;
            return;
        }
        // A tax per cent past 100 is refused on its cell, as the save refuses it.
        if (m_editCol == cTax && !typed.isEmpty() && !leftAsItWas(zuTextBox1))
            if (const QString m = ui::figureRefusal(typed, *posting::lineFigureRange(QStringLiteral("taxp")));
                !m.isEmpty()) {
                ui::dialogs().msgBox(m);
                cancel = true;
                return;
            }
        calGTot();
    });
    onLostFocus(tsaleac, [this] { partyValidate(); });
}

// The load belongs to the first show alone, so hiding the window and showing it again does not
// throw away a half typed entry. The button rows are fitted at each show, after the load, because
// the kind decides which buttons are hidden.
void frmStoreDoc::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
    // Its button rows as the loaded kind shows them, no wider than the room.
    if (QLayout* l = QWidget::layout()) {
        const QMargins m = l->contentsMargins() + contentsMargins();
        m_frame->fitRows(roomOnScreen().width() - m.left() - m.right());
    }
}

QString frmStoreDoc::leaveQuestion()
{
    return DocItems::leaveQuestion();
}

DocKind frmStoreDoc::kindOf(const QString& code) const
{
    if (const auto k = kindFor(code))
        return *k;
    // A code without a kind of its own borrows the settings of DR but keeps its code: " xy" gives
    // a kind with tc XY, and documents are then looked up and saved under XY. DR must stay a known
    // kind, as its entry is used here directly.
    DocKind k = *kindFor(QStringLiteral("DR"));
    k.tc = code.trimmed().toUpper();
    return k;
}

void frmStoreDoc::Form_Load()
{
    m_loaded = true;
    // Settled before anything else, because the captions, loadfg, calGTot and LoadData below
    // depend on it.
    m_kind = kindOf(tc);
    setWindowTitle(m_kind.caption);
    lblno->setText(m_kind.numberCaption);
    cmdCancelBill->setText(m_kind.cancelCaption);
    Label2->setText(m_kind.partyCaption);
    // Two fields also change their object names here, so code that finds them by name must ask for
    // txtStore and lblStore with these kinds, and for tsaleac and lbldept with the rest.
    if (m_kind.fromStore) {
        // The party is the issuing store; lines come only from its issue.
        tsaleac->setObjectName(QStringLiteral("txtStore"));
        lbldept->setObjectName(QStringLiteral("lblStore"));
        for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(txtindent),
                           static_cast<QWidget*>(CMDEdit), static_cast<QWidget*>(cmdSetting)})
            w->hide();
        for (QWidget* w : {static_cast<QWidget*>(lblIssueNo), static_cast<QWidget*>(txtIssueNo),
                           static_cast<QWidget*>(cmdselectIssueNo)})
            w->show();
    }
    // The account's name takes the place of the department label, and the indent field goes, for a
    // party kept in the ledger.
    if (m_kind.ledgerParty) {
        lbldept->hide();
        lblcname->show();
        cname->show();
        Label1->hide();
        txtindent->hide();
    }
    disable();
    loadfg();
    for (QWidget* w : {static_cast<QWidget*>(lblItemName), static_cast<QWidget*>(lblItemBal),
                       static_cast<QWidget*>(Label5)})
        w->setVisible(m_kind.issue || m_kind.fromStore);
    calGTot();
    // A number given by the caller comes first. Otherwise the lowest number of this kind in the
    // current store group is shown, and with none on file the window stays blank.
    QString first = billno.trimmed();
    if (first.isEmpty())
        first = common::toText(gDbConnection->scalar(QStringLiteral("select min(billno) from StoreBill where tc = ? "
                                                                    "and gcode = ?"),
                                                     {m_kind.tc, gStoreGroup}))
                    .trimmed();
    if (!first.isEmpty())
        LoadData(first);
    lblitems->setEnabled(false);
    lblqty->setEnabled(false);
    // Nothing below zero, refused on the cell as the save refuses it.
    zutxtqty->setNumeric(true,
                         int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))),
                         false);
}

void frmStoreDoc::loadfg()
{
    // One caption and width for each column of DocCols, in its order. A column added there needs
    // an entry here too, or the later ones shift.
    static const DocItems::Column cols[colCount] = {
        {"Code", 1200}, {"Description", 2300}, {"Batch No", 1300}, {"Expiry", 1200}, {"Qty", 1000},
        {"Rate", 2500}, {"Unit", 700},         {"Amount", 1300},   {"Tax %", 0},     {"Group", 1300},
        {"", 0},        {"Indent No", 1300},   {"", 0}};
    loadColumns(cols);
    fg1->setTextMatrix(0, cRate, m_kind.rateCaption);
    if (m_kind.taxColumn) {
        // A kind with a tax column has no indents to show.
        fg1->setColWidth(cQty, 800);
        fg1->setColWidth(cRate, 1000);
        fg1->setColWidth(cTax, 600);
        fg1->setColWidth(cIndent, 0);
    }
}

// The list has to match the one in disable: a field added to just one of them would stay open
// after entry or stay shut during it.
void frmStoreDoc::enable()
{
    for (QWidget* w : {static_cast<QWidget*>(bno), static_cast<QWidget*>(tsaleac), static_cast<QWidget*>(zuDate1),
                       static_cast<QWidget*>(fg1), static_cast<QWidget*>(txtindent),
                       static_cast<QWidget*>(cmdselectIssueNo), static_cast<QWidget*>(cname)})
        w->setEnabled(true);
}

void frmStoreDoc::disable()
{
    for (QWidget* w : {static_cast<QWidget*>(bno), static_cast<QWidget*>(tsaleac), static_cast<QWidget*>(zuDate1),
                       static_cast<QWidget*>(fg1), static_cast<QWidget*>(txtindent),
                       static_cast<QWidget*>(cmdselectIssueNo), static_cast<QWidget*>(cname)})
        w->setEnabled(false);
}

// The setting is read at each call, and 0 decimals is the fallback. Form_Load gives the same
// setting to the quantity editor, but once, when the window loads.
int frmStoreDoc::qtyDecimals() const
{
    return int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0"))));
}

// With two decimals set, a quantity of 5 reads "5.00" on a receipt from store and plain "5" on the
// other kinds.
QString frmStoreDoc::qtyText(double qty) const
{
    if (!m_kind.fromStore)
        return plainNumber(qty);
    return vb::fixedText(qty, qtyDecimals());
}

// Ties a receipt to one issue. A number already received is cleared with a message, and the grid
// is then filled from whatever is left: the lines taken in the picker, or none.
void frmStoreDoc::pickIssue(const QString& issueNo)
{
    txtIssueNo->setText(issueNo.trimmed());
    if (!txtIssueNo->text().isEmpty() && isIssueReceived(txtIssueNo->text())) {
        ui::dialogs().msgBox(QStringLiteral("This Issue No. allready Issued"));
        txtIssueNo->clear();
    }
    // A pick that ends without an issue leaves no earlier issue's lines
    // behind, so a receipt never carries lines without their issue.
    QList<DocLine> lines;
    if (!txtIssueNo->text().isEmpty())
        lines = pickIssueLines(txtIssueNo->text(), this);
    fillGrid(lines);
    // Received lines bring their batch from the issue, so the batch flag that putLine may have
    // written is blanked.
    for (int r = 1; r <= lines.size(); ++r)
        fg1->setTextMatrix(r, cBatchWise, QString());
    // The lines and the issue number belong to this store, so it cannot be changed after a pick;
    // enable opens the field again at the next Add or Edit.
    tsaleac->setEnabled(false);
    calGTot();
}

// m_entry is the state other methods go by: cmdOK_Click does nothing while it is off, Ctrl+F7 adds
// indents just while it is on, and saveprint_Click reads its being off after OK as a finished
// save.
void frmStoreDoc::setEntryMode(bool on)
{
    m_entry = on;
    m_frame->showEntry(on);
    if (on) {
        enable();
        // enable has just opened bno with the other fields, so this must come after it. The number
        // of a new document comes from the save.
        bno->setEnabled(false);
    } else {
        disable();
    }
}

void frmStoreDoc::blank()
{
    loadfg();
    bno->clear();
    txtindent->clear();
    tsaleac->clear();
    blankTotals();
    txtIssueNo->clear();
    lbldept->clear();
    cname->clear();
    if (m_kind.ledgerParty)
        holdAccountName(*this, tsaleac, cname);
    zuDate1->setDate(QDate::currentDate());
}

void frmStoreDoc::cmdAdd_Click()
{
    lblbillcancel->hide();
    // The last save's line belongs to that document, not to the new one.
    statuslabel->clear();
    m_newEntry = true;
    m_addFlag = true;
    // Remembered before blank empties the field, so that Cancel can bring back the document that
    // was on view.
    m_prvcode = bno->text();
    blank();
    setEntryMode(true);
    setFocusTo(zuDate1);
    fg1->setCol(cCode);
}

void frmStoreDoc::cmdEdit_Click()
{
    m_newEntry = false;
    m_addFlag = false;
    if (m_cancelState == 1) {
        ui::dialogs().msgBox(QStringLiteral("This Bill has been canceled, so it can't be edit"));
        return;
    }
    if (!first::checkSameStoreGroup(m_docStore, true))
        return;
    if (!common::isManagerUser(true))
        return;
    // Read again although it is on view, so that the stamp and m_loadedLines date from the start
    // of the edit and not from whenever the document was first shown. It also shows changes made
    // by others since.
    LoadData(bno->text());
    m_prvcode = bno->text();
    setEntryMode(true);
    setFocusTo(zuDate1);
    fg1->setCol(cCode);
}

void frmStoreDoc::cmdCancel_Click()
{
    m_newEntry = false;
    setEntryMode(false);
    blank();
    // Typed changes are dropped by loading the earlier document again. After Add in a window that
    // showed no document there is none to go back to, and the fields stay blank.
    if (!m_prvcode.trimmed().isEmpty()) {
        // Set by hand because LoadData fills the fields just when it finds the header.
        bno->setText(m_prvcode);
        LoadData(m_prvcode);
    }
}

void frmStoreDoc::saveprint_Click()
{
    // A preview follows only a document that was saved.
    cmdOK_Click();
    if (!m_entry)
        if (auto* b = findChild<QPushButton*>(QStringLiteral("Command1")))
            b->click();
}

// True goes back and false goes on. When the frame reports the end in that direction, the present
// document stays on view.
void frmStoreDoc::MoveData(bool before)
{
    const QString number = neighbourNumber(m_kind, bno->text(), before);
    if (!DocFrame::atEnd(number, before))
        LoadData(number);
}

void frmStoreDoc::cmdCancelBill_Click()
{
    if (bno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(m_kind.fromStore
                                 ? QStringLiteral(" Mandatory field Recieve No is empty hence,Unable to process request")
                                 : QStringLiteral(" Mandatory field Job No is empty hence,Unable to process request"));
        return;
    }
    // The tests run left to right, so the confirmation is not reached when mayCancel says no.
    // After a cancellation the document is read again, which brings up the red notice and the new
    // m_cancelState.
    if (DocFrame::mayCancel(m_cancelState == 1) && first::confirmCancelBill(bno->text().trimmed(), m_kind.tc))
        LoadData(bno->text());
}

// rows, when given, receives the grid row of each line returned. checkLines and savebill use it to
// turn an index in the list into the row the cursor should go to.
QList<DocLine> frmStoreDoc::gridLines(QList<int>* rows) const
{
    return lines<DocLine>(rows);
}

// Sums the grid as it stands, so it has to follow each change to a quantity, rate or set of lines.
// It rounds with lineAmount, which keeps the total equal to the amounts of the lines.
void frmStoreDoc::calGTot()
{
    // A line's amount is money: to the paise, and the total is their sum.
    const DocItems::Totals t = sumLines([](double qty, double rate) { return lineAmount(qty, rate); });
    showTotals(t, qtyText(t.qty), t.gross);
}

void frmStoreDoc::focusCell(int row, int col)
{
    focusNamedCell(row, col);
}

// The tests stop at the first refusal and leave the grid as typed. Where a line is at fault the
// cursor is put on the cell to mend, through the row numbers collected by gridLines.
bool frmStoreDoc::checkLines()
{
    // A receipt from store has its own short list of tests, since its lines come from the issue
    // and EditGrid does not open them.
    if (m_kind.fromStore) {
        // Compared without case or outer blanks: " main" is the same store as "MAIN".
        if (tsaleac->text().trimmed().compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) == 0) {
            ui::dialogs().msgBox(QStringLiteral(" Item can't be Receive from same store "));
            return false;
        }
        if (!first::checkStoreGroupChosen(true))
            return false;
        if (tsaleac->text().trimmed().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("Cannot leave Store field blank"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Critical);
            return false;
        }
        if (gridLines().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("Please enter atleast one item"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Critical);
            return false;
        }
        if (txtIssueNo->text().trimmed().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("Please select the Issue No. to receive"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Critical);
            return false;
        }
        return true;
    }
    // The amount rule is the department issue's: work may go out at no job rate.
    if (m_kind.tc == QLatin1String("DI") && common::isYes(common::getTuningValue(QStringLiteral("sysAmtReq"), QStringLiteral("N")))
        && common::toDouble(tnet->text()) <= 0) {
        ui::dialogs().msgBox(QStringLiteral("Amount Must Be Greater Then Zero"));
        return false;
    }
    if (!first::checkStoreGroupChosen(true))
        return false;
    // An edited document must belong to the store group now chosen. A new one has no store yet and
    // takes the current group, so the test is left out for it.
    if (!m_addFlag && !first::checkSameStoreGroup(m_docStore, true))
        return false;
    QList<int> rows;
    const QList<DocLine> lines = gridLines(&rows);
    if (lines.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter atleast one item"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    // The document's own date, not today's, goes to both the line check and the stock check.
    const QDate docDate = zuDate1->date();
    if (const auto fault = lineFault(docDate, true, true)) {
        ui::dialogs().msgBox(fault->text, ui::MsgButtons::OK, ui::MsgIcon::Information);
        focusCell(fault->row, fault->col);
        return false;
    }
    // An item typed but not in the item master is never saved.
    for (int i = 0; i < lines.size(); ++i) {
        // One query for each line. This also covers codes that reached the grid without passing
        // through enterItem, such as lines loaded from an older document.
        if (common::toDouble(gDbConnection->scalar(QStringLiteral("select count(*) from MediMast where code = ?"),
                                                   {lines.at(i).code}))
            == 0) {
            ui::dialogs().msgBox(QStringLiteral("Item '") + lines.at(i).code + QStringLiteral("' is not in the item master"),
                                 ui::MsgButtons::OK, ui::MsgIcon::Information);
            focusCell(rows.at(i), cCode);
            return false;
        }
    }
    if (m_kind.tc == QLatin1String("DI")
        && !indents::checkPendingIndentQty(bno->text().trimmed(), tsaleac->text().trimmed(), fg1, cCode, cQty, cIndent,
                                           cMark, indents::DepartmentIndents))
        return false;
    if (const auto s = findStockShortage(m_kind, bno->text(), docDate, lines)) {
        ui::dialogs().msgBox(shortageMessage(*s), ui::MsgButtons::OK, ui::MsgIcon::Information);
        // The shortage names a place in the list of lines, not a grid row, so rows translates it.
        focusCell(rows.at(s->line), cQty);
        return false;
    }
    return true;
}

void frmStoreDoc::cmdOK_Click()
{
    // One save per command: a repeated click while saving makes nothing.
    if (m_entry)
        m_frame->saveOnce([this] { save(); });
}

// Entry mode ends just after a successful save; a refusal at either step leaves the typed lines
// open for mending.
void frmStoreDoc::save()
{
    if (checkLines()) {
        const QString& what = m_kind.savingWord;
        statuslabel->setText(QStringLiteral("Saving ") + what + bno->text());
        if (savebill()) {
            // Built anew and not reused from above, because savebill has by now put the number
            // given by the save into bno.
            statuslabel->setText(QStringLiteral("Saved  ") + what + bno->text());
            ui::dialogs().msgBox(QStringLiteral("Entries saved"));
            setEntryMode(false);
        } else {
            // The refusal was shown once by savebill, the cursor put where it names.
            statuslabel->clear();
        }
    }
}

// Gathers the header and lines and passes them to saveStoreDocument, which reports success or a
// refusal with its place. Validation is the caller's part: save runs checkLines first.
bool frmStoreDoc::savebill()
{
    calGTot();
    DocHeader h;
    h.billNo = bno->text().trimmed();
    h.date = zuDate1->date();
    h.party = tsaleac->text().trimmed();
    if (m_kind.ledgerParty)
        h.partyName = cname->text();
    h.indentedBy = txtindent->text();
    h.narration = m_narration;
    h.issueNo = txtIssueNo->text().trimmed();
    QList<int> rows;
    QList<DocLine> lines = gridLines(&rows);
    // Store receipts are saved at the precision they are shown in: with two decimals set, 1.234
    // goes in as 1.23.
    if (m_kind.fromStore)
        for (DocLine& l : lines)
            l.qty = common::toDouble(vb::fixedText(l.qty, qtyDecimals()));
    if (!m_newEntry) {
        // The stamp taken by LoadData tells the save which state of the document was edited. A new
        // entry has no earlier state, so its stamp is left unset.
        h.stamp = m_stamp;
        // Matching goes by item and batch, first come first served. Two lines of the same item and
        // batch take the first and the second loaded row; a line whose batch was changed matches
        // none and gets no loaded row.
        keepLoadedRows(lines, m_loadedLines);
    }
    const SaveResult r = saveStoreDocument(m_kind, h, lines, m_newEntry);
    if (!r.ok) {
        bno->setText(r.billNo);
        // The cursor to the line the refusal names: a shortage found here, or
        // a line the posting core refused.
        if (!showRefusal(this, r.message, r.place, r.shortage, rows)) {
            // No cell was named by the refusal, so the cursor goes to the grid as a whole, once
            // its page has been brought up.
            ui::showPagesOf(fg1);
            setFocusTo(fg1);
        }
        return false;
    }
    if (m_newEntry)
        m_docStore = gStoreGroup;
    bno->setText(r.billNo);
    // Shows what was really stored and takes a fresh stamp and fresh loaded lines. It also clears
    // m_newEntry, so the document counts as an existing one from here on.
    LoadData(r.billNo);
    return true;
}

void frmStoreDoc::fillGrid(const QList<DocLine>& lines)
{
    loadfg();
    // Caption, lines and one blank row for the next entry: three lines make five rows, filled from
    // 1 to 3.
    fg1->setRows(2 + int(lines.size()));
    int r = 1;
    for (const DocLine& l : lines) {
        // The general form of the line goes in first; the steps after it overwrite single cells
        // where this kind shows them differently, so they cannot be moved ahead of it.
        putLine(r, l);
        // An invalid date sorts before real ones in Qt, so a line without an expiry turns yellow
        // as well.
        if (m_kind.fromStore && l.expiry.date() < QDate(1980, 1, 1))
            fg1->setCellBackColorAt(r, cExpiry, kYellow);
        fg1->setTextMatrix(r, cQty, qtyText(l.qty));
        // Gives the line its full rate, beyond the decimals shown: setRateText is handed 12.3456
        // and not the shorter form on screen.
        if (!m_kind.fromStore && !m_kind.rateBySetting)
            setRateText(r, plainNumber(l.rate));
        // Kinds without a tax column keep no tax figure in the hidden cell.
        if (!m_kind.fromStore && !m_kind.taxColumn)
            fg1->setTextMatrix(r, cTax, QString());
        ++r;
    }
}

// Shows a stored document and resets what a later edit relies on: the stamp, the loaded lines, the
// store group and the narration. It does not touch the entry mode, which its callers set
// themselves.
void frmStoreDoc::LoadData(const QString& number)
{
    if (number.trimmed().isEmpty()) {
        ui::dialogs().msgBox(m_kind.fromStore ? QStringLiteral("Cannot open empty Received from Store")
                                              : QStringLiteral("Cannot open empty GRN No"));
        return;
    }
    lblbillcancel->hide();
    m_newEntry = false;
    // Taken before the rows are read: a change in between is refused on save, never lost.
    m_stamp = documentStamp(m_kind, number);
    m_loadedLines.clear();
    if (const auto h = loadHeader(m_kind, number)) {
        m_cancelState = h->cancelled;
        bno->setText(h->billNo);
        tsaleac->setText(h->party);
        lbldept->setText(h->partyName.isEmpty() ? h->party : h->partyName);
        cname->setText(h->partyName);
        // Called once both the code and the name are in their fields, as blank calls it once both
        // are empty.
        if (m_kind.ledgerParty)
            holdAccountName(*this, tsaleac, cname);
        zuDate1->setDate(h->date);
        txtindent->setText(h->indentedBy);
        // Kept for checkSameStoreGroup, which cmdEdit_Click and checkLines ask whether this
        // document may be changed from the present store group.
        m_docStore = h->store;
        m_narration = h->narration;
        lblusername->setText(h->userName);
        txtIssueNo->setText(h->issueNo);
        // Kept beside the grid because the grid does not hold all of a line's stored columns;
        // keepLoadedRows takes them from here at the save.
        m_loadedLines = loadLines(m_kind, h->billNo);
        fillGrid(m_loadedLines);
        ItemBal(1);
    }
    calGTot();
    if (m_cancelState == 1) {
        lblbillcancel->setText(QStringLiteral("This bill is canceled"));
        lblbillcancel->show();
    }
}

void frmStoreDoc::partyValidate()
{
    // A receipt from store names the issuing store, not a department: looked
    // up among departments it was wiped, and its issues could not be listed.
    if (m_kind.fromStore)
        lookupParty(tsaleac, lbldept, QStringLiteral("VqStore"), QStringLiteral("select code, name from VqStore"));
    else
        lookupParty(tsaleac, lbldept, QStringLiteral("department"), QStringLiteral("select * from department"));
}

// Puts a typed item on a line. The old row is saved and its item-bound cells are blanked before
// the lookup, so the lookup works on a clean line; if it fails or gives the same item back, the
// saved row is restored.
void frmStoreDoc::enterItem(int row, const QString& typed)
{
    if (row < 1)
        return;
    const QString before = fg1->textMatrix(row, cCode).trimmed();
    // Another item over a filled line's: the line is the new item's, as a
    // new line is, never the old one's batch, quantity and rate beside it.
    QStringList kept;
    // Typing "abc" over "ABC" is not a new item, and an empty line has nothing to replace; in both
    // cases kept stays empty and the restoring loops do nothing.
    const bool replacing = !before.isEmpty() && typed.trimmed().compare(before, Qt::CaseInsensitive) != 0;
    if (replacing)
        for (int c = 0; c < fg1->cols(); ++c) {
            // Taken before the cell is blanked, and for each column, so that kept can restore the
            // whole row by column number.
            kept << fg1->textMatrix(row, c);
            if (c == cBatch || c == cExpiry || c == cQty || c == cRate || c == cAmt)
                fg1->setTextMatrix(row, c, QString());
        }
    ItemTaking how;
    if (m_kind.rateBySetting)
        how.rate = [this](const QString& code) {
            // No batch is known yet, so the rate is asked for the item alone; choosing a batch
            // later brings the batch's own rate through batchRate.
            return std::optional<QString>(plainNumber(first::getIssueRate(QString(), code, m_kind.tc)));
        };
    how.groupOnFirst = m_kind.rateBySetting;
    // showbatchwiseLocal reads the code and the batch flag from the row, so it must wait until the
    // item has been written there.
    how.taken = [this](int r) {
        ItemBal(r);
        showbatchwiseLocal(r);
    };
    // An unknown code never reaches the line: the editor is emptied.
    if (!takeItems(row, typed, how)) {
        // gridfocus later copies the editor into the code cell, so the editor must hold the
        // earlier code again, or the refused one would land on the line. On a new line the earlier
        // code is blank.
        Text1->setText(before);
        for (int c = 0; c < kept.size(); ++c)
            fg1->setTextMatrix(row, c, kept.at(c));
    } else if (replacing && fg1->textMatrix(row, cCode).trimmed().compare(before, Qt::CaseInsensitive) == 0) {
        // The list gave the line's own item back: the line stays as it was.
        for (int c = 0; c < kept.size(); ++c)
            fg1->setTextMatrix(row, c, kept.at(c));
    }
    calGTot();
}

// Ctrl+F7: the department's pending indent lines, each on a new line at
// the end of the grid with its pending quantity.
void frmStoreDoc::addPendingIndents()
{
    const QList<indents::PendingIndentLine> chosen = indents::pickIssueIndents(
        bno->text().trimmed(), gStoreGroup, tsaleac->text().trimmed(), indents::DepartmentIndents, this);
    // Moving the focus first lets gridfocus write back and close an open editor before rows are
    // added beneath it.
    fg1->setFocus();
    for (const indents::PendingIndentLine& l : chosen) {
        // The last row is the blank one kept for entry. With four rows the line goes on row 3, and
        // the row added at the end of the loop makes five.
        const int row = fg1->rows() - 1;
        fg1->setTextMatrix(row, cCode, l.icode);
        fg1->setTextMatrix(row, cDesc, l.name);
        fg1->setTextMatrix(row, cQty, qtyText(l.pending));
        bool done = false;
        const double rate = first::valueIssueFromReceipts(l.icode, l.pending, m_kind.tc, done, bno->text().trimmed(),
                                                          zuDate1->date());
        setRateText(row, plainNumber(rate));
        fg1->setTextMatrix(row, cIndent, l.indent);
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select unit, IsBatch from MediMast where code = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {l.icode});
        // An item missing from the master leaves the flag and unit blank, and a blank flag opens
        // no batch choice.
        if (!rs.eof()) {
            fg1->setTextMatrix(row, cBatchWise, QString::number(common::toDouble(rs.value(QStringLiteral("IsBatch")))));
            fg1->setTextMatrix(row, cUnit, common::toText(rs.value(QStringLiteral("unit"))).trimmed());
        } else {
            fg1->setTextMatrix(row, cBatchWise, QString());
            fg1->setTextMatrix(row, cUnit, QString());
        }
        fg1->setRow(row);
        showbatchwiseLocal(row);
        // Written a second time because the batch choice works on the same row and may change the
        // quantity; the pending quantity is the one to stand.
        fg1->setTextMatrix(row, cQty, qtyText(l.pending));
        fg1->setRows(fg1->rows() + 1);
    }
    fg1->setCol(cBatch);
    calGTot();
}

// Asks for a batch just on an issue, for an item kept in batches, while the batch cell is still
// empty. The last condition keeps it from asking again for a line that has its batch.
void frmStoreDoc::showbatchwiseLocal(int row)
{
    if (!m_kind.issue || common::toDouble(fg1->textMatrix(row, cBatchWise)) <= 0
        || fg1->textMatrix(row, cCode).trimmed().isEmpty() || !fg1->textMatrix(row, cBatch).trimmed().isEmpty())
        return;
    chooseBatchFor(row, m_kind.tc, bno->text(), this, [this, row](const BatchDetail& b) { return batchRate(row, b); },
                   true);
}

// Works out the rate as text for setRateText or a batch choice. Without the rate setting a blank
// batch gives 0, since the cost is looked up by batch.
QString frmStoreDoc::batchRate(int row, const BatchDetail& b) const
{
    // The kind's rate basis, for the batch (the item's when there is none).
    if (m_kind.rateBySetting)
        return plainNumber(first::getIssueRate(b.BatchNo.trimmed(), fg1->textMatrix(row, cCode).trimmed(), m_kind.tc));
    return plainNumber(b.BatchNo.trimmed().isEmpty() ? 0 : batchCost(b.ITEMCODE, b.BatchNo.trimmed()));
}

DocItems::BatchTaking frmStoreDoc::batchTaking(int row) const
{
    // The rules are bound to the row passed in, not to the grid's cursor, so the rate stays that
    // of the edited line even if the cursor has moved.
    BatchTaking how;
    how.tc = m_kind.tc;
    how.billNo = bno->text().trimmed();
    // This follows the ri letter, a separate field from the issue flag of the kind that the rest
    // of the window goes by.
    how.issue = m_kind.ri == QLatin1String("I");
    how.unreadableBlank = true;
    how.rate = [this, row](const BatchDetail& b) { return batchRate(row, b); };
    return how;
}

double frmStoreDoc::batchCost(const QString& item, const QString& batch)
{
    bool found = false;
    const double rate = first::getBatchPurchaseValue(item, found, QString(), batch);
    // The choice rests on the found flag and not on the rate, so a batch found at a rate of 0
    // keeps 0 and does not fall back to the item's rate.
    return found ? rate : first::getItemPurchaseRate(item);
}

// Prices a line from receipts for the typed quantity. It does nothing for a zero quantity, for
// kinds whose rate follows the setting, and for batch items, which take their rate from the batch.
void frmStoreDoc::enterQuantity(int row, double qty)
{
    // Cleared before the early return, so a mark from an earlier quantity cannot hold the cursor
    // on a line that is now in order.
    m_mendQtyRow = -1;
    if (row < 1 || qty <= 0 || m_kind.rateBySetting || common::toDouble(fg1->textMatrix(row, cBatchWise)) > 0)
        return;
    bool done = false;
    bool balanceShort = false;
    const double rate = first::valueIssueFromReceipts(fg1->textMatrix(row, cCode).trimmed(), qty, m_kind.tc, done,
                                                      bno->text().trimmed(), zuDate1->date(), nullptr, &balanceShort);
    setRateText(row, plainNumber(rate));
    // An issue above the balance: the quantity is what the clerk mends next.
    if (balanceShort && m_kind.issue)
        m_mendQtyRow = row;
}

// The same condition decides in Form_Load whether the balance labels are visible.
void frmStoreDoc::ItemBal(int row)
{
    if (m_kind.issue || m_kind.fromStore)
        showItemBalance(row, bno->text(), m_kind.tc);
}

void frmStoreDoc::deleteCurrentRow()
{
    if (clearCurrentRow())
        calGTot();
}

void frmStoreDoc::EditGrid(int keyAscii)
{
    if (fg1->row() < 1 || m_kind.fromStore)
        return;
    // A filled line keeps its item; Enter opens its code to type another.
    if (common::keyOnFilledCode(*fg1, cCode, keyAscii))
        return;
    // No editor comes back for a cell that this kind does not let the clerk change.
    QWidget* editor = editorAt(keyAscii, m_kind.issue, m_kind.taxColumn, zutxtqty);
    if (!editor)
        return;
    // Noted before the editor opens, because the validate handlers and gridfocus go by this cell
    // even after the cursor has moved.
    m_editRow = fg1->row();
    m_editCol = fg1->col();
    common::editGridCell(*fg1, editor, keyAscii);
    // A batch number is a whole key of the stock: typed over a line's batch
    // it replaces it, as a figure does; joined to the old one it would name
    // no batch, and the refusal would hold the keys meant for the next cell.
    if (editor == Text1 && m_editCol == DocItems::layout().batch && keyAscii > 32)
        Text1->setText(QString(QChar(keyAscii)));
    // Comes last, when the editor holds its starting text; leftAsItWas later tells from this
    // opening whether anything was changed.
    noteOpened(editor, m_editRow, m_editCol, keyAscii);
}

// Falls back to the cursor's row when no cell is open, which m_editRow marks with -1, or when the
// noted row no longer exists: row 6 of a grid cut to 5 rows gives the cursor's row.
int frmStoreDoc::editedRow() const
{
    return m_editRow >= 1 && m_editRow < fg1->rows() ? m_editRow : fg1->row();
}

int frmStoreDoc::editedCol() const
{
    return m_editRow >= 1 && m_editCol >= 0 && m_editCol < fg1->cols() ? m_editCol : fg1->col();
}

// Ends an edit: it takes the value from the open editor into its cell, hides the editor and moves
// the cursor on. With no editor open, plain focus on the grid changes nothing.
void frmStoreDoc::gridfocus()
{
    QWidget* shown = openEditor();
    if (!shown)
        return;
    const int r = editedRow();
    const int c = editedCol();
    // r and c are read first, since after this reset editedRow and editedCol answer with the
    // cursor's cell.
    m_editRow = m_editCol = -1;
    if (r < 1) {
        // Never over the caption row.
        hideEditors();
        return;
    }
    // The cursor may have been moved by a click while the editor was open; it goes back to the
    // edited cell before the move to the next one.
    if (fg1->row() != r || fg1->col() != c)
        fg1->setRowCol(r, c);
    // A cell left as it was keeps its text: a blank stays blank, a figure
    // keeps the form it was shown in.
    if (!leftAsItWas(shown)) {
        // The editor decides the form of the text. The cases after the quantity all belong to
        // zuTextBox1, which serves rate, tax and the other figures, so there the column decides.
        if (shown == Text1)
            fg1->setTextMatrix(r, c, Text1->text());
        else if (shown == zuDate2)
            fg1->setTextMatrix(r, c, dateText(zuDate2->dateTime()));
        else if (shown == zutxtqty)
            fg1->setTextMatrix(r, c, plainNumber(zutxtqty->value()));
        else if (c == cRate) {
            // A rate left as it was shown stays the rate the line holds.
            if (rateShown(zuTextBox1->value()) != fg1->textMatrix(r, c))
                setRateText(r, plainNumber(zuTextBox1->value()));
        }
        else if (c == cTax || m_kind.rateBySetting)
            fg1->setTextMatrix(r, c, plainNumber(zuTextBox1->value()));
        else
            fg1->setTextMatrix(r, c, common::formatAmount(zuTextBox1->value()));
    }
    hideEditors();
    // Filling the last row adds a new blank one, which addPendingIndents also counts on finding at
    // the end.
    if (r == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    // A quantity the balance cannot give keeps the cursor on it.
    const bool mendQty = shown == zutxtqty && c == cQty && m_mendQtyRow == r;
    // Used once: the cursor is held for this commit, and the next one moves on unless
    // enterQuantity marks the row again.
    m_mendQtyRow = -1;
    if (mendQty)
        return;
    // An item kept without batches has no batch or expiry to walk through.
    moveOn(r, c, m_kind.issue, m_kind.taxColumn, true);
}

bool frmStoreDoc::formKeyDown(QKeyEvent* event)
{
    // Other modifiers, such as the one Qt sets for keypad keys, are left out so that they do not
    // spoil the comparison with plain Ctrl.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F7 && mods == Qt::ControlModifier && !m_kind.fromStore) {
        if (m_kind.tc == QLatin1String("DI") && m_entry)
            addPendingIndents();
        // The key counts as handled even when no indents are added, so Ctrl+F7 does not go on to
        // the frame, where F7 stands for the narration.
        return true;
    }
    DocFrame::Keys keys;
    keys.deleteRow = [this] { deleteCurrentRow(); };
    keys.narration = [this] { return m_narration; };
    keys.setNarration = [this](const QString& t) { m_narration = t; };
    keys.tabs = tab1;
    // The frame sees the key first, and what it does not use goes to the base form.
    return m_frame->key(event, keys) || ui::VqForm::formKeyDown(event);
}

} // namespace storedocs
