// The real program, started and left as a user leaves it, ends with status
// 0: by File > Exit, by the main window's close box and by Quit at the login.
// It runs offscreen and drives its own windows (app/autopilot.h).
#include "TestEnv.h"

#include "common/text.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "autopilot_log.h"

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int status = -1;
    bool crashed = true;
    QString log;
};

class ProgramExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QFile conn(home.filePath(QStringLiteral("VQCONN.txt")));
        ASSERT_TRUE(conn.open(QIODevice::WriteOnly));
        conn.write((db.attributes() + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||\r\n")).toLocal8Bit());
    }

    ProgramRun start(const QString& mode, const QString& password = QStringLiteral("Start 123"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VQSTORE_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VQSTORE_TEST_AUTOPILOT"), mode);
        env.insert(QStringLiteral("VQSTORE_TEST_USER"), QStringLiteral("Admin"));
        env.insert(QStringLiteral("VQSTORE_TEST_PASSWORD"), password);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VQ_PROGRAM_PATH), {});
        ProgramRun r;
        if (!p.waitForStarted(30000) || !p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished(5000);
            r.log = QStringLiteral("did not end: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return r;
        }
        r.crashed = p.exitStatus() != QProcess::NormalExit;
        r.status = p.exitCode();
        r.log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return r;
    }

    // Logins of the program's sessions, and how many were logged out.
    std::pair<int, int> sessions()
    {
        auto c = db.connect();
        const int all = int(common::toDouble(c->scalar(QStringLiteral("select count(*) from progLoginStat"))));
        const int out = int(common::toDouble(
            c->scalar(QStringLiteral("select count(*) from progLoginStat where progLoginOut is not null"))));
        c->close();
        return {all, out};
    }

    QTemporaryDir home;
    vqtest::TestDatabase db;
};

TEST_F(ProgramExit, EveryWayOutEndsWithStatusZero)
{
    // A new database: the first manager is asked for, then the login, then
    // File > Exit (which writes no logout).
    ProgramRun r = start(QStringLiteral("exit-menu"));
    EXPECT_FALSE(r.crashed) << r.log.toStdString();
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT first manager"))) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT exit from the menu"))) << r.log.toStdString();
    EXPECT_EQ(sessions(), std::make_pair(1, 0));

    // The close box: the logout is written.
    r = start(QStringLiteral("close-window"));
    EXPECT_FALSE(r.crashed) << r.log.toStdString();
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT close the main window"))) << r.log.toStdString();
    EXPECT_FALSE(showedMessage(r.log)) << r.log.toStdString();
    EXPECT_EQ(sessions(), std::make_pair(2, 1));

    // Quit at the login: no session.
    r = start(QStringLiteral("quit-at-login"));
    EXPECT_FALSE(r.crashed) << r.log.toStdString();
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(showedMessage(r.log)) << r.log.toStdString();
    EXPECT_EQ(sessions(), std::make_pair(2, 1));
}

