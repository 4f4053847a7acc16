#include "platform/vb/Rounding.h"

#include "platform/vb/VbError.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include <cmath>
#include <cstdlib>

namespace vb {

namespace detail {

// Whether the digits kept before `first` go up by one: past a half, or at an
// exact half (nothing after `first`) away from zero or to an even last digit.
inline bool roundsUp(char first, bool restZero, int lastKept, bool halfEven)
{
    if (first != '5' || !restZero)
        return first >= '5';
    return halfEven ? lastKept % 2 == 1 : true;
}

bool FixedDigits::isZero() const
{
    for (QChar c : whole)
        if (c != QLatin1Char('0'))
            return false;
    for (QChar c : fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// The digits of fixedDigits in plain bytes: a long list of amounts is
// rounded and shown without a text made on the way.
struct FixedChars {
    bool negative = false;
    std::string whole;      // without leading zeros, "" for zero
    std::string fraction;   // exactly `decimals` digits
};

// False (nothing made) for a value the texts must round.
bool fixedChars(double x, int decimals, bool halfEven, FixedChars& out)
{
    out.negative = false;
    out.whole.clear();
    out.fraction.assign(size_t(decimals), '0');
    if (x == 0 || !std::isfinite(x))
        return true;
    out.negative = x < 0;

    // "d.dddddddddddddde+XX": the 15 significant digits a double is shown
    // with, rounded correctly from its binary value; a value exactly
    // halfway at the fifteenth digit goes up there, where the library
    // rounds to even: those (two more digits reading "50") go the long way.
    char e[40];
    const auto longer = std::to_chars(e, e + sizeof e, std::fabs(x), std::chars_format::scientific, 16);
    if (e[16] == '5' && e[17] == '0' && longer.ptr > e + 18 && e[18] == 'e')
        return false;
    const auto written = std::to_chars(e, e + sizeof e, std::fabs(x), std::chars_format::scientific, 14);
    const char* ePos = std::find(e, written.ptr, 'e');
    constexpr int kDigits = 15;
    char digits[kDigits];
    digits[0] = e[0];
    std::memcpy(digits + 1, e + 2, kDigits - 1);
    const char* expAt = ePos + 1;
    if (*expAt == '+')
        ++expAt;
    int exp10 = 0;   // value = 0.DIGITS * 10^(exp10+1)
    std::from_chars(expAt, written.ptr, exp10);

    // Digits kept before the rounding position.
    const int keep = exp10 + 1 + decimals;
    std::string kept;
    int scale;   // value = kept * 10^scale
    if (keep >= kDigits) {
        kept.assign(digits, kDigits);
        scale = exp10 + 1 - kDigits;
    } else {
        if (keep > 0)
            kept.assign(digits, size_t(keep));
        scale = -decimals;
        if (keep >= 0) {
            const char first = digits[keep];
            bool restZero = true;
            for (int i = keep + 1; i < kDigits; ++i)
                if (digits[i] != '0')
                    restZero = false;
            const bool up = roundsUp(first, restZero, kept.empty() ? 0 : kept.back() - '0', halfEven);
            if (up) {
                // add one to the kept digits
                int i = int(kept.size()) - 1;
                while (i >= 0 && kept[size_t(i)] == '9') {
                    kept[size_t(i)] = '0';
                    --i;
                }
                if (i >= 0)
                    kept[size_t(i)] = char(kept[size_t(i)] + 1);
                else
                    kept.insert(kept.begin(), '1');
            }
        }
    }
    if (kept.empty())
        kept = "0";

    // To fixed point with exactly `decimals` fraction digits.
    std::string wholePart;
    if (scale >= 0) {
        wholePart = kept;
        wholePart.append(size_t(scale), '0');
    } else {
        const size_t fracLen = size_t(-scale);
        if (kept.size() <= fracLen)
            kept.insert(0, fracLen - kept.size() + 1, '0');
        wholePart.assign(kept, 0, kept.size() - fracLen);
        const size_t n = std::min(fracLen, size_t(decimals));
        out.fraction.replace(0, n, kept, kept.size() - fracLen, n);
    }
    size_t lead = 0;
    while (lead < wholePart.size() && wholePart[lead] == '0')
        ++lead;
    out.whole.assign(wholePart, lead, std::string::npos);
    return true;
}

// Places below zero (no caller of the program asks them), and values
// halfway at the fifteenth digit, as texts.
FixedDigits fixedDigitsAnyPlaces(double x, int decimals, bool halfEven)
{
    FixedDigits out;
    out.fraction = QString(decimals, QLatin1Char('0'));
    if (x == 0 || !std::isfinite(x))
        return out;
    out.negative = x < 0;

    // "d.dddddddddddddde+XX": the 15 significant digits a double is shown with.
    const QByteArray e = QByteArray::number(std::fabs(x), 'e', 14);
    const int ePos = e.indexOf('e');
    const QByteArray digits = e.left(1) + e.mid(2, ePos - 2); // 15 digits
    const int exp10 = e.mid(ePos + 1).toInt();                // value = 0.DIGITS * 10^(exp10+1)

    // Digits kept before the rounding position.
    const int keep = exp10 + 1 + decimals;
    QByteArray kept;
    int scale; // value = kept * 10^scale
    if (keep >= digits.size()) {
        kept = digits;
        scale = exp10 + 1 - int(digits.size());
    } else {
        kept = keep > 0 ? digits.left(keep) : QByteArray();
        scale = -decimals;
        if (keep >= 0) {
            const char first = digits.at(keep);
            bool restZero = true;
            for (int i = keep + 1; i < digits.size(); ++i)
                if (digits.at(i) != '0')
                    restZero = false;
            const bool up = roundsUp(first, restZero, kept.isEmpty() ? 0 : kept.back() - '0', halfEven);
            if (up) {
                // add one to the kept digits
                int i = int(kept.size()) - 1;
                while (i >= 0 && kept[i] == '9') {
                    kept[i] = '0';
                    --i;
                }
                if (i >= 0)
                    kept[i] = char(kept[i] + 1);
                else
                    kept.prepend('1');
            }
        }
    }
    if (kept.isEmpty())
        kept = "0";

    // To fixed point with exactly `decimals` fraction digits.
    QByteArray wholePart;
    QByteArray fracPart;
    if (scale >= 0) {
        wholePart = kept + QByteArray(scale, '0');
    } else {
        const int fracLen = -scale;
        QByteArray padded = kept;
        if (padded.size() <= fracLen)
            padded.prepend(QByteArray(fracLen - padded.size() + 1, '0'));
        wholePart = padded.left(padded.size() - fracLen);
        fracPart = padded.right(fracLen);
    }
    while (fracPart.size() < decimals)
        fracPart.append('0');
    fracPart.truncate(decimals);
    int lead = 0;
    while (lead < wholePart.size() && wholePart[lead] == '0')
        ++lead;
    out.whole = QString::fromLatin1(wholePart.mid(lead));
    out.fraction = QString::fromLatin1(fracPart);
    return out;
}

FixedDigits fixedDigits(double x, int decimals, bool halfEven)
{
    FixedChars f;
    if (decimals < 0 || !fixedChars(x, decimals, halfEven, f))
        return fixedDigitsAnyPlaces(x, decimals, halfEven);
    FixedDigits out;
    out.negative = f.negative;
    out.whole = QString::fromLatin1(f.whole.data(), qsizetype(f.whole.size()));
    out.fraction = QString::fromLatin1(f.fraction.data(), qsizetype(f.fraction.size()));
    return out;
}

} // namespace detail

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The rounding of fixedDigits() without its texts: the kept digits (at most
// sixteen, so a whole number a double holds exactly) times an exact power of
// ten is one correctly rounded product or quotient, the double the text of
// those digits reads back as. False where the power is past the exact ones.
bool roundByDigits(double x, int decimals, bool halfEven, double& out)
{
    // An amount of a few digits far from a half at the place it is rounded
    // to rounds the same way from its fifteen digits as from its own value
    // (the text's error and the scaling's are below a millionth of a unit
    // there), so its digits need no text.
    if (decimals <= 8) {
        const double scaled = std::fabs(x) * kExactTens[decimals];
        if (scaled < 1e7) {
            const double whole = std::floor(scaled), part = scaled - whole;
            if (std::fabs(part - 0.5) > 1e-6) {
                const double r = (whole + (part > 0.5 ? 1 : 0)) / kExactTens[decimals];
                out = r == 0 ? 0.0 : (x < 0 ? -r : r);
                return true;
            }
        }
    }
    // The digits as fixedDigits() takes them (the same conversion, so the
    // same rounding of a tie in the sixteenth digit).
    const QByteArray e = QByteArray::number(std::fabs(x), 'e', 14);
    const char* buf = e.constData();
    if (e.size() < 18 || buf[1] != '.' || buf[16] != 'e')
        return false;
    int digits[15];
    digits[0] = buf[0] - '0';
    for (int i = 1; i < 15; ++i)
        digits[i] = buf[i + 1] - '0';
    const int exp10 = std::atoi(buf + 17);
    const int keep = exp10 + 1 + decimals;
    long long kept = 0;
    int scale;
    if (keep >= 15) {
        for (int d : digits)
            kept = kept * 10 + d;
        scale = exp10 + 1 - 15;
    } else {
        scale = -decimals;
        for (int i = 0; i < keep; ++i)
            kept = kept * 10 + digits[i];
        if (keep >= 0) {
            const int first = digits[keep];
            bool restZero = true;
            for (int i = keep + 1; i < 15; ++i)
                if (digits[i] != 0)
                    restZero = false;
            const bool up = detail::roundsUp(char('0' + first), restZero, int(kept % 10), halfEven);
            if (up)
                ++kept;
        }
    }
    if (scale > 22 || scale < -22)
        return false;
    const double r = scale >= 0 ? double(kept) * kExactTens[scale] : double(kept) / kExactTens[-scale];
    out = r == 0 ? 0.0 : (x < 0 ? -r : r);
    return true;
}

double roundDecimal(double x, int decimals, bool halfEven)
{
    if (decimals < 0)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    if (!std::isfinite(x) || x == 0)
        return x;
    if (double r; roundByDigits(x, decimals, halfEven, r))
        return r;
    thread_local detail::FixedChars f;
    if (!detail::fixedChars(x, decimals, halfEven, f)) {
        const detail::FixedDigits d = detail::fixedDigits(x, decimals, halfEven);
        QString t = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
        if (!d.fraction.isEmpty())
            t += QLatin1Char('.') + d.fraction;
        const double r = t.toDouble();   // QString::toDouble is locale-independent
        if (r == 0)
            return 0.0;
        return d.negative ? -r : r;
    }
    // "whole.fraction" read back, correctly rounded as QString::toDouble reads it.
    thread_local std::string text;
    text.assign(f.whole.empty() ? std::string_view("0") : std::string_view(f.whole));
    if (!f.fraction.empty()) {
        text += '.';
        text += f.fraction;
    }
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    if (r == 0)
        return 0.0;
    return f.negative ? -r : r;
}

} // namespace

double round(double x, int decimals)
{
    return roundDecimal(x, decimals, true);
}

double roundHalfUp(double x, int decimals)
{
    return roundDecimal(x, decimals, false);
}

QString fixedText(double x, int decimals)
{
    const detail::FixedDigits d = detail::fixedDigits(x, std::max(decimals, 0), false);
    QString t = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (decimals > 0)
        t += QLatin1Char('.') + d.fraction;
    return d.negative && !d.isZero() ? QLatin1Char('-') + t : t;
}

double fix(double x)
{
    return std::trunc(x);
}

double intFloor(double x)
{
    return std::floor(x);
}

} // namespace vb
