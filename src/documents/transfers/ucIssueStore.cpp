/*
 * Shows, edits and saves one stock transfer between stores: an issue when tc is "SI", a receipt
 * against an issue when it is "RS", in pending or posted form as the posted flag says. LoadBlank
 * and LoadData fill the header boxes and the grid, and cmdAdd_Click or cmdEdit open them for
 * typing by setting m_gridEdit. A key on the grid goes to EditGrid, which lays an editor box over
 * the cell; gridfocus later takes its value back, refreshes the totals and moves on. A save runs
 * cmdOK_Click, checkDocument and savebill in that order. For an existing document savebill relies
 * on the stamp and lines kept by the last LoadData.
 */
#include "documents/transfers/ucIssueStore.h"

#include "approval/cancellation.h"
#include "common/amounts.h"
#include "common/codelookup.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "documents/indents/frmMarkPicker.h"
#include "documents/storedocs/docgrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/OwnCheck.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/DateTime.h"
#include "store/batches/batchchooser.h"
#include "posting/lookups.h"
#include "posting/stockguard.h"
#include "posting/storerates.h"
#include "posting/storestock.h"
#include "session/launchers.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace transfers {

namespace {

// Document types and the item and indent keys are compared in this form, so " si " and "SI" count
// as the same.
QString upper(const QString& s)
{
    return s.trimmed().toUpper();
}

// The name goes into messages shown to the user; a type other than SI or RS gives an empty string.
QString docName(const QString& tc)
{
    return upper(tc) == QLatin1String("SI")   ? QStringLiteral("Issue to Store")
           : upper(tc) == QLatin1String("RS") ? QStringLiteral("Receive from Store")
                                              : QString();
}

// Runs fn each time the watched widget takes the focus.
class FocusIn : public QObject {
public:
    // The filter is made a child of the widget it watches, so Qt deletes it along with that widget
    // and the caller need not keep the pointer.
    FocusIn(QWidget* watched, std::function<void()> fn) : QObject(watched), m_fn(std::move(fn))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_fn();
        // False lets the event go on, so the widget still handles its focus as usual once fn has
        // run.
        return false;
    }

private:
    std::function<void()> m_fn;
};

} // namespace

ucIssueStore::ucIssueStore(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucIssueStore1"));
    build();
}

