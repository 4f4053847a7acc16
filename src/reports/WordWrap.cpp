#include "reports/WordWrap.h"

#include "common/text.h"

#include <QStringList>

namespace common {

namespace {

bool isBreak(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';');
}

bool allBlank(QStringView s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// The word-wrap walk; stops after `stopAt` lines when it is above 0. A run of
// blanks as wide as the column is skipped rather than ending the text, so
// what follows it is still printed; only blanks up to the end end the walk.
QStringList wrapLines(const QString& text, int width, int stopAt)
{
    QStringList lines;
    if (width <= 0)
        return lines;
    qsizetype start = 0;
    const qsizetype len = text.size();
    while (start < len) {
        QStringView piece = QStringView(text).mid(start, width);
        if (piece.isEmpty())
            break;
        if (allBlank(piece)) {
            qsizetype next = start;
            while (next < len && text.at(next) == QLatin1Char(' '))
                ++next;
            if (next >= len)
                break;
            start = next;
            continue;
        }
        if (piece.size() < width || start + width >= len) {
            lines << piece.toString();
            break;
        }
        qsizetype k = piece.size();
        while (k > 0 && !isBreak(piece.at(k - 1)))
            --k;
        if (k > 0) {
            lines << piece.left(k).toString();
            start += k;
        } else {
            lines << piece.toString();
            start += width;
        }
        if (stopAt > 0 && lines.size() >= stopAt)
            break;
    }
    return lines;
}

}  // namespace

int countWrappedLines(int length, int width, const QString& text, bool wrap)
{
    if (!wrap) {
        if (width == 0)
            return 1;
        return roundUp(double(length) / double(width));
    }
    return int(wrapLines(text, width, 0).size());
}

QString getWrappedLine(const QString& text, int lineNo, int width, bool wrap)
{
    if (lineNo <= 0)
        return spaces(width);
    if (!wrap) {
        const qsizetype from = qsizetype(lineNo - 1) * width;
        if (from >= text.size())
            return spaces(width);
        return padL(text.mid(from, width), width);
    }
    const QStringList lines = wrapLines(text, width, lineNo);
    if (lineNo > lines.size())
        return spaces(width);
    return padL(lines.at(lineNo - 1), width);
}

}  // namespace common
