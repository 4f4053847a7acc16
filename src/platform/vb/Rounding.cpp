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
            bool up = first > '5' || (first == '5' && !restZero);
            if (first == '5' && restZero) {
                const int last = kept.empty() ? 0 : kept.back() - '0';
                up = halfEven ? (last % 2 == 1) : true;
            }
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
            bool up = first > '5' || (first == '5' && !restZero);
            if (first == '5' && restZero) {
                const int last = kept.isEmpty() ? 0 : kept.back() - '0';
                up = halfEven ? (last % 2 == 1) : true;
            }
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

double roundDecimal(double x, int decimals, bool halfEven)
{
    if (decimals < 0)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    if (!std::isfinite(x) || x == 0)
        return x;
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

double fix(double x)
{
    return std::trunc(x);
}

double intFloor(double x)
{
    return std::floor(x);
}

} // namespace vb