void ucIssueStore::build()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    auto* head = new QGridLayout;
    top->addLayout(head);
    auto label = [this](const QString& t, const char* name = nullptr) {
        auto* l = new QLabel(t, this);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    bno = new QLineEdit(this);
    bno->setObjectName(QStringLiteral("bno"));
    // The number is not typed: it comes from a load or from the result of a save, and enable()
    // keeps the box shut as well.
    bno->setEnabled(false);
    zuDate1 = new QDateEdit(this);
    zuDate1->setObjectName(QStringLiteral("zuDate1"));
    zuDate1->setDisplayFormat(storedocs::kDateFormat);
    zuDate1->setDate(QDate::currentDate());
    txtStore = new QLineEdit(this);
    txtStore->setObjectName(QStringLiteral("txtStore"));
    lblStore = label(QString(), "lblStore");
    Label1 = label(QStringLiteral("Indented By"), "Label1");
    txtindent = new QLineEdit(this);
    txtindent->setObjectName(QStringLiteral("txtindent"));
    cmdselectIssueNo = new QPushButton(QStringLiteral("Select Issue No."), this);
    cmdselectIssueNo->setObjectName(QStringLiteral("cmdselectIssueNo"));
    // LoadBlank shows the button again for a receipt that is not posted.
    cmdselectIssueNo->hide();
    lblapprovestatus = label(QString(), "lblapprovestatus");
    lblbillcancel = label(QString(), "lblbillcancel");
    lblbillcancel->setStyleSheet(QStringLiteral("color: red"));
    lblbillcancel->hide();
    lblusername = label(QString(), "lblusername");
    head->addWidget(label(QStringLiteral("Issue No:")), 0, 0);
    head->addWidget(bno, 0, 1);
    head->addWidget(label(QStringLiteral("Date")), 0, 2);
    head->addWidget(zuDate1, 0, 3);
    head->addWidget(lblapprovestatus, 0, 4);
    head->addWidget(label(QStringLiteral("Store")), 1, 0);
    head->addWidget(txtStore, 1, 1);
    head->addWidget(lblStore, 1, 2, 1, 2);
    head->addWidget(lblbillcancel, 1, 4);
    head->addWidget(Label1, 2, 0);
    head->addWidget(txtindent, 2, 1);
    head->addWidget(cmdselectIssueNo, 2, 2);
    head->addWidget(label(QStringLiteral("User Name"), "Label11"), 2, 3);
    head->addWidget(lblusername, 2, 4);

    // The stretch of 1 gives the items the spare height, while the header keeps the height it
    // needs.
    top->addWidget(buildItems(this, QStringLiteral("lblquant")), 1);
    lblgtot = label(QString(), "lblgtot");
    lblgtot->hide();

    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) { EditGrid(key); });
    // 13 is the code of the Enter key, so a double click opens a cell just as Enter does.
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    connect(fg1, &ui::FlexGrid::RowColChange, this, [this] { ItemBal(fg1->row()); });
    // An editor hands its value back on Enter.
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        // Taking a code can open a list that moves the focus away and back. While this flag is
        // set, the focus handler below leaves the Text1 box alone, so the same text is not taken
        // twice. The rollback restores the flag on the early return too.
        const QScopedValueRollback<bool> taking(m_takingCode, true);
        if (fg1->col() == cCode)
            enterItem(fg1->row(), Text1->text());
        // A batch typed brings its own rate and expiry.
        else if (fg1->col() == cBatch && upper(tc) == QLatin1String("SI") && !takeTypedBatch(fg1->row(), Text1->text(), batchTaking(fg1->row())))
            return;
        // A refused batch has already returned above, so its box stays open with the typed text
        // and nothing is written to the cell.
        gridfocus();
        fg1->setFocus();
    });
    // Both the cell and the batch settings are passed as functions, so the check sees the cursor
    // and document of the moment it runs, not those of build().
    checkTypedBatches([this] { return std::pair<int, int>(fg1->row(), fg1->col()); },
                      [this](int row) { return batchTaking(row); });
    // A tax per cent past 100 is refused on its cell, as the save refuses it.
    ui::addOwnCheck(zuTextBox1, [this] {
        const QString typed = zuTextBox1->text().trimmed();
        // zuTextBox1 serves several columns, so the range applies only when the box was opened on
        // the tax column. An empty box or a figure left unchanged passes.
        if (openedCol() != cTax || typed.isEmpty() || leftAsItWas(zuTextBox1))
            return QString();
        return ui::figureRefusal(typed, *posting::lineFigureRange(QStringLiteral("taxp")));
    });
    connect(zutxtqty, &QLineEdit::returnPressed, this, [this] {
        // A quantity committed as it was is not retyped: its line keeps its rate.
        if (!leftAsItWas(zutxtqty))
            enterQuantity(boxRow(), zutxtqty->value());
        // enterQuantity has to come before this: gridfocus hides the box, and it reads
        // m_mendQtyRow, which enterQuantity sets, to decide whether the cursor may leave the
        // quantity.
        gridfocus();
        fg1->setFocus();
    });
    connect(zuTextBox1, &QLineEdit::returnPressed, this, [this] {
        gridfocus();
        fg1->setFocus();
    });
    // The date box hands its date back as the grid takes the focus again,
    // and so does a figure box left by a click on the grid (a figure it
    // refuses stays in it, the refusal shown as the focus moves); the text
    // and figure boxes hand theirs back on Enter.
    new FocusIn(fg1->view(), [this] {
        if (zuDate2->isVisible()) {
            gridfocus();
        } else if (zutxtqty->isVisible() && ui::ownCheckMessage(zutxtqty).isEmpty()) {
            if (!leftAsItWas(zutxtqty))
                enterQuantity(boxRow(), zutxtqty->value());
            gridfocus();
        } else if (zuTextBox1->isVisible() && ui::ownCheckMessage(zuTextBox1).isEmpty()) {
            gridfocus();
        } else if (Text1->isVisible() && openedCol() == cCode && !m_takingCode) {
            // A code box left by a click takes its code as Enter does: the
            // line shown is the one the save keeps, never a code left in a
            // box no one sees to be taken at the save.
            const QScopedValueRollback<bool> taking(m_takingCode, true);
            const int r = openedRow();
            // The click may have moved the cursor already. It goes back to the code cell first,
            // because enterItem ends by showing the balance of the cursor's row.
            if (fg1->row() != r || fg1->col() != cCode)
                fg1->setRowCol(r, cCode);
            enterItem(r, Text1->text());
            gridfocus();
            // The list took the focus from the click: it comes back to the grid.
            fg1->setFocus();
        } else if (Text1->isVisible() && !m_takingCode && ui::ownCheckMessage(Text1).isEmpty()) {
            // So does a batch box: left open out of sight, it would take
            // the next keys and give them to the save.
            const QScopedValueRollback<bool> taking(m_takingCode, true);
            const int r = openedRow();
            if (openedCol() == cBatch && upper(tc) == QLatin1String("SI") && !takeTypedBatch(r, Text1->text(), batchTaking(r)))
                return;
            gridfocus();
        }
    });
    connect(txtStore, &QLineEdit::editingFinished, this, [this] { storeValidate(); });
    connect(cmdselectIssueNo, &QPushButton::clicked, this,
            [this] { pickIssue(chooseIssue(txtStore->text(), QStringLiteral("RS"))); });
}

void ucIssueStore::loadfg()
{
    // The order must follow the column constants such as cCode and cQty, by which the cells are
    // addressed; a column put in between would shift the ones behind it. The two columns without a
    // heading have zero width, so what they hold stays out of sight.
    static const storedocs::DocItems::Column cols[colCount] = {
        {"Code", 1200, true},   {"Description", 2300, true}, {"Batch No", 1300, true}, {"Expiry", 1200, true},
        {"Qty", 800, false},    {"Rate", 1000, false},       {"Unit", 700, false},     {"Amount", 1300, false},
        {"Tax %", 600, false},  {"Group", 1300, true},       {"", 0, false},           {"Indent No", 1300, false},
        {"", 0, false}};
    loadColumns(cols);
}

// Resets the view to a new entry that cannot be typed in yet and, unless flag is set, opens a
// document over it. When no number is found LoadData does not run, so m_newEntry stays true and
// the grid stays empty.
void ucIssueStore::LoadBlank(bool flag)
{
    disable();
    loadfg();
    m_newEntry = true;
    m_gridEdit = false;
    zutxtqty->setNumeric(true, qtyDecimals());
    const bool rs = upper(tc) == QLatin1String("RS");
    Label1->setText(rs ? QStringLiteral("Issue No") : QStringLiteral("Indented By"));
    cmdselectIssueNo->setVisible(rs && !posted);
    calGTot();
    if (!flag) {
        QString number = billno.trimmed();
        // A number in billno wins. Without one, a posted view opens at its first document and a
        // pending view at its last.
        if (number.isEmpty())
            number = posted ? firstNumber(tc, true) : lastNumber(tc, false);
        if (!number.isEmpty())
            LoadData(number);
    }
    lblitems->setEnabled(false);
    lblqty->setEnabled(false);
}

