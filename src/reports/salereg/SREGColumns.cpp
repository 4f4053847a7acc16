// The choice of the register's optional columns (F6): marks, print lengths,
// and the saved and default settings of each transaction code.
#include "reports/salereg/SREG.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>

using namespace salereg;

// Rebuilds the grid from the settings held for tc, so marks and lengths changed but not saved are
// lost.
void SREG::loadColumnGrid()
{
    const ColumnGrid grid = salereg::loadColumnGrid(tc, *gDbConnection);
    ui::FlexGrid* g = MSHFlexGrid1;
    g->setRedraw(false);
    g->clear();
    g->setCols(5);
    // One row for the captions and one left blank at the end: 10 columns give 12 rows, with data
    // in rows 1 to 10.
    g->setRows(int(grid.size()) + 2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    static const char* const kCaptions[] = {"Column Name", "Print Y/N", "N means numeric/C means character",
                                            "Print Length", "B for billhdma/Billuse"};
    // Width 0 hides columns 2 and 4, which are still filled because columnGrid() reads them back
    // for saving.
    static const int kWidths[] = {1400, 1200, 0, 1200, 0};
    for (int c = 0; c < 5; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(kCaptions[c]));
        g->setColWidth(c, kWidths[c]);
    }
    for (int r = 0; r < grid.size(); ++r) {
        const SregColumn& x = grid[r];
        g->setTextMatrix(r + 1, 0, x.name);
        g->setTextMatrix(r + 1, 1, x.mark);
        g->setTextMatrix(r + 1, 2, x.kind);
        g->setTextMatrix(r + 1, 3, x.length);
        g->setTextMatrix(r + 1, 4, x.billHead);
    }
    g->setRedraw(true);
}

// Takes the cells as they stand, unsaved changes and the blank last row included.
ColumnGrid SREG::columnGrid() const
{
    ColumnGrid grid;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        auto t = [&](int c) { return MSHFlexGrid1->textMatrix(r, c); };
        grid.push_back({t(0), t(1), t(2), t(3), t(4)});
    }
    return grid;
}

void SREG::toggleMark()
{
    const int r = MSHFlexGrid1->row();
    // Row 0 holds the captions, and a negative row is no row.
    if (r < 1)
        return;
    MSHFlexGrid1->setTextMatrix(r, 1, MSHFlexGrid1->textMatrix(r, 1) == QLatin1String("*") ? QString() : QStringLiteral("*"));
}

void SREG::cmdSave_Click()
{
    // An edit still open must reach its cell before columnGrid() reads it; if it can't, nothing is
    // saved.
    if (!MSHFlexGrid1->commitEdit())
        return;
    saveColumnSettings(tc, columnGrid(), *gDbConnection);
    ui::dialogs().msgBox(QStringLiteral("Settings has been saved...."));
    loadColumnGrid();
    if (MSHFlexGrid1->rows() > 1)
        MSHFlexGrid1->setRow(1);
}

void SREG::cmdLoad_Click()
{
    // The open edit is dropped first, as the reload replaces the cells under it.
    MSHFlexGrid1->cancelEdit();
    loadDefaultSettings(tc, *gDbConnection);
    loadColumnGrid();
}

void SREG::cmdDeselect_Click()
{
    // Unticking brings back the stored settings; ticking changes the grid alone until
    // cmdSave_Click().
    if (!chkSelected->isChecked()) {
        loadColumnGrid();
        return;
    }
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (!MSHFlexGrid1->textMatrix(r, 0).trimmed().isEmpty()) {
            MSHFlexGrid1->setTextMatrix(r, 1, QString());
            MSHFlexGrid1->setTextMatrix(r, 3, QStringLiteral("0"));
        }
}

