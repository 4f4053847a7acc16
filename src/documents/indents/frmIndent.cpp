/*
 * Enters, edits, browses, prints and cancels indents, with tc choosing between stores and
 * departments and between entry and received views. The form is either viewing or entering, and
 * setEntering switches the widgets between the two according to m_entering. Browsing finds a
 * number through MoveData and shows it through LoadData, which also sets the m_status and
 * m_cancelled that limit editing and cancelling. During entry the grid's edit events fill item
 * lines and refresh the total. cmdOK_Click gathers the screen into an IndentDoc, saves it and
 * loads the saved document back, so m_entering must be cleared before that reload.
 */
#include "documents/indents/frmIndent.h"
#include "documents/indents/itemlines.h"

#include "approval/cancellation.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/text.h"
#include "controls/formservices.h"

#include <QCloseEvent>
#include "documents/indents/frmAutoOrder.h"
#include "documents/indents/indentdoc.h"
#include "masters/clsMediMast.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/ui/Registry.h"
#include "platform/vb/Format.h"
#include "posting/lookups.h"
#include "posting/stockledger.h"
#include "posting/storerates.h"
#include "reports/DocPrintOpeners.h"
#include "platform/vb/Rounding.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace indents {

namespace {

// Amount cells pass through this two-decimal text, and CalTot adds up what it reads back from
// them.
QString num(double v)
{
    return vb::fixedText(v, 2);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

using ui::named;

} // namespace

// The tc given here sets the first captions and the object name. Form_Load reads tc again and sets
// the title and the party label anew, so a change made between construction and loading still
// shows there.
frmIndent::frmIndent(QWidget* parent, const QString& defaultTc)
    : ui::VqForm(parent)
    , tc(defaultTc)
{
    setObjectName(defaultTc == QLatin1String("ID") ? QStringLiteral("frmIndentFromDepart") : QStringLiteral("frmIndent"));
    setWindowTitle(defaultTc == QLatin1String("ID") ? QStringLiteral("Indent from Department") : QStringLiteral("Indent"));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    txtBillNo = named(new QLineEdit(this), "txtBillNo");
    zuDate1 = named(new QDateEdit(this), "zuDate1");
    zuDate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    zuDate1->setCalendarPopup(true);
    txtIndTo = named(new QLineEdit(this), "txtIndTo");
    lblIndToName = named(new QLabel(this), "lblIndToName");
    IndBy = named(new QLineEdit(this), "IndBy");
    ChkIPD = named(new QCheckBox(QStringLiteral("IPD No."), this), "ChkIPD");
    txtIPDno = named(new QLineEdit(this), "txtIPDno");
    ChkIPDname = named(new QLabel(this), "ChkIPDname");
    txtNarration = named(new QLineEdit(this), "txtNarration");
    lblStoreCap = named(new QLabel(isDepartment() ? QStringLiteral("From Department") : QStringLiteral("To Store"), this),
                        "lblStoreCap");
    auto* lblBillNo = named(new QLabel(QStringLiteral("&Indent No"), this), "lblBillNo");
    lblBillNo->setBuddy(txtBillNo);
    auto* lblDate = named(new QLabel(QStringLiteral("&Date"), this), "lblDate");
    lblDate->setBuddy(zuDate1);
    lblIndBy = named(new QLabel(this), "lblIndBy");
    head->addWidget(lblBillNo, 0, 0);
    head->addWidget(txtBillNo, 0, 1);
    head->addWidget(lblDate, 0, 2);
    head->addWidget(zuDate1, 0, 3);
    head->addWidget(lblStoreCap, 1, 0);
    head->addWidget(txtIndTo, 1, 1);
    head->addWidget(lblIndToName, 1, 2, 1, 2);
    head->addWidget(lblIndBy, 2, 0);
    head->addWidget(IndBy, 2, 1);
    head->addWidget(ChkIPD, 2, 2);
    head->addWidget(txtIPDno, 2, 3);
    head->addWidget(ChkIPDname, 2, 4);
    head->addWidget(new QLabel(QStringLiteral("Narration"), this), 3, 0);
    head->addWidget(txtNarration, 3, 1, 1, 3);
    lay->addLayout(head);
    lblCancel = named(new QLabel(this), "lblCancel");
    lay->addWidget(lblCancel);
    fg = named(new ui::FlexGrid(this), "fg");
    fg->setEditsCells(true);   // a key opens a cell's editor or does nothing
    lay->addWidget(fg, 1);
    auto* foot = new QHBoxLayout;
    lblStatus = named(new QLabel(this), "lblStatus");
    lblTot = named(new QLabel(this), "lblTot");
    foot->addWidget(lblStatus);
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("Total"), this));
    foot->addWidget(lblTot);
    lay->addLayout(foot);
    auto* ReorderBalFrame = named(new QWidget(this), "ReorderBalFrame");
    auto* panel = new QHBoxLayout(ReorderBalFrame);
    panel->setContentsMargins(0, 0, 0, 0);
    lblMedName = named(new QLabel(ReorderBalFrame), "lblMedName");
    lblBalance = named(new QLabel(ReorderBalFrame), "lblBalance");
    lblReorder = named(new QLabel(ReorderBalFrame), "lblReorder");
    for (QLabel* l : {lblMedName, lblBalance, lblReorder})
        panel->addWidget(l);
    panel->addStretch();
    lay->addWidget(ReorderBalFrame);
    // Browsing buttons while viewing, OK and Cancel while entering.
    Frame2 = named(new QWidget(this), "Frame2");
    auto* browse = new QHBoxLayout(Frame2);
    browse->setContentsMargins(0, 0, 0, 0);
    cmdCancelBill = button(Frame2, "cmdCancelBill", "&Cancel Indent");
    cmdAdd = button(Frame2, "cmdAdd", "&Add");
    cmdBAck = button(Frame2, "cmdBAck", "&Back");
    cmdNext = button(Frame2, "cmdNext", "&Next");
    cmdEdit = button(Frame2, "cmdEdit", "&Edit");
    cmdList = button(Frame2, "cmdList", "&List");
    cmdExit = button(Frame2, "cmdExit", "E&xit");
    cmdPrint = button(Frame2, "cmdPrint", "&Print");
    cmdPreview = button(Frame2, "cmdPreview", "Preview");
    for (QPushButton* b : {cmdCancelBill, cmdAdd, cmdBAck, cmdNext, cmdEdit, cmdList, cmdExit, cmdPrint, cmdPreview})
        browse->addWidget(b);
    Frame3 = named(new QWidget(this), "Frame3");
    auto* entry = new QHBoxLayout(Frame3);
    entry->setContentsMargins(0, 0, 0, 0);
    cmdOK = button(Frame3, "cmdOK", "&OK");
    cmdCancel = button(Frame3, "cmdCancel", "&Cancel");
    entry->addWidget(cmdOK);
    entry->addWidget(cmdCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Frame2);
    buttons->addWidget(Frame3);
    buttons->addStretch();
    lay->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    cmdsetting = button(this, "cmdsetting", "Setting");
    lblF6 = named(new QLabel(QStringLiteral("F6: Delete Item Entry"), this), "lblF6");
    lblF10 = named(new QLabel(QStringLiteral("F10: Show Items below Reorder Level"), this), "lblF10");
    bottom->addWidget(cmdsetting);
    // The keys of the form, as they act: F9 the items, F12 the patient link,
    // F6 and F10 the lines being entered, F7 the narration.
    bottom->addWidget(named(new QLabel(QStringLiteral("F9: Items Tab"), this), "lblF9"));
    bottom->addWidget(named(new QLabel(QStringLiteral("F12: Other Information"), this), "lblF12"));
    bottom->addWidget(lblF6);
    bottom->addWidget(lblF10);
    bottom->addWidget(named(new QLabel(QStringLiteral("F7: Add Narration"), this), "lblF7"));
    bottom->addStretch();
    lay->addLayout(bottom);
    resize(800, 560);

    // The grid and lblTot must both exist by now, since blankGrid writes to each of them.
    blankGrid();
    connect(cmdAdd, &QPushButton::clicked, this, &frmIndent::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmIndent::cmdEdit_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmIndent::cmdOK_Click);
    // Entry is switched off first because LoadData ends by applying m_entering again. If no indent
    // was shown before the entry, m_shownBefore is empty, LoadData returns false and the cleared
    // form stays.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        setEntering(false);
        MakeBlank();
        LoadData(m_shownBefore);
    });
    // Leaving an entry must stay possible with a blank or unknown party.
    runtime().setCausesValidation(cmdCancel, false);
    connect(cmdBAck, &QPushButton::clicked, this, [this] { MoveData(txtBillNo->text().trimmed(), QStringLiteral("<")); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { MoveData(txtBillNo->text().trimmed(), QStringLiteral(">")); });
    connect(cmdList, &QPushButton::clicked, this, &frmIndent::cmdList_Click);
    connect(cmdCancelBill, &QPushButton::clicked, this, &frmIndent::cmdCancelBill_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printIndents(false); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { printIndents(true); });
    connect(cmdsetting, &QPushButton::clicked, this, &frmIndent::cmdsetting_Click);
    // The number box opens only when the tick and the entry state agree. setEntering applies the
    // same pair of conditions when the state changes, so the two places must stay in step.
    connect(ChkIPD, &QCheckBox::toggled, txtIPDno, [this](bool on) { txtIPDno->setEnabled(on && m_entering); });
    connect(fg, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (!m_entering || fg->row() < 1)
            return;
        // The column is kept in a variable because a key typed on the name of an empty line moves
        // the cursor to the code, and the tests below must then see the new column.
        int col = fg->col();
        // The name is the item's and takes no keys. On a line with no item
        // yet a key typed on it goes to the line's code, where the item is
        // typed or looked for; a filled line keeps its item.
        if (col == ColName && (keyAscii > 32 || keyAscii < 0)) {
            // Space and the control keys are not redirected, so Enter on a name does not jump to
            // the code.
            if (!fg->textMatrix(fg->row(), ColCode).trimmed().isEmpty()) {
                keyAscii = 0;
                return;
            }
            fg->setCol(ColCode);
            col = ColCode;
        }
        // A key on a filled code starts nothing; Enter opens it to type another.
        if (common::keyOnFilledCode(*fg, ColCode, keyAscii)) {
            keyAscii = 0;
            return;
        }
        // Code opens a text editor, quantity and rate a number editor. Name and amount have none,
        // as they are filled by putItem and CalTot.
        if (col == ColCode || col == ColQty || col == ColRate) {
            fg->editCell(col == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, keyAscii);
            keyAscii = 0;
        }
    });
    connect(fg, &ui::FlexGrid::DblClick, this, [this] {
        // The editor is opened as if Enter (13) had been pressed, so no typed character ends up in
        // the cell.
        int key = 13;
        if (m_entering && fg->row() >= 1 && (fg->col() == ColCode || fg->col() == ColQty || fg->col() == ColRate))
            fg->editCell(fg->col() == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, key);
    });
    // Enter and Tab walk code, quantity, rate, then the next line's code.
    fg->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        // The search gives the place of the column in the walk, and 3 means it is not part of it,
        // as for name and amount, which use the grid's own next cell. Forward from quantity in row
        // 2 gives rate in row 2, and from there code in row 3. Back from code in row 3 gives rate
        // in row 2. The pair -1, -1 is returned where the walk has no further cell.
        static const int order[] = {ColCode, ColQty, ColRate};
        int at = 0;
        while (at < 3 && order[at] != col)
            ++at;
        if (at == 3)
            return fg->nextShownCell(row, col, forward);
        if (forward)
            return at < 2 ? std::pair{row, order[at + 1]} : (row + 1 < fg->rows() ? std::pair{row + 1, int(ColCode)} : std::pair{-1, -1});
        return at > 0 ? std::pair{row, order[at - 1]} : (row > 1 ? std::pair{row - 1, int(ColRate)} : std::pair{-1, -1});
    });
    // While an edit is being validated the cell still holds its old text. The old code is kept
    // here because by the time CellEdited runs it has been replaced, and fillItem may need to put
    // it back.
    connect(fg, &ui::FlexGrid::ValidateEdit, this, [this](int row, int col, QString&, bool&) {
        if (col == ColCode)
            m_codeBefore = fg->textMatrix(row, ColCode);
    });
    // A quantity or a rate below zero is refused on its cell: the cell keeps its figure.
    fg->setFigureRangeFor([](int, int col) -> std::optional<ui::FigureRange> {
        if (col == ColQty || col == ColRate)
            return ui::kNotBelowZero;
        return std::nullopt;
    });
    // A code that dropUncodedLine has dealt with gets no item lookup. The remembered code is
    // cleared after each edit so that it cannot be restored on another line, and the total is
    // refreshed whichever column changed.
    connect(fg, &ui::FlexGrid::CellEdited, this, [this](int row, int col) {
        if (col == ColCode && !dropUncodedLine(fg, row, ColCode))
            fillItem(row, m_codeBefore);
        m_codeBefore.clear();
        CalTot();
    });
    onValidate(txtIndTo, [this](bool& cancel) { validateIndTo(cancel); });
    // Comes last because it sets the state of widgets made above and starts the form in viewing.
    setEntering(false);
}

