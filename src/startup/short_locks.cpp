#include "startup/short_locks.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/vb/VbError.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <QtGlobal>

#include <algorithm>

namespace first {

int lockWaitLimitMs()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VQ_START_LOCK_WAIT", &ok);
    return ok && seconds >= 0 ? seconds * 1000 : 60000;
}

bool lockTimedOut(const vb::Error& e)
{
    return e.description().contains(QLatin1String("lock timeout"), Qt::CaseInsensitive)
           || e.description().contains(QLatin1String("55P03"));
}

void shortLockWaits(db::Connection& c)
{
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("set local lock_timeout = %1").arg(kShortLockWaitMs));
}

namespace {

// How long a wait reaches the server's deadlock_timeout, past which it ends
// an autovacuum that holds the wait up.
int upkeepWaitMs(db::Connection& c)
{
    int ms = 1000;
    try {
        ms = c.scalar(QStringLiteral("select (date_part('epoch', current_setting('deadlock_timeout')::interval) * 1000)::int"))
                 .toInt();
    } catch (const vb::Error&) {
    }
    return std::clamp(ms, 0, 10000) + kShortLockWaitMs;
}

QString onlyTables(const QStringList& tables)
{
    return QStringLiteral("only ") + tables.join(QStringLiteral(", only "));
}

} // namespace

bool letUpkeepGo(db::Connection& c, const QStringList& tables)
{
    if (c.engine() != db::Engine::Postgres || tables.isEmpty())
        return true;
    try {
        db::Transaction step(c);
        c.execute(QStringLiteral("set local lock_timeout = %1").arg(upkeepWaitMs(c)));
        c.execute(QStringLiteral("lock table %1 in share update exclusive mode").arg(onlyTables(tables)));
        c.execute(QStringLiteral("set local lock_timeout = %1").arg(kShortLockWaitMs));
        step.commit();
        return true;
    } catch (const vb::Error& e) {
        if (!lockTimedOut(e))
            throw;
        return false;
    }
}

void lockTablesBriefly(db::Connection& c, const QStringList& tables, const QString& what, const QStringList& besides)
{
    if (c.engine() != db::Engine::Postgres || (tables.isEmpty() && besides.isEmpty()))
        return;
    struct Take {
        QString table;
        bool whole;
    };
    // Those held open elsewhere first: the first try waits on one of them,
    // before the start holds the tables it changes.
    QList<Take> takes;
    QStringList all;
    for (const QString& t : besides)
        if (!tables.contains(t, Qt::CaseInsensitive) && !all.contains(t, Qt::CaseInsensitive)) {
            takes.append({t, false});
            all << t;
        }
    // A table it changes whole that is held open for writing elsewhere is
    // waited for in share row exclusive mode first, which queues its writes
    // alone: the wait for access exclusive then waits only for its reads.
    QStringList writtenElsewhere;
    for (const QString& t : tables)
        if (!all.contains(t, Qt::CaseInsensitive)) {
            takes.append({t, true});
            all << t;
            if (besides.contains(t, Qt::CaseInsensitive))
                writtenElsewhere << t;
        }
    const auto lockOf = [&](const Take& t, bool nowait) {
        return QStringLiteral("lock table only %1 in %2 mode%3")
            .arg(t.table, t.whole ? QStringLiteral("access exclusive") : QStringLiteral("share row exclusive"),
                 nowait ? QStringLiteral(" nowait") : QString());
    };
    QElapsedTimer waited;
    waited.start();
    LockHolders holders;
    int waitOn = 0;
    // The tables the holder holds, or the one waited for where none was seen.
    const auto tooLong = [&](const QString& waitedFor) {
        if (waited.elapsed() >= lockWaitLimitMs())
            refuseHeld(what, holders.tables().isEmpty() ? waitedFor : QString(), holders);
    };
    // The upkeep let go, or waited out within the limit: it holds no desk.
    while (!letUpkeepGo(c, all)) {
        holders.note(c, all);
        tooLong(all.join(QStringLiteral(", ")));
    }
    // Each try waits for one table, the one found held last, and takes the
    // others only if they are free.
    for (;;) {
        int busy = -1;
        try {
            db::Transaction step(c);
            c.execute(QStringLiteral("set local lock_timeout = %1").arg(kShortLockWaitMs));
            busy = waitOn;
            const Take& first = takes.at(waitOn);
            if (first.whole && writtenElsewhere.contains(first.table, Qt::CaseInsensitive))
                c.execute(lockOf({first.table, false}, false));
            c.execute(lockOf(first, false));
            for (int i = 0; i < takes.size(); ++i) {
                if (i == waitOn)
                    continue;
                busy = i;
                c.execute(lockOf(takes.at(i), true));
            }
            // Held now until the start's end: what it waits for later holds
            // the desks queued behind these meanwhile.
            c.execute(QStringLiteral("set local lock_timeout = %1").arg(kHeldLockWaitMs));
            step.commit();
            return;
        } catch (const vb::Error& e) {
            if (!lockTimedOut(e))
                throw;
        }
        const bool waitedOnIt = busy == waitOn;
        if (busy >= 0)
            waitOn = busy;
        const QString table = takes.at(waitOn).table;
        holders.note(c, {table});
        tooLong(table);
        if (holders.upkeep())
            letUpkeepGo(c, holders.upkeepTables());
        else if (waitedOnIt)
            QThread::msleep(kShortLockWaitMs);
    }
}