// Posted quantities are formatted with the decimals qtyDecimals() gives, pending ones are shown as
// plain numbers; the totals line uses the same form as the cells.
QString ucIssueStore::qtyText(double qty) const
{
    return posted ? common::formatAmount(qty, 2, false, true, 0, false, true, qtyDecimals(), false) : storedocs::plainNumber(qty);
}

void ucIssueStore::fillGrid(const QList<TransferLine>& lines)
{
    loadfg();
    // Row 0 is the heading and one empty row is kept at the end. Three lines give five rows: the
    // lines stand in rows 1 to 3 and row 4 is free for the next one.
    fg1->setRows(2 + int(lines.size()));
    int r = 1;
    for (const TransferLine& l : lines) {
        putLine(r, l);
        fg1->setTextMatrix(r, cQty, qtyText(l.qty));
        // A pending rate is written again as an amount, the same form gridfocus gives a rate typed
        // by hand; a posted rate stays as putLine left it.
        if (!posted)
            fg1->setTextMatrix(r, cRate, common::formatAmount(l.rate));
        ++r;
    }
}

// Reads the document from the posted or the pending store, as the posted flag says, and ends any
// editing. For a number with no header the boxes and the grid keep what they showed, and
// documentShown is not sent.
void ucIssueStore::LoadData(const QString& strbno)
{
    lblbillcancel->hide();
    m_newEntry = false;
    m_gridEdit = false;
    // Taken before the rows are read: a change in between is refused on save, never lost.
    m_stamp = documentStamp(tc, strbno, posted);
    m_loadedLines.clear();
    const auto h = loadHeader(tc, strbno, posted);
    if (!h) {
        calGTot();
        return;
    }
    m_billcancel = h->cancelled;
    m_status = h->status;
    // Kept for checkDocument, which holds an edited posted document against this store before it
    // may be saved.
    m_docStore = h->store;
    bno->setText(h->billNo);
    txtStore->setText(h->otherStore);
    lblStore->setText(h->otherStoreName);
    zuDate1->setDate(h->date);
    txtindent->setText(h->reference);
    m_billdesc = h->narration;
    lblusername->setText(h->userName);
    // Approvalstatus() reads this label back, so the word "Approved" is part of the logic and not
    // just wording. A status other than 0 counts as approved.
    lblapprovestatus->setText(posted ? QString()
                              : m_status != 0 ? QStringLiteral("Approved")
                                              : QStringLiteral("Unapproved"));
    // The lines are read under the number the header gave, not the one passed in. Posted lines are
    // asked for with "I" whatever tc is, pending ones with what riOf gives for the type.
    m_loadedLines = loadLines(tc, h->billNo, posted, posted ? QStringLiteral("I") : riOf(tc));
    fillGrid(m_loadedLines);
    ItemBal(1);
    calGTot();
    if (m_billcancel == 1) {
        lblbillcancel->setText(QStringLiteral("This bill is canceled"));
        lblbillcancel->show();
        // The blank takes the approval off view, so a canceled pending document does not count as
        // approved even when m_status is not 0.
        if (!posted)
            lblapprovestatus->setText(QStringLiteral(" "));
    }
    // Sent last, when the boxes, the grid and the totals already show the new document.
    emit documentShown();
}

// Steps to the document before or after strbno; an op other than "<" or ">" is ignored.
void ucIssueStore::MoveData(const QString& strbno, const QString& op)
{
    if (op != QLatin1String("<") && op != QLatin1String(">"))
        return;
    const bool before = op == QLatin1String("<");
    const QString number = neighbourNumber(tc, strbno, before, posted);
    // At the end of the documents nothing is loaded, so the one on view stays.
    if (!storedocs::DocFrame::atEnd(number, before))
        LoadData(number);
}

void ucIssueStore::CMDBack_Click()
{
    MoveData(bno->text(), QStringLiteral("<"));
}

void ucIssueStore::CMDNext_Click()
{
    MoveData(bno->text(), QStringLiteral(">"));
}

void ucIssueStore::CMDList_Click()
{
    // The posted and the pending documents are listed from different sources. Closing the list
    // without a choice gives the message below and keeps the document on view.
    const QString chosen = chooseDocument(posted ? QStringLiteral("storebill") : QStringLiteral("VQStore_SBillDoc"), upper(tc));
    if (chosen.trimmed().isEmpty()) {
        ui::dialogs().msgBox(posted ? QStringLiteral("Cannot open empty GRN No")
                                    : QStringLiteral("Cannot open empty Received from Store"));
        return;
    }
    LoadData(chosen);
}

// Clears what is shown and nothing more: m_newEntry, m_status, m_billcancel and prvcode stay as
// they are, so a caller that starts a new document sets them itself.
void ucIssueStore::blank()
{
    loadfg();
    blankTotals();
    bno->clear();
    txtindent->clear();
    txtStore->clear();
    lblStore->clear();
    zuDate1->setDate(QDate::currentDate());
    lblbillcancel->clear();
    lblapprovestatus->setText(posted ? QString() : QStringLiteral("Unapproved"));
}

void ucIssueStore::enable()
{
    // The casts give the list a single element type, since the boxes are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(txtStore), static_cast<QWidget*>(zuDate1), static_cast<QWidget*>(fg1),
                       static_cast<QWidget*>(txtindent), static_cast<QWidget*>(cmdselectIssueNo)})
        w->setEnabled(true);
    bno->setEnabled(false);
}

