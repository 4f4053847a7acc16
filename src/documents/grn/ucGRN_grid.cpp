// The item grid of the goods receipt control: three rows per line, the
// editors floated over its cells, the move from cell to cell, and the totals.
#include "documents/grn/ucGRN.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "masters/clsMediMast.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "posting/sqlwriter.h"
#include "posting/storerates.h"

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QTabWidget>

namespace grn {

namespace {

QString amountText(double v)
{
    return common::formatAmount(v);
}

// Grid cells hold text, so the arithmetic below reads its figures through this conversion.
double cellNumber(const ui::FlexGrid* g, int r, int c)
{
    return common::toDouble(g->textMatrix(r, c));
}

} // namespace

// Gives a row's place within its line: 1 for the code row, 2 for the description row, 3 for the
// black divider. An index outside the grid gives 0, which matches none of the three, so callers
// can pass a row without checking it first.
int ucGRN::rowKind(int row) const
{
    if (row < 0 || row >= MSHFlexGrid1->rows())
        return 0;
    return qRound(common::toDouble(MSHFlexGrid1->textMatrix(row, colRowKind)));
}

int ucGRN::lineFirstRow(int line) const
{
    int n = -1;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (rowKind(r) == 1 && !MSHFlexGrid1->textMatrix(r, colCode).trimmed().isEmpty() && ++n == line)
            return r;
    return -1;
}

// Resets the grid to its two heading rows and a hidden row 2, so the first line added starts at
// row 3. No entry line exists until addNewGridRow is called.
void ucGRN::loadfg()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // An editor still floating over a cell is dropped before the cells under it are cleared.
    if (g->activeEditor())
        g->cancelEdit();
    g->clear();
    g->setCols(14);
    g->setRows(3);
    g->setFixedRows(2);
    g->setFixedCols(0);
    struct Col {
        int col;
        const char* top;
        const char* second;
        int width;
        bool left;
    };
    // Each column carries two headings because a line's first two rows use the same column for
    // different things, such as MRP above Tax %. A width of 0 hides a column that holds working
    // data, like the row kind or the batch flag.
    static const Col cols[] = {
        {colRowKind, "", "", 0, false},      {colSno, "", "", 0, false},
        {colCode, "Code", "Description", 2000, true}, {colBatch, "Batch No", "Expiry", 1500, true},
        {colPackets, "Packets", "Qty/Packets", 800, false}, {colQty, "Qty", "Unit", 800, false},
        {colRate, "Rate", "", 800, false},   {colMrp, "MRP", "Tax %", 1000, false},
        {colDisc, "Discount %", "", 600, false}, {colAmount, "Amount", "", 1200, false},
        {colPoNo, "PO No", "", 1500, true},  {colPackType, "Pack Type", "", 0, false},
        {colIsBatch, "", "", 0, false},      {colIsPack, "", "", 0, false},
    };
    for (const Col& c : cols) {
        g->setTextMatrix(0, c.col, QString::fromLatin1(c.top));
        g->setTextMatrix(1, c.col, QString::fromLatin1(c.second));
        g->setColWidth(c.col, c.width);
        if (c.left)
            g->setColAlignment(c.col, ui::FlexGrid::flexAlignLeftCenter);
    }
    g->setRowHeight(2, 0);
    g->setWordWrap(true);
}

// Appends the three rows of a blank line and returns the first of them. On a fresh grid of 3 rows
// this fills rows 3 to 5 with serial 1, and the next call fills rows 6 to 8 with serial 2.
int ucGRN::addNewGridRow()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // The serial is carried by all three rows of a line, so the last row of the grid is enough to
    // find the next one. The hidden row 2 has none, which starts the count at 1.
    const double last = cellNumber(g, g->rows() - 1, colSno);
    const int sno = last > 0 ? qRound(last) + 1 : 1;
    const int keepRow = g->row(), keepCol = g->col();
    const int first = g->rows();
    g->setRows(first + 3);
    for (int k = 0; k < 3; ++k) {
        g->setTextMatrix(first + k, colRowKind, QString::number(k + 1));
        g->setTextMatrix(first + k, colSno, QString::number(sno));
    }
    g->setRowHeight(first + 2, 50);
    g->setRowBackColor(first + 2, Qt::black);
    // The cell the user was on is made current again after the grid has grown.
    g->setRowCol(keepRow, keepCol);
    return first;
}

