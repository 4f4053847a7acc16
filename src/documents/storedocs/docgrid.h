#pragma once
// What the store document grids share: the colours of their cells and the
// way a date is shown in, and read back from, an expiry cell.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace storedocs {

inline const QColor kYellow(255, 255, 0);
inline const QColor kRed(255, 0, 0);
// An expiry before this is no expiry.
inline const QDate kNoExpiryBelow(1910, 1, 1);
inline const QString kDateFormat = QStringLiteral("dd/MMM/yyyy");

// dd/MMM/yyyy in English month names.
QString dateText(const QDateTime& d);
// The cell's text as a date; blank or unreadable text is the zero date.
QDateTime readDate(const QString& text);
// A number in its plain shortest form.
QString plainNumber(double v);

} // namespace storedocs
