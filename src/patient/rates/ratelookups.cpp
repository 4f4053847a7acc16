/*
 * Answers single questions of the rate engine, each with one bound query whose rows are judged in
 * code, and names rate sources by number. The look-ups share no state and can be called in any
 * order. They differ in how they report a miss: the critical rate gives -1, so that 0 can be a
 * real rate, while the time, emergency and room-type look-ups give 0.
 */
#include "patient/rates/ratelookups.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "patient/rates/rateread.h"
#include "platform/db/Recordset.h"

namespace vqCOMMON {

namespace {

QTime hoursAndMinutes(const QVariant& v)
{
    // Dropping the seconds makes the bands work in whole minutes: 14:00:45 compares as 14:00.
    const QTime t = common::toDate(v, common::zeroDate()).time();
    return QTime(t.hour(), t.minute());
}

// Builds the condition for rows that belong to no panel. The column goes into the SQL text itself
// and is not bound, so pass a fixed column name.
QString blankPanel(const QString& column)
{
    return common::sqlTrimmedLength(column) + QStringLiteral(" = 0");
}

} // namespace

double getTimeWiseRate(const QString& department, const QTime& timeOfDay, bool opd, double& fixedAmount)
{
    db::Recordset rs = detail::rateQuery(QStringLiteral("select * from TimeRates where dcode = ? and OPDIPD = ?"),
                             {department, opd ? QStringLiteral("O") : QStringLiteral("I")});
    const QTime at(timeOfDay.hour(), timeOfDay.minute());
    // The query sets no order, so where bands overlap the first row delivered wins. A band from
    // 22:00 to 06:00 holds 23:30 and 05:00 but not 12:00.
    for (; !rs.eof(); rs.moveNext()) {
        const QTime from = hoursAndMinutes(rs.value(QStringLiteral("ftime")));
        const QTime to = hoursAndMinutes(rs.value(QStringLiteral("ttime")));
        // The end minute is inside the band; an end before the start runs
        // across midnight.
        const bool inBand = from <= to ? (at >= from && at <= to) : (at >= from || at <= to);
        if (inBand) {
            // fixedAmount is left alone when the band adds nothing or no band fits, so the caller
            // must give it a start value.
            const double add = common::toDouble(rs.value(QStringLiteral("AddFixAmount")));
            if (add > 0)
                fixedAmount = add;
            return common::toDouble(rs.value(QStringLiteral("perc")));
        }
    }
    return 0;
}

double getCriticalRate(const QString& serviceCode, const QString& criticalCode, const QString& panelCode,
                       const QString& patientClass)
{
    QString sql = QStringLiteral("select Rate from Critical_RateList where Critical = ? and ");
    QVariantList binds{criticalCode};
    // The blank-panel condition has no placeholder and so adds no bind; the service and class are
    // bound afterwards to keep the values in placeholder order.
    if (!panelCode.trimmed().isEmpty()) {
        sql += QStringLiteral("panelCode = ?");
        binds << panelCode;
    } else {
        sql += blankPanel(QStringLiteral("panelCode"));
    }
    sql += QStringLiteral(" and Roomcode = ? and patclass = ?");
    binds << serviceCode << patientClass;
    db::Recordset rs = detail::rateQuery(sql, binds);
    return rs.eof() ? -1 : common::toDouble(rs.value(0));
}

double getEmergencyRate(const QString& patientClass, const QString& serviceCode)
{
    db::Recordset rs = detail::rateQuery(QStringLiteral("select patclass, Rate from VQ_EMER_RATES where ")
                                 + blankPanel(QStringLiteral("panel")) + QStringLiteral(" and icode = ?"),
                             {serviceCode});
    // Trimmed and in upper case on both sides, so the spelling of the class in the table does not
    // matter.
    const QString wanted = patientClass.trimmed().toUpper();
    double result = 0;
    bool opdTaken = false;
    for (; !rs.eof(); rs.moveNext()) {
        const double rate = common::toDouble(rs.value(QStringLiteral("Rate")));
        // Skipping here, before the class is compared, means a class row with rate 0 does not hide
        // the OPD RATE fallback.
        if (rate <= 0)
            continue;
        const QString cls = common::toText(rs.value(QStringLiteral("patclass"))).trimmed().toUpper();
        // Only the first usable OPD RATE row is kept, and the loop goes on because a later row may
        // carry the patient's class. With OPD RATE 300 and DELUXE 500, a DELUXE patient gets 500
        // and a patient of another class 300.
        if (cls == QLatin1String("OPD RATE") && !opdTaken) {
            result = rate;
            opdTaken = true;
        }
        if (cls == wanted)
            return rate;
    }
    return result;
}

double getPanelRoomTypeRate(const QString& serviceCode, const QString& rateClass, const QString& panel)
{
    db::Recordset rs = detail::rateQuery(QStringLiteral("select Rate from panelservrate where icode = ? and panel = ? and rtype = ?"),
                             {serviceCode, panel, rateClass});
    if (rs.eof())
        return 0;
    const double rate = common::toDouble(rs.value(0));
    // A stored 0, a negative rate and a missing row all come back as 0, so the caller cannot tell
    // them apart.
    return rate > 0 ? rate : 0;
}

QString getRateSourceCaption(int number)
{
    // The position is the number callers pass, counted from 1: 28 is the grade-wise caption and 29
    // the consultant-wise one. The empty entries hold their places, since removing one would shift
    // the captions after it.
    static const char* const captions[] = {
        "IPD || Patient Class", "OPD || OPD Rate", "IPD || IPD Rate", "OPD", "IPD ", "OPD || Designation",
        "IPD || Designation", "Night Charges", "Emergency Charges", "Time", "", "", "", "Department || Room Type", "",
        "Revisit Charges", "Visit Type || Free", "Half Revisit Charges", "Service In Package", "Consultant In Package",
        "Department In Package", "Designation || Room Type || General", "Designation || Room Type || Emergency",
        "Designation || Room Type || Night", "Consultant", "Department || Percentage", "Visit Type",
        "Panel Grade Wise Rates", "Panel Consoltant Wise Rates"};
    // The upper limit is written out and must follow the length of the array when captions are
    // added or removed.
    if (number < 1 || number > 29)
        return QString();
    return QString::fromLatin1(captions[number - 1]);
}

} // namespace vqCOMMON
