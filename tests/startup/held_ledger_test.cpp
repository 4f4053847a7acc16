// PostgreSQL: a report session holding the ledger (or the check's row) in an
// open transaction beside a start that changes the store. The start's locks
// wait one short try at a time, so the desks' statements and the other
// readers go on; past the limit the start is refused whole, in the
// program's words, naming the session that holds it.
#include "OwnServerFixture.h"
#include "StartupFixture.h"
#include "db_contents.h"
#include "desks_beside.h"

#include "startup/first.h"
#include "startup/schema_version.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

namespace heldledger {

// The limit of the start's short tries, shortened for the test.
class ShortLimit {
public:
    ShortLimit() : m_old(qgetenv("VQ_START_LOCK_WAIT")) { qputenv("VQ_START_LOCK_WAIT", "2"); }
    ~ShortLimit()
    {
        if (m_old.isEmpty())
            qunsetenv("VQ_START_LOCK_WAIT");
        else
            qputenv("VQ_START_LOCK_WAIT", m_old);
    }

private:
    QByteArray m_old;
};

// A session of its own, in a thread of its own (a connection is used by the
// thread that opened it).
class Session {
public:
    // hold: run in an open transaction, which stays open until release().
    Session(db::ConnectParams p, const QString& hold) : m_thread([this, p, hold] { run(p, hold); })
    {
        while (!m_holding && !m_done)
            QThread::msleep(5);
    }
    ~Session() { release(); }
    bool holding() const { return m_holding && !m_done; }
    // The session's failure, if it had one.
    const QString& failure() const { return m_failure; }
    void release()
    {
        m_release = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run(const db::ConnectParams& p, const QString& hold)
    {
        try {
            db::Connection c;
            c.open(p);
            c.execute(QStringLiteral("set application_name = 'nightly report'"));
            c.execute(QStringLiteral("begin"));
            c.execute(hold);
            m_holding = true;
            // Let go at a cap too: a start that waits on the session without
            // end then ends, and the test fails rather than hangs.
            for (int waited = 0; !m_release && waited < 60000; waited += 10)
                QThread::msleep(10);
            m_done = true;
            c.execute(QStringLiteral("rollback"));
            c.close();
        } catch (const vb::Error& e) {
            m_failure = e.description();
        }
        m_done = true;
    }

    std::atomic<bool> m_holding{false}, m_done{false}, m_release{false};
    QString m_failure;
    std::thread m_thread;
};

// Statements of another session run again and again while the start goes
// on, each bounded by its own statement timeout of a few seconds (or by
// `bound`, another setting): each must go through.
class Bystander {
public:
    Bystander(db::ConnectParams p, std::function<void(db::Connection&)> work,
              const QString& bound = QStringLiteral("statement_timeout = '4s'"))
        : m_thread([this, p, work, bound] {
              try {
                  db::Connection c;
                  c.open(p);
                  c.execute(QStringLiteral("set ") + bound);
                  while (!m_stop || m_ran == 0) {
                      try {
                          work(c);
                          ++m_ran;
                      } catch (const vb::Error& e) {
                          ++m_failed;
                          if (m_first.isEmpty())
                              m_first = e.description();
                          if (c.transactionLevel() == 0)
                              c.execute(QStringLiteral("rollback"));
                      }
                      QThread::msleep(50);
                  }
                  c.close();
              } catch (const vb::Error& e) {
                  m_first = e.description();
                  ++m_failed;
              }
          })
    {
    }
    // Stops after the statements going on; false (with the failure in
    // failure()) when any did not go through.
    bool stop()
    {
        m_stop = true;
        m_thread.join();
        return m_failed == 0 && m_ran > 0;
    }
    std::string failure() const { return m_first.toStdString(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_ran{0}, m_failed{0};
    QString m_first;
    std::thread m_thread;
};

} // namespace heldledger

class HeldLedger : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (!vqtest::onPostgres())
            GTEST_SKIP() << "a server's table locks";
        if (qEnvironmentVariable("VQSTORE_READER_PASSWORD").isEmpty())
            GTEST_SKIP() << "the reader role's password (VQSTORE_READER_PASSWORD)";
    }

