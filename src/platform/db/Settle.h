#pragma once
// Tables just loaded or rewritten in bulk, settled before the desks use them.
#include <QStringList>

namespace db {

class Connection;

// On PostgreSQL a bulk load leaves no page of a table marked all-visible and
// its statistics behind: the first saves then read table pages where an
// index alone would serve (a 10-line sale several times slower) until
// autovacuum comes round. The tables are vacuumed and analysed at once,
// outside any transaction. Inside an open transaction nothing is done (the
// load is not committed yet); a vacuum refused (another role owns the table)
// is left to autovacuum. On SQLite only the statistics are taken.
void settleLoadedTables(Connection& c, const QStringList& tables);

// SQLite plans by guesses where a table has no statistics (a store filled
// by its own saves never has any), and its guesses seek a stock's lines by
// the store alone. At start each table of some size that has indexes and
// no statistics is analysed, a bounded sample of each index (a closing
// connection takes SQLite's own advice for the tables it used). Outside a
// transaction only; a database another desk is writing is left for later.
void takeMissingStatistics(Connection& c);

} // namespace db
