// Two desktops saving purchase orders of one store at the same moment.
#include "indents_fixture.h"

#include "RaceProcess.h"

#include <cstdio>

using namespace indentstest;
using indents::SaveResult;

// Runs as a process of its own, started by TwoDesktopsSavingOrdersGetDistinctNumbers with
// VQ_ORDER_RACE set; in an ordinary run the variable is empty and the test skips itself. It opens
// its own connection to the racing database, waits for the common start, saves one order and
// prints the outcome for the parent to collect.
TEST(OrderRaceDesktop, SavesWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_ORDER_RACE").isEmpty())
        GTEST_SKIP() << "started by the order race test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "keeper";
    ui::ScriptedDialogsScope dialogs;
    indents::OrderDoc d;
    d.date = QDate(2024, 5, 7);
    d.acode = "SUPP";
    indents::OrderLine l;
    l.icode = "I1";
    l.qty = 1;
    l.rate = 5;
    d.lines = {l};
    // Connecting and building the order come before the wait, so that little but the saves
    // themselves runs after the signal and they overlap.
    vqtest::announceReadyAndWaitForGo();
    const indents::SaveOutcome out = indents::saveOrder(d, true, 2);
    std::printf("NUMBER %s %d\n", qPrintable(d.billNo), int(out.result));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(IndentsTest, TwoDesktopsSavingOrdersGetDistinctNumbers)
{
    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(3, tdb.params(), home.file("go"), "OrderRaceDesktop.SavesWhenStartedByTheRaceTest",
                            [](int) {
                                QProcessEnvironment e;
                                e.insert("VQ_ORDER_RACE", "1");
                                return e;
                            }));
    ASSERT_TRUE(group.go());
    indents::OrderDoc mine = order();
    const indents::SaveOutcome out = indents::saveOrder(mine, true, 2);
    ASSERT_TRUE(group.finish());
    ASSERT_EQ(out.result, SaveResult::Saved);
    QStringList numbers{mine.billNo};
    for (const QString& line : group.linesAfter("NUMBER")) {
        EXPECT_TRUE(line.endsWith(" " + QString::number(int(SaveResult::Saved)))) << line.toStdString();
        numbers << line.section(' ', 0, 0);
    }
    // Three started processes and this one make 4 numbers; the size must still be 4 once
    // duplicates are removed.
    ASSERT_EQ(numbers.size(), 4);
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 4);
    EXPECT_EQ(count("DocOrder"), 4);
}
