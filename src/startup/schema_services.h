#pragma once
// The hospital's service master SERVICE, its two log tables and two companions.

namespace vqCOMMON {

void createServiceTable();

} // namespace vqCOMMON
