/*
 * Runs the item grid of a store document: its columns, floating editors, item and batch entry,
 * line checks and totals. Row 0 is the heading, a row counts as a line when its code cell holds
 * text, and item entry keeps a blank spare row at the bottom. An edit goes from editorAt through
 * noteOpened to the methods that take an item or batch, and moveOn then places the cursor. Many
 * methods find columns through m_at, where a negative number means the grid has no such column;
 * item taking and cursor movement use the fixed column numbers.
 */
#include "documents/storedocs/DocItems.h"

#include "common/amounts.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "masters/clsMediMast.h"
#include "store/batches/batchchooser.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"
#include "posting/storestock.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace storedocs {

// Builds the Items page with its grid and totals, plus an empty second page for the window to
// fill. The editors are children of owner, outside every layout, so they can be laid over a cell.
// All four must exist before hideEditors runs at the end, because it uses each without a null
// check.
QTabWidget* DocItems::buildItems(QWidget* owner, const QString& qtyName)
{
    tab1 = new QTabWidget(owner);
    tab1->setObjectName(QStringLiteral("tab1"));
    auto* items = new QWidget(tab1);
    auto* itemsLayout = new QVBoxLayout(items);
    fg1 = new ui::FlexGrid(items);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    itemsLayout->addWidget(fg1);
    // The item's balance on a line of its own: the name has the width of the
    // grid, not what the totals leave of a shared row.
    auto* balance = new QHBoxLayout;
    itemsLayout->addLayout(balance);
    auto* totals = new QHBoxLayout;
    itemsLayout->addLayout(totals);
    auto named = [items](QLabel* l, const QString& name) {
        l->setObjectName(name);
        return l;
    };
    Label5 = named(new QLabel(QStringLiteral("Available balance of Item   (excluding this Report)"), items),
                   QStringLiteral("Label5"));
    lblItemName = named(new QLabel(items), QStringLiteral("lblItemName"));
    lblItemBal = named(new QLabel(QStringLiteral("0"), items), QStringLiteral("lblItemBal"));
    lblitems = named(new QLabel(items), QStringLiteral("lblitems"));
    lblqty = named(new QLabel(items), qtyName);
    tamt = new QLineEdit(items);
    tamt->setObjectName(QStringLiteral("tamt"));
    tamt->setReadOnly(true);
    tnet = new QLineEdit(items);
    tnet->setObjectName(QStringLiteral("tnet"));
    tnet->setReadOnly(true);
    // A long item name takes the room the row has and no more: the window
    // never grows past the screen for it.
    lblItemName->setSizePolicy(QSizePolicy::Ignored, lblItemName->sizePolicy().verticalPolicy());
    balance->addWidget(Label5);
    balance->addWidget(lblItemName, 1);
    balance->addWidget(lblItemBal);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Items"), items));
    totals->addWidget(lblitems);
    totals->addWidget(new QLabel(QStringLiteral("Total Quantity"), items));
    totals->addWidget(lblqty);
    totals->addWidget(new QLabel(QStringLiteral("Gross Total"), items));
    totals->addWidget(tamt);
    totals->addWidget(new QLabel(QStringLiteral("Net Total"), items));
    totals->addWidget(tnet);
    tab1->addTab(items, QStringLiteral("Items"));
    tab1->addTab(new QWidget(tab1), QStringLiteral("Other Information"));

    // Floating editors of the grid, hidden until a cell is edited.
    Text1 = new QLineEdit(owner);
    Text1->setObjectName(QStringLiteral("Text1"));
    zuDate2 = new QDateEdit(owner);
    zuDate2->setObjectName(QStringLiteral("zuDate2"));
    zuDate2->setDisplayFormat(kDateFormat);
    zutxtqty = new controls::zuTextBox(owner);
    zutxtqty->setObjectName(QStringLiteral("zutxtqty"));
    zuTextBox1 = new controls::zuTextBox(owner);
    zuTextBox1->setObjectName(QStringLiteral("zuTextBox1"));
    zuTextBox1->setNumeric(true, 2);
    hideEditors();
    return tab1;
}

// Makes the grid alone. The labels and editors must be set by the window itself before the totals,
// showItemBalance, openEditor or hideEditors are used, as those do not check for null.
ui::FlexGrid* DocItems::buildGrid(QWidget* parent)
{
    fg1 = new ui::FlexGrid(parent);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    return fg1;
}

