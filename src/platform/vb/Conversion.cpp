/*
 * Turns text and QVariant values into numbers, Booleans and dates, and back into text. Two kinds
 * of function work together: readers that take a string and answer std::nullopt when it has the
 * wrong form, and conversions that raise TypeMismatch for it. cint, clng and cbool get their
 * number from cdbl, which sends strings through parseNumber; cdate sends them through parseDate.
 * val is the lenient reader, which stops at the first character it can't use. The conversions test
 * for Empty and Null before they look at the type, since those two have answers of their own.
 */
#include "platform/vb/Conversion.h"

#include "platform/vb/DateTime.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace vb {

namespace {

// Marked noreturn so that a conversion can end on this call, as cdbl and cdate do, without a
// return value after it.
[[noreturn]] void typeMismatch()
{
    throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void overflow()
{
    throw Error(err::Overflow, QStringLiteral("Overflow"));
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Letters count on from 10 to 35 whatever the radix, and the last comparison drops those too
// large: "F" is 15 and passes for 16, "G" is 16 and gives -1, as does "9" for radix 8.
int digitValue(QChar c, int radix)
{
    int d = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        d = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        d = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        d = c.unicode() - 'A' + 10;
    return d < radix ? d : -1;
}

// "&H..."/"&O..." from position `i` (just after the "&"); reads as many digits
// as fit. Returns nullopt when no digit follows. `end` gets the stop position.
std::optional<double> readRadix(const QString& s, qsizetype i, qsizetype* end)
{
    // Octal is the default, so "&17" without a letter reads like "&O17", which is 15.
    int radix = 8;
    if (i < s.size() && (s[i] == QLatin1Char('H') || s[i] == QLatin1Char('h'))) {
        radix = 16;
        ++i;
    } else if (i < s.size() && (s[i] == QLatin1Char('O') || s[i] == QLatin1Char('o'))) {
        ++i;
    }
    quint64 value = 0;
    qsizetype start = i;
    while (i < s.size() && digitValue(s[i], radix) >= 0) {
        // Checked after each digit: value is at most 0xFFFFFFFF before the multiplication, so the
        // 64-bit sum can't wrap before the test sees it.
        value = value * quint64(radix) + quint64(digitValue(s[i], radix));
        if (value > 0xFFFFFFFFull)
            overflow();
        ++i;
    }
    // Set before the test for missing digits, so the caller has a stop position in both cases.
    if (end)
        *end = i;
    if (i == start)
        return std::nullopt;
    // Hex and octal literals are 16-bit integers when they fit, else 32-bit.
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    // From 0x10000 up the 32-bit sign applies: "&H10000" is 65536 and "&HFFFFFFFF" is -1.
    return double(qint32(quint32(value)));
}

// Digits already checked; too large a number is Overflow (6).
double toDouble(const QByteArray& num)
{
    double r = 0;
    // from_chars ignores the locale but takes no leading "+", which is why val and parseNumber
    // drop that sign while they build num.
    const auto [end, ec] = std::from_chars(num.constData(), num.constData() + num.size(), r);
    if (ec == std::errc::result_out_of_range) {
        // from_chars also reports underflow this way: tiny numbers are 0
        const qsizetype e = num.indexOf('e');
        // The sign of the exponent tells the two cases apart: "1e-400" becomes 0, "1e400" raises
        // Overflow. Reading one place past the "e" relies on the callers, which leave an "e" in
        // num only with digits after it.
        if (e >= 0 && num.at(e + 1) == '-')
            return 0.0;
        overflow();
    }
    Q_UNUSED(end);
    return r;
}

QDateTime atMidnight(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Takes any beginning of an English month name from three letters on, so "Sept" is 9. Two letters
// could fit several months ("ma"). The 0 for no match is refused later by parseDatePart through
// its test on mo.
int monthFromName(const QString& word)
{
    static const char* const names[] = {"january", "february", "march", "april", "may", "june", "july",
                                        "august", "september", "october", "november", "december"};
    const QString w = word.toLower();
    if (w.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m)
        if (QString::fromLatin1(names[m]).startsWith(w))
            return m + 1;
    return 0;
}

// The count of digits matters, not just the value: "5" is 2005, but "205" and "0099" give -1,
// which parseDatePart refuses.
int fullYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    if (digits.size() == 4 && y >= 100)
        return y;
    return -1;
}

std::optional<QTime> parseTime(const QString& text)
{
    // Anchored at both ends, so stray text after the time refuses the whole. Fractions are allowed
    // only after seconds, and one letter is enough for the half of the day: "10:30p" is 22:30.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3})\\d*)?)?\\s*([AaPp][Mm]?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    int ms = 0;
    // Padded on the right because the digits are a decimal fraction: ".5" becomes "500", not 5 ms.
    // Digits past the third are matched by the pattern but dropped.
    if (!m.captured(4).isEmpty())
        ms = m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
    const QString ampm = m.captured(5).toUpper();
    if (!ampm.isEmpty()) {
        if (h > 12)
            return std::nullopt;
        // Twelve is the odd hour out: 12 PM stays 12 and 12 AM becomes 0. An hour above 12 with a
        // marker, as in "13:00 PM", has been refused by now.
        if (ampm.startsWith(QLatin1Char('P')) && h < 12)
            h += 12;
        else if (ampm.startsWith(QLatin1Char('A')) && h == 12)
            h = 0;
    }
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return QTime(h, mi, s, ms);
}

std::optional<QDate> parseDatePart(const QString& text)
{
    // Tokens are runs of digits or letters; only blanks and / - . , between.
    QStringList tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // A token ends where digits change to letters or back, so "16Dec2026" splits into three
        // tokens without any separator.
        if (c.isDigit() || c.isLetter()) {
            const bool digit = c.isDigit();
            qsizetype j = i;
            while (j < text.size() && (digit ? text[j].isDigit() : text[j].isLetter()))
                ++j;
            tokens << text.mid(i, j - i);
            i = j;
        } else if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
                   || c == QLatin1Char(',')) {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // The first character is enough, because a token is never empty and never mixes digits with
    // letters.
    auto isNum = [](const QString& t) { return t.at(0).isDigit(); };
    int y = -1, mo = 0, d = 0;
    if (tokens.size() == 3) {
        const QString& a = tokens[0];
        const QString& b = tokens[1];
        const QString& c = tokens[2];
        if (isNum(a) && isNum(b) && isNum(c)) {
            // Four digits in front are what marks a year-first date; any other all-numeric form is
            // read as day, month, year.
            if (a.size() == 4) { // 2026-12-16
                y = fullYear(a);
                mo = b.toInt();
                d = c.toInt();
            } else { // day first
                if (a.size() > 2 || b.size() > 2)
                    return std::nullopt;
                d = a.toInt();
                mo = b.toInt();
                y = fullYear(c);
            }
        } else if (isNum(a) && !isNum(b) && isNum(c)) {
            mo = monthFromName(b);
            if (a.size() == 4) { // 2026-Dec-16
                y = fullYear(a);
                d = c.toInt();
            } else {
                if (a.size() > 2)
                    return std::nullopt;
                d = a.toInt();
                y = fullYear(c);
            }
        } else if (!isNum(a) && isNum(b) && isNum(c)) { // Dec 16, 2026
            if (b.size() > 2)
                return std::nullopt;
            mo = monthFromName(a);
            d = b.toInt();
            y = fullYear(c);
        } else {
            return std::nullopt;
        }
    } else if (tokens.size() == 2 && !isNum(tokens[0]) && isNum(tokens[1]) && tokens[1].size() == 4) {
        mo = monthFromName(tokens[0]); // Dec 2026: the first of the month
        d = 1;
        y = fullYear(tokens[1]);
    } else {
        return std::nullopt;
    }
    // This one test catches what the branches let through: a year refused by fullYear (-1), an
    // unknown month name (0), and days or months off the calendar. "12/31/2026" arrives here as
    // day 12 of month 31 and is refused.
    if (y < 0 || mo < 1 || !QDate::isValid(y, mo, d))
        return std::nullopt;
    return QDate(y, mo, d);
}

} // namespace

double val(const QString& text)
{
    // Blanks go first, so the code below can treat digits that stood apart as one run.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!(c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            s += c;

    if (s.startsWith(QLatin1Char('&'))) {
        // No end position is asked for, so whatever follows the digits is ignored: "&H1G" is 1.
        const auto r = readRadix(s, 1, nullptr);
        return r ? *r : 0.0;
    }

    QByteArray num;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-'))
            num += '-';
        ++i;
    }
    bool anyDigit = false;
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps those out, as the
    // cast to char would garble them.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num += char(s[i].unicode());
        anyDigit = true;
        ++i;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num += char(s[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return 0.0;
    // The exponent is built on the side and joined only once a digit is found, so "1e" and "1e+"
    // still read as 1. "D" is written as "e", the only form from_chars knows: "1d3" is 1000.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        QByteArray ex = "e";
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ex += char(s[j++].unicode());
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            ex += char(s[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            num += ex;
    }
    return toDouble(num);
}

double valOf(const QVariant& v)
{
    // Must come before cdbl, which raises TypeMismatch for Null where this function answers 0.
    if (isNullOrEmpty(v))
        return 0.0;
    if (isNumberType(v) || isDateType(v))
        return cdbl(v);
    return val(v.toString());
}

std::optional<double> parseNumber(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    const QString s = text.mid(b, e - b);
    if (s.isEmpty())
        return std::nullopt;

    if (s.startsWith(QLatin1Char('&'))) {
        qsizetype end = 0;
        const auto r = readRadix(s, 1, &end);
        // Digits must run to the end of the text: "&H1G", which val reads as 1, is not a number
        // here.
        if (!r || end != s.size())
            return std::nullopt;
        return r;
    }

    QByteArray num;
    qsizetype i = 0;
    if (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')) {
        if (s[i] == QLatin1Char('-'))
            num += '-';
        ++i;
        // Blanks between the sign and the digits are accepted, so "- 5" is -5; blanks between
        // digits are not.
        while (i < s.size() && isBlank(s[i]))
            ++i;
    }
    auto isAsciiDigit = [&](qsizetype k) {
        return k < s.size() && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9');
    };
    bool anyDigit = false;
    while (i < s.size()) {
        if (isAsciiDigit(i)) {
            num += char(s[i].unicode());
            anyDigit = true;
        } else if (s[i] == QLatin1Char(',') && anyDigit) {
            // grouping separator: ignored wherever it stands in the whole part
        } else {
            break;
        }
        ++i;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (isAsciiDigit(i)) {
            num += char(s[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        ++i;
        num += 'e';
        if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
            num += char(s[i++].unicode());
        // An exponent without digits refuses the text here, while val would just leave it off.
        if (!isAsciiDigit(i))
            return std::nullopt;
        while (isAsciiDigit(i))
            num += char(s[i++].unicode());
    }
    if (i != s.size())
        return std::nullopt;
    return toDouble(num);
}

std::optional<QDateTime> parseDate(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    QString datePart = s;
    std::optional<QTime> time;
    if (colon >= 0) {
        // Walks back from the first colon over the hour's digits to find where the time starts:
        // "16/12/2026 10:30" splits into "16/12/2026" and "10:30".
        qsizetype start = colon;
        while (start > 0 && s[start - 1].isDigit())
            --start;
        time = parseTime(s.mid(start));
        if (!time)
            return std::nullopt;
        datePart = s.left(start).trimmed();
        // ISO "2026-12-16T10:30"
        if (datePart.endsWith(QLatin1Char('T')) || datePart.endsWith(QLatin1Char('t'))) {
            datePart.chop(1);
            // The "T" must touch the date, so "2026-12-16 T10:30" is refused.
            if (datePart.endsWith(QLatin1Char(' ')))
                return std::nullopt;
        }
    }
    if (datePart.isEmpty())
        return time ? std::optional<QDateTime>(QDateTime(zeroDate(), *time)) : std::nullopt;
    const auto date = parseDatePart(datePart);
    if (!date)
        return std::nullopt;
    return QDateTime(*date, time.value_or(QTime(0, 0)));
}

double cdbl(const QVariant& v)
{
    if (isEmpty(v))
        return 0.0;
    if (isNull(v))
        typeMismatch();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QDate:
        return toDateSerial(v.toDate());
    case QMetaType::QDateTime:
        return toDateSerial(v.toDateTime());
    case QMetaType::QTime:
        // A time alone is its share of a day: 06:00 is 0.25.
        return double(v.toTime().msecsSinceStartOfDay()) / 86400000.0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        const auto r = parseNumber(v.toString());
        if (!r)
            typeMismatch();
        return *r;
    }
    default:
        break;
    }
    if (isNumberType(v))
        return v.toDouble();
    typeMismatch();
}

int cint(const QVariant& v)
{
    const double r = round(cdbl(v));
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and overflows. Written as a negated condition because a NaN fails both comparisons and so
    // ends in Overflow too, not in the cast.
    if (!(r >= -32768.0 && r <= 32767.0))
        overflow();
    return int(r);
}

int clng(const QVariant& v)
{
    const double r = round(cdbl(v));
    // Both 32-bit limits are exact as doubles, so a value that passes fits the cast below.
    if (!(r >= double(std::numeric_limits<qint32>::min()) && r <= double(std::numeric_limits<qint32>::max())))
        overflow();
    return int(r);
}

bool cbool(const QVariant& v)
{
    if (isEmpty(v))
        return false;
    if (isNull(v))
        typeMismatch();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    // The two words are tried before cdbl, whose number reader would refuse them. Other strings go
    // on to it: "0" is False, "2" is True, "yes" raises TypeMismatch.
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return cdbl(v) != 0.0;
}

QDateTime cdate(const QVariant& v)
{
    if (isEmpty(v))
        return zeroDateTime();
    if (isNull(v))
        typeMismatch();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return atMidnight(v.toDate());
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QTime:
        return QDateTime(zeroDate(), v.toTime());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const auto r = parseDate(v.toString());
        if (!r)
            typeMismatch();
        return *r;
    }
    default:
        break;
    }
    // A Boolean is kept out and raises TypeMismatch. Numbers become day serials, with Overflow
    // from fromDateSerial when they are too far from the zero date.
    if (isNumberType(v) && v.metaType().id() != QMetaType::Bool)
        return fromDateSerial(v.toDouble());
    typeMismatch();
}

bool wholeHundredths(double x, qint64* k)
{
    // Below 1e11, k stays under about 1e13, well inside the whole numbers a double holds exactly.
    // When this test fails, k is left untouched.
    if (!std::isfinite(x) || std::fabs(x) >= 1e11)
        return false;
    *k = std::llround(x * 100.0);
    // Dividing back undoes the rounding of the product: 0.29 * 100 comes out just under 29,
    // llround makes it 29, and 29 / 100.0 is the same double as 0.29. For 0.123 k is 12, and 0.12
    // differs, so the answer is false.
    return double(*k) / 100.0 == x;
}

QString numberDigits(double x)
{
    // Also true for negative zero, which therefore has no sign in the text.
    if (x == 0)
        return QStringLiteral("0");
    // A whole number of hundredths (most amounts) prints as those very
    // digits at fifteen significant places: written straight from them.
    qint64 k = 0;
    if (wholeHundredths(x, &k)) {
        // Filled from the end backwards. The longest text is 15 characters: a sign, 11 whole
        // digits, the point and two decimals.
        char buf[32];
        char* p = buf + sizeof buf;
        // For -12.5, k is -1250 and a is 1250. The hundredths are 50, whose last zero is left out,
        // so "5" and "." are written, then "2", "1" and "-".
        qint64 a = k < 0 ? -k : k;
        const int cents = int(a % 100);
        if (cents != 0) {
            if (cents % 10 != 0)
                *--p = char('0' + cents % 10);
            *--p = char('0' + cents / 10);
            *--p = '.';
        }
        a /= 100;
        // Runs at least once, so that an amount below one still has its zero: 0.05 is "0.05", not
        // ".05".
        do {
            *--p = char('0' + a % 10);
            a /= 10;
        } while (a > 0);
        if (k < 0)
            *--p = '-';
        return QString::fromLatin1(p, int(buf + sizeof buf - p));
    }
    return QString::number(x, 'g', 15);
}

QString numberText(double x)
{
    QString t = numberDigits(x);
    return t.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString cstr(const QVariant& v)
{
    if (isEmpty(v))
        return QString();
    if (isNull(v))
        typeMismatch();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return numberText(v.toDouble());
    case QMetaType::Float: {
        // Seven digits hide the noise of widening to double: 0.1 held as a float would show as
        // 0.100000001490116 with fifteen.
        QString t = QString::number(double(v.toFloat()), 'g', 7);
        return t.replace(QLatin1Char('e'), QLatin1Char('E'));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QTime t = dt.time();
        // Only whole seconds count, as the formats below show nothing smaller: half a second past
        // midnight is written as a date alone.
        const bool hasTime = t.isValid() && t.msecsSinceStartOfDay() / 1000 != 0;
        if (dt.date() == zeroDate() && hasTime)
            return t.toString(QStringLiteral("HH:mm:ss"));
        // Comes after the test for the zero date, so midnight on that date is written as
        // "30/12/1899" and not as an empty time.
        if (!hasTime)
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        break;
    }
    return v.toString();
}

} // namespace vb
