/*
 * Fills the process-wide printing globals: fixed starting values, printer control strings built on
 * the escape character, and the page layout. The first two functions depend on no setting, but
 * loadPageSettings reads the settings cache and so must run after it is filled, and again when a
 * reload should take effect.
 */
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"

#include "platform/sys/ProgramFolder.h"

#include <cmath>

namespace {
const QChar kEsc(27);
QString ctl(int code)
{
    return QString(QChar(code));
}
} // namespace

namespace commonvars {

void initGlobals()
{
    gAmountStyle = 0;
    gBillNoLength = 10;
    gBoldOn = QString(kEsc) + QLatin1Char('G');
    gBoldOff = QString(kEsc) + QLatin1Char('H');
    gErrorLogFile = sys::besideProgram(QStringLiteral("Error.txt"));
}

} // namespace commonvars

namespace common {

void initPrinterCodes()
{
    const QString esc(kEsc);
    gPrnSB = esc + QLatin1Char('G');
    gPrnEB = esc + QLatin1Char('H');
    gPrnEXSB = esc + QLatin1Char('E');
    gPrnEXEB = esc + QLatin1Char('F');
    gPrnCompress = ctl(15);
    gPrnEnlarge = ctl(14);
    gPrnNormal = ctl(18);
    gPrnCancelEnlarge = ctl(20);
    gPrnDC4 = ctl(20);
    gPrnCPI96 = esc + QLatin1Char('M');
    gPrnULStart = esc + QLatin1Char('-') + QLatin1Char('1');
    gPrnULEnd = esc + QLatin1Char('-') + QLatin1Char('0');
    gPrnBigOn = esc + QLatin1Char('G') + esc + QLatin1Char('E') + esc + QLatin1Char('w') + ctl(1) + ctl(14);
    // Each part undoes one of gPrnBigOn's. ctl(0) puts a zero character inside the text, so it
    // must be sent by its length; handling it as a zero-ended string would drop the closing codes.
    gPrnBigOff = ctl(20) + esc + QLatin1Char('F') + esc + QLatin1Char('w') + ctl(0) + esc + QLatin1Char('H');
    gPrnBigBoldOn = esc + QLatin1Char('E') + gPrnBigOn;
    gPrnBigBoldOff = gPrnBigOff + esc + QLatin1Char('F');
}

void loadPageSettings()
{
    // From the settings cache, no defaults. Blank or non-numeric values
    // read as 0 rather than stopping the start.
    auto setting = [](const char* code) { return getTuningValue(QString::fromLatin1(code)); };
    auto number = [&setting](const char* code) {
        const double d = std::round(toDouble(setting(code)));
        // Keeps the result within 16 bits: 2.5 rounds to 3, while 40000 gives 0 rather than the
        // nearest limit.
        return d > 32767.0 || d < -32768.0 ? 0 : int(d);
    };
    gTopMargin = number("sytop");
    gHeadLines = QStringList{setting("syhead1").trimmed(),
                             setting("syhead2").trimmed(),
                             setting("syhead3").trimmed(),
                             setting("syhead4").trimmed()};
    gLeftMargin = number("syleft");
    gLinesPerPage = number("synolpp");
}

} // namespace common
