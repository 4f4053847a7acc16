/*
 * Works out which rooms indoor patients hold and turns that into a room choice. occupiedRoomList
 * collects the taken codes as SQL text, freeRoomCondition wraps them in a where clause, and both
 * the check of a typed room and the lookups run on that clause. searchRoom goes, by settings,
 * through chooseFreeRoom and its dialogs or through plain code lookups, and then asks for the
 * critical category of the result. The lookups in searchRoom may overwrite the caller's room code,
 * which is passed by reference.
 */
#include "patient/rooms/freeroom.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "patient/rooms/frmRoomStatus.h"
#include "patient/rooms/frmroomselection.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <QDateEdit>

namespace vqCOMMON {

namespace {

// The list is pasted into SQL text, so each code is escaped before the quotes go round it: A1
// becomes 'A1'.
QString quotedRoom(const QString& code)
{
    return QLatin1Char('\'') + common::sqlEscape(code) + QLatin1Char('\'');
}

// The binds fill the question marks by position, so a caller must give them in the order they
// stand in its text.
db::Recordset readRooms(const QString& sql, const QVariantList& binds)
{
    return common::connectionOr(nullptr).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
}

// Gathers codes query by query. Duplicates stay in, which does no harm in a "not in" list. typed
// and occupied must be set before the first judged row is added.
struct RoomList {
    QStringList rooms;
    QString typed;
    bool* occupied = nullptr;
    void add(const QString& room, bool judge)
    {
        rooms << quotedRoom(room);
        // Codes are compared trimmed and without regard to case, so a typed " a1" meets room A1. A
        // blank typed room matches nothing. The flag is raised here and not lowered, so a caller
        // that reuses it must clear it beforehand.
        if (judge && occupied && !typed.trimmed().isEmpty()
            && room.trimmed().toUpper() == typed.trimmed().toUpper())
            *occupied = true;
    }
    void addAll(db::Recordset rs, bool judge)
    {
        for (; !rs.eof(); rs.moveNext())
            add(common::toText(rs.value(QStringLiteral("roomcode"))), judge);
    }
};

// The test on bills.typ drops lines without a bills row, so despite the outer join only indoor
// patients remain. The text ends in "and": a condition has to follow at once.
const QString kIndoorLines =
    QStringLiteral("from billtr left outer join bills on billtr.patno=bills.patno where bills.typ='I' and ");

// typedBack receives la.value as it stands after the lookup; the chosen code comes back as the
// return value instead.
QString lookupRoom(const QString& typed, const QString& table, const QString& listQuery, const QString& order,
                   const QString& caption, const QString& extra, QString* typedBack = nullptr)
{
    common::LookupArgs la;
    la.value = typed;
    la.codeColumn = QStringLiteral("CODE");
    la.table = table;
    la.listQuery = listQuery;
    la.order = order;
    la.orders = QStringLiteral("CODE`NAME");
    la.extraCondition = extra;
    la.caption = caption;
    const QString chosen = common::lookupCode(la);
    if (typedBack)
        *typedBack = la.value;
    return chosen;
}

} // namespace

// Each query adds the rooms found by one sign of occupancy. A match that turns up only in an
// unjudged query lists the room but leaves roomOccupied alone. A blank patientNo leaves no patient
// out.
QString occupiedRoomList(const QString& patientNo, const QDateTime& onDate, bool withRelease, const QString& typedRoom,
                         bool* roomOccupied)
{
    const bool exclude = !patientNo.trimmed().isEmpty();
    // Where this piece is used, its question mark stands before those of the dates, so who comes
    // first in the bind lists below.
    const QString other = exclude ? QStringLiteral(" and billtr.patno <> ? ") : QString();
    const QVariantList who = exclude ? QVariantList{patientNo} : QVariantList{};
    // Seconds are dropped: 10:45:37 becomes 10:45:00, so a line whose todate is 10:45:00 still
    // holds the room.
    const QDateTime d(onDate.date(), QTime(onDate.time().hour(), onDate.time().minute()));
    RoomList list;
    list.typed = typedRoom;
    list.occupied = roomOccupied;

    QStringList admitted;
    {
        // A null dischwoutbill needs its own test, because a comparison with null is not true in
        // SQL and would drop the patient.
        db::Recordset rs = readRooms(QStringLiteral("Select patno from bills where typ='I' and discharge<>'Y' and "
                                                    "(bills.dischwoutbill is null or bills.dischwoutbill<>1)")
                                         + (exclude ? QStringLiteral(" and patno not in (?)") : QString()),
                                     who);
        for (; !rs.eof(); rs.moveNext())
            admitted << common::toText(rs.value(0));
    }
    QStringList withOpenLine;
    int openLines = 0;
    {
        db::Recordset rs = readRooms(QStringLiteral("select BILLTR.patno, icode as roomcode ") + kIndoorLines
                                         + QStringLiteral("billtr.icode=billtr.power") + other
                                         + QStringLiteral(" and billtr.adate='N'"),
                                     who);
        for (; !rs.eof(); rs.moveNext(), ++openLines) {
            list.add(common::toText(rs.value(QStringLiteral("roomcode"))), false);
            // Kept trimmed and in upper case, as the search for patients without an open line
            // compares numbers in that form.
            withOpenLine << common::toText(rs.value(0)).trimmed().toUpper();
        }
    }
    // Equal counts end this step without a further query. With 5 admitted patients and 4 open
    // lines the search runs, and a patient not in withOpenLine falls back to the latest line on
    // record.
    if (openLines != admitted.size()) {
        QStringList without;
        for (const QString& p : admitted)
            if (!withOpenLine.contains(p.trimmed().toUpper()))
                without << p;
        if (!without.isEmpty()) {
            // The newest fromdate comes first within a patient, so the first row of each patient
            // is the latest line. For rows P1 day 12, P1 day 3, P2 day 8, the rooms of the first
            // and third are taken.
            db::Recordset rs = readRooms(QStringLiteral("Select PATNO, icode, fromdate from billtr where patno in ")
                                             + common::buildInCondition(without)
                                             + QStringLiteral(" and icode=power order by patno, fromdate desc"),
                                         {});
            QString last;
            // firstRow keeps a first row with a blank patient number from matching the still empty
            // last and being skipped.
            for (bool firstRow = true; !rs.eof(); rs.moveNext(), firstRow = false) {
                const QString p = common::toText(rs.value(0)).trimmed().toUpper();
                if (!firstRow && p == last)
                    continue;
                last = p;
                list.add(common::toText(rs.value(1)), false);
            }
        }
    }
    // A null isrelease counts as not released, the same as 0.
    if (withRelease)
        list.addAll(readRooms(QStringLiteral("select distinct Vq_Phy_Release_Room.roomno as roomcode from "
                                             "Vq_Phy_Release_Room left outer join bills on "
                                             "Vq_Phy_Release_Room.patno=bills.patno where bills.typ='I' and "
                                             "(Vq_Phy_Release_Room.isrelease is null or Vq_Phy_Release_Room.isrelease=0)"),
                              {}),
                    false);
    // Both ends count as occupied. A line with a null todate is not found here, as a comparison
    // with null is not true.
    list.addAll(readRooms(QStringLiteral("select distinct icode as roomcode ") + kIndoorLines
                              + QStringLiteral("icode=power") + other + QStringLiteral(" and fromdate<=? and todate>=?"),
                          who + QVariantList{d, d}),
                true);
    // Additional rooms are asked for in three ways: lines marked adate='N' whatever their dates,
    // lines whose two dates enclose the moment, and lines begun by then with no todate. A line
    // that meets two of them is listed twice.
    list.addAll(readRooms(QStringLiteral("select distinct icode as roomcode ") + kIndoorLines
                              + QStringLiteral("billtr.isaddroom=1") + other + QStringLiteral(" and billtr.adate='N'"),
                          who),
                true);
    list.addAll(readRooms(QStringLiteral("select distinct icode as roomcode ") + kIndoorLines
                              + QStringLiteral("billtr.isaddroom=1") + other
                              + QStringLiteral(" and billtr.fromdate<=? and billtr.todate is not null and billtr.todate>=?"),
                          who + QVariantList{d, d}),
                true);
    list.addAll(readRooms(QStringLiteral("select distinct icode as roomcode ") + kIndoorLines
                              + QStringLiteral("billtr.isaddroom=1") + other
                              + QStringLiteral(" and billtr.fromdate<=? and billtr.todate is null"),
                          who + QVariantList{d}),
                true);
    // Runs unless the setting turns it off, as the default is Y. It adds rooms of indoor patients
    // who have no row in Vq_DisPatRoomStatus, with no test on the date.
    if (common::isYes(common::getTuningValue(QStringLiteral("sysRMvct"), QStringLiteral("Y"))))
        list.addAll(readRooms(QStringLiteral("select distinct icode as roomcode ") + kIndoorLines
                                  + QStringLiteral("billtr.icode=billtr.power") + other
                                  + QStringLiteral(" and bills.patno not in (select patno from Vq_DisPatRoomStatus)"),
                              who),
                    false);
    return list.rooms.join(QLatin1Char(','));
}

// The result is never empty, so it can stand behind "where" and take a further "and". The list
// goes in as it is, so it must arrive quoted and escaped: 'A1','A2' gives code not in ( 'A1','A2'
// ).
QString freeRoomCondition(const QString& occupiedList, bool isBabyCaught)
{
    // An empty "not in ()" is not standard SQL, so an empty list gives a condition that is always
    // true.
    QString cond = occupiedList.trimmed().isEmpty() ? QStringLiteral(" 2 = 2 ")
                                                    : QStringLiteral(" code not in ( ") + occupiedList + QStringLiteral(" ) ");
    cond += QStringLiteral(" and (NOTINUSE=0 or NOTINUSE is NULL) ");
    // With no baby room type set, babies and others choose from the same rooms.
    const QString baby = common::getTuningValue(QStringLiteral("SYBabyRType"), QString()).trimmed();
    if (!baby.isEmpty())
        cond += (isBabyCaught ? QStringLiteral(" and rtype='") : QStringLiteral(" and rtype<>'")) + common::sqlEscape(baby)
            + QLatin1Char('\'');
    return cond;
}

// One list serves twice: it checks the typed room and tells the dialog which rooms are taken.
// Rooms not yet released count as taken here, unlike in the lookups of searchRoom.
QString chooseFreeRoom(QString& roomCode, const QString& patientNo, const QDateTime& onDate, bool onlyEmergency,
                       bool isBabyCaught)
{
    const QString list = occupiedRoomList(patientNo, onDate, true);
    const QString cond = freeRoomCondition(list, isBabyCaught);
    // Not absent means Roommast holds the typed code under the condition, so no dialog opens.
    if (!common::isValueAbsent(QStringLiteral("S"), roomCode, QStringLiteral("Code"), QStringLiteral("Roommast"), cond))
        return roomCode;
    if (common::isYes(common::getTuningValue(QStringLiteral("SysModVw"), QString()))) {
        frmRoomStatus d;
        // The inputs go in before showModal, because the dialog builds its listing from them.
        d.isbabycaught = isBabyCaught;
        d.OccupiedRooms = list;
        ui::dialogs().showModal(&d);
        // The dialog's own flag, not the modal result, tells whether a room was chosen.
        return d.quit ? d.roomcode : QString();
    }
    frmroomselection d;
    d.isbabycaught = isBabyCaught;
    d.OccupiedRoom = list;
    d.showonlyEmergencyroom = onlyEmergency;
    // The field is found by the object name given in the dialog's constructor; renaming it there
    // would leave the date at today.
    if (auto* date = d.control<QDateEdit>(QStringLiteral("zuuptodate")))
        date->setDate(onDate.date());
    ui::dialogs().showModal(&d);
    return d.quite ? d.roomcode : QString();
}

// Settings pick one of three ways: the dialogs, a category and then a room, or one room list.
// criticalCode is set on each of them, but not on the early return for showList false.
QString searchRoom(QString& roomCode, RoomSearch& how)
{
    QString room;
    if (common::isYes(common::getTuningValue(QStringLiteral("roomGrapvie"), QString()))) {
        room = chooseFreeRoom(roomCode, how.patientNo, how.onDate, how.onlyEmergency, how.isBabyCaught);
    } else {
        // Stays empty unless "syonlyvac" is yes. The condition then keeps occupied rooms on offer,
        // and how.roomOccupied is not touched.
        QString list;
        if (common::isYes(common::getTuningValue(QStringLiteral("syonlyvac"), QStringLiteral("N"))))
            list = occupiedRoomList(how.patientNo, how.onDate, false, roomCode, &how.roomOccupied);
        // A caller that wants only roomOccupied ends here: the result is empty even for a valid
        // typed room, and criticalCode keeps its old value.
        if (!how.showList)
            return QString();
        QString cond = freeRoomCondition(list, how.isBabyCaught);
        // As a subquery this needs no join, so cond fits the check of the typed room and the
        // lookups alike.
        if (how.onlyEmergency)
            cond += QStringLiteral(" and exists(select 1 from Rtype where Rtype.Code=ROOMMAST.RTYPE and RTYPE.ISEMERGENCY=1) ");
        if (!common::isValueAbsent(QStringLiteral("S"), roomCode, QStringLiteral("CODE"), QStringLiteral("ROOMMAST"), cond)) {
            room = roomCode;
        } else if (common::isYes(common::getTuningValue(QStringLiteral("syrmctsel"), QStringLiteral("Y")))) {
            const QString categories = how.onlyEmergency
                ? QStringLiteral("select * from rtype where ISEMERGENCY=1 and (NOTINUSE=0 or NOTINUSE is NULL)")
                : QStringLiteral("select * from rtype where NOTINUSE=0 or NOTINUSE is NULL");
            // cond goes along with whichever category is picked, so a room found on a later
            // attempt meets the same condition as one found on the first.
            auto roomsOf = [&](const QString& category) {
                return QStringLiteral("rtype='") + common::sqlEscape(category) + QStringLiteral("' and ") + cond;
            };
            // This lookup writes its value back to roomCode, so from here on the caller's variable
            // need not hold the room that was typed.
            QString category = lookupRoom(roomCode, QStringLiteral("RTYPE"), categories, QStringLiteral("NAME"),
                                          QStringLiteral("Choose Room Category "), QString(), &roomCode);
            room = lookupRoom(QStringLiteral("xxjx"), QStringLiteral("ROOMMAST"),
                              QStringLiteral("Select code,name,rate,rtype from ROOMMAST where ") + roomsOf(category),
                              QStringLiteral("CODE"), QStringLiteral(" Search Room no for Patient"), roomsOf(category));
            // At most five more rounds follow the first. Each asks for the category again, and if
            // the last one brings no room the result stays empty.
            for (int attempt = 0; room.trimmed().isEmpty() && attempt < 5; ++attempt) {
                ui::dialogs().msgBox(
                    QStringLiteral("There are no vacant rooms under that type, Please select different room"));
                category = lookupRoom(QStringLiteral("kjhkdfh"), QStringLiteral("RTYPE"), QStringLiteral("select * from RTYPE"),
                                      QStringLiteral("NAME"), QStringLiteral("Choose Room Category "), QString());
                room = lookupRoom(QStringLiteral("dddd"), QStringLiteral("ROOMMAST"),
                                  QStringLiteral("Select Code,Name,Rate from ROOMMAST where ") + roomsOf(category),
                                  QStringLiteral("CODE"), QStringLiteral(" Search Room no for Patient"), roomsOf(category));
            }
        } else {
            // The condition is used twice, in the list query and as the extra condition of the
            // lookup; a change has to reach both.
            room = lookupRoom(roomCode, QStringLiteral("ROOMMAST"),
                              QStringLiteral("Select code,name,grp,Rate,rtype,perc,pdcode,netrate,rmks,SPL,PCOST,ipdrate,"
                                             "listshead,Gender,Floor,taxp,comm,notinuse from ROOMMAST where ")
                                  + cond,
                              QStringLiteral("CODE"), QStringLiteral(" Search Room no for Patient"), cond, &roomCode);
        }
    }
    how.criticalCode = chooseCriticalCategory(room);
    return room;
}

// The clerk is asked only when Critical_Ratelist names the room and CriticalMast has a row. An
// empty result can thus mean no critical rates, no category defined or three blank answers.
QString chooseCriticalCategory(const QString& roomCode)
{
    db::Connection& c = common::connectionOr(nullptr);
    if (common::toDouble(c.scalar(QStringLiteral("Select Count(*) as Roomexist from Critical_Ratelist where Roomcode = ?"),
                                  {roomCode}))
        <= 0)
        return QString();
    if (common::toDouble(c.scalar(QStringLiteral("select count(*) from CriticalMast"))) <= 0) {
        ui::dialogs().msgBox(QStringLiteral("The room ") + roomCode.trimmed()
                             + QStringLiteral(" has critical rates, but no critical category is defined"));
        return QString();
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Built afresh for each attempt, so nothing a former lookup left in it carries over.
        common::LookupArgs la;
        la.value = QStringLiteral("#%6a47576");
        la.codeColumn = QStringLiteral("Code");
        la.table = QStringLiteral("CriticalMast");
        la.listQuery = QStringLiteral("Select * From CriticalMast");
        la.order = QStringLiteral("Code");
        la.orders = QStringLiteral("Code`Name");
        la.caption = QStringLiteral("Search form");
        const QString chosen = common::lookupCode(la);
        if (!chosen.trimmed().isEmpty())
            return chosen;
    }
    return QString();
}

} // namespace vqCOMMON
