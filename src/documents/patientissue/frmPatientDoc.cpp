/*
 * Drives one form in two kinds, chosen by isReturn(): adding items to an indoor patient's bill, or
 * taking items back from one. The grid fg1 holds the working copy of the lines: LoadData and
 * fillGrid write a stored document into it, EditGrid and gridfocus change single cells, and
 * gridLines reads it back for saveData. m_entry tells browsing from entry, and m_newEntry tells a
 * new document from an edited one; both must be right before setEntry or a save reads them. A
 * return is not typed cell by cell but filled by cmdReturnQty_Click from a dialog. Tags picked for
 * lines travel beside the grid in m_tags and have to be kept in step with it.
 */
#include "documents/patientissue/frmPatientDoc.h"

#include "common/amounts.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "documents/patientissue/frmcheckMedicineDetail.h"
#include "documents/storedocs/DocFrame.h"
#include "patient/rates/servicerate.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TypedDate.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/DateTime.h"
#include "store/batches/batchchooser.h"
#include "posting/lookups.h"
#include "posting/storestock.h"
#include "session/launchers.h"
#include "store/tags/tagforms.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <memory>

namespace patientissue {

namespace {

using storedocs::dateText;

// Decimals a rate may be typed with.
constexpr int kRateDecimals = 4;

// Form in which codes, batches and transaction ids are compared, so " ab1 " and "AB1" both become
// "AB1". It serves comparison and map lookups; the texts written to cells are not passed through
// it.
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

void tell(const QString& text, ui::MsgIcon icon = ui::MsgIcon::None)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, icon);
}

// The object name matters beyond styling: saveData compares the field name a failed save hands
// back with txtIPDNO's object name to place the cursor.
QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Builds the widgets and leaves the data alone. Loading waits for the first show, so a caller can
// still set billno between construction and showing the form.
frmPatientDoc::frmPatientDoc(const QString& tc, QWidget* parent)
    : ui::VqForm(parent)
    , m_tc(tc)
{
    build();
}

