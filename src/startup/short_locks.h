#pragma once
// PostgreSQL: the locks a start that changes the store takes on the tables
// the desks use wait one short try at a time. A desk's statement queued
// behind a try waits no longer than the try; between tries the start holds
// nothing a desk needs. A session holding a table past the limit has the
// start refused whole, in the program's words, naming that session.
#include <QHash>
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace vb { class Error; }

namespace first {

// One try's wait for a lock, in ms.
inline constexpr int kShortLockWaitMs = 500;

// Once the start holds the tables it changes, a later lock of its
// transaction waits no longer than this, in ms: a desk queued behind a table
// the start holds waits for the start's own work and this wait, never a
// whole try on top. A wait past it rolls the start back whole, and the next
// takes what held it first, holding nothing meanwhile.
inline constexpr int kHeldLockWaitMs = 100;

// How long a start waits in short tries for a table held by another session
// before it is refused: a minute, or VQ_START_LOCK_WAIT seconds.
int lockWaitLimitMs();

// The failure is a lock wait past its short try.
bool lockTimedOut(const vb::Error& e);

// Inside the start's transaction: every later lock waits one short try.
void shortLockWaits(db::Connection& c);

// Takes `tables` (their own rows only, not their heirs') in access
// exclusive mode, and `besides` (tables the change only builds on: an
// index, a trigger) in share row exclusive mode, in short tries under a
// savepoint, until the limit; past it, refuses with `what` (the change that
// waited) and the session holding them. First the server's own upkeep of
// them is let go (see letUpkeepGo), and each try waits on one table alone,
// taking the others only where they are free at once: no desk waits on a
// table the start holds while it waits for another. A wait for share row
// exclusive queues the table's writes alone, never a read; one for access
// exclusive queues its reads too, for the try: a table in both lists (held
// open for writing elsewhere) is waited for in share row exclusive mode
// first, then in access exclusive mode, which then waits for reads alone.
// Later locks of the transaction wait kHeldLockWaitMs.
void lockTablesBriefly(db::Connection& c, const QStringList& tables, const QString& what,
                       const QStringList& besides = {});

// The tables of the store's schema that other sessions hold open for
// writing (a save left open, or any lock that keeps an index's build off),
// of those this role may lock: a start takes them before the ledger, or its
// build would wait for them holding the ledger.
QStringList tablesWrittenElsewhere(db::Connection& c);

// The server's own upkeep of `tables` (an autovacuum) gives way to a change
// of them only when the change has waited the server's deadlock_timeout: a
// short try never does. Waits for a lock that conflicts with the upkeep and
// with no desk's work, long enough for the server to end the upkeep (one
// that keeps a table from its transaction numbers' wraparound is not
// ended, and waits out); the lock is kept inside a transaction, so that no
// upkeep begins again before the change. False when it still holds them.
bool letUpkeepGo(db::Connection& c, const QStringList& tables);

// The other sessions holding a lock on one of `tables` (any table of the
// store's schema when empty), noted at each try: the one seen at every try
// is the one the start waits for (a desk's save comes and goes).
class LockHolders {
public:
    void note(db::Connection& c, const QStringList& tables = {});
    // Its role, application and since when; or the server's own process;
    // empty when none was seen.
    QString described() const;
    // What the site can do about it.
    QString advice() const;
    // The tables it holds; empty when none was seen.
    QString tables() const;
    // It is the server's own upkeep (an autovacuum).
    bool upkeep() const;
    // It holds its tables only as a reader does (a read, rows locked for a
    // save): only a change of a table whole waits for it.
    bool readsOnly() const;
    QStringList upkeepTables() const;

    // A holder as the role sees it (empty where the server hides it).
    struct Holder {
        QString role, application, since, firstSeen, kind, tables;
        int pid = 0;
        bool readsOnly = false;
        bool vacuuming = false;   // in the server's list of vacuums going on
    };
    // The holders seen at one try, by server process, as note() reads them.
    using Seen = QHash<int, Holder>;
    void noteSeen(const Seen& seen);

private:
    const Holder* held() const;
    QHash<int, Holder> m_seen;
    int m_tries = 0;
};

// LockHolders noted once.
QString lockHolder(db::Connection& c, const QStringList& tables = {});

// The refusal of `what` (the change, as the clerk knows it), `tables` held
// past the limit by `holders`' session (the tables it holds when empty).
[[noreturn]] void refuseHeld(const QString& what, const QString& tables, const LockHolders& holders);

} // namespace first
