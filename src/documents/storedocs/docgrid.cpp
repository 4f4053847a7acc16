/*
 * Turns dates and figures into grid text and back, and works out line amounts. Dates go through
 * the English locale both ways, so readDate understands what dateText wrote on any machine.
 */
#include "documents/storedocs/docgrid.h"

#include "common/amounts.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Rounding.h"

#include <QLocale>

namespace storedocs {

QString dateText(const QDateTime& d)
{
    return QLocale(QLocale::English).toString(d.date(), kDateFormat);
}

QDateTime readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return vb::zeroDateTime();
    const QDate d = QLocale(QLocale::English).toDate(t, kDateFormat);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : vb::zeroDateTime();
}

QString plainNumber(double v)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives 0.3.
    return QString::number(v, 'g', 15);
}

double lineAmount(double qty, double rate)
{
    return vb::roundHalfUp(qty * common::rateAsShown(rate), 2);
}

} // namespace storedocs
