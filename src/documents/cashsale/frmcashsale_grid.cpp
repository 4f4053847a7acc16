// The item grid of the cash sale forms: layout, the three floating editors,
// commit and move, new lines, typed item entry with the batch chooser, F6,
// and reading the lines back for the totals and the save.
#include "documents/cashsale/frmcashsale.h"

#include <algorithm>
#include <cmath>

#include "common/amounts.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "patient/rates/servicerate.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogGuard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OwnCheck.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/Format.h"
#include "store/batches/batchchooser.h"
#include "posting/lookups.h"
#include "posting/storerates.h"
#include "posting/storestock.h"
#include "posting/stockguard.h"
#include "platform/vb/Rounding.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace cashsale {

namespace {

// The first line's main row: colname leaves rows 0 to 2, so the first addNewGridRow lands on row
// 3.
constexpr int kFirstLineRow = 3;          // cash sale: rows 0-1 header, row 2 hidden
// Decimals a rate, a discount or a tax percentage may be typed with.
constexpr int kFigureDecimals = 4;
const QColor kReturnBlank(224, 224, 224);

// Writes six decimals, then drops trailing zeros and the point: 12.500000 becomes 12.5 and
// 100.000000 becomes 100. The loop stops once the point is gone, so the zeros of 100 itself stay.
QString plainNumber(double x)
{
    QString s = QString::number(x, 'f', 6);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.0000001 is cut down to "-0" by the loop; it is shown as a plain
    // 0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// An invalid date gives a blank cell, which readDate turns back into an invalid date, so a line
// without an expiry survives the trip through the grid.
QString dateText(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
}

QDateTime readDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const QDateTime d = common::toDate(text.trimmed(), QDateTime());
    return d.isValid() ? d : QDateTime();
}

// The form in which two item codes are compared: case and outer blanks do not count.
QString key(const QString& code)
{
    return code.trimmed().toUpper();
}

} // namespace

// A column one of the two forms lacks is -1 and reads as blank. That lets gather ask for the
// packets or the sale bill number without checking which form it is on.
QString frmcashsale::cell(int row, int col) const
{
    if (col < 0 || row < 0 || row >= fg1->rows())
        return {};
    return fg1->textMatrix(row, col);
}

// A write to a missing column or row is dropped, so showLines can set the sale bill number on both
// forms although the cash sale has no such column.
void frmcashsale::setCell(int row, int col, const QString& text)
{
    if (col >= 0 && row >= 0 && row < fg1->rows())
        fg1->setTextMatrix(row, col, text);
}

// On the return each row below the header is a line. On the cash sale the row must be of kind 1
// and have a row under it, because callers go on to read the second row at row + 1.
bool frmcashsale::isMainRow(int row) const
{
    if (m_return)
        return row >= 1 && row < fg1->rows();
    return row >= kFirstLineRow && row + 1 < fg1->rows() && cell(row, colRowKind).trimmed() == QLatin1String("1");
}

// Rows come out from top to bottom, and gather builds its lines from this same list. Line i of the
// bill is therefore row i of this list, which grosstot, discountAdjust and lineGrid rely on to
// write back or point at a cell.
QList<int> frmcashsale::codeRows() const
{
    QList<int> out;
    for (int r = 0; r < fg1->rows(); ++r)
        if (isMainRow(r) && !cell(r, colCode).trimmed().isEmpty())
            out << r;
    return out;
}

// Must run before colname, which sizes the grid by colCount. Columns that a layout does not have
// keep their -1, and cell and setCell pass over them.
void frmcashsale::colinit()
{
    if (!m_return) {
        colRowKind = 0;
        colLineNo = 1;
        // Two names on one column are told apart by the row: the main row holds the first (code,
        // batch, packets, quantity), the second row the other (description, expiry, units per
        // pack, unit).
        colCode = colDesc = 2;
        colBatch = colExpiry = 3;
        colPackets = colQtyPerPack = 4;
        colQty = colUnit = 5;
        colRate = 6;
        colDisc = 7;
        colAmt = 8;
        colTax = 9;
        colIsBatch = 10;
        colAmtAfterTax = 11;
        colSpare = 12;
        colPacking = 13;
        colCount = 14;
        return;
    }
    // With one row per line, each value has a column of its own. The sale bill number and the
    // balance quantity exist on this layout alone.
    colCode = 0;
    colDesc = 1;
    colBatch = 2;
    colExpiry = 3;
    colMrpPack = 4;
    colPacking = 5;
    colQty = 6;
    colRate = 7;
    colDisc = 8;
    colAmt = 9;
    colTax = 10;
    colIsBatch = 11;
    colAmtAfterTax = 12;
    colSaleBillNo = 13;
    colBalQty = 14;
    colCount = 15;
}

