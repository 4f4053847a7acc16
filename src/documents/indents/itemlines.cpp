/*
 * Clears grid rows that have lost their item code and decides when a line keeps its former item,
 * going by text alone.
 */
#include "documents/indents/itemlines.h"

#include "platform/ui/FlexGrid.h"

namespace indents {

void clearLine(ui::FlexGrid* g, int row)
{
    for (int c = 0; c < g->cols(); ++c)
        if (!g->textMatrix(row, c).isEmpty())
            g->setTextMatrix(row, c, QString());
}

bool dropUncodedLine(ui::FlexGrid* g, int row, int codeCol)
{
    // The row bounds are tested first, so heading rows are never cleared.
    if (row < g->fixedRows() || row >= g->rows() || !g->textMatrix(row, codeCol).trimmed().isEmpty())
        return false;
    clearLine(g, row);
    return true;
}

bool keepsItsItem(const QString& before, const QString& typed, const QString& chosen)
{
    return chosen.trimmed().isEmpty() && !typed.trimmed().isEmpty() && !before.trimmed().isEmpty();
}

} // namespace indents