// Starts the grid afresh with the heading and one blank line, and puts the cursor on that line's
// code. The array reference makes the compiler insist on exactly one entry per column.
void DocItems::loadColumns(const Column (&cols)[colCount])
{
    fg1->clear();
    fg1->setRows(2);
    fg1->setCols(colCount);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    for (int c = 0; c < colCount; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].head));
        fg1->setColWidth(c, cols[c].width);
        if (cols[c].left)
            fg1->setColAlignment(c, 1);
    }
    // Row data holds the full rate behind a shown one, so it is dropped along with the old lines.
    for (int r = 0; r < fg1->rows(); ++r)
        fg1->setRowData(r, QVariant());
    fg1->setRowCol(1, cCode);
}

// Puts a rate in the cell as rateShown words it and keeps the unrounded figure beside it in the
// row data, together with the text shown. If rateShown turns 12.3456 into 12.35, the cell reads
// 12.35 and the row holds 12.3456 with "12.35". Blank or non-numeric text goes in as typed and
// drops the held figure, so lineFault can still find it.
void DocItems::setRateText(int row, const QString& text)
{
    if (m_at.rate < 0 || row < 1 || row >= rowCount())
        return;
    const QString t = text.trimmed();
    if (!rateShown || t.isEmpty() || !common::isFigureText(t)) {
        setCell(row, m_at.rate, text);
        fg1->setRowData(row, QVariant());
        return;
    }
    const double rate = number(t);
    const QString shown = rateShown(rate);
    setCell(row, m_at.rate, shown);
    fg1->setRowData(row, QVariantList{rate, shown});
}

// The held figure counts only while the cell still reads exactly as setRateText left it. With
// 12.3456 held behind 12.35, the answer is 12.3456; once the cell is changed to 13, the texts
// differ and 13 is read from the cell. Write rates through setRateText, or the precision is lost.
double DocItems::rateOf(int row) const
{
    const QString text = cell(row, m_at.rate);
    const QVariantList held = row >= 0 && row < rowCount() ? fg1->rowData(row).toList() : QVariantList();
    if (held.size() == 2 && held.at(1).toString() == text)
        return held.at(0).toDouble();
    return number(text);
}

// Also rewrites the amount cell of each line it counts. The gross adds the amounts as the callback
// returns them, not as they are shown: 3 at a held rate of 12.3456 can add 37.0368 while the cell
// shows fewer decimals. Cleared rows and the spare row have no code and are passed over.
DocItems::Totals DocItems::sumLines(const std::function<double(double, double)>& amount)
{
    Totals t;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (cell(r, m_at.code).trimmed().isEmpty())
            continue;
        const double q = number(cell(r, m_at.qty));
        const double a = amount(q, rateOf(r));
        setCell(r, m_at.amt, amountShown ? amountShown(a) : plainNumber(a));
        t.gross += a;
        t.qty += q;
        ++t.count;
    }
    return t;
}

// The caller gives the quantity text and the gross apart from t, so it can round or format them
// its own way; from t only the line count is used.
void DocItems::showTotals(const Totals& t, const QString& qtyText, double gross)
{
    lblitems->setText(QString::number(t.count));
    lblqty->setText(qtyText);
    tamt->setText(common::formatAmount(gross));
    tnet->setText(common::formatAmount(gross));
}