// Opens the editor that suits the current cell, or none. Rows 0 to 2 are headings and the hidden
// row, and cells such as the amount, description and unit match no case and stay closed to typing.
void ucGRN::EditGrid(int asckey)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!isinEditMode || g->row() <= 2)
        return;
    const int kind = rowKind(g->row());
    const int c = g->col();
    // A filled line keeps its item; Enter opens its code to type another.
    if (kind == 1 && common::keyOnFilledCode(*g, colCode, asckey))
        return;
    // So does a return's filled batch (one the batch list gave).
    if (kind == 1 && isReturn() && common::keyOnFilledCode(*g, colBatch, asckey))
        return;
    // Stays empty unless a case below matches. The row kind has to be tested along with the
    // column, since the two rows of a line share columns.
    std::optional<ui::FlexGrid::EditorKind> editor;
    if (kind == 1) {
        if (c == colCode || c == colBatch)
            editor = ui::FlexGrid::EditorKind::Text;
        else if (c == colPackets || c == colRate || c == colMrp || c == colDisc || c == colQty)
            editor = ui::FlexGrid::EditorKind::Number;
    } else if (kind == 2) {
        if (c == colQtyPerPacket || c == colTax)
            editor = ui::FlexGrid::EditorKind::Number;
        else if (c == colExpiry && (keptByBatch(g->row() - 1) || !g->textMatrix(g->row() - 1, colBatch).trimmed().isEmpty()))
            editor = ui::FlexGrid::EditorKind::Date;   // an expiry belongs to a batch
    }
    if (!editor)
        return;
    g->setDateFormat(QStringLiteral("dd/MMM/yyyy"));
    g->editCell(*editor, asckey);
}

// Reads the batch flag that codeCheck copied from the item master. The flag sits in the first row
// of a line, so callers on the second row pass row - 1.
bool ucGRN::keptByBatch(int row) const
{
    return qRound(common::toDouble(MSHFlexGrid1->textMatrix(row, colIsBatch))) > 0;
}

// Commits an open cell editor, so that a typed value reaches the grid before something else works
// with it.
void ucGRN::gridfocus()
{
    if (MSHFlexGrid1->activeEditor())
        MSHFlexGrid1->commitEdit();
}