// Together with isView this splits four codes two ways: II and IR deal with stores, ID and RD with
// departments, while IR and RD only browse. The code is trimmed and upper-cased at each call, so a
// tc such as " id" is still taken as ID.
bool frmIndent::isDepartment() const
{
    const QString code = tc.trimmed().toUpper();
    return code == QLatin1String("ID") || code == QLatin1String("RD");
}

bool frmIndent::isView() const
{
    const QString code = tc.trimmed().toUpper();
    return code == QLatin1String("IR") || code == QLatin1String("RD");
}

void frmIndent::loadOnce()
{
    Form_Load();
}

void frmIndent::Form_Load()
{
    const QString code = tc.trimmed().toUpper();
    if (isDepartment()) {
        setWindowTitle(code == QLatin1String("ID") ? QStringLiteral("Indent Issue from Department...")
                                                   : QStringLiteral("Indent Recieve from Departmet..."));
        lblStoreCap->setText(code == QLatin1String("ID") ? QStringLiteral("From Department")
                                                         : QStringLiteral("To Department"));
    } else {
        setWindowTitle((isApproved ? QStringLiteral("Approved ") : QStringLiteral("Un-Approved "))
                       + (code == QLatin1String("II") ? QStringLiteral("Indent Issue to Store...")
                                                      : QStringLiteral("Indent Recieve from Store...")));
        lblStoreCap->setText(code == QLatin1String("II") ? QStringLiteral("To Store") : QStringLiteral("From Store"));
    }
    // Adding and editing are offered neither in the received views nor in the approved list.
    // Cancelling stays visible for II even when approved, because an approved indent is cancelled
    // from there.
    cmdAdd->setVisible(!isView() && !isApproved);
    cmdEdit->setVisible(!isView() && !isApproved);
    cmdCancelBill->setVisible(code == QLatin1String("II") || code == QLatin1String("ID"));
    lblF6->setVisible(!isView());
    lblF10->setVisible(!isView());
    if (isView()) {
        // The received views only browse: their buttons sit on a colour of their own.
        QPalette pal = Frame2->palette();
        pal.setColor(QPalette::Window, QColor(0xBD, 0xD2, 0xD2));
        Frame2->setPalette(pal);
        Frame2->setAutoFillBackground(true);
    }
    // Opened without a number, the form shows the store's lowest one, so
    // that Back, Next and List reach every indent from there.
    QString first = billno.trimmed();
    if (first.isEmpty())
        first = common::toText(gDbConnection->scalar(QStringLiteral("select min(BillNo) from ") + indentMTableName()
                                                         + QStringLiteral(" where tc = ? and gcode = ?"),
                                                     {code, gStoreGroup.trimmed()}))
                    .trimmed();
    // A number that cannot be loaded, or a store with no indents at all, leaves a blank form
    // instead of a half-filled one.
    if (first.isEmpty() || !LoadData(first))
        MakeBlank();
    // Applied again after the load because a failed load never reaches the call at the end of
    // LoadData, and the Edit button depends on the number box that MakeBlank may have cleared.
    setEntering(false);
    setFocusTo(cmdAdd);
}

