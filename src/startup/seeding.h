#pragma once
// What keeps programs that start together on one database from building and
// seeding it twice: the bootstrap lock, the seed transaction and the reads
// that tell whether a seed is there.
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/Connection.h"

namespace first {

// How long a start waits for another program's bootstrap, in seconds.
inline constexpr int kBootstrapWaitSeconds = 180;

// Raises the command timeout while a lock of the start is waited for;
// another program's bootstrap of a new database may take longer than one
// statement should.
class LockWait {
public:
    explicit LockWait(db::Connection& conn);
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

private:
    db::Connection& m_conn;
    db::Connection::LongRun m_long;
    int m_saved;
};

// While alive, no other program bootstraps the same database.
// PostgreSQL: a session advisory lock keyed by the schema the tables go in,
// taken at construction (waiting for a program that holds it) and released
// at destruction. Mending takes it alone; Reading shares it with the other
// programs that only read the store, and waits for one that mends (and one
// that mends waits for them), so a start never reads a half-made store.
// takeWriteLock() opens the one write transaction of the
// bootstrap on either engine (on SQLite other writers queue for it), so a
// complete database is read without ever taking a write lock and an upgrade
// killed at any point leaves the database as it was. commit() ends that
// transaction; destroyed uncommitted, it rolls back.
class BootstrapLock {
public:
    enum class Mode { Mending, Reading };
    explicit BootstrapLock(db::Connection& conn, Mode mode = Mode::Mending);
    ~BootstrapLock();
    BootstrapLock(const BootstrapLock&) = delete;
    BootstrapLock& operator=(const BootstrapLock&) = delete;

    void takeWriteLock();
    void commit();

private:
    db::Connection& m_conn;
    Mode m_mode;
    bool m_advisory = false;
    std::optional<db::Transaction> m_tx;
};

// PostgreSQL: the one turn to mend a store that programs reading it side
// by side found wanting. Asked for while the reading lock is still held (it
// never waits then): the program that gets it mends; the others wait until
// that mend is over and read the store again. Held until destroyed.
class MendTurn {
public:
    explicit MendTurn(db::Connection& conn);
    ~MendTurn();
    MendTurn(const MendTurn&) = delete;
    MendTurn& operator=(const MendTurn&) = delete;

    bool mine() const { return m_mine; }
    // Another program holds the turn (its mend waits for the readers or goes on).
    static bool takenElsewhere(db::Connection& conn);
    // Another program's turn: returns once it has ended.
    void waitForTheMend();

private:
    db::Connection& m_conn;
    bool m_mine = false;
};

// The transaction of one seed: its "is it there" read and its inserts run
// inside it. On SQLite the transaction itself holds the write lock from the
// start; on PostgreSQL it also takes the bootstrap's advisory lock until it
// ends, so the same seed from two programs runs one after the other.
class SeedTransaction {
public:
    explicit SeedTransaction(db::Connection& conn);
    void commit() { m_tx.commit(); }

private:
    db::Transaction m_tx;
};


// The values of one text column of every row, upper-cased and right-trimmed
// (as the text columns compare).
QSet<QString> presentKeys(db::Connection& conn, const QString& table, const QString& column);
// True when every key (compared as presentKeys does) is in the column.
bool keysPresent(db::Connection& conn, const QString& table, const QString& column, const QStringList& keys);
bool tableIsEmpty(db::Connection& conn, const QString& table);
// A code as presentKeys keeps it.
QString keyOf(const QString& code);

} // namespace first
