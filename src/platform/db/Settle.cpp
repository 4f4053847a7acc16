#include "platform/db/Settle.h"

#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

namespace db {

void settleLoadedTables(Connection& c, const QStringList& tables)
{
    if (tables.isEmpty() || c.transactionLevel() > 0 || c.engine() == Engine::Odbc)
        return;
    try {
        if (c.engine() == Engine::Postgres) {
            c.execute(QStringLiteral("vacuum (analyze) ") + tables.join(QStringLiteral(", ")));
        } else {
            for (const QString& t : tables)
                c.execute(QStringLiteral("analyze ") + t);
        }
    } catch (const vb::Error&) {
        // The load itself is committed; the server's autovacuum settles the
        // tables in its own time.
    }
}

} // namespace db
