#include "platform/vb/Rounding.h"

#include "platform/vb/VbError.h"

#include <QByteArray>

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

FixedDigits fixedDigits(double x, int decimals, bool halfEven)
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

} // namespace detail

namespace {

double roundDecimal(double x, int decimals, bool halfEven)
{
    if (decimals < 0)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    if (!std::isfinite(x) || x == 0)
        return x;
    const detail::FixedDigits f = detail::fixedDigits(x, decimals, halfEven);
    QString text = f.whole.isEmpty() ? QStringLiteral("0") : f.whole;
    if (!f.fraction.isEmpty())
        text += QLatin1Char('.') + f.fraction;
    const double r = text.toDouble(); // QString::toDouble is locale-independent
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
