// How long a production takes to save: 20 material lines issued to the
// factory (each batch's stock checked and held) and 2 products received
// from it in new batches, each document with its header, stock lines and
// heads in one transaction. The ledger holds receipts of many items and
// batches so the checks read an index, not an empty table, beside the
// hospital-shaped ledger and a year's vouchers (a million lines each unless
// VQ_BENCH_LINES says).
// Runs on the engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "bench_session.h"
#include "bench_ledger.h"

#include "common/tablebuilder.h"
#include "documents/production/production.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QSet>
#include <benchmark/benchmark.h>
#include "bench_main.h"

namespace {

void buildStore(db::Connection& c)
{
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLHD", "STOREBILLTR", "MEDIMAST", "VQSTORE",
                                         "CLIENT",    "CLIENTLOCK",  "ACCOUNTS",    "BILLHDMA", "BILLHDUSE",
                                         "STORE_ITEMTAG", "IGROUP"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name.toUpper() == QLatin1String("COUNTER") || t.name.toUpper() == QLatin1String("COUNTERDETAIL"))
            common::createOrAlterTable(t.columns, t.name);
    c.execute("insert into VqStore (code, name) values ('S1', 'Main store')");
    c.execute("insert into CLIENT (code, name, balance) values ('FACT', 'Factory', 0)");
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
    vqbench::fillHospitalLedger(c);
    vqbench::fillVoucherLines(c);
    first::createStockIndexes();
    vqbench::analyzeFill(c);
}

billing::BillDoc document(const QString& tc, const QString& no)
{
    billing::BillDoc d;
    d.tc = tc;
    d.billno = no;
    d.acode = "FACT";
    d.name = "Factory";
    d.date = QDate(2024, 4, 3);
    return d;
}

void BM_SaveProduction20Materials2Products(benchmark::State& state)
{
    vqbench::BenchSession s;
    buildStore(*gDbConnection);
    int n = 0;
    for (auto _ : state) {
        ++n;
        billing::BillDoc issue = document("FI", QStringLiteral("FI%1").arg(n, 6, 10, QLatin1Char('0')));
        for (int i = 0; i < 20; ++i) {
            itemtr l;
            l.Icode = QStringLiteral("M%1").arg(i * 7, 4, 10, QLatin1Char('0'));
            l.codefld1 = QStringLiteral("B%1").arg(i % 4);
            l.QTY = 2;
            issue.lines << l;
        }
        billing::BillDoc receipt = document("FR", QStringLiteral("FR%1").arg(n, 6, 10, QLatin1Char('0')));
        for (int i = 0; i < 2; ++i) {
            itemtr l;
            l.Icode = QStringLiteral("M%1").arg(400 + i, 4, 10, QLatin1Char('0'));
            l.codefld1 = QStringLiteral("P%1-%2").arg(n).arg(i);
            l.QTY = 10;
            l.ExpiryDt = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
            receipt.lines << l;
        }
        if (production::saveProduction(issue) != production::SaveOutcome::Saved
            || production::saveProduction(receipt) != production::SaveOutcome::Saved)
            state.SkipWithError("the production was not saved");
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SaveProduction20Materials2Products)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
