// The link to a database server breaking under an open connection: the
// server restarts, stops, or its process stalls. Each test runs its own
// PostgreSQL cluster, since it stops and starts it.
#include "platform/db/Connection.h"
#include "platform/db/StallGuard.h"
#include "platform/vb/VbError.h"
#include "PgCluster.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>
#include <memory>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A throw-away cluster on a free loopback port, run as postgres when this
// is root (the server refuses to run as root).
class PrivateCluster {
public:
    PrivateCluster()
    {
        const QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& v : bins)
            if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(v)))
                m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(v);
        if (m_bin.isEmpty() || !m_dir.isValid()) {
            m_problem = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql");
            return;
        }
        m_port = freePort();
        if (::geteuid() == 0) {
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir.path()});
            QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-A"), QStringLiteral("trust"),
                                            QStringLiteral("-U"), QStringLiteral("postgres")})
            || !start())
            m_problem = QStringLiteral("cannot start a private cluster: ") + m_output;
    }
    ~PrivateCluster()
    {
        if (m_problem.isEmpty())
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                           QStringLiteral("-w"), QStringLiteral("stop")});
    }
    QString problem() const { return m_problem; }

    bool start()
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"),
                    QStringLiteral("-o"),
                    QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(m_port).arg(m_dir.path()),
                    QStringLiteral("start")});
    }
    bool stop()
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                                              QStringLiteral("-w"), QStringLiteral("stop")});
    }
    bool restart() { return stop() && start(); }
    // The server's first process, which takes new connections.
    pid_t postmaster() const
    {
        QFile f(data() + QStringLiteral("/postmaster.pid"));
        return f.open(QIODevice::ReadOnly) ? pid_t(f.readLine().trimmed().toLongLong()) : 0;
    }
    // Stops every process of the server while the object lives.
    std::unique_ptr<vqtest::ServerStop> freeze(int limitSeconds = 90) const
    {
        return std::make_unique<vqtest::ServerStop>(data(), limitSeconds);
    }

    db::ConnectParams params() const
    {
        db::ConnectParams p;
        p.engine = db::Engine::Postgres;
        p.host = QStringLiteral("127.0.0.1");
        p.port = m_port;
        p.database = QStringLiteral("postgres");
        p.user = QStringLiteral("postgres");
        return p;
    }

private:
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }

    bool run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (::geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                                             m_bin + program} + args);
        else
            p.start(m_bin + program, args);
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        m_output = QString::fromLocal8Bit(p.readAll());
        return ok;
    }

    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_problem;
    QString m_output;
    int m_port = 0;
};

class DbLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!vqtest::onPostgres())
            GTEST_SKIP() << "a server link exists on PostgreSQL only";
        cluster = std::make_unique<PrivateCluster>();
        if (!cluster->problem().isEmpty())
            GTEST_SKIP() << cluster->problem().toStdString();
        conn.open(cluster->params());
        conn.execute(QStringLiteral("create table t (x int)"));
        conn.execute(QStringLiteral("insert into t values (1)"));
    }
    void TearDown() override { conn.close(); }

    // The error the statement raised; number 0 when it raised none.
    static vb::Error raised(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const vb::Error& e) {
            return e;
        }
        return vb::Error(0, QString());
    }
    int rows() { return conn.scalar(QStringLiteral("select count(*) from t")).toInt(); }

    std::unique_ptr<PrivateCluster> cluster;
    db::Connection conn;
};

} // namespace

