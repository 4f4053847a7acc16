/*
 * Decides what a figure box takes, while it is typed in and when it is committed. typedFigure is
 * the one parser: readsAsFigure and both figureRefusal functions rest on it, so a text is judged
 * alike wherever it is checked. A refusal is returned as the message to show, and an empty string
 * means there is no objection. The figureRefusal that takes a range checks form and decimals
 * first, then hands the parsed value to rangeRefusal. No state is kept here; the figure mark lives
 * on the widget as a property.
 */
#include "platform/ui/FigureBox.h"

#include <QLocale>
#include <QValidator>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

bool isFigureDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isPointOrSign(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+'); }

} // namespace

bool keyStartsFigure(int keyAscii, const QValidator* validator)
{
    // Control keys and the space start nothing, and a code above 0xFFFF does not fit a single
    // QChar.
    if (keyAscii <= 32 || keyAscii > 0xFFFF)
        return false;
    const QChar c(keyAscii);
    // A digit of another script too: the box then says why it is refused,
    // rather than the key being lost.
    if (isFigureDigit(c) || c.isDigit())
        return true;
    if (!isPointOrSign(c) && c != QLatin1Char(','))
        return false;
    if (!validator)
        return true;
    // The validator sees the key as a whole text of one character. Intermediate is enough: a lone
    // '-' is unfinished, yet it has to be let in before its digits can follow.
    QString t(c);
    int at = 0;
    return validator->validate(t, at) != QValidator::Invalid;
}

bool holdsNoFigure(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!isPointOrSign(c) && !c.isSpace())
            return false;
    return true;
}

std::optional<double> typedFigure(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only what a figure is written with: Qt's reading would also take an
    // exponent ("1e3"), "inf" and "nan".
    for (const QChar c : t)
        if (!isFigureDigit(c) && c != QLatin1Char('.') && c != QLatin1Char(',') && !isPointOrSign(c))
            return std::nullopt;
    // A comma only where figures as they are shown put one: the whole part
    // in threes ("1,250,500") or in lakhs ("1,25,000"), one grouping for all
    // of it. A first group never starts with a 0: "0,500" is a point typed
    // as a comma, never five hundred. Qt's locales take "0,500" as 500.
    qsizetype at = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        at = 1;
    const QString body = t.mid(at);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    for (const QChar c : fraction)
        if (!isFigureDigit(c))
            return std::nullopt;
    for (const QChar c : whole)
        if (!isFigureDigit(c) && c != QLatin1Char(','))
            return std::nullopt;
    if (whole.contains(QLatin1Char(','))) {
        const QStringList groups = whole.split(QLatin1Char(','));
        const QString& first = groups.first();
        if (first.isEmpty() || first.at(0) == QLatin1Char('0') || groups.last().size() != 3)
            return std::nullopt;
        // Both groupings are followed side by side: "12,50,500" fails threes at "50" but passes as
        // lakhs, while "125,50,000" fails both, since a lakh figure opens with at most two digits.
        // "1,250" fits both.
        bool inThrees = first.size() <= 3;
        bool inLakhs = first.size() <= 2;
        for (qsizetype i = 1; i < groups.size(); ++i) {
            inThrees = inThrees && groups.at(i).size() == 3;
            inLakhs = inLakhs && (i == groups.size() - 1 ? groups.at(i).size() == 3 : groups.at(i).size() == 2);
        }
        if (!inThrees && !inLakhs)
            return std::nullopt;
    }
    QString plain = whole;
    plain.remove(QLatin1Char(','));
    // ".5" becomes "0.5" and "5." becomes "5", so the C locale is given a plain form.
    if (plain.isEmpty())
        plain = QStringLiteral("0");
    if (!fraction.isEmpty())
        plain += QLatin1Char('.') + fraction;
    if (at == 1 && t.at(0) == QLatin1Char('-'))
        plain.prepend(QLatin1Char('-'));
    bool ok = false;
    const double v = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool readsAsFigure(const QString& text)
{
    return typedFigure(text).has_value();
}

QString figureRefusal(const QString& text, int decimals, bool negativeAllowed)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || holdsNoFigure(t))
        return QString();
    const auto figure = typedFigure(t);
    if (!figure) {
        for (const QChar c : t)
            if (c.isDigit() && !isFigureDigit(c))
                return QStringLiteral("'%1' is not a number: figures are typed in the digits 0 to 9").arg(t);
        return QStringLiteral("'") + t + QStringLiteral("' is not a number");
    }
    if (!negativeAllowed && *figure < 0)
        return QStringLiteral("A figure below zero cannot be entered here");
    if (decimals >= 0) {
        // Trailing zeros lose nothing: "2.50" is a figure of two decimals' box.
        const qsizetype at = t.indexOf(QLatin1Char('.'));
        // For "2.50" the count starts at 2 and drops to 1 at the closing zero, so a box of one
        // decimal takes it; "2.05" stays at 2 and is refused there.
        qsizetype given = at < 0 ? 0 : t.size() - at - 1;
        while (given > 0 && t.at(at + given) == QLatin1Char('0'))
            --given;
        if (given > decimals)
            return decimals == 0   ? QStringLiteral("Only a whole number can be entered here")
                   : decimals == 1 ? QStringLiteral("Only one decimal place can be entered here")
                                   : QStringLiteral("Only %1 decimal places can be entered here").arg(decimals);
    }
    return QString();
}

QString rangeRefusal(double v, const FigureRange& range)
{
    if (!std::isfinite(v))
        return QStringLiteral("'%1' is not a number").arg(v);
    if (v >= range.low && v <= range.high)
        return QString();
    if (range.low == 0 && v < 0)
        return QStringLiteral("A figure below zero cannot be entered here");
    const auto plain = [](double x) { return QLocale::c().toString(x, 'f', QLocale::FloatingPointShortest); };
    // A high end of 1e300 or more stands for no upper limit, so the message names the low end
    // alone.
    if (range.high >= 1e300)
        return QStringLiteral("A figure below %1 cannot be entered here").arg(plain(range.low));
    return QStringLiteral("Only a figure from %1 to %2 can be entered here").arg(plain(range.low), plain(range.high));
}

QString figureRefusal(const QString& text, const FigureRange& range)
{
    // Negatives pass this first check because the range decides on the sign.
    if (QString m = figureRefusal(text, range.decimals, true); !m.isEmpty())
        return m;
    // A blank or a lone sign passed above without a message and has no value, so no range is
    // tested.
    const auto v = typedFigure(text);
    return v ? rangeRefusal(*v, range) : QString();
}

void setFigureBox(QWidget* box, bool on)
{
    if (box)
        box->setProperty("vqFigureBox", on);
}

bool isFigureBox(const QWidget* box)
{
    // An unset property reads as false, so an unmarked box and a null one both answer no.
    return box && box->property("vqFigureBox").toBool();
}

} // namespace ui