// Creates the controls, wires them and leaves the form in browse mode. The order counts: the cell
// editors are children of fg1, so the grid comes first, and setEntry at the end calls into
// m_frame, so the button rows must exist by then.
void frmPatientDoc::build()
{
    setObjectName(isReturn() ? QStringLiteral("frmIPDReturn") : QStringLiteral("frmIPdAdd"));
    setWindowTitle(isReturn() ? QStringLiteral("Return From Indoor Patient") : QStringLiteral("Add Items to the Patient Bill"));
    TxtSno = lineEdit(this, "TxtSno");
    txtbilldate = new QDateTimeEdit(this);
    txtbilldate->setObjectName(QStringLiteral("txtbilldate"));
    txtbilldate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy HH:mm"));
    txtIPDNO = lineEdit(this, "txtIPDNO");
    txtac = lineEdit(this, "txtac");
    txtRefBy = lineEdit(this, "txtRefBy");
    txtCreationUser = lineEdit(this, "txtCreationUser");
    txtUser = lineEdit(this, "txtUser");
    txtCreationUser->setReadOnly(true);
    txtUser->setReadOnly(true);
    lblNettot = label(this, "lblNettot");
    lblPAtientName = label(this, "lblPAtientName");
    lblDOA = label(this, "lblDOA");
    lblWNo = label(this, "lblWNo");
    lblItemName = label(this, "lblItemName");
    lblItemBal = label(this, "lblItemBal");
    buildGrid(this);
    // Tells the line code shared with other store documents which column holds what. The columns
    // this grid lacks are set to -1.
    Layout at;
    at.code = colCode;
    at.desc = colName;
    at.batch = colBatchNo;
    at.expiry = colExpiry;
    at.qty = colQty;
    at.rate = colRate;
    at.amt = colAmount;
    at.batchWise = colIsBatch;
    at.unit = at.tax = at.group = at.indent = -1;
    useLayout(at);
    txtBox = lineEdit(fg1, "txtBox");
    // The figure box of the Qty and Rate cells: a typed digit replaces the figure.
    zutxt = new controls::zuTextBox(fg1);
    zutxt->setObjectName(QStringLiteral("zutxt"));
    zuDate1 = lineEdit(fg1, "zuDate1");
    for (QWidget* w : {static_cast<QWidget*>(txtBox), static_cast<QWidget*>(zutxt), static_cast<QWidget*>(zuDate1)})
        w->hide();

    auto* head = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {{"Sno", TxtSno}, {"Date", txtbilldate}, {"IPD No", txtIPDNO},
                                                       {"Ledger Code", txtac}, {"Reference No", txtRefBy},
                                                       {"Created by User", txtCreationUser},
                                                       {"Modified by User", txtUser}};
    // Advances only for a field that is really placed, so the two user boxes skipped on a return
    // leave no empty row in the layout.
    int r = 0;
    for (const auto& [caption, w] : fields) {
        // A return shows no users: the boxes are hidden, never left over the head.
        if (isReturn() && (w == txtCreationUser || w == txtUser)) {
            w->hide();
            continue;
        }
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        head->addWidget(w, r++, 1);
    }
    auto* ipd = new QGridLayout;
    ipd->addWidget(new QLabel(QStringLiteral("Patient Name"), this), 0, 0);
    ipd->addWidget(lblPAtientName, 0, 1);
    ipd->addWidget(new QLabel(QStringLiteral("Dt. of Admission"), this), 1, 0);
    ipd->addWidget(lblDOA, 1, 1);
    ipd->addWidget(new QLabel(QStringLiteral("Ward No"), this), 2, 0);
    ipd->addWidget(lblWNo, 2, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(head);
    top->addLayout(ipd);

    m_frame = new storedocs::DocFrame(this, [this] { return m_entry; });
    // The entry counts as untouched while the form's present content equals the snapshot that
    // cmdAdd_Click and cmdEdit_Click take as their last step.
    m_frame->setUntouched([this] { return common::shownEntry(this) == m_entryOpened; });
    // Back and Next start from the number on show, so they follow whatever LoadData put in TxtSno
    // last.
    Frame2 = m_frame->addRow(
        "Frame2", {{"cmdAdd", QStringLiteral("&Add"), [this] { cmdAdd_Click(); }},
                   {"cmdEdit", QStringLiteral("&Edit"), [this] { cmdEdit_Click(); }},
                   {"cmdDelete", QStringLiteral("&Delete"), [this] { cmdDelete_Click(); }},
                   {"cmdList", QStringLiteral("&List"), [this] { cmdList_Click(); }},
                   {"cmdBAck", QStringLiteral("&Back"), [this] { MoveData(TxtSno->text(), QStringLiteral("<")); }},
                   {"cmdNext", QStringLiteral("&Next"), [this] { MoveData(TxtSno->text(), QStringLiteral(">")); }},
                   {"cmdPreview", QStringLiteral("Pre&view"), [this] { cmdPrint_Click(true); }},
                   {"cmdPrint", QStringLiteral("&Print"), [this] { cmdPrint_Click(false); }},
                   {"cmdExit", QStringLiteral("E&xit"), [this] { close(); }}});
    Frame3 = m_frame->addRow("Frame3", {{"cmdOK", QStringLiteral("&OK"), [this] { cmdOK_Click(); }},
                                        {"cmdCancel", QStringLiteral("&Cancel"), [this] { cmdCancel_Click(); }}});
    cmdOK = Frame3->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    // The button exists on a return alone. On an issue the pointer stays null, which is why the
    // layout code and enableall test it before use.
    if (isReturn()) {
        cmdReturnQty = new QPushButton(QStringLiteral("Click Here To Return Quantity"), this);
        cmdReturnQty->setObjectName(QStringLiteral("cmdReturnQty"));
        connect(cmdReturnQty, &QPushButton::clicked, this, [this] { cmdReturnQty_Click(); });
        // Between the header and the lines it fills, where Enter and Tab come by.
        setTabOrder(txtRefBy, cmdReturnQty);
        setTabOrder(cmdReturnQty, fg1);
    }

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    if (cmdReturnQty)
        root->addWidget(cmdReturnQty);
    root->addWidget(fg1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Available balance of Item   (excluding this Report)"), this));
    bottom->addWidget(lblItemName);
    bottom->addWidget(lblItemBal);
    bottom->addStretch();
    lbltotal = new QLabel(QStringLiteral("Total"), this);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    bottom->addWidget(lbltotal);
    bottom->addWidget(lblNettot);
    root->addLayout(bottom);
    root->addWidget(new QLabel(QStringLiteral("F6: Delete Item Entry   Esc:Exit"), this));
    root->addWidget(Frame2);
    root->addWidget(Frame3);
    resize(900, 600);

    // The key arrives by reference and is set to 0 once EditGrid has had it, so the grid does not
    // handle the same key a second time.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Backspace opens a cell's box as a space or a letter does, Ctrl+V
        // with what is pasted in it (Esc and the other control keys open
        // nothing).
        if (k >= 32 || k == 13 || k == 8 || k == 22) {
            EditGrid(k);
            k = 0;
        }
    });
    // A double click is passed on as Enter (13), so it follows the same rules for filled cells and
    // for the expiry column.
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    connect(fg1, &ui::FlexGrid::RowColChange, this, [this] { ItemBal(fg1->row()); });
    for (QLineEdit* e : {txtBox, zutxt, zuDate1})
        connect(e, &QLineEdit::returnPressed, this, [this] { gridfocus(); });
    // A click on the grid takes an open editor's value as Enter does, once
    // the editor's own check let the cursor go.
    onGotFocus(fg1, [this] { gridfocus(); });
    // A batch the store holds none of for the item is refused before the
    // cell takes it: the editor keeps the text.
    ui::setOwnCheck(txtBox, [this] {
        if (fg1->col() != colBatchNo || !txtBox->isVisible())
            return QString();
        return batchRefusal(fg1->row(), txtBox->text());
    });
    // Checked during entry alone; while browsing, the cursor may leave the box whatever it holds.
    // During entry a refusal keeps the cursor in the box.
    onValidate(txtIPDNO, [this](bool& cancel) {
        if (m_entry && !validateIpdNo())
            cancel = true;
    });
    // Replaces the typed ledger code with what the lookup returns. The cancel flag is not used, so
    // this check never holds the cursor back.
    onValidate(txtac, [this](bool&) {
        if (!m_entry)
            return;
        common::LookupArgs a;
        a.value = txtac->text();
        a.codeColumn = QStringLiteral("Code");
        a.table = QStringLiteral("Client");
        a.listQuery = QStringLiteral("Select * from client");
        a.order = QStringLiteral("Name");
        a.orders = QStringLiteral("Code`Name");
        a.caption = QStringLiteral("Search form");
        txtac->setText(common::lookupCode(a));
    });
    setEntry(false);
}

// A form can be shown more than once, for instance after being hidden. Loading again would throw
// away an entry in progress, so m_loaded limits it to the first time.
void frmPatientDoc::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
}

// Opens the document named in billno, or the first one of this type when billno is blank. With no
// number from either source the form stays blank. m_loaded is set before any other work, so a
// further show event during loading cannot start it again.
void frmPatientDoc::Form_Load()
{
    m_loaded = true;
    blankload();
    enableall(false);
    m_tags.clear();
    const QString number = billno.trimmed().isEmpty() ? firstNumber(m_tc) : billno.trimmed();
    if (!number.isEmpty())
        LoadData(number);
}

// Brings the grid back to its heading and one empty line, clears the header and resets m_newEntry.
// Callers must therefore read what they still need, such as the old number, before this call, and
// set m_newEntry after it.
void frmPatientDoc::blankload()
{
    fg1->setRows(2);
    fg1->setCols(colCount);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    const char* heads[] = {"Code", "Name", "Batch No", "Expiry", "Qty", "Rate", "Amount", "TransactioID", "Batch"};
    // One width per column, in the order of the headings. The last one is 0, which keeps the
    // batch-wise flag out of sight while enterItem, isTypedBatch and gridLines still read it from
    // the cell.
    const int widths[] = {-1, 3000, 1800, 1300, -1, -1, -1, -1, 0};
    for (int c = 0; c < colCount; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setTextMatrix(1, c, QString());
        fg1->setColWidth(c, widths[c]);
    }
    // Labels and line edits share no setText in a common base class, but both have a Qt property
    // named "text", so one loop can clear the two kinds.
    for (QWidget* w : std::initializer_list<QWidget*>{lblItemName, txtac, txtIPDNO, TxtSno, lblDOA, lblPAtientName,
                                                      lblWNo, lblNettot, txtRefBy})
        w->setProperty("text", QString());
    lblItemBal->setText(QStringLiteral("0"));
    // The date comes from the server and not from this computer, whose clock may differ.
    txtbilldate->setDateTime(common::getServerDate());
    m_newEntry = false;
}

