// Two desktops taking numbers at the same moment: this test starts a second
// copy of the test program as the other desktop (its own process and
// connection, as a real second user has), and both save documents in a loop,
// each number taken inside the saving transaction. No number may be handed
// out twice.
#include "dataaccess_fixture.h"

#include "common/docnumbers.h"
#include "common/text.h"
#include "common/vouchercode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>

using namespace common;

namespace {

constexpr int kSaves = 20;

void makeTables()
{
    createOrAlterTable({"Name,Name varchar(10) null", "Value,Value varchar(30) null"}, "COUNTER");
    createOrAlterTable({"TID,TID varchar(40) null", "CCODE,CCODE varchar(10) null", "CURRVAL,CURRVAL varchar(30) null",
                        "SESSIONID,SESSIONID varchar(30) null", "LASTMOD,LASTMOD DateTime null"},
                       "CounterDetail");
    createOrAlterTable({"no,no varchar(30) null"}, "taken");
    createOrAlterTable({"code,code varchar(10) null", "SI,SI varchar(3) null"}, "VqStore");
    createOrAlterTable({"BillNo,BillNo varchar(20) null", "tc,tc char(2) null", "gcode,gcode varchar(10) null"},
                       "StoreBill");
    createOrAlterTable({"vcode,vcode varchar(12) null", "tc,tc char(2) null", "vdate,vdate DateTime null"},
                       "accounts");
    gDbConnection->execute("insert into COUNTER (Name,Value) values ('STB','IS000001')");
    gDbConnection->execute("insert into VqStore (code,SI) values ('S1','SIS')");
}

// One desktop's saves: each takes a number and writes its document row in one transaction.
QStringList save(const QString& scenario, int count)
{
    db::Connection& c = *gDbConnection;
    QStringList got;
    for (int i = 0; i < count; ++i) {
        db::Transaction tx(c);
        QString n;
        if (scenario == "counter") {
            n = getNextNumber("STB");
            c.execute("insert into taken (no) values (?)", {n});
        } else if (scenario == "storedoc") {
            n = nextStoreDocNumber("SI", "SI", "S1", {"StoreBill"});
            c.execute("insert into StoreBill (BillNo,tc,gcode) values (?,?,?)", {n, "SI", "S1"});
        } else {
            n = newVoucherCode("CP", QDate(2015, 3, 9));
            c.execute("insert into accounts (vcode,tc,vdate) values (?,?,?)",
                      {n, "CP", QDateTime(QDate(2015, 3, 9), QTime(10, 0))});
        }
        QThread::msleep(3);   // the rest of the save keeps the transaction open a moment
        tx.commit();
        got << n;
    }
    return got;
}

} // namespace

// The other desktop; runs only when the race test starts it.
TEST(NumbersRaceDesktop, SavesWhenStartedByTheRaceTest)
{
    const QString scenario = qEnvironmentVariable("VQ_RACE_SCENARIO");
    if (scenario.isEmpty())
        GTEST_SKIP() << "started by NumbersRace only";
    common::resetGlobals();
    db::ConnectParams p;
    p.engine = qEnvironmentVariable("VQ_RACE_ENGINE") == "pgsql" ? db::Engine::Postgres : db::Engine::Sqlite;
    p.database = qEnvironmentVariable("VQ_RACE_DB");
    p.host = qEnvironmentVariable("VQ_RACE_HOST");
    p.port = qEnvironmentVariable("VQ_RACE_PORT").toInt();
    p.user = qEnvironmentVariable("VQ_RACE_USER");
    p.options = qEnvironmentVariable("VQ_RACE_OPTIONS");
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(p);
    gDbType = vqtest::kind();
    ui::ScriptedDialogsScope dialogs;
    std::printf("READY\n");
    std::fflush(stdout);
    const QString go = qEnvironmentVariable("VQ_RACE_GO");
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(go) && wait.elapsed() < 30000)
        QThread::msleep(1);
    for (const QString& n : save(scenario, kSaves))
        std::printf("TAKEN %s\n", qPrintable(n));
    std::fflush(stdout);
    common::resetGlobals();
}

class NumbersRace : public datest::DataAccessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NumbersRace, TwoDesktopsNeverGetTheSameNumber)
{
    const QString scenario = QString::fromLatin1(GetParam());
    makeTables();

    const db::ConnectParams p = tdb.params();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQ_RACE_SCENARIO", scenario);
    env.insert("VQ_RACE_ENGINE", vqtest::onPostgres() ? "pgsql" : "sqlite");
    env.insert("VQ_RACE_DB", p.database);
    env.insert("VQ_RACE_HOST", p.host);
    env.insert("VQ_RACE_PORT", QString::number(p.port));
    env.insert("VQ_RACE_USER", p.user);
    env.insert("VQ_RACE_OPTIONS", p.options);
    env.insert("VQ_RACE_GO", home.file("go"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess other;
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::SeparateChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=NumbersRaceDesktop.SavesWhenStartedByTheRaceTest"});
    ASSERT_TRUE(other.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer wait;
    wait.start();
    while (!out.contains("READY\n") && wait.elapsed() < 30000) {
        other.waitForReadyRead(100);
        out += other.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("READY\n")) << out.toStdString() << other.readAllStandardError().toStdString();

    { QFile go(home.file("go")); ASSERT_TRUE(go.open(QIODevice::WriteOnly)); }
    const QStringList mine = save(scenario, kSaves);
    ASSERT_TRUE(other.waitForFinished(60000));
    out += other.readAllStandardOutput();
    EXPECT_EQ(other.exitCode(), 0) << out.toStdString() << other.readAllStandardError().toStdString();

    QStringList theirs;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("TAKEN "))
            theirs << QString::fromLatin1(line.mid(6)).trimmed();
    ASSERT_EQ(theirs.size(), kSaves) << out.toStdString();

    // Shows how the two desktops took turns (on PostgreSQL they alternate).
    std::printf("[ race ] %s: this desktop %s\n", qPrintable(scenario), qPrintable(mine.join(' ')));
    const QStringList all = mine + theirs;
    const QSet<QString> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 2 * kSaves) << all.join(' ').toStdString();
    // Every number of the run, without a gap: the takers waited for each other.
    QStringList sorted = all;
    sorted.sort();
    const QString first = scenario == "counter" ? "IS000002" : scenario == "storedoc" ? "SIS0000001" : "CA000001";
    EXPECT_EQ(sorted.first(), first);
    EXPECT_EQ(sorted.last(), [&] {
        QString n = first;
        for (int i = 1; i < 2 * kSaves; ++i)
            n = incrementCode(n);
        return n;
    }());
    if (scenario == "counter") {
        EXPECT_EQ(conn().scalar("select Value from COUNTER where Name='STB'").toString(), sorted.last());
        EXPECT_EQ(conn().scalar("select count(*) from CounterDetail").toInt(), 2 * kSaves);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NumbersRace, ::testing::Values("counter", "storedoc", "voucher"));
