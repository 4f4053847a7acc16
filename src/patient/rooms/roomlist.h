#pragma once
// The rooms offered for an admitted patient: occupied and vacant rooms that
// pass the category, floor and baby-room filters, sorted on a chosen key,
// each with what the room selection shows about it.
#include <QList>
#include <QString>
#include <QStringList>

namespace vqCOMMON {

// What the room selection shows about one room.
struct clsroomdescription {
    QString roomcode;    // name(code)
    double Rate = 0;
    QString patname;     // occupied rooms: name(patient number)
    QString category;
    QString Floor;
};

struct RoomRow {
    QString Code;
    QString Name;
    QString rtype;
    QString Floor;
    double Rate = 0;
    bool Isfree = true;
    QString rtypename;
    QString floorname;
    clsroomdescription detail;
    QString summary;     // the button's tool tip
};

enum class RoomSort { None = -1, Category = 0, Floor = 1, Name = 2, Code = 3 };

struct RoomFilter {
    QStringList occupied;    // room codes occupied on the date in question
    QString rtype = QStringLiteral("ALL");   // "ALL": every type
    QString floor = QStringLiteral("ALL");   // "ALL": every floor
    bool onlyVacant = false;
    bool isbabycaught = false;
    RoomSort sort = RoomSort::Category;
};

// The rooms in use that pass the filter; the occupant of each occupied room
// is read from the patient's room lines. A blank sort key sorts last.
QList<RoomRow> listRooms(const RoomFilter& filter);

// The caller's occupied list (codes escaped and quoted, joined by commas)
// as codes.
QStringList occupiedCodes(const QString& quotedList);

} // namespace vqCOMMON