void frmPatientDoc::enableall(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{TxtSno, txtbilldate, txtac, txtIPDNO, fg1, txtRefBy})
        w->setEnabled(on);
    if (cmdReturnQty)
        cmdReturnQty->setEnabled(on);
}

void frmPatientDoc::setVisibility(bool on)
{
    // The total goes with its caption.
    fg1->setVisible(on);
    lbltotal->setVisible(on);
    lblNettot->setVisible(on);
}

// Switches the button rows and the form mode together. Add or Edit is derived from m_newEntry, so
// callers settle that flag first.
void frmPatientDoc::setEntry(bool on)
{
    m_entry = on;
    m_frame->showEntry(on);
    setMode(on ? (m_newEntry ? ui::FormMode::Add : ui::FormMode::Edit) : ui::FormMode::Browse);
}

// Starts a new document. The shown number is saved first because blankload clears it and
// cmdCancel_Click needs it to return to the same document; m_newEntry is set after blankload,
// which resets it, and before setEntry, which reads it.
void frmPatientDoc::cmdAdd_Click()
{
    m_prevBillNo = TxtSno->text();
    blankload();
    m_newEntry = true;
    m_prevTrIds.clear();
    setEntry(true);
    txtCreationUser->setText(gUserName);
    txtUser->clear();
    enableall(true);
    TxtSno->setEnabled(false);
    m_tags.clear();
    // A return begins without lines: the grid and total stay hidden and OK disabled until
    // cmdReturnQty_Click has run. cmdCancel_Click undoes both.
    if (isReturn()) {
        setVisibility(false);
        cmdOK->setEnabled(false);
    } else if (fg1->rows() > 1) {
        // The first key typed in the grid opens the code of the first line.
        fg1->setRowCol(1, colCode);
    }
    setFocusTo(txtbilldate);
    // Taken last, after the date, the user and the cursor's line are set, so the form's own
    // preparation does not count as a change by the user.
    m_entryOpened = common::shownEntry(this);
}

// Opens an issue for changes; a return is refused at once. The store group, the manager's right
// and the patient's discharge are tested before setEntry, so a refusal leaves the form in browse
// mode.
void frmPatientDoc::cmdEdit_Click()
{
    if (isReturn()) {
        setVisibility(true);
        tell(QStringLiteral("It is Not Possible To Edit Returns"), ui::MsgIcon::Information);
        return;
    }
    m_newEntry = false;
    if (TxtSno->text().trimmed().isEmpty() || !first::checkSameStoreGroup(m_docStore) || !common::isManagerUser(true))
        return;
    // Reads the document again before it is changed, so the entry starts from what is stored now
    // and not from what was read when it was first shown.
    LoadData(TxtSno->text());
    // Records the transaction ids the document had when editing began. A line removed later is
    // gone from the grid but its id stays in this list, which saveData hands over as previousIds
    // beside the lines that remain.
    m_prevTrIds.clear();
    for (int r = 1; r < fg1->rows(); ++r)
        if (!fg1->textMatrix(r, colCode).trimmed().isEmpty())
            m_prevTrIds << key(fg1->textMatrix(r, colTransId));
    txtUser->setText(gUserName);
    if (readAdmission(txtIPDNO->text()).discharge == QLatin1String("Y")) {
        tell(QStringLiteral("Patient is already discharged. This entry cannot be modified"));
        return;
    }
    m_prevBillNo = TxtSno->text();
    setEntry(true);
    enableall(true);
    // The patient of a saved issue is fixed; an edit changes its lines and the rest of the header.
    txtIPDNO->setEnabled(false);
    TxtSno->setEnabled(false);
    setFocusTo(txtbilldate);
    m_entryOpened = common::shownEntry(this);
}

// Leaves entry without saving and shows the document that was on screen when entry began. Showing
// the grid and enabling OK undo what cmdAdd_Click does for a return.
void frmPatientDoc::cmdCancel_Click()
{
    m_newEntry = false;
    setEntry(false);
    enableall(false);
    setVisibility(true);
    cmdOK->setEnabled(true);
    LoadData(m_prevBillNo);
}

void frmPatientDoc::cmdDelete_Click()
{
    setVisibility(true);
    tell(isReturn() ? QStringLiteral("It is Not Possible To Delete Return Details")
                    : QStringLiteral("This Operation is not Permissible"),
         ui::MsgIcon::Information);
}

void frmPatientDoc::cmdList_Click()
{
    ListOf list;
    list.columns = QStringLiteral("Billno, Patno, UserName, StoreDate, amt");
    list.orders = isReturn() ? QStringLiteral("Billno`StoreDate") : QStringLiteral("Billno`StoreDate`UserName");
    list.tagName.clear();
    list.value = QStringLiteral("\x01");
    // A blank answer means nothing was chosen, and the document on screen stays.
    const QString chosen = chooseDocument(QStringLiteral("StoreBill"), m_tc, list);
    if (!chosen.trimmed().isEmpty())
        LoadData(chosen);
    setVisibility(true);
}

void frmPatientDoc::cmdPrint_Click(bool preview)
{
    storedocs::DocFrame::print({QStringLiteral("first.printIssueDocument"),
                                QStringLiteral("This print is not available in this version"), ui::MsgIcon::Information,
                                false},
                               TxtSno->text(), m_tc, preview);
}

// Goes to another document: "=" loads bno itself, "<" and ">" load its neighbour before or after,
// and any other sign does nothing. When atEnd reports that there is no further document, the
// present one stays on show.
void frmPatientDoc::MoveData(const QString& bno, const QString& op)
{
    const QString o = op.trimmed();
    if (o == QLatin1String("=")) {
        LoadData(bno);
        return;
    }
    if (o != QLatin1String("<") && o != QLatin1String(">"))
        return;
    const QString n = neighbourNumber(m_tc, bno, o == QLatin1String("<"));
    if (!storedocs::DocFrame::atEnd(n, o == QLatin1String("<")))
        LoadData(n);
    setVisibility(true);
}

