#pragma once
// Conversion functions (Val, CDbl, CInt, CLng, CStr, CBool,
// CDate) over QVariant values. Fixed regional convention: see Variant.h.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace vb {

// Val: reads the number at the start of the text and ignores the rest.
// Blanks, tabs and line breaks are skipped everywhere ("1 2 3" is 123); "."
// is the only decimal point, so "1,234" reads as 1; "&H"/"&O" read hex/octal
// (a value that fits 16 bits is a signed Integer: "&HFFFF" is -1). No number: 0.
double val(const QString& text);
// Val of a value: numbers as they are, dates as their serial, Null/Empty 0.
double valOf(const QVariant& v);

// The reading behind CDbl and IsNumeric: blanks around, optional sign,
// digits with "," grouping anywhere in the whole part, ".", exponent (E/D),
// "&H"/"&O". std::nullopt when the text is not a number.
std::optional<double> parseNumber(const QString& text);

// The reading behind CDate and IsDate. Accepts, with any blanks around:
//   16/12/2026  16-12-2026  16.12.2026  16/Dec/2026  16-Dec-2026  16 Dec 2026
//   Dec 16, 2026  December 16 2026  2026-12-16  2026/12/16  Dec 2026 (the 1st)
// optionally followed by a time "H:mm", "HH:mm:ss", "h:mm AM/PM" (also after
// an ISO "T"), or a time alone (on the zero date). Numeric dates are always
// day first; a text like "12/31/2026" is refused rather than guessed.
// Month names in English, full or abbreviated, any case. Two-digit years:
// 00-29 are 2000-2029, 30-99 are 1930-1999.
std::optional<QDateTime> parseDate(const QString& text);

// CDbl: numbers, Booleans (True is -1), dates (their serial), numeric texts.
// Empty is 0; Null and other texts raise TypeMismatch; out of range Overflow.
double cdbl(const QVariant& v);
// CInt / CLng: cdbl then half-to-even to a whole number; Overflow (6) outside
// -32768..32767 / the 32-bit range.
int cint(const QVariant& v);
int clng(const QVariant& v);
// CBool: numbers (non-zero is True), "True"/"False" in any case, numeric texts.
bool cbool(const QVariant& v);
// CDate: dates, serial numbers, texts per parseDate(). Null and texts that are
// not dates (numeric texts included) raise TypeMismatch. Empty is the zero date.
QDateTime cdate(const QVariant& v);

// CStr: the text of a value.
//   numbers: up to 15 significant digits without trailing zeros ("5", "2.5",
//            "0.1"), E notation outside 1E-5..1E15 ("1E+15", "1E-05");
//            Single (float) values with 7 digits
//   Boolean: "True" / "False"
//   dates:   "dd/MM/yyyy" at midnight, "dd/MM/yyyy HH:mm:ss" with a time,
//            "HH:mm:ss" for a time on the zero date (only the time is
//            shown then); 24-hour clock, no locale.
//   Empty:   ""; Null raises TypeMismatch (use textOf() for `"" & v`).
QString cstr(const QVariant& v);

// The text of a double as cstr() writes it.
QString numberText(double x);
// The same digits with a small "e" before an exponent: the text
// QString::number(x, 'g', 15) gives, made straight from the digits for a
// whole number of hundredths.
QString numberDigits(double x);

// k when x is the double nearest to k/100: a whole number of hundredths,
// well inside the 15 digits a double is shown with (|x| < 1e11). Such a
// value's text at two or more places reads back as x itself.
bool wholeHundredths(double x, qint64* k);

} // namespace vb
