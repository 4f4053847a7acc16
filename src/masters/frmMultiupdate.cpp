/*
 * Lets the clerk edit many rows of one table in a grid and saves the changed rows in a single
 * transaction. loadOnce has LoadGrid build a select from fldcoll, TabName, WhereClause and
 * currorder, so these must be set before it runs. The grid gets an extra last column of zero
 * width, and an accepted edit puts a Y there; that mark ties editing to saving. A value passes
 * runCheck when its editor closes and again, through checkRows, when OK is pressed. Refused rows
 * collect in m_refused, keep their mark and hold the form open for correction.
 */
#include "masters/frmMultiupdate.h"

#include "common/dataaccess.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid_shared.h"
#include "masters/master_hooks.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace masters {

using namespace dbform;

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt lets Enter press an auto-default button in a dialog, and Enter here has to stay free for
    // opening a grid cell.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmMultiupdate::frmMultiupdate(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmMultiupdate"));
    setWindowTitle(QStringLiteral("Update"));
    // Works out to 808 by 578 pixels, which leaves a small margin around the grid (right edge 8 +
    // 790 = 798) and the frame (bottom edge 452 + 120 = 572).
    resize(12120 / 15, 8670 / 15);

    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setGeometry(8, 8, 790, 440);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 452, 790, 120);
    lblOrder = new QLabel(QStringLiteral("Order By"), frame);
    lblOrder->setObjectName(QStringLiteral("Label1"));
    lblOrder->setGeometry(0, 0, 140, 20);
    List1 = new QListWidget(frame);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(0, 22, 140, 90);
    Text3 = new QLineEdit(frame);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(150, 22, 140, 22);
    auto* seek = makeButton(frame, "seek", QStringLiteral("&Find"));
    seek->setGeometry(300, 22, 70, 24);
    auto* cmdnext = makeButton(frame, "cmdnext", QStringLiteral("Ne&xt"));
    cmdnext->setGeometry(380, 22, 70, 24);
    lblSearch = new QLabel(QStringLiteral("Search for"), frame);
    lblSearch->setObjectName(QStringLiteral("Label2"));
    lblSearch->setGeometry(150, 60, 140, 20);
    auto* eq = new QLabel(QStringLiteral("="), frame);
    eq->setObjectName(QStringLiteral("Label3"));
    eq->setGeometry(290, 84, 10, 20);
    Text2 = new QLineEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(300, 84, 140, 22);
    auto* command1 = makeButton(frame, "Command1", QStringLiteral("Find"));
    command1->setGeometry(450, 84, 70, 24);
    cmdOK = makeButton(frame, "cmdOK", QStringLiteral("&Ok"));
    cmdOK->setGeometry(560, 40, 100, 30);
    cmdCancel = makeButton(frame, "cmdCancel", QStringLiteral("&Cancel"));
    cmdCancel->setGeometry(670, 40, 100, 30);
    // Pressing Cancel skips the validation of the control being left, so a value that would be
    // refused does not stand in the way of leaving.
    runtime().setCausesValidation(cmdCancel, false);

    connect(seek, &QPushButton::clicked, this, &frmMultiupdate::seek_Click);
    connect(cmdnext, &QPushButton::clicked, this, &frmMultiupdate::cmdnext_Click);
    connect(command1, &QPushButton::clicked, this, &frmMultiupdate::Command1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMultiupdate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMultiupdate::cmdCancel_Click);

    // With no editor open the key goes to gridedit, and zeroing keyAscii marks it as used up.
    // While an editor is open the key is left alone, so that typing reaches the editor.
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 0 || MSHFlexGrid1->activeEditor())
            return;
        gridedit(keyAscii);
        keyAscii = 0;
    });
    // 13 is the character code of Enter, so a double click takes the same path as that key,
    // including the column's dblclickfunction.
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { gridedit(13); });
    connect(MSHFlexGrid1, &ui::FlexGrid::ValidateEdit, this,
            [this](int row, int col, QString& text, bool& cancel) {
                const FldProps* f = descriptorOfCol(col);
                if (!f)
                    return;
                QString why;
                if (!runCheck(*f, row, col, text, &why)) {
                    cancel = true;
                    // An empty reason means the callback has already spoken to the user, so no
                    // second message is shown.
                    if (!why.isEmpty())
                        ui::dialogs().msgBox(why, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
                }
            });
    connect(MSHFlexGrid1, &ui::FlexGrid::CellEdited, this, [this](int row, int col) {
        // A number is kept as plain number text, whatever was typed.
        if (rs1.isOpen() && col < rs1.fieldCount() &&
            common::isNumericType(int(rs1.fieldInfo(col).type)))
            MSHFlexGrid1->setTextMatrix(row, col,
                                        common::plainNumber(common::toDouble(MSHFlexGrid1->textMatrix(row, col))));
        // The mark belongs to the row, not the cell: one edited cell is enough for cmdOK_Click to
        // check and write the whole row.
        MSHFlexGrid1->setTextMatrix(row, flagCol(), QStringLiteral("Y"));
    });
}

