// How long saving a 50-line document takes: its stock ledger rows, its bill
// lines with the item balances and its voucher, in one transaction, saved
// again over itself as an edited document is, on the hospital-shaped ledger
// (a million lines unless VQ_BENCH_LINES says) copied to the bill lines too,
// with the program's indexes. Runs on the engine of VQ_TEST_DB like the
// tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "posting/stockbalance.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/billlines.h"
#include "posting/stockledger.h"
#include "posting/vouchers.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_ledger.h"
#include "bench_saves.h"
#include "bench_session.h"
#include "bench_tables.h"

#include <memory>

namespace {

struct World {
    vqbench::BenchSession session;
    World()
    {
        vqbench::fillPostingStore(*gDbConnection);
    }
};

std::unique_ptr<World> gWorld;

void BM_Save50LineDocument(benchmark::State& state)
{
    if (!gWorld)
        gWorld = std::make_unique<World>();

    ItemLines doc = vqbench::postingLines("SI0000001");
    // The batches are received first: the stock check refuses an issue from an empty store.
    ItemLines receipt = vqbench::postingLines("PU0000001", true);
    {
        db::Transaction tx(*gDbConnection);
        QString tc;
        vqCOMMON::postItemVoucher(receipt, tc);
        tx.commit();
    }
    for (auto _ : state)
        vqbench::savePosting(doc, "SI001");
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_Save50LineDocument)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
