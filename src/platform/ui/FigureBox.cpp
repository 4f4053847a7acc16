#include "platform/ui/FigureBox.h"

#include <QRegularExpression>
#include <QValidator>

namespace ui {

namespace {

bool isFigureDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isPointOrSign(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+'); }

} // namespace

bool keyStartsFigure(int keyAscii, const QValidator* validator)
{
    if (keyAscii <= 32 || keyAscii > 0xFFFF)
        return false;
    const QChar c(keyAscii);
    if (isFigureDigit(c))
        return true;
    if (!isPointOrSign(c))
        return false;
    if (!validator)
        return true;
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

bool readsAsFigure(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isFigureDigit(c))
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        // A thousands separator as figures are shown ("1,250.00"), between
        // digits of the whole part.
        else if (c == QLatin1Char(',') && !point && digit && i + 1 < t.size() && isFigureDigit(t.at(i + 1)))
            continue;
        else
            return false;
    }
    return digit;
}

QString figureRefusal(const QString& text, int decimals, bool negativeAllowed)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || holdsNoFigure(t))
        return QString();
    if (!readsAsFigure(t))
        return QStringLiteral("'") + t + QStringLiteral("' is not a number");
    if (!negativeAllowed && t.startsWith(QLatin1Char('-')) && t.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        return QStringLiteral("A figure below zero cannot be entered here");
    if (decimals >= 0) {
        // Trailing zeros lose nothing: "2.50" is a figure of two decimals' box.
        const qsizetype at = t.indexOf(QLatin1Char('.'));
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

} // namespace ui