// Only an II indent that is not approved lives in INDENTM_DOCUMENT; the rest are read from
// INDENTM. The posted flag in LoadData makes the same split, and the two must agree, or a number
// found here would be looked for in the wrong place.
QString frmIndent::indentMTableName() const
{
    const QString code = tc.trimmed().toUpper();
    return code == QLatin1String("II") && !isApproved ? QStringLiteral("INDENTM_DOCUMENT") : QStringLiteral("INDENTM");
}

void frmIndent::MoveData(const QString& code, const QString& op)
{
    // op is one of the three directions, never typed text.
    const bool back = op == QLatin1String("<");
    // The operator is joined into the SQL text, so anything but the three known signs is turned
    // away before the query is built. The number itself is bound as a parameter.
    const bool next = op == QLatin1String(">");
    if (!back && !next && op != QLatin1String("="))
        return;
    // Going back takes the highest number below the current one, going forward the lowest above
    // it. With 101, 102 and 105 stored, Back from 102 finds 101 and Next finds 105. The tc and
    // store conditions keep the walk within the login store's own indents.
    const QString found = common::toText(gDbConnection->scalar(
        QStringLiteral("select ") + (back ? QStringLiteral("max(BillNo)") : QStringLiteral("min(BillNo)"))
            + QStringLiteral(" from ") + indentMTableName() + QStringLiteral(" where BillNo ") + op
            + QStringLiteral(" ? and tc = ? and gcode = ?"),
        {code.trimmed(), tc.trimmed().toUpper(), gStoreGroup.trimmed()})).trimmed();
    if (found.isEmpty()) {
        ui::dialogs().msgBox(next ? QStringLiteral("This is the last record") : QStringLiteral("This is the first record"));
        return;
    }
    LoadData(found);
}

