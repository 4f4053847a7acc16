/*
 * Turns amounts into words and figures, and reads figures back from text. The words come from one
 * packed table, read through small helpers that build numbers of two or three digits, on either
 * the Indian or the international scale. The figure writer has a quick route for plain two-decimal
 * amounts and a general one for other styles, widths and decimals; the reader likewise tries the
 * plain form first and falls back to the reader used for typed figures. The quick routes must give
 * the same result as the general ones, so a change to the grouping or the sign has to be made in
 * both.
 */
#include "common/amounts.h"

#include "common/settings.h"
#include "common/text.h"
#include "platform/ui/FigureBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Rounding.h"

#include <QLocale>

#include <cmath>
#include <cstring>

namespace common {

// Each entry is a star, a key padded to three characters, then the word, so the word starts four
// places after the star. The order matters, as the first match wins: "*1" must meet the entry for
// 1 before those for 10 to 19, and "*10" must come before "*100".
const QString kNumberWords = QStringLiteral(
    "*1  One*2  Two*3  Three*4  Four*5  Five*6  Six*7  Seven*8  Eight*9  Nine*10 Ten*11 Eleven*12 Twelve"
    "*13 Thirteen*14 Forteen*15 Fifteen*16 Sixteen*17 Seventeen*18 Eighteen*19 Nineteen*20 Twenty*30 Thirty"
    "*40 Forty*50 Fifty*60 Sixty*70 Seventy*80 Eighty*90 Ninety*100Hundred*");

// Returns an empty text for a key that is not in the table. The word ends at the next star, or at
// the end of the table if there is none.
QString getNumberWord(const QString& table, const QString& key)
{
    const int at = table.indexOf(key);
    if (at < 0)
        return QString();
    const int from = at + 4;
    const int to = table.indexOf(QLatin1Char('*'), from);
    return to < 0 ? table.mid(from) : table.mid(from, to - from);
}

namespace {

QString word(int n)
{
    return getNumberWord(kNumberWords, QStringLiteral("*") + QString::number(n));
}

// 1 to 99; 0 gives nothing.
QString words2(int v)
{
    if (v <= 0)
        return QString();
    if (v <= 20)
        return word(v);
    // The integer division picks the tens: 47 gives 40 and then 7, hence "Forty Seven". Numbers up
    // to 20 have entries of their own and were returned above.
    QString s = word(v / 10 * 10);
    if (v % 10 != 0)
        s += QStringLiteral(" ") + word(v % 10);
    return s;
}

// 1 to 999 on the international scale.
QString words3(int v)
{
    if (v <= 0)
        return QString();
    if (v <= 20)
        return word(v);
    // Full hundreds end here: 100 gives just "Hundred", 200 gives "Two Hundred " with a blank at
    // the end. A number such as 250 goes on below and becomes "Two Hundred Fifty".
    if (v % 100 == 0)
        return v == 100 ? word(100) : word(v / 100) + QStringLiteral(" Hundred ");
    QString s;
    if (v / 100 != 0)
        s = word(v / 100) + QStringLiteral(" Hundred ");
    return s + words2(v % 100);
}

// The position counts from 1, not 0, which is why the callers write 1 + 2 * i.
int digitsAt(const QString& field, int pos, int count)
{
    return field.mid(pos - 1, count).toInt();
}

} // namespace

// indianScale is purely a result: the setting overwrites whatever the caller passed. subUnit goes
// both ways, as a suggested name coming in and the name actually used going out, but it changes
// only when the amount has cents.
QString amountInWords(double amount, QString& subUnit, bool& indianScale, bool useCallerName)
{
    indianScale = isYes(getTuningValue(QStringLiteral("sycurrcomm"), QStringLiteral("Y")));
    const QString prefix = amount < 0 ? QStringLiteral("Neg. ") : QString();
    if (amount == 0)
        return QStringLiteral(" Zero ");
    const double x = std::fabs(amount);

    // The decimal text at fifteen significant digits; beyond the range where
    // that text has no exponent, plain digits (or nothing below 0.0001).
    QString text;
    if (x >= 1e15)
        text = QString::number(x, 'f', 0);
    else if (x < 1e-4)
        text = QStringLiteral("0");
    else
        text = QString::number(x, 'g', 15);
    const int point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    // Two zeros are appended before cutting to two characters, so ".5" reads as 50. Further digits
    // are cut, not rounded: .129 gives 12.
    const QString fraction = point < 0 ? QStringLiteral("00") : (text.mid(point + 1) + QStringLiteral("00")).left(2);

    // The width is the sum of the slots read below: four pairs, one hundreds digit and a last pair
    // make 11; three triples, one digit and a pair make 12. Padding with zeros on the left puts
    // each digit in its slot.
    const int fieldWidth = indianScale ? 11 : 12;
    whole = whole.size() > fieldWidth ? whole.right(fieldWidth) : whole.rightJustified(fieldWidth, QLatin1Char('0'));

    QString words;
    if (indianScale) {
        static const char* const scale[] = {" Arab ", " Crore ", " Lakh ", " Thousand "};
        // 1234567 is padded to 00001234567. The pairs are 00, 00, 12 and 34, then come 5 and 67:
        // "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven".
        for (int i = 0; i < 4; ++i) {
            const int v = digitsAt(whole, 1 + 2 * i, 2);
            if (v != 0)
                words += words2(v) + QLatin1String(scale[i]);
        }
        const int h = digitsAt(whole, 9, 1);
        if (h != 0)
            words += word(h) + QStringLiteral(" Hundred ");
        words += words2(digitsAt(whole, 10, 2));
    } else {
        static const char* const scale[] = {" Billion ", " Million ", " Thousand "};
        // The same 1234567 becomes 000001234567 here, with triples 000, 001 and 234: "One Million
        // Two Hundred Thirty Four Thousand Five Hundred Sixty Seven".
        for (int i = 0; i < 3; ++i) {
            const int v = digitsAt(whole, 1 + 3 * i, 3);
            if (v != 0)
                words += words3(v) + QLatin1String(scale[i]);
        }
        const int h = digitsAt(whole, 10, 1);
        if (h != 0)
            words += word(h) + QStringLiteral(" Hundred ");
        words += words2(digitsAt(whole, 11, 2));
    }

    const int cents = fraction.toInt();
    if (cents != 0) {
        QString name;
        // With useCallerName the caller's name is used, or "in Decimal" if it is blank. Otherwise
        // the sycurrcent setting comes first and the caller's name is only the fallback.
        if (useCallerName) {
            name = subUnit.trimmed();
            if (name.isEmpty())
                name = QStringLiteral("in Decimal");
        } else {
            const QString setting = toText(getTuningValue(QStringLiteral("sycurrcent"), QString()), QString());
            name = setting.trimmed().isEmpty() ? subUnit : setting;
        }
        subUnit = name;
        words += QStringLiteral(" and ") + words2(cents) + QStringLiteral(" ") + name + QStringLiteral(" ");
    }
    return prefix + words;
}

// ---------------------------------------------------------------- formatting

namespace {

// Indian grouping of a run of digits: 1,23,45,678.
QString groupIndian(const QString& digits)
{
    const int n = int(digits.size());
    if (n <= 3)
        return digits;
    // The digits before the last three go in pairs counted from the right.
    const int head = n - 3;
    QString out;
    out.reserve(n + head / 2 + 1);
    // A comma follows a digit when an even number of leading digits is still to come. For 12345678
    // the leading part is 12345, giving "1,23,45," before the last three digits 678.
    for (int i = 0; i < head; ++i) {
        out += digits.at(i);
        if ((head - 1 - i) % 2 == 0)
            out += QLatin1Char(',');
    }
    out += QStringView(digits).right(3);
    return out;
}

int digitCount(const QString& whole)
{
    return whole.isEmpty() ? 0 : int(whole.size());
}

} // namespace

// Style 2 writes grouped decimals, style 1 a whole number and style 4 a count of months as years
// and months. Decimals of -1 asks for the style's default. With a width the text is padded to it,
// and may lose parts to fit.
QString formatAmount(const QVariant& amount, int style, bool drCr, bool showZero, int width, bool unit,
                     bool /*groupingStyle*/, int decimals, bool noGrouping, bool keepStyle)
{
    const double raw = toDouble(amount);
    // Two decimals of a whole number of paise: the decimal rounding below
    // would give these very digits, at a fraction of the cost (a ledger
    // formats hundreds of thousands of them).
    qint64 paise = 0;
    // Zero is left to the general route, because showZero decides there whether it prints at all.
    if (style == 2 && width <= 0 && (decimals == 2 || (decimals == -1 && !unit)) && vb::wholeHundredths(raw, &paise)
        && paise != 0) {
        // Written right to left into one buffer, the text made once.
        char buf[48];
        // The longest qint64 takes 17 whole digits, 7 commas, the point, 2 decimals and a
        // three-character side, 30 characters in all, so 48 are enough.
        char* p = buf + sizeof buf;
        if (drCr) {
            const char* side = paise < 0 ? " Cr" : " Dr";
            p -= 3;
            std::memcpy(p, side, 3);
        }
        qint64 a = paise < 0 ? -paise : paise;
        *--p = char('0' + a % 10);
        *--p = char('0' + a / 10 % 10);
        *--p = '.';
        a /= 100;
        // Indian grouping: three digits, then pairs.
        int digits = 0;
        // The comma is written before the digit to its left, so none can end up in front of the
        // figure. For 12345678 paise, a is 123456 here and the text becomes "1,23,456.78".
        do {
            if (!noGrouping && (digits == 3 || (digits > 3 && digits % 2 == 1)))
                *--p = ',';
            *--p = char('0' + a % 10);
            a /= 10;
            ++digits;
        } while (a > 0);
        if (paise < 0 && !drCr)
            *--p = '-';
        return QString::fromLatin1(p, int(buf + sizeof buf - p));
    }
    double x = vb::roundHalfUp(raw, 7);

    if (decimals == -1) {
        if (style == 2)
            decimals = unit ? 3 : 2;
        else if (style == 1)
            decimals = 0;
    }
    // Zero decimals turn any style into the plain whole number, losing style 2 its commas and
    // style 4 its years. keepStyle is for callers who want zero decimals and the style as well.
    if (decimals == 0 && !keepStyle)
        style = 1;

    const double ax = std::fabs(x);
    int groups = 0;
    if (!noGrouping)
        for (double t : {1e3, 1e5, 1e7, 1e9})
            if (ax >= t)
                ++groups;
    bool grouping = !noGrouping;
    // Counts what is needed besides the digits: the decimals with their point, the " Dr" or " Cr",
    // and the commas.
    int need = (decimals > 0 ? decimals + 1 : 0) + (drCr ? 3 : 0) + groups;

    if (width > 0) {
        const int digits = digitCount(vb::detail::fixedDigits(ax, 0, false).whole);
        int step = 0;
        // Parts are given up one at a time until the figure fits: the side, the commas, the
        // decimals, and at last the figure itself, shown as stars. 1234567.25 with a side and two
        // decimals needs 15 places; at width 8 it goes to 12, 10 and then 7, leaving "1234567".
        while (need + digits > width) {
            ++step;
            if (step == 1) {
                if (drCr) {
                    need -= 3;
                    drCr = false;
                }
            } else if (step == 2) {
                need -= groups;
                grouping = false;
            } else if (step == 3) {
                if (decimals > 0) {
                    need -= decimals + 1;
                    decimals = 0;
                    style = 1;
                }
            } else {
                return QString(width, QLatin1Char('*'));
            }
        }
    }

    const bool negative = x < 0;
    const bool zero = x == 0;

    QString text;
    // Handled before the zero case, so showZero has no say here. 27 months read "2.3 " and 34 read
    // "2.10"; the added blank makes a single-digit month as wide as a two-digit one.
    if (style == 4) {
        const double months = vb::round(ax);
        // Years from the same rounded count, so 23.6 months is 2.0, not 1.0.
        const qint64 m = qint64(months);
        text = QString::number(m / 12) + QLatin1Char('.') + QString::number(m % 12);
        if (m % 12 < 10)
            text += QLatin1Char(' ');
        if (width > 0 && text.trimmed().size() > width)
            return QString(width, QLatin1Char('*'));
        return width > 0 ? padR(text, width) : text;
    }

    if (zero) {
        if (!showZero)
            text = QString();
        else if (style == 2 && decimals > 0)
            text = QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
        else
            text = QStringLiteral("0");
    } else {
        QString body;
        if (style == 2) {
            const int d = qMax(decimals, 0);
            const vb::detail::FixedDigits f = vb::detail::fixedDigits(ax, d, false);
            QString whole = f.whole.isEmpty() ? QStringLiteral("0") : f.whole;
            if (grouping)
                whole = groupIndian(whole);
            body = d > 0 ? whole + QLatin1Char('.') + f.fraction : whole;
        } else {
            const vb::detail::FixedDigits f = vb::detail::fixedDigits(ax, 0, false);
            body = f.whole.isEmpty() ? QStringLiteral("0") : f.whole;
        }
        // With a side the figure carries no minus: negative amounts are " Cr", the rest " Dr". If
        // the side was dropped to fit the width, the minus is used instead.
        if (drCr)
            text = body + (negative ? QStringLiteral(" Cr") : QStringLiteral(" Dr"));
        else
            text = negative ? QLatin1Char('-') + body : body;
    }
    return width > 0 ? padR(text, width) : text;
}

namespace {

// The plain form formatAmount writes most ("-1,23,456.78", at most 13
// digits): its whole number of paise over a hundred, which is the double
// nearest to the text, as the general reader finds it.
bool plainPaise(const QString& text, double* v)
{
    const QChar* c = text.constData();
    const qsizetype n = text.size();
    qsizetype i = n > 0 && c[0] == QLatin1Char('-') ? 1 : 0;
    const bool negative = i == 1;
    // The shortest text accepted is of the form "0.00", with the point third from the end. The
    // loop may then pass over that one place, and any other stray character ends the quick route.
    if (n - i < 4 || c[n - 3] != QLatin1Char('.'))
        return false;
    qint64 paise = 0;
    int digits = 0;
    int commas = 0;
    for (; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= u'0' && u <= u'9') {
            paise = paise * 10 + (u - u'0');
            ++digits;
        } else if (u == u',' && i < n - 3 && digits > 0) {
            ++commas;
        } else if (i != n - 3) {
            return false;
        }
    }
    // Thirteen digits are well below 2 to the power 53, so the count of paise converts to double
    // exactly and the division is the only rounding.
    if (digits > 13)
        return false;
    // Commas only where formatAmount's lakhs put them ("12,50,500.00"); any
    // other grouping goes to the general reader, which refuses a comma out
    // of place.
    if (commas > 0) {
        // Walks left from the point: the first group must have three digits, later ones two, and
        // the leftmost one or two. "12,50,500.00" passes, while "1,234,567.00" stops at its group
        // 234.
        int group = 0, groups = 0;
        for (qsizetype k = n - 4; k >= (negative ? 1 : 0); --k) {
            if (c[k] == QLatin1Char(',')) {
                if (group != (groups == 0 ? 3 : 2))
                    return false;
                group = 0;
                ++groups;
            } else {
                ++group;
            }
        }
        if (group < 1 || group > 2)
            return false;
    }
    *v = negative ? -(double(paise) / 100.0) : double(paise) / 100.0;
    return true;
}

} // namespace

