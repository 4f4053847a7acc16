#pragma once
// A grid showing a recordset's rows (ui::FlexGrid::setDataSource) whose
// changed cells are written back to their rows.
#include <QString>

#include <functional>

namespace db { class Recordset; }
namespace ui { class FlexGrid; }
namespace vb { class Error; }

namespace controls {

// Writes the text of the grid's cell into its row of rs (grid row r is
// record r - fixed rows + 1; a blank non-text value is null). A write the
// database refuses puts the stored value back into the cell and tells why
// (in refused's words when it gives any, else the error's); false then.
bool writeCellBack(ui::FlexGrid& grid, db::Recordset& rs, int row, int col,
                   const std::function<QString(const vb::Error&)>& refused = {});

} // namespace controls
