// Two desktops issuing the last units of one batch at the same moment.
#include "storedocs_fixture.h"

#include "RaceProcess.h"
#include "documents/storedocs/storedoc.h"

#include <cstdio>

using namespace storedoctest;

namespace {

// Both processes of the race run this same save, so neither side has an easier document. One issue
// of 7 fits the batch and leaves 3; a second 7 does not fit in those 3.
storedocs::SaveResult issueSeven()
{
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "D1";
    QList<storedocs::DocLine> lines(1);
    lines[0].code = "I1";
    lines[0].batch = "B1";
    lines[0].batchWise = true;
    lines[0].qty = 7;
    lines[0].rate = 5;
    return storedocs::saveStoreDocument(*storedocs::kindFor("DI"), h, lines, true);
}

} // namespace

TEST(StoreDocRaceDesktop, IssuesWhenStartedByTheRaceTest)
{
    // Only the race test sets this variable, for the process it starts. In an ordinary run of the
    // whole suite the body is skipped before it touches the globals or a connection.
    if (qEnvironmentVariable("VQ_STOREDOC_RACE").isEmpty())
        GTEST_SKIP() << "started by the store document race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "other";
    ui::ScriptedDialogsScope dialogs;
    // The wait comes after the connection is open, so connecting takes no part of the race and the
    // go signal is followed directly by the save.
    vqtest::announceReadyAndWaitForGo();
    const storedocs::SaveResult r = issueSeven();
    // 1 for saved, 0 for refused. The parent picks the line out by its first word, so the two must
    // stay the same.
    std::printf("OUTCOME %d\n", int(r.ok));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(StoreDocTest, TwoDesktopsCannotIssueMoreThanTheBatchHolds)
{
    QProcessEnvironment extra;
    extra.insert("VQ_STOREDOC_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "StoreDocRaceDesktop.IssuesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    const storedocs::SaveResult mine = issueSeven();
    ASSERT_TRUE(other.finish());
    // A skipped test also exits with 0, so the single OUTCOME line is checked as well.
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    const QStringList theirs = other.linesAfter("OUTCOME");
    ASSERT_EQ(theirs.size(), 1) << other.log();

    // Either side may win: 1 + 0 and 0 + 1 both pass, while two saves give 2 and two refusals give
    // 0.
    EXPECT_EQ(int(mine.ok) + theirs.first().toInt(), 1) << mine.message.toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 3);
    EXPECT_EQ(count("StoreBill", "tc = 'DI'"), 1);
    EXPECT_EQ(count("StoreBillTr", "tc = 'DI'"), 1);
}
