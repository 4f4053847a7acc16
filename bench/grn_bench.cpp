// How long a 50-line goods receipt takes to save when its code has no
// approval path: number, header, lines, automatic approval, the posting
// into the store bill and its voucher, in one transaction, beside a filled
// voucher table. Runs on the engine of VQ_TEST_DB
// like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "documents/grn/grndocument.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QSet>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_ledger.h"

namespace {

void buildTables()
{
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLHD", "STOREBILLTR", "VQSTORE_SBILLDOC",
                                         "VQSTORE_SBILLDOCTR", "STORE_APPDEPTR", "STORE_APPROVAL", "MEDIMAST",
                                         "STORE_ITEMTAG", "STORE_ITEMTAGTR", "VQSTORE", "CLIENT", "ACCOUNTS"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name.toUpper() == QLatin1String("COUNTER") || t.name.toUpper() == QLatin1String("COUNTERDETAIL"))
            common::createOrAlterTable(t.columns, t.name);
    gDbConnection->execute("insert into VqStore (code, name, GRN) values ('S1', 'Main store', 'GRA')");
    gDbConnection->execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('SUPP', 'Supplier', "
                           "'CREDITOR', 'CREDITOR', 0), ('PURCH', 'Purchases', 'PURC', 'PURC', 0)");
    // A filled voucher table, as a hospital's is, so that the receipt's
    // voucher is replaced and numbered through the bootstrap's indexes.
    vqbench::fillVoucherLines(*gDbConnection);
    vqbench::analyzeFill(*gDbConnection);
    first::createStockIndexes();
    for (int i = 0; i < 20; ++i)
        gDbConnection->execute("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag, mrp) values "
                               "(?, ?, 'G1', 'TAB', 1, 0, 100)",
                               {QStringLiteral("I%1").arg(i), QStringLiteral("Item %1").arg(i)});
}

grn::GrnDocument fiftyLines()
{
    grn::GrnDocument d;
    d.h.tc = "PU";
    d.h.acode = "SUPP";
    d.h.name = "Supplier";
    d.h.saleac = "PURCH";
    d.h.storeDate = QDate(2024, 4, 1);
    for (int i = 0; i < 50; ++i) {
        grn::GrnLine l;
        l.code = QStringLiteral("I%1").arg(i % 20);
        l.batch = QStringLiteral("B%1").arg(i);
        l.expiry = "31/Dec/2027";
        l.qty = 1 + i;
        l.rate = 12.5;
        l.amt = l.qty * l.rate;
        d.h.gtot += l.amt;
        d.lines << l;
    }
    d.h.amt = d.h.ramt = d.h.gtot;
    return d;
}

struct Setup {
    vqbench::BenchSession session;
    Setup() { buildTables(); }
};

void BM_SaveGrn50LinesWithApproval(benchmark::State& state)
{
    Setup s;
    const grn::GrnDocument base = fiftyLines();
    for (auto _ : state) {
        grn::GrnDocument d = base;
        if (grn::saveGrnDocument(d, true).outcome != grn::SaveOutcome::Saved) {
            state.SkipWithError("the receipt was not saved");
            break;
        }
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SaveGrn50LinesWithApproval)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same save when the code has an approval path: no approval, no posting.
void BM_SaveGrn50LinesPending(benchmark::State& state)
{
    Setup s;
    gDbConnection->execute("insert into Store_Appdeptr (Appcode, Role, Apptype) values ('PU', 'STORE', 'CHECK')");
    const grn::GrnDocument base = fiftyLines();
    for (auto _ : state) {
        grn::GrnDocument d = base;
        if (grn::saveGrnDocument(d, true).outcome != grn::SaveOutcome::Saved) {
            state.SkipWithError("the receipt was not saved");
            break;
        }
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SaveGrn50LinesPending)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
