#include "startup/server_setup.h"

#include "common/readonlyquery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QStringList>

namespace first {

QString serverSetUpNotice(db::Connection& conn)
{
    if (conn.engine() != db::Engine::Postgres)
        return QString();
    QStringList older;
    bool readerThere = false;
    try {
        db::Recordset rs = conn.openRecordset(QStringLiteral(
            "select session_user, r.rolsuper, pg_get_userbyid(d.datdba) = session_user, "
            "exists (select 1 from pg_roles where rolname = ?) "
            "from pg_roles r, pg_database d where r.rolname = session_user and d.datname = current_database()"),
            db::CursorType::Static, db::LockType::ReadOnly, {common::kReaderRole});
        if (rs.eof() || rs.value(1).toBool())
            return QString();
        const QString role = rs.value(0).toString();
        if (rs.value(2).toBool())
            older << QStringLiteral("the database %1 still belongs to the desks' role \"%2\", which can therefore drop it")
                         .arg(conn.params().database, role);
        readerThere = rs.value(3).toBool();
        if (!readerThere)
            older << QStringLiteral("there is no reader role \"%1\", so typed and stored SQL (the SQL console, label "
                                    "data, report queries) cannot run")
                         .arg(common::kReaderRole);
    } catch (const vb::Error&) {
        // What cannot be read is no reason to stop the start.
        return QString();
    }
    QString deskProblem;
    if (readerThere) {
        try {
            if (common::readerPassword().isNull())
                deskProblem = QStringLiteral("This desk's program folder %1 has no %2, the password of the reader role "
                                             "\"%3\": typed and stored SQL (the SQL console, label data, report "
                                             "queries) cannot run here until it is copied there from the program "
                                             "folder where scripts/pg-setup ran (README: \"Many workstations on "
                                             "PostgreSQL\").")
                                  .arg(QDir::toNativeSeparators(sys::programFolder()), common::kReaderPasswordFile,
                                       common::kReaderRole);
        } catch (const vb::Error& e) {
            deskProblem = e.description();
        }
    }
    QStringList parts;
    if (!older.isEmpty())
        parts << QStringLiteral("The server's set-up of this store is older than this release: %1. VQ Store works on "
                                "as it is; to bring the roles and rights forward, run scripts/pg-setup on the server "
                                "again (README: \"Upgrades\").")
                     .arg(older.join(QStringLiteral("; ")));
    if (!deskProblem.isEmpty())
        parts << deskProblem;
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace first
