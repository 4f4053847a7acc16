// Stock of one item (and one item and batch) in one store over a ledger of
// 1,000,000 StoreBillTr lines, 20,000 items and 5 stores, with the indexes
// the bootstrap makes; and the same sum as bare SQL for comparison. Runs on
// the engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/storestock.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"

namespace {

struct Ledger {
    vqbench::BenchSession session;

    Ledger()
    {
        common::createOrAlterTable(first::schema::columns_StoreBillTr_1(), "StoreBillTr");
        common::createOrAlterTable(first::schema::columns_StoreBillTr_2(), "StoreBillTr");
        first::createStockIndexes();
        db::Connection& c = *gDbConnection;
        const QDateTime start(QDate(2023, 4, 1), QTime(9, 0));
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, cancel, "
                                           "qty, qty2, qty3, codefld1, sno) values "),
                            vqbench::benchLines(), [&](int i) {
                                const bool issue = i % 3 == 2;
                                return QStringLiteral("('B%1','%2','%3','I%4','S%5','%6','N',%7,0,0,'BT%8',1)")
                                    .arg(i / 10)
                                    .arg(issue ? "DI" : "PU", issue ? "I" : "R")
                                    .arg(i % 20000)
                                    .arg((i / 20000) % 5 + 1)
                                    .arg(start.addSecs(qint64(i) * 30).toString("yyyy-MM-dd HH:mm:ss"))
                                    .arg(1 + i % 7)
                                    .arg(i % 4);
                            });
        c.execute(vqtest::onPostgres() ? "analyze StoreBillTr" : "analyze");
    }
};

std::unique_ptr<Ledger> gLedger;

Ledger& ledger()
{
    if (!gLedger)
        gLedger = std::make_unique<Ledger>();
    return *gLedger;
}

void BM_ItemStockInStore(benchmark::State& state)
{
    ledger();
    for (auto _ : state)
        benchmark::DoNotOptimize(first::getItemStock("I12345", "S3", QDateTime(QDate(2030, 1, 1), QTime()), false));
}

void BM_ItemBatchBalanceInStore(benchmark::State& state)
{
    ledger();
    gStoreGroup = "S3";
    for (auto _ : state)
        benchmark::DoNotOptimize(first::getItemBalanceToDate("I12345", "", "BT1", QDateTime(QDate(2030, 1, 1), QTime(23, 59)), ""));
}

void BM_BareSqlSum(benchmark::State& state)
{
    ledger();
    for (auto _ : state)
        benchmark::DoNotOptimize(gDbConnection->scalar(
            "select sum(case when ri in ('R','S') then qty when ri = 'I' then -qty else 0 end) from StoreBillTr "
            "where icode = ? and gcode = ? and storedate < ? and (cancel is null or cancel <> 'Y')",
            {"I12345", "S3", QDateTime(QDate(2030, 1, 1), QTime())}));
}

BENCHMARK(BM_ItemStockInStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemBatchBalanceInStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlSum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv, [] {
        if (gDbConnection)
            gDbConnection->close();
        gLedger.reset();
    });
}
