/*
 * Reads from the PostgreSQL catalogs where the server's set-up falls short of this release and
 * words each shortfall for the user. One query brings the facts in a single row; olderSetUp goes
 * through its columns by position and collects phrases, judging the ledger guard by the comment
 * that readLedgerGuardMark parses. refuseOnOlderSetUp joins the phrases into one vb::Error, so an
 * empty list lets the caller go on. Each call asks the server again, and nothing there is changed.
 */
#include "common/serversetup.h"

#include "common/readonlyquery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>

namespace common {

LedgerGuardMark readLedgerGuardMark(const QString& comment)
{
    // The whole comment must match. "vq ledger guard 3, set up for store version 41" gives guard 3
    // and version 41; "vq ledger guard 3" alone gives version 0, as toInt of an empty capture is
    // 0. Six digits at most keep toInt within range.
    static const QRegularExpression mark(
        QStringLiteral("^vq ledger guard (\\d{1,6})(?:, set up for store version (\\d{1,6}))?$"));
    const QRegularExpressionMatch m = mark.match(comment);
    LedgerGuardMark r;
    if (!m.hasMatch())
        return r;
    r.read = true;
    r.guard = m.captured(1).toInt();
    r.storeVersion = m.captured(2).toInt();
    return r;
}

// The phrases carry no capital or full stop because they are joined inside one sentence. An empty
// list means nothing was found, but also another engine, a superuser session or a failed query.
QStringList olderSetUp(db::Connection& conn, bool* readerThere)
{
    // Cleared before any early return, so false can also mean that the role was never looked up.
    if (readerThere)
        *readerThere = false;
    if (conn.engine() != db::Engine::Postgres)
        return {};
    QStringList older;
    // The values read below go by the order of the select list, and the binds by the order of the
    // "?" marks; a column added in the middle shifts every later index. Role, database, trigger
    // and table names are unique where they are looked up, so there is at most one row.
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
            "(select e.evtenabled::text from pg_event_trigger e where e.evtname = 'vq_ledger_ddl_guard'), "
            "(select obj_description(e.evtfoid, 'pg_proc') from pg_event_trigger e "
            "where e.evtname = 'vq_ledger_ddl_guard'), "
            "(select c.relkind::text from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname = "
            "'vq_count' and c.relname = 'schema_changes'), "
            "(select not has_table_privilege(session_user, c.oid, 'SELECT') from pg_class c join pg_namespace n on "
            "n.oid = c.relnamespace where n.nspname = 'vq_count' and c.relname = 'schema_change_log') "
            "from pg_roles r, pg_database d where r.rolname = session_user and d.datname = current_database()"),
            db::CursorType::Static, db::LockType::ReadOnly, {kReaderRole, kConsoleRole, kReaderRole});
        if (rs.eof() || rs.value(1).toBool())
            return {};
        const QString role = rs.value(0).toString();
        const bool deskOwnsDatabase = rs.value(2).toBool();
        if (deskOwnsDatabase)
            older << QStringLiteral("the database %1 still belongs to the desks' role \"%2\", which can therefore drop it")
                         .arg(conn.params().database, role);
        const bool reader = rs.value(3).toBool();
        if (readerThere)
            *readerThere = reader;
        // Stands outside the block below, so a missing reader is reported however the database was
        // laid out.
        if (!reader)
            older << QStringLiteral("there is no reader role \"%1\", so typed and stored SQL (the SQL console, label "
                                    "data, report queries) cannot run")
                         .arg(kReaderRole);
        // A database laid out otherwise (by hand) is its administrator's.
        if (deskOwnsDatabase || rs.value(5).toBool()) {
            if (!rs.value(4).toBool())
                older << QStringLiteral("there is no console role \"%1\" (nor its password file %2), so the unlocked "
                                        "SQL console cannot run")
                             .arg(kConsoleRole, kConsolePasswordFile);
            // With no reader role the join finds no row and this is false, so a missing reader is
            // not reported a second time here.
            if (rs.value(6).toBool())
                older << QStringLiteral("the reader role \"%1\" may still call pg_terminate_backend and "
                                        "pg_cancel_backend, so typed and stored SQL (the SQL console, label data, "
                                        "report queries) is refused")
                             .arg(kReaderRole);
            // Null, read as empty, when the trigger does not exist; "D" is a disabled one. Only
            // "O", the ordinary enabled state, with a readable mark of at least kCountLogGuard
            // passes without a phrase.
            const QString enabled = rs.value(7).toString();
            // A later release's guard is no older one: that release's
            // set-up made it, and an earlier set-up leaves it as it is.
            const LedgerGuardMark mark = readLedgerGuardMark(rs.value(8).toString());
            if (enabled.isEmpty() || enabled == QLatin1String("D"))
                older << QStringLiteral("the stock ledger has no guard, so anyone's trigger or rule may be put on it "
                                        "and its balances");
            else if (enabled != QLatin1String("O") || !mark.read || mark.guard < kCountLogGuard)
                older << QStringLiteral("the stock ledger's guard is an earlier one, which admits triggers and rules "
                                        "elsewhere that write the ledger, its balances or the items' balances, "
                                        "unique keys on them that refuse saves, row security on them, and operators "
                                        "over VQ Store's text that its statements could pick up");
            // The set-up of the release before this one: its guard is this
            // one's, its count of the schema's changes is not.
            if (rs.value(9).toString() == QLatin1String("r"))
                older << QStringLiteral("the count of the schema's changes is an earlier one, a single row that every "
                                        "change of the schema moves, so that each change of the schema (a start that "
                                        "brings the store forward among them) waits for any other session's open one");
            // Null when the log table does not exist, which reads as false: only a log that is
            // there and closed to the role is reported.
            if (rs.value(10).toBool())
                older << QStringLiteral("the desks' role \"%1\" may not read the set-up's log of the schema's changes, "
                                        "so pg_dump as \"%1\" (scripts/backup, the nightly backup) stops at it")
                             .arg(role);
        }
    } catch (const vb::Error&) {
        // What cannot be read is no reason to stop the start, nor typed SQL.
        return {};
    }
    return older;
}

void refuseOnOlderSetUp(db::Connection& conn, const QString& what, const QString& source)
{
    // A failed catalog query yields an empty list too, so it does not refuse the work.
    const QStringList older = olderSetUp(conn);
    if (older.isEmpty())
        return;
    throw vb::Error(vb::err::DbFailure,
                    QStringLiteral("%1 runs nothing on this server until its set-up is brought forward to this "
                                   "release's: %2. Nothing was run. %3")
                        .arg(what, older.join(QStringLiteral("; ")), setUpAgainStep()),
                    source);
}

} // namespace common
