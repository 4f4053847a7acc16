#include "startup/short_locks.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/vb/VbError.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <QtGlobal>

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

void lockTablesBriefly(db::Connection& c, const QStringList& tables, const QString& what)
{
    if (c.engine() != db::Engine::Postgres || tables.isEmpty())
        return;
    QElapsedTimer waited;
    waited.start();
    LockHolders holders;
    for (;;) {
        try {
            db::Transaction step(c);
            c.execute(QStringLiteral("set local lock_timeout = %1").arg(kShortLockWaitMs));
            c.execute(QStringLiteral("lock table only %1 in access exclusive mode").arg(tables.join(QStringLiteral(", only "))));
            step.commit();
            return;
        } catch (const vb::Error& e) {
            if (!lockTimedOut(e))
                throw;
        }
        holders.note(c, tables);
        if (waited.elapsed() >= lockWaitLimitMs())
            refuseHeld(what, tables.join(QStringLiteral(", ")), holders.described());
        QThread::msleep(kShortLockWaitMs);
    }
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
        // role, not always its transaction's start.
        db::Cursor rs(c, QStringLiteral(
                             "select distinct a.pid, a.usename::text, coalesce(a.application_name, ''), "
                             "to_char(a.xact_start, 'YYYY-MM-DD HH24:MI:SS'), to_char(now(), 'YYYY-MM-DD HH24:MI:SS') "
                             "from pg_catalog.pg_locks l join pg_catalog.pg_class k on k.oid = l.relation "
                             "join pg_catalog.pg_stat_activity a on a.pid = l.pid "
                             "where l.granted and l.locktype = 'relation' and l.pid <> pg_backend_pid() "
                             "and k.relnamespace = (select oid from pg_catalog.pg_namespace where nspname = current_schema()) "
                             "and (cardinality(?::text[]) = 0 or k.relname::text = any(?::text[]))"),
                     {list, list});
        while (rs.next()) {
            Holder h{rs.value(1).toString(), rs.value(2).toString(), rs.value(3).toString(), rs.value(4).toString()};
            const int pid = rs.value(0).toInt();
            // A session seen at every try keeps the moment it was first seen.
            if (const auto was = m_seen.constFind(pid); was != m_seen.constEnd())
                h.firstSeen = was->firstSeen;
            now.insert(pid, h);
        }
    } catch (const vb::Error&) {
        return;
    }
    // Those holding at every try so far: the one that keeps the start waiting.
    if (m_tries > 0)
        for (auto it = now.begin(); it != now.end();)
            it = m_seen.contains(it.key()) ? std::next(it) : now.erase(it);
    if (!now.isEmpty() || m_tries == 0)
        m_seen = now;
    ++m_tries;
}

QString LockHolders::described() const
{
    if (m_seen.isEmpty())
        return QString();
    // The longest in its transaction, where the server shows it.
    const Holder* pick = nullptr;
    for (const Holder& h : m_seen)
        if (!pick || (!h.since.isEmpty() && (pick->since.isEmpty() || h.since < pick->since)))
            pick = &h;
    return QStringLiteral("a session of the role %1%2, in a transaction since %3")
        .arg(pick->role, pick->application.isEmpty() ? QString() : QStringLiteral(" (application \"%1\")").arg(pick->application),
             pick->since.isEmpty() ? QStringLiteral("at least %1").arg(pick->firstSeen) : pick->since);
}

QString lockHolder(db::Connection& c, const QStringList& tables)
{
    LockHolders h;
    h.note(c, tables);
    return h.described();
}

void refuseHeld(const QString& what, const QString& tables, const QString& holder)
{
    throw vb::Error(vb::err::OperationNotAllowed,
                    QStringLiteral("%1 was not made: %2 stayed in use by %3 for over %4 s (VQ Store waited in short "
                                   "tries, so the desks could go on meanwhile). Nothing was changed. Ask that session "
                                   "to finish (end its transaction), or start VQ Store again later.")
                        .arg(what,
                             tables.isEmpty()                 ? QStringLiteral("a table it changes")
                             : tables.contains(QLatin1Char(',')) ? QStringLiteral("the tables ") + tables
                                                                 : QStringLiteral("the table ") + tables,
                             holder.isEmpty() ? QStringLiteral("another session") : holder)
                        .arg(lockWaitLimitMs() / 1000),
                    QStringLiteral("first::lockTablesBriefly"));
}

} // namespace first
