#pragma once
// Format: numbers, dates and texts laid out by a pattern ("dd/MMM/yyyy",
// "#########.#0").
//
// Numbers: 0 (digit or zero), # (digit or nothing), . (decimal point), ,
// (grouping; "##,##,##0" groups the Indian way, 3 then 2s, because the
// pattern's commas stand that way; a comma right before the point divides by
// 1000), % (times 100), E+00 / E-00, "quoted" and \escaped literals, other
// characters as they are. Up to three sections "positive;negative;zero". The
// value is rounded half away from zero on its decimal value (see Rounding.h):
// format(2.675, "0.00") is "2.68", format(0.125, "0.00") is "0.13". A negative
// value that rounds to zero shows without its sign ("0.00", not "-0.00").
//
// Dates: d dd ddd dddd (Sun, Sunday), ddddd (dd/mm/yyyy), dddddd
// (dd mmmm yyyy), m mm mmm mmmm (month, or minutes for the first m/mm after an
// hour), w ww, q, y (day of year) yy yyyy, h hh, n nn, s ss, AM/PM am/pm A/P
// a/p AMPM (12-hour clock), ttttt (hh:mm:ss), c (as cstr), / and : literal;
// letters in any case ("dd/MMM/yyyy H:mm", "YYYYMMDD"). Digits and other
// characters in a date pattern are literal ("dd/MMM/yyyy 00:00"). Names are
// English whatever the locale.
//
// Texts: @ (character or blank), & (character or nothing), < and > (lower /
// upper case), ! (fill left to right).
//
// Named formats, fixed whatever the locale:
//   "General Number" cstr of the number     "Fixed"     "0.00"
//   "Standard"       "#,##0.00"             "Currency"  "#,##0.00" (no symbol)
//   "Percent"        "0.00%"                "Scientific" "0.00E+00"
//   "Yes/No" "True/False" "On/Off"
//   "General Date"   cstr of the date       "Long Date"  "dd mmmm yyyy"
//   "Medium Date"    "dd-mmm-yy"            "Short Date" "dd/mm/yyyy"
//   "Long Time"      "hh:mm:ss AM/PM"       "Medium Time" "hh:mm AM/PM"
//   "Short Time"     "hh:mm"
//
// Null and Empty give "". A text that reads as a number is formatted as that
// number, one that reads as a date as that date; any other text with a
// number or date pattern comes back unchanged. A number with a date pattern
// is taken as a date serial, a date with a number pattern as its serial.
#include <QString>
#include <QVariant>

namespace vb {

QString format(const QVariant& value, const QString& pattern = QString());

} // namespace vb
