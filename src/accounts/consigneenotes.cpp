/*
 * Runs the consignee note window: browsing stored notes, entering or changing one, saving and
 * deleting. The number in txtvno decides which note LoadData fetches, and m_kept remembers it
 * while an entry is under way so that cancel can return to it. Cells are edited in two boxes
 * floating over the grid; leaving a box sends the focus back to the grid, which makes commitCell
 * store the text and move on. On saving, the grid and head are gathered into a ConsigneeNote,
 * turned into voucher lines and posted.
 */
#include "accounts/consigneenotes.h"

#include "accounts/consigneenotedata.h"

#include "common/codelookup.h"
#include "controls/formservices.h"
#include "common/keyboard.h"
#include "common/utility.h"
#include "common/vouchercode.h"
#include "controls/zuTextBox.h"
#include "common/refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace cmnform {

namespace {

// Must match the order of the captions in gridload.
enum { cnColAccount = 0, cnColName = 1, cnColAmount = 2, cnColDesc = 3 };

} // namespace

frmconsigne::frmconsigne(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmconsigne"));
    setWindowTitle(QStringLiteral("Consigne Note"));
    // Qt deletes the window when it closes, so it has to be created with new, and pointers to it
    // are invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    buildControls();

    connect(cmdAdd, &QPushButton::clicked, this, &frmconsigne::add);
    connect(cmdEdit, &QPushButton::clicked, this, &frmconsigne::edit);
    connect(cmdOK, &QPushButton::clicked, this, &frmconsigne::save);
    connect(cmdCancel, &QPushButton::clicked, this, &frmconsigne::cancel);
    connect(cmdBAck, &QPushButton::clicked, this, [this] { moveTo(false); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { moveTo(true); });
    connect(cmdList, &QPushButton::clicked, this, &frmconsigne::list);
    connect(cmdDelete, &QPushButton::clicked, this, &frmconsigne::remove);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Cancel and Exit skip the field checks, so a half-typed code cannot open a lookup while the
    // user is on the way out.
    runtime().setCausesValidation(cmdCancel, false);
    runtime().setCausesValidation(cmdExit, false);

    // A blank bill number is accepted as it is. Otherwise the box takes whatever the lookup among
    // NC bills returns; the flag of the handler stays untouched, so the check itself does not hold
    // the focus.
    onValidate(txtconsigne, [this](bool&) {
        if (txtconsigne->text().trimmed().isEmpty())
            return;
        const QString code = common::lookupTextCode(
            txtconsigne->text(),
            {QStringLiteral("bill"), QStringLiteral("billno"), QStringLiteral("select * from bill where tc='NC'"),
             QStringLiteral("billno"), QString(), QStringLiteral("Search form")},
            QStringLiteral("tc='NC'"));
        txtconsigne->setText(code);
    });
    onValidate(txtconsac, [this](bool&) { accountValidate(txtconsac); });
    // Text1 edits both accounts and descriptions, and only an account is looked up. The tag "F" is
    // set for the duration because a lookup window can take the focus from Text1; without it the
    // lost-focus handler below would pull the focus to the grid in the middle of the lookup.
    onValidate(Text1, [this](bool&) {
        if (fg1->col() != cnColAccount || Text1->text().trimmed().isEmpty())
            return;
        Text1->setProperty("tag", QStringLiteral("F"));
        accountValidate(Text1);
        Text1->setProperty("tag", QString());
        fg1->setTextMatrix(fg1->row(), cnColName, consigneeAccountName(Text1->text()));
    });
    // The move is queued so that the focus change in progress can finish first. Being bound to the
    // form, the timer does nothing if the window is gone by then.
    auto back = [this] { QTimer::singleShot(0, this, [this] { setFocusTo(fg1); }); };
    onLostFocus(Text1, [this, back] {
        if (Text1->property("tag").toString() != QLatin1String("F"))
            back();
    });
    onLostFocus(zuTextBox1, back);
    // An open editor is stored by whichever comes first: the grid getting the focus or its current
    // cell changing. The others then find no visible editor and do nothing.
    onGotFocus(fg1, [this] { commitCell(); });
    connect(fg1, &ui::FlexGrid::EnterCell, this, &frmconsigne::commitCell);
    connect(fg1, &ui::FlexGrid::LeaveCell, this, &frmconsigne::commitCell);
    // The key is used up here, so that the grid does not act on it a second time.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        EditGrid(key);
        key = 0;
    });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    // Empties the current row but leaves it in place. Without an account it is dropped when the
    // voucher is built, so the stored note changes only on saving.
    connect(fg1, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode != 117)   // F6
            return;
        keyCode = 0;
        if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::MsgButtons::YesNo,
                                 ui::MsgIcon::Question, {}, 2) != ui::MsgResult::Yes)
            return;
        for (int c = 0; c < fg1->cols(); ++c)
            fg1->setTextMatrix(fg1->row(), c, QString());
    });
}

