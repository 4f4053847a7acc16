// The grid of the opening balance: its columns by mode, the cell editors
// over it, the sale rate from the MRP and the rows as typed.
#include "reports/ledger/frmOpeningBalance.h"

#include "common/amounts.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"

#include <QDateEdit>
#include <QLineEdit>

using namespace ledgerrep;

// Mode "U" has no Code and Name columns, so the table is read from index 2 and each column sits
// two places further left: Quantity is column 7 in entry mode and column 5 in modify mode. The col
// members are set here to match. The other grid methods find their cells through them, so this
// must run after ftype is set and before a cell is edited or read.
void frmOpeningBalance::SetCol()
{
    struct C { const char* caption; int width; bool left; };
    static const C entry[] = {{"Code", 1200, true},        {"Name", 2400, false},     {"Batch No", 1600, true},
                              {"Expiry Date", 1400, false}, {"MRP", 1000, false},      {"Tax %", 1000, false},
                              {"Purchase Rate", 1500, false}, {"Quantity", 1000, false}};
    const int first = modify() ? 2 : 0;
    fg1->setCols(8 - first);
    for (int c = first; c < 8; ++c) {
        fg1->setTextMatrix(0, c - first, QString::fromLatin1(entry[c].caption));
        fg1->setColWidth(c - first, entry[c].width);
        if (entry[c].left)
            fg1->setColAlignment(c - first, 1);   // left, centred
    }
    const int base = modify() ? 0 : 2;
    colBatch = base;
    colExpiry = base + 1;
    colMRP = base + 2;
    colTax = base + 3;
    colRate = base + 4;
    colQty = base + 5;
}

// Chooses the editor by column. In entry mode the Name column (1) matches no branch, so it cannot
// be typed into; the caption row is refused before that.
void frmOpeningBalance::EditGrid(int keyAscii)
{
    const int r = fg1->row(), c = fg1->col();
    if (r < 1)
        return;
    QWidget* editor = nullptr;
    if (c == colExpiry)
        editor = zuDate1;
    else if (c >= colMRP && c <= colQty)
        editor = zuTextBox1;
    else if (c == colBatch || (!modify() && c == 0))
        editor = Text1;
    if (!editor)
        return;
    common::editGridCell(*fg1, editor, keyAscii);
}

// Writes the visible editor's value into the grid's current cell, hides the editors and moves on.
// The grid must still stand on the cell that was edited, since row and column are read from it
// here.
void frmOpeningBalance::gridfocus()
{
    QWidget* shown = Text1->isVisible() ? static_cast<QWidget*>(Text1)
                     : zuDate1->isVisible() ? static_cast<QWidget*>(zuDate1)
                     : zuTextBox1->isVisible() ? static_cast<QWidget*>(zuTextBox1) : nullptr;
    if (!shown)
        return;
    const int r = fg1->row(), c = fg1->col();
    if (shown == Text1)
        fg1->setTextMatrix(r, c, Text1->text());
    else if (shown == zuDate1)
        fg1->setTextMatrix(r, c, vb::format(QDateTime(zuDate1->date(), QTime(0, 0)), QStringLiteral("dd/MMM/yyyy")));
    else
        fg1->setTextMatrix(r, c, zuTextBox1->text());
    if (c == colMRP)
        CalSaleRate();
    Text1->hide();
    zuDate1->hide();
    zuTextBox1->hide();
    // Typing in the last row adds a new empty one. This comes before the move, so going from the
    // last column to row r + 1 finds a row there.
    if (r == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    // Up or Down out of the box moves up or down the column, as the arrows
    // move on the grid; every other way out moves on to the next cell.
    const int leftBy = common::gridEditorLeaveKey();
    if (leftBy == Qt::Key_Up || leftBy == Qt::Key_Down) {
        const int to = leftBy == Qt::Key_Up ? r - 1 : r + 1;
        if (to >= fg1->fixedRows() && to < fg1->rows())
            fg1->setRow(to);
        return;
    }
    if (c == fg1->cols() - 1)
        fg1->setRowCol(r + 1, 0);
    else if (c == 0)
        fg1->setCol(2);
    else
        fg1->setCol(c + 1);
}

// Works on the current row and only when the setting says yes; without the setting it does
// nothing. An MRP of 200 with tax 5 gives 5 * 200 / 100 + 200 = 210.
void frmOpeningBalance::CalSaleRate()
{
    if (!common::isYes(common::getTuningValue(QStringLiteral("mdmstsrtmrp"), QStringLiteral("N"))))
        return;
    const int r = fg1->row();
    const double mrp = common::toDouble(fg1->textMatrix(r, colMRP));
    const double tax = common::toDouble(fg1->textMatrix(r, colTax));
    fg1->setTextMatrix(r, colRate, vb::format(tax * mrp / 100 + mrp, QStringLiteral("#########.#0")));
}

// Stops before the last row, because the empty entry row would otherwise be filled with zero
// amounts.
void frmOpeningBalance::FormatGrid()
{
    for (int r = 1; r < fg1->rows() - 1; ++r)
        for (int c : {colMRP, colTax, colRate})
            fg1->setTextMatrix(r, c, common::formatAmount(common::toDouble(fg1->textMatrix(r, c))));
}

QVector<OpeningRow> frmOpeningBalance::gridRows() const
{
    QVector<OpeningRow> out;
    for (int r = 1; r < fg1->rows(); ++r) {
        OpeningRow o;
        // The modify grid has no code column: column 0 is the batch there, so the code stays
        // empty.
        if (!modify())
            o.code = fg1->textMatrix(r, 0);
        o.batch = fg1->textMatrix(r, colBatch);
        o.expiry = fg1->textMatrix(r, colExpiry);
        o.mrp = fg1->textMatrix(r, colMRP);
        o.tax = fg1->textMatrix(r, colTax);
        o.rate = fg1->textMatrix(r, colRate);
        o.qty = fg1->textMatrix(r, colQty);
        out << o;
    }
    return out;
}

// Gives one text per filled row, so two states of the grid can be compared. Blank rows are
// dropped, so an added empty row makes no difference. A modify row holding only quantity 5 becomes
// "|||||5".
QStringList frmOpeningBalance::rowsText() const
{
    QStringList rows;
    for (int r = 1; r < fg1->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < fg1->cols(); ++c)
            cells << fg1->textMatrix(r, c).trimmed();
        if (!cells.join(QString()).isEmpty())
            rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
