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

} // namespace db
