// Two approvers on two workstations approving, at the same moment, purchase
// returns that take the same batch out of the store.
#include "approval_fixture.h"

#include "RaceProcess.h"

#include <cstdio>

using namespace approvaltest;

namespace {

// Both sides of the race approve through this call, so their two runs differ in nothing but the
// bill number. The CHECK step is handed over already marked as approved, without a form.
approval::SaveOutcome approveReturn(const QString& billNo)
{
    approval::Step s;
    s.apptype = "CHECK";
    s.approved = true;
    return approval::saveApprovals("PR", billNo, 0, {s});
}

} // namespace

TEST(ApprovalRaceDesktop, ApprovesWhenStartedByTheRaceTest)
{
    // An ordinary run of the test program reaches this test too; it goes on past here just in the
    // process that is given VQ_APPROVAL_RACE.
    if (qEnvironmentVariable("VQ_APPROVAL_RACE").isEmpty())
        GTEST_SKIP() << "started by the approval race test only";
    // A plain TEST has no ApprovalTest fixture behind it, so the connection, store and user that
    // the approval reads are set by hand.
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "keeper";
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    const approval::SaveOutcome outcome = approveReturn("PRB");
    // This line is how the result gets back: the parent reads the number after OUTCOME and
    // compares it with SaveOutcome::Saved.
    std::printf("OUTCOME %d\n", int(outcome));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(ApprovalTest, TwoApproversCannotReturnMoreThanTheBatchHolds)
{
    addStep("PR", "CHECK", "STORE");
    addMember("STORE", "keeper");
    gUserName = "keeper";
    // Received from the supplier the returns go back to.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, acode, qty, storedate) values "
                   "('G1', 'PU', 'R', 'I1', 'B1', 'S1', 'SUPP', 10, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0)))});
    // Either return fits the batch of 10 alone, but both together would take 14.
    pendingDoc("PRA", "PR", {{"I1", "B1", 7}});
    pendingDoc("PRB", "PR", {{"I1", "B1", 7}});

    QProcessEnvironment extra;
    extra.insert("VQ_APPROVAL_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "ApprovalRaceDesktop.ApprovesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    const approval::SaveOutcome mine = approveReturn("PRA");
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    const QStringList theirs = other.linesAfter("OUTCOME");
    ASSERT_EQ(theirs.size(), 1) << other.log();

    // Which side wins is left open; exactly one must. The winner takes 7 of 10, so 3 remain.
    const int saved = (mine == approval::SaveOutcome::Saved) + (theirs.first().toInt() == int(approval::SaveOutcome::Saved));
    EXPECT_EQ(saved, 1) << "mine " << int(mine) << " theirs " << theirs.first().toStdString();
    EXPECT_DOUBLE_EQ(stock("I1"), 3);
    EXPECT_EQ(count("VQStore_SBillDoc", "tc = 'PR' and status = 1"), 1);
    EXPECT_EQ(count("Store_Approval", "tc = 'PR'"), 1);
}
