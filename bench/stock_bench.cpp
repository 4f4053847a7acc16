// Stock of one item (and one item and batch) in one store over the
// hospital-shaped ledger (a million lines unless VQ_BENCH_LINES says) with
// the program's indexes; and the same sum as bare SQL for comparison.
// Argument 0: a popular item (thousands of lines in the store); 1: a typical
// one. Runs on the engine of VQ_TEST_DB like the tests (SQLite unless told
// otherwise).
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
#include "bench_ledger.h"
#include "bench_session.h"
#include "bench_tables.h"

namespace {

struct Ledger {
    vqbench::BenchSession session;
    QString batch;   // the popular item's latest batch in the store

    Ledger()
    {
        vqbench::createStockTables();
        vqbench::fillHospitalLedger(*gDbConnection);
        // The ledger as it stands once autovacuum has been by: PostgreSQL
        // answers a stock sum from the index alone only on pages its
        // visibility map marks all-visible.
        if (gDbConnection->engine() == db::Engine::Postgres) {
            vqbench::NoStatementLimit unlimited(*gDbConnection);
            gDbConnection->execute("vacuum analyze StoreBillTr");
        }
        batch = gDbConnection
                    ->scalar("select max(codefld1) from StoreBillTr where icode = 'I00001' and gcode = 'S1' and tc = 'PU'")
                    .toString();
    }
};

const char* const kItems[] = {"I00001", "I01250"};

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
        benchmark::DoNotOptimize(
            first::getItemStock(kItems[state.range(0)], "S1", QDateTime(QDate(2030, 1, 1), QTime()), false));
}

void BM_ItemBatchBalanceInStore(benchmark::State& state)
{
    const QString batch = ledger().batch;
    gStoreGroup = "S1";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            first::getItemBalanceToDate("I00001", "", batch, QDateTime(QDate(2030, 1, 1), QTime(23, 59)), ""));
}

void BM_BareSqlSum(benchmark::State& state)
{
    ledger();
    // On PostgreSQL the flags are compared as plain text, the fastest honest
    // way there (the generated flags are upper case).
    const QString sql = gDbConnection->engine() == db::Engine::Postgres
                            ? QStringLiteral("select sum(case when ri::text in ('R','S') then qty when ri::text = 'I' then "
                                             "-qty else 0 end) from StoreBillTr where icode = ? and gcode = ? and "
                                             "storedate < ? and (cancel is null or cancel::text <> 'Y')")
                            : QStringLiteral("select sum(case when ri in ('R','S') then qty when ri = 'I' then -qty else 0 "
                                             "end) from StoreBillTr where icode = ? and gcode = ? and storedate < ? and "
                                             "(cancel is null or cancel <> 'Y')");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            gDbConnection->scalar(sql, {kItems[state.range(0)], "S1", QDateTime(QDate(2030, 1, 1), QTime())}));
}

BENCHMARK(BM_ItemStockInStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemBatchBalanceInStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlSum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv, [] {
        if (gDbConnection)
            gDbConnection->close();
        gLedger.reset();
    });
}
