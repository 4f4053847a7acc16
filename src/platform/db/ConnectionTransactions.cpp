#include "platform/db/Connection.h"
#include "platform/db/DbInternal.h"
#include "platform/db/OpenTransactions.h"
#include "platform/vb/VbError.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <functional>

// A connection's transactions: begun, committed and rolled back on every
// engine, nested by level, and the process-wide notice once the last ends.
namespace db {

namespace {

const QString kTransactionSource = QStringLiteral("db::Connection");

} // namespace

void Connection::beginTrans()
{
    if (!isOpen())
        throw vb::Error(vb::err::OperationNotAllowed, QStringLiteral("Operation is not allowed when the object is closed."), kTransactionSource);
    checkLink();
    QSqlDatabase d = db();
    if (m_transactionLevel == 0) {
        bool ok;
        QSqlError err;
        if (m_params.engine == Engine::Odbc) {
            ok = d.transaction();
            err = d.lastError();
        } else {
            QSqlQuery q(d);
            StallGuard guard(m_link);
            // IMMEDIATE takes the write lock now, so two writers queue up
            // (busy timeout) instead of failing half-way.
            ok = q.exec(m_params.engine == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
            err = q.lastError();
        }
        if (!ok) {
            if (noteFailure())
                throwLinkLost();
            throwDb(err);
        }
    } else {
        // A statement savepoint still held would take the new level's
        // savepoint with it when released later: release it first.
        QSqlQuery q(d);
        const QString take = QStringLiteral("SAVEPOINT vq_sp_%1").arg(m_transactionLevel);
        const bool held = m_statementSavepoint;
        m_statementSavepoint = false;
        StallGuard guard(m_link);
        if (!q.exec(held ? QStringLiteral("RELEASE SAVEPOINT vq_stmt; ") + take : take)) {
            const QSqlError err = q.lastError();
            if (noteFailure())
                throwLinkLost();
            throwDb(err);
        }
    }
    ++m_transactionLevel;
}

void Connection::commitTrans()
{
    if (m_transactionLevel <= 0)
        throw vb::Error(vb::err::DbFailure, QStringLiteral("No transaction is active."), kTransactionSource);
    // Whatever ends this level ends a statement savepoint held inside it.
    m_statementSavepoint = false;
    if (m_transactionLost) {
        // Its work went with the old link: the commit fails, and the
        // outermost level ends the lost transaction.
        if (--m_transactionLevel == 0)
            m_transactionLost = false;
        throwLinkLost();
    }
    QSqlDatabase d = db();
    if (m_transactionLevel == 1) {
        m_tablesChangedInTx = false;
        bool ok;
        QSqlError err;
        if (m_params.engine == Engine::Odbc) {
            ok = d.commit();
            err = d.lastError();
        } else {
            QSqlQuery q(d);
            StallGuard guard(m_link);
            ok = q.exec(QStringLiteral("COMMIT"));
            err = q.lastError();
            if (!ok) {
                QSqlQuery r(d);
                r.exec(QStringLiteral("ROLLBACK"));
            }
        }
        m_transactionLevel = 0;
        if (!ok) {
            if (noteFailure())
                throwLinkLost(QString(), m_stalled);
            throwDb(err);
        }
        freeAfterRollback();
    } else {
        --m_transactionLevel;
        QSqlQuery q(d);
        StallGuard guard(m_link);
        if (!q.exec(QStringLiteral("RELEASE SAVEPOINT vq_sp_%1").arg(m_transactionLevel))) {
            const QSqlError err = q.lastError();
            if (noteFailure())
                throwLinkLost();
            throwDb(err);
        }
    }
}

void Connection::rollbackTrans()
{
    if (m_transactionLevel <= 0)
        throw vb::Error(vb::err::DbFailure, QStringLiteral("No transaction is active."), kTransactionSource);
    // A table made or changed inside is undone with it.
    m_knownColumns.clear();
    if (m_tablesChangedInTx) {
        dropPrepared();
        if (m_transactionLevel == 1)
            m_tablesChangedInTx = false;
    }
    // Whatever ends this level ends a statement savepoint held inside it.
    m_statementSavepoint = false;
    if (m_transactionLost) {
        // Nothing left on the server to undo.
        if (--m_transactionLevel == 0)
            m_transactionLost = false;
        return;
    }
    QSqlDatabase d = db();
    if (m_transactionLevel == 1) {
        m_transactionLevel = 0;
        bool ok;
        QSqlError err;
        if (m_params.engine == Engine::Odbc) {
            ok = d.rollback();
            err = d.lastError();
        } else {
            QSqlQuery q(d);
            StallGuard guard(m_link);
            ok = q.exec(QStringLiteral("ROLLBACK"));
            err = q.lastError();
        }
        // A link lost under the rollback took the transaction with it.
        if (!ok && !noteFailure())
            throwDb(err);
    } else {
        --m_transactionLevel;
        QSqlQuery q(d);
        StallGuard guard(m_link);
        const bool ok = q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT vq_sp_%1").arg(m_transactionLevel))
            && q.exec(QStringLiteral("RELEASE SAVEPOINT vq_sp_%1").arg(m_transactionLevel));
        // On a lost link the outer level's rollback ends what is left.
        if (!ok) {
            const QSqlError err = q.lastError();
            if (!noteFailure())
                throwDb(err);
        }
    }
    freeAfterRollback();
}

namespace {
std::function<void()>& transactionsEndedHook()
{
    static std::function<void()> hook;
    return hook;
}

// Runs the hook once the last open transaction of the process has ended,
// whichever way it ended.
struct EndNotice {
    Connection& conn;
    ~EndNotice()
    {
        if (conn.transactionLevel() == 0 && transactionsEndedHook() && openTransactions() == 0) {
            try {
                transactionsEndedHook()();
            } catch (...) {
            }
        }
    }
};
} // namespace

void setTransactionsEndedHook(std::function<void()> hook)
{
    transactionsEndedHook() = std::move(hook);
}

Transaction::Transaction(Connection& conn)
    : m_conn(conn)
{
    m_conn.beginTrans();
}

Transaction::~Transaction()
{
    if (m_active) {
        EndNotice ended{m_conn};
        try {
            m_conn.rollbackTrans();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_active = false;
    EndNotice ended{m_conn};
    m_conn.commitTrans();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    EndNotice ended{m_conn};
    m_conn.rollbackTrans();
}

} // namespace db
