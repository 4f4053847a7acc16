/*
 * Enters, browses, saves and deletes simple issue documents, whose header goes into StoreBill and
 * whose item lines go into StoreBillTr. The window is either browsing or in entry, and setEntry
 * switches the controls between the two. On the grid, a key opens a floating editor over the cell,
 * a validation handler checks or completes the value, and editorBack copies it into the cell and
 * moves the cursor on. Saving reads the lines back from the grid cells, so the grid is the working
 * copy of the document. The opener sets tc and ri before the first show, because loading already
 * filters by them.
 */
#include "documents/storedocs/frmissue.h"

#include "documents/storedocs/DocFrame.h"

#include "common/codelookup.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "posting/stockguard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace storedocs {

namespace {

// This red is state as well as colour: save leaves out a row whose first cell has it, and markRow
// reads it to tell delete from undelete.
const QColor kMark(255, 0, 0);

// The callers pass min or max queries, which return one row even when nothing matches. They take
// an empty result to mean not found.
QString scalarText(const QString& sql, const QVariantList& binds)
{
    return common::toText(gDbConnection->scalar(sql, binds)).trimmed();
}

} // namespace

frmissue::frmissue(QWidget* parent)
    : ui::VqForm(parent)
{
    setWindowTitle(QStringLiteral("Issue"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    TxtSno = new QLineEdit(this);
    TxtSno->setObjectName(QStringLiteral("TxtSno"));
    txtissue = new QLineEdit(this);
    txtissue->setObjectName(QStringLiteral("txtissue"));
    LBLNAME = new QLabel(this);
    LBLNAME->setObjectName(QStringLiteral("LBLNAME"));
    zud1 = new QDateEdit(QDate::currentDate(), this);
    zud1->setObjectName(QStringLiteral("zud1"));
    zud1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    txtorder = new QLineEdit(this);
    txtorder->setObjectName(QStringLiteral("txtorder"));
    head->addWidget(new QLabel(QStringLiteral("Sno."), this), 0, 0);
    head->addWidget(TxtSno, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 2);
    head->addWidget(zud1, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Issued to"), this), 1, 0);
    head->addWidget(txtissue, 1, 1);
    head->addWidget(LBLNAME, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Order No."), this), 2, 0);
    head->addWidget(txtorder, 2, 1);
    fg1 = new ui::FlexGrid(this);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    top->addWidget(fg1, 1);
    auto* hint = new QLabel(QStringLiteral("F6-To Delete a particular row of the grid"), this);
    hint->setObjectName(QStringLiteral("Label4"));
    top->addWidget(hint);
    txtgrid = new QLineEdit(this);
    txtgrid->setObjectName(QStringLiteral("txtgrid"));
    txtgrid->hide();
    zuTgrid = new controls::zuTextBox(this);
    zuTgrid->setObjectName(QStringLiteral("zuTgrid"));
    zuTgrid->setNumeric(true, 3);
    zuTgrid->hide();

    // The frame gets a function, not a value, so it sees the current m_entry each time it asks. It
    // has to exist before setEntry is called, which goes through it.
    m_frame = new DocFrame(this, [this] { return m_entry; });
    browse = m_frame->addRow("browse", {{"cmdAdd", QStringLiteral("&Add"), [this] { cmdAdd_Click(); }},
                                        {"cmdBAck", QStringLiteral("&Back"), [this] { MoveData(true); }},
                                        {"cmdNext", QStringLiteral("&Next"), [this] { MoveData(false); }},
                                        {"cmdEdit", QStringLiteral("&Edit"), [this] { cmdEdit_Click(); }},
                                        {"cmdList", QStringLiteral("&List"), [this] { cmdList_Click(); }},
                                        {"cmdDelete", QStringLiteral("&Delete"), [this] { cmdDelete_Click(); }},
                                        {"cmdExit", QStringLiteral("E&xit"), [this] { close(); }}});
    top->addWidget(browse);
    entry = m_frame->addRow("entry", {{"cmdOK", QStringLiteral("&OK"), [this] { cmdOK_Click(); }},
                                      {"cmdCancel", QStringLiteral("&Cancel"), [this] { cmdCancel_Click(); }}});
    top->addWidget(entry);
    entry->hide();

    // The heading row and the name column take no editor, since the name is filled in from the
    // code. Quantity opens the numeric editor; code and batch share the text one.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        if (fg1->row() < 1 || fg1->col() == 1)
            return;
        common::editGridCell(*fg1, fg1->col() == 3 ? static_cast<QWidget*>(zuTgrid) : txtgrid, key);
    });
    // Focus returning to the grid is what ends an edit: the open editor's value is stored at that
    // moment.
    onGotFocus(fg1, [this] { editorBack(); });
    // The text editor also serves the batch column, which is accepted as typed; only column 0 is
    // looked up. The chosen code is put back into the editor, so editorBack later stores that code
    // and not the text first typed. The name goes straight into column 1.
    onValidate(txtgrid, [this](bool&) {
        if (fg1->col() != 0)
            return;
        QString code = common::lookupTextCode(txtgrid->text(), {QStringLiteral("MediMast"), QStringLiteral("code"),
                                                                QStringLiteral("select * from MediMast"),
                                                                QStringLiteral("name"), QString(),
                                                                QStringLiteral("Search form")});
        txtgrid->setText(code);
        fg1->setTextMatrix(fg1->row(), 1, scalarText(QStringLiteral("select max(name) from MediMast where code = ?"),
                                                     {code}));
    });
    // A refused quantity sets cancel, so the editor's value is not accepted.
    onValidate(zuTgrid, [this](bool& cancel) { cancel = !checkQuantity(fg1->row(), zuTgrid->value()); });
    // A blank code skips the lookup but still runs through to the label, which then empties too. A
    // code without a name in CLIENT is shown in place of the name.
    onLostFocus(txtissue, [this] {
        QString code = txtissue->text().trimmed();
        if (!code.isEmpty())
            code = common::lookupTextCode(code, {QStringLiteral("CLIENT"), QStringLiteral("CODE"),
                                                 QStringLiteral("SELECT * FROM CLIENT"), QStringLiteral("NAME"),
                                                 QString(), QStringLiteral("Search form")});
        txtissue->setText(code);
        const QString name = scalarText(QStringLiteral("select max(name) from CLIENT where code = ?"), {code});
        LBLNAME->setText(name.isEmpty() ? code : name);
    });
}

// The opening runs on the first show only; hiding and showing the window again keeps what is on
// screen.
void frmissue::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
}

// The two stock settings are read once here and hold for the life of the window; checkQuantity
// uses them for each quantity. Browsing mode is set before the first document is brought up.
void frmissue::Form_Load()
{
    m_loaded = true;
    gridload();
    m_warnMode = common::getTuningValue(QStringLiteral("syimwarn"), QStringLiteral("N")).trimmed().toUpper();
    m_reorder = common::getTuningValue(QStringLiteral("syimreord"), QString()).trimmed().toUpper() == QLatin1String("Y");
    setEntry(false);
    showFirst();
}

// Empties the grid to the heading and one blank row. The column order set here (code 0, name 1,
// batch 2, quantity 3) is used by number throughout the class, so a change here must be made in
// the editors, save and LoadData as well.
void frmissue::gridload()
{
    fg1->clear();
    fg1->setRows(2);
    fg1->setCols(4);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    static const struct { const char* head; int width; } cols[4] = {
        {"Item Code", 1500}, {"Item Name", 3000}, {"Batch No", 1500}, {"Quantity", 1500}};
    for (int c = 0; c < 4; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].head));
        fg1->setColWidth(c, cols[c].width);
    }
}

