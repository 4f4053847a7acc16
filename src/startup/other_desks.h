#pragma once
// An upgrade of the store runs alone: a desk of the earlier release left
// running while the schema and the ledger's triggers change would go on
// writing as it did (its balance writer and the new triggers both moving
// every save), so the upgrade starts only when no other desk is connected.
#include <QString>

namespace db { class Connection; }

namespace first {

// Refuses an upgrade from `from` (an earlier schema version) to this
// program's while another desk may be connected, having changed nothing.
// PostgreSQL: any other session of the database (the reader role's, this
// program's starts waiting on the store's bootstrap lock and this release's
// sessions of another schema, named so, aside). SQLite: another program with
// the file open.
void requireNoOtherDesks(db::Connection& c, int from);

// The name this session carries (db::sessionNameFor: the program, the
// schema it works in and the store version, unless the connection file
// names it), so an upgrade tells another store's desks from its own.
QString sessionName(db::Connection& c);

} // namespace first
