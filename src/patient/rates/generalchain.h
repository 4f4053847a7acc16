#pragma once
// The general chain of the service rates, for a service the panel stage left
// unpriced: class rates of the hospital's own lists, the department
// percentages, the out-patient class and visit-type consultant rates, and
// the closing step that always ends the chain.
#include "patient/rates/servicerate.h"

#include <optional>

namespace vqCOMMON::detail {

std::optional<double> generalClassRatesStep(ServiceRateArgs& a, RateWork& w);
// Always gives the result.
std::optional<double> lastStagesStep(ServiceRateArgs& a, RateWork& w);

} // namespace vqCOMMON::detail