void frmIndent::cmdList_Click()
{
    common::LookupArgs a;
    a.table = indentMTableName();
    a.codeColumn = QStringLiteral("BillNo");
    // The list query is passed on as plain text without parameters, so quotes in the values are
    // escaped before they are joined in.
    a.listQuery = QStringLiteral("select * from ") + a.table + QStringLiteral(" where tc='")
                  + common::escapeQuotes(tc.trimmed().toUpper()) + QStringLiteral("' and gcode='")
                  + common::escapeQuotes(gStoreGroup.trimmed()) + QStringLiteral("'");
    a.order = QStringLiteral("BillNo");
    a.orders = QStringLiteral("BillNo");
    a.caption = QStringLiteral("Search form");
    a.widths = QStringLiteral("1~0~1600");   // the whole number in view
    a.extraCondition = QStringLiteral("1 = 0");   // no number counts as found: the list always opens
    const QString chosen = common::lookupCode(a).trimmed();
    // The choice goes through MoveData with an equals sign, so it is looked up again under this tc
    // and store before it is loaded.
    MoveData(chosen, QStringLiteral("="));
}

void frmIndent::showPartyName()
{
    const QString code = txtIndTo->text().trimmed();
    // The party table follows the kind of indent, as it does in validateIndTo. An empty code
    // clears the name without a query.
    lblIndToName->setText(code.isEmpty() ? QString()
                                         : common::getFieldByCode(code, isDepartment() ? QStringLiteral("department")
                                                                                       : QStringLiteral("VqStore")));
}

void frmIndent::validateIndTo(bool& cancel)
{
    // Viewing must not raise the prompt, for the box is filled by LoadData then.
    if (!m_entering)
        return;
    const QString table = isDepartment() ? QStringLiteral("department") : QStringLiteral("VqStore");
    const common::PickListSource list{table, QStringLiteral("code"), QStringLiteral("select code,name from ") + table,
                                      QStringLiteral("code"), QStringLiteral("Code`Name"), QStringLiteral("Search form")};
    // The typed text is replaced by the code the lookup returns, and the name is refreshed from
    // that. If the box is still empty afterwards, cancel keeps the cursor in it.
    txtIndTo->setText(common::lookupTextCode(txtIndTo->text(), list).trimmed());
    showPartyName();
    if (txtIndTo->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Store name into Indented To field"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        cancel = true;
    }
}

void frmIndent::showPatient()
{
    const QString patno = txtIPDno->text().trimmed();
    QString name;
    // An empty number skips the query and clears the name, so the patient of the indent shown
    // before does not linger. The typ='I' condition keeps other kinds of bill with the same number
    // out.
    if (!patno.isEmpty())
        name = common::toText(gDbConnection->scalar(
            QStringLiteral("select Patient.Name as PatientName from bills left outer join PAtient on "
                           "Bills.pcode=patient.code where typ='I' and Bills.patno=?"),
            {patno})).trimmed();
    ChkIPDname->setText(name);
}

bool frmIndent::patientDischarged() const
{
    const QString patno = txtIPDno->text().trimmed();
    // No patient number counts as not discharged, so an indent without a patient link stays
    // editable. The flag is compared trimmed and in upper case, so "y " also counts.
    return !patno.isEmpty()
           && common::getFieldWhere(QStringLiteral("patno"), patno, QStringLiteral("bills"), QStringLiteral("discharge"))
                      .trimmed()
                      .toUpper()
                  == QLatin1String("Y");
}

void frmIndent::deleteGridRow()
{
    const int row = fg->row();
    if (row < 1 || row >= fg->rows())
        return;
    if (ui::dialogs().msgBox(QStringLiteral("You want to delete this row?"), ui::MsgButtons::YesNo, ui::MsgIcon::Question,
                             QString(), 2)
        != ui::MsgResult::Yes)
        return;
    // The grid never falls below the header and one line: with two rows the only line is emptied,
    // not removed. During entry the removed row may have been the blank last one, so that one is
    // put back when needed.
    if (fg->rows() > 2) {
        fg->removeItem(row);
        if (m_entering)
            ensureBlankRow();
    } else {
        clearLine(fg, row);
    }
    CalTot();
}

void frmIndent::blankGrid()
{
    static const char* const heads[] = {"Code", "Item Name", "Qty", "Rate", "Amt"};
    // Goes back to the header and one empty line, so a short indent shown after a long one keeps
    // none of the old lines. The headings follow the column order that the tab-separated line in
    // addAutoOrderItems also relies on.
    fg->clear();
    fg->setCols(ColCount);
    fg->setRows(2);
    fg->setFixedRows(1);
    fg->setFixedCols(0);
    for (int c = 0; c < ColCount; ++c)
        fg->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
    fg->setColWidth(ColName, 3500);
    lblTot->setText(QStringLiteral("0"));
}