void ucIssueStore::disable()
{
    for (QWidget* w : {static_cast<QWidget*>(bno), static_cast<QWidget*>(txtStore), static_cast<QWidget*>(zuDate1),
                       static_cast<QWidget*>(txtindent), static_cast<QWidget*>(cmdselectIssueNo)})
        w->setEnabled(false);
    // The grid of a pending document stays enabled, so its lines can still be walked through and
    // their balances seen; EditGrid refuses typing there while m_gridEdit is false.
    if (posted)
        fg1->setEnabled(false);
}

void ucIssueStore::cmdAdd_Click()
{
    lblbillcancel->hide();
    m_newEntry = true;
    m_gridEdit = true;
    // These still hold the values of the document shown before. Left alone, a canceled one would
    // make cmdEdit and cmdCancelBill_Click treat the new entry as canceled too.
    m_billcancel = 0;
    m_status = 0;
    m_billdesc.clear();
    // Taken before blank() clears the number, so that cmdCancel_Click can return to the document
    // that was on view.
    prvcode = bno->text();
    blank();
    enable();
    zuDate1->setFocus();
    fg1->setCol(cCode);
}

// False means that nothing was opened: the document is canceled or there is no number on view.
bool ucIssueStore::cmdEdit()
{
    if (m_billcancel == 1) {
        ui::dialogs().msgBox(QStringLiteral("This bill has been canceled, so it can't be edited"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return false;
    }
    if (bno->text().trimmed().isEmpty())
        return false;
    // With this false, savebill sends the stamp and the loaded lines along, so the save is treated
    // as a change to an existing document.
    m_newEntry = false;
    m_gridEdit = true;
    enable();
    zuDate1->setFocus();
    prvcode = bno->text();
    return true;
}

void ucIssueStore::cmdCancel_Click()
{
    disable();
    blank();
    m_gridEdit = false;
    // prvcode is empty when adding began from an empty view; the boxes then stay blank.
    if (!prvcode.trimmed().isEmpty())
        LoadData(prvcode);
}

bool ucIssueStore::Approvalstatus() const
{
    // Goes by the text on view, not by m_status. A posted document has an empty label there and so
    // answers false.
    return lblapprovestatus->text() == QLatin1String("Approved");
}

QString ucIssueStore::number() const
{
    return bno->text().trimmed();
}

QList<TransferLine> ucIssueStore::gridLines(QList<int>* rows) const
{
    return lines<TransferLine>(rows);
}

void ucIssueStore::calGTot()
{
    // The amount is what the save will store: the rounded quantity times the rate.
    const storedocs::DocItems::Totals t = sumLines(lineAmount);
    lblgtot->setText(storedocs::plainNumber(roundAmount(t.gross)));
    showTotals(t, qtyText(t.qty), roundAmount(t.gross));
}

// Issues show a balance in both forms, receipts only while pending. The cursor can also stand on
// the heading or on a row that is gone, and those rows are passed over.
void ucIssueStore::ItemBal(int row)
{
    const QString code = upper(tc);
    if (row < 1 || row >= fg1->rows() || (code != QLatin1String("SI") && (posted || code != QLatin1String("RS"))))
        return;
    showItemBalance(row, bno->text(), tc);
}

void ucIssueStore::focusCell(int row, int col)
{
    focusNamedCell(row, col);
}

// The checks stop at the first one that fails, so the user mends one fault at a time. Nothing is
// stored here.
bool ucIssueStore::checkDocument()
{
    const bool si = upper(tc) == QLatin1String("SI");
    // Asked only of a pending issue, and only when sysAmtReq is set to yes. The default is N, so
    // without the setting an issue worth nothing passes.
    if (!posted && si && common::isYes(common::getTuningValue(QStringLiteral("sysAmtReq"), QStringLiteral("N")))
        && common::toDouble(tnet->text()) <= 0) {
        ui::dialogs().msgBox(QStringLiteral("Amount Must Be Greater Then Zero"));
        return false;
    }
    if (!first::checkStoreGroupChosen(true))
        return false;
    // Case and outer blanks do not matter: " main" and "MAIN" are the same store. An empty box is
    // passed over here so that the message about a blank store further down can name that fault.
    if (txtStore->text().trimmed().compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) == 0
        && !txtStore->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" Item can't be issue to same store "));
        txtStore->setFocus();
        return false;
    }
    // m_docStore belongs to the document last loaded, so a new entry is not held against it.
    if (posted && !m_newEntry && !first::checkSameStoreGroup(m_docStore, true))
        return false;
    if (txtStore->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave Store field blank"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        txtStore->setFocus();
        return false;
    }
    QList<int> rows;
    const QList<TransferLine> lines = gridLines(&rows);
    if (lines.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter atleast one item"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    // A pending receipt skips the line and stock checks, as it brings stock in and takes none from
    // this store.
    if (si || posted) {
        const QDate docDate = zuDate1->date();
        if (const auto fault = lineFault(docDate, false, false)) {
            ui::dialogs().msgBox(fault->text, ui::MsgButtons::OK, ui::MsgIcon::Information);
            focusCell(fault->row, fault->col);
            return false;
        }
        if (auto s = findShortage(QStringLiteral("SI"), bno->text(), docDate, lines)) {
            ui::dialogs().msgBox(shortageMessage(*s), ui::MsgButtons::OK, ui::MsgIcon::Information);
            // s->line counts within lines, which is not the same as a grid row; rows turns it into
            // the row the line was read from, so the cursor lands on the quantity at fault.
            focusCell(rows.at(s->line), cQty);
            return false;
        }
    }
    return si ? checkIndentQuantities() : true;
}

