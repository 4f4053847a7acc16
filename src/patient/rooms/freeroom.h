#pragma once
// Which rooms indoor patients hold on a date, the choice of a free room
// through the room dialogs, the room search for a patient by category, and
// the critical-care category of a room with critical rates.
#include <QDateTime>
#include <QString>

namespace vqCOMMON {

// The rooms other indoor patients than patientNo hold on the date, as
// quoted, escaped codes joined by commas (a room as often as it is found).
// withRelease: also the rooms not yet released on the ward. typedRoom and
// roomOccupied: set true when a dated or additional room line of another
// patient holds the typed room.
QString occupiedRoomList(const QString& patientNo, const QDateTime& onDate, bool withRelease,
                         const QString& typedRoom = QString(), bool* roomOccupied = nullptr);
// The condition on ROOMMAST of the rooms in use that the list leaves free,
// of the baby room type or not under "SYBabyRType".
QString freeRoomCondition(const QString& occupiedList, bool isBabyCaught);

// The typed room when it is free and in use; otherwise the room chosen on the
// room status grid ("SysModVw") or the room buttons; empty when none.
QString chooseFreeRoom(QString& roomCode, const QString& patientNo, const QDateTime& onDate, bool onlyEmergency,
                       bool isBabyCaught);

struct RoomSearch {
    QString patientNo;
    QDateTime onDate;
    bool roomOccupied = false;   // out: never set back to false
    bool showList = true;
    bool onlyEmergency = false;
    bool isBabyCaught = false;
    QString criticalCode;        // out: the critical category of the room chosen
};
// The typed room when it may be given; otherwise the room chosen by category
// and room ("syrmctsel") or from one list; empty when none.
QString searchRoom(QString& roomCode, RoomSearch& how);

// The critical category chosen for a room with critical rates; empty for a
// room without any. Escape asks again, three times in all; a hospital with no
// category is told so.
QString chooseCriticalCategory(const QString& roomCode);

} // namespace vqCOMMON
