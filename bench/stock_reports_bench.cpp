// The stock movement of all items of one store over a year, on a ledger of
// 1,000,000 StoreBillTr lines over 20,000 items and 5 stores, beside the bare
// SQL aggregate of the same figures (opening, received, issued, closing per
// item) on the same engine; and the stock in hand of that store. Runs on the
// engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/stock/StockInHand.h"
#include "reports/stock/StockMovement.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_tables.h"

namespace {

struct Ledger {
    vqbench::BenchSession session;

    Ledger()
    {
        gStoreGroup = "S3";
        vqbench::createStockTables();
        db::Connection& c = *gDbConnection;
        vqbench::fillStockLedger(c, false);
    }
};

std::unique_ptr<Ledger> gLedger;

Ledger& ledger()
{
    if (!gLedger)
        gLedger = std::make_unique<Ledger>();
    return *gLedger;
}

stockrep::SummParams yearOfStore()
{
    stockrep::SummParams p;
    p.store = "S3";
    p.from = QDate(2023, 4, 1);
    p.to = QDate(2024, 3, 31);
    return p;
}

// The whole report: both statements, rates, amount texts and totals.
void BM_StockMovementReport(benchmark::State& state)
{
    ledger();
    for (auto _ : state) {
        const stockrep::SummReport r = stockrep::runStockMovement(yearOfStore());
        state.counters["rows"] = double(r.rows.size());
    }
}

// The report's statement alone, without the passes over the rows.
void BM_MovementStatement(benchmark::State& state)
{
    ledger();
    const stockrep::NoJit noJit(*gDbConnection);   // as the report runs it
    for (auto _ : state) {
        QVariantList binds;
        db::Recordset rs = gDbConnection->openRecordset(stockrep::movementSql(yearOfStore(), binds),
                                                        db::CursorType::Static, db::LockType::ReadOnly, binds);
        state.counters["rows"] = double(rs.recordCount());
    }
}

// Item-wise the movement statement carries the last rates; group-wise they
// come from a statement of their own.
void BM_LastRateStatement(benchmark::State& state)
{
    ledger();
    stockrep::SummParams p = yearOfStore();
    p.mode = stockrep::SummMode::GroupWise;
    const stockrep::NoJit noJit(*gDbConnection);
    for (auto _ : state) {
        QVariantList binds;
        db::Recordset rs = gDbConnection->openRecordset(stockrep::lastRateSql(p, binds),
                                                        db::CursorType::Static, db::LockType::ReadOnly, binds);
        state.counters["rows"] = double(rs.recordCount());
    }
}

// The same figures as one hand-written aggregate, read row by row: the
// lines summed per item first, then named from the master (the fastest plain
// form on both engines: codes and marks as plain text on PostgreSQL's
// case-blind text, grouped on the key on its older text type).
void BM_BareAggregate(benchmark::State& state)
{
    ledger();
    const bool keyed = stockrep::keyedText(gDbConnection.get());
    const bool citext = !keyed && gDbConnection->engine() == db::Engine::Postgres;
    const auto key = [keyed, citext](const QString& col) {
        return citext && col != QLatin1String("?") ? col + QStringLiteral("::text") : stockrep::keyOf(keyed, col);
    };
    const QString sign = keyed ? QStringLiteral("case when rtrim(cancel::text, ' ') in ('Y','y') then 0 "
                                                "when rtrim(ri::text, ' ') in ('R','S','r','s') then 1 "
                                                "when rtrim(ri::text, ' ') in ('I','i') then -1 else 0 end")
                      : citext ? QStringLiteral("case when cancel::text = 'Y' then 0 when ri::text in ('R','S') then 1 "
                                                "when ri::text = 'I' then -1 else 0 end")
                               : QStringLiteral("case when cancel = 'Y' then 0 when ri in ('R','S') then 1 "
                                                "when ri = 'I' then -1 else 0 end");
    const QString sql =
        QStringLiteral("select MediMast.igrp, t.code, MediMast.name, t.op, t.rec, t.iss, t.cl from (select %1 as ik, "
                       "%2 as code, sum(case when storedate < ? then qty * sg else 0 end) as op, "
                       "sum(case when storedate >= ? and sg = 1 then qty else 0 end) as rec, "
                       "sum(case when storedate >= ? and sg = -1 then qty else 0 end) as iss, sum(qty * sg) as cl "
                       "from (select icode, storedate, qty, %3 as sg from StoreBillTr where %4 = %5 and storedate < ?) l "
                       "group by %1) t left outer join MediMast on %6 = t.ik order by %7, t.ik")
            .arg(key(QStringLiteral("icode")),
                 keyed ? QStringLiteral("max(icode::text)") : key(QStringLiteral("icode")), sign,
                 key(QStringLiteral("gcode")), key(QStringLiteral("?")), key(QStringLiteral("MediMast.code")),
                 key(QStringLiteral("MediMast.igrp")));
    const QString from = QStringLiteral("2023-04-01 00:00:00");
    const QString to = QStringLiteral("2024-04-01 00:00:00");
    const stockrep::NoJit noJit(*gDbConnection);   // as the report runs
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly,
                                                        {from, from, from, "S3", to});
        double sum = 0;
        for (; !rs.eof(); rs.moveNext())
            sum += rs.value(6).toDouble();
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = double(rs.recordCount());
    }
}

void BM_StockInHandReport(benchmark::State& state)
{
    ledger();
    stockrep::HandParams p;
    p.store = "S3";
    p.asOn = QDate(2024, 3, 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(stockrep::runStockInHand(p).rows.size());
}

BENCHMARK(BM_StockMovementReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MovementStatement)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LastRateStatement)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareAggregate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockInHandReport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gLedger);
}
