#pragma once
// The room dialog the room look-up opens: the room status grid when
// "SysModVw" is yes, the wall of room buttons otherwise.
#include <QString>
#include <optional>

namespace vqCOMMON {

// The room chosen; nothing when the clerk chose none. occupied: the rooms
// taken on the date in question, each escaped and quoted, joined by commas.
std::optional<QString> chooseRoom(bool isbabycaught, const QString& occupied);

} // namespace vqCOMMON