// The code check of a line: the item picker resolves the typed code; a new
// item fills the line from the item master and the supplier's last rate.
// Returns false to keep the editor open (nothing was chosen).
bool ucGRN::codeCheck(int row, QString& text)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // The cell still holds the previous code here, while text is what was typed. Every path below
    // returns true, and text carries the outcome: the resolved code, the old code or the typing as
    // it was.
    const QString old = g->textMatrix(row, colCode);
    if (text.trimmed().isEmpty())
        return true;
    QString typed = text.trimmed();
    masters::clsMediMast picker;
    const std::optional<masters::clsMediMast> item = picker.GetStoreItemByGroup(typed);
    if (!item) {
        // The list left without a choice: a filled line keeps its item, a
        // new line the text, for the save's checks to meet.
        if (!old.trimmed().isEmpty())
            text = old;
        return true;
    }
    text = item->code;
    // Typing the same item again, in whatever case, ends here, so the line keeps its batch,
    // quantity and rate.
    if (old.trimmed().compare(item->code.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // Both data rows are copied before anything is overwritten, so a cancelled batch choice can
    // restore them. The lists start at colCode, which is why the restore below reads index c -
    // colCode.
    QStringList before[2];
    for (int k = 0; k < 2; ++k)
        for (int c = colCode; c < g->cols(); ++c)
            before[k] << g->textMatrix(row + k, c);
    g->setTextMatrix(row + 1, colDesc, item->Name);
    // Another item is no line of the order the old one came from.
    const bool fromOrder = !g->textMatrix(row, colPoNo).trimmed().isEmpty();
    g->setTextMatrix(row, colPoNo, QString());
    // The batch belonged to the old item. It must be blank for returns too, because
    // showbatchwiseLocal skips its chooser when the line already has a batch.
    g->setTextMatrix(row, colBatch, QString());
    g->setTextMatrix(row + 1, colExpiry, QString());
    g->setTextMatrix(row, colQty, QStringLiteral("0"));
    g->setTextMatrix(row, colMrp, plainNumber(item->MRP));
    g->setTextMatrix(row + 1, colTax, plainNumber(item->TaxP));
    bool found = false;
    // The supplier's last rate is preferred, and the general purchase rate stands in when none is
    // found. On a return, the chosen batch replaces this rate again.
    double rate = first::getLastSupplierRate(item->code, found, QStringLiteral("PU"), cno->text().trimmed());
    if (!found)
        rate = first::getPurchaseRate(item->code, cno->text().trimmed());
    g->setTextMatrix(row, colRate, plainNumber(rate));
    // This flag is what keptByBatch reads later, when the expiry cell is opened or the batch is
    // left blank.
    g->setTextMatrix(row, colIsBatch, QString::number(item->IsBach));
    g->setTextMatrix(row, colIsPack, QString::number(item->IsPack));
    db::Recordset m = posting::query(*gDbConnection, QStringLiteral("select unit, PACKET from MediMast where code = ?"),
                                     {item->code});
    if (!m.eof()) {
        g->setTextMatrix(row + 1, colUnit, common::toText(m.value(QStringLiteral("unit"))).trimmed());
        g->setTextMatrix(row + 1, colQtyPerPacket, plainNumber(common::toDouble(m.value(QStringLiteral("PACKET")))));
    }
    if (isReturn()) {
        // A return line takes its batch (or a substitute's) from the chooser;
        // a cancelled choice puts the line back as it was.
        QString chosen = item->code;
        if (!showbatchwiseLocal(row, item->code, &chosen)) {
            for (int k = 0; k < 2; ++k)
                for (int c = colCode; c < g->cols(); ++c)
                    g->setTextMatrix(row + k, c, before[k][c - colCode]);
            text = old;
            ItemBal(row);
            return true;
        }
        // The chooser may have settled on a substitute item, so its code replaces the typed one in
        // the editor as well as in the grid.
        text = chosen;
        ItemBal(row);
    }
    if (fromOrder)
        showPO();
    // Once this line is appended, the rows() - 3 test in afterCellEdit no longer matches the
    // edited row, so that edit does not add a second one.
    addNewGridRow();
    return true;
}

// Follows up a finished cell edit in a fixed order: derived quantity, return tags, blank expiry,
// totals, a new last line, and then the move to the next cell.
void ucGRN::afterCellEdit(int row, int col)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const int kind = rowKind(row);
    if ((kind == 1 && col == colPackets) || (kind == 2 && col == colQtyPerPacket)) {
        // The edit may have been in either row, so the line's first row is worked out before both
        // figures are read. 5 packets of 10 give a quantity of 50.
        const int first = kind == 1 ? row : row - 1;
        // A blank packet count leaves the quantity as it stands (an order
        // line brings its own): only packets typed make the quantity.
        if (!g->textMatrix(first, colPackets).trimmed().isEmpty())
            g->setTextMatrix(first, colQty,
                             plainNumber(cellNumber(g, first, colPackets) * cellNumber(g, first + 1, colQtyPerPacket)));
    }
    if (kind == 1 && col == colQty)
        chooseTags(row);
    // A line whose batch is left blank keeps no expiry.
    const bool noBatch = kind == 1 && col == colBatch && !keptByBatch(row)
                         && g->textMatrix(row, colBatch).trimmed().isEmpty();
    if (noBatch)
        g->setTextMatrix(row + 1, colExpiry, QString());
    // The order matters. grosstot writes the line amounts that the tax is taken from, the excise
    // formula may use the tax figure, and the net adds up the results. grosstot also works out
    // excise itself, but before the tax is refreshed, so it is done again here.
    grosstot();
    updttaxamt();
    calExDutyAmt();
    updtNetAmt();
    // Editing the first row of the last line adds a blank one below it. With 6 rows the last line
    // starts at row 3, and 6 - 3 matches it.
    if (kind == 1 && g->rows() - 3 == row)
        addNewGridRow();
    if (kind == 3 || row >= g->rows())
        return;
    // The entry path runs code, batch, expiry, packets, quantity per packet, quantity, rate, MRP,
    // tax, discount, then the code of the next line three rows down. It zigzags between a line's
    // two rows. A blank batch skips the expiry and blank packets skip the quantity per packet. A
    // cell outside this path stays current.
    int toRow = row, toCol = col;
    if (kind == 1 && col == colCode)
        toCol = colBatch;
    else if (kind == 1 && col == colBatch && noBatch)
        toCol = colPackets;
    else if (kind == 1 && col == colBatch)
        toRow = row + 1, toCol = colExpiry;
    else if (kind == 2 && col == colExpiry)
        toRow = row - 1, toCol = colPackets;
    else if (kind == 1 && col == colPackets && g->textMatrix(row, colPackets).trimmed().isEmpty())
        toCol = colQty;   // no packets: the quantity is typed as it is
    else if (kind == 1 && col == colPackets)
        toRow = row + 1, toCol = colQtyPerPacket;
    else if (kind == 2 && col == colQtyPerPacket)
        toRow = row - 1, toCol = colQty;
    else if (kind == 1 && col == colQty)
        toCol = colRate;
    else if (kind == 1 && col == colRate)
        toCol = colMrp;
    else if (kind == 1 && col == colMrp)
        toRow = row + 1, toCol = colTax;
    else if (kind == 2 && col == colTax)
        toRow = row - 1, toCol = colDisc;
    else if (kind == 1 && col == colDisc)
        toRow = row + 3, toCol = colCode;
    // The discount of a line with nothing below it points past the grid, and then the current cell
    // stays where it is.
    if (toRow < g->rows())
        g->setRowCol(toRow, toCol);
}

