/*
 * Turns template keywords and styled heading lines into text that carries the printer's control
 * strings. The strings are read from the globals at every call, so those must be set before a
 * heading is built. formatHeading puts its codes outside the measured width, so they take no
 * columns. countBoldCodes counts how often bold is switched on in text already built.
 */
#include "reports/PrinterCodes.h"

#include "common/globals.h"
#include "common/text.h"
#include "reports/RptSupport.h"

#include <cmath>

namespace common {

QString getPrinterCode(const QVariant& keyword)
{
    const QString k = toText(keyword).toUpper();
    if (k == QLatin1String("SB")) return gPrnSB;
    if (k == QLatin1String("EB")) return gPrnEB;
    if (k == QLatin1String("EXSB")) return gPrnEXSB;
    if (k == QLatin1String("EXEB")) return gPrnEXEB;
    if (k == QLatin1String("COMPRESS")) return gPrnCompress;
    if (k == QLatin1String("ENLARGE")) return gPrnEnlarge;
    if (k == QLatin1String("NORMAL")) return gPrnNormal;
    if (k == QLatin1String("S_UL")) return gPrnULStart;
    if (k == QLatin1String("E_UL")) return gPrnULEnd;
    if (k == QLatin1String("CANCELENLARGE")) return gPrnCancelEnlarge;
    if (k == QLatin1String("CPI96")) return gPrnCPI96;
    return QString();
}

// The first letter is taken off only when it names a known style. A line with any other first
// letter comes back whole, that letter included.
QString formatHeading(const QVariant& lineValue)
{
    const QString line = toText(lineValue);
    if (line.isEmpty())
        return line;
    int w = int(std::nearbyint(toDouble(reports::svc::tuningValue(QStringLiteral("syrepwdlndo"), QStringLiteral("75")))));
    if (w < 1)
        w = 75;   // a width that is not a positive number falls back to the usual one
    // Halves round to even: a width of 75 gives h = 38 (from 37.5) and h1 = 37, a width of 80
    // gives 40 for both (h1 from 39.5).
    const int h = int(std::nearbyint(w / 2.0));
    const int h1 = int(std::nearbyint((w - 1) / 2.0));
    const QChar style = line.at(0);
    const QString body = line.mid(1);
    // The text is cut to n before it is trimmed, so characters past the width are lost even when
    // leading blanks would have made room for them.
    auto centred = [&](int n) { return padC(body.left(n).trimmed(), n); };
    switch (style.unicode()) {
    case 'B': return gPrnSB + centred(w) + gPrnEB;
    case 'b': return gPrnSB + body.left(w) + gPrnEB;
    case 'E': return gPrnEnlarge + gPrnSB + centred(h) + gPrnEB + gPrnCancelEnlarge;
    case 'e': {
        QString t = body.left(h);
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return gPrnEnlarge + t + gPrnCancelEnlarge;
    }
    case 'X': return gPrnBigOn + centred(h) + gPrnBigOff;
    case 'x': return gPrnBigOn + body.left(h1) + gPrnBigOff;
    case 'L': return gPrnBigBoldOn + centred(h) + gPrnBigBoldOff;
    case 'l': return gPrnBigBoldOn + body.left(h) + gPrnBigBoldOff;
    case 'C':
    case '$': return centred(w);
    default: return line;
    }
}

int countBoldCodes(const QString& text)
{
    // While gBoldOn is empty, the start code SB is counted in its place.
    const QString bold = gBoldOn.isEmpty() ? gPrnSB : gBoldOn;
    return int(text.count(bold));
}

}  // namespace common
