#pragma once
// A grid showing a recordset's rows (ui::FlexGrid::setDataSource) whose
// changed cells are written back to their rows.
namespace db { class Recordset; }
namespace ui { class FlexGrid; }

namespace controls {

// Writes the text of the grid's cell into its row of rs (grid row r is
// record r - fixed rows + 1; a blank non-text value is null). A write the
// database refuses puts the stored value back into the cell and tells why;
// false then.
bool writeCellBack(ui::FlexGrid& grid, db::Recordset& rs, int row, int col);

} // namespace controls
