#pragma once
// Date display patterns of report columns and the bounds of a calendar day
// used when a date is looked up in stored date ranges.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace common {

// The display pattern of a date column: "dd/MMM/yyyy HH:mm" with time,
// else by width: 11+ "dd/MMM/yyyy", 8-10 "dd/MMM/yy", 5-7 "dd/MM", less "XXXX".
QString dateFormatForWidth(bool withTime, int width);

// The same calendar day at 23:59:59 / 00:00:00; the time of the argument is
// dropped. An invalid date gives the zero date 30/12/1899 at 00:00:00.
QDateTime endOfDay(const QDateTime& value);
QDateTime endOfDay(const QDate& value);
QDateTime startOfDay(const QDateTime& value);
QDateTime startOfDay(const QDate& value);

} // namespace common
