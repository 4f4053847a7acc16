#pragma once

namespace cmnform {

// Registers the ledger routines and forms by name (called at start-up).
void registerAccounts();

} // namespace cmnform
