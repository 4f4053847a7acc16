#include "platform/ui/FigureBox.h"

#include <QValidator>

namespace ui {

namespace {

bool isFigureDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

bool keyStartsFigure(int keyAscii, FigureStart start, const QValidator* validator)
{
    if (keyAscii <= 32 || keyAscii > 0xFFFF)
        return false;
    const QChar c(keyAscii);
    if (isFigureDigit(c))
        return true;
    if (start == FigureStart::Digit)
        return false;
    if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+'))
        return false;
    if (!validator)
        return true;
    QString t(c);
    int at = 0;
    return validator->validate(t, at) != QValidator::Invalid;
}

bool holdsNoFigure(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    for (const QChar c : text)
        if (isFigureDigit(c))
            return false;
    return true;
}

} // namespace ui