    static bool start(const vqtest::TestDatabase& db)
    {
        common::resetGlobals();
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        return first::bootstrapDatabase();
    }
    // Starts the store, then changes it as its owner, or as the server's
    // superuser where the owner may not.
    static void startThenChange(const vqtest::TestDatabase& db, const char* change, bool superuser)
    {
        ASSERT_TRUE(start(db));
        gDbConnection->close();
        if (superuser)
            heldledger::superuserOn(db)->execute(QString::fromLatin1(change));
        else
            db.connect()->execute(QString::fromLatin1(change));
    }
    // The refusal of a start, empty when it started.
    static QString refusalOfAStart(const vqtest::TestDatabase& db)
    {
        try {
            start(db);
        } catch (const vb::Error& e) {
            gDbConnection->close();
            return e.description();
        }
        gDbConnection->close();
        return QString();
    }
    static db::ConnectParams reader(const vqtest::TestDatabase& db) { return heldledger::readerOn(db); }
    // The schema's objects, tables, columns and rows: what a refused start
    // must leave as it was.
    static QStringList store(const vqtest::TestDatabase& db)
    {
        const auto c = db.connect();
        QStringList out = contentsOf(*c) + ownObjectsOf(*c);
        out << QString::number(first::storedSchemaVersion(*c));
        c->close();
        return out;
    }
    static void expectRefusedNamingTheReader(const QString& refusal, const QString& what)
    {
        for (const QString& said : {what + QStringLiteral(" was not made"), QStringLiteral("role VQ_READ"),
                                    QStringLiteral("(application \"nightly report\")"), QStringLiteral("in a transaction since"),
                                    QStringLiteral("Nothing was changed"), QStringLiteral("Ask that session to finish")})
            EXPECT_TRUE(refusal.contains(said)) << said.toStdString() << " in: " << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QStringLiteral("timeout"))) << refusal.toStdString();
    }

    heldledger::ShortLimit limit;
};

namespace heldledger {

void readAnItem(db::Connection& c)
{
    c.scalar(QStringLiteral("select count(*) from StoreBillTr where icode = 'I1'"));
    c.scalar(QStringLiteral("select count(*) from item"));
}

// A desk's receipt: its header and its line in one transaction.
void saveAReceipt(db::Connection& c)
{
    static std::atomic<int> n{0};
    const QString bill = QStringLiteral("R%1").arg(++n);
    db::Transaction tx(c);
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBill (billno, tc, gcode, storedate) values (?, 'PU', 'S1', "
                                               "'2026-04-01 10:00:00')"),
                                {bill});
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, "
                                               "amt) values (?, 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 1, 1)"),
                                {bill});
    tx.commit();
}

} // namespace heldledger

using namespace heldledger;

// The upgrade of a version-7 store (the ledger's mark and an item column to
// add) and of a version-8 one (the ledger's objects made anew) beside a
// reader holding the ledger: the other readers go on, the upgrade is refused
// whole past the limit, and goes through once the reader is done.
TEST_F(HeldLedger, AnUpgradeBesideAReaderHoldsNoOtherSessionAndIsRefusedWholePastTheLimit)
{
    for (const int from : {7, 8}) {
        SCOPED_TRACE(from);
        const vqtest::TestDatabase db;
        ASSERT_TRUE(start(db));
        vqtest::fixture(*gDbConnection)
            ->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt) "
                                     "values ('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 5, 50)"));
        if (from == 7) {
            gDbConnection->execute(QStringLiteral("alter table only StoreBillTr drop column active"));
            gDbConnection->execute(QStringLiteral("alter table item drop column opbal"));
        }
        gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(from));
        gDbConnection->close();
        const db::ConnectParams r = reader(db);
        const QStringList before = store(db);
        {
            Session holder(r, QStringLiteral("select count(*) from storebilltr"));
            ASSERT_TRUE(holder.holding()) << holder.failure().toStdString();
            Bystander other(r, readAnItem);
            const QString refusal = refusalOfAStart(db);
            EXPECT_TRUE(holder.holding());
            EXPECT_TRUE(other.stop()) << other.failure();
            expectRefusedNamingTheReader(refusal, QStringLiteral("The upgrade of the database from schema version %1 to %2")
                                                      .arg(from)
                                                      .arg(first::kSchemaVersion));
        }
        EXPECT_EQ(store(db), before) << differences(store(db), before);
        ASSERT_TRUE(start(db));
        EXPECT_EQ(first::schemaBroughtForwardFrom(), from);
        EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
        gDbConnection->close();
    }
}

