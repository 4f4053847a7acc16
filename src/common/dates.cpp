/*
 * Picks a date column's pattern from its width and moves a date to the first or last whole second
 * of its day; the QDateTime overloads only reduce their argument to a QDate for the others.
 */
#include "common/dates.h"

#include "platform/vb/DateTime.h"

namespace common {

QString dateFormatForWidth(bool withTime, int width)
{
    if (withTime)
        return QStringLiteral("dd/MMM/yyyy HH:mm");
    if (width >= 11)
        return QStringLiteral("dd/MMM/yyyy");
    if (width >= 8)
        return QStringLiteral("dd/MMM/yy");
    if (width >= 5)
        return QStringLiteral("dd/MM");
    return QStringLiteral("XXXX");
}

QDateTime endOfDay(const QDate& value)
{
    if (!value.isValid())
        return vb::zeroDateTime();
    return QDateTime(value, QTime(23, 59, 59));
}

QDateTime endOfDay(const QDateTime& value)
{
    // An invalid value goes on as a null QDate, so the QDate overload answers with the zero date.
    return endOfDay(value.isValid() ? value.date() : QDate());
}

QDateTime startOfDay(const QDate& value)
{
    if (!value.isValid())
        return vb::zeroDateTime();
    return QDateTime(value, QTime(0, 0, 0));
}

QDateTime startOfDay(const QDateTime& value)
{
    return startOfDay(value.isValid() ? value.date() : QDate());
}

} // namespace common