// Stops at the first fault, going down the rows and, within a row, checking rate, then batch, then
// expiry. The answer names the cell to put right, and nullopt means no fault was found. A blank
// rate passes.
std::optional<DocItems::LineFault> DocItems::lineFault(const QDate& docDate, bool ratesTyped, bool expiryByBatch,
                                                      bool batchRequired) const
{
    for (int r = 1; r < fg1->rows(); ++r) {
        const QString code = cell(r, m_at.code).trimmed();
        const QString batch = cell(r, m_at.batch).trimmed();
        const QString expiry = cell(r, m_at.expiry).trimmed();
        const bool batchWise = batchRequired && number(cell(r, m_at.batchWise)) > 0;
        // A rate that is no number would be saved as nothing.
        const QString rate = cell(r, m_at.rate).trimmed();
        if (ratesTyped && !code.isEmpty() && !rate.isEmpty() && !common::isFigureText(rate))
            return LineFault{r, m_at.rate, QStringLiteral("Rate of item '") + code + QStringLiteral("' must be a number not below zero")};
        if (batchWise && batch.isEmpty())
            return LineFault{r, m_at.batch, QStringLiteral("Item '") + code + QStringLiteral("' requires Batch No")};
        // A line that needs a batch has its expiry checked even when that cell is blank. For other
        // lines, expiryByBatch decides whether a batch number or a filled expiry cell calls for
        // the check.
        const bool dated = batchWise || !(expiryByBatch ? batch : expiry).isEmpty();
        // Expiry on the document's own date passes: for a document of 10 May, 10 May is accepted
        // and 9 May is refused.
        if (dated && docDate > readDate(expiry).date())
            return LineFault{r, m_at.expiry, QStringLiteral("Expiry date of item '") + code
                                                 + QStringLiteral("' must be greater than or equals to specified date")};
    }
    return std::nullopt;
}

bool DocItems::showRefusal(QWidget* window, const QString& text, common::RefusalPlace place,
                           const std::optional<posting::StockShortage>& shortage, const QList<int>& rows) const
{
    // The stock check's own line number is the more exact one, so it replaces the line given in
    // place.
    if (shortage && shortage->line >= 0)
        place.line = shortage->line;
    common::LineGrid grid;
    grid.grid = fg1;
    grid.codeCol = m_at.code;
    grid.batchCol = m_at.batch;
    grid.focusCol = m_at.qty;
    grid.rowOfLine = [&rows](int line) { return line < rows.size() ? rows.at(line) : -1; };
    // The cell the refusal names, when the grid shows one.
    grid.cellOf = [this](int row, const QString& column) -> std::pair<int, int> {
        const std::pair<const char*, int> cells[] = {{"code", m_at.code},   {"batch", m_at.batch}, {"expiry", m_at.expiry},
                                                     {"qty", m_at.qty},     {"rate", m_at.rate},   {"tax", m_at.tax},
                                                     {"amount", m_at.amt}};
        for (const auto& [name, col] : cells)
            if (column == QLatin1String(name))
                return {row, col};
        // A column name not in the table falls back to the quantity cell.
        return {row, m_at.qty};
    };
    common::showFailure(window, text, place, grid, shortage ? ui::MsgIcon::Information : ui::MsgIcon::None);
    return place.known();
}

QString DocItems::leaveQuestion()
{
    return common::leaveEntryQuestion();
}

bool DocItems::mayLeave(bool entryOpen, const QString& question)
{
    return common::mayLeaveEntry(entryOpen, question);
}

// The list holds only documents of this code in the login store. The table and column texts go
// into the SQL as they are, so they must come from the program and not from typed input; tc and
// the store are escaped.
QString DocItems::chooseDocument(const QString& table, const QString& tc, const ListOf& list)
{
    common::LookupArgs a;
    a.value = list.value;
    a.codeColumn = QStringLiteral("BILLNO");
    a.table = table;
    a.listQuery = QStringLiteral("SELECT ") + list.columns + QStringLiteral(" FROM ") + table
                  + QStringLiteral(" WHERE TC='") + common::escapeQuotes(tc) + QStringLiteral("' AND gcode='")
                  + common::escapeQuotes(gStoreGroup) + QStringLiteral("'");
    a.order = QStringLiteral("BILLNO");
    a.orders = list.orders;
    a.extraCondition = QStringLiteral("1=0");
    a.caption = QStringLiteral("Search form");
    a.tagName = list.tagName;
    return common::lookupCode(a);
}

