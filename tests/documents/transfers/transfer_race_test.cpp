// Two desktops issuing the last units of one batch to another store at the
// same moment: the pending issue of the first holds the stock, so only one
// is saved, and no number is handed out twice.
#include "transfers_fixture.h"

#include "RaceProcess.h"

#include <cstdio>

using namespace transfertest;

namespace {

transfers::SaveResult issueSeven()
{
    transfers::TransferHeader h;
    h.tc = "SI";
    h.otherStore = "S2";
    h.date = QDate(2024, 4, 10);
    transfers::TransferLine l;
    l.code = "I1";
    l.batch = "B1";
    l.batchWise = true;
    l.qty = 7;
    l.rate = 5;
    l.expiry = QDateTime(QDate(2031, 12, 31), QTime(0, 0));
    return transfers::savePendingTransfer(h, {l}, true);
}

} // namespace

TEST(TransferRaceDesktop, IssuesWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_TRANSFER_RACE").isEmpty())
        GTEST_SKIP() << "started by the transfer race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "other";
    gUserRole = "MANAGER";
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    const transfers::SaveResult r = issueSeven();
    std::printf("OUTCOME %d %s\n", int(r.ok), qPrintable(r.billNo));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(TransferTest, TwoDesktopsCannotIssueMoreThanTheBatchHolds)
{
    // A pending issue of one unit already holds a number and stock.
    ASSERT_TRUE(transfers::savePendingTransfer(header("SI", "S2"), {line("N1", 1, 2)}, true).ok);
    QProcessEnvironment extra;
    extra.insert("VQ_TRANSFER_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "TransferRaceDesktop.IssuesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    const transfers::SaveResult mine = issueSeven();
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    const QStringList theirs = other.linesAfter("OUTCOME");
    ASSERT_EQ(theirs.size(), 1) << other.log();

    EXPECT_EQ(int(mine.ok) + theirs.first().section(' ', 0, 0).toInt(), 1) << mine.message.toStdString();
    EXPECT_EQ(count("VQStore_SBillDoc", "tc = 'SI'"), 2);
    EXPECT_EQ(count("VQStore_SbillDoctr", "icode = 'I1'"), 1);
    EXPECT_EQ(number("select count(distinct billno) from VQStore_SBillDoc"), 2);
}