void frmIndent::ensureBlankRow()
{
    // Only the code of the last row is tested, so repeated calls add at most one blank line.
    if (!fg->textMatrix(fg->rows() - 1, ColCode).trimmed().isEmpty())
        fg->setRows(fg->rows() + 1);
}

// Besides switching the boxes it works out the Edit button from the number box, m_cancelled and
// m_status. Those must be up to date before the call, which is why LoadData calls this near its
// end even when the state does not change.
void frmIndent::setEntering(bool on)
{
    m_entering = on;
    for (QWidget* w : {static_cast<QWidget*>(zuDate1), static_cast<QWidget*>(txtIndTo), static_cast<QWidget*>(IndBy),
                       static_cast<QWidget*>(ChkIPD), static_cast<QWidget*>(txtNarration)})
        w->setEnabled(on);
    txtIPDno->setEnabled(on && ChkIPD->isChecked());
    // A number can be typed only in the received views, where Enter in this box loads it.
    // Elsewhere it is set by the form.
    txtBillNo->setEnabled(!on && isView());
    // Alt+E takes the cursor to the box while an indent is entered; while
    // viewing, the box takes nothing and Alt+E is the Edit button's.
    lblIndBy->setText(on ? QStringLiteral("Ind&ented By") : QStringLiteral("Indented By"));
    lblIndBy->setBuddy(on ? IndBy : nullptr);
    Frame2->setVisible(!on);
    Frame3->setVisible(on);
    cmdAdd->setEnabled(!on);
    // A store indent can be edited only at status 0, so one shown as Approved (1) or Canceled (2)
    // has the button off. Department indents are not held back by the status, just by
    // cancellation.
    cmdEdit->setEnabled(!on && !m_cancelled && !txtBillNo->text().trimmed().isEmpty()
                        && (isDepartment() || m_status == 0));
    cmdCancelBill->setEnabled(!on);
}

// The narration, the IPD tick and the status and cancel labels are left alone here. cmdAdd_Click
// clears those itself.
void frmIndent::MakeBlank()
{
    txtBillNo->clear();
    zuDate1->setDate(QDate::currentDate());
    IndBy->clear();
    txtIndTo->clear();
    txtIPDno->clear();
    blankGrid();
    for (QLabel* l : {lblIndToName, lblBalance, lblReorder, lblMedName, ChkIPDname})
        l->clear();
}

void frmIndent::cmdAdd_Click()
{
    if (isView() || isApproved)
        return;
    // Taken before MakeBlank empties the number box, so that Cancel can return to the indent that
    // was on screen.
    m_shownBefore = txtBillNo->text().trimmed();
    m_newEntry = true;
    // The status and cancellation belong to the indent viewed before, and a new one must not
    // inherit them.
    m_status = 0;
    m_cancelled = false;
    MakeBlank();
    ChkIPD->setChecked(false);
    txtNarration->clear();
    lblStatus->clear();
    lblCancel->clear();
    setEntering(true);
    fg->setRowCol(1, ColCode);
    zuDate1->setFocus();
}