QStringList tablesWrittenElsewhere(db::Connection& c)
{
    QStringList out;
    if (c.engine() != db::Engine::Postgres)
        return out;
    try {
        // Every mode above a reader's keeps an index's build (share) off.
        // A table's number is its database's own (a copied database's
        // tables have the same), so only this database's locks count.
        db::Cursor rs(c, QStringLiteral(
                             "select distinct k.relname::text from pg_catalog.pg_locks l "
                             "join pg_catalog.pg_class k on k.oid = l.relation "
                             "where l.granted and l.locktype = 'relation' and l.pid <> pg_backend_pid() "
                             "and l.database = (select oid from pg_catalog.pg_database where datname = current_database()) "
                             "and l.mode not in ('AccessShareLock', 'RowShareLock') and k.relkind in ('r', 'p') "
                             "and k.relnamespace = (select oid from pg_catalog.pg_namespace where nspname = current_schema()) "
                             "and (has_table_privilege(k.oid, 'UPDATE') or has_table_privilege(k.oid, 'DELETE') "
                             "or has_table_privilege(k.oid, 'TRUNCATE')) order by 1"));
        while (rs.next())
            out << rs.value(0).toString();
    } catch (const vb::Error&) {
        out.clear();
    }
    return out;
}

void LockHolders::note(db::Connection& c, const QStringList& tables)
{
    if (c.engine() != db::Engine::Postgres)
        return;
    QStringList lowered;
    for (const QString& t : tables)
        lowered << t.toLower();
    const QString list = QStringLiteral("{%1}").arg(lowered.join(QLatin1Char(',')));
    QHash<int, Holder> now;
    try {
        // Another role's session shows its role and application to this
        // role, not always its transaction's start; the server's own
        // processes (an autovacuum) show their kind alone, or to a role
        // without the server's statistics rights nothing but their process
        // (no role, no kind), and a vacuum its row of the vacuums' progress.
        // A site's set-up gives this role the kinds of the server's own
        // processes through a function of the database's owner.
        const bool kinds =
            c.scalar(QStringLiteral("select exists (select 1 from pg_catalog.pg_proc p join pg_catalog.pg_namespace n "
                                    "on n.oid = p.pronamespace where n.nspname = 'vq_count' and p.proname = 'server_kinds' "
                                    "and p.pronargs = 0 and has_schema_privilege(n.oid, 'USAGE') "
                                    "and has_function_privilege(p.oid, 'EXECUTE'))"))
                .toBool();
        // Only this database's locks: a table's number is its database's own.
        db::Cursor rs(c, QStringLiteral(
                             "select a.pid, coalesce(a.usename::text, ''), coalesce(a.application_name, ''), "
                             "to_char(a.xact_start, 'YYYY-MM-DD HH24:MI:SS'), to_char(now(), 'YYYY-MM-DD HH24:MI:SS'), "
                             "coalesce(a.backend_type, %1, ''), string_agg(distinct k.relname::text, ', '), "
                             "bool_and(l.mode in ('AccessShareLock', 'RowShareLock')), "
                             "exists (select 1 from pg_catalog.pg_stat_progress_vacuum v where v.pid = a.pid) "
                             "from pg_catalog.pg_locks l join pg_catalog.pg_class k on k.oid = l.relation "
                             "join pg_catalog.pg_stat_activity a on a.pid = l.pid %2"
                             "where l.granted and l.locktype = 'relation' and l.pid <> pg_backend_pid() "
                             "and l.database = (select oid from pg_catalog.pg_database where datname = current_database()) "
                             "and k.relnamespace = (select oid from pg_catalog.pg_namespace where nspname = current_schema()) "
                             "and (cardinality(?::text[]) = 0 or k.relname::text = any(?::text[])) "
                             "group by a.pid, a.usename, a.application_name, a.xact_start, a.backend_type%3")
                             .arg(kinds ? QStringLiteral("s.kind") : QStringLiteral("null"),
                                  kinds ? QStringLiteral("left join vq_count.server_kinds() s on s.pid = a.pid ") : QString(),
                                  kinds ? QStringLiteral(", s.kind") : QString()),
                     {list, list});
        while (rs.next()) {
            Holder h{rs.value(1).toString(), rs.value(2).toString(), rs.value(3).toString(), rs.value(4).toString(),
                     rs.value(5).toString(), rs.value(6).toString(), rs.value(0).toInt(), rs.value(7).toBool(),
                     rs.value(8).toBool()};
            now.insert(h.pid, h);
        }
    } catch (const vb::Error&) {
        return;
    }
    noteSeen(now);
}