// Blank text is a valid zero. On text that is not a figure the result is also 0.0, so only ok
// tells the two apart.
double amountFromText(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    double plain = 0;
    if (plainPaise(text, &plain))
        return plain;
    QString s = text.trimmed();
    if (s.isEmpty())
        return 0.0;
    bool negative = false;
    if (s.endsWith(QLatin1String(" Cr"), Qt::CaseInsensitive) || s.endsWith(QLatin1String(" Dr"), Qt::CaseInsensitive)) {
        negative = s.endsWith(QLatin1String("Cr"), Qt::CaseInsensitive);
        s.chop(3);
        s = s.trimmed();
    }
    if (s.startsWith(QLatin1Char('-'))) {
        // Flips the sign rather than setting it, so a minus together with " Cr" comes out
        // positive.
        negative = !negative;
        s = s.mid(1).trimmed();
    }
    // The figure itself is read as a typed one: a comma only where figures
    // are grouped.
    const auto figure = s.isEmpty() ? std::optional<double>(0.0) : ui::typedFigure(s);
    const double v = figure.value_or(0.0);
    // One leading minus has already been taken off, so a sign still in front, as in "--5" or "+5",
    // makes the text invalid.
    if (!figure || s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    return negative ? -v : v;
}

// An empty result means the text is accepted, and blank text counts as accepted; otherwise the
// result is the message, beginning with the caller's name for the field.
QString numberTextRefusal(const QString& text, const QString& what)
{
    if (text.trimmed().isEmpty())
        return QString();
    if (ui::typedFigure(text))
        return QString();
    return what + QStringLiteral(" must be a number");
}

double rateAsShown(double rate)
{
    return vb::roundHalfUp(rate, 4);
}

QString formatRate(double rate)
{
    const double shown = rateAsShown(rate);
    int places = 2;
    // Looks for the fewest places, from two to four, that still show the whole rate: 12.5 stays at
    // two, 12.345 needs three and 12.34567, shown as 12.3457, needs four. The small tolerance
    // keeps binary noise from adding a place.
    while (places < 4 && std::abs(vb::roundHalfUp(shown, places) - shown) > 1e-9)
        ++places;
    // Comparing with zero also catches a negative zero left by the rounding and replaces it with a
    // plain one.
    return formatAmount(shown == 0 ? 0.0 : shown, 2, false, true, 0, false, true, places);
}

} // namespace common