void frmissue::blank()
{
    TxtSno->clear();
    txtissue->clear();
    LBLNAME->clear();
    txtorder->clear();
    zud1->setDate(QDate::currentDate());
    gridload();
}

// Set m_newEntry before calling this: the document number can be typed only in a new entry, and
// stays locked while an existing document is edited.
void frmissue::setEntry(bool on)
{
    m_entry = on;
    m_frame->showEntry(on);
    for (QWidget* w : {static_cast<QWidget*>(txtissue), static_cast<QWidget*>(txtorder), static_cast<QWidget*>(zud1),
                       static_cast<QWidget*>(fg1)})
        w->setEnabled(on);
    TxtSno->setEnabled(on && m_newEntry);
}

// With no document of this tc the screen is left as it stands.
void frmissue::showFirst()
{
    const QString first = scalarText(QStringLiteral("select min(billno) from StoreBill where tc = ?"), {tc});
    if (!first.isEmpty()) {
        TxtSno->setText(first);
        LoadData();
    }
}

// The order matters: the number on screen is remembered before blank clears it, so that Cancel can
// return to it, and the proposed number is filled in after blank.
void frmissue::cmdAdd_Click()
{
    m_newEntry = true;
    m_prev = TxtSno->text();
    blank();
    setEntry(true);
    TxtSno->setText(proposeSimpleIssueNo(tc));
    setFocusTo(TxtSno);
}

