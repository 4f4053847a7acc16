// Every statement the bill writer sends while a bill is saved, saved again
// and deleted finds its rows through an index the bootstrap
// makes, on both engines: recorded while the saves run, then explained with
// their values.
#include "bill_fixture.h"

#include "billing/billwriter.h"
#include "posting/billbase.h"
#include "startup/keys_triggers.h"
#include "startup/schema_build.h"

#include "StatementPlans.h"

using namespace billtest;

TEST_F(BillSaveTest, BillWriterFindsItsRowsByIndex)
{
    first::createStockIndexes();
    first::ensurePendingDocKey(conn());
    // Bills saved before, so that a read of the whole table shows.
    for (int i = 0; i < 300; ++i)
        conn().execute(QStringLiteral("insert into bill (billno, tc, acode, pbillno, ramt) values (?, ?, 'PARTY', ?, 1)"),
                       {QStringLiteral("B%1").arg(i), i % 2 ? "PU" : "SA", QStringLiteral("P%1").arg(i)});
    if (vqtest::onPostgres())
        conn().execute(QStringLiteral("vacuum analyze bill"));

    vqtest::StatementLog log(conn());
    billing::BillDoc d = saleBill(QStringLiteral("SA000001"), {QStringLiteral("I1"), QStringLiteral("I2")});
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved) << script().messages().join('\n').toStdString();
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved) << script().messages().join('\n').toStdString();
    QString voucher;
    ASSERT_TRUE(common::deleteBill(QStringLiteral("SA000001"), QStringLiteral("SA"), voucher));
    log.pause();

    // As the test's small tables stand (never analysed, on SQLite) and with
    // a large store's statistics.
    const QStringList tables{"bill", "billhd", "billtr", "item", "accounts"};
    for (const bool analysed : {false, true}) {
        SCOPED_TRACE(analysed ? "analysed" : "never analysed");
        if (analysed)
            vqtest::giveLargeStoreStatistics(conn());
        const auto planned = vqtest::planFilteredStatements(conn(), log.sent(), tables);
        int billReads = 0;
        for (const vqtest::PlannedStatement& p : planned) {
            EXPECT_FALSE(vqtest::readsWhole(p.plan, tables)) << p.sql.toStdString() << "\n" << p.plan.toStdString();
            billReads += p.sql.contains(QRegularExpression(QStringLiteral(R"(\bbill\s+where\b)"),
                                                           QRegularExpression::CaseInsensitiveOption));
        }
        EXPECT_GT(billReads, 0);
    }
}
