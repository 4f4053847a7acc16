/*
 * Lays out a number, a date or a text by a pattern. The entry point first settles what the value
 * is, answers the named formats that are not plain patterns, then cuts the pattern into sections
 * and checks which placeholder letters the first one holds. That result and the kind of value
 * together pick one of three writers: number, date or text. The number writer turns a section into
 * tokens, rounds once to the number of decimals the tokens ask for, and lays the digits into the
 * placeholders. All scanners treat quotes and backslashes alike, so a character that is literal to
 * one is literal to the others.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace vb {

namespace {

// ---------------------------------------------------------------- sections

QStringList splitSections(const QString& pattern)
{
    // The result has at least one element, even for an empty pattern, so callers may read
    // sections[0] unchecked. Quotes and backslashes stay in the pieces because the later scanners
    // still need them to tell literals from placeholders.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // An escaped character is copied together with its backslash, so "\;" does not split and
        // "\"" does not open a quote. Inside quotes a backslash is an ordinary character.
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last section has no semicolon after it, so it is added here; "0;" therefore gives "0"
    // and an empty second section, which formatNumber treats as not given.
    out << cur;
    return out;
}

// Whether what stands at position i of s, in any case. Near the end mid() returns a shorter
// string, which compares unequal, so callers need no length check.
bool startsWithCi(const QString& s, qsizetype i, const char* what)
{
    const QString w = QString::fromLatin1(what);
    return s.mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0;
}

// What a pattern section holds, outside quotes and escapes.
struct PatternKinds {
    bool digits = false; // 0 or #
    bool date = false;   // d m y h n s w q c / : AM/PM ttttt
    bool text = false;   // @ & < > !
};

// Only collects hints: both digits and date can come out true, as for "Rs. #,##0.00", where the
// "s" reads as seconds. format() resolves that with the type of the value.
PatternKinds patternKinds(const QString& section)
{
    PatternKinds k;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            // With no closing quote the rest of the section is literal, so nothing after it can
            // count as a placeholder.
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        switch (c.toLower().unicode()) {
        case '0': case '#':
            k.digits = true;
            break;
        case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c':
        case '/': case ':':
            k.date = true;
            break;
        // "a" and "t" count only as the start of a full marker, as they are plain text on their
        // own; the "m" of "am/pm" is still visited later, which sets the same flag.
        case 'a':
            if (startsWithCi(section, i, "am/pm") || startsWithCi(section, i, "a/p")
                || startsWithCi(section, i, "ampm"))
                k.date = true;
            break;
        case 't':
            if (startsWithCi(section, i, "ttttt"))
                k.date = true;
            break;
        case '@': case '&': case '<': case '>': case '!':
            k.text = true;
            break;
        default:
            break;
        }
    }
    return k;
}

// ----------------------------------------------------------------- numbers

struct NumToken {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal, Exponent } kind;
    QString text;     // literal text; for Exponent "E+" / "E-" / "e+" / "e-"
    int zeros = 0;    // Exponent: digits of the exponent
};

// Works in two passes: the first makes a token of each placeholder and takes every "." as a
// possible point, the second keeps at most one Point and turns the others into text. Quoted or
// escaped "0", "%" and "," become literals and so neither hold digits nor scale the value.
std::vector<NumToken> tokenizeNumber(const QString& s)
{
    std::vector<NumToken> out;
    // Neighbouring literal characters are gathered into one token, so "kg" is one piece of text
    // and not two.
    auto literal = [&](const QString& t) {
        if (!out.empty() && out.back().kind == NumToken::Literal)
            out.back().text += t;
        else
            out.push_back({NumToken::Literal, t});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                close = s.size();
            literal(s.mid(i + 1, close - i - 1));
            i = close;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                literal(QString(s[++i]));
        } else if (c == QLatin1Char('0')) {
            out.push_back({NumToken::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            out.push_back({NumToken::Hash, {}});
        } else if (c == QLatin1Char('.')) {
            out.push_back({NumToken::Point, {}});
        } else if (c == QLatin1Char(',')) {
            out.push_back({NumToken::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            out.push_back({NumToken::Percent, QStringLiteral("%")});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size()
                   && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            // "E+00" becomes a single token with zeros = 2, the least number of exponent digits.
            // An "E" with no sign after it never gets here and is plain text.
            NumToken t{NumToken::Exponent, QString(c) + s[i + 1]};
            i += 2;
            while (i < s.size() && s[i] == QLatin1Char('0')) {
                ++t.zeros;
                ++i;
            }
            // The inner loop stops on the first character past the zeros; stepping back lets the
            // outer loop's ++i land on it.
            --i;
            out.push_back(t);
        } else {
            literal(QString(c));
        }
    }
    // The decimal point is the first "." after a digit placeholder, else one
    // right before a placeholder (".00"); any other "." is text ("Rs. 0.00").
    auto isDigitAt = [&](size_t i) {
        return i < out.size() && (out[i].kind == NumToken::Zero || out[i].kind == NumToken::Hash);
    };
    std::optional<size_t> point;
    bool digitSeen = false;
    for (size_t i = 0; i < out.size() && !point; ++i) {
        if (isDigitAt(i))
            digitSeen = true;
        else if (out[i].kind == NumToken::Point && digitSeen)
            point = i;
    }
    // Runs only when no "." followed a digit placeholder; isDigitAt checks the bound, so a "." at
    // the very end is tested without reading past the tokens.
    for (size_t i = 0; i < out.size() && !point; ++i)
        if (out[i].kind == NumToken::Point && isDigitAt(i + 1))
            point = i;
    // A "." that became text may now stand between two literals, so they are joined again: "Rs",
    // "." and " " end up as "Rs. ".
    std::vector<NumToken> merged;
    for (size_t i = 0; i < out.size(); ++i) {
        NumToken t = out[i];
        if (t.kind == NumToken::Point && (!point || *point != i))
            t = {NumToken::Literal, QStringLiteral(".")};
        if (t.kind == NumToken::Literal && !merged.empty() && merged.back().kind == NumToken::Literal)
            merged.back().text += t.text;
        else
            merged.push_back(t);
    }
    return merged;
}

bool isDigitToken(const NumToken& t)
{
    return t.kind == NumToken::Zero || t.kind == NumToken::Hash;
}

// Group sizes from where the pattern's commas stand: "#,##0" 3,3;
// "##,##,##0" 3,2.
std::pair<int, int> groupSizes(const std::vector<NumToken>& intPart, bool* grouping, int* scaleThousands)
{
    // Holds, for each grouping comma, how many digit placeholders stand to its right. Being a
    // sorted set, it puts the comma nearest the point first and drops repeats such as the second
    // comma in "#,,##0".
    std::set<int> distances;
    *scaleThousands = 0;
    int digitsRight = 0;
    bool trailing = true; // commas with no digit placeholder to their right
    bool digitLeft = false;
    for (const auto& t : intPart)
        if (isDigitToken(t))
            digitLeft = true;
    // Walks from the point leftwards. Commas met before any digit placeholder each divide by 1000,
    // so "0,," shows 5000000 as 5; a comma met later marks a group boundary.
    for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
        if (isDigitToken(*it)) {
            ++digitsRight;
            trailing = false;
        } else if (it->kind == NumToken::Comma) {
            if (trailing)
                ++*scaleThousands;
            else if (digitsRight > 0)
                distances.insert(digitsRight);
        }
    }
    // A comma with no digit placeholder to its left (",##0") still groups.
    *grouping = !distances.empty() && digitLeft;
    if (distances.empty())
        return {3, 3};
    auto it = distances.begin();
    const int first = *it;
    ++it;
    // For "##,##,##0" the distances are 3 and 5, giving a first group of 3 and further groups of 5
    // - 3 = 2. With one comma the first size repeats. Commas beyond the second do not change the
    // sizes.
    const int second = it == distances.end() ? first : *it - first;
    return {first, second > 0 ? second : first};
}

// The whole digits cut into units, one per digit, each carrying the grouping
// separator that follows it.
QStringList groupedUnits(const QString& whole, bool grouping, int first, int second)
{
    QStringList units;
    const qsizetype n = whole.size();
    int nextBreak = first;
    for (qsizetype r = 0; r < n; ++r) { // r: position from the right
        QString unit(whole[n - 1 - r]);
        // The comma hangs on the digit left of the break, so it appears only when such a digit
        // exists. With sizes 3 and 3, "1234567" gives "1,", "2", "3", "4,", "5", "6", "7", while
        // "123" gets no comma.
        if (grouping && r == nextBreak) {
            unit += QLatin1Char(',');
            nextBreak += second;
        }
        units.prepend(unit);
    }
    return units;
}

// Writes the magnitude of x only; the sign is the caller's business. roundedToZero tells it
// whether every digit left after scaling and rounding is zero, in which case no minus should be
// put in front.
QString formatNumberSection(double x, const QString& section, bool* roundedToZero)
{
    std::vector<NumToken> tokens = tokenizeNumber(section);

    // Split at the point; an exponent ends the mantissa.
    std::vector<NumToken> intPart, fracPart, tail;
    bool hasPoint = false;
    std::optional<NumToken> exponent;
    for (const auto& t : tokens) {
        // After the exponent every token goes to the tail, where only literals and percent signs
        // are written.
        if (exponent) {
            tail.push_back(t);
        } else if (t.kind == NumToken::Exponent) {
            exponent = t;
        } else if (t.kind == NumToken::Point) {
            hasPoint = true;
        } else if (hasPoint) {
            fracPart.push_back(t);
        } else {
            intPart.push_back(t);
        }
    }

    bool grouping = false;
    int scaleThousands = 0;
    const auto [g1, g2] = groupSizes(intPart, &grouping, &scaleThousands);

    int nFrac = 0;
    for (const auto& t : fracPart)
        if (isDigitToken(t))
            ++nFrac;
    // minInt counts the placeholders from the leftmost 0 to the point, whatever they are: "#,##0"
    // needs one whole digit, "0##" needs three.
    int nInt = 0, minInt = 0;
    bool seenZero = false;
    for (const auto& t : intPart) {
        if (!isDigitToken(t))
            continue;
        ++nInt;
        if (t.kind == NumToken::Zero)
            seenZero = true;
        if (seenZero)
            ++minInt;
    }

    bool percent = false;
    for (const auto& t : tokens)
        if (t.kind == NumToken::Percent)
            percent = true;

    // Percent and thousands scaling come before rounding, so the decimals apply to the number as
    // shown: 0.12345 with "0.0%" becomes 12.345 and then "12.3%".
    double v = std::fabs(x);
    if (percent)
        v *= 100.0;
    for (int i = 0; i < scaleThousands; ++i)
        v /= 1000.0;

    int exp10 = 0;
    // Zero skips this step since it has no logarithm, and keeps exponent 0.
    if (exponent && v != 0) {
        const int mantInt = std::max(1, nInt);
        // Picks the exponent that leaves as many whole digits as the mantissa has placeholders, at
        // least one. 12345 with "0.00E+00" gives floor(log10) = 4, mantissa 1.2345 and "1.23E+04";
        // with "00.0E+00" the exponent is 3 and the mantissa 12.345.
        exp10 = int(std::floor(std::log10(v))) - (mantInt - 1);
        double m = v / std::pow(10.0, exp10);
        // Rounding can push the mantissa to one digit too many: 9.999 with two decimals rounds to
        // 10, so the exponent goes up by one and the mantissa becomes 0.9999, shown as "1.00E+01"
        // and not "10.00E+00".
        if (roundHalfUp(m, nFrac) >= std::pow(10.0, mantInt)) {
            ++exp10;
            m = v / std::pow(10.0, exp10);
        }
        v = m;
    }

    // The only rounding that reaches the output, with halves going away from zero. The fraction
    // comes back exactly nFrac digits long, which is what makes the indexing by placeholder below
    // stay in range.
    const detail::FixedDigits digits = detail::fixedDigits(v, nFrac, false);
    *roundedToZero = digits.isZero();

    // Fraction: trailing '#' places drop their zeros.
    std::vector<const NumToken*> fracDigits;
    for (const auto& t : fracPart)
        if (isDigitToken(t))
            fracDigits.push_back(&t);
    int fracShown = nFrac;
    // Stops at the first 0 placeholder or nonzero digit from the right: 1.5 with "0.0#" has the
    // digits "50" and shows "1.5", while 1.05 keeps both.
    while (fracShown > 0 && fracDigits[fracShown - 1]->kind == NumToken::Hash
           && digits.fraction[fracShown - 1] == QLatin1Char('0'))
        --fracShown;

    // For a value below one the whole digits are empty, so "#.00" shows 0.5 as ".50" and only a 0
    // placeholder brings the leading zero.
    QString whole = digits.whole;
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    // Grouping follows the zero padding, so that padded zeros are grouped too: 5 with "0,000"
    // shows as "0,005".
    QStringList units = groupedUnits(whole, grouping, g1, g2);

    // Whole part, right to left; the leftmost placeholder takes what is left.
    QString intOut;
    int placeholdersLeft = nInt;
    // With no placeholder before the point, as in ".00", there is none to take the whole digits;
    // they are put right before the point so that 12.5 shows "12.50" and nothing is lost.
    if (nInt == 0 && hasPoint)
        intOut = units.join(QString());
    // Going from the right keeps literals in place among the digits: 5551234 with "000-0000" gives
    // "555-1234". With "#,##0", 1234567 hands out 7, 6 and 5, then the leftmost placeholder takes
    // "1,234,". Comma tokens print nothing here, as the separators already sit in the units.
    for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
        if (isDigitToken(*it)) {
            --placeholdersLeft;
            if (placeholdersLeft == 0) {
                intOut.prepend(units.join(QString()));
                units.clear();
            } else if (!units.isEmpty()) {
                intOut.prepend(units.takeLast());
            }
        } else if (it->kind == NumToken::Literal || it->kind == NumToken::Percent) {
            intOut.prepend(it->text);
        }
    }

    QString out = intOut;
    // The point is written whenever the pattern has one, even if no decimals follow: 5 with "0.##"
    // shows "5.".
    if (hasPoint)
        out += QLatin1Char('.');
    int fi = 0;
    for (const auto& t : fracPart) {
        if (isDigitToken(t)) {
            if (fi < fracShown)
                out += digits.fraction[fi];
            // Counts placeholders even when their digit is dropped, so literals between or after
            // them are still written in their places.
            ++fi;
        } else if (t.kind == NumToken::Literal || t.kind == NumToken::Percent) {
            out += t.text;
        }
    }
    if (exponent) {
        out += exponent->text.at(0);
        // A negative exponent shows its sign with both forms; "E-" merely leaves out the plus, so
        // 12345 with "0.00E-00" gives "1.23E04".
        if (exp10 < 0)
            out += QLatin1Char('-');
        else if (exponent->text.at(1) == QLatin1Char('+'))
            out += QLatin1Char('+');
        out += QString::number(std::abs(exp10)).rightJustified(exponent->zeros, QLatin1Char('0'));
        for (const auto& t : tail)
            if (t.kind == NumToken::Literal || t.kind == NumToken::Percent)
                out += t.text;
    }
    return out;
}

// A negative or zero section is used only if present and not empty; otherwise the first section
// serves.
QString formatNumber(double x, const QStringList& sections)
{
    const QString& positive = sections[0];
    bool roundedToZero = false;
    // The negative section gets no automatic minus, since its own text is expected to mark the
    // sign: -3.5 with "0.00;(0.00)" gives "(3.50)".
    if (x < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(x, sections[1], &roundedToZero);
    if (x == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(x, sections[2], &roundedToZero);
    const QString body = formatNumberSection(x, positive, &roundedToZero);
    return (x < 0 && !roundedToZero) ? QLatin1Char('-') + body : body;
}

// ------------------------------------------------------------------- dates

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Reads the section from left to right, taking the longest token at each position. What "m" means
// depends on the tokens before it, so the order of reading matters.
QString formatDate(const QDateTime& dt, const QString& section)
{
    const QDate d = dt.date();
    // A missing time counts as midnight, so the hour, minute and second tokens have numbers to
    // show.
    const QTime t = dt.time().isValid() ? dt.time() : QTime(0, 0);

    bool twelveHour = false;
    // The marker usually stands after the hours, so it has to be found before the first hour is
    // written. On the 12-hour clock 0 and 12 both show as 12, and 13 as 1.
    for (qsizetype i = 0; i < section.size(); ++i)
        if (startsWithCi(section, i, "am/pm") || startsWithCi(section, i, "a/p") || startsWithCi(section, i, "ampm"))
            twelveHour = true;
    const int hour = twelveHour ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    const bool pm = t.hour() >= 12;

    QString out;
    bool seenHours = false;
    bool wroteMinutes = false;
    const QString& s = section;
    // Length of the run of one letter from i, in any case and cut at max. Cutting lets a longer
    // run go on as a new token: "hhh" is "hh" followed by "h".
    auto run = [&](qsizetype i, QChar c, int max) {
        int n = 0;
        while (i + n < s.size() && s[i + n].toLower() == c && n < max)
            ++n;
        return n;
    };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                close = s.size();
            out += s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                out += s[i + 1];
            i += 2;
        } else if (startsWithCi(s, i, "am/pm")) {
            const bool lower = c == QLatin1Char('a');
            out += pm ? (lower ? QStringLiteral("pm") : QStringLiteral("PM"))
                      : (lower ? QStringLiteral("am") : QStringLiteral("AM"));
            i += 5;
        } else if (startsWithCi(s, i, "a/p")) {
            const bool lower = c == QLatin1Char('a');
            out += pm ? (lower ? QStringLiteral("p") : QStringLiteral("P"))
                      : (lower ? QStringLiteral("a") : QStringLiteral("A"));
            i += 3;
        } else if (startsWithCi(s, i, "ampm")) {
            out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            i += 4;
        } else if (startsWithCi(s, i, "ttttt")) {
            out += t.toString(QStringLiteral("HH:mm:ss"));
            i += 5;
        } else if (lc == QLatin1Char('d')) {
            const int n = run(i, lc, 6);
            switch (n) {
            case 1: out += QString::number(d.day()); break;
            case 2: out += two(d.day()); break;
            // Qt numbers Monday 1 to Sunday 7, while weekdayName wants Sunday as 1: 7 % 7 + 1 = 1
            // for Sunday and 1 % 7 + 1 = 2 for Monday.
            case 3: out += weekdayName(d.dayOfWeek() % 7 + 1, true); break;
            case 4: out += weekdayName(d.dayOfWeek() % 7 + 1); break;
            // The two longest day tokens stand for a whole date and are written by a nested call,
            // which has its own hour and minute state.
            case 5: out += formatDate(dt, QStringLiteral("dd/mm/yyyy")); break;
            default: out += formatDate(dt, QStringLiteral("dd mmmm yyyy")); break;
            }
            seenHours = false; // a day token makes the next "mm" a month again
            i += n;
        } else if (lc == QLatin1Char('m')) {
            const int n = run(i, lc, 4);
            // In "dd/mm/yyyy hh:mm" the first "mm" comes before any hour and is the month, the
            // second is the minutes. Once minutes are written, wroteMinutes stays set, so a
            // further "mm" is a month again. "mmm" and "mmmm" are month names wherever they stand.
            if (n <= 2 && seenHours && !wroteMinutes) {
                out += n == 1 ? QString::number(t.minute()) : two(t.minute());
                wroteMinutes = true;
            } else {
                switch (n) {
                case 1: out += QString::number(d.month()); break;
                case 2: out += two(d.month()); break;
                case 3: out += monthName(d.month(), true); break;
                default: out += monthName(d.month()); break;
                }
            }
            i += n;
        } else if (lc == QLatin1Char('y')) {
            int n = run(i, lc, 4);
            if (n == 3)
                n = 2; // "yyy" is "yy" then "y"
            switch (n) {
            case 1: out += QString::number(d.dayOfYear()); break;
            case 2: out += two(d.year() % 100); break;
            default: out += QString::number(d.year()).rightJustified(4, QLatin1Char('0')); break;
            }
            i += n;
        } else if (lc == QLatin1Char('h')) {
            const int n = run(i, lc, 2);
            out += n == 1 ? QString::number(hour) : two(hour);
            seenHours = true;
            i += n;
        } else if (lc == QLatin1Char('n')) {
            const int n = run(i, lc, 2);
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            i += n;
        } else if (lc == QLatin1Char('s')) {
            const int n = run(i, lc, 2);
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            i += n;
        } else if (lc == QLatin1Char('w')) {
            const int n = run(i, lc, 2);
            if (n == 1) {
                out += QString::number(weekday(d));
            } else { // week of the year, weeks starting on Sunday, week 1 holds 1 January
                const QDate jan1(d.year(), 1, 1);
                // jan1.dayOfWeek() % 7 is the number of days from the preceding Sunday to 1
                // January. If 1 January is a Monday it is 1: Saturday the 6th gives (5 + 1) / 7 +
                // 1 = 1, and Sunday the 7th gives (6 + 1) / 7 + 1 = 2.
                out += QString::number((jan1.daysTo(d) + (jan1.dayOfWeek() % 7)) / 7 + 1);
            }
            i += n;
        } else if (lc == QLatin1Char('q')) {
            // Integer division groups the months by three: May gives 4 / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            ++i;
        } else if (lc == QLatin1Char('c')) {
            out += cstr(QVariant(dt));
            ++i;
        } else {
            out += c; // "/", ":", digits, blanks and the rest stand as they are
            ++i;
        }
    }
    return out;
}

// ------------------------------------------------------------------- texts

QString formatText(const QString& text, const QString& section)
{
    struct Tok {
        bool placeholder;
        QChar ch; // '@' or '&' for placeholders
        QString literal;
    };
    std::vector<Tok> toks;
    // These flags apply to the whole text wherever the sign stands in the section, and upper case
    // wins if both are given. Literals keep their case.
    bool lower = false, upper = false, leftToRight = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                close = section.size();
            toks.push_back({false, {}, section.mid(i + 1, close - i - 1)});
            i = close;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                toks.push_back({false, {}, QString(section[++i])});
        } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            toks.push_back({true, c, {}});
        } else if (c == QLatin1Char('<')) {
            lower = true;
        } else if (c == QLatin1Char('>')) {
            upper = true;
        } else if (c == QLatin1Char('!')) {
            leftToRight = true;
        } else {
            toks.push_back({false, {}, QString(c)});
        }
    }
    QString t = text;
    if (upper)
        t = t.toUpper();
    else if (lower)
        t = t.toLower();
    int placeholders = 0;
    for (const auto& k : toks)
        if (k.placeholder)
            ++placeholders;
    // With only case signs or literals there is nowhere to pour the text, so it comes first and
    // the literals follow: "abc" with "> kg" gives "ABC kg".
    if (placeholders == 0) {
        QString out = t;
        for (const auto& k : toks)
            out += k.literal;
        return out;
    }
    QString out;
    if (!leftToRight) {
        // pos is the count of characters not yet placed. "ab" with "@@@@" places b, then a, then
        // two blanks, giving "  ab"; with "&&&&" it gives just "ab". "abc" with "@@" places c,
        // then "ab" in the leftmost one.
        qsizetype pos = t.size();
        int left = placeholders;
        for (auto it = toks.rbegin(); it != toks.rend(); ++it) {
            if (!it->placeholder) {
                out.prepend(it->literal);
                continue;
            }
            --left;
            if (left == 0) {
                out.prepend(t.left(pos));
                if (pos == 0 && it->ch == QLatin1Char('@'))
                    out.prepend(QLatin1Char(' '));
                pos = 0;
            } else if (pos > 0) {
                out.prepend(t[--pos]);
            } else if (it->ch == QLatin1Char('@')) {
                out.prepend(QLatin1Char(' '));
            }
        }
    } else {
        // Here pos is the next character to place, and blanks fall on the right: "ab" with "!@@@@"
        // gives "ab  ".
        qsizetype pos = 0;
        int left = placeholders;
        for (const auto& k : toks) {
            if (!k.placeholder) {
                out += k.literal;
                continue;
            }
            --left;
            if (left == 0) {
                out += t.mid(pos);
                if (pos >= t.size() && k.ch == QLatin1Char('@'))
                    out += QLatin1Char(' ');
                pos = t.size();
            } else if (pos < t.size()) {
                out += t[pos++];
            } else if (k.ch == QLatin1Char('@')) {
                out += QLatin1Char(' ');
            }
        }
    }
    return out;
}

// ------------------------------------------------------------ named formats

std::optional<QString> namedPattern(const QString& name)
{
    // Each name stands for an ordinary pattern, which then goes through the same reading as one
    // written out by the caller. Keys must be lower case, as the name is lowered before comparing.
    static const std::pair<const char*, const char*> names[] = {
        {"fixed", "0.00"},
        {"standard", "#,##0.00"},
        {"currency", "#,##0.00"},
        {"percent", "0.00%"},
        {"scientific", "0.00E+00"},
        {"long date", "dd mmmm yyyy"},
        {"medium date", "dd-mmm-yy"},
        {"short date", "dd/mm/yyyy"},
        {"long time", "hh:mm:ss AM/PM"},
        {"medium time", "hh:mm AM/PM"},
        {"short time", "hh:mm"},
    };
    const QString n = name.trimmed().toLower();
    for (const auto& [k, p] : names)
        if (n == QLatin1String(k))
            return QString::fromLatin1(p);
    return std::nullopt;
}

} // namespace

// At most one of number and date is set by the classification below, and text is filled only for
// values that are of neither type. The steps after it rely on this.
QString format(const QVariant& value, const QString& pattern)
{
    if (isNullOrEmpty(value))
        return QString();

    // What the value is: a number, a date, or a text that is neither.
    std::optional<double> number;
    std::optional<QDateTime> date;
    QString text;
    if (isDateType(value)) {
        date = cdate(value);
    } else if (isNumberType(value)) {
        number = cdbl(value);
    } else {
        text = value.toString();
        // Number is tried before date, so a text that could read as both is taken as a number.
        number = parseNumber(text);
        if (!number)
            date = parseDate(text);
    }

    // The named formats are matched before the pattern is scanned, because their letters would
    // otherwise count as placeholders, such as the "s" and "/" in "Yes/No".
    const QString named = pattern.trimmed().toLower();
    if (named == QLatin1String("general number"))
        return number ? numberText(*number) : (date ? numberText(toDateSerial(*date)) : text);
    if (named == QLatin1String("general date"))
        return date ? cstr(QVariant(*date)) : (number ? cstr(QVariant(fromDateSerial(*number))) : text);
    if (named == QLatin1String("yes/no") || named == QLatin1String("true/false") || named == QLatin1String("on/off")) {
        // A date goes round once more as its serial, which then takes the number path; a text that
        // is neither comes back as it is.
        if (!number)
            return date ? format(QVariant(toDateSerial(*date)), pattern) : text;
        const QStringList words = pattern.trimmed().split(QLatin1Char('/'));
        auto cap = [](const QString& w) { return w.left(1).toUpper() + w.mid(1).toLower(); };
        return *number != 0 ? cap(words[0]) : cap(words[1]);
    }

    const QString effective = namedPattern(pattern).value_or(pattern);
    if (effective.isEmpty()) {
        // A Bool also counts as a number here, so it needs its own case to show as cstr writes it
        // and not as digits.
        if (number)
            return value.metaType().id() == QMetaType::Bool ? cstr(value) : numberText(*number);
        if (date)
            return cstr(QVariant(*date));
        return text;
    }

    const QStringList sections = splitSections(effective);
    // The first section alone decides how the pattern is read; the others matter only to
    // formatNumber.
    const PatternKinds kinds = patternKinds(sections[0]);

    // A number pattern may carry letters ("Rs. #,##0.00") and a date pattern
    // digits ("dd/MMM/yyyy 00:00"): the value decides which reading wins.
    if (kinds.text && !kinds.digits && !kinds.date) {
        // A text that reads as a number or date keeps its own spelling here: "007" with "@@@@@"
        // gives "  007", leading zeros included. Only values typed as number or date are turned
        // into text first.
        QString t = text;
        if (number && isNumberType(value))
            t = value.metaType().id() == QMetaType::Bool ? cstr(value) : numberText(*number);
        else if (date && isDateType(value))
            t = cstr(QVariant(*date));
        return formatText(t, sections[0]);
    }
    // With both kinds of placeholder a date value takes the date reading and any other value the
    // number reading, so "Rs. #,##0.00" works for amounts. With date letters alone a number is
    // read as a serial.
    const bool asDate = kinds.date && (date || !kinds.digits);
    if (asDate) {
        if (date)
            return formatDate(*date, sections[0]);
        if (number)
            return formatDate(fromDateSerial(*number), sections[0]);
        return text;
    }
    // Reached by a date only when the pattern has no date letters; its serial is then formatted,
    // so 06:00 on the day after the zero date shows as "1.25" with "0.00".
    if (date)
        number = toDateSerial(*date);
    if (!number)
        return text;
    return formatNumber(*number, sections);
}

} // namespace vb
