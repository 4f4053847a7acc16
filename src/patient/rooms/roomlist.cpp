/*
 * Reads the occupied and the vacant rooms with two queries that share one column list and one set
 * of filter conditions, sorts them together and then writes the display texts of each row. The
 * caller's quoted list is first turned into codes, and those codes alone decide which group a room
 * falls in, whether or not a patient is found for it. The occupant lookup comes last and costs one
 * query per occupied room.
 */
#include "patient/rooms/roomlist.h"

#include "patient/bindmarks.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace vqCOMMON {

namespace {

// listRooms reads these columns by position, 0 for the code up to 6 for the floor name, so a
// change of order here must be made there too. The text ends in "where" and needs a condition
// straight after it.
const QString kColumns = QStringLiteral(
    "select roommast.code, roommast.name, roommast.rtype, roommast.floor, roommast.rate, rtype.name as rtypename, "
    "floormart.name as floorname from Roommast left outer join rtype on roommast.rtype=rtype.code left outer join "
    "floormart on roommast.floor=floormart.code where ");

// The patient now in the room: name(patient number), empty when none is found.
QString occupantOf(const QString& code)
{
    // Sorted with the latest fromdate first and read for one row, so of several matching lines the
    // newest names the occupant.
    db::Recordset rs = common::connectionOr(nullptr).openRecordset(
        QStringLiteral("select billtr.patno, patient.name as patname from billtr left outer join bills on "
                       "billtr.patno=bills.patno left outer join patient on patient.code=bills.pcode where "
                       "(billtr.icode=billtr.power or billtr.isaddroom=1) and bills.typ='I' and billtr.adate='N' and "
                       "billtr.icode=? order by billtr.fromdate desc"),
        db::CursorType::Static, db::LockType::ReadOnly, {code});
    if (rs.eof())
        return {};
    return common::toText(rs.value(1)).trimmed() + QLatin1Char('(') + common::toText(rs.value(0)).trimmed()
        + QLatin1Char(')');
}

// Each phrase but the rate ends in a comma. A vacant room Deluxe with code 12, category AC, no
// floor and rate 0 gives "Deluxe(12) is Vacant,Room Category is AC,".
void describe(RoomRow& r)
{
    const QString name = r.Name.trimmed();
    const QString code = r.Code.trimmed();
    QString summary;
    if (r.Isfree) {
        summary = name + QLatin1Char('(') + code + QStringLiteral(") is Vacant,");
    } else {
        // When no patient is found the text says neither Vacant nor Occupied and starts with the
        // category.
        r.detail.patname = occupantOf(r.Code);
        if (!r.detail.patname.isEmpty())
            summary = name + QLatin1Char('(') + code + QStringLiteral(") is Occupied by Patient ") + r.detail.patname
                + QLatin1Char(',');
    }
    r.detail.roomcode = name + QLatin1Char('(') + code + QLatin1Char(')');
    r.detail.category = r.rtypename.trimmed();
    summary += QStringLiteral("Room Category is ") + r.detail.category + QLatin1Char(',');
    if (!r.Floor.trimmed().isEmpty()) {
        // A floor without a name in the floor table is shown by its code.
        r.detail.Floor = r.floorname.trimmed().isEmpty() ? r.Floor.trimmed() : r.floorname.trimmed();
        summary += QStringLiteral("Room Floor is ") + r.detail.Floor + QLatin1Char(',');
    }
    if (r.Rate > 0) {
        r.detail.Rate = r.Rate;
        summary += QStringLiteral("Room Rate is ") + common::plainNumber(r.Rate);
    }
    r.summary = summary;
}

// The chosen key comes first and the others settle ties. None gives an empty list, which compares
// as equal to any other empty list.
QStringList keysOf(const RoomRow& r, RoomSort s)
{
    switch (s) {
    case RoomSort::Category: return {r.rtype, r.Floor, r.Code};
    case RoomSort::Floor: return {r.Floor, r.rtype, r.Code};
    case RoomSort::Name: return {r.Name, r.rtype, r.Floor};
    case RoomSort::Code: return {r.Code, r.rtype, r.Floor};
    case RoomSort::None: break;
    }
    return {};
}

// Ascending without regard to case, a blank key after every other.
bool before(const QStringList& a, const QStringList& b)
{
    for (int i = 0; i < a.size(); ++i) {
        const QString x = a[i].trimmed();
        const QString y = b[i].trimmed();
        // Exactly one of the two is blank here, and a goes first when the blank one is b. Two
        // blanks compare equal below and leave the choice to the next key.
        if (x.isEmpty() != y.isEmpty())
            return y.isEmpty();
        const int c = QString::compare(x, y, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    return false;
}

} // namespace

// Characters outside quotes are skipped, so a comma splits codes only there and is kept inside
// one. A last code without its closing quote is not returned.
QStringList occupiedCodes(const QString& quotedList)
{
    // 'R1','O''Brien' -> R1, O'Brien
    QStringList out;
    QString cur;
    bool inside = false;
    for (int i = 0; i < quotedList.size(); ++i) {
        const QChar ch = quotedList[i];
        if (ch == QLatin1Char('\'')) {
            // Inside a code two quotes in a row stand for one, and the extra step of i passes the
            // second. In 'O''Brien' the quote after O is kept for that reason, while the one after
            // n has no quote behind it and closes the code.
            if (inside && i + 1 < quotedList.size() && quotedList[i + 1] == QLatin1Char('\'')) {
                cur += ch;
                ++i;
            } else if (inside) {
                out << cur;
                cur.clear();
                inside = false;
            } else {
                inside = true;
            }
        } else if (inside) {
            cur += ch;
        }
    }
    return out;
}

QList<RoomRow> listRooms(const RoomFilter& f)
{
    QString filter;
    QVariantList filterBinds;
    // ALL, in any letter case, drops the condition; an empty value does not and is bound like a
    // code.
    if (f.rtype.trimmed().toUpper() != QLatin1String("ALL")) {
        filter += QStringLiteral(" and roommast.rtype=?");
        filterBinds << f.rtype;
    }
    if (f.floor.trimmed().toUpper() != QLatin1String("ALL")) {
        filter += QStringLiteral(" and roommast.floor=?");
        filterBinds << f.floor;
    }
    const QString baby = common::getTuningValue(QStringLiteral("SYBabyRType"), QString());
    if (!baby.trimmed().isEmpty()) {
        // With isbabycaught set, only rooms of the tuned category are offered; otherwise those
        // rooms are left out.
        filter += f.isbabycaught ? QStringLiteral(" and rtype.code=?") : QStringLiteral(" and rtype.code<>?");
        filterBinds << baby;
    }
    // The occupied list is never empty, so that it can stand behind IN and NOT IN.
    QStringList occupied = f.occupied;
    if (occupied.isEmpty())
        occupied << QStringLiteral("ZZZZZZZZZZZZZZZZZZZZZZZ");
    QVariantList occBinds;
    for (const QString& c : occupied)
        occBinds << c;
    // One mark per code, so the count must match occBinds.
    const QString in = QStringLiteral("(") + bindMarks(occupied.size()) + QLatin1Char(')');

    db::Connection& c = common::connectionOr(nullptr);
    QList<RoomRow> rows;
    auto read = [&](const QString& sql, const QVariantList& binds, bool free) {
        db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
        for (; !rs.eof(); rs.moveNext()) {
            RoomRow r;
            r.Code = common::toText(rs.value(0));
            r.Name = common::toText(rs.value(1));
            r.rtype = common::toText(rs.value(2));
            r.Floor = common::toText(rs.value(3));
            r.Rate = common::toDouble(rs.value(4));
            r.rtypename = common::toText(rs.value(5));
            r.floorname = common::toText(rs.value(6));
            r.Isfree = free;
            rows << r;
        }
    };
    // Both statements put the occupied codes before the filter conditions, so occBinds must come
    // before filterBinds. The room's own NOTINUSE is not tested here, which keeps an occupied room
    // in the list after it is taken out of use.
    if (!f.onlyVacant)
        read(kColumns + QStringLiteral("roommast.code in ") + in + filter
                 + QStringLiteral(" and (RTYPE.NOTINUSE=0 or RTYPE.NOTINUSE is null)"),
             occBinds + filterBinds, false);
    read(kColumns + QStringLiteral("roommast.code not in ") + in
             + QStringLiteral(" and (roommast.NOTINUSE=0 or roommast.NOTINUSE is NULL) and (rtype.NOTINUSE=0 or "
                              "rtype.notinuse is NULL)")
             + filter,
         occBinds + filterBinds, true);
    // Occupied rooms were read first, and the stable sort keeps them ahead of vacant ones with
    // equal keys.
    if (f.sort != RoomSort::None)
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const RoomRow& a, const RoomRow& b) { return before(keysOf(a, f.sort), keysOf(b, f.sort)); });
    for (RoomRow& r : rows)
        describe(r);
    return rows;
}

} // namespace vqCOMMON
