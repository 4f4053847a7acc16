#pragma once
// General OPD numbers that start again every day for each department: the
// date in the pattern of the setting "syopnumfmt" (default "YYMMDDXXX"), the
// department's suffix ("N") and a serial ("X" repeated) over that day's
// numbers of the department.
#include <QDate>
#include <QString>

namespace common {

// The pattern with its date, suffix and serial letters filled in (see the
// .cpp for the letters). A pattern without "X" has no serial: the date and
// suffix text alone. Reads the bill tables on gDbConnection.
QString nextOpdNumber(const QDate& date, const QString& department);

// The pattern with its date letters and suffix filled in ("X" left as it
// is): the part of nextOpdNumber that reads nothing. Year: YYYY, YYY, YY, or
// Y (letter 64 + two-digit year); month: MMMM..MM, or M (A-L); day:
// DDDD..DD, or D ("1"-"9", "A"-"V"); N: the department's suffix. Letters
// are looked for in the pattern and replaced in the text built so far.
QString fillOpdPattern(const QString& pattern, const QDate& date, const QString& suffix);
// Width (1 + the number of "XX" pairs) and 1-based place in the pattern of
// the serial (place 0: no "X"). The serial of the day's largest number is
// read where the "X" run ends up after filling, so a suffix does not shift it.
int opdSerialWidth(const QString& pattern);
int opdSerialPlace(const QString& pattern);

} // namespace common
