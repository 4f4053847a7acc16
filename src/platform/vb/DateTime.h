#pragma once
// Date arithmetic. A date value is a serial number: days
// since the zero date 30/12/1899, the fraction being the time of day.
// Calculations use the calendar fields only, never the time zone, so a day
// is always 24 hours here.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace vb {

QDate zeroDate();             // 30/12/1899
QDateTime zeroDateTime();     // 30/12/1899 00:00:00

// Serial of a date; times are rounded to the millisecond.
double toDateSerial(const QDateTime& dt);
double toDateSerial(const QDate& d);
// Date of a serial. The fraction of a negative serial is still a time after midnight (-1.25 is 29/12/1899 06:00).
QDateTime fromDateSerial(double serial);

// DateAdd: interval "yyyy", "q", "m", "y"/"d"/"w" (days), "ww" (weeks),
// "h", "n", "s" (case-insensitive). Adding months keeps the day, or the
// month's last day when it has fewer (31/01 + 1 month is 28 or 29/02).
// An unknown interval raises InvalidProcedureCall (5).
QDateTime dateAdd(const QString& interval, long long n, const QDateTime& dt);
QDate dateAdd(const QString& interval, long long n, const QDate& d);

// DateDiff: counts the boundaries crossed from d1 to d2 (negative when d2 is
// earlier): "yyyy" year ends, "q" quarters, "m" month ends, "d"/"y"
// midnights, "w" whole weeks, "ww" Sundays (the week's first day), "h"
// hours, "n" minutes, "s" seconds.
long long dateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2);
long long dateDiff(const QString& interval, const QDate& d1, const QDate& d2);

// Weekday: 1..7, 1 being firstDayOfWeek (1 = Sunday, the default,
// .. 7 = Saturday).
int weekday(const QDate& d, int firstDayOfWeek = 1);

// English names, whatever the locale: 1 = January / 1 = Sunday.
QString monthName(int month, bool abbreviate = false);
QString weekdayName(int weekdayFromSunday, bool abbreviate = false);

} // namespace vb
