#pragma once
#include "session/windownames.h"

namespace cmnform {

// The accounts' own windows (the account ledger, its periods, its graph,
// its choice of transaction codes, the consignee ledger) by every name they
// go by.
const QList<session::WindowName>& accountWindows();

// Registers the ledger routines and forms by name (called at start-up).
void registerAccounts();

} // namespace cmnform
