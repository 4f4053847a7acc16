#include "common/vouchercode.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/docnumbers.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

namespace common {

namespace {

const QString kFallback = QStringLiteral("XX0000001");

// The condition on the transaction code, as written into the statement.
QString tcCondition(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("BP") || t == QLatin1String("BR"))
        return QStringLiteral(" (tc='BR' or tc='BP') ");
    if (t == QLatin1String("CP") || t == QLatin1String("CR"))
        return QStringLiteral(" (tc='CR' or tc='CP') ");
    return QStringLiteral(" (tc='") + sqlEscape(tc) + QStringLiteral("') ");
}

bool isFree(const QString& code, db::Connection& c)
{
    QString probe = code;
    return isValueAbsent(QStringLiteral("S"), probe, QStringLiteral("vcode"), QStringLiteral("accounts"), QString(),
                         &c);
}

} // namespace

QString voucherSeriesPrefix(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("BP") || t == QLatin1String("BR"))
        return QStringLiteral("BK");
    if (t == QLatin1String("CP") || t == QLatin1String("CR"))
        return QStringLiteral("CA");
    return t;
}

QString voucherDayPart(const QDate& date)
{
    const int day = date.day();
    return QString::number(date.year() % 10) + QChar(64 + date.month())
           + (day <= 9 ? QString::number(day) : QString(QChar(55 + day)));
}

namespace {

// The next free code of a series: the day series (prefix, day part, "001")
// or the running one (prefix, "000001"), above the highest code of the
// series' transaction codes (that day, for the day series). Takes the
// series lock on c. billSeries: a bill's own series (its transaction code
// alone, no message when it moves to the fall-back series).
QString takeVoucherCode(const QString& tc, const QDate& day, db::Connection& c, bool daySeries, bool billSeries)
{
    const QString prefix = billSeries ? tc.trimmed() : voucherSeriesPrefix(tc);
    const QString condition = billSeries ? QStringLiteral(" (tc='") + sqlEscape(tc) + QStringLiteral("' ) ")
                                         : tcCondition(tc);
    // A second user of the series waits here until the first one's voucher is saved.
    lockNumberSeries(QStringLiteral("voucher|") + prefix, &c);

    QString candidate;
    QString sql = QStringLiteral("select max(vcode) from accounts where ") + condition;
    if (daySeries) {
        candidate = prefix + voucherDayPart(day) + QStringLiteral("001");
        sql += QStringLiteral(" and vdate>=") + sqlDate(QDateTime(day, QTime(0, 0)))
               + QStringLiteral("  AND VDATE<=  ") + sqlDate(QDateTime(day, QTime(23, 59))) + QStringLiteral("  ");
    } else {
        candidate = prefix + QStringLiteral("000001");
    }
    db::Recordset rs;
    openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, &c);
    if (!rs.eof() && !rs.value(0).isNull()) {
        QString highest = rs.value(0).toString();
        while (highest.endsWith(QLatin1Char(' ')))
            highest.chop(1);
        candidate = incrementCode(highest);
    }
    rs.close();

    bool inFallback = false;
    while (!isFree(candidate, c)) {
        const QString old = candidate.trimmed();
        candidate = incrementCode(old);
        if (candidate > old)
            continue;
        // The serial wrapped to zeros: the series is full.
        if (inFallback)
            throw vb::Error(errQuery,
                            QStringLiteral("No new voucher code can be generated: the series ") + kFallback.left(2)
                                + QStringLiteral(" is full. Please contact your system administrator."),
                            QStringLiteral("common.newVoucherCode"));
        if (!billSeries)
            ui::notice(QStringLiteral("No new number can be generated in series so using XX series"), ui::NoticeKind::Warning);
        candidate = kFallback;
        inFallback = true;
        // The fall-back series is shared by every transaction code.
        lockNumberSeries(QStringLiteral("voucher|") + kFallback.left(2), &c);
    }
    return candidate;
}

} // namespace

QString newVoucherCode(const QString& tc, const QDate& date, db::Connection* conn, bool forceRunning)
{
    db::Connection& c = connectionOr(conn);
    const QDate day = (!date.isValid() || date == noVoucherDate()) ? QDate::currentDate() : date;
    const bool daySeries =
        getTuningValue(QStringLiteral("syvpreset")).toUpper() == QLatin1String("Y") && !forceRunning;
    return takeVoucherCode(tc, day, c, daySeries, false);
}

} // namespace common

namespace cmnform {

QString getVoucherCode(const QString& tc, const QString& billNo, const QDate& billDate, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // A bill saved again keeps its code.
    const QString stored = common::toText(
        c.scalar(QStringLiteral("select vcode from accounts where billno = ? and tc = ?"), {billNo, tc}));
    if (!stored.trimmed().isEmpty())
        return stored;
    return common::takeVoucherCode(tc, billDate.isValid() ? billDate : QDate::currentDate(), c, true, true);
}

bool isBillTc(const QString& tc)
{
    static const QStringList bills{QStringLiteral("SA"), QStringLiteral("PU"), QStringLiteral("SR"),
                                   QStringLiteral("PR"), QStringLiteral("CG"), QStringLiteral("CS")};
    return bills.contains(tc);
}

} // namespace cmnform
