/*
 * Finds from the saved billtr lines which room or package a patient had at a given moment, and
 * counts how often services matching a name were billed. Both look-ups walk the patient's lines
 * and stop at the first that fits; a room line has icode equal to power, a package line icode
 * equal to packcode. The package walk turns to anyDatePackage for a line whose dates do not fit.
 * The count adds the saved quantities to the codes of the bill being entered.
 */
#include "patient/rates/roompackage.h"

#include "common/utility.h"
#include "patient/bills/billlines.h"
#include "patient/rates/rateread.h"
#include "platform/db/Connection.h"

namespace vqCOMMON {

using namespace detail;

QString getPatientRoomOnDate(const QString& patientNo, const QDateTime& onDate, db::Connection*& connection,
                             QString& roomClass)
{
    if (!connection)
        connection = &common::connectionOr(nullptr);
    // Newest first, so the first match below is the latest start: if lines from 3 May and 7 May
    // both cover 8 May, the one from 7 May wins.
    db::Recordset rs = connection->openRecordset(QStringLiteral("select fromdate, todate, adate, Icode, patclass from billtr where patno = ? and "
                                                                "icode = power "
                                                                "order by fromdate desc"),
                                                 db::CursorType::Static, db::LockType::ReadOnly, {patientNo});
    QString room;
    for (; !rs.eof(); rs.moveNext()) {
        const QDateTime from = common::toDate(rs.value(QStringLiteral("fromdate")), common::zeroDate());
        const QVariant to = rs.value(QStringLiteral("todate"));
        // A line with adate N is judged by its start alone; its todate plays no part.
        const bool open = upperText(rs.value(QStringLiteral("adate"))) == QLatin1String("N") && from <= onDate;
        const bool covers = !to.isNull() && from <= onDate && onDate <= common::toDate(to, common::zeroDate());
        if (open || covers) {
            room = textOf(rs, "Icode");
            roomClass = textOf(rs, "patclass");
            break;
        }
    }
    if (!isBlank(room))
        return room;
    return getPatientRoom(patientNo);
}

QString getPatientPackageOnDate(const QString& patientNo, const QDateTime& onDate, QDateTime& packageStart,
                                QDateTime& packageEnd)
{
    db::Recordset rs = rateQuery(QStringLiteral("select packcode, fromDate, todate, icode, packstdate, packendate "
                                                "from billtr where patno = ? and icode = packcode"),
                                 {patientNo});
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = textOf(rs, "icode");
        const QDateTime from = common::toDate(rs.value(QStringLiteral("fromDate")), common::zeroDate());
        const QDateTime to = common::toDate(rs.value(QStringLiteral("todate")), common::zeroDate());
        const bool covers = from <= onDate && onDate <= to;
        // The dates are tested first, so packmast is read only for a line that does not cover
        // onDate.
        if (covers || anyDatePackage(code)) {
            // Written only on a match; without one the caller's two dates keep their values.
            packageStart = common::toDate(rs.value(QStringLiteral("packstdate")), common::zeroDate());
            packageEnd = common::toDate(rs.value(QStringLiteral("packendate")), common::zeroDate());
            return code;
        }
    }
    return QString();
}

bool anyDatePackage(const QString& packageCode)
{
    // The cast drops any fraction, so 1.5 would still count as 1.
    return static_cast<int>(common::toDouble(common::getFieldWhere(QStringLiteral("code"), packageCode,
                                                                   QStringLiteral("packmast"),
                                                                   QStringLiteral("allowservdate"))))
        == 1;
}

double countBilledServicesByName(const QString& patientNo, const QString& serviceCode, const QString& namePattern,
                                 const QStringList* billedServiceCodes)
{
    // A null list means no count applies, while an empty list still lets the saved lines be
    // counted.
    if (!billedServiceCodes || isBlank(patientNo))
        return -1;
    QString name = common::getFieldWhere(QStringLiteral("code"), serviceCode, QStringLiteral("SERVICE"),
                                         QStringLiteral("name"));
    // A service without a name is matched by its code instead.
    if (name.isEmpty())
        name = serviceCode;
    if (!name.contains(namePattern, Qt::CaseInsensitive))
        return -1;
    const QString like = QLatin1Char('%') + namePattern + QLatin1Char('%');
    double count = common::toDouble(common::connectionOr(nullptr).scalar(
        QStringLiteral("select sum(billtr.qty) from billtr inner join SERVICE on billtr.icode = SERVICE.code "
                       "where billtr.patno = ? and SERVICE.name like ?"),
        {patientNo, like}));
    // Skipped for an empty list, which would leave the IN brackets empty. Two codes give "?, ?"
    // and three bound values: both codes, then the name pattern, in the order of the marks.
    if (!billedServiceCodes->isEmpty()) {
        QString marks;
        QVariantList binds;
        for (const QString& c : *billedServiceCodes) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            binds << c;
        }
        binds << like;
        count += common::toDouble(common::connectionOr(nullptr).scalar(
            QStringLiteral("select count(*) from SERVICE where code in (") + marks + QStringLiteral(") and name like ?"),
            binds));
    }
    return count;
}

} // namespace vqCOMMON