void frmcashsale::colname()
{
    // While this is set grosstot returns at once, so no totals are worked out from a half-built
    // grid.
    m_filling = true;
    fg1->setRedraw(false);
    fg1->setCols(colCount);
    struct Head {
        int col;
        const char* row0;
        const char* row1;
        int width;
        bool left;
    };
    if (!m_return) {
        // Cutting the grid back to three rows takes the old lines off, so showLines can start from
        // the headers.
        fg1->setRows(3);
        fg1->setFixedRows(2);
        fg1->setFixedCols(0);
        const Head heads[] = {{colRowKind, "", "", 0, false},       {colLineNo, "", "", 0, false},
                              {colCode, "Code", "Description", 2000, true}, {colBatch, "Batch No", "Expiry", 1300, true},
                              {colPackets, "Packets", "Qty/Pack", 800, false}, {colQty, "Qty", "Unit", 800, false},
                              {colRate, "Rate", "", 1200, false},   {colDisc, "Disc(%)", "", 800, false},
                              {colAmt, "Amt", "", 1000, false},     {colTax, "Tax(%)", "", 800, false},
                              {colIsBatch, "", "", 0, false},       {colAmtAfterTax, "", "", 0, false},
                              {colSpare, "", "", 1000, false},      {colPacking, "Packing", "", 0, false}};
        for (const Head& h : heads) {
            fg1->setTextMatrix(0, h.col, QString::fromLatin1(h.row0));
            fg1->setTextMatrix(1, h.col, QString::fromLatin1(h.row1));
            fg1->setColWidth(h.col, h.width);
            if (h.left)
                fg1->setColAlignment(h.col, ui::FlexGrid::flexAlignLeftCenter);
        }
        // Row 2 carries no kind and no line number. It is hidden, and addNewGridRow reads it as
        // the row before the first line.
        fg1->setRowHeight(2, 0);
    } else {
        // The header and one open row; gridfocus and updateorder add further rows as lines are
        // filled.
        fg1->setRows(2);
        fg1->setFixedRows(1);
        fg1->setFixedCols(0);
        const Head heads[] = {{colCode, "Code", "", 1000, true},       {colDesc, "Description", "", 3000, true},
                              {colBatch, "Batch No", "", 1200, true},  {colExpiry, "Expiry", "", 1300, false},
                              {colMrpPack, "MRP/Pack", "", 0, false},  {colPacking, "Packing", "", 0, false},
                              {colQty, "Qty", "", 800, false},         {colRate, "Rate", "", 1200, false},
                              {colDisc, "Disc(%)", "", 800, false},    {colAmt, "Amt", "", 1000, false},
                              {colTax, "Tax(%)", "", 800, false},      {colIsBatch, "", "", 0, false},
                              {colAmtAfterTax, "", "", 0, false},      {colSaleBillNo, "", "", 0, false},
                              {colBalQty, "", "", 0, false}};
        for (const Head& h : heads) {
            fg1->setTextMatrix(0, h.col, QString::fromLatin1(h.row0));
            fg1->setColWidth(h.col, h.width);
            if (h.left)
                fg1->setColAlignment(h.col, ui::FlexGrid::flexAlignLeftCenter);
        }
    }
    fg1->setRedraw(true);
    m_filling = false;
}

// Appends the three rows of a cash sale line and returns its main row. On a fresh grid the last
// row is 2 with no number, so the line gets number 1 and rows 3, 4 and 5; the next one gets number
// 2 and starts at row 6.
int frmcashsale::addNewGridRow()
{
    const int last = fg1->rows() - 1;
    int serial = int(common::toDouble(cell(last, colLineNo)));
    serial = serial > 0 ? serial + 1 : 1;
    const int main = fg1->rows();
    fg1->setRows(main + 3);
    // The separator carries the line number too, since it is the last row the next call reads its
    // number from. The kinds 1, 2 and 3 are what isMainRow, EditGrid and gridfocus go by.
    for (int i = 0; i < 3; ++i) {
        fg1->setTextMatrix(main + i, colLineNo, QString::number(serial));
        fg1->setTextMatrix(main + i, colRowKind, QString::number(i + 1));
    }
    fg1->setRowHeight(main + 2, 50);
    for (int c = 0; c < fg1->cols(); ++c)
        fg1->setCellBackColorAt(main + 2, c, Qt::black);
    return main;
}

