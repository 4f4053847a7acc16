// How long a 20-line purchase return takes to save: number from the store
// series, the stock of each item and batch checked and held, header, stock
// lines, heads and voucher in one transaction. The ledger holds receipts of
// many items and batches so the checks read an index, not an empty table.
// Runs on the engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "bench_session.h"

#include "common/tablebuilder.h"
#include "documents/purchasereturn/purchasereturn.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QSet>
#include <benchmark/benchmark.h>
#include "bench_main.h"

namespace {

void buildStore(db::Connection& c)
{
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLHD", "STOREBILLTR", "VQSTORE_SBILLDOC", "MEDIMAST",
                                         "VQSTORE",   "CLIENT",      "CLIENTLOCK",  "ACCOUNTS",         "BILLHDMA",
                                         "BILLHDUSE", "STORE_ITEMTAG"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name.toUpper() == QLatin1String("COUNTER") || t.name.toUpper() == QLatin1String("COUNTERDETAIL"))
            common::createOrAlterTable(t.columns, t.name);
    c.execute("insert into VqStore (code, name, PR) values ('S1', 'Main store', 'PRA')");
    for (const char* code : {"SUPP", "PURCH"})
        c.execute("insert into CLIENT (code, name, balance) values (?, ?, 0)",
                  {QString::fromLatin1(code), QString::fromLatin1(code)});
    // 500 items, 4 batches each, received in 100 goods receipts.
    vqbench::insertRows(c, "insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values ", 500, [](int i) {
        return QStringLiteral("('M%1', 'ITEM %1', 'G1', 'TAB', 1, 0)").arg(i, 4, 10, QLatin1Char('0'));
    });
    vqbench::insertRows(
        c,
        "insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, rate, amt, acode, gcode, storedate) "
        "values ",
        2000, [](int i) {
            return QStringLiteral("('GRA%1', 'PU', 'R', %2, 'M%3', 'B%4', 100000, 10, 1000000, 'SUPP', 'S1', "
                                  "'2024-04-01 00:00:00')")
                .arg(i / 20, 7, 10, QLatin1Char('0'))
                .arg(i % 20 + 1)
                .arg(i % 500, 4, 10, QLatin1Char('0'))
                .arg(i / 500);
        });
    // The stock indexes the schema build makes on every database.
    first::createStockIndexes();
}

billing::BillDoc twentyLines()
{
    billing::BillDoc d;
    d.tc = "PR";
    d.acode = "SUPP";
    d.name = "Supplier";
    d.saleac = "PURCH";
    d.date = QDate(2024, 4, 3);
    for (int i = 0; i < 20; ++i) {
        itemtr l;
        l.Icode = QStringLiteral("M%1").arg(i * 7, 4, 10, QLatin1Char('0'));
        l.codefld1 = QStringLiteral("B%1").arg(i % 4);
        l.QTY = 2;
        l.Rate = 10;
        l.amt = 20;
        d.gtot += l.amt;
        d.lines << l;
    }
    d.amt = d.ramt = d.gtot;
    return d;
}

void BM_SavePurchaseReturn20Lines(benchmark::State& state)
{
    vqbench::BenchSession s;
    buildStore(*gDbConnection);
    for (auto _ : state) {
        billing::BillDoc d = twentyLines();
        d.billno = purchasereturn::nextReturnNumber();
        d.numberFromSeries = true;
        if (purchasereturn::savePurchaseReturn(d) != billing::SaveResult::Saved)
            state.SkipWithError("the return was not saved");
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SavePurchaseReturn20Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
