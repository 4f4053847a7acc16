/*
 * Answers small questions from global settings: whether the user's role may go on, whether a date
 * lies within the lock period, and how currency names and dates are printed. The date checks build
 * on one another, with lockDateFrom and lockDateTo supplying the bounds for both the test and the
 * message. The globals are read at each call, so a changed role or period takes effect at once.
 */
#include "common/managercheck.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/ui/Notices.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <QWidget>

namespace common {

bool isManagerUser(bool showMessage)
{
    const QString role = gUserRole.trimmed().toUpper();
    if (role == QLatin1String("MANAGER") || role == QLatin1String("ADMIN"))
        return true;
    if (showMessage)
        ui::notice(QStringLiteral("You need Manager password to access this option"));
    return false;
}

bool requireManager()
{
    return isManagerUser(true);
}

QDateTime lockDateFrom()
{
    if (vb::isDate(gLockDateFrom))
        return vb::cdate(gLockDateFrom);
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

// The upper bound is midnight at the start of the last day. With 31/03/2024 as the limit,
// 31/03/2024 00:00 is accepted and 31/03/2024 10:30 is not.
QDateTime lockDateTo()
{
    if (gLockDateTo.isValid())
        return QDateTime(gLockDateTo, QTime(0, 0));
    return QDateTime(QDate(2099, 1, 1), QTime(0, 0));
}

bool isDateInPeriod(const QVariant& value)
{
    const QString text = toText(value, QString());
    // An empty or unreadable value passes, so a caller that needs a date must test for one itself.
    if (!vb::isDate(text))
        return true;
    const QDateTime d = vb::cdate(text);
    return lockDateFrom() <= d && d <= lockDateTo();
}

QString datePeriodMessage()
{
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Date can be between ") + lockDateFrom().toString(pattern) + QStringLiteral(" to ")
           + lockDateTo().toString(pattern);
}

bool checkDateInPeriod(const QVariant& value)
{
    if (isDateInPeriod(value))
        return true;
    ui::notice(datePeriodMessage());
    return false;
}

QString currencyName()
{
    const QString name = getTuningValue(QStringLiteral("sycurrsname"));
    if (name.trimmed().isEmpty())
        return QStringLiteral("   ");
    return name + QLatin1Char(' ');
}

QString currencySymbol()
{
    return getTuningValue(QStringLiteral("sycurrsymb")).trimmed();
}

QString formatDateOrBlank(const QVariant& value, const QString& pattern)
{
    const QDateTime d = toDate(value, zeroDate());
    // Day serials count from 30/12/1899 as 0, so 02/01/1900, serial 3, is the first date printed.
    // The blanks number 11 whatever the pattern.
    if (!d.isValid() || vb::toDateSerial(d) < 3)
        return padL(QString(), 11);
    return vb::format(d, pattern);
}

QString getBlankValue(const QString&)
{
    return QString();
}

bool safeSetFocus(QWidget* control)
{
    // A control inside a hidden parent also counts as not visible, and then the focus stays where
    // it is.
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    control->setFocus();
    return true;
}

} // namespace common