// Takes the main row of a line, as the name shown is read from the row below it. Does nothing on
// the return.
void frmcashsale::ItemBal(const QString& code, int row)
{
    if (m_return || row <= 0 || !isMainRow(row))
        return;
    lblItemName->setText(cell(row + 1, colDesc));
    lblItemBal->setText(
        plainNumber(first::getLineItemBalance(LblBillno->text().trimmed(), code.trimmed(), gStoreGroup, tc)));
}

// Opens the editor that belongs to the current cell, or none. On the return only the quantity can
// be typed; on the cash sale the kind of row decides as well as the column, because the two rows
// share columns.
void frmcashsale::EditGrid(int asckey)
{
    if (!fg1->isEnabled())
        return;
    const int r = fg1->row(), c = fg1->col();
    QWidget* editor = nullptr;
    if (m_return) {
        if (r > 0 && c == colQty)
            editor = zuTextBox1;
    } else {
        if (r < kFirstLineRow)
            return;
        const int kind = int(common::toDouble(cell(r, colRowKind)));
        if (kind == 1) {
            // A batch filled (from the batch list) keeps it: a key on it
            // starts nothing; Enter opens it to type another.
            if (c == colBatch && common::keyOnFilledCode(*fg1, colBatch, asckey))
                return;
            if (c == colCode || c == colBatch)
                editor = Text1;
            else if (c == colPackets || c == colDisc || c == colRate || c == colTax || c == colQty)
                editor = zuTextBox1;
        } else if (kind == 2) {
            if (c == colQtyPerPack) {
                // Same column as the packets of the main row; only the kind tells them apart. The
                // unit beside it gets no editor.
                editor = zuTextBox1;
            } else if (c == colExpiry) {
                // A sale takes its batch's own expiry: Enter walks on, nothing is typed.
                if (asckey == 13)
                    fg1->setRowCol(r - 1, colPackets);
                return;
            }
        }
    }
    if (editor == zuTextBox1) {
        // A figure box: quantities in the store's decimals, none below zero.
        const bool quantity = c == colQty || c == colPackets || (!m_return && c == colQtyPerPack);
        // The one box serves quantities and other figures in turn, so its decimals are set again
        // at each opening.
        zuTextBox1->setNumeric(true, quantity ? posting::quantityDecimals() : kFigureDecimals, false);
    }
    if (editor)
        common::editGridCell(*fg1, editor, asckey);
}

void frmcashsale::editorDone()
{
    // The lookup has to come before the commit: it may replace what was typed with the chosen
    // code, and gridfocus writes whatever Text1 then holds into the cell.
    if (Text1->isVisible() && fg1->col() == colCode && !m_return)
        Text1_Validate();
    gridfocus();
}