void LockHolders::noteSeen(const Seen& seen)
{
    QHash<int, Holder> now;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        Holder h = it.value();
        h.pid = it.key();
        // A session seen at every try keeps the moment it was first seen.
        if (const auto was = m_seen.constFind(h.pid); was != m_seen.constEnd())
            h.firstSeen = was->firstSeen;
        now.insert(h.pid, h);
    }
    // Those holding at every try so far: the one that keeps the start waiting.
    if (m_tries > 0)
        for (auto it = now.begin(); it != now.end();)
            it = m_seen.contains(it.key()) ? std::next(it) : now.erase(it);
    if (!now.isEmpty() || m_tries == 0)
        m_seen = now;
    ++m_tries;
}

const LockHolders::Holder* LockHolders::held() const
{
    // The longest in its transaction, where the server shows it.
    const Holder* pick = nullptr;
    for (const Holder& h : m_seen)
        if (!pick || (!h.since.isEmpty() && (pick->since.isEmpty() || h.since < pick->since)))
            pick = &h;
    return pick;
}

namespace {

// The server's own vacuum: an autovacuum by its kind, or, to a role that
// sees neither kind nor role of the server's processes, a process of no
// role that is vacuuming (a session of a role shows its role to every role).
bool isUpkeep(const LockHolders::Holder& h)
{
    return h.kind == QLatin1String("autovacuum worker") || (h.kind.isEmpty() && h.role.isEmpty() && h.vacuuming);
}

// A process of the server's own (no client's session), by what the role sees.
bool isServerProcess(const LockHolders::Holder& h)
{
    return h.role.isEmpty() && h.kind != QLatin1String("client backend");
}

} // namespace

bool LockHolders::upkeep() const
{
    const Holder* h = held();
    return h && isUpkeep(*h);
}

bool LockHolders::readsOnly() const
{
    const Holder* h = held();
    return h && h->readsOnly;
}

QStringList LockHolders::upkeepTables() const
{
    QStringList out;
    for (const Holder& h : m_seen)
        if (isUpkeep(h))
            out << h.tables.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    out.removeDuplicates();
    return out;
}

QString LockHolders::tables() const
{
    const Holder* h = held();
    return h ? h->tables : QString();
}

QString LockHolders::described() const
{
    const Holder* pick = held();
    if (!pick)
        return QString();
    const QString since = pick->since.isEmpty() ? QStringLiteral("at least %1").arg(pick->firstSeen) : pick->since;
    if (upkeep())
        return QStringLiteral("the server's own upkeep (autovacuum, server process %1, since %2)").arg(pick->pid).arg(since);
    if (isServerProcess(*pick) && !pick->kind.isEmpty())
        return QStringLiteral("the server's own process \"%1\" (server process %2, since %3)").arg(pick->kind).arg(pick->pid).arg(since);
    if (isServerProcess(*pick))
        return QStringLiteral("a process of the server's own, of a kind VQ Store's role may not see (server process %1, "
                              "since %2)")
            .arg(pick->pid)
            .arg(since);
    QString who = pick->role.isEmpty() ? QStringLiteral("a session") : QStringLiteral("a session of the role %1").arg(pick->role);
    if (!pick->application.isEmpty())
        who += QStringLiteral(" (application \"%1\")").arg(pick->application);
    return who + QStringLiteral(", server process %1, in a transaction since %2").arg(pick->pid).arg(since);
}

QString LockHolders::advice() const
{
    const Holder* pick = held();
    if (upkeep())
        return QStringLiteral("The server gives its vacuum up for a change only when it may, never when the vacuum keeps "
                              "the table's transaction numbers from running out (one ended starts again at once): wait "
                              "for the vacuum to finish, then start VQ Store again. It is no session of anyone's to "
                              "end; the server's administrator sees its progress in pg_stat_progress_vacuum.");
    if (pick && isServerProcess(*pick))
        return QStringLiteral("Start VQ Store again once it has finished (the server's administrator can tell what it does).");
    return QStringLiteral("Ask that session to finish (end its transaction), or start VQ Store again later%1.")
        .arg(pick ? QStringLiteral("; the server's administrator may end it with pg_terminate_backend(%1)").arg(pick->pid)
                  : QString());
}

QString lockHolder(db::Connection& c, const QStringList& tables)
{
    LockHolders h;
    h.note(c, tables);
    return h.described();
}

void refuseHeld(const QString& what, const QString& tables, const LockHolders& holders)
{
    const QString named = tables.isEmpty() ? holders.tables() : tables;
    const QString holder = holders.described();
    throw vb::Error(vb::err::OperationNotAllowed,
                    QStringLiteral("%1 was not made: %2 stayed in use by %3 for over %4 s (VQ Store waited in short "
                                   "tries, so the desks could go on meanwhile). Nothing was changed. %5")
                        .arg(what,
                             named.isEmpty()                  ? QStringLiteral("a table it changes")
                             : named.contains(QLatin1Char(',')) ? QStringLiteral("the tables ") + named
                                                                : QStringLiteral("the table ") + named,
                             holder.isEmpty() ? QStringLiteral("another session") : holder)
                        .arg(lockWaitLimitMs() / 1000)
                        .arg(holder.isEmpty() ? QStringLiteral("Ask the sessions using it to finish, or start VQ Store again later.")
                                              : holders.advice()),
                    QStringLiteral("first::lockTablesBriefly"));
}

} // namespace first
