// Two workstations saving the first vouchers of a year at the same moment
// on a database without the year's tables: both find or make them, and
// every voucher reaches its rows and the ledger.
#include "posting_fixture.h"

#include "posting/finyears.h"
#include "posting/yearvouchers.h"

#include "RaceProcess.h"

#include <cstdio>

using namespace postingtest;

namespace {

// Vouchers saved by each of the two processes; the totals at the end are multiples of it.
constexpr int kVouchers = 10;

// Both processes run this, each with its own prefix: A0000 to A0009 here and B0000 to B0009 in the
// other. The link numbers must not meet, since mode 1 refuses one that is already stored.
void saveVouchers(const QString& prefix)
{
    // Today's date puts the vouchers in the year whose tables the parent test counts.
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    for (int i = 0; i < kVouchers; ++i) {
        const QString link = QStringLiteral("%1%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0'));
        VoucherLines v{PostingTest::vline(QString(), "D", "CASH", 10, link), PostingTest::vline(QString(), "C", "SALES", 10, link)};
        for (voucher& l : v)
            l.vdate = today;
        vqCOMMON::saveVoucher(1, link, v);
    }
}

} // namespace

TEST(YearVoucherRaceDesktop, SavesWhenStartedByTheRaceTest)
{
    // An ordinary run of all tests also reaches this test, and must skip it.
    if (qEnvironmentVariable("VQ_YEAR_VOUCHER_RACE").isEmpty())
        GTEST_SKIP() << "started by YearVoucherRace only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    ui::ScriptedDialogsScope dialogs;
    // The connection is already open when the go is awaited, so the saves themselves overlap.
    vqtest::announceReadyAndWaitForGo();
    saveVouchers("B");
    std::printf("DONE\n");
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(PostingTest, TwoDesktopsMakingTheYearsFirstVouchers)
{
    QProcessEnvironment extra;
    extra.insert("VQ_YEAR_VOUCHER_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "YearVoucherRaceDesktop.SavesWhenStartedByTheRaceTest", extra));
    // The go comes before this process's own saves; after them there would be no race.
    ASSERT_TRUE(other.go());
    saveVouchers("A");
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();
    EXPECT_EQ(other.linesAfter("DONE").size(), 1) << other.log();

    const int year = vqCOMMON::getFinYearNo(QDateTime::currentDateTime());
    const QString table = vqCOMMON::getAccountsTableName(year);
    // Two processes, two lines a voucher, ten vouchers: 40 rows, with 20 master rows and 20 * 10 =
    // 200 on CASH. A lost update of the balance would show as less.
    EXPECT_EQ(count(table), 2 * 2 * kVouchers);
    EXPECT_EQ(count(vqCOMMON::getAccountsMastTableName(year)), 2 * kVouchers);
    EXPECT_DOUBLE_EQ(scalarD("select " + vqCOMMON::getBalanceColumnName(year) + " from CLIENT where code = 'CASH'"),
                     2 * kVouchers * 10);
}