// Commits the open editor into its cell, brings quantity and totals up to date, and moves the
// cursor to the next cell to fill. With no editor open it does nothing.
void frmcashsale::gridfocus()
{
    QString value;
    QWidget* shown = nullptr;
    if (Text1->isVisible()) {
        shown = Text1;
        value = Text1->text();
    } else if (zuDate2->isVisible()) {
        shown = zuDate2;
        value = zuDate2->dateTime().toString(QStringLiteral("dd/MMM/yyyy"));
    } else if (zuTextBox1->isVisible()) {
        shown = zuTextBox1;
        value = zuTextBox1->text();
    } else {
        return;
    }
    if (shown == zuTextBox1) {
        // A text that is no figure the box takes stays in it, selected, and
        // the cell keeps its figure.
        const QString m = ui::ownCheckMessage(zuTextBox1);
        if (!m.isEmpty()) {
            m_figureRefused = true;
            ui::dialogs().msgBox(m, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            setFocusTo(zuTextBox1);
            zuTextBox1->selectAll();
            // Returns with the box still open and the cursor unmoved, so the figure must be put
            // right before the line goes on.
            return;
        }
    }
    m_figureRefused = false;
    // From here the line moves on: what it lacks is told at the save.
    const ui::NoMessageWhileMoving quiet;
    // The value goes to the cell the box was opened on.
    const auto [boxRow, boxCol] = fg1->boxCell();
    // When the grid knows no cell for the box, its row is negative and the current cell is taken.
    const int r = boxRow >= 0 ? boxRow : fg1->row(), c = boxRow >= 0 ? boxCol : fg1->col();
    // Hidden before the cell moves, so the move finds no open editor.
    Text1->hide();
    zuTextBox1->hide();
    zuDate2->hide();
    // A cell committed as it was (a blank left blank, a figure kept) is no
    // new count of packs.
    const bool changed = value.trimmed() != cell(r, c).trimmed();
    // A figure typed is written as the figure read, the one the totals and
    // the save take.
    if (shown == zuTextBox1 && changed && !value.trimmed().isEmpty())
        value = plainNumber(zuTextBox1->value());
    // Written before anything is worked out, because grosstot and the packet calculation read the
    // cells and not the editor.
    setCell(r, c, value);
    // A line's own discount typed: the bill's set discount no longer stands.
    if (c == colDisc)
        m_billDiscount.reset();

    if (m_return) {
        grosstot();
        // A commit on the last row opens a blank one below it: with r = 1 in a grid of 2 rows the
        // grid grows to 3. The move down to r + 1 further on therefore has a row to land on.
        if (r == fg1->rows() - 1) {
            fg1->setRows(r + 2);
            for (int col = 0; col < fg1->cols(); ++col)
                fg1->setCellBackColorAt(r + 1, col, kReturnBlank);
        }
        // Up from the quantity goes to the line above (the first stays);
        // Enter and Down go on to the line below.
        if (c == colQty && common::gridEditorLeaveKey() == Qt::Key_Up) {
            if (r > 1)
                fg1->setRowCol(r - 1, colQty);
        } else if (c == colQty) {
            fg1->setRowCol(r + 1, colQty);
        }
        setFocusTo(fg1);
        return;
    }

    const int kind = int(common::toDouble(cell(r, colRowKind)));
    // Quantity from packets times units per pack, when either was typed.
    if (changed && ((kind == 1 && c == colPackets) || (kind == 2 && c == colQtyPerPack))) {
        // Packets stand on the main row and units per pack on the row below, so both are reached
        // from the main row whichever was typed. With 3 packets of 10 the quantity becomes 30. A
        // quantity typed later stands until one of the two changes again.
        const int main = kind == 1 ? r : r - 1;
        setCell(main, colQty,
                plainNumber(common::toDouble(cell(main, colPackets)) * common::toDouble(cell(main + 1, colQtyPerPack))));
    }
    // Comes after the quantity is set, so the totals take the new figure.
    grosstot();
    // True when the line just edited is the last one: its main row plus three rows is the whole
    // grid. The line added here is where the step from the tax column goes.
    if (kind == 1 && fg1->rows() == r + 3)
        addNewGridRow();
    if (kind != 3) {
        // The walk is code, batch, packets, units per pack, quantity, rate, discount, tax, then
        // the code of the next line. It goes down to the second row for units per pack and comes
        // back up for the quantity.
        int nr = r, nc = c;
        // A batch the list filled is the line's batch: on to the quantity.
        if (kind == 1 && c == colCode) nc = cell(r, colBatch).trimmed().isEmpty() ? colBatch : colQty;
        // The expiry is the batch's own: not a cell to stop in.
        else if (kind == 1 && c == colBatch) nc = colPackets;
        else if (kind == 2 && c == colExpiry) { nr = r - 1; nc = colPackets; }
        else if (kind == 1 && c == colPackets) { nr = r + 1; nc = colQtyPerPack; }
        else if (kind == 2 && c == colQtyPerPack) { nr = r - 1; nc = colQty; }
        else if (kind == 1 && c == colQty) nc = colRate;
        else if (kind == 1 && c == colRate) nc = colDisc;
        else if (kind == 1 && c == colDisc) nc = colTax;
        else if (kind == 1 && c == colTax) { nr = r + 3; nc = colCode; }
        // A target below the grid leaves the cursor where it is.
        if (nr < fg1->rows())
            fg1->setRowCol(nr, nc);
    }
    // Reads the row again after the move, so the balance shown belongs to the line the cursor is
    // now on.
    const int now = fg1->row();
    if (isMainRow(now) && !cell(now, colCode).trimmed().isEmpty())
        ItemBal(cell(now, colCode), now);
    setFocusTo(fg1);
}

// Resolves the typed text to an item code through the lookup, fills the current line if the code
// is another one, and appends a line for each further item picked. The code itself reaches the
// cell in gridfocus, or in fillLine when a batch is chosen.
void frmcashsale::Text1_Validate()
{
    const int r = fg1->row();
    if (m_return || fg1->col() != colCode)
        return;
    const QString old = cell(r, colCode);
    ui::setTag(Text1, QStringLiteral("V"));
    common::LookupArgs a;
    a.value = Text1->text();
    a.codeColumn = QStringLiteral("Code");
    a.table = QStringLiteral("MediMast");
    a.listQuery = QStringLiteral("select * from MediMast");
    a.order = QStringLiteral("Name");
    a.orders = QStringLiteral("Code`Name");
    a.caption = QStringLiteral("Search form");
    a.multiSelect = true;
    // Receives the further codes of a multiple choice; the return value of lookupCode is the one
    // for the current line.
    a.results = std::make_shared<common::CodeList>();
    const QString typed = Text1->text();
    Text1->setText(common::lookupCode(a));
    // The list left without a choice after a code typed over the line's own:
    // the line stays as it was.
    if (Text1->text().trimmed().isEmpty() && !typed.trimmed().isEmpty() && !old.trimmed().isEmpty())
        Text1->setText(old);
    // Leaving the cell with the same code must not refill the line, as fillLine would clear its
    // batch and set the quantity back to 0. A code that differs only in case or outer blanks
    // counts as the same.
    if (key(Text1->text()) != key(old) && isMainRow(r))
        fillLine(r, Text1->text().trimmed(), true);
    // The list counts from 1. Its lines are added at the end of the grid, so row r stays the line
    // being typed.
    for (int i = 1; i <= a.results->count(); ++i) {
        const int added = addNewGridRow();
        fillLine(added, a.results->item(i).trimmed(), false);
    }
    ui::setTag(Text1, QString());
    // On a new line without a batch the code cell is still blank at this point; gridfocus shows
    // the balance once it has written the code.
    if (isMainRow(r) && !cell(r, colCode).trimmed().isEmpty())
        ItemBal(Text1->text(), r);
}

// Fills both rows of a cash sale line from the item master, its rate and, for a batch item, the
// batch chooser. With current set, the code is being typed in Text1 and its cell is left to
// gridfocus; otherwise the code is written here.
void frmcashsale::fillLine(int r, const QString& code, bool current)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select PACKET, unit, taxp, name, IsBatch from MediMast where code = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {code});
    const bool found = !rs.eof();
    // Fields are asked for by their place in the select: 0 PACKET, 1 unit, 2 taxp, 3 name, 4
    // IsBatch. An item that is not found yields empty values, and its rate stays 0.
    auto field = [&](int i) { return found ? rs.value(i) : QVariant(); };
    if (!current)
        setCell(r, colCode, code);
    setCell(r + 1, colDesc, common::toText(field(3)).trimmed());
    // The batch, expiry and quantity belonged to the item that stood here before, so they are
    // reset before the new item is filled in.
    setCell(r, colBatch, QString());
    setCell(r + 1, colExpiry, QString());
    setCell(r, colQty, QStringLiteral("0"));
    setCell(r + 1, colUnit, common::toText(field(1)).trimmed());
    double rate = 0;
    if (found) {
        vqCOMMON::ServiceRateArgs args;
        args.serviceCode = code;
        args.patientNo = lblPatientcode->text();
        args.rateDate = common::getServerDate();
        rate = vqCOMMON::getRoundedServiceRate(args);
        // The discount percent is read from args after the rate call, so this line has to follow
        // it. A rate of 200 with 10 percent off becomes 180.
        rate = rate * (100 - args.discountPercent) / 100;
        // An item no patient is billed for has no service rate: it sells at
        // the rate of its item master.
        if (rate <= 0)
            rate = first::getItemMrpRate(code);
    }
    // The line being typed shows two decimals (12.50), an appended one the plain number (12.5).
    setCell(r, colRate, current ? vb::fixedText(rate, 2) : plainNumber(rate));
    setCell(r + 1, colQtyPerPack, plainNumber(common::toDouble(field(0))));
    setCell(r, colIsBatch, plainNumber(common::toDouble(field(4))));
    setCell(r, colTax, plainNumber(common::toDouble(field(2))));

    if (cell(r, colBatch).trimmed().isEmpty() && common::toDouble(cell(r, colIsBatch)) > 0) {
        // For the line being typed the cell may still hold the old code, so the item is taken from
        // Text1.
        const QString item = current ? Text1->text().trimmed() : cell(r, colCode).trimmed();
        const BatchDetail b = vqCOMMON::chooseBatch(item, QStringLiteral("SA"), LblBillno->text(), QString(), true, this);
        // The chooser's answer replaces the code, name, batch, expiry, pack size and rate set
        // above. If it comes back with a blank code, the line's code is blank too and codeRows
        // passes the line over.
        setCell(r, colCode, b.ITEMCODE.trimmed());
        // The open editor must take the chosen code as well, or the commit in gridfocus would
        // write the typed one back over it.
        if (current && Text1->isVisible())
            Text1->setText(b.ITEMCODE.trimmed());
        setCell(r + 1, colDesc, b.itemname.trimmed());
        setCell(r, colBatch, b.BatchNo.trimmed());
        setCell(r + 1, colExpiry, dateText(b.Expiry));
        setCell(r, colQty, QStringLiteral("0"));
        setCell(r + 1, colQtyPerPack, plainNumber(b.QtyPerPack));
        // The fallback looks the price up by the batch and code cells, so those have to be written
        // first.
        setCell(r, colRate, b.MRP > 0 ? vb::fixedText(b.MRP, 2)
                                      : plainNumber(vqCOMMON::getItemMrp(cell(r, colBatch), cell(r, colCode),
                                                                         QStringLiteral("SA"))));
    }
}