TEST(DbLinkOptions, PostgresLinksAskForStandardStringsAndKeepalives)
{
    db::ConnectParams p;
    p.engine = db::Engine::Postgres;
    struct Case {
        const char* given;
        const char* expected;
    };
    const Case cases[] = {
        {"", "options='-c standard_conforming_strings=on';keepalives=1;keepalives_idle=10;keepalives_interval=5;"
             "keepalives_count=3;tcp_user_timeout=25000;connect_timeout=15;application_name='VQ Store public (version 10)'"},
        // The schema's options get the setting after theirs; given values
        // stay; the session is named after the schema.
        {"options='-c search_path=s1,public';keepalives_idle=60",
         "options='-c search_path=s1,public -c standard_conforming_strings=on';keepalives_idle=60;keepalives=1;"
         "keepalives_interval=5;keepalives_count=3;tcp_user_timeout=25000;connect_timeout=15;"
         "application_name='VQ Store s1 (version 10)'"},
        {"application_name=tool",
         "application_name=tool;options='-c standard_conforming_strings=on';keepalives=1;keepalives_idle=10;"
         "keepalives_interval=5;keepalives_count=3;tcp_user_timeout=25000;connect_timeout=15"},
    };
    for (const Case& c : cases) {
        p.options = QString::fromLatin1(c.given);
        EXPECT_EQ(db::Connection::driverOptions(p).toStdString(), c.expected) << c.given;
    }
    // Other engines get what was given.
    p.engine = db::Engine::Sqlite;
    p.options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1");
    EXPECT_EQ(db::Connection::driverOptions(p), p.options);
}

TEST_F(DbLink, AfterARestartTheNextActionReportsAndTheOneAfterWorks)
{
    ASSERT_TRUE(cluster->restart());
    // A write is never repeated behind the user's back.
    const vb::Error lost = raised([&] { conn.execute(QStringLiteral("insert into t values (2)")); });
    EXPECT_TRUE(db::Connection::linkLostError(lost)) << lost.description().toStdString();
    EXPECT_TRUE(lost.description().contains(QStringLiteral("did not complete")));
    EXPECT_FALSE(conn.linkLost());
    conn.execute(QStringLiteral("insert into t values (3)"));
    EXPECT_EQ(rows(), 2);

    // A read is run again once on the new link.
    ASSERT_TRUE(cluster->restart());
    EXPECT_EQ(rows(), 2);
}

// A link that broke under a query sent past the statement runner (the
// driver's own handle, as a catalog read does) is a lost link, never a
// closed connection: the next statement, which nothing of was sent, makes it
// again and runs; inside a transaction it fails as lost until the end.
TEST_F(DbLink, ALinkBrokenUnderTheDriversOwnQueryIsLostNotClosed)
{
    ASSERT_TRUE(cluster->restart());
    {
        QSqlQuery raw(conn.database());
        EXPECT_FALSE(raw.exec(QStringLiteral("select 1")));
    }
    EXPECT_TRUE(conn.isOpen());
    conn.execute(QStringLiteral("insert into t values (2)"));
    EXPECT_EQ(rows(), 2);

    db::Transaction tx(conn);
    conn.execute(QStringLiteral("insert into t values (3)"));
    ASSERT_TRUE(cluster->restart());
    {
        QSqlQuery raw(conn.database());
        EXPECT_FALSE(raw.exec(QStringLiteral("select 1")));
    }
    EXPECT_TRUE(db::Connection::linkLostError(raised([&] { conn.execute(QStringLiteral("insert into t values (4)")); })));
    EXPECT_TRUE(db::Connection::linkLostError(raised([&] { tx.commit(); })));
    EXPECT_EQ(rows(), 2);
}

TEST_F(DbLink, ATransactionOpenAtTheLossFailsToTheEnd)
{
    {
        db::Transaction tx(conn);
        conn.execute(QStringLiteral("insert into t values (4)"));
        ASSERT_TRUE(cluster->restart());
        EXPECT_TRUE(db::Connection::linkLostError(raised([&] { conn.execute(QStringLiteral("insert into t values (5)")); })));
        // The rest of the transaction would run on its own: refused.
        EXPECT_TRUE(db::Connection::linkLostError(raised([&] { conn.execute(QStringLiteral("insert into t values (6)")); })));
        EXPECT_TRUE(db::Connection::linkLostError(raised([&] { tx.commit(); })));
    }
    EXPECT_EQ(conn.transactionLevel(), 0);
    conn.execute(QStringLiteral("insert into t values (7)"));
    EXPECT_EQ(conn.scalar(QStringLiteral("select string_agg(x::text, ',' order by x) from t")).toString(), QStringLiteral("1,7"));
}

