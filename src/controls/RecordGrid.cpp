/*
 * Writes one edited grid cell into its recordset row, and on a refusal reloads that cell from the
 * row before the message box opens.
 */
#include "controls/RecordGrid.h"

#include "common/refusal.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"

namespace controls {

bool writeCellBack(ui::FlexGrid& grid, db::Recordset& rs, int row, int col,
                   const std::function<QString(const vb::Error&)>& refused)
{
    if (!rs.isOpen())
        return false;
    // Records count from 1: with two fixed rows, grid row 2 gives 2 - 2 + 1 = record 1.
    const int record = row - grid.fixedRows() + 1;
    const QString text = grid.textMatrix(row, col);
    try {
        rs.setAbsolutePosition(record);
        // col indexes the grid's columns and the recordset's fields alike, so both must keep the
        // same order.
        const bool blank = text.isEmpty() && !db::isTextType(rs.fieldInfo(col).type);
        rs.setValue(col, blank ? QVariant() : QVariant(text));
        rs.update();
        return true;
    } catch (const vb::Error& e) {
        // A failing cancel is swallowed so the cell is still restored.
        try {
            rs.cancelUpdate();
        } catch (const vb::Error&) {
        }
        rs.setAbsolutePosition(record);
        grid.setTextMatrix(row, col, vb::textOf(rs.value(col)));
        const QString said = refused ? refused(e) : QString();
        ui::dialogs().msgBox(said.isEmpty() ? common::failureText(e) : said, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
}

} // namespace controls
