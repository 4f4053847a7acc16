// Two workstations returning the last units of one batch at the same moment:
// a second copy of the test program is the other desk. Exactly one return
// is saved; the batch never goes below zero.
#include "purchasereturn_fixture.h"

#include "RaceProcess.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/stockguard.h"

#include <cstdio>

namespace purchasereturntest {
namespace {

// Returns all of batch B2 (5); prints SAVED or REFUSED.
void returnLastUnits()
{
    billing::BillDoc d;
    d.tc = QStringLiteral("PR");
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
    try {
        purchasereturn::savePurchaseReturn(d);
        std::printf("SAVED\n");
    } catch (const posting::StockRefused&) {
        std::printf("REFUSED\n");
    }
    std::fflush(stdout);
}

} // namespace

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
    testing::internal::CaptureStdout();
    returnLastUnits();
    const std::string mine = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();
    const int saved = (mine.find("SAVED") != std::string::npos) + int(other.linesAfter("SAVED").size());
    const int refused = (mine.find("REFUSED") != std::string::npos) + int(other.linesAfter("REFUSED").size());
    EXPECT_EQ(saved, 1) << mine << other.log();
    EXPECT_EQ(refused, 1) << mine << other.log();
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 1);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 0);
}

} // namespace purchasereturntest
