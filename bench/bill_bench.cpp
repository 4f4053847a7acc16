// How long a 50-line bill takes to save (header, heads, lines with the item
// balances, voucher, in one transaction; saved again over itself as an
// edited bill is) and to load back into the bill form, on the
// hospital-shaped ledger (a million lines unless VQ_BENCH_LINES says) copied
// to the bill lines, with the program's indexes. Runs on the engine of
// VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "billing/Bills.h"
#include "billing/billwriter.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>
#include "bench_ledger.h"
#include "bench_main.h"
#include "bench_session.h"
#include "bench_tables.h"

#include <memory>

namespace {

void buildTables()
{
    using namespace first::schema;
    common::createOrAlterTable(columns_billhdma_1(), "billhdma");
    common::createOrAlterTable(columns_billhdma_2(), "billhdma");
    common::createOrAlterTable(columns_billhduse_1(), "billhduse");
    common::createOrAlterTable(columns_CLIENT_1(), "CLIENT");
    common::createOrAlterTable(columns_CLIENTLOCK_1(), "CLIENTLOCK");
    common::createOrAlterTable(columns_accounts_1(), "accounts");
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name == QLatin1String("bill") || t.name == QLatin1String("billtr") || t.name == QLatin1String("billhd")
            || t.name == QLatin1String("item"))
            common::createOrAlterTable(t.columns, t.name);
    vqbench::createStockTables();
    vqbench::fillHospitalLedger(*gDbConnection);
    vqbench::copyLedgerToBillLines(*gDbConnection);
    // A year's vouchers are there before the save rewrites its own.
    vqbench::fillVoucherLines(*gDbConnection);
    vqbench::analyzeFill(*gDbConnection);
    for (const char* code : {"PARTY", "SALES", "PACKAC", "DISCAC"})
        gDbConnection->execute("insert into CLIENT (code, name, balance) values (?, ?, 0)",
                               {QString::fromLatin1(code), QString::fromLatin1(code)});
    gDbConnection->execute("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd, vcode) "
                           "values ('DISC', 'Discount', 'N', 'D', 'Y', 'N', '{XAMT}', 'N', 'DISCAC')");
    gDbConnection->execute("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd, vcode) "
                           "values ('PACK', 'Packing', 'N', 'C', 'N', 'N', '', 'N', 'PACKAC')");
    gDbConnection->execute("insert into billhduse (tc, bcode, pos) values ('SA', 'DISC', 1)");
    gDbConnection->execute("insert into billhduse (tc, bcode, pos) values ('SA', 'PACK', 2)");
}

billing::BillDoc fiftyLines()
{
    billing::BillDoc d;
    d.billno = "SA000001";
    d.acode = "PARTY";
    d.name = "Party";
    d.saleac = "SALES";
    d.date = QDate(2024, 4, 1);
    for (int i = 0; i < 50; ++i) {
        itemtr l;
        // Popular items, each with thousands of bill lines.
        l.Icode = QStringLiteral("I%1").arg(i % 20 * 3, 5, 10, QLatin1Char('0'));
        l.desc = QStringLiteral("Item line %1").arg(i);
        l.codefld1 = QStringLiteral("B%1").arg(i);
        l.QTY = 1 + i;
        l.Rate = 12.5;
        l.amt = l.QTY * l.Rate;
        d.gtot += l.amt;
        d.lines << l;
    }
    billing::BillHeadRow disc{"DISC", "Discount", "N", "D", "DISCAC", true, {}, d.gtot / 10, 10};
    disc.valueText = QString::number(disc.amount);
    billing::BillHeadRow pack{"PACK", "Packing", "N", "C", "PACKAC", false, "5", 5, 0};
    d.heads << disc << pack;
    d.amt = d.gtot - disc.amount;
    d.ramt = d.amt + 5;
    return d;
}

struct World {
    vqbench::BenchSession session;
    World() { buildTables(); }
};

std::unique_ptr<World> gWorld;

void world()
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
}

void BM_SaveBill50Lines(benchmark::State& state)
{
    world();
    billing::BillDoc d = fiftyLines();
    // Saved before by an earlier run in this world: saved again over itself.
    if (billing::writeBill(d) == billing::SaveResult::NumberTaken)
        d.isNew = false;
    for (auto _ : state) {
        if (billing::writeBill(d) != billing::SaveResult::Saved) {
            state.SkipWithError("the bill was not saved");
            break;
        }
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SaveBill50Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_LoadBill50LinesIntoForm(benchmark::State& state)
{
    world();
    billing::BillDoc d = fiftyLines();
    if (billing::writeBill(d) == billing::SaveResult::NumberTaken)
        d.isNew = false;
    auto form = std::make_unique<billing::Bills>();
    form->open();
    form->bno->setText(d.billno);
    for (auto _ : state)
        form->loadprevdata();
    if (form->lines().size() != 50)
        state.SkipWithError("the bill did not load");
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_LoadBill50LinesIntoForm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
