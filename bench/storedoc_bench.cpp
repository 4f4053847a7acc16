// How long saving a 50-line department issue takes: its stock check (run
// again inside the save under the items' locks), header and ledger lines in
// one transaction, saved again over itself as an edited issue is. Runs on
// the engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "documents/storedocs/storedoc.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/schema_build.h"

#include <QSet>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_session.h"

namespace {

void buildTables()
{
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLTR", "MEDIMAST", "VQSTORE", "DEPARTMENT"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    gDbConnection->execute("insert into VqStore (code, name, DI) values ('S1', 'Main store', 'DIS')");
    gDbConnection->execute("insert into department (code, name) values ('D1', 'Casualty')");
    const QVariant day = gDbConnection->toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    // 20 items, half kept by batch, with a few thousand ledger rows of stock.
    for (int i = 0; i < 20; ++i) {
        const QString code = QStringLiteral("I%1").arg(i);
        gDbConnection->execute("insert into MediMast (code, name, igrp, unit, IsBatch) values (?, ?, 'G1', 'TAB', ?)",
                               {code, code, i % 2});
        for (int r = 0; r < 200; ++r)
            gDbConnection->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, rate, amt, "
                                   "gcode, storedate) values (?, 'PU', 'R', 1, ?, ?, 100, 5, 500, 'S1', ?)",
                                   {QStringLiteral("G%1").arg(r), code, QStringLiteral("B%1").arg(r % 5), day});
    }
}

// Argument 1: with the stock index the program's schema build makes on
// every database; 0: the bare tables, for comparison.
void BM_Save50LineDepartmentIssue(benchmark::State& state)
{
    vqbench::BenchSession session;
    buildTables();
    if (state.range(0) == 1)
        first::createStockIndexes();

    const auto kind = *storedocs::kindFor("DI");
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "D1";
    QList<storedocs::DocLine> lines;
    for (int i = 0; i < 50; ++i) {
        storedocs::DocLine l;
        l.code = QStringLiteral("I%1").arg(i % 20);
        l.batchWise = (i % 20) % 2 == 1;
        l.batch = l.batchWise ? QStringLiteral("B%1").arg(i % 5) : QString();
        l.expiry = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
        l.qty = 1;
        l.rate = 5;
        lines << l;
    }
    const storedocs::SaveResult first = storedocs::saveStoreDocument(kind, h, lines, true);
    if (!first.ok)
        state.SkipWithError(first.message.toStdString().c_str());
    h.billNo = first.billNo;
    for (auto _ : state) {
        const storedocs::SaveResult r = storedocs::saveStoreDocument(kind, h, lines, false);
        if (!r.ok) {
            state.SkipWithError(r.message.toStdString().c_str());
            break;
        }
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_Save50LineDepartmentIssue)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
