// Stock reports on a ledger shaped like a hospital's, generated with a fixed
// seed: 10,000 items with drug-like names, 5 stores weighted 40/20/20/10/10,
// popular items with many more lines than the rest, batches with expiry
// dates, 0.5% of documents cancelled, a header row per document, the
// program's own indexes. VQ_BENCH_LINES lines (a million unless told).
// Each report sits beside bare SQL giving the same figures, written the
// fastest plain way on its engine (plain text comparisons on PostgreSQL).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/stock/StockInHand.h"
#include "reports/stock/StockMovement.h"
#include "reports/valuation/ExpiryReport.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_ledger.h"
#include "bench_tables.h"

namespace {

struct World {
    vqbench::BenchSession session;
    int lines = 0;

    World()
    {
        vqbench::createStockTables();
        fill(*gDbConnection);
    }

    void fill(db::Connection& c)
    {
        lines = vqbench::fillHospitalLedger(c);
        // PostgreSQL answers from an index alone only for pages its
        // visibility map marks all-visible, which a vacuum sets after a fill.
        if (c.engine() == db::Engine::Postgres) {
            vqbench::NoStatementLimit unlimited(c);
            c.execute(QStringLiteral("vacuum analyze"));
        }
    }
};

std::unique_ptr<World> gWorld;

World& world()
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
    return *gWorld;
}

bool postgres()
{
    return gDbConnection->engine() == db::Engine::Postgres;
}

// A plain-text form of a column for the bare statements.
QString plainText(const QString& col)
{
    return postgres() ? col + QStringLiteral("::text") : col;
}

double readAll(db::Recordset& rs, int col)
{
    double sum = 0;
    for (; !rs.eof(); rs.moveNext())
        sum += rs.value(col).toDouble();
    return sum;
}

void BM_StockInHandReport(benchmark::State& state)
{
    world();
    stockrep::HandParams p;
    p.store = "S1";
    p.asOn = QDate(2030, 3, 31);
    for (auto _ : state)
        state.counters["rows"] = double(stockrep::runStockInHand(p).rows.size());
}

// Closing stock per item of the store, named and ordered by group and code.
void BM_StockInHandBare(benchmark::State& state)
{
    world();
    const QString sql =
        QStringLiteral("select m.igrp, s.code, m.name, s.cl from (select %1 as code, sum(case when cancel = 'Y' then 0 "
                       "when ri in ('R','S') then qty when ri = 'I' then -qty else 0 end) as cl from StoreBillTr "
                       "where %2 = 'S1' and storedate < '2030-04-01 00:00:00' group by %1 having sum(case when cancel = 'Y' then 0 "
                       "when ri in ('R','S') then qty when ri = 'I' then -qty else 0 end) <> 0) s left outer join MediMast m "
                       "on %3 = s.code order by %4, s.code")
            .arg(plainText(QStringLiteral("icode")), plainText(QStringLiteral("gcode")), plainText(QStringLiteral("m.code")),
                 plainText(QStringLiteral("m.igrp")));
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql);
        benchmark::DoNotOptimize(readAll(rs, 3));
        state.counters["rows"] = double(rs.recordCount());
    }
}

void BM_StockMovementReport(benchmark::State& state)
{
    world();
    stockrep::SummParams p;
    p.store = "S1";
    p.from = QDate(2023, 4, 1);
    p.to = QDate(2030, 3, 31);
    gStoreGroup = "S1";
    for (auto _ : state)
        state.counters["rows"] = double(stockrep::runStockMovement(p).rows.size());
}

void BM_ExpiryReport(benchmark::State& state)
{
    world();
    valrep::ExpiryParams p;
    p.from = QDate(2000, 1, 1);
    p.to = QDate(2060, 1, 1);
    p.today = QDate(2024, 1, 1);
    for (auto _ : state)
        state.counters["rows"] = double(valrep::runExpiry(p).rows.size());
}

// The batches with stock left, with their receipt's expiry and rate, named
// and ordered by group, item and batch.
void BM_ExpiryBare(benchmark::State& state)
{
    world();
    const QString sql =
        QStringLiteral("select m.igrp, b.icode, m.name, b.batch, b.expiry, b.rate, b.bal from (select %1 as icode, %2 as batch, "
                       "min(case when tc = 'PU' then expdt end) as expiry, max(case when tc = 'PU' then mrp else 0 end) as rate, "
                       "sum(case when cancel = 'Y' then 0 when ri in ('R','S') then qty when ri = 'I' then -qty else 0 end) "
                       "as bal from StoreBillTr group by %1, %2) b left outer join MediMast m on %3 = b.icode "
                       "where b.bal > 0 order by %4, b.icode, b.batch")
            .arg(plainText(QStringLiteral("icode")), plainText(QStringLiteral("codefld1")), plainText(QStringLiteral("m.code")),
                 plainText(QStringLiteral("m.igrp")));
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql);
        benchmark::DoNotOptimize(readAll(rs, 6));
        state.counters["rows"] = double(rs.recordCount());
    }
}

BENCHMARK(BM_StockInHandReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockInHandBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockMovementReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryBare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
