#pragma once
// The hospital's rate, discount and patient-balance tables, and the party
// rate tables of the accounts base: read by the patient issue, the cash sale
// and the party rate. A store running alone gets them empty, with the
// columns this program reads and writes; a hospital database keeps its own.
#include "startup/schema_standalone.h"

#include <QList>

namespace first {

// Those tables for the current gDbType; part of standaloneTables().
QList<StandaloneTable> hospitalTables();

} // namespace first
