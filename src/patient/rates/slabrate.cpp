/*
 * Prices a service by its duration, walking the slab rows in order of fromhr and adding up their
 * charges. A panel's list is tried first; if it yields zero, the function calls itself with no
 * panel to use the general list. The day limit is applied last, with a message to the user.
 */
#include "patient/rates/slabrate.h"

#include "patient/rates/rateread.h"
#include "platform/ui/Dialogs.h"

namespace vqCOMMON {

using namespace detail;

double getSlabRate(const QString& serviceCode, double duration, const QString& panelCode, qint16& slabRateKind,
                   bool applyDayMax)
{
    const bool general = isBlank(panelCode);
    db::Recordset rs = general
        ? rateQuery(QStringLiteral("select * from vq_slabratelist where icode = ? order by fromhr"), {serviceCode})
        : rateQuery(QStringLiteral("select * from vq_Panelslabratelist where icode = ? and panel = ? order by fromhr"),
                    {serviceCode, panelCode.trimmed()});
    if (slabRateKind == 0)
        slabRateKind = 1;
    // Any kind other than 1 or 2 reads the subminor column.
    const char* rateColumn = slabRateKind == 1 ? "rateperhr" : slabRateKind == 2 ? "minorrateperhr" : "subminorrateperhr";
    double total = 0;
    // Taken before the loop moves off the first row; 0 means no limit.
    const double cap = rs.eof() ? 0 : numberOf(rs, "DayMaxRate");
    for (; !rs.eof(); rs.moveNext()) {
        const bool perUnit = upperText(rs.value(QStringLiteral("isFix"))) == QLatin1String("N");
        const double rate = numberOf(rs, rateColumn);
        const double from = numberOf(rs, "fromhr");
        // A duration equal to tohr counts as past the slab, not inside it.
        if (numberOf(rs, "tohr") > duration) {
            // Rows are sorted by fromhr, so no later slab can be reached either.
            if (duration <= from)
                break;
            const double units = numberOf(rs, "units");
            // A fixed slab is charged whole once entered; a per-unit slab from 2 to 6 with units 2
            // and rate 100 gives 1.5 units for a duration of 5, rounded up to 2, so 200. Zero
            // units add nothing and avoid a division by zero.
            if (!perUnit)
                total += rate;
            else if (units > 0)
                total += common::roundUp((duration - from) / units) * rate;
        } else if (!perUnit) {
            total += rate;
        }
    }
    // The blank panel makes the inner call general, so it cannot recurse again.
    if (total == 0 && !general)
        total = getSlabRate(serviceCode, duration, QString(), slabRateKind, applyDayMax);
    if (applyDayMax && cap != 0 && cap < total) {
        ui::dialogs().msgBox(QStringLiteral("Calculated Rate( ") + QString::number(total, 'g', 15)
                                 + QStringLiteral(" ) Is Greater Than Max Rate ( ") + QString::number(cap, 'g', 15)
                                 + QStringLiteral(" ) In a Day"),
                             ui::MsgButtons::OK);
        return cap;
    }
    return total;
}

} // namespace vqCOMMON
