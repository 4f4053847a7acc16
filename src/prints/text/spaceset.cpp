/*
 * Turns a column's value into its printed cell: the first and second line both go through one
 * routine, which picks the alignment from the column's type and flags, pads to the column width,
 * marks the cell literal and adds the separator.
 */
#include "prints/text/spaceset.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/text.h"
#include "reports/ReportServices.h"

namespace textprint {

QString spaceset::render(QString& value, bool showinstringform, bool caption, bool secondLine)
{
    if (UNDERLINE)
        value = gPrnULStart + value.trimmed() + gPrnULEnd;
    QString cell;
    if (CURRTYPE != QLatin1String("N"))
        cell = common::padL(value, Length);
    else if (caption && !secondLine)
        cell = common::padR(value, Length);
    else if (showinstringform)
        cell = common::padL(value, Length);
    else if (REQDEC)
        cell = common::formatAmount(value, 2, false, showzero, Length, false, true, -1, false, false);
    else
        cell = common::padR(value, Length);
    const QString plain = cell + FILLER;
    const QString text = (cell.isEmpty() ? QString() : reports::literal(cell)) + FILLER;
    // A blank first-line cell goes without the bold codes, while a second-line cell keeps them
    // even when blank.
    if (BOLD && (secondLine || !plain.trimmed().isEmpty()))
        return gPrnSB + text + gPrnEB;
    return text;
}

QString spaceset::runningTotalCell() const
{
    // Left unmarked, unlike other cells, because the evaluator must work this expression out while
    // printing.
    return gPrnSB + QStringLiteral("{'RUNTOT'|r_getval|r_myformat@'%1'|r_padr}").arg(Length) + gPrnEB + FILLER;
}

QString spaceset::RETSTRING(bool showinstringform, bool FORCaptionPurpose)
{
    return render(currval, showinstringform, FORCaptionPurpose, false);
}

QString spaceset::RETSTRINGSecondLine(bool showinstringform)
{
    return render(SecondLine, showinstringform, false, true);
}

}  // namespace textprint
