// Two desktops saving an issue to job work at the same moment: each takes
// its own number of the store's series, and the stock gives both.
#include "jobwork_fixture.h"

#include "RaceProcess.h"
#include "documents/jobwork/jobwork.h"

#include <cstdio>

using namespace jobworktest;

namespace {

// Saves one issue of 3 N1 straight through saveStoreDocument, with no window. Both processes call
// it, so their two saves carry the same document.
storedocs::SaveResult issueThree()
{
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "C1";
    h.partyName = "Stitch Works";
    QList<storedocs::DocLine> lines(1);
    lines[0].code = "N1";
    lines[0].qty = 3;
    lines[0].rate = 2;
    return storedocs::saveStoreDocument(jobwork::jobWorkKind("FI"), h, lines, true);
}

} // namespace

TEST(JobWorkRaceDesktop, IssuesWhenStartedByTheRaceTest)
{
    // A plain run of all the tests meets this one too; without the variable it skips and writes
    // nothing.
    if (qEnvironmentVariable("VQ_JOBWORK_RACE").isEmpty())
        GTEST_SKIP() << "started by the job-work race test only";
    // No fixture stands behind this test, so the globals are set by hand before the save.
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "other";
    ui::ScriptedDialogsScope dialogs;
    // Connecting comes before the wait, so that after the go only the save is left to do and the
    // two can overlap.
    vqtest::announceReadyAndWaitForGo();
    const storedocs::SaveResult r = issueThree();
    std::printf("OUTCOME %d %s\n", int(r.ok), qPrintable(r.ok ? r.billNo : r.message));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(JobWorkTest, TwoDesktopsIssuingAtOnceTakeTwoNumbers)
{
    QProcessEnvironment extra;
    extra.insert("VQ_JOBWORK_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "JobWorkRaceDesktop.IssuesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    const storedocs::SaveResult mine = issueThree();
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    const QStringList theirs = other.linesAfter("OUTCOME");
    ASSERT_EQ(theirs.size(), 1) << other.log();

    EXPECT_TRUE(mine.ok) << mine.message.toStdString();
    EXPECT_TRUE(theirs.first().startsWith("1 ")) << theirs.first().toStdString();
    // A line such as "1 JIS0000002" loses its flag and space by mid(2). Either process may get the
    // first number, hence the sort.
    QStringList numbers{mine.billNo, theirs.first().mid(2).trimmed()};
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"JIS0000001", "JIS0000002"}));
    // Had one save overwritten the other's stock, only 3 would be gone and this would read 17.
    EXPECT_DOUBLE_EQ(stock("N1"), 14);
    EXPECT_EQ(count("StoreBill", "tc = 'FI' and name = 'Stitch Works'"), 2);
}