// Keeps an issue from sending more of an item than its indent still waits for. It runs only when
// sympendind is set to yes; the default N lets the document pass unchecked.
bool ucIssueStore::checkIndentQuantities()
{
    if (!common::isYes(common::getTuningValue(QStringLiteral("sympendind"), QStringLiteral("N"))))
        return true;
    // Lines of one item and indent are added up and held against what the
    // indent still waits for.
    const QList<PendingIndent> pending = pendingStoreIndents(txtStore->text(), bno->text());
    QMap<QString, double> wanted;
    for (int r = 1; r < fg1->rows(); ++r) {
        const QString indent = fg1->textMatrix(r, cIndent).trimmed();
        const QString code = fg1->textMatrix(r, cCode).trimmed();
        if (indent.isEmpty() || code.isEmpty())
            continue;
        // Marks the lines that take part. Lines without an item or an indent number were skipped
        // above, so they are neither marked nor counted.
        fg1->setTextMatrix(r, cMark, QStringLiteral("*"));
        // For example, lines of 6 and 5 for item A1 on indent 7 add up to 11 under the key A1|7.
        // If 10 are pending the save is refused, although neither line goes past 10 by itself.
        wanted[upper(code) + QLatin1Char('|') + upper(indent)] += common::toDouble(fg1->textMatrix(r, cQty));
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        // An item and indent that are not among the pending ones keep this 0, so a quantity above
        // zero on them is refused.
        double open = 0;
        QString name;
        for (const PendingIndent& p : pending)
            if (upper(p.icode) + QLatin1Char('|') + upper(p.indent) == it.key()) {
                open = p.pendingQty;
                name = p.name;
            }
        // Both sides are rounded alike, so a tiny remainder from adding doubles does not refuse a
        // quantity that equals the pending one.
        if (roundQty(it.value()) > roundQty(open)) {
            ui::dialogs().msgBox(QStringLiteral("Item ") + it.key().section(QLatin1Char('|'), 0, 0) + QStringLiteral(" ")
                                     + name + QStringLiteral(" Pending Qty ") + storedocs::plainNumber(open) + QStringLiteral(" Entered Qty ")
                                     + storedocs::plainNumber(it.value()) + QStringLiteral("\rYou cannot enter Qty greater than Pending Qty."),
                                 ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            // The refusal takes the marks off the whole grid again, not just off the lines of this
            // item.
            for (int r = 1; r < fg1->rows(); ++r)
                fg1->setTextMatrix(r, cMark, QString());
            return false;
        }
    }
    return true;
}

void ucIssueStore::cmdOK_Click()
{
    // Set back first, so that a refusal on one of the paths below cannot leave the true of an
    // earlier save standing.
    saveFlag = false;
    // One save per command: the host's frame lets one run at a time.
    if (!m_gridEdit)
        return;
    if (checkDocument()) {
        if (savebill()) {
            ui::dialogs().msgBox(QStringLiteral("Entries saved"));
            saveFlag = true;
            disable();
        }
        // Else savebill showed the refusal once and put the cursor where it names.
    }
}

// Builds the header from the boxes and the lines from the grid, stores them, and answers whether
// they were stored. It makes no checks of its own before the store call, so checkDocument has to
// come first.
bool ucIssueStore::savebill()
{
    calGTot();
    TransferHeader h;
    h.billNo = bno->text().trimmed();
    h.tc = upper(tc);
    h.date = zuDate1->date();
    h.otherStore = txtStore->text().trimmed();
    h.reference = txtindent->text();
    h.narration = m_billdesc;
    QList<int> rows;
    QList<TransferLine> lines = gridLines(&rows);
    // A new document has no earlier state to compare with, so it is sent without a stamp. For an
    // edited one keepLoadedRows needs the lines just as LoadData read them; m_loadedLines must
    // therefore not change while the grid is edited.
    if (!m_newEntry) {
        h.stamp = m_stamp;
        storedocs::keepLoadedRows(lines, m_loadedLines);
    }
    const SaveResult r = posted ? saveApprovedIssue(h, lines, m_newEntry) : savePendingTransfer(h, lines, m_newEntry);
    if (!r.ok) {
        bno->setText(r.billNo);
        // When showRefusal answers false the grid takes the focus, and showPagesOf comes first
        // because the grid may sit on a page that is not in front. m_gridEdit is still true, so
        // the user can mend the entry and save again.
        if (!showRefusal(window(), r.message, r.place, r.shortage, rows)) {
            ui::showPagesOf(fg1);
            fg1->setFocus();
        }
        return false;
    }
    bno->setText(r.billNo);
    // Reading the stored document back renews the stamp and the loaded lines and turns m_newEntry
    // off. Without it, the next edit would be sent with the stamp from before this save.
    LoadData(r.billNo);
    m_gridEdit = false;
    return true;
}

void ucIssueStore::cmdCancelBill_Click()
{
    const QString name = docName(tc);
    if (bno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" Mandatory field ") + name
                             + QStringLiteral(" no is empty hence,Unable to process request"));
        return;
    }
    // A pending transfer with status 1 is not canceled from here; the message sends the user to
    // the approved document instead.
    if (m_status == 1) {
        ui::dialogs().msgBox(QStringLiteral("The ") + name
                             + QStringLiteral(" is already been approved, so can't be cancelled. Please, go to Approved ")
                             + name + QStringLiteral(" and cancel ") + name + QStringLiteral(" there."));
        return;
    }
    // The user is asked only after mayCancel agrees, and the document is read again only after
    // both, so the canceled mark on view comes from the store.
    if (storedocs::DocFrame::mayCancel(m_billcancel == 1)
        && first::confirmCancelStoreIssue(bno->text().trimmed(), upper(tc)))
        LoadData(bno->text());
}

const storedocs::DocFrame::Print& ucIssueStore::printRoute()
{
    // Built on the first call and then shared by Preview and cmdPrint, which differ only in the
    // last flag they pass to print.
    static const storedocs::DocFrame::Print route{QStringLiteral("first.printIssueDocument"),
                                                  QStringLiteral("The print of this document is not available in this version"),
                                                  ui::MsgIcon::None, false};
    return route;
}

