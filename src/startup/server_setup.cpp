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
        // Whether scripts/pg-setup of any release laid the database out (it
        // takes the advisory locks from PUBLIC, or left the database the
        // desks' role's), and what a later release's adds.
        db::Recordset rs = conn.openRecordset(QStringLiteral(
            "select session_user, r.rolsuper, pg_get_userbyid(d.datdba) = session_user, "
            "exists (select 1 from pg_roles where rolname = ?), "
            "exists (select 1 from pg_roles where rolname = ?), "
            "exists (select 1 from pg_proc p where p.oid = 'pg_catalog.pg_advisory_lock(bigint)'::regprocedure and "
            "p.proacl is not null and not exists (select 1 from aclexplode(p.proacl) a where a.grantee = 0 and "
            "a.privilege_type = 'EXECUTE')), "
            "exists (select 1 from pg_proc p, pg_roles rr where rr.rolname = ? and p.pronamespace = "
            "'pg_catalog'::regnamespace and p.proname in ('pg_terminate_backend', 'pg_cancel_backend') and "
            "has_function_privilege(rr.oid, p.oid, 'EXECUTE')), "
            "(select concat(e.evtenabled, '|', obj_description(e.evtfoid, 'pg_proc')) from pg_event_trigger e "
            "where e.evtname = 'vq_ledger_ddl_guard') "
            "from pg_roles r, pg_database d where r.rolname = session_user and d.datname = current_database()"),
            db::CursorType::Static, db::LockType::ReadOnly,
            {common::kReaderRole, common::kConsoleRole, common::kReaderRole});
        if (rs.eof() || rs.value(1).toBool())
            return QString();
        const QString role = rs.value(0).toString();
        const bool deskOwnsDatabase = rs.value(2).toBool();
        if (deskOwnsDatabase)
            older << QStringLiteral("the database %1 still belongs to the desks' role \"%2\", which can therefore drop it")
                         .arg(conn.params().database, role);
        readerThere = rs.value(3).toBool();
        if (!readerThere)
            older << QStringLiteral("there is no reader role \"%1\", so typed and stored SQL (the SQL console, label "
                                    "data, report queries) cannot run")
                         .arg(common::kReaderRole);
        // A database laid out otherwise (by hand) is its administrator's.
        if (deskOwnsDatabase || rs.value(5).toBool()) {
            if (!rs.value(4).toBool())
                older << QStringLiteral("there is no console role \"%1\" (nor its password file %2), so the unlocked "
                                        "SQL console cannot run")
                             .arg(common::kConsoleRole, common::kConsolePasswordFile);
            if (rs.value(6).toBool())
                older << QStringLiteral("the reader role \"%1\" may still call pg_terminate_backend and "
                                        "pg_cancel_backend, so typed and stored SQL (the SQL console, label data, "
                                        "report queries) is refused")
                             .arg(common::kReaderRole);
            const QString guard = rs.value(7).toString();
            if (guard.isEmpty() || guard.startsWith(QLatin1Char('D')))
                older << QStringLiteral("the stock ledger has no guard, so anyone's trigger or rule may be put on it "
                                        "and its balances");
            else if (guard != QLatin1String("O|") + QLatin1String(kLedgerGuardMark))
                older << QStringLiteral("the stock ledger's guard is an earlier one, which admits triggers and rules "
                                        "elsewhere that write the ledger, its balances or the items' balances, "
                                        "unique keys on them that refuse saves, row security on them, and operators "
                                        "over VQ Store's text that its statements could pick up");
        }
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
                                "as it is; to bring the roles, their rights and the ledger's guard forward, run "
                                "scripts/pg-setup on the server again (README: \"Upgrades\").")
                     .arg(older.join(QStringLiteral("; ")));
    if (!deskProblem.isEmpty())
        parts << deskProblem;
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace first
