/*
 * Finds an admitted patient for a typed number, fills a record from the bill, and separately works
 * out the class of a patient number. The search first settles the number, by an existence test or
 * through the lookup list, and then reads the details of all settled numbers in one query. The
 * list query and the detail query both embed the latest-room expression, which refers to the outer
 * row as bills, so both must select from Bills under that name.
 */
#include "patient/search/admitted.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"

namespace vqCOMMON {

namespace {

// An admission that counts: indoor, not discharged, not cancelled.
const QString kAdmitted = QStringLiteral(" typ='I' and discharge<>'Y' and (cancel is null or cancel<>'Y') ");

// Reads columns by the aliases the detail query of searchAdmittedPatient gives them, such as
// PatientName, LastRoom and roomcat, so a renamed alias must change in both places. typ and
// isdischarged are set here without looking at the row, so pass only rows of indoor, undischarged
// patients.
clsVQPatient patientOf(const db::Recordset& rs)
{
    clsVQPatient p;
    p.patno = common::toText(rs.value(QStringLiteral("Patno")));
    p.pcode = common::toText(rs.value(QStringLiteral("pcode")));
    p.patname = common::toText(rs.value(QStringLiteral("PatientName")));
    p.Patage = common::plainNumber(common::toDouble(rs.value(QStringLiteral("age"))));
    p.Patsex = common::toText(rs.value(QStringLiteral("sex")));
    p.typ = QStringLiteral("I");
    p.admdatetime = common::toDate(rs.value(QStringLiteral("Admission")), common::zeroDate());
    p.LastRoom = common::toText(rs.value(QStringLiteral("LastRoom")));
    p.RType = common::toText(rs.value(QStringLiteral("roomcat")));
    p.panel = common::toText(rs.value(QStringLiteral("panel")));
    p.panelname = common::toText(rs.value(QStringLiteral("PAnelName")));
    p.Consultant = common::toText(rs.value(QStringLiteral("Consultant")));
    p.isdischarged = false;
    return p;
}

} // namespace

// Only room lines whose icode equals power count. The Oracle form finds the latest fromdate first
// and takes max(icode), so two lines on that date still give a single value; the other forms sort
// by date, latest first, and keep one row. A subquery with more than one row would fail where it
// stands as a column.
QString latestRoomSubquery()
{
    if (common::isOracle(gDbType))
        return QStringLiteral("(select max(icode) from billtr where billtr.patno=bills.patno  and billtr.icode=billtr.power "
                              "and billtr.fromdate = (select max(billtr.fromdate) from billtr where "
                              "billtr.patno=bills.patno and billtr.icode=billtr.power)  ) ");
    if (common::isSqlite(gDbType) || common::isPgsql(gDbType))
        return QStringLiteral("(select icode from billtr where billtr.patno=bills.patno and billtr.icode=billtr.power "
                              "order by fromdate desc limit 1)");
    return QStringLiteral("(Select  top 1 icode from Billtr where billtr.patno=Bills.patno and "
                          "billtr.icode=billtr.power order by fromdate desc)");
}

std::optional<clsVQPatient> searchAdmittedPatient(QString& patientNo, bool multiSelect,
                                                  QList<clsVQPatient>* morePatients)
{
    const QString room = latestRoomSubquery();
    QString chosen;
    auto chosenList = std::make_shared<common::CodeList>();
    // A null cancel does not satisfy cancel<>'Y', so a bill with a null there is not accepted
    // directly; it goes on to the lookup, whose kAdmitted condition does allow null.
    if (!common::isValueAbsent(QStringLiteral("S"), patientNo, QStringLiteral("Patno"), QStringLiteral("Bills"),
                               QStringLiteral(" typ='I' and discharge='N' and (cancel<>'Y') "))) {
        chosen = patientNo;
    } else {
        common::LookupArgs la;
        la.value = patientNo;
        la.codeColumn = QStringLiteral("Patno");
        la.table = QStringLiteral("Bills");
        la.listQuery = QStringLiteral("Select Patno,Patient.Name as PatientName,Admission,") + room
            + QStringLiteral(" as LastRoom,Bills.Panel,(select max(name) from consmast where consmast.code=bills.consinch) "
                             "as Consultant from Bills Left outer join Patient on Bills.pcode=patient.code where")
            + kAdmitted + QStringLiteral(" and (entrytype is null or entryTYpe = 0)");
        la.order = QStringLiteral("Patno");
        la.orders = QStringLiteral("Patno`Patient.Name||PatientName");
        // The same condition limits the list and goes along as the extra condition, so the two
        // agree on who counts as admitted.
        la.extraCondition = kAdmitted;
        la.caption = QStringLiteral("Search from Admitted Patients");
        la.multiSelect = multiSelect;
        la.results = chosenList;
        chosen = common::lookupCode(la);
        // The lookup may have changed the text it was given, so the caller gets it back.
        patientNo = la.value;
    }
    // After a direct hit chosenList is still empty and the query reads one number; after a
    // multiple choice it covers the further patients as well.
    QStringList numbers;
    for (const QString& n : *chosenList)
        numbers << n;
    numbers << chosen;
    const QString detail =
        QStringLiteral("Select consinch,Bills.panel,pcode,Patno,Patient.sex, Patient.Name as PatientName,patient.age, "
                       "Admission,")
        + room
        + QStringLiteral(" as LastRoom,(select max(name) from consmast where consmast.code=bills.consinch) as Consultant, "
                         "(select max(name) from panel where panel.code=Bills.panel) as PAnelName,(select max(rtype.name) "
                         "from rtype,roommast where rtype.code=roommast.rtype and roommast.code in (")
        + room + QStringLiteral(")) as roomcat from Bills left outer join patient on bills.pcode=patient.code where patno in ")
        + common::buildInCondition(numbers) + QLatin1Char(' ');
    db::Recordset rs;
    common::openRecordset(rs, detail);
    std::optional<clsVQPatient> result;
    // Trimmed and upper-cased on both sides, so that a typed "ip12" still matches a stored "IP12 "
    // and the chosen patient does not land among the further ones.
    const QString wanted = chosen.trimmed().toUpper();
    for (; !rs.eof(); rs.moveNext()) {
        const clsVQPatient p = patientOf(rs);
        // The rows come in no set order, so the chosen patient is recognised by number and not by
        // position. The others are dropped when the caller gave no list.
        if (!wanted.isEmpty() && p.patno.trimmed().toUpper() == wanted)
            result = p;
        else if (morePatients)
            morePatients->append(p);
    }
    return result;
}

// The newest room line comes first in the sort, so its class is the one read. With "RBCIIB" on, a
// bill category that is not blank replaces it; a blank one leaves the room's class standing.
QString getPatientClass(const QString& patientNo)
{
    if (patientNo.trimmed().isEmpty())
        return QString();
    try {
        db::Connection& c = common::connectionOr(nullptr);
        QString cls;
        db::Recordset rs = c.openRecordset(QStringLiteral("select PATCLASS from billtr where patno = ? and ICODE = POWER "
                                                          "order by FROMDATE desc"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {patientNo});
        if (!rs.eof())
            cls = common::toText(rs.value(0));
        if (common::isYes(common::getTuningValue(QStringLiteral("RBCIIB"), QStringLiteral("N")))) {
            const QString category = common::getFieldWhere(QStringLiteral("Patno"), patientNo, QStringLiteral("Bills"),
                                                           QStringLiteral("BillCat"));
            if (!category.trimmed().isEmpty())
                cls = category;
        }
        return cls;
    } catch (const std::exception&) {
        // An empty class can therefore mean a blank number, no room line or a failed query; the
        // caller cannot tell these apart.
        return QString();
    }
}

} // namespace vqCOMMON
