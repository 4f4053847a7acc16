#include "platform/ui/FigureBox.h"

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

} // namespace ui