// Under an open umask, a program folder left readable by all (an older
// version's) is its owner's alone after a start, with all the run wrote.
TEST_F(ProgramExit, AStartLeavesTheProgramFolderItsOwnersAlone)
{
    const vqtest::ScopedUmask readableByAll(022);
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(home.filePath(QStringLiteral("VQCONN.txt")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const ProgramRun r = start(QStringLiteral("exit-menu"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_EQ(vqtest::sharedEntries(home.path()), QStringList());
}

// A run that cannot do what it was asked ends with its own status, so the
// test above cannot pass by a login that never happened.
TEST_F(ProgramExit, ARefusedLoginIsReportedNotTakenForAnExit)
{
    ProgramRun r = start(QStringLiteral("exit-menu"));
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    r = start(QStringLiteral("exit-menu"), QStringLiteral("wrong"));
    EXPECT_FALSE(r.crashed) << r.log.toStdString();
    EXPECT_EQ(r.status, 3) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT MESSAGE Sorry Password doesnot match"))) << r.log.toStdString();
    EXPECT_EQ(sessions(), std::make_pair(1, 0));
}

} // namespace

namespace {

// A start that refuses the database (one of a newer schema) ends with a
// status of its own, not the 0 of a user's exit: a script or a service
// manager sees it failed.
TEST_F(ProgramExit, ARefusedDatabaseEndsWithAFailingStatus)
{
    ASSERT_EQ(start(QStringLiteral("exit-menu")).status, 0);
    {
        auto c = db.connect();
        c->execute(QStringLiteral("update VQSchemaVersion set version = version + 1"));
        c->close();
    }
    const ProgramRun r = start(QStringLiteral("exit-menu"));
    EXPECT_FALSE(r.crashed) << r.log.toStdString();
    EXPECT_EQ(r.status, 2) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("made by a newer VQ Store"))) << r.log.toStdString();
}

// PostgreSQL: an upgrade beside a report holding the ledger in an open
// transaction ends, past its limit (shortened here), with a failing status
// and the program's words naming the report's session; nothing changed.
TEST_F(ProgramExit, AnUpgradeBesideAReaderHoldingTheLedgerEndsWithAFailingStatus)
{
    if (!vqtest::onPostgres() || vqtest::onSiteLayout() || qEnvironmentVariable("VQSTORE_READER_PASSWORD").isEmpty())
        GTEST_SKIP() << "a server store of the test's own, and the reader role's password";
    ASSERT_EQ(start(QStringLiteral("exit-menu")).status, 0);
    QString schema;
    {
        auto c = db.connect();
        c->execute(QStringLiteral("update VQSchemaVersion set version = 8"));
        schema = c->scalar(QStringLiteral("select current_schema()")).toString();
        c->close();
        db::ConnectParams su = vqtest::serverAdminParams();
        su.database = db.params().database;
        db::Connection admin;
        admin.open(su);
        admin.execute(QStringLiteral("grant select on all tables in schema %1 to \"VQ_READ\"").arg(schema));
        admin.close();
    }
    db::ConnectParams p = db.params();
    p.user = QStringLiteral("VQ_READ");
    p.password = qEnvironmentVariable("VQSTORE_READER_PASSWORD");
    db::Connection reader;
    reader.open(p);
    reader.execute(QStringLiteral("set application_name = 'nightly report'"));
    reader.execute(QStringLiteral("begin"));
    reader.scalar(QStringLiteral("select count(*) from storebilltr"));
    qputenv("VQ_START_LOCK_WAIT", "2");
    const ProgramRun r = start(QStringLiteral("exit-menu"));
    qunsetenv("VQ_START_LOCK_WAIT");
    reader.execute(QStringLiteral("rollback"));
    reader.close();
    EXPECT_FALSE(r.crashed) << r.log.toStdString();
    EXPECT_NE(r.status, 0) << r.log.toStdString();
    for (const char* said : {"The upgrade of the database from schema version 8", "was not made",
                             "(application \"nightly report\")", "Nothing was changed"})
        EXPECT_TRUE(r.log.contains(QLatin1String(said))) << said << " in: " << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("timeout"))) << r.log.toStdString();
    auto c = db.connect();
    EXPECT_EQ(c->scalar(QStringLiteral("select max(version) from VQSchemaVersion")).toInt(), 8);
    c->close();
    // Once the report is done, the upgrade goes through.
    EXPECT_EQ(start(QStringLiteral("exit-menu")).status, 0);
}

} // namespace

namespace {

// The shipped program holds the stock rules where the statements run too:
// its start makes the statement guard's triggers on a PostgreSQL store that
// lacks them (SQLite's guard is each connection's own authorizer).
TEST_F(ProgramExit, TheProgramInstallsTheStatementGuard)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "on SQLite the guard lives in the program's own connections";
    ASSERT_EQ(start(QStringLiteral("exit-menu")).status, 0);
    auto c = db.connect();
    for (const char* t : {"storebilltr", "stockbalance", "item"})
        c->execute(QStringLiteral("drop trigger if exists vq_statement_guard on %1").arg(QLatin1String(t)));
    const auto triggers = [&] {
        return c->scalar(QStringLiteral("select count(*) from pg_trigger where tgname = 'vq_statement_guard' and "
                                        "tgrelid in (to_regclass('storebilltr'), to_regclass('stockbalance'), to_regclass('item'))"))
            .toInt();
    };
    ASSERT_EQ(triggers(), 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQSTORE_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQ_PROGRAM_PATH), {QStringLiteral("--repair-stock-balances")});
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    EXPECT_EQ(triggers(), 3);
    c->close();
}

} // namespace

namespace {

// A start that cannot connect (no server, a missing database) offers the
// connection form; closed, the start ends with the refused start's status.
TEST_F(ProgramExit, AStartThatCannotConnectEndsWithAFailingStatus)
{
    QStringList connections;
    if (vqtest::onPostgres()) {
        const QString own = db.attributes();
        QString missing = own;
        missing.replace(QRegularExpression(QStringLiteral("Database=[^;]*;")), QStringLiteral("Database=vq_no_such_store;"));
        QString noServer = own;
        noServer.replace(QRegularExpression(QStringLiteral("port=[^;]*;")), QStringLiteral("port=1;"));
        connections << missing << noServer;
    } else {
        connections << QStringLiteral("DBQ=%1;").arg(home.filePath(QStringLiteral("no/such/folder/vq.db")));
    }
    for (const QString& text : connections) {
        SCOPED_TRACE(text.toStdString());
        QFile conn(home.filePath(QStringLiteral("VQCONN.txt")));
        ASSERT_TRUE(conn.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conn.write((text + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||\r\n")).toLocal8Bit());
        conn.close();
        const ProgramRun r = start(QStringLiteral("exit-menu"));
        EXPECT_FALSE(r.crashed) << r.log.toStdString();
        EXPECT_EQ(r.status, 2) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT close the connection settings"))) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("No connection can be made"))) << r.log.toStdString();
        EXPECT_FALSE(r.log.contains(QStringLiteral("AUTOPILOT FAILED"))) << r.log.toStdString();
    }
}

} // namespace