// Lists the SI documents whose gcode is fromStore and whose acode is the login store, leaving out
// those already named in the IssueNo of a StoreBill row. With receiptTc given, only rows of that
// code count as having taken the issue; with it empty, a row of any code does.
QString DocItems::chooseIssue(const QString& fromStore, const QString& receiptTc)
{
    common::LookupArgs a;
    a.value = QStringLiteral("XX");
    a.codeColumn = QStringLiteral("billno");
    a.table = QStringLiteral("StoreBill");
    a.listQuery = QStringLiteral("select Billno, storedate, Acode from StoreBill where TC='SI' and gcode='")
                  + common::sqlEscape(fromStore.trimmed()) + QStringLiteral("' and acode='")
                  + common::sqlEscape(gStoreGroup) + QStringLiteral("' and not exists (select 1 from StoreBill r where ")
                  + (receiptTc.isEmpty() ? QString()
                                         : QStringLiteral("r.tc = '") + common::sqlEscape(receiptTc) + QStringLiteral("' and "))
                  + QStringLiteral("r.IssueNo = StoreBill.billno)");
    a.order = QStringLiteral("billno");
    a.extraCondition = QStringLiteral("1=0");
    a.caption = QStringLiteral("Search form");
    return common::lookupCode(a);
}

// A blank box skips the search form but still refreshes the name, so an old party's name does not
// stay behind. The table name is joined into the SQL and must be a fixed one; the code is bound.
void DocItems::lookupParty(QLineEdit* box, QLabel* name, const QString& table, const QString& listQuery)
{
    QString code = box->text().trimmed();
    if (!code.isEmpty()) {
        code = common::lookupTextCode(code, {table, QStringLiteral("code"), listQuery, QStringLiteral("name"), QString(),
                                             QStringLiteral("Search form")});
        box->setText(code);
    }
    // max() makes the query give one row even when no code matches. The name is then blank, and
    // the code itself is shown instead.
    const QString found = common::toText(gDbConnection->scalar(QStringLiteral("select max(name) from ") + table
                                                                   + QStringLiteral(" where code = ?"),
                                                               {code}))
                              .trimmed();
    name->setText(found.isEmpty() ? code : found);
}

void DocItems::showItemBalance(int row, const QString& billNo, const QString& tc)
{
    if (row < 1 || row >= fg1->rows())
        return;
    lblItemName->setText(cell(row, m_at.desc));
    const QString item = cell(row, m_at.code).trimmed();
    // A row without an item shows 0 without asking the database.
    lblItemBal->setText(plainNumber(item.isEmpty() ? 0 : first::getLineItemBalance(billNo.trimmed(), item, gStoreGroup, tc)));
}

