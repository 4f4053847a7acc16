#pragma once
// The item lines of the indent and purchase-order grids. A row is a line
// while its code cell holds a code; what the screen shows of a row is what
// the save keeps of it, never a line on screen that the save leaves out.
#include <QString>

namespace ui { class FlexGrid; }

namespace indents {

// Empties every cell of the row.
void clearLine(ui::FlexGrid* g, int row);

// A row whose code was emptied is no line: its name, figures and amounts go
// with the code. True when the row's code is blank (the row is then blank).
bool dropUncodedLine(ui::FlexGrid* g, int row, int codeCol);

// The item lists gave nothing for a code typed over a line's own (left with
// Esc, nothing ticked, nothing found): the line keeps its item as it was.
bool keepsItsItem(const QString& before, const QString& typed, const QString& chosen);

} // namespace indents
