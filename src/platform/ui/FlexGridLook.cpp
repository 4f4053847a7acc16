// The grid's alignments and colours: the columns', the fixed cells', each
// cell's, and the grid's own.
#include "platform/ui/FlexGrid.h"

#include "platform/ui/FlexGridModel.h"

namespace ui {

// --- alignment ---------------------------------------------------------------

int FlexGrid::colAlignment(int col) const
{
    // Goes through checkCell first, since the column is then used directly as an index into the
    // model's vector. A negative entry means no alignment was chosen, and callers get
    // flexAlignGeneral for it.
    checkCell(0, col, "FlexGrid::colAlignment");
    const int a = m_model->colAlignment[col];
    return a < 0 ? flexAlignGeneral : a;
}

void FlexGrid::setColAlignment(int col, int a)
{
    checkCell(0, col, "FlexGrid::setColAlignment");
    m_model->colAlignment[col] = a;
    m_model->touchAll();
}

int FlexGrid::fixedAlignment(int col) const
{
    checkCell(0, col, "FlexGrid::fixedAlignment");
    const int a = m_model->fixedAlignment[col];
    // A heading follows its column until it has an alignment of its own: with -1 here and 7 for
    // the column the result is 7, and with both negative it is flexAlignGeneral.
    return a < 0 ? colAlignment(col) : a;
}

void FlexGrid::setFixedAlignment(int col, int a)
{
    checkCell(0, col, "FlexGrid::setFixedAlignment");
    m_model->fixedAlignment[col] = a;
    m_model->touchAll();
}

int FlexGrid::cellAlignment() const
{
    checkCell(m_row, m_col, "FlexGrid::cellAlignment");
    // The result may come from the column or the heading, so it does not tell whether the cell has
    // an alignment of its own.
    return m_model->effectiveAlignment(m_row, m_col);
}

void FlexGrid::setCellAlignment(int a)
{
    checkCell(m_row, m_col, "FlexGrid::setCellAlignment");
    // formatForEdit adds an entry for the cell if it has none. Storing -1 hands the cell back to
    // its column's alignment, though the entry stays.
    m_model->formatForEdit(m_row, m_col).align = qint8(a);
    m_model->touch(m_row, m_col);
}

// --- colours -----------------------------------------------------------------

QColor FlexGrid::cellBackColorAt(int row, int col) const
{
    checkCell(row, col, "FlexGrid::cellBackColor");
    // Asking the model's data rather than the stored format brings in the fallback: a cell without
    // a colour reports the grid's fixed or ordinary background. No text is read, so a deferred row
    // stays unmade.
    return m_model->data(m_model->index(row, col), Qt::BackgroundRole).value<QColor>();
}

void FlexGrid::setCellBackColorAt(int row, int col, const QColor& c)
{
    checkCell(row, col, "FlexGrid::setCellBackColor");
    // An invalid QColor takes the cell's own colour away, and the grid's default shows again.
    m_model->formatForEdit(row, col).setBack(c);
    m_model->touch(row, col);
}

QColor FlexGrid::cellForeColorAt(int row, int col) const
{
    checkCell(row, col, "FlexGrid::cellForeColor");
    return m_model->data(m_model->index(row, col), Qt::ForegroundRole).value<QColor>();
}

void FlexGrid::setCellForeColorAt(int row, int col, const QColor& c)
{
    checkCell(row, col, "FlexGrid::setCellForeColor");
    m_model->formatForEdit(row, col).setFore(c);
    m_model->touch(row, col);
}

bool FlexGrid::cellFontBoldAt(int row, int col) const
{
    checkCell(row, col, "FlexGrid::cellFontBold");
    // Bold has no grid-wide default, so the format is read directly; a cell without an entry reads
    // as false and gains none.
    return m_model->format(row, col).bold;
}

void FlexGrid::setCellFontBoldAt(int row, int col, bool on)
{
    checkCell(row, col, "FlexGrid::setCellFontBold");
    m_model->formatForEdit(row, col).bold = on;
    m_model->touch(row, col);
}

void FlexGrid::setRowBackColor(int row, const QColor& c)
{
    // The colour is kept cell by cell: a row of 12 columns gets 12 format entries and 12 change
    // signals, and columns added later are not coloured.
    for (int col = 0; col < cols(); ++col)
        setCellBackColorAt(row, col, c);
}

QColor FlexGrid::backColor() const { return m_model->backColor; }
// Grid colours are looked up when a cell is drawn, not copied into cells, so a change needs only
// the signal for the whole grid. Cells with a colour of their own keep it.
void FlexGrid::setBackColor(const QColor& c) { m_model->backColor = c; m_model->touchAll(); }
QColor FlexGrid::foreColor() const { return m_model->foreColor; }
void FlexGrid::setForeColor(const QColor& c) { m_model->foreColor = c; m_model->touchAll(); }
QColor FlexGrid::backColorFixed() const { return m_model->backColorFixed; }
void FlexGrid::setBackColorFixed(const QColor& c) { m_model->backColorFixed = c; m_model->touchAll(); }
QColor FlexGrid::foreColorFixed() const { return m_model->foreColorFixed; }
void FlexGrid::setForeColorFixed(const QColor& c) { m_model->foreColorFixed = c; m_model->touchAll(); }

} // namespace ui
