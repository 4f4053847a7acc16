// How long the start-up bootstrap takes on a new, empty database and on one
// that is already complete (every start after the first).
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/first.h"
#include "startup/ledger_objects.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include "bench_main.h"

namespace {

// Points the globals at a fresh connection to db.
void useDatabase(const vqtest::TestDatabase& db, const vqtest::TempHome& home)
{
    common::resetGlobals();
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    gErrorLogFile = home.file(QStringLiteral("Error.txt"));
}

void closeDatabase()
{
    if (gDbConnection)
        gDbConnection->close();
    common::resetGlobals();
}

void BM_BootstrapNewDatabase(benchmark::State& state)
{
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<vqtest::TestDatabase>();
        useDatabase(*db, home);
        state.ResumeTiming();
        first::bootstrapDatabase();
        state.PauseTiming();
        closeDatabase();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootstrapNewDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BootstrapCompleteDatabase(benchmark::State& state)
{
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    vqtest::TestDatabase db;
    useDatabase(db, home);
    first::bootstrapDatabase();
    for (auto _ : state)
        first::bootstrapDatabase();
    closeDatabase();
}
BENCHMARK(BM_BootstrapCompleteDatabase)->Unit(benchmark::kMillisecond)->Iterations(10);

// The start's look at the catalog for objects of anyone else's around the
// ledger (triggers, rules, keys, row security, heirs, operators and
// functions over the program's text) and for its own as it makes them, on
// a complete store: what every start reads before it trusts the balances.
void BM_StartLedgerObjectsLook(benchmark::State& state)
{
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    vqtest::TestDatabase db;
    useDatabase(db, home);
    first::bootstrapDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(first::foreignLedgerObjects(*gDbConnection));
        benchmark::DoNotOptimize(first::changedOwnLedgerObjects(*gDbConnection));
    }
    closeDatabase();
}
BENCHMARK(BM_StartLedgerObjectsLook)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
