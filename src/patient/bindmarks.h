#pragma once
// "?,?,?": the bound-value marks of an IN list of n values.
#include <QString>
#include <QStringList>

namespace vqCOMMON {

inline QString bindMarks(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace vqCOMMON
