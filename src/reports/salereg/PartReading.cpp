/*
 * Cuts a period into parts of whole days, sized by the rows the previous part brought, and runs
 * the reading step from a timer until it reports the end or fails.
 */
#include "reports/salereg/PartReading.h"

#include "common/errorlog.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QTimer>
#include <cmath>

namespace reports {

QDateTime DayParts::partEnd(int want) const
{
    if (want == INT_MAX)
        return end;
    // At 40 rows a day, 100 wanted rows take ceil(2.5) = 3 days. Without a rate, days decides.
    const int wantDays = rowsPerDay > 0 ? int(std::ceil(want / rowsPerDay)) : days;
    return qMin(end, QDateTime(next.date().addDays(qBound(1, wantDays, 366)), QTime(0, 0)));
}

void DayParts::passed(const QDateTime& to, int n)
{
    const double spanDays = qMax(1.0, double(next.daysTo(to)));
    rowsPerDay = n > 0 ? n / spanDays : 0;
    // Empty parts double the reach, 1, 2, 4 days, up to 366; a part with rows resets it to 1.
    days = n > 0 ? 1 : qMin(366, 2 * days);
    next = to;
}

PartReader::PartReader(QObject* owner, const QString& where, std::function<bool()> step)
    : m_timer(new QTimer(owner))
    , m_where(where)
    , m_step(std::move(step))
{
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { turn(); });
}

void PartReader::start(int pauseMs)
{
    m_timer->start(pauseMs);
}

void PartReader::stop()
{
    m_timer->stop();
}

bool PartReader::active() const
{
    return m_timer->isActive();
}

void PartReader::turn()
{
    // Only the first turn waits for the pause.
    m_timer->setInterval(0);
    try {
        if (!m_step())
            m_timer->stop();
    } catch (const vb::Error& e) {
        m_timer->stop();
        ui::dialogs().msgBox(e.description());
        common::logCaughtError(e, 0, m_where, false);
    }
}

} // namespace reports