void ucIssueStore::Preview()
{
    storedocs::DocFrame::print(printRoute(), number(), upper(tc), true);
}

void ucIssueStore::cmdPrint()
{
    storedocs::DocFrame::print(printRoute(), number(), upper(tc), false);
}

void ucIssueStore::storeValidate()
{
    // Runs whenever typing in the store box is finished, with lblStore passed along for the name
    // that belongs to the code.
    lookupParty(txtStore, lblStore, QStringLiteral("VqStore"), QStringLiteral("select code, name from VqStore"));
}

// Opens the editor that suits the cell under the cursor and hands it the key that was pressed.
// Keys are ignored outside an edit and on the heading row.
void ucIssueStore::EditGrid(int asckey)
{
    if (!m_gridEdit || fg1->row() < 1)
        return;
    // A filled line keeps its item; Enter opens its code to type another.
    if (common::keyOnFilledCode(*fg1, cCode, asckey))
        return;
    // So does an issue's filled batch (one the batch list gave).
    if (upper(tc) == QLatin1String("SI") && common::keyOnFilledCode(*fg1, cBatch, asckey))
        return;
    // An issue takes its batch's own expiry; a posted issue's quantity is typed as a number.
    QWidget* editor = editorAt(asckey, upper(tc) == QLatin1String("SI"), true,
                                       posted ? static_cast<QWidget*>(zuTextBox1) : static_cast<QWidget*>(zutxtqty));
    if (!editor)
        return;
    // The posted issue's number box serves the quantity too: it takes the
    // store's decimals of a quantity there, two elsewhere.
    if (editor == zuTextBox1)
        zuTextBox1->setNumeric(true, fg1->col() == cQty ? qtyDecimals() : 2);
    common::editGridCell(*fg1, editor, asckey);
    // gridfocus writes to the cell noted here, not to where the cursor has gone since. An editor
    // opened without this could hand its value to another cell.
    noteOpened(editor, fg1->row(), fg1->col(), asckey);
}

int ucIssueStore::boxRow() const
{
    // The line the open box was laid over, wherever the cursor stands.
    const int row = fg1->boxCell().first;
    // A row below 1 is no line of the document; the cursor's row is used then.
    return row >= 1 ? row : fg1->row();
}