// A current store that needs mending (a balance trigger dropped by the
// server's superuser) and one that needs completing (the ledger's mark
// missing) beside a reader of the ledger: a desk's read and receipt go
// through while the start tries; past the limit the start is refused whole.
TEST_F(HeldLedger, AMendingOrCompletingStartBesideAReaderLetsTheDesksGoOn)
{
    struct Case {
        const char* name;
        const char* change;
        bool superuser;
        // What the reader holds: the ledger, or the ledger and the items.
        const char* held;
        // The desk saves receipts meanwhile (reads only where a save would
        // move the balance of a dropped trigger's table).
        bool saves;
    };
    const Case cases[] = {
        {"a balance trigger dropped", "drop trigger StockBalance_LineOut on StoreBillTr", true,
         "select count(*) from storebilltr", false},
        {"the ledger's mark missing", "alter table only StoreBillTr drop column active", false,
         "select count(*) from storebilltr", true},
        {"the items' new column missing", "alter table item drop column opsrate", false,
         "select count(*) from storebilltr, item", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A site's table inheriting the ledger holds the mark back whatever
        // holds the ledger.
        if (qstrcmp(k.name, "the ledger's mark missing") == 0 && vqtest::withSiteHeirs())
            continue;
        const vqtest::TestDatabase db;
        ASSERT_NO_FATAL_FAILURE(startThenChange(db, k.change, k.superuser));
        const db::ConnectParams r = reader(db);
        const QStringList before = store(db);
        {
            Session holder(r, QString::fromLatin1(k.held));
            ASSERT_TRUE(holder.holding()) << holder.failure().toStdString();
            Bystander desk(db.params(), [saves = k.saves](db::Connection& c) {
                readAnItem(c);
                if (saves)
                    saveAReceipt(c);
            });
            Bystander other(r, readAnItem);
            const QString refusal = refusalOfAStart(db);
            EXPECT_TRUE(holder.holding());
            EXPECT_TRUE(desk.stop()) << desk.failure();
            EXPECT_TRUE(other.stop()) << other.failure();
            expectRefusedNamingTheReader(refusal, QStringLiteral("The start's mending of the database"));
        }
        // The desk's receipts aside, nothing changed.
        {
            const auto c = db.connect();
            vqtest::fixture(*c)->execute(QStringLiteral("delete from StoreBillTr where billno like 'R%'"));
            vqtest::fixture(*c)->execute(QStringLiteral("delete from StoreBill where billno like 'R%'"));
            c->close();
        }
        EXPECT_EQ(store(db), before) << differences(store(db), before);
        ASSERT_TRUE(start(db));
        EXPECT_TRUE(first::databaseComplete(*gDbConnection));
        EXPECT_TRUE(posting::stockBalancesInPlace(*gDbConnection));
        gDbConnection->close();
    }
}

// A session holding the check's row (a lock on it, or an update left open)
// holds no desk's start: the shared answer is a help, and a start that
// cannot write it in one short try checks on its own.
TEST_F(HeldLedger, DesksStartWhileASessionHoldsTheChecksRow)
{
    const vqtest::TestDatabase db;
    ASSERT_TRUE(start(db));
    gDbConnection->close();
    for (const char* hold : {"select * from StockBalanceCheck for update", "update StockBalanceCheck set took = took"}) {
        SCOPED_TRACE(hold);
        Session holder(db.params(), QString::fromLatin1(hold));
        ASSERT_TRUE(holder.holding()) << holder.failure().toStdString();
        for (int desk = 0; desk < 2; ++desk) {
            common::resetGlobals();
            gDbConnection = db.connect();
            gDbType = vqtest::kind();
            // Its statements wait without a bound of their own: only the
            // start's short tries keep it from waiting for the session.
            gDbConnection->setCommandTimeout(0);
            EXPECT_TRUE(first::bootstrapDatabase());
            gDbConnection->close();
        }
        EXPECT_TRUE(holder.holding()) << "the starts waited for the session to let the row go";
    }
}

// A desk's save left open on the headers (its insert not committed) beside a
// start that mends the store and one that completes it: the start waits for
// the headers on their own before it takes the ledger, in a mode no read
// queues behind, so a desk's read of the ledger, the items and the headers
// waits for no lock past 600 ms; past the limit the refusal names the table
// and the session.
TEST_F(HeldLedger, ASaveLeftOpenOnTheHeadersHoldsNoDeskReadPastOneTry)
{
    struct Case {
        const char* name;
        const char* change;
        bool superuser;
    };
    const Case cases[] = {
        {"a balance trigger dropped", "drop trigger StockBalance_LineOut on StoreBillTr", true},
        {"the ledger's mark missing", "alter table only StoreBillTr drop column active", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (qstrcmp(k.name, "the ledger's mark missing") == 0 && vqtest::withSiteHeirs())
            continue;
        const vqtest::TestDatabase db;
        ASSERT_NO_FATAL_FAILURE(startThenChange(db, k.change, k.superuser));
        const QStringList before = store(db);
        QString refusal;
        {
            Session save(db.params(), QStringLiteral("insert into StoreBill (billno, tc, gcode, storedate) values "
                                                     "('OPEN1', 'PU', 'S1', '2026-04-01 10:00:00')"));
            ASSERT_TRUE(save.holding()) << save.failure().toStdString();
            Bystander desk(
                db.params(),
                [](db::Connection& c) {
                    readAnItem(c);
                    c.scalar(QStringLiteral("select count(*) from StoreBill"));
                },
                QStringLiteral("lock_timeout = '600ms'"));
            refusal = refusalOfAStart(db);
            EXPECT_TRUE(save.holding());
            EXPECT_TRUE(desk.stop()) << desk.failure();
        }
        for (const QString& said : {QStringLiteral("The start's mending of the database was not made"),
                                    QStringLiteral("the table storebill "), QStringLiteral("role VQ "),
                                    QStringLiteral("(application \"nightly report\")"), QStringLiteral("Nothing was changed"),
                                    QStringLiteral("Ask that session to finish")})
            EXPECT_TRUE(refusal.contains(said)) << said.toStdString() << " in: " << refusal.toStdString();
        EXPECT_EQ(store(db), before) << differences(store(db), before);
        ASSERT_TRUE(start(db));
        EXPECT_TRUE(first::databaseComplete(*gDbConnection));
        gDbConnection->close();
    }
}

// A desk's save left open on the ledger alone (its lock on the ledger held)
// beside a start that mends the store: the start waits for the ledger in
// share row exclusive mode, which queues no read, never in access exclusive
// mode while the save holds it (asked of the server's locks all along), so
// a desk's read of the ledger and the items goes on; past the limit the
// refusal names the table and the session.
TEST_F(HeldLedger, ASaveLeftOpenOnTheLedgerAloneQueuesNoReadBehindTheStart)
{
    const vqtest::TestDatabase db;
    ASSERT_TRUE(start(db));
    gDbConnection->close();
    heldledger::superuserOn(db)->execute(QStringLiteral("drop trigger StockBalance_LineOut on StoreBillTr"));
    const QStringList before = store(db);
    QString refusal;
    std::atomic<int> exclusiveWaits{0}, looks{0};
    {
        Session save(db.params(), QStringLiteral("lock table only StoreBillTr in row exclusive mode"));
        ASSERT_TRUE(save.holding()) << save.failure().toStdString();
        Bystander desk(db.params(), [](db::Connection& c) { readAnItem(c); }, QStringLiteral("lock_timeout = '600ms'"));
        std::atomic<bool> done{false};
        std::thread watch([&] {
            try {
                const auto c = db.connect();
                while (!done) {
                    exclusiveWaits += c->scalar(QStringLiteral("select count(*) from pg_catalog.pg_locks where relation = "
                                                               "to_regclass('storebilltr') and not granted and mode = "
                                                               "'AccessExclusiveLock'"))
                                          .toInt();
                    ++looks;
                    QThread::msleep(10);
                }
                c->close();
            } catch (const vb::Error& e) {
                ADD_FAILURE() << e.description().toStdString();
            }
        });
        refusal = refusalOfAStart(db);
        done = true;
        watch.join();
        EXPECT_TRUE(save.holding());
        EXPECT_TRUE(desk.stop()) << desk.failure();
    }
    EXPECT_GT(looks, 10);
    EXPECT_EQ(exclusiveWaits, 0) << "the start waited for the ledger in access exclusive mode while the save held it";
    for (const QString& said : {QStringLiteral("The start's mending of the database was not made"),
                                QStringLiteral("the table storebilltr"), QStringLiteral("(application \"nightly report\")"),
                                QStringLiteral("Nothing was changed"), QStringLiteral("Ask that session to finish")})
        EXPECT_TRUE(refusal.contains(said)) << said.toStdString() << " in: " << refusal.toStdString();
    EXPECT_EQ(store(db), before) << differences(store(db), before);
    ASSERT_TRUE(start(db));
    EXPECT_TRUE(posting::stockBalancesInPlace(*gDbConnection));
    gDbConnection->close();
}

// A start that mends a current store (a balance trigger dropped), one that
// completes it (the ledger's mark missing) and the upgrades of a version-8
// store (the ledger's objects made anew) and of a version-7 one (the
// ledger's mark and an item column to add) hold the ledger whole only for
// the statements that change it, after the build of everything else: asked
// of the server's locks before each of their statements (by a reader, which
// an upgrade lets stay connected), a few of them run holding it, not the
// build's hundreds.
TEST_F(HeldLedger, AStartThatChangesTheStoreHoldsTheLedgerOnlyForTheStatementsThatChangeIt)
{
    struct Case {
        const char* name;
        int version;   // the store's version; 0: this release's
        const char* change;
        bool superuser;
    };
    const Case cases[] = {
        {"a balance trigger dropped", 0, "drop trigger StockBalance_LineOut on StoreBillTr", true},
        {"the ledger's mark missing", 0, "alter table only StoreBillTr drop column active", false},
        {"an upgrade from 8", 8, nullptr, false},
        {"an upgrade from 7", 7, "alter table only StoreBillTr drop column active; alter table item drop column opbal", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A site's table inheriting the ledger holds the mark back.
        if (qstrcmp(k.name, "the ledger's mark missing") == 0 && vqtest::withSiteHeirs())
            continue;
        const vqtest::TestDatabase db;
        ASSERT_TRUE(start(db));
        if (k.change && !k.superuser)
            for (const QString& sql : QString::fromLatin1(k.change).split(QStringLiteral("; ")))
                gDbConnection->execute(sql);
        if (k.version > 0)
            gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(k.version));
        gDbConnection->close();
        if (k.change && k.superuser)
            heldledger::superuserOn(db)->execute(QString::fromLatin1(k.change));
        db::Connection look;
        look.open(reader(db));
        common::resetGlobals();
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        const int pid = gDbConnection->scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        int statements = 0, holding = 0, writesHeldBefore = 0;
        gDbConnection->setStatementObserver([&](const QString&, const QVariantList&) {
            ++statements;
            const QStringList modes =
                look.scalar(QStringLiteral("select coalesce(string_agg(mode, ','), '') from pg_catalog.pg_locks where pid = ? "
                                           "and relation = to_regclass('storebilltr') and granted"),
                            {pid})
                    .toString()
                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (modes.contains(QStringLiteral("AccessExclusiveLock")))
                ++holding;
            // Before the ledger is taken, nothing of the build (an index there
            // already, say) holds back a desk's write of it.
            else if (modes.contains(QStringLiteral("ShareLock")) || modes.contains(QStringLiteral("ShareRowExclusiveLock"))
                     || modes.contains(QStringLiteral("ExclusiveLock")))
                ++writesHeldBefore;
        });
        ASSERT_TRUE(first::bootstrapDatabase());
        gDbConnection->setStatementObserver({});
        EXPECT_EQ(first::schemaBroughtForwardFrom(), k.version);
        EXPECT_TRUE(first::databaseComplete(*gDbConnection));
        EXPECT_TRUE(posting::stockBalancesInPlace(*gDbConnection));
        EXPECT_GT(statements, 250);
        EXPECT_GT(holding, 0);
        EXPECT_LT(holding, statements / 3) << holding << " of " << statements << " statements ran holding the ledger";
        EXPECT_EQ(writesHeldBefore, 0) << writesHeldBefore << " statements ran holding back the ledger's writes";
        look.close();
        gDbConnection->close();
    }
}

// The server's own upkeep of the ledger (an autovacuum, slowed to last) beside
// a start that mends the store, on a server of the test's own that vacuums
// at once: the server lets the upkeep go for the start, whose short tries
// alone never wait long enough for it to, and the start mends the store.
class UpkeepBesideAStart : public vqtest::OnOwnServer<StartupTest> {};

TEST_F(UpkeepBesideAStart, AnAutovacuumOfTheLedgerIsLetGoForAMendingStart)
{
    server->superExecute(QStringLiteral("alter system set autovacuum_naptime = 1"), QStringLiteral("postgres"));
    server->superExecute(QStringLiteral("select pg_reload_conf()"), QStringLiteral("postgres"));
    const vqtest::TestDatabase db;
    common::resetGlobals();
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    ASSERT_TRUE(first::bootstrapDatabase());
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("alter table StoreBillTr set (autovacuum_vacuum_threshold = 0, "
                             "autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_cost_delay = 100, "
                             "autovacuum_vacuum_cost_limit = 1)"));
    vqtest::fixture(c)->execute(
        QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, amt) "
                       "select 'V' || g, 'PU', 'R', 1, 'I' || (g % 50), 'G1', 'S1', '2026-04-01 10:00:00', 1, 1 "
                       "from generate_series(1, 20000) g"));
    vqtest::fixture(c)->execute(QStringLiteral("delete from StoreBillTr where billno like 'V%' and sno = 1 and "
                                               "icode <> 'I1'"));
    c.execute(QStringLiteral("drop trigger StockBalance_LineOut on StoreBillTr"));
    c.close();
    bool vacuuming = false;
    {
        const auto watch = db.connect();
        for (int i = 0; i < 300 && !vacuuming; ++i) {
            vacuuming = watch->scalar(QStringLiteral("select count(*) from pg_stat_activity where backend_type = "
                                                     "'autovacuum worker' and query ilike '%storebilltr%'"))
                            .toInt()
                        > 0;
            if (!vacuuming)
                QThread::msleep(100);
        }
        watch->close();
    }
    ASSERT_TRUE(vacuuming) << "no autovacuum of the ledger began";
    const QByteArray old = qgetenv("VQ_START_LOCK_WAIT");
    qputenv("VQ_START_LOCK_WAIT", "10");
    common::resetGlobals();
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    try {
        EXPECT_TRUE(first::bootstrapDatabase());
        EXPECT_TRUE(posting::stockBalancesInPlace(*gDbConnection));
    } catch (const vb::Error& e) {
        // Refused only for an upkeep the server keeps on, and named so.
        ADD_FAILURE() << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("autovacuum"))) << e.description().toStdString();
    }
    qputenv("VQ_START_LOCK_WAIT", old);
}