// Statements kept prepared go with the link: on the new one they are
// prepared again, and nothing of the old link reaches a transaction there.
TEST_F(DbLink, StatementsKeptPreparedArePreparedAgainOnANewLink)
{
    const QString from = QStringLiteral("select count(*) from t where x >= ?");
    const QString add = QStringLiteral("insert into t values (?)");
    conn.execute(add, {2});
    EXPECT_EQ(conn.scalar(from, {0}).toInt(), 2);
    ASSERT_TRUE(cluster->restart());
    EXPECT_EQ(conn.scalar(from, {0}).toInt(), 2);
    ASSERT_TRUE(cluster->restart());
    EXPECT_TRUE(db::Connection::linkLostError(raised([&] { conn.execute(add, {3}); })));
    {
        db::Transaction tx(conn);
        conn.execute(add, {4});
        EXPECT_EQ(conn.scalar(from, {0}).toInt(), 3);
        tx.commit();
    }
    EXPECT_EQ(conn.scalar(QStringLiteral("select string_agg(x::text, ',' order by x) from t")).toString(),
              QStringLiteral("1,2,4"));
}

TEST_F(DbLink, AStoppedServerIsReportedUntilItIsBack)
{
    ASSERT_TRUE(cluster->stop());
    const vb::Error down = raised([&] { rows(); });
    EXPECT_TRUE(db::Connection::linkLostError(down)) << down.description().toStdString();
    EXPECT_TRUE(down.description().contains(QStringLiteral("cannot be made again now")));
    EXPECT_TRUE(conn.isOpen());
    EXPECT_TRUE(db::Connection::linkLostError(raised([&] { rows(); })));
    ASSERT_TRUE(cluster->start());
    EXPECT_EQ(rows(), 1);
}

// Stops the connection's server process while a statement is sent: the
// statement fails as a lost link, and the next runs on a new process.
void expectStalledServerGivenUp(db::Connection& conn)
{
    const int backend = conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    ASSERT_GT(backend, 0);
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    vb::Error stalled(0, QString());
    try {
        conn.execute(QStringLiteral("insert into t values (8)"));
    } catch (const vb::Error& e) {
        stalled = e;
    }
    ::kill(backend, SIGCONT);
    EXPECT_TRUE(db::Connection::linkLostError(stalled)) << stalled.description().toStdString();
    EXPECT_NE(conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt(), backend);
    conn.execute(QStringLiteral("insert into t values (9)"));
}

TEST_F(DbLink, AStalledServerProcessGivesUpInsteadOfWaitingForEver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "stopping the server's process needs root";
    conn.setCommandTimeout(1);   // the server alone stopped: the watchdog waits 1 + 5 seconds
    expectStalledServerGivenUp(conn);
}