// Empties the cells of the line and leaves its rows in the grid. With the code gone, codeRows
// skips it, and so do the totals and the gathered bill.
void frmcashsale::deleteLine()
{
    const int r = fg1->row();
    if (m_return) {
        if (r > 0 && ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                                          ui::MsgIcon::Question, {}, 2)
                         == ui::MsgResult::Yes)
            for (int c = 0; c < fg1->cols(); ++c) {
                setCell(r, c, QString());
                // The emptied row is marked red; updateorder clears the colour if it puts a line
                // there.
                fg1->setCellBackColorAt(r, c, QColor(255, 0, 0));
            }
    } else {
        const int kind = int(common::toDouble(cell(r, colRowKind)));
        if (kind != 3 && r > 0
            && ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                                    ui::MsgIcon::Question, {}, 2)
                   == ui::MsgResult::Yes
            && (kind == 1 || kind == 2)) {
            // Either row of the line may be the current one; both are emptied.
            const int main = kind == 1 ? r : r - 1;
            for (int row : {main, main + 1})
                for (int c = colCode; c < fg1->cols(); ++c)
                    setCell(row, c, QString());
            // Must follow the clearing, since it gathers the lines that are left.
            keepBillDiscount();
        }
    }
    grosstot();
    setFocusTo(fg1);
}

