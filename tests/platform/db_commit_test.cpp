// What one connection commits, every other connection to the database sees
// at once, and a program that dies after a commit has lost nothing of it.
// On SQLite the file keeps its changes in a write-ahead log beside it.
#include "db_fixture.h"

#include "RaceProcess.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

QStringList tags(db::Connection& c)
{
    QStringList out;
    db::Recordset rs = c.openRecordset(QStringLiteral("SELECT tag FROM written ORDER BY tag"));
    for (; !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}

} // namespace

// The dying program; runs only when the test below starts it. It commits
// one row, leaves a second one uncommitted and ends at once, closing
// nothing, as a program killed mid-work does.
TEST(DbCommitDyingProgram, CommitsThenDies)
{
    if (qEnvironmentVariable("VQ_RACE_SCENARIO") != QLatin1String("die"))
        GTEST_SKIP() << "started by DbCommit.ACommitOutlivesTheProgramThatMadeIt only";
    db::Connection c;
    c.open(vqtest::raceConnectParams());
    vqtest::announceReadyAndWaitForGo();
    c.beginTrans();
    c.execute(QStringLiteral("INSERT INTO written (tag) VALUES ('committed')"));
    c.commitTrans();
    c.beginTrans();
    c.execute(QStringLiteral("INSERT INTO written (tag) VALUES ('pending')"));
    std::printf("WROTE\n");
    std::fflush(stdout);
    std::_Exit(3);
}

class DbCommit : public DbFixture {
protected:
    void SetUp() override { conn->execute(QStringLiteral("CREATE TABLE written (tag %1)").arg(text(20))); }
};

TEST_F(DbCommit, TwoConnectionsSeeEachOthersCommitsAtOnce)
{
    if (!vqtest::onPostgres()) {
        // The file is in write-ahead-log mode for every connection to it.
        EXPECT_EQ(conn->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
    db::Connection other;
    other.open(testDb.params());

    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO written (tag) VALUES ('a')"));
    // Work not yet committed is the writer's alone, and does not stop a reader.
    EXPECT_EQ(tags(other), QStringList());
    conn->commitTrans();
    EXPECT_EQ(tags(other), QStringList{"a"});

    other.beginTrans();
    other.execute(QStringLiteral("INSERT INTO written (tag) VALUES ('b')"));
    other.commitTrans();
    EXPECT_EQ(tags(*conn), (QStringList{"a", "b"}));

    // A rolled-back change is gone for both.
    conn->beginTrans();
    conn->execute(QStringLiteral("DELETE FROM written"));
    conn->rollbackTrans();
    EXPECT_EQ(tags(other), (QStringList{"a", "b"}));
    other.close();
}

TEST_F(DbCommit, ACommitOutlivesTheProgramThatMadeIt)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("VQ_RACE_SCENARIO"), QStringLiteral("die"));
    vqtest::RaceProcess dying;
    ASSERT_TRUE(dying.start(testDb.params(), home.file("go"), "DbCommitDyingProgram.CommitsThenDies", extra));
    ASSERT_TRUE(dying.go());
    ASSERT_TRUE(dying.finish());
    ASSERT_TRUE(dying.output().contains("WROTE")) << dying.log();
    EXPECT_EQ(dying.exitCode(), 3);

    // A program starting afterwards finds the committed row and nothing of
    // the unfinished transaction; the file is whole.
    conn->close();
    db::Connection after;
    after.open(testDb.params());
    EXPECT_EQ(tags(after), QStringList{"committed"});
    if (!vqtest::onPostgres())
        EXPECT_EQ(after.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    after.execute(QStringLiteral("INSERT INTO written (tag) VALUES ('next')"));
    EXPECT_EQ(tags(after), (QStringList{"committed", "next"}));
    after.close();
}
