#pragma once
// The first steps of the service-rate chain, run by getServiceRate in order.
#include "patient/rates/servicerate.h"

#include <optional>

namespace vqCOMMON::detail {

// The service's row, its indoor and critical rates, its date-wise rates and
// the applicable rate lists of the period. Leaves hasService false when the
// service has no row.
void serviceRowStep(ServiceRateArgs& a, RateWork& w);
// Visit-dependent and speciality rates of consultant services; ends the
// chain for an emergency visit rate under "syempref".
std::optional<double> consultantStep(ServiceRateArgs& a, RateWork& w);
// The working panel after the panel's apply-rate-for rules, and its marks.
void panelStep(ServiceRateArgs& a, RateWork& w);

bool taxSettingOn();

} // namespace vqCOMMON::detail
