/*
 * Shows one of two modal room pickers, chosen by the SysModVw setting, and turns its closing state
 * into a room code or nothing.
 */
#include "patient/rooms/chooseroom.h"

#include "common/settings.h"
#include "common/text.h"
#include "patient/rooms/frmRoomStatus.h"
#include "patient/rooms/frmroomselection.h"
#include "platform/ui/Dialogs.h"

namespace vqCOMMON {

std::optional<QString> chooseRoom(bool isbabycaught, const QString& occupied)
{
    if (common::isYes(common::getTuningValue(QStringLiteral("SysModVw"), QStringLiteral("N")))) {
        frmRoomStatus d;
        d.isbabycaught = isbabycaught;
        d.OccupiedRooms = occupied;
        ui::dialogs().showModal(&d);
        // Both are required: the dialog's flag and a code that is not blank.
        if (d.quit && !d.roomcode.trimmed().isEmpty())
            return d.roomcode;
        return std::nullopt;
    }
    frmroomselection d;
    d.isbabycaught = isbabycaught;
    d.OccupiedRoom = occupied;
    ui::dialogs().showModal(&d);
    // This dialog's flag is spelled quite, not quit.
    if (d.quite && !d.roomcode.trimmed().isEmpty())
        return d.roomcode;
    return std::nullopt;
}

} // namespace vqCOMMON