// Empties the current line instead of removing its rows, so the three-row pattern and the serials
// stay intact. A line without a code is then passed over by lineFirstRow and grosstot. The divider
// row is ignored, and ask set to false skips the question.
void ucGRN::blankCurrentItem(bool ask)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const int r = g->row();
    const int k = rowKind(r);
    if (k != 3 && r > 0) {
        const bool yes = !ask
                         || ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                                                 ui::MsgIcon::Question, QString(), 2)
                                == ui::MsgResult::Yes;
        if (yes && (k == 1 || k == 2)) {
            // The line can be cleared from either of its data rows, so the loop starts at the
            // first one whichever is current.
            const int first = k == 1 ? r : r - 1;
            for (int rr = first; rr <= first + 1; ++rr)
                for (int c = colCode; c < g->cols(); ++c)
                    g->setTextMatrix(rr, c, QString());
        }
    }
    grosstot();
    updttaxamt();
    updtNetAmt();
    g->setFocus();
}

// --- totals ----------------------------------------------------------------------

void ucGRN::grosstot()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // Both totals are rebuilt from the grid on every call, so nothing is carried over from an
    // earlier run.
    m_gross = 0;
    m_lineTotal = 0;
    int count = 0;
    double qty = 0;
    for (int r = 1; r < g->rows(); ++r) {
        if (rowKind(r) != 1 || g->textMatrix(r, colCode).trimmed().isEmpty())
            continue;
        // Quantity times rate is rounded to two decimals before the discount is taken. 3 at 3.333
        // is 9.999, rounded to 10.00, and a discount of 10% leaves 9.00.
        const double base = common::toDouble(fixedTwo(cellNumber(g, r, colQty) * cellNumber(g, r, colRate)));
        const double amount = (100 - cellNumber(g, r, colDisc)) * base / 100;
        g->setTextMatrix(r, colAmount, amountText(amount));
        qty += cellNumber(g, r, colQty);
        // The amount is read back from the cell just written, so the total is the sum of the
        // figures the grid shows.
        m_lineTotal += cellNumber(g, r, colAmount);
        ++count;
    }
    tamt->setText(amountText(m_lineTotal));
    // m_gross must be set before calExDutyAmt, whose formula may use it. It is then rounded, and
    // the net is worked out once more from the rounded figure.
    m_gross = m_lineTotal;
    calExDutyAmt();
    updtNetAmt();
    m_gross = common::toDouble(fixedTwo(m_gross));
    tamt->setText(amountText(m_gross));
    lblTotItem->setText(QString::number(count));
    lblTotQty->setText(plainNumber(qty));
    updtNetAmt();
}