// Puts the picked item on the given row and any others picked with it on new rows at the bottom.
// False means nothing was picked and the grid is unchanged. The taken callback runs last for each
// row written, when its cells are filled.
bool DocItems::takeItems(int row, const QString& typed, const ItemTaking& how)
{
    const QString before = cell(row, cCode).trimmed();
    QString code = typed.trimmed();
    masters::clsMediMast picker;
    masters::clsMediMast::List chosen;
    const auto item = picker.GetStoreItemByGroup(code, nullptr, &chosen);
    if (!item)
        return false;
    const auto line = [&](int r, const masters::clsMediMast& m, bool first) {
        setCell(r, cCode, m.code);
        setCell(r, cDesc, m.Name);
        // Only the given row can hold an earlier item's batch and expiry, so only it is cleared;
        // the added rows start blank.
        if (first) {
            setCell(r, cBatch, QString());
            setCell(r, cExpiry, QString());
            fg1->setCellBackColorAt(r, cExpiry, QColor());
            if (how.zeroQty)
                setCell(r, cQty, QStringLiteral("0"));
        }
        if (!first || how.groupOnFirst)
            setCell(r, cGroup, m.igrp);
        setCell(r, cBatchWise, m.IsBach > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        if (how.rate)
            if (const auto rate = how.rate(m.code))
                setRateText(r, *rate);
        if (first)
            setCell(r, cUnit, common::toText(gDbConnection->scalar(QStringLiteral("select unit from MediMast where code = ?"),
                                                                   {m.code}))
                                  .trimmed());
        if (how.taken)
            how.taken(r);
    };
    // The editor gets the picked code in place of the typed text, which may have been only part of
    // it.
    Text1->setText(item->code);
    // Picking the same item again leaves the line alone, so its batch, quantity and rate survive.
    // Filling the last row adds another to keep a spare one below.
    if (item->code.trimmed().compare(before, Qt::CaseInsensitive) != 0) {
        line(row, *item, true);
        if (row == fg1->rows() - 1)
            fg1->setRows(fg1->rows() + 1);
    }
    // Each further item takes the spare row and adds a new one. Picking A, B and C on row 3 of a
    // grid with 4 rows puts A on row 3, B on row 4 and C on row 5, and leaves row 6 blank. The
    // first item is skipped if it is in the list too, or it would get a second line.
    for (const masters::clsMediMast& m : chosen) {
        if (m.code.trimmed().compare(item->code.trimmed(), Qt::CaseInsensitive) == 0)
            continue;
        line(fg1->rows() - 1, m, false);
        fg1->setRows(fg1->rows() + 1);
    }
    return true;
}

// The chosen batch's own item code and name replace those on the line, and the quantity returns to
// 0 because the old one belonged to the earlier batch. An open Text1 is updated too, so it does
// not hold the old code.
void DocItems::chooseBatchFor(int row, const QString& tc, const QString& billNo, QWidget* parent,
                              const std::function<QString(const BatchDetail&)>& rate, bool unreadableBlank)
{
    const BatchDetail b = vqCOMMON::chooseBatch(cell(row, cCode).trimmed(), tc, billNo.trimmed(), QString(), true, parent);
    putBatch(row, b, rate, unreadableBlank);
    setCell(row, cQty, QStringLiteral("0"));
    setCell(row, cCode, b.ITEMCODE.trimmed());
    if (Text1->isVisible())
        Text1->setText(b.ITEMCODE.trimmed());
    setCell(row, cDesc, b.itemname);
}

// A blank batch number gets the date 1 January 1900 whatever unreadableBlank says. For a named
// batch with no valid expiry, that flag chooses between an empty cell and the same 1900 date; an
// empty cell is marked yellow.
void DocItems::putBatch(int row, const BatchDetail& b, const std::function<QString(const BatchDetail&)>& rate,
                        bool unreadableBlank)
{
    setCell(row, m_at.batch, b.BatchNo.trimmed());
    setRateText(row, rate(b));
    QDateTime expiry = b.Expiry;
    if (b.BatchNo.trimmed().isEmpty() || (!unreadableBlank && !expiry.isValid()))
        expiry = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    // Another batch's mark never stays on the line.
    fg1->setCellBackColorAt(row, m_at.expiry,
                            !expiry.isValid() || expiry.date() < kNoExpiryBelow ? kYellow : QColor());
    setCell(row, m_at.expiry, expiry.isValid() ? dateText(expiry) : QString());
}

QString DocItems::noSuchBatchMessage(const QString& item, const QString& batch)
{
    return QStringLiteral("Batch No '") + batch.trimmed() + QStringLiteral("' does not exist for item '") + item.trimmed()
           + QStringLiteral("'");
}

// True only when the text would change the batch of a batch-wise line that has an item. Retyping
// "b12" over "B12" is no change, so it sets off no lookup and keeps the line's rate and expiry.
bool DocItems::isTypedBatch(int row, const QString& typed) const
{
    const QString batch = typed.trimmed();
    return row >= 1 && row < rowCount() && !batch.isEmpty() && !cell(row, m_at.code).trimmed().isEmpty()
           && number(cell(row, m_at.batchWise)) > 0
           && batch.compare(cell(row, m_at.batch).trimmed(), Qt::CaseInsensitive) != 0;
}

// Puts a check on Text1 that objects to an unknown batch on an issue only; on other documents the
// batch may be new, and takeTypedBatch deals with it. The check keeps this object's address and
// copies of both callbacks, so whatever they refer to must last as long as it can run.
void DocItems::checkTypedBatches(std::function<std::pair<int, int>()> editedCell, std::function<BatchTaking(int row)> how)
{
    ui::setOwnCheck(Text1, [this, editedCell, how] {
        // The cell the editor was opened on: the grid's cursor may stand elsewhere by now.
        const auto [row, col] = editedCell();
        if (col != m_at.batch || !isTypedBatch(row, Text1->text()))
            return QString();
        const BatchTaking h = how(row);
        const QString item = cell(row, m_at.code).trimmed();
        if (!h.issue || vqCOMMON::findBatch(item, Text1->text().trimmed(), h.tc, h.billNo))
            return QString();
        return noSuchBatchMessage(item, Text1->text());
    });
}

// False means the batch was refused and the line is unchanged, which happens only for an issue.
// Text that is no new batch for the line answers true with nothing written. On other documents an
// unknown batch is reported and then put on the line.
bool DocItems::takeTypedBatch(int row, const QString& typed, const BatchTaking& how)
{
    if (!isTypedBatch(row, typed))
        return true;
    const QString batch = typed.trimmed();
    const QString item = cell(row, m_at.code).trimmed();
    const std::optional<BatchDetail> b = vqCOMMON::findBatch(item, batch, how.tc, how.billNo);
    if (!b) {
        ui::dialogs().msgBox(noSuchBatchMessage(item, batch), ui::MsgButtons::OK, ui::MsgIcon::Information);
        if (how.issue)
            return false;
        // A batch new to the store: valued as the rule values a batch without
        // receipts; the expiry another batch left is not its own.
        BatchDetail fresh;
        // The rate callback sees just the batch number and item here, so it must cope with the
        // other fields at their defaults.
        fresh.BatchNo = batch;
        fresh.ITEMCODE = item;
        setCell(row, m_at.batch, batch);
        setRateText(row, how.rate(fresh));
        setCell(row, m_at.expiry, QString());
        fg1->setCellBackColorAt(row, m_at.expiry, kYellow);
        return true;
    }
    putBatch(row, *b, how.rate, how.unreadableBlank);
    // The editor's text is what its commit writes: the batch as the store spells it.
    if (Text1 && Text1->isVisible())
        Text1->setText(b->BatchNo.trimmed());
    return true;
}

// Blanks the row and colours it red but does not remove it, so the rows below keep their numbers.
// With its code gone, sumLines no longer counts it, and the blank rate cell no longer matches any
// held rate text. The totals are not refreshed here.
bool DocItems::clearCurrentRow()
{
    const int r = fg1->row();
    if (r < 1)
        return false;
    if (ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, QString(), 2)
        != ui::MsgResult::Yes)
        return false;
    for (int c = 0; c < colCount; ++c) {
        setCell(r, c, QString());
        fg1->setCellBackColorAt(r, c, kRed);
    }
    return true;
}

