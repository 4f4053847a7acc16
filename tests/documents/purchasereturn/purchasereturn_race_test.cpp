// Workstations returning goods at the same moment: copies of the test
// program are the other desks. Two desks returning the last units of one
// batch save exactly one return; eight desks saving returns of one series
// get distinct numbers, never a blank one, and the batch never goes below
// zero.
#include "purchasereturn_fixture.h"

#include "RaceProcess.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/stockguard.h"

#include <QSet>

#include <cstdio>

namespace purchasereturntest {
namespace {

// Returns all of batch B2 (5); prints SAVED or REFUSED.
void returnLastUnits()
{
    billing::BillDoc d;
    d.tc = QStringLiteral("PR");
    // Reading the number reserves nothing, so both desks may draw the same one here.
    // numberFromSeries, set next, lets the save move on to the next free number instead of
    // reporting a clash, which leaves the stock as the only thing the desks compete for.
    d.billno = purchasereturn::nextReturnNumber();
    d.numberFromSeries = true;
    d.acode = QStringLiteral("SUPP");
    d.saleac = QStringLiteral("PURCH");
    d.date = QDate(2024, 4, 3);
    itemtr l;
    l.Icode = QStringLiteral("I1");
    l.codefld1 = QStringLiteral("B2");
    l.QTY = 5;
    l.Rate = 20;
    l.amt = 100;
    d.lines << l;
    d.gtot = d.amt = d.ramt = 100;
    // Only a stock refusal counts as REFUSED. Another exception leaves this function and fails the
    // test that called it, so a database error can't pass for the expected refusal.
    try {
        purchasereturn::savePurchaseReturn(d);
        std::printf("SAVED\n");
    } catch (const posting::StockRefused&) {
        std::printf("REFUSED\n");
    }
    // The C library buffers stdout in blocks when it is not a terminal, so the flush hands the
    // word over at once instead of at exit.
    std::fflush(stdout);
}

// Saves count returns of one unit of batch B9, each numbered from the series
// as the form numbers it before the save; prints SAVED with the number,
// REFUSED, TAKEN or FAILED with the message.
void returnOneUnitEach(int count)
{
    for (int i = 0; i < count; ++i) {
        billing::BillDoc d;
        d.tc = QStringLiteral("PR");
        // Drawn afresh on each turn, with no lock held until the save. Several desks can hold the
        // same number at this point, which is the clash the crowd test wants.
        d.billno = purchasereturn::nextReturnNumber();
        d.numberFromSeries = true;
        d.acode = QStringLiteral("SUPP");
        d.saleac = QStringLiteral("PURCH");
        d.date = QDate(2024, 4, 3);
        itemtr l;
        l.Icode = QStringLiteral("I1");
        l.codefld1 = QStringLiteral("B9");
        l.QTY = 1;
        l.Rate = 20;
        l.amt = 20;
        d.lines << l;
        d.gtot = d.amt = d.ramt = 20;
        try {
            // The save may change d.billno when another desk took the number first, so it is
            // printed after the save and is the number stored.
            if (purchasereturn::savePurchaseReturn(d) == billing::SaveResult::Saved)
                std::printf("SAVED %s\n", qPrintable(d.billno));
            else
                std::printf("TAKEN %s\n", qPrintable(d.billno));
        } catch (const posting::StockRefused&) {
            // A refusal doesn't end the loop. Each turn that ends in one of the four words adds
            // one line, so the crowd test can add them up against the attempts made.
            std::printf("REFUSED\n");
        } catch (const vb::Error& e) {
            // simplified() folds line breaks into spaces, which keeps a message of several lines
            // on the one line that linesAfter looks for.
            std::printf("FAILED %s\n", qPrintable(e.description().simplified()));
        }
        std::fflush(stdout);
    }
}

} // namespace

// One desk of the crowd, run in a child process. It is a plain TEST without the fixture because it
// must join the database of the test that started it, whose connection comes from
// raceConnectParams. The starting test finds it by its full name, so a rename here must be made
// there too.
TEST(PurchaseReturnCrowdDesk, ReturnsWhenStartedByTheCrowdTest)
{
    // In an ordinary run of the whole suite the variable is not set and the test skips. When set,
    // it also carries the number of returns to save.
    if (qEnvironmentVariable("VQ_PR_CROWD").isEmpty())
        GTEST_SKIP() << "started by the purchase return crowd test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gUserName = QStringLiteral("desk") + qEnvironmentVariable("VQ_RACE_INDEX");
    gStoreGroup = QStringLiteral("S1");
    ui::ScriptedDialogsScope dialogs;
    // The connection is opened and the globals are set before this wait, so slow start-up does not
    // spread the desks out once they are let go.
    vqtest::announceReadyAndWaitForGo();
    returnOneUnitEach(qEnvironmentVariable("VQ_PR_CROWD").toInt());
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(PurchaseReturnTest, EightDesksSavingReturnsGetDistinctNumbersAndKeepTheStock)
{
    constexpr int kCopies = 8;
    constexpr int kEach = 10;
    // Fewer units than attempts: 8 desks x 10 returns = 80 attempts on 60 units, so 60 must be
    // saved and 20 refused, whichever desk gets there first.
    constexpr int kReceived = 60;
    receive("GRA0000002", {{"I1", "B9", kReceived, 20}});
    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kCopies, tdb.params(), home.file("go"), "PurchaseReturnCrowdDesk.ReturnsWhenStartedByTheCrowdTest",
                            [&](int) {
                                QProcessEnvironment env;
                                env.insert("VQ_PR_CROWD", QString::number(kEach));
                                return env;
                            }));
    ASSERT_TRUE(group.go());
    EXPECT_TRUE(group.finish());
    // Joined and compared with an empty text, so that a failure prints the messages of the desks
    // and not just a count.
    EXPECT_EQ(group.linesAfter("FAILED").join('|').toStdString(), "");
    // A number from the series must never come back as taken, since the save is to draw another
    // one.
    EXPECT_EQ(group.linesAfter("TAKEN").join('|').toStdString(), "");
    const QStringList saved = group.linesAfter("SAVED");
    const QSet<QString> distinct(saved.begin(), saved.end());
    // Every unit received goes back once; the rest are refused for stock.
    EXPECT_EQ(saved.size(), kReceived);
    // 80 attempts - 60 units = 20 refusals. Fewer lines than that would mean a desk stopped early.
    EXPECT_EQ(group.linesAfter("REFUSED").size(), kCopies * kEach - kReceived);
    EXPECT_EQ(distinct.size(), saved.size());
    EXPECT_FALSE(distinct.contains(QString()));
    // The tables are checked as well as the printed words: 60 heads, and below 60 different
    // numbers among the lines, so no two returns put their lines under one number.
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), kReceived);
    EXPECT_EQ(count("StoreBill", "tc = 'PR' and (billno is null or billno = '')"), 0);
    EXPECT_EQ(conn().scalar("select count(distinct billno) from StoreBillTr where tc = 'PR'").toInt(), kReceived);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B9"), 0);
}