// The whole server stopped (as a frozen host: the kernel still takes the
// connections) with the program's own command timeout of ten minutes: the
// statement is given up once the answer limit passes and a ping of the
// server goes unanswered, and not made again while the server is stopped.
// The work of the open transaction is gone; a write sent alone may still be
// carried out when the server goes on, and the message says so.
TEST_F(DbLink, AStoppedServerIsGivenUpAfterTheAnswerLimitWhateverTheCommandTimeout)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "stopping the server's processes needs root";
    EXPECT_EQ(conn.answerLimit(), db::Connection::kDefaultAnswerLimit);
    conn.setCommandTimeout(600);   // the program's own setting after start-up
    conn.setAnswerLimit(2);
    EXPECT_EQ(conn.serverLimit(), 605);
    const int backend = conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    {
        db::Transaction tx(conn);
        conn.execute(QStringLiteral("insert into t values (8)"));
        const auto stop = cluster->freeze();
        ASSERT_TRUE(stop->stopped());
        const vb::Error stalled = raised([&] { conn.execute(QStringLiteral("insert into t values (9)")); });
        EXPECT_TRUE(db::Connection::linkLostError(stalled)) << stalled.description().toStdString();
        EXPECT_TRUE(stalled.description().contains(QStringLiteral("cannot be made again now (the server stopped answering)")))
            << stalled.description().toStdString();
        EXPECT_TRUE(conn.linkLost());
        EXPECT_TRUE(db::Connection::linkLostError(raised([&] { tx.commit(); })));
    }
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_NE(conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt(), backend);
    EXPECT_EQ(rows(), 1);
    conn.execute(QStringLiteral("insert into t values (10)"));
    EXPECT_EQ(rows(), 2);

    const auto stop = cluster->freeze();
    ASSERT_TRUE(stop->stopped());
    const vb::Error alone = raised([&] { conn.execute(QStringLiteral("insert into t values (11)")); });
    EXPECT_TRUE(db::Connection::linkLostError(alone)) << alone.description().toStdString();
    EXPECT_TRUE(alone.description().contains(QStringLiteral("look for it before doing it again")))
        << alone.description().toStdString();
}

// The first message sent after the server stopped is not always a
// statement of the program: the driver releases a prepared statement when
// its query goes, and a transaction ends with a commit. Each gives up as a
// statement does, and the next action reports the loss.
TEST_F(DbLink, WhatTheDriverSendsOfItsOwnIsUnderTheAnswerLimitToo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "stopping the server's processes needs root";
    conn.setCommandTimeout(600);
    conn.setAnswerLimit(2);
    {
        auto q = std::make_unique<QSqlQuery>(conn.database());
        ASSERT_TRUE(q->prepare(QStringLiteral("select x from t where x = ?")));
        q->addBindValue(1);
        ASSERT_TRUE(q->exec());
        const auto stop = cluster->freeze();
        ASSERT_TRUE(stop->stopped());
        q.reset();   // the driver deallocates the statement on the server
        // Given up while the server was still stopped, not freed by the
        // test's own limit letting the server go on.
        EXPECT_FALSE(stop->letGoByLimit());
        const vb::Error lost = raised([&] { rows(); });
        EXPECT_TRUE(db::Connection::linkLostError(lost)) << lost.description().toStdString();
    }
    EXPECT_EQ(rows(), 1);

    // A commit the server did not confirm may still be carried out.
    {
        db::Transaction tx(conn);
        conn.execute(QStringLiteral("insert into t values (10)"));
        const auto stop = cluster->freeze();
        ASSERT_TRUE(stop->stopped());
        const vb::Error lost = raised([&] { tx.commit(); });
        EXPECT_TRUE(db::Connection::linkLostError(lost)) << lost.description().toStdString();
        EXPECT_TRUE(lost.description().contains(QStringLiteral("look for it before doing it again")))
            << lost.description().toStdString();
    }
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_NO_THROW(rows());
}

