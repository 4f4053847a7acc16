// Two workstations saving new goods receipts of one store at the same moment.
#include "grn_fixture.h"

#include "RaceProcess.h"
#include "documents/grn/grndocument.h"

#include <cstdio>

namespace {

// Every receipt is one line of N1 with no bill number set, so the number checked afterwards is the
// one the save gave it.
grn::GrnDocument receipt(double qty)
{
    grn::GrnDocument d;
    d.h.tc = "PU";
    d.h.acode = "SUPP";
    d.h.name = "Supplier";
    d.h.saleac = "PURCH";
    d.h.storeDate = QDate(2024, 4, 2);
    grn::GrnLine l;
    l.code = "N1";
    l.qty = qty;
    l.rate = 5;
    l.amt = qty * 5;
    d.lines << l;
    return d;
}

} // namespace

TEST(GrnRaceDesktop, SavesWhenStartedByTheRaceTest)
{
    // This body is the second desktop: the test below runs it in a child process with the variable
    // set, and an ordinary run skips it before any global is touched.
    if (qEnvironmentVariable("VQ_GRN_RACE").isEmpty())
        GTEST_SKIP() << "started by the goods receipt race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "keeper";
    ui::ScriptedDialogsScope dialogs;
    // Connecting and setting the globals come first, so that only the saves are left to do once
    // the go arrives.
    vqtest::announceReadyAndWaitForGo();
    QStringList numbers;
    for (int i = 0; i < 5; ++i) {
        grn::GrnDocument d = receipt(1);
        const grn::SaveResult r = grn::saveGrnDocument(d, true);
        // A refused save puts its message where the number would stand, so the parent can show why
        // it failed.
        numbers << (r.outcome == grn::SaveOutcome::Saved ? r.billNo : QStringLiteral("FAILED ") + r.message);
    }
    std::printf("NUMBERS %s\n", qPrintable(numbers.join(',')));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

namespace grntest {
namespace {

TEST_F(GrnTest, TwoDesktopsSavingAtOnceGetDistinctNumbers)
{
    QProcessEnvironment extra;
    extra.insert("VQ_GRN_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "GrnRaceDesktop.SavesWhenStartedByTheRaceTest", extra));
    // The go is given before this process starts its own loop, so that the two sets of saves can
    // overlap.
    ASSERT_TRUE(other.go());
    QStringList mine;
    for (int i = 0; i < 5; ++i) {
        grn::GrnDocument d = receipt(1);
        const grn::SaveResult r = grn::saveGrnDocument(d, true);
        ASSERT_EQ(int(r.outcome), int(grn::SaveOutcome::Saved)) << r.message.toStdString();
        mine << r.billNo;
    }
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    const QStringList theirs = other.linesAfter("NUMBERS").value(0).split(',');
    ASSERT_EQ(theirs.size(), 5) << other.log();
    // The set drops duplicates: 5 and 5 distinct numbers make 10, while one number given to both
    // desktops leaves 9.
    QSet<QString> all(mine.begin(), mine.end());
    for (const QString& n : theirs) {
        EXPECT_FALSE(n.startsWith("FAILED")) << n.toStdString();
        all.insert(n);
    }
    EXPECT_EQ(all.size(), 10);
    EXPECT_EQ(count("VQStore_SBillDoc", "status = 1"), 10);
    // Ten receipts of quantity 1 must add up to 10, so a lost stock update shows here even when
    // the numbers are distinct.
    EXPECT_DOUBLE_EQ(stock("N1"), 10);
}

// The next number follows the highest of the pending and the posted ones.
TEST_F(GrnTest, NumberFollowsHighestPendingOrPosted)
{
    // Posted 41 stands above pending 39, so the next is 42; counting from the pending receipts
    // alone would give 40.
    conn().execute("insert into StoreBill (billno, tc, gcode) values ('GRA0000041', 'PU', 'S1')");
    pendingDoc("GRA0000039", "PU", {{"N1", "", 1}});
    grn::GrnDocument d = receipt(2);
    const grn::SaveResult r = grn::saveGrnDocument(d, true);
    ASSERT_EQ(int(r.outcome), int(grn::SaveOutcome::Saved)) << r.message.toStdString();
    EXPECT_EQ(r.billNo, "GRA0000042");
}

} // namespace
} // namespace grntest