// Writes the lines below the heading and keeps one empty row after the last for the next item.
// Amounts are not written here; calamtrowwise works them out afterwards from quantity and rate.
void frmPatientDoc::fillGrid(const QList<PatientLine>& lines)
{
    fg1->setRows(2);
    // Row 1 is blanked explicitly, so an empty list leaves no line of the former document behind.
    for (int c = 0; c < colCount; ++c)
        fg1->setTextMatrix(1, c, QString());
    int r = 0;
    for (const PatientLine& l : lines) {
        ++r;
        // Grows the grid ahead of the row about to be filled. With three lines the rows go from 2
        // to 3, 4 and 5: the heading, the three lines and the empty one.
        if (r >= fg1->rows() - 1)
            fg1->setRows(r + 2);
        fg1->setTextMatrix(r, colCode, l.code);
        fg1->setTextMatrix(r, colName, l.name);
        fg1->setTextMatrix(r, colBatchNo, l.batch);
        // A date before 1 January 1980 stands for no expiry and is shown blank. An invalid date
        // also compares as earlier in Qt, so it ends up blank too.
        fg1->setTextMatrix(r, colExpiry, l.expiry.date() >= QDate(1980, 1, 1) ? dateText(l.expiry) : QString());
        fg1->setTextMatrix(r, colQty, quantityText(l.qty));
        fg1->setTextMatrix(r, colRate, common::toText(l.rate));
        fg1->setTextMatrix(r, colTransId, l.trid);
        fg1->setTextMatrix(r, colIsBatch, l.batchWise ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Shows a stored document and refills the state that belongs to it: the store, the tags and the
// stored columns of its lines. A number that is not found empties the grid and the tags. Either
// way the form no longer counts as a new entry.
void frmPatientDoc::LoadData(const QString& number)
{
    m_newEntry = false;
    const std::optional<PatientDoc> d = loadPatientDocument(m_tc, number);
    if (d) {
        TxtSno->setText(d->billNo);
        txtIPDNO->setText(d->patno);
        // Reads the number from txtIPDNO, so it has to follow the line that fills that box.
        GetPatInfo();
        txtac->setText(d->acode);
        txtbilldate->setDateTime(d->date);
        txtRefBy->setText(d->refBy);
        // Remembered for the store group checks in cmdEdit_Click and saveData.
        m_docStore = d->store;
        txtCreationUser->setText(d->creationUser);
        txtUser->setText(d->userName);
        fillGrid(d->lines);
        m_tags = d->tags;
        // The grid has no cells for a stock line's other columns, so they are kept here under the
        // transaction id, from where gridLines puts them back on the line.
        m_storedByTrid.clear();
        for (const PatientLine& l : d->lines)
            if (!l.trid.isEmpty())
                m_storedByTrid.insert(key(l.trid), l.stored);
    } else {
        fillGrid({});
        m_tags.clear();
    }
    ItemBal(1);
    // Fills the Amount cells that fillGrid left out, then the total.
    calamtrowwise();
}

void frmPatientDoc::GetPatInfo()
{
    if (const auto p = patientInfo(txtIPDNO->text())) {
        lblPAtientName->setText(p->name);
        lblDOA->setText(p->admission);
        lblWNo->setText(p->room);
    }
}

// Turns what was typed into a valid IPD number, in three steps: the lookup may replace the text, a
// blank result fails, and admissionRefusal may still turn the patient down with its own message.
// The name, admission and ward labels change only after all three have passed.
bool frmPatientDoc::validateIpdNo()
{
    // Only admitted patients not yet discharged: a discharge left Null by
    // the hospital's billing is still admitted.
    const QString admitted = QStringLiteral(" typ='I' and (discharge is null or discharge<>'Y') ");
    txtIPDNO->setText(lookupIpdNo(txtIPDNO->text(), admitted, admitted));
    if (txtIPDNO->text().trimmed().isEmpty())
        return false;
    const QString refusal = admissionRefusal(txtIPDNO->text());
    if (!refusal.isEmpty()) {
        tell(refusal);
        return false;
    }
    GetPatInfo();
    return true;
}

// Reads the working lines out of the grid. Rows without a code are skipped, so an index in this
// list is not a grid row: with codes in rows 1 and 3, the list indexes are 0 and 1. placeCursor
// makes the way back.
QList<PatientLine> frmPatientDoc::gridLines() const
{
    QList<PatientLine> out;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, colCode).trimmed().isEmpty())
            continue;
        PatientLine l;
        l.code = fg1->textMatrix(r, colCode).trimmed();
        l.name = fg1->textMatrix(r, colName);
        l.batch = fg1->textMatrix(r, colBatchNo).trimmed();
        l.expiry = storedocs::readDate(fg1->textMatrix(r, colExpiry));
        l.qty = common::toDouble(fg1->textMatrix(r, colQty));
        l.rate = common::toDouble(fg1->textMatrix(r, colRate));
        l.trid = fg1->textMatrix(r, colTransId).trimmed();
        l.batchWise = common::toDouble(fg1->textMatrix(r, colIsBatch)) > 0;
        // A line of the loaded document keeps its stock line's other columns.
        if (!m_newEntry && !l.trid.isEmpty())
            l.stored = m_storedByTrid.value(key(l.trid));
        out << l;
    }
    return out;
}

// Recalculates each filled line and the total, and has to run after any change of quantity, rate
// or number of lines.
void frmPatientDoc::calamtrowwise()
{
    double total = 0;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, colCode).trimmed().isEmpty())
            continue;
        const double amt = common::toDouble(fg1->textMatrix(r, colQty)) * common::toDouble(fg1->textMatrix(r, colRate));
        fg1->setTextMatrix(r, colAmount, lineAmountText(amt));
        // Adds the figure read back from the cell and not the raw product, so the total is the sum
        // of the amounts as shown and cannot drift from them through rounding.
        total += common::toDouble(fg1->textMatrix(r, colAmount));
    }
    lblNettot->setText(lineAmountText(total));
}

// Passes the shown document's own number and type along with the row, matching the caption that
// says this document is left out of the balance.
void frmPatientDoc::ItemBal(int row)
{
    showItemBalance(row, TxtSno->text(), m_tc);
}

void frmPatientDoc::focusCell(int row, int col)
{
    fg1->setRowCol(row, col);
    setFocusTo(fg1);
}

