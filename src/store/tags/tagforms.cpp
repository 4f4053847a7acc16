/*
 * Builds two dialogs around a grid of tag codes: one picks the tags of a document line, the other
 * browses and records returns of used medicine. A code put into a grid cell fires itemChanged,
 * which leads to checkCell; that asks the first:: functions for a verdict and either blanks the
 * cell or keeps it and opens a new row. Code that fills the grid itself raises m_filling first, so
 * its own writes are not taken for typing. The choice dialog writes back to the caller's list on
 * OK, while the return dialog hands a whole document to saveUsedReturn and then shows what was
 * stored.
 */
#include "store/tags/tagforms.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "store/tags/usedreturn.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace store {

namespace {
// The parent must already have its layout, since the button is added through parent->layout();
// both constructors therefore call setLayout first.
QPushButton* addButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so without this Enter in a field or grid cell
    // could press one of them.
    b->setAutoDefault(false);
    parent->layout()->addWidget(b);
    return b;
}

// A cell that was never filled has no item in a QTableWidget, so it reads as empty text.
QString cellText(const QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* i = g->item(row, col);
    return i ? i->text() : QString();
}

// Both branches make the table emit itemChanged, for a new item as well as a changed text. Callers
// that only fill the grid must hold m_filling; the typeTag methods leave it down because they want
// the check to run.
void setCell(QTableWidget* g, int row, int col, const QString& text)
{
    if (QTableWidgetItem* i = g->item(row, col))
        i->setText(text);
    else
        g->setItem(row, col, new QTableWidgetItem(text));
}

// Asks before a row is blanked; the row stays, emptied and painted red.
bool blankRowAfterAsking(QTableWidget* g, int firstCol)
{
    const int row = g->currentRow();
    if (row < 0)
        return false;
    if (ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, {}, 2)
        != ui::MsgResult::Yes)
        return false;
    for (int c = firstCol; c < g->columnCount(); ++c) {
        // setCell comes first because it creates a missing item, which the next line dereferences.
        // Writing and painting both fire itemChanged, so the callers raise m_filling around this
        // function.
        setCell(g, row, c, QString());
        g->item(row, c)->setBackground(Qt::red);
    }
    return true;
}

// Collects the trimmed, non-blank codes of column 0 in row order, duplicates included. With rows
// "A1", "", " B2 " and skipRow 0 the result is just "B2"; a skipRow of -1 matches no row and so
// leaves none out.
QStringList tagColumn(const QTableWidget* g, int skipRow)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        if (r != skipRow && !cellText(g, r, 0).trimmed().isEmpty())
            out << cellText(g, r, 0).trimmed();
    return out;
}
} // namespace

// ---- tag choice ----

