#pragma once
// The ledger master CLIENT and its lock dates CLIENTLOCK.
#include "startup/schema_build.h"

namespace cmnform {

// CLIENT and CLIENTLOCK with their column lists, in build order.
QList<first::SchemaStep> clientTables();
void createClientTable();

} // namespace cmnform
