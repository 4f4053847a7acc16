/*
 * Turns a form's bill head into a plain row; without a value box its text is empty.
 */
#include "billing/billrecords.h"

#include <QLineEdit>

namespace billing {

BillHeadRow headRowOf(const billhd& h)
{
    BillHeadRow r;
    r.code = h.code;
    r.nam = h.nam;
    r.typ = h.typ;
    r.drcr = h.drcr;
    r.vcode = h.vcode;
    r.perc = h.perc == QLatin1String("Y");
    r.valueText = h.cntVal ? h.cntVal->text() : QString();
    return r;
}

} // namespace billing