// The second desk of the two-desk race, built like the crowd's desk but with a variable of its
// own, so that starting one kind never wakes the other.
TEST(PurchaseReturnRaceDesk, ReturnsWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_PR_RACE").isEmpty())
        GTEST_SKIP() << "started by the purchase return race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gUserName = QStringLiteral("other");
    gStoreGroup = QStringLiteral("S1");
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    returnLastUnits();
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(PurchaseReturnTest, TwoDesksReturningTheLastUnitsOneSucceeds)
{
    QProcessEnvironment extra;
    extra.insert("VQ_PR_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "PurchaseReturnRaceDesk.ReturnsWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    // This process is the other desk, so its own word has to be captured from stdout, while the
    // child's is read from its log after finish().
    testing::internal::CaptureStdout();
    returnLastUnits();
    const std::string mine = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();
    // Each find gives 0 or 1 for this desk, and the child's matching lines are added. One SAVED
    // and one REFUSED in total pass, whichever desk won.
    const int saved = (mine.find("SAVED") != std::string::npos) + int(other.linesAfter("SAVED").size());
    const int refused = (mine.find("REFUSED") != std::string::npos) + int(other.linesAfter("REFUSED").size());
    EXPECT_EQ(saved, 1) << mine << other.log();
    EXPECT_EQ(refused, 1) << mine << other.log();
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 1);
    // 5 received - 5 returned = 0. Had both returns gone through, the batch would stand at -5.
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 0);
}

} // namespace purchasereturntest