frmMultiupdate::~frmMultiupdate()
{
    // Done in the destructor body, while the grid pointer, recordset and other members still
    // exist.
    runtime().detach();
}

// Meant to run once per form: the order is appended to the labels' present text, so a second call
// would show it twice, as in "Order By(name)(name)". A load error is reported here and goes no
// further; if rs1 is not open, the field list stays empty and findRow has no column to search.
void frmMultiupdate::loadOnce()
{
    addnew = false;
    cmdOK->setEnabled(!hideok);
    ui::setTag(this, metag);
    try {
        LoadGrid();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
    lblOrder->setText(lblOrder->text() + QStringLiteral("(") + currorder + QStringLiteral(")"));
    lblSearch->setText(lblSearch->text() + QStringLiteral("(") + currorder + QStringLiteral(")"));
    List1->clear();
    if (rs1.isOpen())
        for (int i = 0; i < rs1.fieldCount(); ++i)
            List1->addItem(rs1.fieldInfo(i).name);
}

// The order of fldcoll fixes the grid's columns, and the first entry must be the code, because
// cmdOK_Click uses column 0 to find the record. Grid column n is also field n of rs1, which the
// type lookups elsewhere rely on. With 4 fields, columns 0 to 3 hold data and column 4 holds the
// mark.
void frmMultiupdate::LoadGrid()
{
    db::Connection* conn = mainConn();
    if (!conn)
        throw vb::Error(3709, QStringLiteral("Connection not established properly."));
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    QStringList cols;
    // fldcoll counts from 1, hence i + 1.
    for (qsizetype i = 0; i < fldcoll.count(); ++i)
        cols << fldcoll.item(i + 1).FLDNAME;
    QString sql = QStringLiteral("select ") + cols.join(QLatin1Char(',')) + QStringLiteral(" from ") + TabName;
    // WhereClause and currorder come without their keywords, which are added only when there is
    // text to follow them.
    if (!WhereClause.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + WhereClause;
    if (!currorder.trimmed().isEmpty())
        sql += QStringLiteral(" order by ") + currorder;
    rs1.close();
    // Read-only is enough, as saving goes through updateTable and not through this recordset.
    rs1.open(sql, *conn, db::CursorType::Keyset, db::LockType::ReadOnly);
    MSHFlexGrid1->setDataSource(rs1);
    MSHFlexGrid1->setColWidth(0, 2000);
    if (MSHFlexGrid1->cols() > 1)
        MSHFlexGrid1->setColWidth(1, 2500);
    // Added after the data is bound so that it ends up last, where flagCol looks for it.
    MSHFlexGrid1->setCols(MSHFlexGrid1->cols() + 1);
    MSHFlexGrid1->setColWidth(flagCol(), 0);
    MSHFlexGrid1->setFixedCols(1);
    // Needs a column between the code and the mark to put the cursor in. A lone code column makes
    // 2 columns with the mark, so the cursor is not moved.
    if (MSHFlexGrid1->rows() > 1 && MSHFlexGrid1->cols() > 2)
        MSHFlexGrid1->setRowCol(1, 1);
}

int frmMultiupdate::flagCol() const
{
    return MSHFlexGrid1->cols() - 1;
}

// Finds the descriptor by the column's heading, ignoring case and outer blanks. The mark column
// and unmatched headings give null, so callers must test the result. The pointer leads into
// fldcoll and is good only while that collection is unchanged.
const FldProps* frmMultiupdate::descriptorOfCol(int col) const
{
    if (col < 0 || col >= flagCol())
        return nullptr;
    const QString head = MSHFlexGrid1->textMatrix(0, col).trimmed();
    for (qsizetype i = 0; i < fldcoll.count(); ++i) {
        const FldProps& f = fldcoll.item(i + 1);
        if (f.FLDNAME.trimmed().compare(head, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// Opens an editor on the current cell, or runs the column's function. The heading row, column 0
// and key columns are left alone, since the code identifies the record on saving.
void frmMultiupdate::gridedit(int keyAscii)
{
    const int col = MSHFlexGrid1->col();
    const int row = MSHFlexGrid1->row();
    if (row < 1 || col < 1)
        return;
    const FldProps* f = descriptorOfCol(col);
    if (!f || f->key)
        return;
    if (f->iseditable) {
        ui::FlexGrid::EditorKind kind = ui::FlexGrid::EditorKind::Text;
        if (rs1.isOpen() && col < rs1.fieldCount()) {
            const int t = int(rs1.fieldInfo(col).type);
            if (common::isNumericType(t))
                kind = ui::FlexGrid::EditorKind::Number;
            else if (common::isDateType(t))
                kind = ui::FlexGrid::EditorKind::Date;
        }
        if (QWidget* ed = MSHFlexGrid1->editCell(kind, keyAscii)) {
            // Indexed by the numeric value of EditorKind, so the order here must follow that enum.
            static const char* names[] = {"Text1", "Text1", "zutxtedit", "zuDate1"};
            ed->setObjectName(QString::fromLatin1(names[int(kind)]));
        }
        return;
    }
    // Only a column that is not editable gets here, and only Enter or a double click sets its
    // function off.
    if (keyAscii == 13 && !f->dblclickfunction.trimmed().isEmpty())
        callByName(f->dblclickfunction.trimmed(), {objectArg(this), objectArg(MSHFlexGrid1)});
}

// Runs the column's checks on a value: its length against the column, then
// its validate callback with this form and an editor holding the value. A
// callback that needs the single-record form cannot run here and is passed
// over; any other failure refuses, naming the check.
bool frmMultiupdate::runCheck(const FldProps& f, int row, int col, QString& text, QString* why)
{
    Q_UNUSED(row);
    // Only text columns with a defined size from 1 to 250 are measured. With a size of 10, ten
    // characters pass and eleven are refused.
    if (rs1.isOpen() && col < rs1.fieldCount()) {
        const db::FieldInfo& fi = rs1.fieldInfo(col);
        if (!common::isNumericType(int(fi.type)) && !common::isDateType(int(fi.type)) && fi.definedSize > 0 &&
            fi.definedSize <= 250 && text.size() > fi.definedSize) {
            *why = f.FLDNAME.trimmed() + QStringLiteral(" is longer than ") + QString::number(fi.definedSize) +
                   QStringLiteral(" characters");
            return false;
        }
    }
    if (f.cvalidate.trimmed().isEmpty())
        return true;
    QString name, parameter;
    splitCallbackName(f.cvalidate, &name, &parameter);
    // When a cell is being validated, the callback gets the grid's own editor. During checkRows
    // none is open, so a hidden box named Text1 takes its place and is destroyed on return.
    QLineEdit* editor = qobject_cast<QLineEdit*>(MSHFlexGrid1->activeEditor());
    std::unique_ptr<QLineEdit> scratch;
    if (!editor) {
        scratch = std::make_unique<QLineEdit>(this);
        scratch->setObjectName(QStringLiteral("Text1"));
        scratch->hide();
        editor = scratch.get();
    }
    editor->setText(text);
    const CallResult r = callByName(name, {objectArg(this), objectArg(editor), parameter, QVariant()});
    switch (r.outcome) {
    case CallResult::Done:
        // The callback may have rewritten the value in the editor, so it is read back before the
        // answer is looked at; callers store or use the changed text.
        text = editor->text();
        if (!common::toBool(r.value)) {
            why->clear();   // the check told the user itself
            return false;
        }
        return true;
    case CallResult::NotFound:
        *why = QStringLiteral("The check ") + name + QStringLiteral(" is not available");
        return false;
    case CallResult::Failed:
        // Recognised by the exact error text: if callByName worded it differently, these passes
        // would turn into refusals.
        if (r.error == QLatin1String("Type mismatch"))
            return true;   // a check of the single-record form only
        *why = QStringLiteral("The value could not be checked (") + name + QStringLiteral("): ") + r.error;
        return false;
    }
    return false;
}

// The checks of every marked row's edited cells; refused rows go to m_refused.
void frmMultiupdate::checkRows()
{
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        if (MSHFlexGrid1->textMatrix(r, flagCol()) != QLatin1String("Y") ||
            MSHFlexGrid1->textMatrix(r, 0).trimmed().isEmpty())
            continue;
        for (int c = 1; c < flagCol(); ++c) {
            const FldProps* f = descriptorOfCol(c);
            if (!f || f->key || !f->iseditable)
                continue;
            QString text = MSHFlexGrid1->textMatrix(r, c);
            QString why;
            if (!runCheck(*f, r, c, text, &why)) {
                // The first refused cell ends the row, so each row carries one reason.
                refuseRow(r, why.isEmpty() ? f->FLDNAME.trimmed() + QStringLiteral(" was refused") : why);
                break;
            }
            MSHFlexGrid1->setTextMatrix(r, c, text);
        }
    }
}

void frmMultiupdate::refuseRow(int row, const QString& why)
{
    // The first reason recorded for a row is kept; later ones are dropped.
    if (!m_refused.contains(row))
        m_refused.insert(row, why);
}

void frmMultiupdate::cmdOK_Click()
{
    if (m_saving || !cmdOK->isEnabled())
        return;
    m_saving = true;
    // Clears m_saving on every way out, early returns included; otherwise OK would stay dead after
    // the first refusal.
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{m_saving};
    // An open editor is committed first so that its value is checked and saved too. If the commit
    // is refused, nothing is saved and the cell can be corrected.
    if (QWidget* ed = MSHFlexGrid1->activeEditor(); ed && !MSHFlexGrid1->commitEdit())
        return;
    db::Connection* conn = mainConn();
    if (!conn) {
        ui::dialogs().msgBox(QStringLiteral("Connection not established properly."));
        return;
    }
    m_refused.clear();
    checkRows();
    // Rows refused by a check are kept out of the save: their mark is lifted
    // while the save runs and put back afterwards.
    const QMap<int, QString> before = m_refused;
    for (auto it = before.begin(); it != before.end(); ++it)
        MSHFlexGrid1->setTextMatrix(it.key(), flagCol(), QString());
    QString error;
    bool ok = true;
    QString verdict;
    {
        // The hook runs inside the transaction, so what it does on this connection is committed or
        // undone together with the row updates. The block ends before any message below, so the
        // transaction is not held open while the user reads it.
        db::Transaction tx(*conn);
        const first::HookAnswer h = first::runGridMasterHookEx(this, QStringLiteral("OK"));
        if (h.failed) {
            ok = false;
            error = h.error;
        } else if (h.verdict == QLatin1String("E")) {
            // E stops the save and rolls back. X skips the row updates but still commits; any
            // other verdict goes on to write the rows.
            ok = false;
        } else {
            verdict = h.verdict;
            try {
                if (verdict != QLatin1String("X")) {
                    // m_refused is tested besides the mark, so a row added to it while the hook
                    // runs is left out even though its mark still stands.
                    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
                        const QString code = MSHFlexGrid1->textMatrix(r, 0);
                        if (MSHFlexGrid1->textMatrix(r, flagCol()) != QLatin1String("Y") || code.trimmed().isEmpty() ||
                            m_refused.contains(r))
                            continue;
                        common::UpdateColumns cols;
                        // Every column between the code and the mark is written, not just the
                        // edited cells.
                        for (int c = 1; c < flagCol(); ++c)
                            common::addUpdateColumn(cols, MSHFlexGrid1->textMatrix(0, c).trimmed(),
                                                    MSHFlexGrid1->textMatrix(r, c));
                        common::addUpdateColumn(cols, QStringLiteral("code"), code);
                        common::updateTable(TabName, QStringLiteral("U"), cols,
                                            QStringLiteral("code = '") + common::sqlEscape(code) +
                                                QStringLiteral("'"),
                                            conn);
                    }
                }
            } catch (const vb::Error& e) {
                ok = false;
                error = e.description();
            }
        }
        if (ok)
            tx.commit();
        else
            tx.rollback();
    }
    // Comes before the result is examined, so the marks are back after a failed save as well and
    // the next OK takes up the same rows.
    for (auto it = m_refused.begin(); it != m_refused.end(); ++it)
        MSHFlexGrid1->setTextMatrix(it.key(), flagCol(), QStringLiteral("Y"));
    if (!ok) {
        ui::dialogs().msgBox(kSaveError + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    if (!m_refused.isEmpty()) {
        // The other rows are saved: their marks go; the refused stay for correction.
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
            if (!m_refused.contains(r))
                MSHFlexGrid1->setTextMatrix(r, flagCol(), QString());
        QStringList lines{QStringLiteral("These rows were not saved:")};
        for (auto it = m_refused.begin(); it != m_refused.end(); ++it)
            lines << QStringLiteral("Row ") + QString::number(it.key()) + QStringLiteral(" (") +
                         MSHFlexGrid1->textMatrix(it.key(), 0).trimmed() + QStringLiteral("): ") + it.value();
        ui::dialogs().msgBox(lines.join(QStringLiteral("\r\n")), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    // Reached only when no row was refused.
    m_saved = true;
    accept();
}

void frmMultiupdate::cmdCancel_Click()
{
    if (MSHFlexGrid1->activeEditor())
        MSHFlexGrid1->cancelEdit();
    reject();
}

// Returns the first row from fromRow down whose cell in the column chosen in List1 begins with the
// text of Text3, or -1 if there is none or no field is chosen. Row 0 holds the headings and is
// skipped.
int frmMultiupdate::findRow(int fromRow)
{
    QListWidgetItem* item = List1->currentItem();
    const QString field = item ? item->text().trimmed() : QString();
    const QString want = Text3->text().trimmed();
    int col = -1;
    for (int c = 0; c < MSHFlexGrid1->cols() && !field.isEmpty(); ++c)
        if (MSHFlexGrid1->textMatrix(0, c).trimmed().compare(field, Qt::CaseInsensitive) == 0) {
            col = c;
            break;
        }
    if (col >= 0)
        for (int r = qMax(1, fromRow); r < MSHFlexGrid1->rows(); ++r)
            if (MSHFlexGrid1->textMatrix(r, col).left(int(Text3->text().size())).trimmed().compare(
                    want, Qt::CaseInsensitive) == 0)
                return r;
    return -1;
}

void frmMultiupdate::seek_Click()
{
    const int r = findRow(1);
    if (r < 0)
        ui::dialogs().msgBox(QStringLiteral("Sorry not found"));
    else
        MSHFlexGrid1->setRow(r);
    MSHFlexGrid1->view()->setFocus();
}

void frmMultiupdate::cmdnext_Click()
{
    // Starts below the current row and does not wrap, so on the last row it reports not found.
    const int r = findRow(MSHFlexGrid1->row() + 1);
    if (r < 0)
        ui::dialogs().msgBox(QStringLiteral("Sorry not found"));
    else
        MSHFlexGrid1->setRow(r);
    MSHFlexGrid1->view()->setFocus();
}

// Searches by the sort order in currorder instead of a chosen field, so without an order or an
// open recordset it does nothing.
void frmMultiupdate::Command1_Click()
{
    if (!rs1.isOpen() || currorder.trimmed().isEmpty())
        return;
    QString prefix = Text2->text();
    // Goes in as the index of the last row and is read back after the call as the row to select.
    double position = MSHFlexGrid1->rows() - 1;
    try {
        common::seekInRecordset(currorder, prefix, position, rs1, QStringLiteral("ASC"), true);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        return;
    }
    const int r = int(position);
    MSHFlexGrid1->view()->setFocus();
    // The range test keeps the cursor off the heading row and inside the grid.
    if (r >= 1 && r < MSHFlexGrid1->rows())
        MSHFlexGrid1->setRow(r);
}

bool frmMultiupdate::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (MSHFlexGrid1->activeEditor())
            return false;   // the editor stores its value
    }
    return false;
}

} // namespace masters