// Takes the open editor's value into its cell, closes the editor, refreshes the totals and moves
// the cursor on. With no editor open it does nothing, so Enter followed by the grid taking the
// focus does not write or move twice.
void ucIssueStore::gridfocus()
{
    QWidget* shown = openEditor();
    if (!shown)
        return;
    // The value belongs to the cell the editor was opened on, wherever the
    // cursor stands when it is taken.
    const int r = openedRow() >= 1 && openedRow() < fg1->rows() ? openedRow() : fg1->row();
    const int c = openedRow() >= 1 && openedCol() >= 0 && openedCol() < fg1->cols() ? openedCol() : fg1->col();
    if (fg1->row() != r || fg1->col() != c)
        fg1->setRowCol(r, c);
    // A cell left as it was keeps its text: a blank stays blank, a figure
    // keeps the form it was shown in.
    if (!leftAsItWas(shown)) {
        // enterItem has dealt with the code before this point. A filled code cell is left alone,
        // since a line keeps its item when nothing was chosen; only a cell that is still empty
        // takes the typed text.
        if (shown == Text1) {
            if (c != cCode)
                fg1->setTextMatrix(r, c, Text1->text());
            else if (fg1->textMatrix(r, cCode).trimmed().isEmpty())
                fg1->setTextMatrix(r, c, Text1->text());
        } else if (shown == zuDate2) {
            fg1->setTextMatrix(r, c, storedocs::dateText(zuDate2->dateTime()));
            // A date not later than kNoExpiryBelow turns the expiry cell yellow. A later one
            // passes an invalid QColor, which stands for no colour of its own.
            fg1->setCellBackColorAt(r, cExpiry, zuDate2->date() <= storedocs::kNoExpiryBelow ? storedocs::kYellow : QColor());
        } else if (shown == zutxtqty) {
            fg1->setTextMatrix(r, c, storedocs::plainNumber(zutxtqty->value()));
        } else {
            fg1->setTextMatrix(r, c, c == cRate && !posted ? common::formatAmount(zuTextBox1->value())
                                                           : storedocs::plainNumber(zuTextBox1->value()));
        }
    }
    hideEditors();
    calGTot();
    // Closing an editor on the last row adds another, so there is a row to go on to, even when the
    // value was left as it was.
    if (r == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    // A quantity the balance cannot give keeps the cursor on it.
    const bool mendQty = shown == zutxtqty && c == cQty && m_mendQtyRow == r;
    // The note serves a single pass. It is cleared whether or not it matched, so a later editor is
    // free to move on.
    m_mendQtyRow = -1;
    if (mendQty)
        return;
    moveOn(r, c, upper(tc) == QLatin1String("SI"), true, false);
}

// Turns typed text into an item on the given row. takeItems does the choosing, and how tells it
// which rate to set, whether to zero the quantity and what to run for a row once taken.
void ucIssueStore::enterItem(int row, const QString& typed)
{
    if (row < 1)
        return;
    const bool si = upper(tc) == QLatin1String("SI");
    ItemTaking how;
    // A pending issue gets no rate along with its item: that comes later, from the chosen batch or
    // from enterQuantity once the quantity is known. A posted issue takes its issue rate at once,
    // and a receipt takes what getItemMrp gives.
    if (!si || posted)
        how.rate = [this, si](const QString& icode) {
            if (posted)
                return std::optional<QString>(storedocs::plainNumber(
                    si ? first::getIssueRate(QString(), icode, upper(tc)) : vqCOMMON::getItemMrp(QString(), icode, upper(tc))));
            return std::optional<QString>(common::formatAmount(vqCOMMON::getItemMrp(QString(), icode, upper(tc))));
        };
    how.zeroQty = !posted;
    how.taken = [this](int r) { showbatchwiseLocal(r); };
    // Read before takeItems runs, as that may fill the cell.
    const bool filled = !fg1->textMatrix(row, cCode).trimmed().isEmpty();
    // Nothing chosen: a filled line keeps its item; on a new line the typed
    // text stays in the cell.
    if (!takeItems(row, typed, how)) {
        if (!filled)
            fg1->setTextMatrix(row, cCode, typed.trimmed());
        calGTot();
        return;
    }
    calGTot();
    ItemBal(fg1->row());
}

// Offers batches only on an issue's line that has an item, no batch yet and a cBatchWise value
// above 0. A batch already in the line is therefore not replaced.
void ucIssueStore::showbatchwiseLocal(int row)
{
    if (upper(tc) != QLatin1String("SI") || !fg1->textMatrix(row, cBatch).trimmed().isEmpty()
        || fg1->textMatrix(row, cCode).trimmed().isEmpty() || common::toDouble(fg1->textMatrix(row, cBatchWise)) <= 0)
        return;
    chooseBatchFor(row, upper(tc), bno->text(), this, [this](const BatchDetail& b) { return batchRate(b); }, false);
}

// A posted document takes the issue rate of the batch as a plain number, a pending one the batch's
// purchase value as an amount, matching the forms their rate cells use elsewhere.
QString ucIssueStore::batchRate(const BatchDetail& b) const
{
    if (posted)
        return storedocs::plainNumber(first::getIssueRate(b.BatchNo.trimmed(), b.ITEMCODE.trimmed(), upper(tc)));
    bool found = false;
    // A batch without a number is not looked up and gets a rate of 0.
    return common::formatAmount(b.BatchNo.trimmed().isEmpty()
                                    ? 0
                                    : first::getBatchPurchaseValue(b.ITEMCODE.trimmed(), found, QString(),
                                                                   b.BatchNo.trimmed()));
}

// Filled anew on each call, since tc and the number on view can change after build() has connected
// the checks. The rate function holds this, so the result must not outlive the view.
storedocs::DocItems::BatchTaking ucIssueStore::batchTaking(int) const
{
    BatchTaking how;
    how.tc = upper(tc);
    how.billNo = bno->text().trimmed();
    how.issue = how.tc == QLatin1String("SI");
    how.rate = [this](const BatchDetail& b) { return batchRate(b); };
    return how;
}

// Values a pending issue's line for the quantity entered. Posted documents, quantities of zero or
// less and batch-wise items are left alone; a batch-wise line gets its rate with its batch.
void ucIssueStore::enterQuantity(int row, double qty)
{
    // Cleared before the early returns, so a shortage noted for an earlier quantity cannot hold
    // the cursor after this one.
    m_mendQtyRow = -1;
    if (posted || row < 1 || qty <= 0 || common::toDouble(fg1->textMatrix(row, cBatchWise)) > 0)
        return;
    // A receipt brings stock in at its issue's rate: the receiving store's
    // own balance neither bounds nor values it (the save holds the receipt
    // to what its issue sent).
    if (upper(tc) == QLatin1String("RS"))
        return;
    bool done = false;
    bool balanceShort = false;
    const double rate = first::valueIssueFromReceipts(fg1->textMatrix(row, cCode).trimmed(), qty, upper(tc), done,
                                                      bno->text().trimmed(), zuDate1->date(), nullptr, &balanceShort);
    // The rate is worked out for this very quantity, so changing the quantity replaces the rate in
    // the cell, including one typed by hand.
    fg1->setTextMatrix(row, cRate, common::formatAmount(rate));
    // An issue above the balance: the quantity is what the clerk mends next.
    if (balanceShort && upper(tc) == QLatin1String("SI"))
        m_mendQtyRow = row;
}

void ucIssueStore::deleteCurrentRow()
{
    if (clearCurrentRow() && !posted)
        calGTot();
}

void ucIssueStore::appendPendingIndents()
{
    const QList<PendingIndent> pending = pendingStoreIndents(txtStore->text(), bno->text());
    indents::frmMarkPicker picker(QStringLiteral("frmPendingIndent"), QStringLiteral("Pending Indent"),
                                  {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Indent No"),
                                   QStringLiteral("Pending Qty")},
                                  this);
    for (const PendingIndent& p : pending)
        picker.addRow({p.icode, p.name, p.indent, storedocs::plainNumber(p.pendingQty)});
    ui::dialogs().showModal(&picker);
    QList<PendingIndent> chosen;
    // The picker's indexes follow the order in which the rows were added, which is the order of
    // pending, so the two must be filled together. An index outside the list is dropped.
    for (int i : picker.chosen())
        if (i >= 0 && i < pending.size())
            chosen << pending.at(i);
    appendIndentLines(chosen);
}

void ucIssueStore::appendIndentLines(const QList<PendingIndent>& chosen)
{
    fg1->setFocus();
    const bool si = upper(tc) == QLatin1String("SI");
    for (const PendingIndent& p : chosen) {
        // An empty last row is used as it is. When it is filled a new row is added behind it, so
        // the lines already entered stay.
        int r = fg1->rows() - 1;
        if (!fg1->textMatrix(r, cCode).trimmed().isEmpty()) {
            fg1->setRows(fg1->rows() + 1);
            r = fg1->rows() - 1;
        }
        fg1->setTextMatrix(r, cCode, p.icode);
        fg1->setTextMatrix(r, cDesc, p.name);
        fg1->setTextMatrix(r, cQty, qtyText(p.pendingQty));
        double rate = 0;
        if (posted) {
            rate = first::getIssueRate(QString(), p.icode, upper(tc));
        } else if (si) {
            // The quantity is known at once here, so a pending issue is valued straight away
            // instead of waiting for enterQuantity.
            bool done = false;
            rate = first::valueIssueFromReceipts(p.icode, p.pendingQty, upper(tc), done, bno->text().trimmed(),
                                                 zuDate1->date());
        } else {
            rate = vqCOMMON::getItemMrp(QString(), p.icode, upper(tc));
        }
        fg1->setTextMatrix(r, cRate, posted ? storedocs::plainNumber(rate) : common::formatAmount(rate));
        fg1->setTextMatrix(r, cIndent, p.indent);
        const QVariant isBatch = gDbConnection->scalar(QStringLiteral("select IsBatch from MediMast where code = ?"),
                                                      {p.icode});
        // Without an answer the unit and the batch-wise value are not written. showbatchwiseLocal
        // reads that value from the row, so it has to be set before the call below or no batches
        // are offered.
        if (isBatch.isValid()) {
            fg1->setTextMatrix(r, cUnit,
                               common::toText(gDbConnection->scalar(QStringLiteral("select unit from MediMast where "
                                                                                   "code = ?"),
                                                                    {p.icode}))
                                   .trimmed());
            fg1->setTextMatrix(r, cBatchWise, storedocs::plainNumber(common::toDouble(isBatch)));
        }
        fg1->setRow(r);
        showbatchwiseLocal(r);
        fg1->setTextMatrix(fg1->rows() - 1, cQty, qtyText(p.pendingQty));
        fg1->setRows(fg1->rows() + 1);
    }
    fg1->setCol(cBatch);
    calGTot();
}

// Fills a receipt from the issue it answers. An issue can be received once: if a receipt for it
// exists, the number is cleared again and the grid keeps its lines.
void ucIssueStore::pickIssue(const QString& issueNo)
{
    txtindent->setText(issueNo.trimmed());
    if (!txtindent->text().isEmpty()) {
        if (!receiptOfIssue(txtindent->text()).isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("This Issue No. allready Issued"));
            txtindent->clear();
        } else {
            // The grid is emptied first, so the receipt holds the lines of the picked issue and
            // none from before.
            loadfg();
            updateorder(issueLinesForReceipt(txtindent->text()));
        }
    }
    // This shuts the header boxes but leaves m_gridEdit as it was, so the lines of a pending
    // receipt can still be edited.
    disable();
}