// The lookups below hold this form's pointer and read the grid when they are called, so the result
// must not outlive the form.
common::LineGrid frmcashsale::lineGrid() const
{
    common::LineGrid g;
    g.grid = fg1;
    g.codeCol = colCode;
    g.batchCol = colBatch;
    g.focusCol = colCode;
    // Line i of the bill is the i-th row that holds a code.
    g.rowOfLine = [this](int line) {
        const QList<int> rows = codeRows();
        // A line number outside the bill gives -1 for no row.
        return line >= 0 && line < rows.size() ? rows[line] : -1;
    };
    g.cellOf = [this](int row, const QString& column) -> std::pair<int, int> {
        // Only the expiry lies on the second row of a cash sale line; the other columns named here
        // are on the main row.
        const int second = m_return ? row : row + 1;
        if (column == QLatin1String("qty"))
            return {row, colQty};
        if (column == QLatin1String("batch"))
            return {row, colBatch};
        if (column == QLatin1String("expiry"))
            return {second, colExpiry};
        if (column == QLatin1String("rate"))
            return {row, colRate};
        if (column == QLatin1String("discount"))
            return {row, colDisc};
        // A column name not listed here has no cell to point at.
        return {-1, -1};
    };
    return g;
}

// Reads the header fields and the coded rows into a bill without changing the form. Amounts and
// totals are not read from the grid; grosstot has computeTotals work them out on the result.
SaleBill frmcashsale::gather() const
{
    SaleBill b;
    b.tc = tc;
    b.billNo = LblBillno->text().trimmed();
    b.ledger = cno->text();
    b.ledgerName = cname->text();
    b.saleAc = sac->text();
    b.refNo = txtref->text();
    b.patNo = lblRegNo->text();
    b.pcode = lblPatientcode->text();
    b.patName = lblPatname->text();
    b.taxHead = tsaletaxcatg->text();
    b.form = tagform->currentText();
    b.narration = narration;
    // C when the cash button is checked, R in any other case.
    b.billType = tcash->isChecked() ? QStringLiteral("C") : QStringLiteral("R");
    b.date = zuDate1->dateTime();
    b.taxPerc = controls::figureIn(tstaxperc);
    for (int r : codeRows()) {
        const int second = m_return ? r : r + 1;
        SaleLine l;
        l.item = cell(r, colCode);
        l.isBatch = common::toDouble(cell(r, colIsBatch)) > 0;
        l.desc = cell(second, colDesc);
        l.batch = cell(r, colBatch);
        l.expiry = readDate(cell(second, colExpiry));
        // The return has no packet columns, so these two keep the values a new SaleLine starts
        // with.
        if (!m_return) {
            l.packets = common::toDouble(cell(r, colPackets));
            l.qtyPerPack = common::toDouble(cell(second, colQtyPerPack));
        }
        l.qty = common::toDouble(cell(r, colQty));
        l.rate = common::toDouble(cell(r, colRate));
        l.discp = common::toDouble(cell(r, colDisc));
        l.taxp = common::toDouble(cell(r, colTax));
        // On the cash sale this column and the next are -1, so both read as blank.
        l.saleBillNo = cell(r, colSaleBillNo);
        l.balQty = common::toDouble(cell(r, colBalQty));
        b.lines << l;
    }
    return b;
}

