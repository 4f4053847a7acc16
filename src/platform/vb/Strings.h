#pragma once
// Text functions. Positions are 1-based; a bad start or length raises
// InvalidProcedureCall (5).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vb {

QString left(const QString& text, qsizetype length);
QString right(const QString& text, qsizetype length);
// Mid: from `start` (1-based); length < 0 means to the end.
QString mid(const QString& text, qsizetype start, qsizetype length = -1);

// InStr: 1-based position of `find` in `text` from `start`, 0 when missing.
// An empty `find` gives `start`; a start past the end gives 0.
qsizetype instr(qsizetype start, const QString& text, const QString& find, bool caseInsensitive = false);
qsizetype instr(const QString& text, const QString& find, bool caseInsensitive = false);
// InStrRev: last position at or before `start` (-1: from the end).
qsizetype instrRev(const QString& text, const QString& find, qsizetype start = -1, bool caseInsensitive = false);

// Trim, LTrim, RTrim: spaces only (tabs and line breaks stay).
QString trim(const QString& text);
QString ltrim(const QString& text);
QString rtrim(const QString& text);
QString ucase(const QString& text);
QString lcase(const QString& text);
QString space(qsizetype n);
// String(n, ch); for a text the first character counts.
QString stringOf(qsizetype n, QChar ch);
QString stringOf(qsizetype n, const QString& ch);
// StrReverse.
QString strReverse(const QString& text);

// Replace: the result starts at `start` (the part before it
// is dropped); count < 0 replaces all. An empty `find` leaves the text as it is.
QString replace(const QString& text, const QString& find, const QString& with, qsizetype start = 1,
                qsizetype count = -1, bool caseInsensitive = false);

// Split: "" gives no parts; an empty delimiter gives the text as one part;
// limit > 0 caps the parts, the last one holding the rest.
QStringList split(const QString& text, const QString& delimiter = QStringLiteral(" "), qsizetype limit = -1,
                  bool caseInsensitive = false);
QString join(const QStringList& parts, const QString& delimiter = QStringLiteral(" "));

// Asc / Chr in the Windows-1252 code page (Chr(128) is the euro sign).
// Asc of "" raises 5; a character outside the code page reads as "?" (63).
// Chr outside 0..255 raises 5.
int asc(const QString& text);
QString chr(int code);
// AscW / ChrW: UTF-16 code units.
int ascW(const QString& text);
QString chrW(int code);

// Text to and from Windows-1252 bytes (text prints, exported files). Characters
// outside the code page become "?".
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

// Like: * (any run), ? (any one character), # (one digit), [abc] [a-z] (one
// of), [!a-z] (none of); [*] [?] [#] match themselves. Case matters unless
// caseInsensitive (text comparison mode). A malformed pattern
// raises InvalidPatternString (93).
bool like(const QString& text, const QString& pattern, bool caseInsensitive = false);

} // namespace vb