// Asks for a fault in the lines and, if there is one, tells it and puts the cursor on the very
// cell. Runs before saveData, which relies on the lines having passed.
bool frmPatientDoc::checkLines()
{
    // A return's lines come from what the patient holds: no batch to ask for.
    if (const auto fault = lineFault(txtbilldate->dateTime().date(), false, false, !isReturn())) {
        tell(fault->text, ui::MsgIcon::Information);
        focusCell(fault->row, fault->col);
        return false;
    }
    return true;
}

// Puts the cursor where a refusal points. A field that is visible and enabled wins; otherwise line
// is an index into gridLines, and -1 means just the grid.
void frmPatientDoc::placeCursor(QWidget* field, int line)
{
    if (field && field->isVisible() && field->isEnabled()) {
        setFocusTo(field);
        return;
    }
    int seen = -1;
    // Counts filled rows until the wanted one. With codes in rows 1 and 3 and line = 1, row 1
    // makes seen 0, row 2 is not counted, and row 3 makes seen 1, so the cursor lands on the
    // quantity of row 3.
    for (int r = 1; line >= 0 && r < fg1->rows(); ++r)
        if (!fg1->textMatrix(r, colCode).trimmed().isEmpty() && ++seen == line) {
            fg1->setRowCol(r, colQty);
            break;
        }
    setFocusTo(fg1);
}

// Commits the open cell, checks the lines, saves, and goes back to browsing. If a step fails, the
// entry stays open with what was typed, to be corrected and confirmed again.
void frmPatientDoc::cmdOK_Click()
{
    // One command saves once, however often it is pressed.
    if (!m_entry)
        return;
    m_frame->saveOnce([this] {
        // gridfocus returns early when no editor is open and then leaves this flag alone. Without
        // clearing it here, a list left some time earlier would stop this save.
        m_codeListLeft = false;
        gridfocus();
        // An editor its check kept open holds what is not saved; a code's
        // list left without a choice here leaves the line to be looked at
        // (one left as this OK took the focus stops the OK before it runs).
        if (zutxt->isVisible() || std::exchange(m_codeListLeft, false))
            return;
        // Every refusal tells its own text once and puts the cursor where it
        // names; no second, generic box follows.
        if (checkLines() && saveData()) {
            setEntry(false);
            enableall(false);
        }
    });
}

