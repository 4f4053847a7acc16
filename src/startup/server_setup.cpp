/*
 * Builds the text that tells a user what is out of date in the PostgreSQL set-up of a store, and
 * the mark that ties a ledger guard to a release. The notice joins two separate findings, one
 * about the server and one about this desk's own folder. Neither finding stops the start.
 */
#include "startup/server_setup.h"

#include "startup/schema_version.h"

#include "common/readonlyquery.h"
#include "common/serversetup.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QStringList>

namespace first {

QString ledgerGuardMark()
{
    // Raising either number changes the mark, so a new schema version alone gives a new mark even
    // when the guard stays the same.
    return QStringLiteral("vq ledger guard %1, set up for store version %2").arg(common::kLedgerGuard).arg(kSchemaVersion);
}

QString serverSetUpNotice(db::Connection& conn)
{
    if (conn.engine() != db::Engine::Postgres)
        return QString();
    // Stays false unless the call below sets it, and then the desk's password is not looked for.
    bool readerThere = false;
    const QStringList older = common::olderSetUp(conn, &readerThere);
    QString deskProblem;
    if (readerThere) {
        try {
            // Only a null string counts as missing; an empty one that is not null raises no
            // notice.
            if (common::readerPassword().isNull())
                deskProblem = QStringLiteral("This desk's program folder %1 has no %2, the password of the reader role "
                                             "\"%3\": typed and stored SQL (the SQL console, label data, report "
                                             "queries) cannot run here until it is copied there from the program "
                                             "folder where scripts/pg-setup ran (README: \"Many workstations on "
                                             "PostgreSQL\").")
                                  .arg(QDir::toNativeSeparators(sys::programFolder()), common::kReaderPasswordFile,
                                       common::kReaderRole);
        } catch (const vb::Error& e) {
            // A failed read of the password becomes part of the notice instead of ending the
            // start.
            deskProblem = e.description();
        }
    }
    QStringList parts;
    if (!older.isEmpty())
        parts << QStringLiteral("The server's set-up of this store is older than this release: %1. VQ Store works on "
                                "as it is; to bring the roles, their rights and the ledger's guard forward, run "
                                "scripts/pg-setup on the server again (README: \"Upgrades\").")
                     .arg(older.join(QStringLiteral("; ")));
    if (!deskProblem.isEmpty())
        parts << deskProblem;
    // With no findings the join gives an empty string, which means nothing to report.
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace first