void ucIssueStore::updateorder(const QList<TransferLine>& lines)
{
    for (const TransferLine& l : lines) {
        // The cursor's row takes the line if its code is empty, else a new row is added at the
        // end. In a grid of two rows the first line goes into row 1; setRow leaves the cursor
        // there, so the second finds it filled, the grid grows to three rows and the line goes
        // into row 2.
        int r = fg1->row() < 1 ? 1 : fg1->row();
        if (!fg1->textMatrix(r, cCode).trimmed().isEmpty()) {
            fg1->setRows(fg1->rows() + 1);
            r = fg1->rows() - 1;
        }
        fg1->setRow(r);
        fg1->setTextMatrix(r, cCode, l.code);
        fg1->setTextMatrix(r, cDesc, l.name);
        fg1->setTextMatrix(r, cBatch, l.batch);
        // An expiry earlier than kNoExpiryBelow is shown as a blank cell, not as a date.
        fg1->setTextMatrix(r, cExpiry, l.expiry.date() < storedocs::kNoExpiryBelow ? QString() : storedocs::dateText(l.expiry));
        fg1->setTextMatrix(r, cQty, storedocs::plainNumber(l.qty));
        fg1->setTextMatrix(r, cRate, common::formatAmount(l.rate));
        fg1->setTextMatrix(r, cUnit, l.unit);
        fg1->setTextMatrix(r, cGroup, l.group);
        fg1->setTextMatrix(r, cAmt, storedocs::plainNumber(l.amt));
        fg1->setTextMatrix(r, cTax, storedocs::plainNumber(l.taxP));
        fg1->setTextMatrix(r, cIndent, l.indentNo);
    }
    // One empty row stays for the next line.
    if (!fg1->textMatrix(fg1->rows() - 1, cCode).trimmed().isEmpty())
        fg1->setRows(fg1->rows() + 1);
    fg1->setFocus();
    calGTot();
}

// The functions hold this, so the keys must not be used once the view is gone. A narration set
// through them stays in m_billdesc and reaches the store only with the next savebill.
storedocs::DocFrame::Keys ucIssueStore::frameKeys()
{
    storedocs::DocFrame::Keys keys;
    keys.deleteRow = [this] { deleteCurrentRow(); };
    keys.narration = [this] { return m_billdesc; };
    keys.setNarration = [this](const QString& t) { m_billdesc = t; };
    keys.tabs = tab1;
    return keys;
}

bool ucIssueStore::handleKey(QKeyEvent* event)
{
    // Other modifier flags, such as the one Qt sets for the keypad, are masked off so that they do
    // not spoil the comparison with Ctrl alone.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F6) {
        deleteCurrentRow();
        return true;
    }
    // Ctrl+F7 brings in pending indents only during an edit, and in a posted view only for an
    // issue. In other cases the key is reported as not handled.
    if (event->key() == Qt::Key_F7 && mods == Qt::ControlModifier && m_gridEdit
        && (!posted || upper(tc) == QLatin1String("SI"))) {
        appendPendingIndents();
        return true;
    }
    return false;
}

} // namespace transfers
