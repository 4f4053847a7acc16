#pragma once
// Reading the log of the real program run under its autopilot.
#include <QString>
#include <QStringList>

// Messages the run showed, but the one that leads the first manager of a
// database without a store to make it.
inline bool showedMessage(const QString& log)
{
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("AUTOPILOT MESSAGE")) && !line.contains(QStringLiteral("No store exists yet.")))
            return true;
    return false;
}
