// Desks issuing to the factory at the same moment: copies of the test
// program are the other desks. Each number is written once, never twice,
// and the batch they all issue from never goes below zero.
#include "production_fixture.h"

#include "RaceProcess.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/stockguard.h"

#include <QSet>

#include <cstdio>

namespace productiontest {
namespace {

// Issues count single units of batch I1/B1, each under the number the
// window proposes (taking the next one when another desk saved it first);
// prints SAVED with the number, REFUSED, or FAILED with the message.
void issueOneUnitEach(int count)
{
    for (int i = 0; i < count; ++i) {
        try {
            for (int attempt = 0; attempt < 100; ++attempt) {
                billing::BillDoc d;
                d.tc = QStringLiteral("FI");
                const QString next = production::nextProductionNumber(QStringLiteral("FI"));
                d.billno = next.isEmpty() ? QStringLiteral("FI0001") : next;
                d.acode = QStringLiteral("SUPP");
                d.date = QDate(2024, 4, 3);
                itemtr l;
                l.Icode = QStringLiteral("I1");
                l.codefld1 = QStringLiteral("B1");
                l.QTY = 1;
                d.lines << l;
                if (production::saveProduction(d) == production::SaveOutcome::Saved) {
                    std::printf("SAVED %s\n", qPrintable(d.billno));
                    break;
                }
            }
        } catch (const posting::StockRefused&) {
            std::printf("REFUSED\n");
        } catch (const vb::Error& e) {
            std::printf("FAILED %s\n", qPrintable(e.description().simplified()));
        }
        std::fflush(stdout);
    }
}

} // namespace

TEST(ProductionCrowdDesk, IssuesWhenStartedByTheCrowdTest)
{
    if (qEnvironmentVariable("VQ_PROD_CROWD").isEmpty())
        GTEST_SKIP() << "started by the production crowd test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gUserName = QStringLiteral("desk") + qEnvironmentVariable("VQ_RACE_INDEX");
    gStoreGroup = QStringLiteral("S1");
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    issueOneUnitEach(qEnvironmentVariable("VQ_PROD_CROWD").toInt());
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(ProductionTest, FourDesksIssuingGetDistinctNumbersAndKeepTheStock)
{
    constexpr int kCopies = 4;
    constexpr int kEach = 4;
    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kCopies, tdb.params(), home.file("go"), "ProductionCrowdDesk.IssuesWhenStartedByTheCrowdTest",
                            [&](int) {
                                QProcessEnvironment env;
                                env.insert("VQ_PROD_CROWD", QString::number(kEach));
                                return env;
                            }));
    ASSERT_TRUE(group.go());
    EXPECT_TRUE(group.finish());
    EXPECT_EQ(group.linesAfter("FAILED").join('|').toStdString(), "");
    const QStringList saved = group.linesAfter("SAVED");
    const QSet<QString> distinct(saved.begin(), saved.end());
    // Batch B1 holds 10: ten issues go through, the rest are refused for stock.
    EXPECT_EQ(saved.size(), 10);
    EXPECT_EQ(group.linesAfter("REFUSED").size(), kCopies * kEach - 10);
    EXPECT_EQ(distinct.size(), saved.size());
    EXPECT_EQ(count("StoreBill", "tc = 'FI'"), 10);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 0);
}

} // namespace productiontest