void frmissue::cmdEdit_Click()
{
    if (TxtSno->text().trimmed().isEmpty())
        return;
    m_newEntry = false;
    m_prev = TxtSno->text();
    setEntry(true);
}

// Drops the entry by reading the remembered document again from the database, which also undoes
// edits to an existing one. When there was no document before the entry, the first one is shown,
// if any.
void frmissue::cmdCancel_Click()
{
    m_newEntry = false;
    setEntry(false);
    if (!m_prev.trimmed().isEmpty()) {
        TxtSno->setText(m_prev);
        LoadData();
    } else {
        blank();
        showFirst();
    }
}

void frmissue::cmdList_Click()
{
    common::LookupArgs a;
    a.value = QStringLiteral("XX");
    a.codeColumn = QStringLiteral("BILLNO");
    a.table = QStringLiteral("StoreBILL");
    // The list query is passed as plain text without bound values, so quotes in tc are doubled up
    // by hand.
    a.listQuery = QStringLiteral("select billno, storedate from StoreBILL where TC='") + common::escapeQuotes(tc)
                  + QStringLiteral("'");
    a.order = QStringLiteral("BILLNO");
    a.extraCondition = QStringLiteral("1=0");
    a.caption = QStringLiteral("Search form");
    const QString chosen = common::lookupCode(a);
    if (!chosen.isEmpty()) {
        TxtSno->setText(chosen);
        LoadData();
    }
}

void frmissue::cmdOK_Click()
{
    // One save per command: a repeated click or key while saving makes nothing.
    if (m_entry)
        m_frame->saveOnce([this] { save(); });
}