// A null answer means the cell takes no typing. On an issue the expiry comes with the batch, so it
// has no editor, and Enter there moves the cursor on to the quantity.
QWidget* DocItems::editorAt(int keyAscii, bool issue, bool taxTyped, QWidget* qtyEditor) const
{
    switch (fg1->col()) {
    case cCode:
    case cBatch: return Text1;
    case cExpiry:
        if (!issue)
            return zuDate2;
        if (keyAscii == 13)
            fg1->setCol(cQty);
        return nullptr;
    case cQty: return qtyEditor;
    case cRate: return zuTextBox1;
    case cTax: return taxTyped ? zuTextBox1 : nullptr;
    default: return nullptr;
    }
}

void DocItems::moveOn(int r, int c, bool issue, bool taxTyped, bool skipUnbatched)
{
    // Up or Down from a box goes to the line above or below, in its column.
    const int leave = common::gridEditorLeaveKey();
    // The bounds keep the cursor out of the heading and inside the grid; at either edge it stays
    // where it is.
    if (leave == Qt::Key_Down || leave == Qt::Key_Up) {
        const int to = leave == Qt::Key_Down ? r + 1 : r - 1;
        if (to >= fg1->fixedRows() && to < fg1->rows())
            fg1->setRowCol(to, c);
        return;
    }
    switch (c) {
    // A batch the chooser filled is the line's batch: on past it.
    case cCode:
        // With skipUnbatched, an item marked "0" goes straight to the quantity. Otherwise a filled
        // batch is passed over, to the quantity on an issue or the expiry on other documents, and
        // an empty one is visited.
        if (skipUnbatched && cell(r, cBatchWise).trimmed() == QLatin1String("0"))
            fg1->setCol(cQty);
        else if (!cell(r, cBatch).trimmed().isEmpty())
            fg1->setCol(issue ? cQty : cExpiry);
        else
            fg1->setCol(cBatch);
        break;
    case cBatch: fg1->setCol(issue ? cQty : cExpiry); break;
    case cExpiry: fg1->setCol(cQty); break;
    case cQty: fg1->setCol(cRate); break;
    case cRate:
        // The rate ends the line unless tax is typed. The move to the next row counts on the spare
        // row that takeItems keeps below the last item.
        if (taxTyped)
            fg1->setCol(cTax);
        else
            fg1->setRowCol(r + 1, cCode);
        break;
    case cTax: fg1->setRowCol(r + 1, cCode); break;
    default:
        if (c + 1 < colCount)
            fg1->setCol(c + 1);
        break;
    }
}

