// Counters at the same moment: two selling the last units of one batch, and
// a sale that loses to other desks every time it is tried.
#include "cashsale_fixture.h"

#include "RaceProcess.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"

#include "posting/saverun.h"

#include <cstdio>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

namespace {

cashsale::SaleBill lastUnitsSale()
{
    cashsale::SaleBill b;
    b.ledger = "CASH";
    b.saleAc = "SALES";
    b.refNo = "V100";
    b.pcode = "P1";
    b.date = QDateTime(QDate::currentDate(), QTime(10, 0));
    cashsale::SaleLine l;
    l.item = "I1";
    l.batch = "B2";
    l.isBatch = true;
    l.expiry = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
    l.qty = 3;   // B2 holds 4: only one of two such sales can go through
    l.rate = 10;
    b.lines << l;
    return b;
}

} // namespace

TEST(CashSaleRaceCounter, SellsWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_CASHSALE_RACE").isEmpty())
        GTEST_SKIP() << "started by the cash sale race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "counter2";
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    cashsale::SaleBill b = lastUnitsSale();
    const bool saved = cashsale::saveBill(b);
    std::printf("OUTCOME %d\n", saved ? 1 : 0);
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(CashSaleTest, TwoCountersCannotBothSellTheLastUnits)
{
    QProcessEnvironment extra;
    extra.insert("VQ_CASHSALE_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "CashSaleRaceCounter.SellsWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    cashsale::SaleBill mine = lastUnitsSale();
    const bool mineSaved = cashsale::saveBill(mine);
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    const QStringList theirs = other.linesAfter("OUTCOME");
    ASSERT_EQ(theirs.size(), 1) << other.log();
    EXPECT_EQ(int(mineSaved) + theirs.first().toInt(), 1) << messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B2"), 1);
    EXPECT_EQ(count("StoreBill", "tc = 'SA'"), 1);
    EXPECT_EQ(count("StoreBillTr", "tc = 'SA'"), 1);
}

// A sale that loses to other desks at every attempt (the server answers its
// header with a deadlock each time): the counter is told in the
// program's words, nothing of the bill is kept, what was typed stays on the
// screen, and the next Save goes through.
TEST_F(CashSaleTest, ASaleLostToOtherDesksAtEveryAttemptSaysSoAndKeepsNothing)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "desks lose to one another only where the engine ends a transaction (PostgreSQL)";
    // Sequences do not roll back: the count of attempts survives each one.
    conn().execute("create sequence lost_sale_attempts");
    conn().execute("create function lose_sales() returns trigger language plpgsql as $$ begin "
                   "perform nextval('lost_sale_attempts'); "
                   "raise exception 'deadlock detected' using errcode = '40P01'; end $$");
    conn().execute("create trigger lose_sales before insert on StoreBill for each row "
                   "when (new.tc = 'SA') execute function lose_sales()");
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    Keyboard::fill(f.findChild<QLineEdit*>("txtref"), "V100");
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
    ASSERT_TRUE(typeCell(f, 3, f.colQty, "2"));
    const QStringList before = snapshot();
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages().join('|').toStdString(),
              "Nothing was saved: other desks were saving the same items at the same time. Please save again.");
    EXPECT_EQ(conn().scalar("select last_value from lost_sale_attempts").toInt(), posting::kSaveAttempts);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(conn().transactionLevel(), 0);
    EXPECT_EQ(f.grid()->textMatrix(3, f.colCode), "N1");

    conn().execute("drop trigger lose_sales on StoreBill");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages().join('|').toStdString(), "Saved successfully");
    EXPECT_EQ(count("StoreBillTr", "tc = 'SA' and icode = 'N1' and qty = 2"), 1);
}

namespace {

// The same race where the ledger keeps its balances and, on PostgreSQL,
// the stock rule takes a stock's earlier lines from them.
class CashSaleKeptBalancesTest : public CashSaleTest {
protected:
    void SetUp() override
    {
        CashSaleTest::SetUp();
        posting::repairStockBalances(conn());
        posting::createStockRuleIndexes(conn());
        posting::checkAndRecordBalances(conn());
    }
};

} // namespace

TEST_F(CashSaleKeptBalancesTest, TwoCountersCannotBothSellTheLastUnits)
{
    QProcessEnvironment extra;
    extra.insert("VQ_CASHSALE_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "CashSaleRaceCounter.SellsWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    cashsale::SaleBill mine = lastUnitsSale();
    const bool mineSaved = cashsale::saveBill(mine);
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    const QStringList theirs = other.linesAfter("OUTCOME");
    ASSERT_EQ(theirs.size(), 1) << other.log();
    EXPECT_EQ(int(mineSaved) + theirs.first().toInt(), 1) << messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B2"), 1);
    EXPECT_TRUE(posting::stockBalancesPresent(conn()));
    EXPECT_TRUE(posting::keptBalancesServe(conn()));
}
