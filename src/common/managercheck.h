#pragma once
// Small shared checks and getters: the manager check of the administrative
// commands, the accepted range of document dates, the currency texts of the
// prints, and focus that is given only where it can be taken.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class QWidget;

namespace common {

// True when gUserRole (trimmed, any case) is MANAGER or ADMIN. Otherwise,
// with showMessage, shows "You need Manager password to access this option".
bool isManagerUser(bool showMessage);
// isManagerUser with its message.
bool requireManager();

// The first and last accepted document date: gLockDateFrom and gLockDateTo,
// or 01/01/1900 and 01/01/2099 while they are not set.
QDateTime lockDateFrom();
QDateTime lockDateTo();
// True when the value holds no date, or a date (time of day counted) within
// the two bounds, both included.
bool isDateInPeriod(const QVariant& value);
// "Date can be between <first> to <last>" (dates as dd/MM/yyyy).
QString datePeriodMessage();
// isDateInPeriod, showing datePeriodMessage() when the date is outside.
bool checkDateInPeriod(const QVariant& value);

// The setting "sycurrsname" and one blank, or three blanks when it is blank.
QString currencyName();
// The setting "sycurrsymb" trimmed; empty when blank or absent.
QString currencySymbol();
// The value as a date in pattern, or 11 blanks for no date, the zero date,
// 31/12/1899 and 01/01/1900.
QString formatDateOrBlank(const QVariant& value, const QString& pattern);
// Always the empty text, whatever the code.
QString getBlankValue(const QString& code);

// Gives the control the focus when it is visible and enabled; true when it did.
bool safeSetFocus(QWidget* control);

} // namespace common
