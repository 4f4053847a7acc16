#include "startup/seeding.h"

#include "common/text.h"

#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

namespace first {

namespace {

// Both halves of the advisory key: the program's own number, and the schema
// the tables go in (two stores in two schemas of one server do not wait for
// each other).
const QString kAdvisoryKey = QStringLiteral("22097, hashtext(coalesce(current_schema(), ''))");
// The turn to mend: the program's number again (an upgrade does not count a
// program waiting for it as a desk connected), the schema told apart.
const QString kMendTurnKey = QStringLiteral("22097, hashtext('mend ' || coalesce(current_schema(), ''))");

// A start waiting its turn behind another's that outlasted the wait is told
// so in the program's words, never by the server's cancelling words.
[[noreturn]] void turnNotCome(db::Connection& conn, const vb::Error& e)
{
    QString who;
    try {
        who = conn.scalar(QStringLiteral("select a.usename::text || coalesce(' (application \"' || nullif(a.application_name, "
                                         "'') || '\")', '') from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                                         "where l.locktype = 'advisory' and l.granted and l.classid = 22097 and l.pid <> "
                                         "pg_backend_pid() and l.mode = 'ExclusiveLock' order by a.backend_start limit 1"))
                  .toString();
    } catch (const vb::Error&) {
    }
    throw vb::Error(e.number(),
                    QStringLiteral("Another start of VQ Store on this database (%1) is bringing it forward or mending "
                                   "it, and this start waited its turn for %2 s without it ending. Nothing was "
                                   "changed by this start. Start VQ Store again once that start is done.")
                        .arg(who.isEmpty() ? QStringLiteral("another desk") : QStringLiteral("a session of the role ") + who)
                        .arg(kBootstrapWaitSeconds),
                    QStringLiteral("first::BootstrapLock"));
}

bool statementTimedOut(const vb::Error& e)
{
    return e.description().contains(QLatin1String("statement timeout"), Qt::CaseInsensitive)
           || e.description().contains(QLatin1String("57014")) || e.detail().contains(QLatin1String("57014"));
}

// Waits for an advisory lock of the start's as LockWait allows.
void waitForTurn(db::Connection& conn, const QString& sql)
{
    const LockWait wait(conn);
    try {
        conn.execute(sql);
    } catch (const vb::Error& e) {
        if (conn.engine() == db::Engine::Postgres && statementTimedOut(e))
            turnNotCome(conn, e);
        throw;
    }
}

} // namespace

LockWait::LockWait(db::Connection& conn) : m_conn(conn), m_long(conn), m_saved(conn.commandTimeout())
{
    if (m_saved < kBootstrapWaitSeconds)
        m_conn.setCommandTimeout(kBootstrapWaitSeconds);
}

LockWait::~LockWait()
{
    try {
        if (m_conn.isOpen() && m_conn.commandTimeout() != m_saved)
            m_conn.setCommandTimeout(m_saved);
    } catch (...) {
    }
}

BootstrapLock::BootstrapLock(db::Connection& conn, Mode mode) : m_conn(conn), m_mode(mode)
{
    if (m_conn.engine() != db::Engine::Postgres)
        return;
    waitForTurn(m_conn, QString::fromLatin1(m_mode == Mode::Reading ? "select pg_advisory_lock_shared(" : "select pg_advisory_lock(")
                            + kAdvisoryKey + QLatin1Char(')'));
    m_advisory = true;
}

BootstrapLock::~BootstrapLock()
{
    m_tx.reset();   // rolls back when not committed
    if (!m_advisory)
        return;
    try {
        m_conn.execute(QString::fromLatin1(m_mode == Mode::Reading ? "select pg_advisory_unlock_shared(" : "select pg_advisory_unlock(")
                       + kAdvisoryKey + QLatin1Char(')'));
    } catch (...) {
        // A lost connection has released it already.
    }
}

MendTurn::MendTurn(db::Connection& conn) : m_conn(conn)
{
    if (m_conn.engine() != db::Engine::Postgres) {
        m_mine = true;
        return;
    }
    m_mine = m_conn.scalar(QStringLiteral("select pg_try_advisory_lock(") + kMendTurnKey + QLatin1Char(')')).toBool();
}

MendTurn::~MendTurn()
{
    if (!m_mine || m_conn.engine() != db::Engine::Postgres)
        return;
    try {
        m_conn.execute(QStringLiteral("select pg_advisory_unlock(") + kMendTurnKey + QLatin1Char(')'));
    } catch (...) {
        // A lost connection has released it already.
    }
}

bool MendTurn::takenElsewhere(db::Connection& conn)
{
    if (conn.engine() != db::Engine::Postgres)
        return false;
    if (!conn.scalar(QStringLiteral("select pg_try_advisory_lock_shared(") + kMendTurnKey + QLatin1Char(')')).toBool())
        return true;
    conn.execute(QStringLiteral("select pg_advisory_unlock_shared(") + kMendTurnKey + QLatin1Char(')'));
    return false;
}

void MendTurn::waitForTheMend()
{
    if (m_mine || m_conn.engine() != db::Engine::Postgres)
        return;
    waitForTurn(m_conn, QStringLiteral("select pg_advisory_lock_shared(") + kMendTurnKey + QLatin1Char(')'));
    m_conn.execute(QStringLiteral("select pg_advisory_unlock_shared(") + kMendTurnKey + QLatin1Char(')'));
}

void BootstrapLock::takeWriteLock()
{
    // Every engine: a start killed half-way leaves the database as it was.
    if (m_tx)
        return;
    const LockWait wait(m_conn);
    m_tx.emplace(m_conn);
}

void BootstrapLock::commit()
{
    if (m_tx)
        m_tx->commit();
    m_tx.reset();
}

SeedTransaction::SeedTransaction(db::Connection& conn) : m_tx(conn)
{
    if (conn.engine() == db::Engine::Postgres) {
        const LockWait wait(conn);
        conn.execute(QStringLiteral("select pg_advisory_xact_lock(") + kAdvisoryKey + QLatin1Char(')'));
    }
}

QString keyOf(const QString& code)
{
    QString k = code.toUpper();
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

QSet<QString> presentKeys(db::Connection& conn, const QString& table, const QString& column)
{
    QSet<QString> keys;
    db::Recordset rs = conn.openRecordset(QStringLiteral("select ") + column + QStringLiteral(" from ") + table,
                                          db::CursorType::ForwardOnly);
    for (; !rs.eof(); rs.moveNext())
        keys.insert(keyOf(common::toText(rs.value(0), QString())));
    return keys;
}

bool keysPresent(db::Connection& conn, const QString& table, const QString& column, const QStringList& keys)
{
    const QSet<QString> present = presentKeys(conn, table, column);
    for (const QString& k : keys)
        if (!present.contains(keyOf(k)))
            return false;
    return true;
}

bool tableIsEmpty(db::Connection& conn, const QString& table)
{
    return common::toDouble(conn.scalar(QStringLiteral("select count(*) from ") + table)) == 0;
}

} // namespace first
