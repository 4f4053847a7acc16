// Two workstations saving documents on the same item at the same moment:
// this test starts a second copy of the test program as the other desktop
// (its own process and connection). Every quantity must reach the balance.
#include "posting_fixture.h"

#include "posting/billlines.h"

#include "RaceProcess.h"

#include <QThread>
#include <cstdio>

using namespace postingtest;

namespace {

constexpr int kSaves = 15;

// One desktop's saves: each document (three lines on I1, the last an issue)
// goes to the stock ledger and the bill lines in one transaction.
void saveDocuments(const QString& prefix)
{
    db::Connection& c = *gDbConnection;
    for (int i = 0; i < kSaves; ++i) {
        db::Transaction tx(c);
        const QString bill = QStringLiteral("%1%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0'));
        ItemLines doc{PostingTest::line(bill, "PU", "R", "I1", 3), PostingTest::line(bill, "PU", "R", "I1", 2),
                      PostingTest::line(bill, "PU", "I", "I1", 1)};
        QString tc;
        vqCOMMON::postItemVoucher(doc, tc);
        QThread::msleep(2);   // the rest of the save keeps the transaction open a moment
        common::saveBillLines(doc, {}, tc);
        tx.commit();
    }
}

} // namespace

// The other desktop; runs only when the race test starts it.
TEST(PostingRaceDesktop, SavesWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_POSTING_RACE").isEmpty())
        GTEST_SKIP() << "started by PostingRace only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    saveDocuments("B");
    std::printf("DONE\n");
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(PostingTest, TwoDesktopsSavingOnOneItemLoseNoQuantity)
{
    QProcessEnvironment extra;
    extra.insert("VQ_POSTING_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "PostingRaceDesktop.SavesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    saveDocuments("A");
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();
    EXPECT_EQ(other.linesAfter("DONE").size(), 1) << other.log();

    const double each = 3 + 2 - 1;
    EXPECT_EQ(count("StoreBillTr"), 2 * kSaves * 3);
    EXPECT_DOUBLE_EQ(stock("I1"), 2 * kSaves * each);
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 2 * kSaves * each);
    EXPECT_DOUBLE_EQ(itemBalance("I1", 3), 2 * kSaves * each * 3);
}