// A server that is working answers its ping: a statement that takes longer
// than the answer limit runs to its end, inside a long run or not, up to the
// command timeout, which the server enforces itself.
TEST_F(DbLink, AWorkingServerIsNotCutOffAtTheAnswerLimit)
{
    conn.setCommandTimeout(600);
    conn.setAnswerLimit(1);
    EXPECT_EQ(conn.serverLimit(), 605);
    EXPECT_NO_THROW(conn.execute(QStringLiteral("select pg_sleep(4)")));
    {
        db::Connection::LongRun longRun(conn);
        EXPECT_NO_THROW(conn.execute(QStringLiteral("select pg_sleep(3)")));
    }
    EXPECT_FALSE(conn.linkLost());
    EXPECT_EQ(rows(), 1);
    // The command timeout still ends it, on the server, told in the
    // program's words: what was stopped, after how long, what to do.
    conn.setCommandTimeout(2);
    const vb::Error cancelled = raised([&] { conn.execute(QStringLiteral("select pg_sleep(5)")); });
    EXPECT_NE(cancelled.number(), 0);
    EXPECT_FALSE(db::Connection::linkLostError(cancelled)) << cancelled.description().toStdString();
    const QString said = cancelled.description();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The database server stopped the last statement after 2."))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("(the statement timeout of this connection, 2 s)"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Try it again"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("57014"))) << said.toStdString();
    EXPECT_TRUE(cancelled.detail().contains(QStringLiteral("57014"))) << cancelled.detail().toStdString();
    EXPECT_EQ(rows(), 1);
    // A cancel from another session (an administrator's) is named as such.
    conn.setCommandTimeout(30);
    const int backend = conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    std::thread other([&] {
        db::Connection o;
        o.open(cluster->params());
        for (int i = 0; i < 500; ++i) {
            if (o.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = ? and state = 'active'"), {backend})
                    .toInt()
                > 0) {
                o.scalar(QStringLiteral("select pg_cancel_backend(?)"), {backend});
                break;
            }
            QThread::msleep(10);
        }
        o.close();
    });
    const vb::Error byOther = raised([&] { conn.execute(QStringLiteral("select pg_sleep(10)")); });
    other.join();
    EXPECT_TRUE(byOther.description().startsWith(QStringLiteral("The last statement was stopped on the database server after ")))
        << byOther.description().toStdString();
    EXPECT_TRUE(byOther.description().contains(QStringLiteral("by a cancel request from another session")))
        << byOther.description().toStdString();
}

// Eight loops that keep the machine's processors busy while they live.
class BusyLoops {
public:
    BusyLoops()
    {
        for (int i = 0; i < 8; ++i)
            m_loops.emplace_back([this] {
                volatile unsigned long long n = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~BusyLoops()
    {
        m_stop = true;
        for (std::thread& t : m_loops)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
};

// A long statement while the server takes no new connection: its first
// process stopped until the statement ends, from before the first ask
// (0.3 s) or from between the asks (3 s), longer than a knock waits, while
// the statement's own session works on, the machine loaded meanwhile.
// Asked over the link made beside the first link to the server (or made
// again as soon as the server ended it while idle), the server answers: the
// statement finishes and the link is kept. With every process
// of the server stopped nothing answers: the statement is given up as
// stopped at about the answer limit (the program's own, 30 s), while the
// server is still stopped, and once it goes on the next action runs.
TEST_F(DbLink, AServerTakingNoConnectionsIsWorkingOneThatAnswersNothingIsGivenUp)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "stopping the server's processes needs root";
    conn.setCommandTimeout(600);
    const pid_t first = cluster->postmaster();
    ASSERT_GT(first, 0);
    const QString watchers = QStringLiteral("select string_agg(pid::text, ',') from pg_stat_activity where application_name = '%1'")
                                 .arg(QLatin1String(db::detail::kWatchSessionName));
    struct Case {
        int fromMs;
        bool watcherEndedFirst;
    };
    for (const Case c : {Case{300, true}, Case{3000, false}}) {
        SCOPED_TRACE(testing::Message() << "the first process alone stopped from " << c.fromMs << " ms"
                                        << (c.watcherEndedFirst ? ", the watcher ended before" : ""));
        if (c.watcherEndedFirst) {
            const QString ended = conn.scalar(watchers).toString();
            ASSERT_FALSE(ended.isEmpty());
            conn.execute(QStringLiteral("select pg_terminate_backend(%1)").arg(ended));
            QString made;
            for (int i = 0; i < 100 && (made.isEmpty() || made == ended); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                made = conn.scalar(watchers).toString();
            }
            ASSERT_FALSE(made.isEmpty() || made == ended) << "the watcher is not made again";
        }
        conn.setAnswerLimit(4);   // the server asked from 2 seconds on, and every 2 seconds after
        const BusyLoops load;
        std::atomic<bool> ended{false};
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.fromMs));
            ::kill(first, SIGSTOP);
            for (int i = 0; i < 400 && !ended; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(first, SIGCONT);
        });
        const vb::Error e = raised([&] { conn.execute(QStringLiteral("select pg_sleep(7)")); });
        ended = true;
        stopper.join();
        EXPECT_EQ(e.number(), 0) << e.description().toStdString();
        EXPECT_FALSE(conn.linkLost());
        EXPECT_EQ(rows(), 1);
    }
    {
        SCOPED_TRACE("every process stopped");
        conn.setAnswerLimit(db::Connection::kDefaultAnswerLimit);
        const int backend = conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        auto frozen = cluster->freeze(45);
        ASSERT_TRUE(frozen->stopped());
        const auto began = std::chrono::steady_clock::now();
        const vb::Error e = raised([&] { conn.execute(QStringLiteral("select pg_sleep(1)")); });
        const auto waited = std::chrono::steady_clock::now() - began;
        EXPECT_FALSE(frozen->letGoByLimit()) << "given up while the server was still stopped";
        // Not before the server is asked about it, near the answer limit.
        EXPECT_GE(waited, std::chrono::seconds(20));
        EXPECT_TRUE(e.description().contains(QStringLiteral("(the server stopped answering)")))
            << e.description().toStdString();
        frozen.reset();
        EXPECT_EQ(rows(), 1);
        EXPECT_NE(conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt(), backend);
    }
}

