// Two workstations saving bills of one series at the same moment: this test
// starts a second copy of the test program as the other desk. Every bill gets
// its own number and every line reaches the stock.
#include "bill_fixture.h"

#include "billing/billwriter.h"
#include "platform/ui/ScriptedDialogs.h"

#include "RaceProcess.h"

#include <cstdio>

using namespace billtest;

namespace {

constexpr int kBills = 12;

// One desk's bills: each numbered from the series as the form numbers it,
// before the save, so both desks often propose the same number.
void saveBills()
{
    for (int i = 0; i < kBills; ++i) {
        QString number = billing::nextBillNumber(QStringLiteral("SA"), QStringLiteral("SA"));
        if (number.isEmpty())
            number = QStringLiteral("SA000001");
        billing::BillDoc d = saleBill(number);
        d.numberFromSeries = true;
        billing::writeBill(d);
    }
}

} // namespace

// The other desk; runs only when the race test starts it.
TEST(BillRaceDesk, SavesWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_BILL_RACE").isEmpty())
        GTEST_SKIP() << "started by the bill race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gUserName = QStringLiteral("other");
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    saveBills();
    std::printf("DONE\n");
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(BillSaveTest, TwoDesksSavingOneSeriesGetDistinctNumbers)
{
    QProcessEnvironment extra;
    extra.insert("VQ_BILL_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "BillRaceDesk.SavesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    saveBills();
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();
    EXPECT_EQ(other.linesAfter("DONE").size(), 1) << other.log();

    EXPECT_EQ(count("bill"), 2 * kBills);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(distinct billno) from bill")).toLongLong(), 2 * kBills);
    EXPECT_EQ(count("billtr"), 2 * kBills);
    EXPECT_DOUBLE_EQ(itemBalance("I1"), -2.0 * 2 * kBills);
    EXPECT_DOUBLE_EQ(ledger("PARTY"), 20.0 * 2 * kBills);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(distinct vcode) from accounts")).toLongLong(), 2 * kBills);
}