bool frmIndent::cmdEdit_Click()
{
    // The checks run from the state already in memory to those that ask the user or the database.
    // Any refusal returns false before m_newEntry or the screen is changed, so the form stays in
    // viewing.
    if (m_cancelled) {
        ui::dialogs().msgBox(QStringLiteral("This Indent has been canceled, so it can't be edit"));
        return false;
    }
    if (!common::isManagerUser(true))
        return false;
    if (isView()) {
        ui::dialogs().msgBox(QStringLiteral("Editing is not Permissible"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return false;
    }
    // Once items have been issued against the indent its lines may no longer change.
    // cmdCancelBill_Click applies the same test before cancelling.
    if (isIndentIssued(txtBillNo->text().trimmed())) {
        ui::dialogs().msgBox(QStringLiteral("Item(s) of this Indent have been issued.\nSo,it cannot be modified."),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return false;
    }
    if (isDepartment() && patientDischarged()) {
        ui::dialogs().msgBox(QStringLiteral("This patient has been discharged. So cannot modify this Indent"));
        return false;
    }
    m_newEntry = false;
    m_shownBefore = txtBillNo->text().trimmed();
    // The indent is read again so that editing starts from what is stored now. This happens before
    // entry is switched on, and a blank line is then added because LoadData makes just as many
    // rows as there are lines.
    LoadData(m_shownBefore);
    setEntering(true);
    ensureBlankRow();
    fg->setRowCol(1, ColCode);
    zuDate1->setFocus();
    return true;
}

// Turns the code typed in a row into an item line. The picker may return several items: the first
// fills this row and the others are put on new lines at the end.
void frmIndent::fillItem(int row, const QString& before)
{
    QString typed = fg->textMatrix(row, ColCode).trimmed();
    if (typed.isEmpty())
        return;
    masters::clsMediMast picker;
    masters::clsMediMast::List chosen;
    const auto item = picker.GetStoreItemByGroup(typed, nullptr, &chosen);
    // An unmatched text may still leave the line with its former item, in which case the old code
    // is put back and the name and rate stay untouched.
    if (!item && keepsItsItem(before, typed, QString())) {
        fg->setTextMatrix(row, ColCode, before);
        return;
    }
    if (!item) {
        // Kept as typed, without name or rate: the save refuses an unknown item.
        fg->setTextMatrix(row, ColName, QString());
        fg->setTextMatrix(row, ColRate, QString());
        return;
    }
    putItem(row, *item);
    // A blank last line must exist before the loop below, which writes into the last row and would
    // otherwise overwrite the item just placed.
    ensureBlankRow();
    ComputeBalanceNReorder(item->code, item->Name);
    // Counting starts at 1 because the first item is already in its row. With three items chosen
    // on row 1 of a new grid, the second goes to row 2 and the third to row 3, each followed by a
    // fresh blank line, so row 4 is left empty.
    for (int i = 1; i < chosen.size(); ++i) {
        putItem(fg->rows() - 1, chosen.at(i));
        fg->setRows(fg->rows() + 1);
    }
}

void frmIndent::putItem(int row, const masters::clsMediMast& item)
{
    // An indent to store follows the rate basis chosen for it; others the MRP.
    const double rate = tc.trimmed().compare(QLatin1String("II"), Qt::CaseInsensitive) == 0
                            ? first::getIssueRate(QString(), item.code.trimmed(), QStringLiteral("II"))
                            : vqCOMMON::getItemMrp(QString(), item.code.trimmed(), tc.trimmed());
    // The quantity and amount are not touched here: the quantity is the user's to enter, and the
    // amount follows from CalTot.
    fg->setTextMatrix(row, ColCode, item.code.trimmed());
    fg->setTextMatrix(row, ColName, item.Name.trimmed());
    // Fifteen significant digits keep the rate whole. The six that QString::number uses by default
    // would turn 12345.67 into 12345.7.
    fg->setTextMatrix(row, ColRate, QString::number(rate, 'g', 15));
}

// The balance is the sum of the store's stock movements, each multiplied by the sign from
// getStockSignSql. The join repeats the reorder quantity on every movement, so max takes it once
// where a sum would multiply it: ten movements and a level of 20 give 20, not 200.
void frmIndent::ComputeBalanceNReorder(const QString& Icode, const QString& itemname)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select storebilltr.icode, sum(storebilltr.qty * (") + vqCOMMON::getStockSignSql()
            + QStringLiteral(")) as balance, max(StoreReorder.qty) as Reorder from (storebilltr left outer join "
                             "StoreReorder on storebilltr.icode = storereorder.icode and storebilltr.gcode = "
                             "storereorder.gcode) where storebilltr.icode = ? and storebilltr.gcode = ? group by "
                             "storebilltr.icode"),
        db::CursorType::Static, db::LockType::ReadOnly, {Icode.trimmed(), gStoreGroup.trimmed()});
    // An item with no movements in this store returns no row, and both figures then show 0. In the
    // default rounding mode nearbyint sends halves to the even number, so 2.5 shows as 2 and 3.5
    // as 4.
    double balance = 0, reorder = 0;
    if (!rs.eof()) {
        balance = std::nearbyint(common::toDouble(rs.value(QStringLiteral("balance"))));
        reorder = std::nearbyint(common::toDouble(rs.value(QStringLiteral("Reorder"))));
    }
    lblMedName->setText(itemname);
    lblBalance->setText(QStringLiteral("Balance : ") + QString::number(balance));
    lblReorder->setText(QStringLiteral("Reorder : ") + QString::number(reorder));
}

void frmIndent::printIndents(bool isprveiew)
{
    // A blank form has nothing to print and is passed over without a message.
    const QString number = txtBillNo->text().trimmed();
    if (number.isEmpty())
        return;
    reports::DocPrintRequest r;
    r.docNo = number;
    r.tc = tc.trimmed();
    r.preview = isprveiew;
    // Format 1 goes to approved indents and to the IR view, and 0 to the rest, which includes RD
    // unless it is opened as approved.
    r.format = (isView() && tc.trimmed().compare(QLatin1String("IR"), Qt::CaseInsensitive) == 0) || isApproved ? 1 : 0;
    if (!reports::openDocPrint(QStringLiteral("first.printIndentDocument"), r))
        ui::dialogs().msgBox(QStringLiteral("The print of this document is not available in this version"));
}

// The rate basis of the indent's transaction code, kept as a store setting.
void frmIndent::cmdsetting_Click()
{
    QWidget* w = ui::createForm(QStringLiteral("frmRateSetting"), this);
    // Forms are created by name and come back as plain widgets, but only a dialog can be shown
    // modally. Anything else is deleted here, and deleting a null pointer does nothing.
    auto* dlg = qobject_cast<QDialog*>(w);
    if (!dlg) {
        delete w;
        return;
    }
    // Set before the dialog is shown, so that it already has the code when it opens.
    dlg->setProperty("tc", tc.trimmed());
    ui::dialogs().showModal(dlg);
    delete dlg;
}

// F10: items at or below their reorder level, each on a new line before
// the blank last line, quantity left for the user.
void frmIndent::addAutoOrderItems()
{
    const masters::clsMediMast::List items = pickAutoOrderItems(this);
    for (const masters::clsMediMast& m : items) {
        // Worked out anew for each item, since every insertion pushes the blank line down. With
        // four rows the item goes in at 3 and the blank line moves to 4, so the next goes in at 4.
        // The two tabs in a row leave the quantity cell empty.
        const int before = fg->rows() - 1;
        fg->addItem(m.code + QLatin1Char('\t') + m.Name + QLatin1Char('\t') + QLatin1Char('\t')
                        + QString::number(m.Rate, 'g', 15),
                    before);
    }
    if (!items.isEmpty())
        CalTot();
}

// Rewrites the amount of each line that has a code and shows the sum. Lines without a code are
// left out, which matches what fromScreen saves.
void frmIndent::CalTot()
{
    double total = 0;
    for (int r = 1; r < fg->rows(); ++r) {
        if (fg->textMatrix(r, ColCode).trimmed().isEmpty())
            continue;
        const double amt = common::toDouble(fg->textMatrix(r, ColQty)) * common::toDouble(fg->textMatrix(r, ColRate));
        fg->setTextMatrix(r, ColAmt, num(amt));
        // The rounded cell is added, not the exact product, so the total agrees with the amounts
        // on screen. Three lines of quantity 1 at 0.333 show 0.33 each and total 0.99, where the
        // exact products would come to 0.999.
        total += common::toDouble(fg->textMatrix(r, ColAmt));
    }
    lblTot->setText(vb::format(total, QStringLiteral("###,###,###.#0")));
}

IndentDoc frmIndent::fromScreen() const
{
    IndentDoc d;
    // Reduced to the two codes that can be entered, whatever case or spaces tc carries.
    d.tc = isDepartment() ? QStringLiteral("ID") : QStringLiteral("II");
    d.billNo = txtBillNo->text().trimmed();
    d.date = zuDate1->date();
    d.indTo = txtIndTo->text().trimmed();
    d.indBy = IndBy->text();
    // The patient number counts only while the box is ticked, so text left behind an empty tick is
    // not saved.
    d.patNo = ChkIPD->isChecked() ? txtIPDno->text().trimmed() : QString();
    d.narration = txtNarration->text();
    for (int r = 1; r < fg->rows(); ++r) {
        const QString code = fg->textMatrix(r, ColCode).trimmed();
        // Lines without a code, such as the blank last one, are skipped. Line numbers in the
        // document can therefore differ from grid rows, which the failure handling in cmdOK_Click
        // has to allow for.
        if (code.isEmpty())
            continue;
        IndentLine l;
        l.icode = code;
        l.name = fg->textMatrix(r, ColName);
        l.qty = common::toDouble(fg->textMatrix(r, ColQty));
        l.rate = common::toDouble(fg->textMatrix(r, ColRate));
        d.lines << l;
    }
    return d;
}

bool frmIndent::cmdOK_Click()
{
    if (!m_entering || m_saving)
        return false;   // one document per command, however often it is pressed
    // An unticked box drops its number, while a ticked one must have it. This is settled before
    // the save starts, so a refusal here leaves the OK button enabled.
    if (!ChkIPD->isChecked())
        txtIPDno->clear();
    if (ChkIPD->isChecked() && txtIPDno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter IPD No"));
        txtIPDno->setFocus();
        return false;
    }
    if (isApproved) {
        ui::dialogs().msgBox(QStringLiteral("Data cannot be saved after approval"));
        return false;
    }
    // Set before saveIndent so that a second press arriving while a message is open is turned away
    // by the test at the top. It is released on success and refusal alike, before either path goes
    // on.
    m_saving = true;
    cmdOK->setEnabled(false);
    // A cell may still be open when OK is pressed. Its text must reach the grid before the total
    // is worked out and the lines are collected, or the last figure typed would be missing.
    fg->commitEdit();
    CalTot();
    IndentDoc doc = fromScreen();
    const SaveOutcome out = saveIndent(doc, m_newEntry);
    m_saving = false;
    cmdOK->setEnabled(true);
    if (out.result != SaveResult::Saved) {
        // The save told its refusal once; the cursor goes where it names.
        common::LineGrid lines;
        lines.grid = fg;
        lines.codeCol = ColCode;
        // Ties saved lines to grid rows. With codes in rows 1 and 3 the second saved line stands
        // in row 3, so the line number alone would lead to the wrong row.
        lines.rowOfLine = common::LineGrid::rowsWithCode(fg, ColCode);
        // A fault in the quantity or rate leads to that cell, and any other column name to the
        // code of the line.
        lines.cellOf = [](int row, const QString& column) -> std::pair<int, int> {
            if (column == QLatin1String("qty"))
                return {row, int(ColQty)};
            if (column == QLatin1String("rate"))
                return {row, int(ColRate)};
            return {row, int(ColCode)};
        };
        common::showFailure(this, QString(), out.place, lines);
        // Without a known place the cursor goes to the grid, so the entry can be carried on from
        // the keyboard.
        if (!out.place.known())
            fg->setFocus();
        return false;
    }
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    m_newEntry = false;
    // Entry ends before the reload, because LoadData applies m_entering again. The number is taken
    // from doc, since the box was still blank when a new indent was collected.
    setEntering(false);
    LoadData(doc.billNo);
    return true;
}

// Shows a stored indent and returns whether it was found. With a blank or unknown number it
// returns before any widget is changed, so the indent on screen stays as it was.
bool frmIndent::LoadData(const QString& number)
{
    if (number.trimmed().isEmpty())
        return false;
    const QString code = tc.trimmed().toUpper();
    const bool posted = isApproved || isDepartment() || code == QLatin1String("IR");
    const std::optional<IndentDoc> doc = loadIndent(number.trimmed(), code, posted);
    if (!doc)
        return false;
    txtBillNo->setText(doc->billNo);
    zuDate1->setDate(doc->date);
    txtIndTo->setText(doc->indTo);
    IndBy->setText(doc->indBy);
    // The tick follows from whether a patient number is stored, as no separate flag is read.
    // Changing it fires the toggled handler, which opens the number box only during entry.
    ChkIPD->setChecked(!doc->patNo.isEmpty());
    txtIPDno->setText(doc->patNo);
    showPatient();
    txtNarration->setText(doc->narration);
    m_status = doc->status;
    m_cancelled = doc->cancelled;
    lblCancel->setText(m_cancelled ? QStringLiteral("This Indent is canceled") : QString());
    if (isDepartment())
        lblStatus->setText(m_cancelled ? QStringLiteral("Canceled") : QString());
    else
        lblStatus->setText(m_status == 1 ? QStringLiteral("Approved")
                                         : m_status == 2 ? QStringLiteral("Canceled") : QStringLiteral("Unapproved"));
    blankGrid();
    int row = 1;
    for (const IndentLine& l : doc->lines) {
        // blankGrid leaves one empty line, so the first item needs no new row. The second finds
        // row 2 missing and stretches the grid to three rows.
        if (row >= fg->rows())
            fg->setRows(row + 1);
        fg->setTextMatrix(row, ColCode, l.icode);
        fg->setTextMatrix(row, ColName, l.name);
        fg->setTextMatrix(row, ColQty, QString::number(l.qty));
        fg->setTextMatrix(row, ColRate, QString::number(l.rate));
        fg->setTextMatrix(row, ColAmt, num(l.amt));
        ++row;
    }
    // The panel: the last line's item for a department indent, else cleared.
    for (QLabel* l : {lblMedName, lblBalance, lblReorder})
        l->clear();
    if (isDepartment())
        for (const IndentLine& l : doc->lines)
            ComputeBalanceNReorder(l.icode, l.name);
    // CalTot rewrites the amount cells and the total from quantity and rate. The label is then set
    // from the document's own total, so these two calls must keep their order.
    CalTot();
    lblTot->setText(vb::format(doc->total(), QStringLiteral("###,###,###,###.#0")));
    showPartyName();
    // The state itself does not change here. The call brings the Edit button in line with the
    // number, status and cancellation just loaded.
    setEntering(m_entering);
    return true;
}

void frmIndent::cmdCancelBill_Click()
{
    const QString number = txtBillNo->text().trimmed();
    if (number.isEmpty()) {
        ui::dialogs().msgBox(isDepartment()
                                 ? QStringLiteral(" Mandatory field Indent No is empty hence,Unable to process request")
                                 : QStringLiteral("Mandatory field Indent No is empty hence, Unable to process request"));
        return;
    }
    // Stops only a store indent that is opened from the unapproved list and already approved. On
    // the approved form the same status is expected, and cancelling goes on.
    if (!isDepartment() && !isApproved && m_status == 1) {
        ui::dialogs().msgBox(QStringLiteral("The Indent No is already been approved, so can't be cancelled. Please, go "
                                            "to Approved Indent No and cancel Indent No  there."));
        return;
    }
    if (m_cancelled) {
        ui::dialogs().msgBox(QStringLiteral("This Indent no is already canceled"));
        return;
    }
    // Asked of the database at this moment, because items may have been issued since the indent
    // was loaded. The manager check and the confirmation come after it, so nobody is asked to
    // confirm a cancellation that would be refused.
    if (isIndentIssued(number)) {
        ui::dialogs().msgBox(QStringLiteral("Item(s) of this Indent have been issued.\nSo,it cannot be cancelled."));
        return;
    }
    if (!common::isManagerUser(true))
        return;
    // The indent is loaded again only after a confirmed cancellation, which brings the new status,
    // label and button state to the screen.
    if (first::confirmCancelIndent(number, isDepartment() ? QStringLiteral("ID") : QStringLiteral("II")))
        LoadData(number);
}

// Handles the form's keys before the base class sees them; returning true marks a key as used. The
// order of the tests matters for Enter, which has a meaning of its own in the number box of the
// received views.
bool frmIndent::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        deleteGridRow();
        return true;
    }
    // Enter walks the text boxes and never stops on a check box: a space
    // typed next would tick it instead of reaching the box after it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(isView() && txtBillNo->hasFocus())) {
        QWidget* from = QApplication::focusWidget();
        // A cell editor is passed over because the grid has its own walk for Enter. The keypad
        // modifier is masked out, since Qt sets it for the Enter key of the number pad, which
        // should act like the main one.
        if (from && !ui::isCellEditor(from) && ui::enterMovesFrom(from) && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
            // After the move, the loop steps on past check boxes. The limit of eight steps ends it
            // even if the focus keeps landing on them, and it stops sooner when the focus cannot
            // move.
            if (runtime().enterAsTab())
                for (int guard = 0; guard < 8 && qobject_cast<QCheckBox*>(QApplication::focusWidget()); ++guard)
                    if (!focusNext())
                        break;
            return true;
        }
    }
    // The narration, the items and the patient link sit on the form itself:
    // the keys take the clerk there (a disabled box, while viewing, is left).
    if (event->modifiers() == Qt::NoModifier) {
        // At most one target matches, and other keys give null and fall through to the tests
        // below.
        QWidget* to = event->key() == Qt::Key_F7    ? static_cast<QWidget*>(txtNarration)
                      : event->key() == Qt::Key_F9  ? static_cast<QWidget*>(fg)
                      : event->key() == Qt::Key_F12 ? static_cast<QWidget*>(ChkIPD)
                                                    : nullptr;
        if (to) {
            setFocusTo(to);
            return true;
        }
    }
    // Adding items makes sense only for an indent being entered, so while viewing the key goes on
    // to the base class.
    if (event->key() == Qt::Key_F10 && m_entering) {
        addAutoOrderItems();
        return true;
    }
    // Escape goes through close, so it meets the same question in closeEvent as the Exit button
    // does.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        close();
        return true;
    }
    // Reached only because the Enter test above leaves this box out. An unknown number leaves the
    // shown indent in place, and the key still counts as used.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isView() && txtBillNo->hasFocus()) {
        LoadData(txtBillNo->text());
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

void frmIndent::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open with the entry intact when mayLeaveEntry says no.
    // The entry state is passed in so that viewing and entering can be told apart.
    if (!common::mayLeaveEntry(m_entering)) {
        event->ignore();
        return;
    }
    ui::VqForm::closeEvent(event);
}

} // namespace indents