// A statement the server does not end by the command timeout (its own
// timeout lifted for it, or the server slow to act on it) on a loaded
// machine: the server is working, so it is asked to end the statement
// rather than given up; the statement fails as cancelled and the link is
// kept.
TEST_F(DbLink, AStatementPastTheServerLimitIsEndedByTheServerNotGivenUp)
{
    conn.setCommandTimeout(1);   // the server limit: 1 + 5 seconds
    conn.setAnswerLimit(2);
    const int backend = conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    const BusyLoops load;
    vb::Error e(0, QString());
    {
        db::Transaction tx(conn);
        conn.execute(QStringLiteral("set local statement_timeout = 0"));
        e = raised([&] { conn.execute(QStringLiteral("select pg_sleep(20)")); });
    }
    EXPECT_NE(e.number(), 0);
    EXPECT_FALSE(db::Connection::linkLostError(e)) << e.description().toStdString();
    // In the program's words, not the server's "canceling statement due to
    // user request".
    const QString said = e.description();
    EXPECT_TRUE(said.startsWith(QStringLiteral("VQ Store stopped the last statement after "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("this connection's limit of 6 s"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("The connection is kept.")) && said.contains(QStringLiteral("Try it again")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("user request"))) << said.toStdString();
    EXPECT_FALSE(conn.linkLost());
    EXPECT_EQ(conn.scalar(QStringLiteral("select pg_backend_pid()")).toInt(), backend);
    EXPECT_EQ(rows(), 1);
}

// The watchdog learns of answers from every result the link reads; a read
// row by row makes one result per row, and only its first answers what went
// out: the link's traffic is read a few times per statement, not per row,
// and a stalled server is still given up (the tests above).
TEST_F(DbLink, ARowByRowReadLooksAtTheLinkOncePerStatement)
{
    conn.execute(QStringLiteral("insert into t select generate_series(2, 3000)"));
    conn.setCommandTimeout(1);
    conn.setAnswerLimit(1);
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    const long long before = db::detail::answerReadings();
    ASSERT_TRUE(q.exec(QStringLiteral("select x from t order by x")));
    long long sum = 0;
    int n = 0;
    while (q.next()) {
        sum += q.value(0).toLongLong();
        ++n;
    }
    const long long readings = db::detail::answerReadings() - before;
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(sum, 3000LL * 3001 / 2);
    EXPECT_GE(readings, 1);
    EXPECT_LE(readings, 4);
    // The read's end is seen as answered: an idle link past the server
    // limit (1 + 5 seconds) is not taken for a stalled request.
    std::this_thread::sleep_for(std::chrono::milliseconds(7000));
    EXPECT_EQ(rows(), 3000);
    EXPECT_FALSE(conn.linkLost());
}
