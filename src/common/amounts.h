#pragma once
// Amounts as people read them: in English words (Indian or international
// scale) and as formatted texts with Indian digit grouping (12,34,567.50),
// a minus sign or a " Dr"/" Cr" suffix, fitted into a column width.
#include <QString>
#include <QVariant>

namespace common {

// The word table of the numbers 1 to 20, the tens and 100 ("*7  Seven*...").
extern const QString kNumberWords;

// The word of an entry of the table; key is "*" followed by the number ("*40").
QString getNumberWord(const QString& table, const QString& key);

// The words of the amount, without currency name (the caller adds "Rupees "
// and " only."). The scale is the setting "sycurrcomm" (yes: Indian, else
// international); indianScale receives it. A non-zero fraction is spelled as
// hundredths of subUnit, which receives the name used: with useCallerName the
// caller's name trimmed ("in Decimal" when blank), otherwise the setting
// "sycurrcent" when not blank, else the caller's name.
QString amountInWords(double amount, QString& subUnit, bool& indianScale, bool useCallerName = false);

// The text of an amount.
//   style 2: decimals (default 2, or 3 with unit); 4: months as "years.months";
//   any other: a whole number.
//   drCr: " Dr"/" Cr" suffix instead of "-"; showZero false: zero gives "".
//   width > 0: right-aligned in width, dropping the suffix, the commas and the
//   decimals in that order while it does not fit, else width asterisks.
//   groupingStyle has no effect (grouping is always Indian); noGrouping: no commas.
//   decimals -1: the style's default; 0 makes it a whole number unless keepStyle.
// Halves round away from zero (2.675 -> 2.68), except months (half to even).
QString formatAmount(const QVariant& amount, int style = 2, bool drCr = false, bool showZero = true, int width = 0,
                     bool unit = false, bool groupingStyle = true, int decimals = -1, bool noGrouping = false,
                     bool keepStyle = false);

// Reads back a text that formatAmount wrote: commas ignored, a leading "-"
// or a " Cr" suffix makes it negative, " Dr" positive. Blank gives 0; ok is
// false (and the result 0) for a text that is no amount (asterisks).
double amountFromText(const QString& text, bool* ok = nullptr);

// A rate shown beside an amount carries four decimals at most: the amount
// beside it is its quantity times rateAsShown, to the paise, and
// formatRate shows it as formatAmount does, with two decimals or as many as
// it carries (up to four), so that product can be read off the screen.
double rateAsShown(double rate);
QString formatRate(double rate);

// A number typed into a cell, refused rather than read as 0: "<what> must be
// a number" for a text that reads as no finite number; empty when it reads
// (blank passes: nothing was typed).
QString numberTextRefusal(const QString& text, const QString& what);

} // namespace common