frmSelectTagCode::frmSelectTagCode(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmSelectTagCode"));
    setWindowTitle(QStringLiteral("Select Tag"));
    fg1 = new QTableWidget(0, 1, this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setHorizontalHeaderLabels({QStringLiteral("Code")});
    // Integer division: 1700 / 15 gives a column of 113 pixels.
    fg1->setColumnWidth(0, 1700 / 15);
    txtReason = new QLineEdit(this);
    txtReason->setObjectName(QStringLiteral("txtReason"));
    auto* buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    cmdOk = addButton(buttons, "cmdOk", QStringLiteral("OK"));
    cmdCancel = addButton(buttons, "cmdCancel", QStringLiteral("Cancel"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(fg1, 1);
    auto* remarks = new QHBoxLayout;
    remarks->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    remarks->addWidget(txtReason, 1);
    root->addLayout(remarks);
    root->addWidget(buttons);
    connect(fg1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) { checkCell(i); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Cancel closes without touching Coll, so edits in the grid are dropped.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the grid from the entries of Coll whose item and batch match in key form, so case and
// outer blanks do not matter. It ends with one empty row for the next code, which checkCell relies
// on to decide when to add another. m_filling keeps the codes already chosen from being checked as
// if newly typed.
void frmSelectTagCode::loadOnce()
{
    m_filling = true;
    fg1->setRowCount(0);
    if (Coll)
        for (const clsTagItem& t : *Coll)
            if (first::tagKey(t.Icode) == first::tagKey(Icode) && first::tagKey(t.BatchNo) == first::tagKey(BatchNo)) {
                fg1->insertRow(fg1->rowCount());
                setCell(fg1, fg1->rowCount() - 1, 0, t.TagNo);
            }
    fg1->insertRow(fg1->rowCount());
    setCell(fg1, fg1->rowCount() - 1, 0, QString());
    m_filling = false;
}

void frmSelectTagCode::checkCell(QTableWidgetItem* item)
{
    if (m_filling || !item || item->column() != 0)
        return;
    const QString typed = item->text();
    if (typed.trimmed().isEmpty())
        return;
    // The other rows of the grid and the document's other lines are chosen already.
    QStringList elsewhere = tagColumn(fg1, item->row());
    if (Coll)
        elsewhere += first::tagsOfOtherLines(*Coll, Icode, BatchNo);
    const first::TagCheck check = first::checkTagChoice(typed, Icode, BatchNo, tc, currentSno, docTc, elsewhere);
    // Clearing the cell or adding a row below would fire itemChanged again and re-enter this
    // method.
    m_filling = true;
    if (!check.accepted()) {
        ui::dialogs().msgBox(check.found ? check.message : first::kNoSuchTag, ui::MsgButtons::OK);
        item->setText(QString());
    } else if (item->row() == fg1->rowCount() - 1) {
        fg1->insertRow(fg1->rowCount());
        setCell(fg1, fg1->rowCount() - 1, 0, QString());
        fg1->setCurrentCell(fg1->rowCount() - 1, 0);
    }
    m_filling = false;
}

// Adds rows until the index exists, so row 3 in a grid of one row makes it four. The write then
// runs checkCell before setCell returns, and a refused code has already been blanked when this
// method ends.
void frmSelectTagCode::typeTag(int row, const QString& code)
{
    prepare();
    while (fg1->rowCount() <= row)
        fg1->insertRow(fg1->rowCount());
    fg1->setCurrentCell(row, 0);
    setCell(fg1, row, 0, code);
}

QStringList frmSelectTagCode::codes() const
{
    return tagColumn(fg1, -1);
}

// The row is emptied, not removed. codes() skips blank rows, so the tag leaves Coll when OK is
// pressed and not before.
void frmSelectTagCode::deleteCurrentRow()
{
    m_filling = true;
    blankRowAfterAsking(fg1, 0);
    m_filling = false;
}

// Replaces the line's whole set of tags with the grid's codes, so an empty grid clears the line.
// Coll is updated before accept(), which ends the modal run and returns control to the opener.
void frmSelectTagCode::cmdOK_Click()
{
    if (Coll)
        first::replaceLineTags(*Coll, Icode, BatchNo, tc, codes());
    accept();
}

// Escape acts like Cancel and leaves Coll unchanged.
bool frmSelectTagCode::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (e->key() == Qt::Key_F6) {
        deleteCurrentRow();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

// ---- return of used medicine ----

namespace {
// The tag has to stay column 0, because tagColumn reads that column by number.
enum { kTag = 0, kItem = 1, kName = 2, kBatch = 3 };
}

frmReturnEmptyvoil::frmReturnEmptyvoil(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmReturnEmptyvoil"));
    setWindowTitle(QStringLiteral("Return Empty Medicine"));
    txtserialno = new QLineEdit(this);
    txtserialno->setObjectName(QStringLiteral("txtserialno"));
    txtserialno->setReadOnly(true);
    zudate = new QDateEdit(this);
    zudate->setObjectName(QStringLiteral("zudate"));
    zudate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    txtuser = new QLineEdit(this);
    txtuser->setObjectName(QStringLiteral("txtuser"));
    txtuser->setReadOnly(true);
    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(200);
    fg1 = new QTableWidget(0, 4, this);
    fg1->setObjectName(QStringLiteral("fg1"));
    gridcolno();
    Frame2 = new QWidget(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setLayout(new QHBoxLayout);
    cmdAdd = addButton(Frame2, "cmdAdd", QStringLiteral("&Add"));
    cmdBack = addButton(Frame2, "cmdBAck", QStringLiteral("&Back"));
    cmdNext = addButton(Frame2, "cmdNext", QStringLiteral("&Next"));
    cmdList = addButton(Frame2, "cmdList", QStringLiteral("&List"));
    cmdExit = addButton(Frame2, "cmdExit", QStringLiteral("E&xit"));
    Frame3 = new QWidget(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setLayout(new QHBoxLayout);
    cmdOK = addButton(Frame3, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = addButton(Frame3, "cmdCancel", QStringLiteral("&Cancel"));
    // The form starts in browsing mode. Frame2 holds the browsing buttons and Frame3 those of an
    // entry in progress; they are swapped by Add, Cancel and a successful OK.
    Frame3->hide();

    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("S No"), this));
    head->addWidget(txtserialno);
    head->addWidget(new QLabel(QStringLiteral("Date"), this));
    head->addWidget(zudate);
    head->addWidget(new QLabel(QStringLiteral("User"), this));
    head->addWidget(txtuser);
    root->addLayout(head);
    root->addWidget(fg1, 1);
    auto* remarks = new QHBoxLayout;
    remarks->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    remarks->addWidget(txtRemarks, 1);
    root->addLayout(remarks);
    root->addWidget(Frame2);
    root->addWidget(Frame3);
    resize(640, 420);

    connect(fg1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) { checkCell(i); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Resets the grid to its headings and one blank row. clear() drops the headings along with the
// cells, so they are set again each time. The method ends with m_filling down, whatever it was
// before, so a caller that goes on filling must raise the flag after this call.
void frmReturnEmptyvoil::gridcolno()
{
    m_filling = true;
    fg1->clear();
    fg1->setColumnCount(4);
    fg1->setRowCount(1);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Tag Code"), QStringLiteral("Item Code"), QStringLiteral("Item Name"),
                                    QStringLiteral("Batch No")});
    const int widths[] = {1200, 1200, 2000, 1500};
    for (int c = 0; c < 4; ++c) {
        // Integer division again: the widths come to 80, 80, 133 and 100 pixels.
        fg1->setColumnWidth(c, widths[c] / 15);
        setCell(fg1, 0, c, QString());
        if (c != kTag)
            fg1->item(0, c)->setFlags(fg1->item(0, c)->flags() & ~Qt::ItemIsEditable);
    }
    m_filling = false;
}

// Switching the edit triggers off stops the user from opening a cell, but writes from code still
// go through. That lets LoadData fill the grid while browsing.
void frmReturnEmptyvoil::enableEditing(bool en)
{
    zudate->setEnabled(en);
    txtRemarks->setReadOnly(!en);
    fg1->setEditTriggers(en ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void frmReturnEmptyvoil::blank()
{
    txtserialno->clear();
    txtuser->clear();
    txtRemarks->clear();
    // The date comes from the server, not from the workstation's clock.
    zudate->setDate(common::getServerDate().date());
    gridcolno();
}

// The form is locked and blanked first, so it shows an empty document when there is no number to
// load. A number set in Sbillno takes precedence over the first stored one.
void frmReturnEmptyvoil::loadOnce()
{
    enableEditing(false);
    blank();
    if (!Sbillno.trimmed().isEmpty()) {
        LoadData(Sbillno.trimmed());
        return;
    }
    const QStringList numbers = first::usedReturnNumbers();
    if (!numbers.isEmpty())
        LoadData(numbers.first());
}

// Shows one stored document. When the number is not found, the four header fields keep what they
// showed, while the grid is reset in either case.
void frmReturnEmptyvoil::LoadData(const QString& number)
{
    first::UsedReturnDoc doc;
    const bool found = first::loadUsedReturn(number, doc);
    if (found) {
        txtserialno->setText(doc.number);
        txtRemarks->setText(doc.remarks);
        txtuser->setText(doc.user);
        zudate->setDate(doc.date);
    }
    gridcolno();
    // Must follow gridcolno(), which lowers the flag. Otherwise each stored code would go through
    // checkCell, whose check refuses tags that already have a used return, and the row would be
    // blanked.
    m_filling = true;
    for (const first::UsedReturnLine& l : doc.lines) {
        // The last row is the blank one, so each line fills it and then appends a new blank row.
        // Two lines end as rows 0 and 1 filled and row 2 empty.
        const int row = fg1->rowCount() - 1;
        setCell(fg1, row, kTag, l.tagCode);
        setCell(fg1, row, kItem, l.icode);
        setCell(fg1, row, kName, l.itemName);
        setCell(fg1, row, kBatch, l.batchNo);
        fg1->insertRow(fg1->rowCount());
        for (int c = 0; c < 4; ++c)
            setCell(fg1, fg1->rowCount() - 1, c, QString());
    }
    m_filling = false;
}

void frmReturnEmptyvoil::checkCell(QTableWidgetItem* item)
{
    if (m_filling || !item || item->column() != kTag)
        return;
    const int row = item->row();
    // The item, name and batch are wiped before the code is judged, so an emptied or refused code
    // leaves no details of the previous tag beside it.
    m_filling = true;
    for (int c = kItem; c <= kBatch; ++c)
        setCell(fg1, row, c, QString());
    m_filling = false;
    const QString typed = item->text();
    if (typed.trimmed().isEmpty())
        return;
    // The row itself is left out, or the code would be found among those already chosen.
    const first::TagCheck check = first::checkUsedReturnTag(typed, tagColumn(fg1, row));
    m_filling = true;
    if (!check.accepted()) {
        ui::dialogs().msgBox(check.found ? check.message : first::kNoSuchTag, ui::MsgButtons::OK);
        item->setText(QString());
    } else {
        // A missing name does not refuse the tag; the name cell just stays empty.
        const QVariant name = gDbConnection->scalar(QStringLiteral("select name from MediMast where code = ?"), {check.icode});
        setCell(fg1, row, kItem, check.icode);
        setCell(fg1, row, kName, name.isNull() ? QString() : common::toText(name));
        setCell(fg1, row, kBatch, check.batchNo);
        if (row == fg1->rowCount() - 1) {
            fg1->insertRow(fg1->rowCount());
            for (int c = 0; c < 4; ++c)
                setCell(fg1, fg1->rowCount() - 1, c, QString());
            fg1->setCurrentCell(fg1->rowCount() - 1, kTag);
        }
    }
    m_filling = false;
}

// Writes through setCell, so checkCell runs at once and fills or blanks the row before this
// returns. The edit triggers do not hold it back.
void frmReturnEmptyvoil::typeTag(int row, const QString& code)
{
    while (fg1->rowCount() <= row)
        fg1->insertRow(fg1->rowCount());
    fg1->setCurrentCell(row, kTag);
    setCell(fg1, row, kTag, code);
}

void frmReturnEmptyvoil::deleteCurrentRow()
{
    m_filling = true;
    blankRowAfterAsking(fg1, kTag);
    m_filling = false;
}

void frmReturnEmptyvoil::cmdAdd_Click()
{
    // Taken before blank() clears the number; Cancel uses it to return to the document that was on
    // screen.
    m_shownAtAdd = txtserialno->text().trimmed();
    blank();
    Frame3->show();
    Frame2->hide();
    // Has to come after blank(), which empties the user field.
    txtuser->setText(gUserName);
    enableEditing(true);
    setFocusTo(zudate);
}

// Drops the entry and reloads the document shown before Add. If none was shown, the form stays
// blank.
void frmReturnEmptyvoil::cmdCancel_Click()
{
    Frame3->hide();
    Frame2->show();
    blank();
    if (!m_shownAtAdd.isEmpty())
        LoadData(m_shownAtAdd);
    enableEditing(false);
    setFocusTo(cmdAdd);
}

void frmReturnEmptyvoil::cmdOK_Click()
{
    first::UsedReturnDoc doc;
    doc.date = zudate->date();
    doc.user = txtuser->text().trimmed();
    doc.remarks = txtRemarks->text();
    // Every row is handed over as it stands, including the blank entry row and rows emptied by F6;
    // sorting those out is left to saveUsedReturn.
    for (int r = 0; r < fg1->rowCount(); ++r)
        doc.lines << first::UsedReturnLine{cellText(fg1, r, kTag), cellText(fg1, r, kItem), cellText(fg1, r, kName),
                                           cellText(fg1, r, kBatch)};
    // On failure the form stays in entry mode with all that was typed, so the user can correct it
    // and press OK again.
    if (!first::saveUsedReturn(doc)) {
        setFocusTo(fg1);
        return;
    }
    // The number was not set here before saving, so it is saveUsedReturn that has to put it into
    // doc. Loading by it replaces the typed rows with the stored ones.
    LoadData(doc.number);
    Frame3->hide();
    Frame2->show();
    enableEditing(false);
    setFocusTo(cmdAdd);
}

// Steps from the number on screen, with ">" for the next document and "<" for the one before. An
// empty answer means the end was reached: the user is told and the current document stays.
void frmReturnEmptyvoil::moveData(const QString& op)
{
    const QString next = first::neighbourUsedReturn(txtserialno->text().trimmed(), op);
    if (next.isEmpty()) {
        ui::dialogs().msgBox(op == QLatin1String(">") ? QStringLiteral("This is the last record")
                                                      : QStringLiteral("This is the first record"),
                             ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    LoadData(next);
}

void frmReturnEmptyvoil::cmdBack_Click() { moveData(QStringLiteral("<")); }
void frmReturnEmptyvoil::cmdNext_Click() { moveData(QStringLiteral(">")); }

void frmReturnEmptyvoil::cmdList_Click()
{
    common::LookupArgs a;
    a.value = QStringLiteral("~~~~");   // matches no number, so the list opens
    a.codeColumn = QStringLiteral("StoreBillno");
    // The store group goes into the SQL as quoted text, so it is escaped first. The list query and
    // the extra condition repeat the same filter and must be changed together, or the list and the
    // lookup would cover different documents.
    a.table = QStringLiteral("Store_Returnmast");
    a.listQuery = QStringLiteral("select StoreBillno, Vdate from Store_Returnmast where tc = 'RB' and gcode = ")
                  + (QLatin1Char('\'') + common::sqlEscape(gStoreGroup) + QLatin1Char('\''));
    a.order = QStringLiteral("StoreBillno");
    a.orders = QStringLiteral("StoreBillno");
    a.extraCondition = QStringLiteral("tc = 'RB' and gcode = ") + (QLatin1Char('\'') + common::sqlEscape(gStoreGroup) + QLatin1Char('\''));
    a.caption = QStringLiteral("Choose The Return empty voile");
    const QString chosen = common::lookupCode(a).trimmed();
    if (chosen.isEmpty()) {
        txtserialno->clear();
        gridcolno();
        return;
    }
    // Set here because LoadData leaves the number field alone when it finds nothing.
    txtserialno->setText(chosen);
    LoadData(chosen);
}

bool frmReturnEmptyvoil::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // F6 works just while Frame3 is visible, that is during an entry. Blanking a row is done from
    // code, so the switched-off edit triggers would not protect a stored document on screen.
    if (e->key() == Qt::Key_F6 && Frame3->isVisible()) {
        deleteCurrentRow();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace store