// Runs the checks that concern the whole document, then hands it to savePatientDocument. The lines
// are read from the grid once at the top, so the checks and the save work on the same copy.
bool frmPatientDoc::saveData()
{
    const QList<PatientLine> lines = gridLines();
    if (!isReturn()) {
        const QString dup = duplicateLineMessage(lines);
        if (!dup.isEmpty()) {
            tell(dup);
            placeCursor(nullptr);
            return false;
        }
    }
    // Compares the tags picked so far with the lines. This applies to returns as well, unlike the
    // duplicate check above.
    const QString tags = tagCountMessage(lines, m_tags);
    if (!tags.isEmpty()) {
        tell(tags);
        placeCursor(nullptr);
        return false;
    }
    // The header checks.
    const auto refuse = [this](const QString& text, QWidget* field) {
        // An empty text shows no box and just places the cursor; the store group refusal below
        // uses it that way.
        if (!text.isEmpty())
            tell(text);
        placeCursor(field);
        return false;
    };
    // A total of zero or less is refused only on an issue and only when the setting sysAmtReq is
    // yes. It defaults to no, so a zero bill normally passes.
    if (!isReturn() && common::isYes(common::getTuningValue(QStringLiteral("sysAmtReq"), QStringLiteral("N")))
        && common::toDouble(lblNettot->text()) <= 0)
        return refuse(QStringLiteral("Amount Must Be Greater Then Zero"), nullptr);
    // A chosen store group is needed for any save; an edited document must also belong to that
    // group.
    if (!first::checkStoreGroupChosen(true) || (!m_newEntry && !first::checkSameStoreGroup(m_docStore)))
        return refuse(QString(), nullptr);
    if (txtIPDNO->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Registration No."), txtIPDNO);
    // The number box is disabled during a new entry, yet it can hold a number, because a failed
    // save writes the one it reports into the box. That number may have been used by another
    // document before the next try.
    if (m_newEntry && !TxtSno->text().trimmed().isEmpty()
        && common::toDouble(gDbConnection->scalar(QStringLiteral("select count(*) from StoreBill where billno = ? and tc = ?"),
                                                  {TxtSno->text().trimmed(), m_tc})) > 0)
        return refuse(QStringLiteral("This Billno already issued"), TxtSno);
    // Asked again although the box was checked on entry: the patient may have been discharged
    // while the lines were being typed.
    const QString refusal = admissionRefusal(txtIPDNO->text());
    if (!refusal.isEmpty())
        return refuse(refusal, txtIPDNO);

    PatientDoc d;
    d.tc = m_tc;
    d.billNo = TxtSno->text().trimmed();
    d.date = txtbilldate->dateTime();
    d.patno = txtIPDNO->text().trimmed();
    d.patname = lblPAtientName->text();
    d.acode = txtac->text().trimmed();
    d.refBy = txtRefBy->text().trimmed();
    d.creationUser = txtCreationUser->text().trimmed();
    d.lines = lines;
    d.tags = m_tags;
    d.tagReason = m_tagReason;
    // Empty for a new document, since cmdAdd_Click clears the list.
    d.previousIds = m_prevTrIds;
    d.isNew = m_newEntry;
    const SaveOutcome out = savePatientDocument(d);
    // On failure the entry stays open. The cursor goes to the IPD number when the save names that
    // field, else to the line whose index it reports.
    if (!out.ok) {
        // The save told its refusal once (after its rollback).
        TxtSno->setText(out.billNo);
        placeCursor(out.field == txtIPDNO->objectName() ? txtIPDNO : nullptr, out.failedLine);
        return false;
    }
    // Shows the document as it was stored, with its number and the transaction ids of its lines.
    // This also ends the state of a new entry.
    LoadData(out.billNo);
    if (isReturn())
        setVisibility(true);
    m_prevTrIds.clear();
    return true;
}

// Removes the current line after a question, with its tags and its share of the total. Does
// nothing while browsing or on the heading row.
void frmPatientDoc::removeCurrentRow()
{
    const int r = fg1->row();
    if (!m_entry || r < 1)
        return;
    const QString question = isReturn() ? QStringLiteral("Do you want to delete this row?")
                                        : QStringLiteral("Are you sure you want to remove Item ")
                                              + fg1->textMatrix(r, colName).trimmed();
    if (ui::dialogs().msgBox(question, ui::MsgButtons::YesNo, ui::MsgIcon::Question, {}, isReturn() ? 2 : 1)
        != ui::MsgResult::Yes)
        return;
    // Item and batch are read before the row goes, as the search through the tags still needs
    // them.
    const QString code = key(fg1->textMatrix(r, colCode));
    const QString batch = key(fg1->textMatrix(r, colBatchNo));
    // The last remaining line is emptied instead of removed, so the grid keeps its heading and at
    // least one line to type in.
    if (fg1->rows() > 2) {
        fg1->removeItem(r);
    } else {
        for (int c = 0; c < colCount; ++c)
            fg1->setTextMatrix(1, c, QString());
    }
    // The tags of a removed line go with it, unless another line holds the
    // same item and batch.
    bool stillThere = false;
    for (int i = 1; i < fg1->rows(); ++i)
        if (key(fg1->textMatrix(i, colCode)) == code && key(fg1->textMatrix(i, colBatchNo)) == batch)
            stillThere = true;
    if (!stillThere && !code.isEmpty())
        m_tags.erase(std::remove_if(m_tags.begin(), m_tags.end(),
                                    [&](const clsTagItem& t) { return key(t.Icode) == code && key(t.BatchNo) == batch; }),
                     m_tags.end());
    calamtrowwise();
}

// Puts an item into a line, with the name, rate and batch that come with it. Returns false in one
// case: something was typed and the list was left without a choice; the line is then unchanged and
// gridfocus puts the cursor back on the code. A blank entry with no choice goes on and clears the
// line's item.
bool frmPatientDoc::enterItem(int row, const QString& typed)
{
    if (isReturn() || row < 1 || row >= fg1->rows())
        return true;
    const QString old = fg1->textMatrix(row, colCode);
    common::LookupArgs a;
    a.value = typed;
    a.codeColumn = QStringLiteral("Code");
    a.table = QStringLiteral("MediMast");
    // An item must be billable and in use to be accepted; a notinuse of Null counts as in use. The
    // list query repeats the condition, so the list offers no item the lookup would reject.
    a.extraCondition = QStringLiteral("(notinuse is null or notinuse = 0) and isbillable = 1");
    a.listQuery = QStringLiteral("select Code, Name from MediMast where isbillable = 1 and (notinuse is null or "
                                 "notinuse = 0)");
    a.order = QStringLiteral("Name");
    a.orders = QStringLiteral("Code`Name");
    a.caption = QStringLiteral("Select Medicines/Consumables to be added in the Bill");
    const QString code = common::lookupCode(a).trimmed();
    // The list left without a choice: the line stays as it was.
    if (code.isEmpty() && !typed.trimmed().isEmpty())
        return false;
    fg1->setTextMatrix(row, colCode, code);
    // Typing the same code again, in whatever case, keeps the line's batch, quantity and rate. A
    // different item clears them, as they belong to the old one.
    if (key(code) != key(old)) {
        fg1->setTextMatrix(row, colName, common::getFieldByCode(code, QStringLiteral("MediMast"), nullptr,
                                                                QStringLiteral("Name")));
        fg1->setTextMatrix(row, colBatchNo, QString());
        fg1->setTextMatrix(row, colExpiry, QString());
        fg1->setTextMatrix(row, colQty, QStringLiteral("0"));
        double rate = 0;
        if (!code.isEmpty()) {
            vqCOMMON::ServiceRateArgs r;
            r.serviceCode = code;
            r.patientNo = txtIPDNO->text().trimmed();
            r.rateDate = common::getServerDate();
            rate = vqCOMMON::getRoundedServiceRate(r);
            if (common::isYes(common::getTuningValue(QStringLiteral("SYSRRIIP"), QStringLiteral("N"))))
                rate = MyRound(rate);
            // The discount is read after the rate call and taken off after the rounding. A rate of
            // 200 with a discount of 10 becomes 200 * 90 / 100 = 180.
            rate = rate * (100 - r.discountPercent) / 100;
        }
        fg1->setTextMatrix(row, colRate, common::toText(rate));
        const double isBatch = common::toDouble(
            common::getFieldWhere(QStringLiteral("code"), code, QStringLiteral("MediMast"), QStringLiteral("IsBatch")));
        fg1->setTextMatrix(row, colIsBatch, common::toText(isBatch));
        // A batch-wise item goes straight to the batch window. Code and name are then rewritten
        // from its answer, so an answer with a blank item code leaves the line without a code, and
        // gridLines skips it. The rate cell is already filled by now, which takeBatch depends on.
        if (isBatch > 0 && !code.isEmpty()) {
            const BatchDetail b = vqCOMMON::chooseBatch(code, m_tc, TxtSno->text(), QString(), true, this);
            takeBatch(row, b);
            fg1->setTextMatrix(row, colCode, b.ITEMCODE.trimmed());
            fg1->setTextMatrix(row, colName, b.itemname);
        }
    }
    // An item in the last row adds an empty one below it, so there is room for the next item.
    if (row == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    calamtrowwise();
    ItemBal(row);
    return true;
}

// Writes a batch and its expiry into a line and may replace the rate with the batch's MRP. That
// happens when the setting systriport is not yes, or when the line has no rate yet.
void frmPatientDoc::takeBatch(int row, const BatchDetail& b)
{
    fg1->setTextMatrix(row, colBatchNo, b.BatchNo.trimmed());
    fg1->setTextMatrix(row, colExpiry, b.BatchNo.trimmed().isEmpty() ? QString() : dateText(b.Expiry));
    // With systriport at its default of yes, a rate of 120 stays 120, while a rate of 0 with an
    // MRP of 95 becomes 95.
    if (!common::isYes(common::getTuningValue(QStringLiteral("systriport"), QStringLiteral("Y")))
        || common::toDouble(fg1->textMatrix(row, colRate)) == 0) {
        // A batch that carries no MRP of its own falls back to the one looked up for the item and
        // batch.
        double mrp = b.MRP > 0 ? b.MRP : vqCOMMON::getItemMrp(b.BatchNo, b.ITEMCODE, m_tc);
        if (common::isYes(common::getTuningValue(QStringLiteral("SYSRRIIP"), QStringLiteral("N"))))
            mrp = MyRound(mrp);
        fg1->setTextMatrix(row, colRate, common::toText(mrp));
    }
}

// True when a typed batch has to be looked up: on an issue, in a line with a batch-wise item, for
// a text that is not blank and differs from the batch already there. In the other cases gridfocus
// writes the text to the cell without a lookup.
bool frmPatientDoc::isTypedBatch(int row, const QString& typed) const
{
    const QString batch = typed.trimmed();
    return !isReturn() && row >= 1 && row < fg1->rows() && !batch.isEmpty()
           && !fg1->textMatrix(row, colCode).trimmed().isEmpty()
           && common::toDouble(fg1->textMatrix(row, colIsBatch)) > 0 && key(batch) != key(fg1->textMatrix(row, colBatchNo));
}

// Gives the refusal as text and shows nothing itself, as the box's own check expects. It looks the
// batch up with the same arguments as typedBatch, so the two agree on what is refused.
QString frmPatientDoc::batchRefusal(int row, const QString& typed) const
{
    if (!isTypedBatch(row, typed))
        return QString();
    const QString code = fg1->textMatrix(row, colCode).trimmed();
    return vqCOMMON::findBatch(code, typed.trimmed(), m_tc, TxtSno->text().trimmed())
               ? QString()
               : storedocs::DocItems::noSuchBatchMessage(code, typed);
}

// An empty result has two meanings, and refused tells them apart: false means there was nothing to
// look up, true means the store has no such batch and the user has been told.
std::optional<BatchDetail> frmPatientDoc::typedBatch(int row, const QString& typed, bool& refused)
{
    refused = false;
    if (!isTypedBatch(row, typed))
        return std::nullopt;
    const QString code = fg1->textMatrix(row, colCode).trimmed();
    auto b = vqCOMMON::findBatch(code, typed.trimmed(), m_tc, TxtSno->text().trimmed());
    if (!b) {
        tell(storedocs::DocItems::noSuchBatchMessage(code, typed), ui::MsgIcon::Information);
        refused = true;
    }
    return b;
}

// Lets the user pick the tags for a line's quantity, if the item needs tags. The picker works on
// m_tags itself through a pointer, which is sound because it is shown modally and destroyed before
// this method returns.
void frmPatientDoc::chooseTags(int row, double qty)
{
    const QString code = fg1->textMatrix(row, colCode).trimmed();
    if (code.isEmpty() || !ReqTagGenrate(code))
        return;
    auto picker = std::make_unique<store::frmSelectTagCode>(this);
    picker->QTY = qty;
    picker->Icode = code;
    picker->BatchNo = fg1->textMatrix(row, colBatchNo);
    picker->currentSno = TxtSno->text();
    picker->docTc = m_tc;
    picker->Coll = &m_tags;
    ui::dialogs().showModal(picker.get());
    m_tagReason = picker->txtReason->text();
}

// Opens the editor that fits the current column. Browsing, a return and the heading row open none,
// so a return's lines cannot be typed over.
void frmPatientDoc::EditGrid(int keyAscii)
{
    if (!m_entry || isReturn() || fg1->row() < 1)
        return;
    // A filled line keeps its item; Enter opens its code to type another.
    if (common::keyOnFilledCode(*fg1, colCode, keyAscii))
        return;
    // So does a filled batch (one the batch list gave).
    if (common::keyOnFilledCode(*fg1, colBatchNo, keyAscii))
        return;
    m_codeListLeft = false;
    QWidget* editor = nullptr;
    switch (fg1->col()) {
    case colCode:
    case colBatchNo: editor = txtBox; break;
    case colExpiry:
        // An issue takes its batch's own expiry: Enter walks on, nothing is typed.
        if (keyAscii == 13)
            fg1->setCol(colQty);
        return;
    case colQty:
    case colRate:
        // A figure box: the quantity in the store's decimals, none below zero.
        editor = zutxt;
        // One box serves both figure columns, so its decimals have to be set again each time it
        // opens: the store's for a quantity, four for a rate.
        static_cast<controls::zuTextBox*>(zutxt)->setNumeric(true, fg1->col() == colQty ? quantityDecimals() : kRateDecimals,
                                                             false);
        break;
    default: return;
    }
    common::editGridCell(*fg1, editor, keyAscii);
}

// Takes the open editor's value into its cell and moves the cursor on. Enter in an editor, focus
// on the grid and OK all end here. The value is checked while the editor is still open, so a
// refusal keeps the text; after that the editors hide and the cell is written.
void frmPatientDoc::gridfocus()
{
    QLineEdit* shown = nullptr;
    for (QLineEdit* e : {txtBox, zutxt, zuDate1})
        if (e->isVisible())
            shown = e;
    // Setting the focus to the grid further down fires the grid's focus handler, which calls this
    // method again. The flag makes that inner call return at once, and the rollback object resets
    // it on every way out.
    if (!shown || m_committing)
        return;
    const QScopedValueRollback committing(m_committing, true);
    // The value goes to the cell the box was opened on.
    const auto [boxRow, boxCol] = fg1->boxCell();
    // A click may already have moved the current cell, so the box's own cell is preferred; a
    // negative row means there is none, and the current cell is used.
    const int r = boxRow >= 0 ? boxRow : fg1->row(), c = boxRow >= 0 ? boxCol : fg1->col();
    if (shown == zutxt) {
        // A text that is no figure the box takes stays in it, selected, and
        // the cell keeps its figure.
        const QString m = ui::ownCheckMessage(zutxt);
        if (!m.isEmpty()) {
            tell(m, ui::MsgIcon::Exclamation);
            setFocusTo(zutxt);
            zutxt->selectAll();
            return;
        }
    }
    std::optional<QDate> typedDate;
    // A blank expiry is allowed and clears the cell; the date is read only when there is a text.
    if (shown == zuDate1 && !zuDate1->text().trimmed().isEmpty()) {
        // A typed expiry that is no date is refused, never kept as another date.
        typedDate = ui::readTypedDate(zuDate1->text());
        if (!typedDate) {
            tell(ui::invalidDateMessage());
            zuDate1->setFocus();
            zuDate1->selectAll();
            return;
        }
    }
    // A batch typed brings its own expiry and rate; one the store does not
    // hold for the item is refused, the text kept.
    std::optional<BatchDetail> typedB;
    if (shown == txtBox && c == colBatchNo) {
        bool refused = false;
        typedB = typedBatch(r, txtBox->text(), refused);
        if (refused) {
            setFocusTo(txtBox);
            return;
        }
    }
    // The grid takes the focus before its editor hides, so the focus never
    // passes to the next button while a list or batch window is open.
    setFocusTo(fg1);
    for (QLineEdit* e : {txtBox, zutxt, zuDate1})
        e->hide();
    m_codeListLeft = false;
    // The item may open the lookup list and the batch window, so this runs after the editors are
    // hidden.
    if (shown == txtBox && c == colCode) {
        if (!enterItem(r, txtBox->text())) {
            // Esc in the list: the line as it was, the cursor on its code.
            m_codeListLeft = true;
            fg1->setRowCol(r, colCode);
            setFocusTo(fg1);
            return;
        }
    } else if (shown == zuDate1) {
        fg1->setTextMatrix(r, c, typedDate ? dateText(QDateTime(*typedDate, QTime(0, 0))) : QString());
    } else if (typedB) {
        takeBatch(r, *typedB);
    } else if (shown == zutxt) {
        // A figure typed is written as the figure read, the one the amount
        // and the save take.
        auto* figure = static_cast<controls::zuTextBox*>(zutxt);
        const QString typed = zutxt->text().trimmed();
        // A text equal to the cell's is not written back, so a figure that was merely looked at
        // keeps its form. A blank clears the cell.
        if (typed != fg1->textMatrix(r, c).trimmed())
            fg1->setTextMatrix(r, c, typed.isEmpty() ? QString() : common::toText(figure->value()));
        // Asked after the quantity is in its cell, because the number of tags depends on it.
        if (c == colQty)
            chooseTags(r, figure->value());
    } else {
        fg1->setTextMatrix(r, c, shown->text());
    }
    calamtrowwise();
    // Walks along the line as Enter is pressed. On an issue the order is code, batch, quantity,
    // rate, then the code of the next row; the batch is passed over when it is already filled.
    switch (c) {
    // A batch the list filled is the line's batch: on to the quantity.
    case colCode:
        fg1->setCol(!isReturn() && !fg1->textMatrix(r, colBatchNo).trimmed().isEmpty() ? colQty : colBatchNo);
        break;
    // An issue's expiry is its batch's own: not a cell to stop in.
    case colBatchNo: fg1->setCol(isReturn() ? colExpiry : colQty); break;
    case colExpiry: fg1->setCol(colQty); break;
    case colQty: fg1->setCol(colRate); break;
    case colRate:
        // The cursor is about to go to row r + 1, so that row must exist first.
        if (r == fg1->rows() - 1)
            fg1->setRows(fg1->rows() + 1);
        fg1->setRowCol(r + 1, colCode);
        break;
    default: break;
    }
    setFocusTo(fg1);
}

// Lets the user enter how much of the patient's medicines comes back and turns the answer into the
// lines of the return. The patient must be known first, as the dialog works from the IPD number.
void frmPatientDoc::cmdReturnQty_Click()
{
    if (txtIPDNO->text().trimmed().isEmpty()) {
        tell(QStringLiteral("Please Enter The IPD No. Of The Patient"));
        setFocusTo(txtIPDNO);
        return;
    }
    auto dlg = std::make_unique<frmcheckMedicineDetail>(this);
    dlg->patno = txtIPDNO->text().trimmed();
    dlg->Sno = TxtSno->text();
    dlg->tc = kReturnTc;
    // The dialog gets its own copy of the tags, which is copied back when it closes.
    dlg->collTag = m_tags;
    ui::dialogs().showModal(dlg.get());
    m_tags = dlg->collTag;
    if (!dlg->reason.isEmpty())
        m_tagReason = dlg->reason;
    // When the dialog was quit, the lines already in the grid stay. Otherwise they are replaced as
    // a whole, so opening it a second time does not add to the first result.
    if (!dlg->quit) {
        fg1->setRows(2);
        for (int c = 0; c < colCount; ++c)
            fg1->setTextMatrix(1, c, QString());
        int i = 0;
        ui::FlexGrid* g = dlg->fggrid;
        for (int j = 1; j < g->rows(); ++j) {
            if (g->textMatrix(j, frmcheckMedicineDetail::cReturn).trimmed().isEmpty())
                continue;
            ++i;
            if (i >= fg1->rows() - 1)
                fg1->setRows(i + 2);
            fg1->setTextMatrix(i, colCode, g->textMatrix(j, frmcheckMedicineDetail::cIcode));
            fg1->setTextMatrix(i, colName, g->textMatrix(j, frmcheckMedicineDetail::cName));
            fg1->setTextMatrix(i, colBatchNo, g->textMatrix(j, frmcheckMedicineDetail::cBatch));
            fg1->setTextMatrix(i, colExpiry, g->textMatrix(j, frmcheckMedicineDetail::cExpiry));
            // The rate the item was issued at, whole: a return of what was
            // issued credits what the issue charged.
            fg1->setTextMatrix(i, colRate, common::toText(dlg->issuedRate(j)));
            fg1->setTextMatrix(i, colQty, quantityText(common::toDouble(
                                              g->textMatrix(j, frmcheckMedicineDetail::cReturn).trimmed())));
        }
    }
    // Shows the grid and total that cmdAdd_Click hid and enables OK again, also after the dialog
    // was quit.
    setVisibility(true);
    calamtrowwise();
    ItemBal(fg1->row());
    cmdOK->setEnabled(true);
}

bool frmPatientDoc::formKeyDown(QKeyEvent* event)
{
    // F6 removes a line of the grid (a return's wherever the cursor is);
    // the patient documents keep no narration and have no tabs.
    storedocs::DocFrame::Keys keys;
    // On an issue F6 works while the focus is on the grid or in one of its editors; elsewhere no
    // delete routine is given to the frame. removeCurrentRow itself makes sure that nothing is
    // removed while browsing.
    if (focusWidget() == fg1 || fg1->isAncestorOf(focusWidget()) || isReturn())
        keys.deleteRow = [this] { removeCurrentRow(); };
    // The frame sees the key first; the base form gets it only if the frame did not use it.
    return m_frame->key(event, keys) || ui::VqForm::formKeyDown(event);
}

} // namespace patientissue
