#pragma once
// The hospital's service master SERVICE, its two log tables and two companions.
#include "startup/schema_build.h"

namespace vqCOMMON {

// The five tables with their column lists, in build order.
QList<first::SchemaStep> serviceTables();
void createServiceTable();

} // namespace vqCOMMON
