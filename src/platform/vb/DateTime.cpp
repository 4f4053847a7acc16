/*
 * Does calendar arithmetic on dates and on day serials, which count days from 30/12/1899 with the
 * time as a fraction. Steps of hours or less are worked out in milliseconds on a clock whose days
 * all have 24 hours, so a change to or from summer time doesn't enter the sum; larger steps move
 * the date and keep the time. The overloads for plain dates call the ones with a time, using
 * midnight.
 */
#include "platform/vb/DateTime.h"

#include "platform/vb/VbError.h"

#include <cmath>

namespace vb {

namespace {

constexpr qint64 kMsPerDay = 86400000;

// Also raised for a month or weekday number out of range. It isn't marked noreturn, so dateAdd and
// dateDiff have a return after the call that is not reached.
void invalidInterval()
{
    throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

// Milliseconds since the zero date on a plain 24-hour-day clock.
qint64 clockMs(const QDateTime& dt)
{
    return zeroDate().daysTo(dt.date()) * kMsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime fromClockMs(qint64 ms)
{
    qint64 days = ms / kMsPerDay;
    qint64 rest = ms % kMsPerDay;
    // Division in C++ rounds towards zero, so a moment before the zero date leaves a negative
    // rest. One hour before it, -3600000, becomes day -1 with 82800000 ms: 29/12/1899 23:00.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    return QDateTime(zeroDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

QDateTime atMidnight(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

QDateTime zeroDateTime()
{
    return atMidnight(zeroDate());
}

double toDateSerial(const QDate& d)
{
    return double(zeroDate().daysTo(d));
}

double toDateSerial(const QDateTime& dt)
{
    const double days = double(zeroDate().daysTo(dt.date()));
    const double frac = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before the zero date the whole part counts back while the time still
    // counts forward: 29/12/1899 06:00 is -1.25.
    return days < 0 ? days - frac : days + frac;
}

QDateTime fromDateSerial(double serial)
{
    // Refuses NaN and infinities as well, and keeps the casts below within range.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    // The fraction is taken without its sign, matching toDateSerial: -1.25 is day -1 at 06:00.
    // Between -1 and 1 the sign is lost, so -0.25 and 0.25 are the same moment.
    const double whole = std::trunc(serial);
    // Rounding can reach a full 86400000 ms, which QTime can't hold: 1.999999999999 has to become
    // day 2 at 00:00.
    qint64 ms = qint64(std::llround(std::fabs(serial - whole) * double(kMsPerDay)));
    qint64 days = qint64(whole);
    if (ms >= kMsPerDay) { // rounding pushed the time to the next midnight
        ms -= kMsPerDay;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(zeroDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDateTime dateAdd(const QString& interval, long long n, const QDateTime& dt)
{
    const QString i = interval.trimmed().toLower();
    if (i == QLatin1String("yyyy"))
        return QDateTime(dt.date().addYears(int(n)), dt.time());
    if (i == QLatin1String("q"))
        return QDateTime(dt.date().addMonths(int(n * 3)), dt.time());
    // Qt shortens the day where the target month has fewer: 31 January plus one month is the last
    // day of February. Years and quarters behave likewise.
    if (i == QLatin1String("m"))
        return QDateTime(dt.date().addMonths(int(n)), dt.time());
    // All three codes add single days here; in dateDiff "w" counts whole weeks instead.
    if (i == QLatin1String("d") || i == QLatin1String("y") || i == QLatin1String("w"))
        return QDateTime(dt.date().addDays(n), dt.time());
    if (i == QLatin1String("ww"))
        return QDateTime(dt.date().addDays(n * 7), dt.time());
    if (i == QLatin1String("h"))
        return fromClockMs(clockMs(dt) + n * 3600000);
    if (i == QLatin1String("n"))
        return fromClockMs(clockMs(dt) + n * 60000);
    if (i == QLatin1String("s"))
        return fromClockMs(clockMs(dt) + n * 1000);
    invalidInterval();
    return {};
}

QDate dateAdd(const QString& interval, long long n, const QDate& d)
{
    // The time is dropped at the end: adding 5 hours gives the same date, 25 hours the next one,
    // and -1 hour the day before.
    return dateAdd(interval, n, atMidnight(d)).date();
}

// Mostly counts boundaries crossed, not time elapsed: 31 December to 1 January is 1 for "yyyy".
// The result is negative when d2 is the earlier.
long long dateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2)
{
    const QString i = interval.trimmed().toLower();
    const QDate a = d1.date();
    const QDate b = d2.date();
    if (i == QLatin1String("yyyy"))
        return b.year() - a.year();
    if (i == QLatin1String("q"))
        return (b.year() - a.year()) * 4LL + ((b.month() - 1) / 3 - (a.month() - 1) / 3);
    if (i == QLatin1String("m"))
        return (b.year() - a.year()) * 12LL + (b.month() - a.month());
    if (i == QLatin1String("d") || i == QLatin1String("y"))
        return a.daysTo(b);
    // Full weeks, cut towards zero: 13 days give 1, -6 days give 0.
    if (i == QLatin1String("w"))
        return a.daysTo(b) / 7;
    if (i == QLatin1String("ww")) {
        // Sundays crossed: compare the Sundays that start each date's week.
        const QDate sa = a.addDays(-(a.dayOfWeek() % 7));
        const QDate sb = b.addDays(-(b.dayOfWeek() % 7));
        // Both dates are Sundays, so the division is exact. From Saturday 12/12/2026 to the day
        // after, the Sundays are the 6th and the 13th: 1.
        return sa.daysTo(sb) / 7;
    }
    const long long days = a.daysTo(b);
    const QTime ta = d1.time();
    const QTime tb = d2.time();
    // Minutes are ignored: 10:59 to 11:00 is 1, and 23:59 to midnight is 24 - 23 = 1.
    if (i == QLatin1String("h"))
        return days * 24 + (tb.hour() - ta.hour());
    if (i == QLatin1String("n"))
        return days * 1440 + (tb.hour() * 60 + tb.minute()) - (ta.hour() * 60 + ta.minute());
    // Each time is cut to whole seconds before subtracting, so milliseconds can't shift the count.
    if (i == QLatin1String("s"))
        return days * 86400 + (tb.msecsSinceStartOfDay() / 1000 - ta.msecsSinceStartOfDay() / 1000);
    invalidInterval();
    return 0;
}

long long dateDiff(const QString& interval, const QDate& d1, const QDate& d2)
{
    return dateDiff(interval, atMidnight(d1), atMidnight(d2));
}

int weekday(const QDate& d, int firstDayOfWeek)
{
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7)
        invalidInterval();
    const int fromSunday = d.dayOfWeek() % 7 + 1; // 1 = Sunday
    // Adding 7 keeps the remainder from going negative: a Sunday with Monday (2) as first day is
    // (1 - 2 + 7) % 7 + 1 = 7.
    return (fromSunday - firstDayOfWeek + 7) % 7 + 1;
}

QString monthName(int month, bool abbreviate)
{
    static const char* const names[] = {"January", "February", "March", "April", "May", "June", "July",
                                        "August", "September", "October", "November", "December"};
    // Has to come before the table is indexed with month - 1.
    if (month < 1 || month > 12)
        invalidInterval();
    const QString full = QString::fromLatin1(names[month - 1]);
    return abbreviate ? full.left(3) : full;
}

// The number counts from Sunday = 1, so a result of weekday() fits only when that was called with
// firstDayOfWeek 1.
QString weekdayName(int weekdayFromSunday, bool abbreviate)
{
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                        "Saturday"};
    if (weekdayFromSunday < 1 || weekdayFromSunday > 7)
        invalidInterval();
    const QString full = QString::fromLatin1(names[weekdayFromSunday - 1]);
    return abbreviate ? full.left(3) : full;
}

} // namespace vb