void frmissue::save()
{
    // A value still in an open editor is not in the grid yet; without this call the line would be
    // saved with the old cell content.
    editorBack();
    SimpleIssue doc;
    doc.billNo = TxtSno->text().trimmed();
    doc.tc = tc;
    doc.ri = ri;
    doc.account = txtissue->text();
    doc.date = zud1->date();
    doc.orderNo = txtorder->text();
    // Batches are kept only where the store shows a batch field.
    const bool keepBatch = !common::getTuningValue(QStringLiteral("syiscodefl1"), QString()).trimmed().isEmpty();
    QList<SimpleIssueLine> lines;
    for (int r = 1; r < fg1->rows(); ++r) {
        // Rows without an item code are passed over, which covers the blank row kept at the end,
        // and so are rows marked red. With item A, a red item B and the blank row, one line is
        // saved.
        if (fg1->textMatrix(r, 0).trimmed().isEmpty() || fg1->cellBackColorAt(r, 0) == kMark)
            continue;
        lines.append({fg1->textMatrix(r, 0).trimmed(), keepBatch ? fg1->textMatrix(r, 2).trimmed() : QString(),
                      common::toDouble(fg1->textMatrix(r, 3))});
    }
    // A save can fail by returning a text or by throwing; both end in the same message, and an
    // empty text means it succeeded.
    QString failure;
    try {
        failure = saveSimpleIssue(doc, lines, m_newEntry);
    } catch (const vb::Error& e) {
        failure = e.description();
    }
    if (!failure.isEmpty()) {
        // The entry stays on screen to be put right.
        ui::dialogs().msgBox(failure, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Entries saved"));
    m_newEntry = false;
    setEntry(false);
    // Reading the document back rebuilds the grid from the stored lines, so rows left out of the
    // save disappear from view.
    LoadData();
}

void frmissue::cmdDelete_Click()
{
    if (TxtSno->text().trimmed().isEmpty())
        return;
    if (ui::dialogs().msgBox(QStringLiteral("ARE U SURE U WANT TO DELETE THE DATA"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::None, QString(), 2)
        != ui::MsgResult::Yes)
        return;
    try {
        deleteSimpleIssue(TxtSno->text(), tc);
    } catch (const posting::StockRefused& e) {
        // Rolled back: the stock issued since is still needed.
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Information);
        // A refused delete leaves the document on screen unchanged.
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("RECORDS DELETED"));
    // The deleted number is cleared first, so the move that follows does not search from it.
    blank();
    MoveData(false);
}

// Steps to the nearest number on either side within the same tc, so gaps do not matter: with 3, 5
// and 9 stored and 5 on screen, back finds 3 and next finds 9. At either end the current document
// stays on screen.
void frmissue::MoveData(bool before)
{
    const QString sql = before ? QStringLiteral("select max(billno) from StoreBill where billno < ? and tc = ?")
                               : QStringLiteral("select min(billno) from StoreBill where billno > ? and tc = ?");
    const QString found = scalarText(sql, {TxtSno->text().trimmed(), tc});
    if (found.isEmpty()) {
        ui::dialogs().msgBox(before ? QStringLiteral("THIS IS THE FIRST RECORD") : QStringLiteral("THIS IS THE LAST RECORD"));
        return;
    }
    // blank also clears the number, so the number found is set after it.
    blank();
    TxtSno->setText(found);
    LoadData();
}

// Loads the document whose number stands in TxtSno, so callers fill that box first. An unknown
// number returns before anything on screen is changed.
void frmissue::LoadData()
{
    const QString number = TxtSno->text().trimmed();
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select acode, storedate, pbillno from StoreBill where billno = ? and tc = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {number, tc});
    if (rs.eof())
        return;
    txtissue->setText(common::toText(rs.value(0)).trimmed());
    const QString name = scalarText(QStringLiteral("select max(name) from CLIENT where code = ?"), {txtissue->text()});
    LBLNAME->setText(name.isEmpty() ? txtissue->text() : name);
    zud1->setDate(rs.value(1).toDateTime().date());
    txtorder->setText(common::toText(rs.value(2)).trimmed());
    gridload();
    // The outer join keeps a line whose item is no longer in MediMast; it shows with its code and
    // an empty name.
    db::Recordset lines = gDbConnection->openRecordset(
        QStringLiteral("select StoreBillTr.icode, MediMast.name, StoreBillTr.codefld1, StoreBillTr.qty from StoreBillTr "
                       "left outer join MediMast on MediMast.code = StoreBillTr.icode where billno = ? and tc = ? and "
                       "RI = ? order by sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {number, tc, ri});
    int r = 1;
    for (; !lines.eof(); lines.moveNext(), ++r) {
        fg1->setTextMatrix(r, 0, common::toText(lines.value(0)).trimmed());
        fg1->setTextMatrix(r, 1, common::toText(lines.value(1)).trimmed());
        fg1->setTextMatrix(r, 2, common::toText(lines.value(2)).trimmed());
        // Fifteen digits keep the quantity whole when it is read back on save; the default of six
        // would turn 1234567 into 1.23457e+06.
        fg1->setTextMatrix(r, 3, QString::number(common::toDouble(lines.value(3)), 'g', 15));
        // One row is added per line, so a blank one always follows for the next item: three lines
        // give five rows, heading included.
        fg1->setRows(fg1->rows() + 1);
    }
}

// Returns false to refuse the quantity. With balance 10 and reorder level 4, a quantity of 12 is
// refused under E and put to the user under W, while any other mode lets it pass. A quantity of 7
// leaves 3, below 4, so with the reorder setting on a notice appears but the quantity is still
// accepted. An item not found counts as balance 0 and reorder level 0.
bool frmissue::checkQuantity(int row, double qty)
{
    double balance = 0, reorder = 0;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select balance, reorder from MediMast where code = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {fg1->textMatrix(row, 0).trimmed()});
    if (!rs.eof()) {
        balance = common::toDouble(rs.value(0));
        reorder = common::toDouble(rs.value(1));
    }
    bool asked = false;
    if (m_warnMode == QLatin1String("W") && qty > balance) {
        asked = true;
        if (ui::dialogs().msgBox(QStringLiteral("The Issue quanity is greater than stock,  Do you want to continue"),
                                 ui::MsgButtons::YesNo)
            == ui::MsgResult::No)
            return false;
    } else if (m_warnMode == QLatin1String("E") && qty > balance) {
        ui::dialogs().msgBox(QStringLiteral("The Issue quanity is greater than stock"));
        return false;
    }
    // The reorder notice is left out when the user has just agreed to exceed the stock, so one
    // quantity does not bring two messages.
    if (m_reorder && !asked && balance - qty < reorder)
        ui::dialogs().msgBox(QStringLiteral("The Issue quanity is greater than reorder level"));
    return true;
}

// Toggles the deletion mark on the current row after a question. The row and its values stay in
// the grid, so the mark can be taken off again until the save leaves the row out.
void frmissue::markRow()
{
    const int r = fg1->row();
    if (r < 1)
        return;
    const bool marked = fg1->cellBackColorAt(r, fg1->col()) == kMark;
    if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to ") + (marked ? QStringLiteral("Undelete")
                                                                                    : QStringLiteral("Delete"))
                                 + QStringLiteral(" this record"),
                             ui::MsgButtons::YesNo, ui::MsgIcon::None, QString(), 2)
        != ui::MsgResult::Yes)
        return;
    // The whole row is painted because save tests column 0, while the test above looks at
    // whichever column the cursor is in.
    for (int c = 0; c < fg1->cols(); ++c)
        fg1->setCellBackColorAt(r, c, marked ? QColor(Qt::white) : kMark);
}

