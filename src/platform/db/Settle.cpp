#include "platform/db/Settle.h"

#include "platform/db/Connection.h"
#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <sqlite3.h>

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

void takeMissingStatistics(Connection& c)
{
    if (c.engine() != Engine::Sqlite || c.transactionLevel() > 0)
        return;
    // Tables smaller than this are planned well enough by guesses.
    constexpr int kRows = 1000;
    try {
        const bool stats =
            c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'sqlite_stat1'")).toInt() > 0;
        QStringList unanalyzed;
        for (Recordset rs = c.openRecordset(
                 QStringLiteral("select distinct t.name from sqlite_master t join sqlite_master i on i.type = 'index' and "
                                "i.tbl_name = t.name where t.type = 'table' and t.name not like 'sqlite%'")
                 + (stats ? QStringLiteral(" and lower(t.name) not in (select lower(tbl) from sqlite_stat1)") : QString()));
             !rs.eof(); rs.moveNext())
            unanalyzed << rs.value(0).toString();
        QStringList big;
        for (const QString& t : std::as_const(unanalyzed)) {
            const QString quoted = QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            if (c.scalar(QStringLiteral("select count(*) from (select 1 from %1 limit %2)").arg(quoted).arg(kRows)).toInt() >= kRows)
                big << quoted;
        }
        // The statistics' table is made here even when nothing is big yet:
        // making it moves the schema's version, which must not happen later
        // at a connection's close, after a start recorded the version at
        // which it found the kept balances right.
        if (big.isEmpty() && stats)
            return;
        // A desk saving meanwhile is not waited for: the start goes on.
        sqlite3* h = c.sqliteHandle();
        detail::waitForWriter(h, 0);
        const auto restore = [&] {
            try {
                c.execute(QStringLiteral("pragma analysis_limit=0"));
            } catch (const vb::Error&) {
            }
            detail::waitForWriter(h, c.commandTimeout() * 1000);
        };
        try {
            c.execute(QStringLiteral("pragma analysis_limit=1000"));
            if (!stats)
                c.execute(QStringLiteral("analyze sqlite_master"));
            for (const QString& t : std::as_const(big))
                c.execute(QStringLiteral("analyze ") + t);
        } catch (const vb::Error&) {
            restore();
            throw;
        }
        restore();
    } catch (const vb::Error&) {
        // Busy or refused: the planner keeps its guesses until a later start.
    }
}

} // namespace db