void frmconsigne::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // Show events come again whenever the window is hidden and shown, and reloading then would
    // throw away an entry in progress.
    if (!m_loaded) {
        m_loaded = true;
        formLoad();
    }
}

bool frmconsigne::formKeyDown(QKeyEvent* event)
{
    // The grid and its floating editors take Enter themselves.
    QWidget* f = focusWidget();
    const bool gridOwns = f == fg1 || fg1->isAncestorOf(f) || f == Text1 || f == zuTextBox1;
    if (ui::isEnterKey(event) && !gridOwns) {
        common::enterAsTab(this, 13);
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

// Starts in browsing mode on the lowest note. With no notes stored, the boxes stay as they were
// built.
void frmconsigne::formLoad()
{
    gridload();
    disableall();
    showFirst();
}

// Resets the grid to the heading and one empty row, the state that entry and LoadData both start
// from.
void frmconsigne::gridload()
{
    fg1->clear();
    fg1->setCols(4);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    const struct { const char* caption; int width; } cols[] = {
        {"Account", 2500}, {"Name", 3500}, {"Amount", 1500}, {"Description", 2500}};
    for (int c = 0; c < 4; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].caption));
        fg1->setColWidth(c, cols[c].width);
    }
    fg1->setRowCol(1, cnColAccount);   // entry starts at the first account
}

// Opens the editor that fits the column. Name has none because it is filled in from the account,
// and the heading row cannot be edited.
void frmconsigne::EditGrid(int keyAscii)
{
    if (fg1->row() < 1)
        return;
    const int c = fg1->col();
    if (c == cnColAccount || c == cnColDesc)
        common::editGridCell(*fg1, Text1, keyAscii);
    else if (c == cnColAmount)
        common::editGridCell(*fg1, zuTextBox1, keyAscii);
}

// Stores the open editor's text in the current cell and moves to the next one to fill: Account,
// Amount, Description, then Account in the next row. Name is passed over.
void frmconsigne::commitCell()
{
    QLineEdit* shown = Text1->isVisible() ? Text1 : zuTextBox1->isVisible() ? zuTextBox1 : nullptr;
    if (!shown)
        return;
    const int r = fg1->row(), c = fg1->col();
    fg1->setTextMatrix(r, c, shown->text());
    // Hidden before the current cell moves, because EnterCell and LeaveCell lead back into this
    // method; a second pass then returns at once instead of writing the text into the next cell.
    shown->hide();
    // Keeps an empty row below the last one used. With two rows, an entry in row 1 makes it three,
    // so the step to row r + 1 after the description has a row to land on.
    if (r == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    if (c == cnColAccount)
        fg1->setCol(cnColAmount);
    else if (c == cnColAmount)
        fg1->setCol(cnColDesc);
    else if (c == cnColDesc)
        fg1->setRowCol(r + 1, cnColAccount);
}

// Replaces what was typed with the result of the client lookup. Blank is left alone, so the field
// may stay empty.
void frmconsigne::accountValidate(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty())
        return;
    const QString code = common::lookupTextCode(
        box->text(), {QStringLiteral("client"), QStringLiteral("code"), QStringLiteral("select * from client"),
                      QStringLiteral("code"), QStringLiteral("code`name"), QStringLiteral("Search form")});
    box->setText(code);
}

void frmconsigne::blank()
{
    gridload();
    txtconsigne->clear();
    txtvno->clear();
    txtconsac->clear();
    zuDate1->setDate(QDate::currentDate());
}

void frmconsigne::enableall()
{
    setFieldsEnabled(true);
}

void frmconsigne::disableall()
{
    setFieldsEnabled(false);
}

void frmconsigne::setFieldsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{fg1, zuDate1, txtconsac, txtvno, txtconsigne})
        w->setEnabled(on);
}

void frmconsigne::LoadData()
{
    gridload();
    const ConsigneeNote note = readConsigneeNote(txtvno->text());
    // Without a debit line there is no head to show, and the boxes keep their contents; moveTo
    // therefore calls blank() before loading.
    if (note.date.isValid()) {
        txtconsigne->setText(note.billno);
        txtconsac->setText(note.consignee);
        zuDate1->setDate(note.date);
    }
    int r = 1;
    for (const ConsigneeNoteLine& l : note.credits) {
        fg1->setTextMatrix(r, cnColAccount, l.acode);
        fg1->setTextMatrix(r, cnColName, consigneeAccountName(l.acode));
        // Fifteen significant digits bring out the amount without binary noise or padding: 1500.5
        // shows as 1500.5, not 1500.50.
        fg1->setTextMatrix(r, cnColAmount, QString::number(l.amt, 'g', 15));
        fg1->setTextMatrix(r, cnColDesc, l.narr);
        // A row is added after each line, so one empty row remains. Three credits end with five
        // rows: the heading, rows 1 to 3 and the blank row 4.
        fg1->setRows(fg1->rows() + 1);
        ++r;
    }
}