// The net is the gross plus the six charge boxes as they stand, so whatever fills those boxes has
// to run first.
void ucGRN::updtNetAmt()
{
    m_net = m_gross;
    for (QLineEdit* e : {tstaxamt, texdutyamt, teducessamt, zutxtPacForw, zutxtcartage, zutxtmiscCharge})
        m_net += controls::figureIn(e);
    tnet->setText(amountText(m_net));
}

// Tax is taken on each line's amount after discount, with the percentage from the row below: 200
// at 5% adds 10. Lines whose amount is not above zero add nothing. The amounts come from grosstot,
// which has to run first.
void ucGRN::updttaxamt()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    double total = 0;
    // The loop stops one row early because the tax sits in row r + 1.
    for (int r = 1; r + 1 < g->rows(); ++r)
        if (rowKind(r) == 1 && cellNumber(g, r, colAmount) > 0)
            total += cellNumber(g, r, colAmount) * cellNumber(g, r + 1, colTax) / 100;
    tstaxamt->setText(amountText(total));
}

// With QTY selected the rate is money per unit, so a rate of 2 on 50 units gives 100. Otherwise it
// is a percentage, so 8 on amounts of 500 gives 40.
void ucGRN::calExDutyAmt()
{
    const double rate = controls::figureIn(texdutyrate);
    double duty = 0;
    if (texdutyon->currentText().toUpper() == QLatin1String("QTY")) {
        duty = rate * sumqty();
    } else {
        // The store may define the excise base as a head formula; without one
        // it is the sum of the line amounts.
        const QString formula = GETBILLHDFORMULA(QStringLiteral("EXAMT")).trimmed();
        if (formula.isEmpty()) {
            duty = rate * sumamt() / 100;
        } else {
            // The formula sees the excise and cess boxes as they are before this call overwrites
            // them, and it needs m_gross and the tax box to be up to date.
            const ReceiptTotals totals{m_gross, common::toDouble(tstaxamt->text()),
                                       common::toDouble(texdutyamt->text()), common::toDouble(teducessamt->text())};
            duty = rate * receiptFormulaValue(formula, totals) / 100;
        }
    }
    texdutyamt->setText(fixedTwo(duty));
    // The cess is a percentage of the rounded duty read back from its box, so it agrees with the
    // duty shown: 3% on 40.00 is 1.20.
    teducessamt->setText(fixedTwo(common::toDouble(texdutyamt->text()) * controls::figureIn(teducessrate) / 100));
}

QString ucGRN::GETBILLHDFORMULA(const QString& hcode) const
{
    return billHeadFormula(hcode, tc);
}

double ucGRN::sumamt() const
{
    double s = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (rowKind(r) == 1)
            s += cellNumber(MSHFlexGrid1, r, colAmount);
    return s;
}

// Counts first rows only, because the same column holds the unit in the second row.
double ucGRN::sumqty() const
{
    double s = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (rowKind(r) == 1)
            s += cellNumber(MSHFlexGrid1, r, colQty);
    return s;
}

// Adds up packets, not units. Without the row test the quantity per packet below would be added
// in, and 5 packets of 10 would count as 15.
double ucGRN::sumqty2() const
{
    double s = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (rowKind(r) == 1)
            s += cellNumber(MSHFlexGrid1, r, colPackets);
    return s;
}

} // namespace grn