// Stores the open editor's value in the current cell, then moves the cursor from code to batch,
// batch to quantity, and quantity to the code of the next row. Without a visible editor it does
// nothing, so it can be called on every grid focus and before a save.
void frmissue::editorBack()
{
    QWidget* shown = txtgrid->isVisible() ? static_cast<QWidget*>(txtgrid)
                                          : zuTgrid->isVisible() ? static_cast<QWidget*>(zuTgrid) : nullptr;
    if (!shown)
        return;
    const int r = fg1->row(), c = fg1->col();
    fg1->setTextMatrix(r, c, shown == txtgrid ? txtgrid->text() : QString::number(zuTgrid->value(), 'g', 15));
    shown->hide();
    // Filling the last row adds another, so the move to r + 1 below has a row to land on: in a new
    // grid of two rows, a value in row 1 makes it three.
    if (r == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    if (c == 0)
        fg1->setCol(2);
    else if (c == 2)
        fg1->setCol(3);
    else if (c == 3)
        fg1->setRowCol(r + 1, 0);
}

bool frmissue::formKeyDown(QKeyEvent* event)
{
    // F6 marks a row only while the grid itself has the focus; in an editor or a header field it
    // takes the base form's handling.
    if (event->key() == Qt::Key_F6 && !fg1->hasFocus())
        return ui::VqForm::formKeyDown(event);
    DocFrame::Keys keys;
    keys.deleteRow = [this] { markRow(); };
    // The frame gets the key first, and the base form sees only what the frame did not take.
    return m_frame->key(event, keys) || ui::VqForm::formKeyDown(event);
}

} // namespace storedocs
