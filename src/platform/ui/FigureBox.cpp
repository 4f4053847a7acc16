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
    if (keyAscii <= 32 || keyAscii > 0xFFFF)
        return false;
    const QChar c(keyAscii);
    // A digit of another script too: the box then says why it is refused,
    // rather than the key being lost.
    if (isFigureDigit(c) || c.isDigit())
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
    // Qt reads a comma only where its locale groups figures: in lakhs for
    // India ("1,25,000"), in threes elsewhere ("1,250,500"); "12,50" and
    // "1,2,5" are refused by both.
    static const QLocale lakhs(QLocale::English, QLocale::India);
    static const QLocale threes(QLocale::English, QLocale::UnitedStates);
    bool ok = false;
    double v = lakhs.toDouble(t, &ok);
    if (!ok)
        v = threes.toDouble(t, &ok);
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

void setFigureBox(QWidget* box, bool on)
{
    if (box)
        box->setProperty("vqFigureBox", on);
}

bool isFigureBox(const QWidget* box)
{
    return box && box->property("vqFigureBox").toBool();
}

} // namespace ui
