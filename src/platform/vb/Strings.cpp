/*
 * Text functions over QString that take 1-based positions and hand Qt 0-based ones. Each guards
 * its arguments first through invalidCall or badPattern, since Qt accepts many out-of-range values
 * silently. The byte conversions asc, chr, toWindows1252 and fromWindows1252 all rest on fromByte
 * and toByte, which share the table kHigh. like works in two stages: compileLike turns the pattern
 * into a list of items, then a loop matches them against the text through matchOne. No state is
 * kept between calls.
 */
#include "platform/vb/Strings.h"

#include "platform/vb/VbError.h"

#include <algorithm>
#include <vector>

namespace vb {

namespace {

// Declared noreturn, so a guard that calls it needs no return after it.
[[noreturn]] void invalidCall()
{
    throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

// Code points of Windows-1252 bytes 0x80..0x9F; the five bytes the code page
// leaves unassigned map to the same C1 code point, as Windows does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80..0x9F the code page agrees with Latin-1, so the byte is the code point: 0x41 gives
// "A". Inside, the table decides: 0x80 reads kHigh[0], 0x20AC.
char16_t fromByte(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
}

// Reverse of fromByte, or -1 when the code page lacks the character; the callers turn -1 into "?".
// 0x20AC is found at index 0 and gives 0x80.
int toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

Qt::CaseSensitivity cs(bool caseInsensitive)
{
    return caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

} // namespace

QString left(const QString& text, qsizetype length)
{
    // QString::left returns the whole text for a negative length, so the error has to be raised
    // here.
    if (length < 0)
        invalidCall();
    return text.left(length);
}

QString right(const QString& text, qsizetype length)
{
    if (length < 0)
        invalidCall();
    return text.right(length);
}

QString mid(const QString& text, qsizetype start, qsizetype length)
{
    if (start < 1)
        invalidCall();
    // A start past the end is no error and gives "": mid("abc", 4) is "", while mid("abc", 3) is
    // "c".
    if (start > text.size())
        return QString();
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

qsizetype instr(qsizetype start, const QString& text, const QString& find, bool caseInsensitive)
{
    if (start < 1)
        invalidCall();
    // Tested before the empty find, so an empty text gives 0 even when find is empty too.
    if (start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    // Qt counts from 0 and returns -1 for no match, hence start - 1 going in and at + 1 coming
    // out.
    const qsizetype at = text.indexOf(find, start - 1, cs(caseInsensitive));
    return at < 0 ? 0 : at + 1;
}

qsizetype instr(const QString& text, const QString& find, bool caseInsensitive)
{
    return instr(1, text, find, caseInsensitive);
}

// The whole match has to lie within the first `start` characters. In "abcabc" with find "abc",
// start 6 allows a match from index 3 and returns 4; start 5 allows index 2 at the latest and
// returns 1.
qsizetype instrRev(const QString& text, const QString& find, qsizetype start, bool caseInsensitive)
{
    if (start == 0 || start < -1)
        invalidCall();
    // For an empty text this makes start 0, and the result is 0 with an empty find as well as any
    // other.
    if (start == -1)
        start = text.size();
    if (start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    // the match must end at or before `start`
    const qsizetype from = start - find.size();
    // find is longer than the part searched. The test must stay ahead of lastIndexOf, which takes
    // a negative position as counted from the end.
    if (from < 0)
        return 0;
    const qsizetype at = text.lastIndexOf(find, from, cs(caseInsensitive));
    return at < 0 ? 0 : at + 1;
}

QString ltrim(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString rtrim(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString trim(const QString& text)
{
    return ltrim(rtrim(text));
}

QString ucase(const QString& text)
{
    return text.toUpper();
}

QString lcase(const QString& text)
{
    return text.toLower();
}

QString space(qsizetype n)
{
    if (n < 0)
        invalidCall();
    return QString(n, QLatin1Char(' '));
}

QString stringOf(qsizetype n, QChar ch)
{
    if (n < 0)
        invalidCall();
    return QString(n, ch);
}

// An empty ch is refused even when n is 0, because there is no first character to repeat; a
// negative n is caught by the overload called here.
QString stringOf(qsizetype n, const QString& ch)
{
    if (ch.isEmpty())
        invalidCall();
    return stringOf(n, ch.at(0));
}

QString strReverse(const QString& text)
{
    QString r = text;
    std::reverse(r.begin(), r.end());
    return r;
}

QString replace(const QString& text, const QString& find, const QString& with, qsizetype start, qsizetype count,
                bool caseInsensitive)
{
    if (start < 1 || count < -1)
        invalidCall();
    if (start > text.size())
        return QString();
    // From here on only the tail counts, so an empty find or a count of 0 still drops the part
    // before start.
    const QString src = text.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return src;
    QString out;
    qsizetype pos = 0;
    qsizetype done = 0;
    // The search runs over src and resumes behind each match, so inserted text is never searched
    // again and replacing "a" with "aa" ends. With count 1, "aXbXc" and "X" to "-" adds "a-",
    // leaves the loop with pos 2, and the rest "bXc" follows unchanged.
    while (count < 0 || done < count) {
        const qsizetype at = src.indexOf(find, pos, cs(caseInsensitive));
        if (at < 0)
            break;
        out += QStringView(src).mid(pos, at - pos);
        out += with;
        pos = at + find.size();
        ++done;
    }
    out += QStringView(src).mid(pos);
    return out;
}

QStringList split(const QString& text, const QString& delimiter, qsizetype limit, bool caseInsensitive)
{
    if (limit < -1)
        invalidCall();
    if (limit == 0)
        return {};
    // Stands before the delimiter test, so an empty text gives no parts even with an empty
    // delimiter.
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    QStringList parts;
    qsizetype pos = 0;
    // Stops one part short of the limit to leave room for the rest: "a,b,c" with limit 2 cuts off
    // "a", then adds "b,c". Limit 1 never enters the loop and gives the whole text.
    while (limit < 0 || parts.size() < limit - 1) {
        const qsizetype at = text.indexOf(delimiter, pos, cs(caseInsensitive));
        if (at < 0)
            break;
        parts << text.mid(pos, at - pos);
        pos = at + delimiter.size();
    }
    // Added even when nothing is left, so "a," gives "a" and "".
    parts << text.mid(pos);
    return parts;
}

QString join(const QStringList& parts, const QString& delimiter)
{
    return parts.join(delimiter);
}

int asc(const QString& text)
{
    if (text.isEmpty())
        invalidCall();
    const int b = toByte(text.at(0).unicode());
    return b < 0 ? '?' : b;
}

QString chr(int code)
{
    if (code < 0 || code > 255)
        invalidCall();
    return QString(QChar(fromByte((unsigned char)code)));
}

int ascW(const QString& text)
{
    if (text.isEmpty())
        invalidCall();
    return text.at(0).unicode();
}

QString chrW(int code)
{
    // Accepts a code unit both as a signed 16-bit number and as an unsigned one; the mask below
    // brings them together, so -1 and 65535 give the same character.
    if (code < -32768 || code > 65535)
        invalidCall();
    return QString(QChar(char16_t(code & 0xFFFF)));
}

// Writes one byte for each UTF-16 unit, so the result has as many bytes as text.size().
QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = toByte(c.unicode());
        out.append(char(b < 0 ? '?' : b));
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out += QChar(fromByte((unsigned char)b));
    return out;
}

// ---------------------------------------------------------------- Like

namespace {

// One step of a compiled pattern. ch is used by Char alone; negate and ranges by Set alone, where
// a single character is stored as a range from itself to itself.
struct LikeItem {
    enum Kind { Char, Any, Star, Digit, Set } kind;
    QChar ch;
    bool negate = false;
    std::vector<std::pair<QChar, QChar>> ranges;

    static LikeItem of(Kind k, QChar c = QChar()) { return LikeItem{k, c, false, {}}; }
};

[[noreturn]] void badPattern()
{
    throw Error(err::InvalidPatternString, QStringLiteral("Invalid pattern string"));
}

QChar fold(QChar c, bool ci)
{
    return ci ? c.toCaseFolded() : c;
}

// Char items are folded here once, so matchOne folds only the text's character. Set ranges stay as
// written, because folding the ends could change what lies between them.
std::vector<LikeItem> compileLike(const QString& p, bool ci)
{
    std::vector<LikeItem> items;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('*')) {
            // Neighbouring stars become one item, as "a**b" matches the same texts as "a*b".
            if (items.empty() || items.back().kind != LikeItem::Star)
                items.push_back(LikeItem::of(LikeItem::Star));
        } else if (c == QLatin1Char('?')) {
            items.push_back(LikeItem::of(LikeItem::Any));
        } else if (c == QLatin1Char('#')) {
            items.push_back(LikeItem::of(LikeItem::Digit));
        } else if (c == QLatin1Char('[')) {
            // The first "]" closes the set, so a set cannot contain "]". One with no "[" before it
            // is an ordinary character.
            const qsizetype close = p.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                badPattern();
            LikeItem set = LikeItem::of(LikeItem::Set);
            qsizetype j = i + 1;
            if (j < close && p[j] == QLatin1Char('!')) {
                set.negate = true;
                ++j;
            }
            // "[!]" does not end here: it becomes a negated set without ranges, which matches any
            // one character.
            if (j == close && !set.negate) {
                // "[]" matches the empty string: nothing to add
                i = close;
                continue;
            }
            while (j < close) {
                QChar lo = p[j];
                // A "-" makes a range only with a character on both sides inside the brackets. In
                // "[a-]" the test j + 2 < close fails, so "a" and "-" are taken as single
                // characters.
                if (j + 2 < close && p[j + 1] == QLatin1Char('-')) {
                    QChar hi = p[j + 2];
                    if (hi < lo)
                        badPattern();
                    set.ranges.emplace_back(lo, hi);
                    j += 3;
                } else {
                    set.ranges.emplace_back(lo, lo);
                    ++j;
                }
            }
            items.push_back(set);
            i = close;
        } else {
            items.push_back(LikeItem::of(LikeItem::Char, fold(c, ci)));
        }
    }
    return items;
}

bool matchOne(const LikeItem& it, QChar c, bool ci)
{
    switch (it.kind) {
    case LikeItem::Char:
        return fold(c, ci) == it.ch;
    case LikeItem::Any:
        return true;
    case LikeItem::Digit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case LikeItem::Set: {
        bool in = false;
        for (const auto& [lo, hi] : it.ranges) {
            if (c >= lo && c <= hi)
                in = true;
            else if (ci) {
                // The ranges are unfolded, so both cases of the character are tried: "B" falls
                // into [a-c] through its lower case.
                const QChar l = c.toLower(), u = c.toUpper();
                if ((l >= lo && l <= hi) || (u >= lo && u <= hi))
                    in = true;
            }
        }
        return in != it.negate;
    }
    // like consumes stars before it calls this, so a star matches no character here.
    case LikeItem::Star:
        break;
    }
    return false;
}

} // namespace

bool like(const QString& text, const QString& pattern, bool caseInsensitive)
{
    // Compiled before the text is looked at, so a malformed pattern raises even for an empty text.
    const std::vector<LikeItem> items = compileLike(pattern, caseInsensitive);
    // Greedy matching with one backtrack point per star.
    qsizetype t = 0;
    size_t p = 0;
    qsizetype starText = -1;
    size_t starItem = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p].kind == LikeItem::Star) {
            // The star first takes nothing; starItem is the item after it and starText the
            // position where its run ends so far.
            starItem = ++p;
            starText = t;
        } else if (p < items.size() && matchOne(items[p], text[t], caseInsensitive)) {
            ++p;
            ++t;
        } else if (starText >= 0) {
            // Mismatch: the latest star takes one more character and the items after it start
            // again. For "aab" and "*ab", "a" matches, "b" fails on the second "a", t returns to
            // 1, and "ab" then matches.
            p = starItem;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, and what remains of the pattern may only be stars: "ab" matches "ab*"
    // but not "ab?".
    while (p < items.size() && items[p].kind == LikeItem::Star)
        ++p;
    return p == items.size();
}

} // namespace vb