void DocItems::blankTotals()
{
    lblItemBal->setText(QStringLiteral("0"));
    lblItemName->clear();
    // A new entry counts no lines: the last document's totals are not its own.
    lblitems->setText(QStringLiteral("0"));
    lblqty->setText(QStringLiteral("0"));
    tamt->setText(QStringLiteral("0"));
    tnet->setText(QStringLiteral("0"));
}

// Null when no editor is shown. Should more than one be visible, the last in the list is returned.
QWidget* DocItems::openEditor() const
{
    QWidget* shown = nullptr;
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(zuDate2), static_cast<QWidget*>(zutxtqty),
                       static_cast<QWidget*>(zuTextBox1)})
        if (w->isVisible())
            shown = w;
    return shown;
}

void DocItems::hideEditors()
{
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(zuDate2), static_cast<QWidget*>(zutxtqty),
                       static_cast<QWidget*>(zuTextBox1)})
        w->hide();
    // With no editor noted, leftAsItWas answers false until noteOpened is called again.
    m_opened = nullptr;
}

// Call this once the editor holds its opening text, since that text is what leftAsItWas compares
// with later. Clearing the modified flag makes it report only what is typed from now on.
void DocItems::noteOpened(QWidget* editor, int row, int col, int keyAscii)
{
    m_opened = editor;
    m_openedRow = row;
    m_openedCol = col;
    auto* box = qobject_cast<QLineEdit*>(editor);
    m_openedText = box ? box->text() : QString();
    if (box)
        box->setModified(false);
    // A key typed in stands in the box: alone (a figure), or after the
    // cell's text (a code); a box opened on the cell holds the cell's text.
    const QString held = cell(row, col);
    const bool onCell = m_openedText == held || m_openedText == held.trimmed();
    // A date box takes only a digit as typed; any other key opens it on the cell's date.
    const bool keyUsed = editor != zuDate2 || (keyAscii > 0 && QChar(keyAscii).isDigit());
    // Tells a key that began an edit from one that merely opened the box. On a cell with 12,
    // typing 5 opens the box with "5", which differs from the cell, so it counts as typed; Enter
    // opens it with "12" and does not. On a cell that already holds 5, typing 5 matches the cell,
    // and the last comparison still counts it as typed.
    m_openedTyped = keyUsed && (keyAscii > 32 || keyAscii < 0 || keyAscii == 22 /* Ctrl+V */) && (!onCell || m_openedText == QString(QChar(keyAscii)));
}

// Tells whether the editor can close with nothing to write back. An editor that is no QLineEdit,
// such as the date box, or one that is hidden or not the one last noted, answers false.
bool DocItems::leftAsItWas(QWidget* editor) const
{
    auto* box = qobject_cast<QLineEdit*>(editor);
    if (!box || !m_opened || editor != m_opened || !editor->isVisible())
        return false;
    // A figure box left with a lone point or sign took the cell's text back.
    if (common::figureKeptOnCell(box))
        return true;
    return !m_openedTyped && !box->isModified() && box->text() == m_openedText;
}

void DocItems::focusNamedCell(int row, int col)
{
    fg1->setRowCol(row, col);
    // The page must be brought up before the test below, because a grid on a tab page that is not
    // showing counts as not visible and would get no focus.
    ui::showPagesOf(fg1);
    if (fg1->isVisible() && fg1->isEnabled())
        fg1->setFocus(Qt::OtherFocusReason);
}

int DocItems::rowCount() const
{
    return fg1->rows();
}

double DocItems::number(const QString& text)
{
    return common::toDouble(text);
}

// A negative column reads as empty, and setCell ignores one, so the shared methods also work on a
// grid that lacks a column. The row is not checked here.
QString DocItems::cell(int row, int col) const
{
    return col < 0 ? QString() : fg1->textMatrix(row, col);
}

void DocItems::setCell(int row, int col, const QString& text)
{
    if (col >= 0)
        fg1->setTextMatrix(row, col, text);
}

} // namespace storedocs
