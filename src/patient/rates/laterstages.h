#pragma once
// The steps of the service-rate chain after the panel is known, up to the
// panel stage: adjustments, room and package, package inclusion, rate class
// and inclusions, and the panel's own rate.
#include "patient/rates/servicerate.h"

#include <optional>

namespace vqCOMMON::detail {

std::optional<double> adjustmentsStep(ServiceRateArgs& a, RateWork& w);
std::optional<double> roomAndPackageStep(ServiceRateArgs& a, RateWork& w);
std::optional<double> packageInclusionStep(ServiceRateArgs& a, RateWork& w);
std::optional<double> rateClassStep(ServiceRateArgs& a, RateWork& w);
std::optional<double> panelRateStep(ServiceRateArgs& a, RateWork& w);

// Whole minutes between two moments: the minute boundaries passed.
qint64 minutesBetween(const QDateTime& from, const QDateTime& to);

} // namespace vqCOMMON::detail
