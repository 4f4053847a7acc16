// Two desktops taking numbers at the same moment: this test starts a second
// copy of the test program as the other desktop (its own process and
// connection, as a real second user has), and both save documents in a loop,
// each number taken inside the saving transaction. No number may be handed
// out twice.
#include "dataaccess_fixture.h"

#include "common/counters.h"
#include "common/docnumbers.h"
#include "common/text.h"
#include "common/vouchercode.h"

#include "RaceProcess.h"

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
    createOrAlterTable({"code,code varchar(10) null", "cvalue,cvalue varchar(20) null"}, "ccounter");
    gDbConnection->execute("insert into ccounter (code,cvalue) values ('BAR','BAR00001')");
}

// One desktop's saves: each takes a number and writes its document row in one transaction.
QStringList save(const QString& scenario, int count)
{
    db::Connection& c = *gDbConnection;
    QStringList got;
    if (scenario == "ccounter" || scenario == "bare") {
        // Numbers drawn alone, each call its own transaction, as fast as possible.
        for (int i = 0; i < count; ++i) {
            QString value;
            got << (scenario == "ccounter" ? nextCounterValue("BAR", value) : getNextNumber("STB"));
        }
        return got;
    }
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
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    ui::ScriptedDialogsScope dialogs;
    const int count = qEnvironmentVariableIsSet("VQ_RACE_COUNT") ? qEnvironmentVariableIntValue("VQ_RACE_COUNT") : kSaves;
    vqtest::announceReadyAndWaitForGo();
    QStringList taken;
    try {
        taken = save(scenario, count);
    } catch (const vb::Error& e) {
        std::printf("FAILED %s\n", qPrintable(e.description()));
    }
    for (const QString& n : taken)
        std::printf("TAKEN %s\n", qPrintable(n));
    for (const QString& m : dialogs.script().messages())
        std::printf("MESSAGE %s\n", qPrintable(m));
    std::fflush(stdout);
    common::resetGlobals();
}

class NumbersRace : public datest::DataAccessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NumbersRace, TwoDesktopsNeverGetTheSameNumber)
{
    const QString scenario = QString::fromLatin1(GetParam());
    makeTables();

    QProcessEnvironment extra;
    extra.insert("VQ_RACE_SCENARIO", scenario);
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "NumbersRaceDesktop.SavesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    const QStringList mine = save(scenario, kSaves);
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();

    const QStringList theirs = other.linesAfter("TAKEN ");
    ASSERT_EQ(theirs.size(), kSaves) << other.log();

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

// Eight desktops drawing a hundred numbers each from one counter row at full
// speed: each waits its turn, none fails, none gets a number twice.
class CounterCrowd : public datest::DataAccessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CounterCrowd, EightDesktopsAHundredNumbersEach)
{
    constexpr int kCopies = 8;
    constexpr int kEach = 100;
    const QString scenario = QString::fromLatin1(GetParam());
    makeTables();

    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kCopies, tdb.params(), home.file("go"), "NumbersRaceDesktop.SavesWhenStartedByTheRaceTest",
                            [&](int) {
                                QProcessEnvironment env;
                                env.insert("VQ_RACE_SCENARIO", scenario);
                                env.insert("VQ_RACE_COUNT", QString::number(kEach));
                                return env;
                            }));
    ASSERT_TRUE(group.go());
    EXPECT_TRUE(group.finish());

    EXPECT_EQ(group.linesAfter("FAILED ").join('|').toStdString(), "");
    EXPECT_EQ(group.linesAfter("MESSAGE ").join('|').toStdString(), "");
    const QStringList all = group.linesAfter("TAKEN ");
    const QSet<QString> distinct(all.begin(), all.end());
    EXPECT_EQ(all.size(), kCopies * kEach);
    EXPECT_EQ(distinct.size(), all.size());
    // The row ends where the last number handed out stands: nothing skipped.
    QString last = scenario == "ccounter" ? "BAR00001" : "IS000001";
    for (int i = 0; i < kCopies * kEach; ++i)
        last = incrementCode(last);
    QStringList sorted = all;
    sorted.sort();
    ASSERT_FALSE(sorted.isEmpty());
    EXPECT_EQ(sorted.last(), last);
    if (scenario == "ccounter")
        EXPECT_EQ(conn().scalar("select cvalue from ccounter where code='BAR'").toString().trimmed(), last);
    else
        EXPECT_EQ(conn().scalar("select Value from COUNTER where Name='STB'").toString().trimmed(), last);
}

INSTANTIATE_TEST_SUITE_P(Counters, CounterCrowd, ::testing::Values("ccounter", "bare"));

// Eight desktops saving store documents of one series at once, the series
// standing at SIS99 so that its numbers grow a digit on the way: every
// number is taken once, none is skipped.
class StoreDocCrowd : public datest::DataAccessTest {};

TEST_F(StoreDocCrowd, EightDesktopsSavingOneSeriesGetDistinctNumbers)
{
    constexpr int kCopies = 8;
    constexpr int kEach = 25;
    makeTables();
    conn().execute("insert into StoreBill (BillNo,tc,gcode) values ('SIS99','SI','S1')");

    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kCopies, tdb.params(), home.file("go"), "NumbersRaceDesktop.SavesWhenStartedByTheRaceTest",
                            [&](int) {
                                QProcessEnvironment env;
                                env.insert("VQ_RACE_SCENARIO", "storedoc");
                                env.insert("VQ_RACE_COUNT", QString::number(kEach));
                                return env;
                            }));
    ASSERT_TRUE(group.go());
    EXPECT_TRUE(group.finish());
    EXPECT_EQ(group.linesAfter("FAILED ").join('|').toStdString(), "");
    const QStringList all = group.linesAfter("TAKEN ");
    EXPECT_EQ(all.size(), kCopies * kEach);
    const QSet<QString> distinct(all.begin(), all.end());
    QSet<QString> expected;
    for (int i = 100; i < 100 + kCopies * kEach; ++i)
        expected << "SIS" + QString::number(i);
    EXPECT_EQ(distinct, expected);
    EXPECT_EQ(conn().scalar("select count(*) from StoreBill").toInt(), 1 + kCopies * kEach);
}
