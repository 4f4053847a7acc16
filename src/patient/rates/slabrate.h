#pragma once
// The charge of a service priced by how long it ran, from its slab list.
#include <QString>

namespace vqCOMMON {

// Adds the slabs of the service that the duration reaches (the panel's list,
// else the general list): a fixed slab its rate, a per-unit slab its rate
// per started unit when the duration ends inside it. slabRateKind picks the
// rate column (0 becomes 1 and is written back). With applyDayMax the total
// is capped at the first row's DayMaxRate, and the user told.
double getSlabRate(const QString& serviceCode, double duration, const QString& panelCode, qint16& slabRateKind,
                   bool applyDayMax);

} // namespace vqCOMMON
