#pragma once
// The ledger master CLIENT and its lock dates CLIENTLOCK.

namespace cmnform {

void createClientTable();

} // namespace cmnform