// Gathers the bill, has the totals computed on that copy, and writes the line amounts and the
// total labels back. It changes no typed cell, so it can run after each commit.
void frmcashsale::grosstot()
{
    if (m_filling)
        return;
    SaleBill b = gather();
    computeTotals(b);
    const QList<int> rows = codeRows();
    // The same rows were used to gather the lines, so position i means the same line in both
    // lists.
    for (int i = 0; i < rows.size() && i < b.lines.size(); ++i) {
        setCell(rows[i], colAmt, vb::fixedText(b.lines[i].amt, 2));
        setCell(rows[i], colAmtAfterTax, plainNumber(b.lines[i].amtAfterTax));
    }
    double qty = 0;
    for (const SaleLine& l : b.lines)
        qty += l.qty;
    titems->setText(QString::number(b.lines.size()));
    totqty->setText(common::formatAmount(qty));
    lblGrossTotal->setText(common::formatAmount(b.gross));
    lblDiscount->setText(common::formatAmount(b.discount));
    lblgtot->setText(common::formatAmount(b.amount));
    tamt->setText(lblgtot->text());
    tstaxamt->setText(common::formatAmount(b.taxAmt));
    tmpcont->setText(vb::format(b.roundOff, QStringLiteral("###.#0")));
    tnet->setText(vb::format(b.net, QStringLiteral("####################.#0")));
}

// Spreads the amount over the lines as discount percentages. If the spreading is refused, neither
// the grid nor the remembered discount changes.
bool frmcashsale::discountAdjust(double amount)
{
    SaleBill b = gather();
    if (!spreadDiscount(b, amount))
        return false;
    const QList<int> rows = codeRows();
    // Kept to 15 digits because the totals are worked out again from this cell: 3.33333333333333
    // stays whole, where plainNumber would cut it to 3.333333 and the discount could drift from
    // the amount asked for.
    for (int i = 0; i < rows.size() && i < b.lines.size(); ++i)
        setCell(rows[i], colDisc, QString::number(b.lines[i].discp, 'g', 15));
    // Remembered only once the spread has worked, for keepBillDiscount to use after a line is
    // deleted.
    m_billDiscount = amount;
    grosstot();
    return true;
}

// Does nothing unless a bill discount is standing; a line discount typed by hand has already
// dropped it in gridfocus.
void frmcashsale::keepBillDiscount()
{
    if (!m_billDiscount)
        return;
    SaleBill b = gather();
    double sum = 0;
    for (const SaleLine& l : b.lines)
        if (l.qty * l.rate > 0)
            sum += l.qty * l.rate;
    // The discount may not exceed the lines left, rounded to two decimals. With 100 set and lines
    // worth 80.456, the sum becomes 80.46 and so does the discount.
    const double kept = std::min(*m_billDiscount, std::floor(sum * 100 + 0.5) / 100);
    // Copied before discountAdjust, which overwrites the remembered amount with the lowered one. A
    // later deletion starts from that lower figure.
    const double wanted = *m_billDiscount;
    if (!discountAdjust(kept))
        return;
    // The small margin keeps a mere rounding difference from raising the message.
    if (kept < wanted - 0.001)
        ui::dialogs().msgBox(QStringLiteral("The bill discount is now ") + common::formatAmount(kept)
                                 + QStringLiteral(": the lines left come to no more"),
                             ui::MsgButtons::OK, ui::MsgIcon::Information);
}

