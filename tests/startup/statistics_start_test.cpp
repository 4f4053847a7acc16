// SQLite plans by guesses on a table without statistics, and a store filled
// by its own saves never has any: a start gives the ledger its statistics
// where it has none, and a connection that ends gives them to the tables
// its statements used.
#include "StartupFixture.h"

#include "startup/first.h"

#include "common/globals.h"
#include "platform/db/Connection.h"

namespace {

class StatisticsStart : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (vqtest::onPostgres())
            GTEST_SKIP() << "the server analyses its tables itself";
    }
    void start()
    {
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
    }
    // Whether the ledger has statistics, asked on a connection of its own
    // that uses no index of the ledger.
    bool ledgerAnalysed()
    {
        auto c = db.connect();
        const bool any =
            c->scalar(QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_stat1'")).toInt() > 0
            && c->scalar(QStringLiteral("select count(*) from sqlite_stat1 where lower(tbl) = 'storebilltr'")).toInt() > 0;
        c->close();
        return any;
    }
    void forgetStatistics()
    {
        auto c = db.connect();
        if (c->scalar(QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_stat1'")).toInt() > 0)
            vqtest::fixture(*c)->execute(QStringLiteral("delete from sqlite_stat1"));
        c->close();
    }

    vqtest::TestDatabase db;
};

TEST_F(StatisticsStart, AStartAndAClosingConnectionGiveTheLedgerItsStatistics)
{
    start();
    vqtest::fixture(*gDbConnection)->execute(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1500) "
                       "insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, codefld1) "
                       "select 'P' || i, 'PU', 'R', 1, 'I' || (i % 50), 'G1', 'S' || (i % 3), '2026-04-01 10:00:00', 1, "
                       "'B' || (i % 4) from n"));
    gDbConnection->close();
    common::resetGlobals();
    forgetStatistics();
    ASSERT_FALSE(ledgerAnalysed());

    // The start analyses the ledger it finds without statistics (seen
    // before its connection closes).
    start();
    EXPECT_TRUE(ledgerAnalysed());
    gDbConnection->close();
    common::resetGlobals();

    // A connection that wrote and whose statements weighed the ledger's
    // indexes gives it statistics as it closes; one that only read leaves
    // the file as it was.
    forgetStatistics();
    ASSERT_FALSE(ledgerAnalysed());
    const auto readLedger = [](db::Connection& c) {
        return c.scalar(QStringLiteral("select count(*) from StoreBillTr where icode = 'I7' and codefld1 = 'B3' and "
                                       "gcode = 'S1'"))
            .toInt();
    };
    {
        auto c = db.connect();
        EXPECT_EQ(readLedger(*c), 5);
        c->close();
    }
    EXPECT_FALSE(ledgerAnalysed());
    {
        auto c = db.connect();
        vqtest::fixture(*c)->execute(QStringLiteral("update StoreBillTr set qty = 2 where billno = 'P1'"));
        EXPECT_EQ(readLedger(*c), 5);
        c->close();
    }
    EXPECT_TRUE(ledgerAnalysed());
}

} // namespace
