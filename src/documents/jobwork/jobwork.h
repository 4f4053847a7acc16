#pragma once
// Job work: stock issued to a job worker ("FI") and received back from one
// ("JR"), kept as store documents of the store document family, with a
// ledger account as the party.
#include "documents/storedocs/storedoc.h"

namespace jobwork {

// The configuration of a job-work code: "FI" the issue, any other code the
// receipt (as given, in capitals).
storedocs::DocKind jobWorkKind(const QString& tc);

} // namespace jobwork