// Appends lines to a return, one row each, after those already there. The quantity starts as the
// balance quantity, which is also kept in its own column.
void frmcashsale::updateorder(const QList<SaleLine>& lines)
{
    m_filling = true;
    int r = fg1->rows() - 1;
    // An open last row is used as it is. If it holds a code, a new one is added: with row 1
    // filled, r becomes 2 and the grid has 3 rows.
    if (r < 1 || !cell(r, colCode).trimmed().isEmpty())
        fg1->setRows(++r + 1);
    for (const SaleLine& l : lines) {
        // The row may still be grey as an open row or red from a deletion, so its colours are
        // reset.
        for (int c = 0; c < fg1->cols(); ++c)
            fg1->setCellBackColorAt(r, c, QColor());
        setCell(r, colCode, l.item);
        setCell(r, colDesc,
                l.desc.isEmpty() ? common::getFieldByCode(l.item, QStringLiteral("MediMast")).trimmed() : l.desc);
        setCell(r, colBatch, l.batch);
        setCell(r, colExpiry, dateText(l.expiry));
        setCell(r, colQty, plainNumber(l.balQty));
        setCell(r, colBalQty, plainNumber(l.balQty));
        setCell(r, colRate, plainNumber(l.rate));
        setCell(r, colDisc, plainNumber(l.discp));
        setCell(r, colTax, plainNumber(l.taxp));
        setCell(r, colIsBatch, l.isBatch ? QStringLiteral("1") : QStringLiteral("0"));
        setCell(r, colSaleBillNo, l.saleBillNo);
        // Opens the row for the next line; after the last line it stays as the blank row for
        // further entry.
        fg1->setRows(++r + 1);
    }
    // Has to be cleared first, or grosstot would return without doing anything.
    m_filling = false;
    grosstot();
}

// Rebuilds the grid and shows the bill's lines with the amounts the bill carries; grosstot is not
// run here, so they are not worked out again.
void frmcashsale::showLines(const SaleBill& b)
{
    colname();
    // Set after colname, which clears the flag when it ends.
    m_filling = true;
    for (int i = 0; i < b.lines.size(); ++i) {
        const SaleLine& l = b.lines[i];
        int r = 0;
        if (m_return) {
            r = i + 1;
            if (r >= fg1->rows())
                fg1->setRows(r + 1);
        } else {
            r = addNewGridRow();
        }
        const int second = m_return ? r : r + 1;
        setCell(r, colCode, l.item);
        setCell(second, colDesc, l.desc);
        setCell(r, colBatch, l.batch);
        setCell(second, colExpiry, dateText(l.expiry));
        if (!m_return) {
            setCell(r, colPackets, plainNumber(l.packets));
            setCell(second, colQtyPerPack, plainNumber(l.qtyPerPack));
            // The unit is not taken from the line but looked up in the item master by its code.
            setCell(second, colUnit, common::getFieldByCode(l.item, QStringLiteral("MediMast"), nullptr,
                                                            QStringLiteral("unit")).trimmed());
        }
        setCell(r, colQty, plainNumber(l.qty));
        // The sale shows the rate with two decimals, as entry does; the return as a plain number.
        setCell(r, colRate, m_return ? plainNumber(l.rate) : vb::fixedText(l.rate, 2));
        setCell(r, colDisc, plainNumber(l.discp));
        setCell(r, colAmt, vb::fixedText(l.amt, 2));
        setCell(r, colTax, plainNumber(l.taxp));
        setCell(r, colIsBatch, l.isBatch ? QStringLiteral("1") : QStringLiteral("0"));
        setCell(r, colAmtAfterTax, plainNumber(l.amtAfterTax));
        setCell(r, colSaleBillNo, l.saleBillNo);
    }
    m_filling = false;
    // Shows the balance of the first line with a code; a bill without such lines leaves the labels
    // alone, and so does the return.
    const QList<int> rows = codeRows();
    if (!rows.isEmpty())
        ItemBal(cell(rows.first(), colCode), rows.first());
}

} // namespace cashsale