void frmconsigne::proposeNumber()
{
    txtvno->setText(common::newVoucherCode(QStringLiteral("CE")));
}

void frmconsigne::add()
{
    Frame2->show();
    Frame1->hide();
    // Must be read before blank() clears the number, or cancel could not return to this note.
    m_kept = txtvno->text();
    blank();
    proposeNumber();
    enableall();
    setFocusTo(txtconsigne);
    // Comes after enableall, which has just opened this box too. The proposed number is not for
    // the user to change.
    txtvno->setEnabled(false);
}

// Unlike add, this keeps the contents and the number, so saving goes out under the code already
// shown.
void frmconsigne::edit()
{
    Frame2->show();
    Frame1->hide();
    enableall();
    txtvno->setEnabled(false);
    m_kept = txtvno->text();
    setFocusTo(txtconsigne);
}

void frmconsigne::save()
{
    setFocusTo(txtconsigne);
    ConsigneeNote note;
    note.billno = txtconsigne->text();
    note.consignee = txtconsac->text();
    // Takes all rows, the empty last one included; consigneeNoteVoucher leaves out those without
    // an account.
    for (int r = 1; r < fg1->rows(); ++r)
        note.credits.append({fg1->textMatrix(r, cnColAccount), common::toDouble(fg1->textMatrix(r, cnColAmount)),
                             fg1->textMatrix(r, cnColDesc)});
    VoucherLines lines = consigneeNoteVoucher(
        txtvno->text(), QLocale::c().toString(zuDate1->date(), QStringLiteral("dd/MMM/yyyy")), note);
    try {
        // A false result ends the save with the entry still on screen, so nothing typed is lost.
        if (!common::saveVouchers(lines, {}, QString(), QString(), QStringLiteral("CLIENT")))
            return;
    } catch (const vb::Error& e) {
        // The note stays on screen with the reason.
        ui::dialogs().msgBox(common::failureText(e), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Records Saved"));
    // The window stays in entry mode with a fresh number for the next note, also after an edit.
    // Cancel is the way back to browsing.
    blank();
    proposeNumber();
}

void frmconsigne::cancel()
{
    try {
        Frame1->show();
        Frame2->hide();
        disableall();
        // Reloading from the table discards the changes on screen. If no note was shown before the
        // entry began, the first one is loaded instead.
        if (!m_kept.trimmed().isEmpty()) {
            txtvno->setText(m_kept);
            LoadData();
        } else {
            showFirst();
        }
        // Add sits in Frame1, which had to be shown again before it could take the focus.
        setFocusTo(cmdAdd);
    } catch (const vb::Error& e) {
        if (e.number() != 5)
            ui::dialogs().msgBox(e.description() + QStringLiteral(" ") + QString::number(e.number()));
    }
}

void frmconsigne::showFirst()
{
    const QString first = firstConsigneeNote();
    if (!first.isEmpty()) {
        txtvno->setText(first);
        LoadData();
    }
}

void frmconsigne::moveTo(bool next)
{
    // The search starts from the number on screen. At either end the note shown stays, because the
    // boxes are cleared only after a neighbour is found.
    const QString found = neighbourConsigneeNote(txtvno->text(), next);
    if (found.isEmpty()) {
        ui::dialogs().msgBox(next ? QStringLiteral("THIS IS THE LAST RECORD") : QStringLiteral("THIS IS THE FIRST RECORD"));
        return;
    }
    blank();
    txtvno->setText(found);
    LoadData();
}

void frmconsigne::list()
{
    common::LookupArgs args;
    args.value = QStringLiteral("XX");
    args.codeColumn = QStringLiteral("vcode");
    args.table = QStringLiteral("accounts");
    args.listQuery = QStringLiteral("SELECT distinct(vcode) FROM accounts WHERE  TC='CE'");
    args.order = QStringLiteral("vcode");
    args.extraCondition = QStringLiteral("TC='CE'");
    args.caption = QStringLiteral("Search form");
    const QString code = common::lookupCode(args);
    // An empty code means no note was picked, and the current one stays.
    if (code.isEmpty())
        return;
    txtvno->setText(code);
    LoadData();
}

void frmconsigne::remove()
{
    if (ui::dialogs().msgBox(QStringLiteral("ARE U SURE U WANT TO DELETE THE DATA"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, {}, 2) != ui::MsgResult::Yes)
        return;
    // If the deletion reports failure, the note stays on screen.
    if (!common::deleteVoucher(txtvno->text(), QStringLiteral("CE"), QString(), QStringLiteral("CLIENT"),
                               QStringLiteral("code"), QStringLiteral("Balance")))
        return;
    ui::dialogs().msgBox(QStringLiteral("RECORDS DELETED"));
    blank();
    // The number box is already empty here, so the search does not start from the deleted number.
    // If no note is left, moveTo says so and the window stays blank.
    moveTo(true);
}

} // namespace cmnform
