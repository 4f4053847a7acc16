// How long saving a 50-line department issue takes: its stock check (run
// again inside the save under the items' locks), header and ledger lines in
// one transaction, saved again over itself as an edited issue is, on the
// hospital-shaped ledger (a million lines unless VQ_BENCH_LINES says) with
// the program's indexes. Runs on the engine of VQ_TEST_DB like the tests
// (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "documents/storedocs/storedoc.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "startup/schema_build.h"

#include <QElapsedTimer>
#include <QSet>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_ledger.h"
#include "bench_session.h"
#include "bench_tables.h"

#include <memory>

namespace {

struct World {
    vqbench::BenchSession session;
    World()
    {
        static const QSet<QString> wanted = {"STOREBILL", "STOREBILLTR", "MEDIMAST", "VQSTORE", "DEPARTMENT"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (wanted.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        vqbench::createStockTables();
        vqbench::fillHospitalLedger(*gDbConnection);
        db::Connection& c = *gDbConnection;
        // A series of its own: the ledger's issues of every store share "DIS".
        c.execute("insert into VqStore (code, name, DI) values ('S1', 'Main store', 'DIB')");
        c.execute("insert into department (code, name) values ('D1', 'Casualty')");
        // 20 popular items, half kept by batch, each with a receipt of
        // stock enough for every round in batches of its own.
        const QVariant day = c.toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
        for (int i = 0; i < 20; ++i) {
            const QString code = itemCode(i);
            c.execute("update MediMast set IsBatch = ?, unit = 'TAB' where code = ?", {i % 2, code});
            for (int b = 0; b < 5; ++b)
                c.execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, rate, amt, gcode, storedate) "
                          "values ('GRNBENCH', 'PU', 'R', ?, ?, ?, 1000000, 5, 5000000, 'S1', ?)",
                          {i * 5 + b + 1, code, QStringLiteral("DB%1").arg(b), day});
        }
        // 1,000 items of one document, half kept by batch, each with a
        // receipt of its own.
        for (int i = 0; i < kLargeLines; ++i) {
            const QString code = itemCode(i);
            if (i >= 20)
                c.execute("update MediMast set IsBatch = ?, unit = 'TAB' where code = ?", {i % 2, code});
            c.execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, rate, amt, gcode, storedate) "
                      "values ('GRNLARGE', 'PU', 'R', ?, ?, 'LB0', 1000000, 5, 5000000, 'S1', ?)",
                      {i + 1, code, day});
        }
        // The balances the ledger keeps, as every store of the program has.
        posting::repairStockBalances(c);
        posting::createStockRuleIndexes(c);
        c.execute("analyze");
    }
    static constexpr int kLargeLines = 1000;
    static QString itemCode(int i) { return QStringLiteral("I%1").arg(i * 3, 5, 10, QLatin1Char('0')); }
};

std::unique_ptr<World> gWorld;

void BM_Save50LineDepartmentIssue(benchmark::State& state)
{
    if (!gWorld)
        gWorld = std::make_unique<World>();

    const auto kind = *storedocs::kindFor("DI");
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "D1";
    QList<storedocs::DocLine> lines;
    for (int i = 0; i < 50; ++i) {
        storedocs::DocLine l;
        l.code = World::itemCode(i % 20);
        l.batchWise = (i % 20) % 2 == 1;
        l.batch = l.batchWise ? QStringLiteral("DB%1").arg(i % 5) : QString();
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
BENCHMARK(BM_Save50LineDepartmentIssue)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A 1,000-line issue opened and saved again with nothing changed, as the
// window's OK does: its early check of every stock (its own lines left
// out), then the save (its lines rewritten; the rule finds no stock taking
// more). check_ms: the early check alone. Argument 0:
// the kept balances' key index taken away, so that the check and the rule
// read the ledger alone; 1: as the program keeps them.
void BM_SaveAgain1000LineDepartmentIssue(benchmark::State& state)
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
    db::Connection& c = *gDbConnection;
    if (state.range(0) == 0)
        c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(posting::kStockBalanceKeyIndex)));
    else {
        posting::createStockRuleIndexes(c);
        // Trusted only once a check has found them right at this schema.
        posting::checkAndRecordBalances(c);
    }
    const auto kind = *storedocs::kindFor("DI");
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "D1";
    QList<storedocs::DocLine> lines;
    for (int i = 0; i < World::kLargeLines; ++i) {
        storedocs::DocLine l;
        l.code = World::itemCode(i);
        l.batchWise = i % 2 == 1;
        l.batch = l.batchWise ? QStringLiteral("LB0") : QString();
        l.expiry = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
        l.qty = 1;
        l.rate = 5;
        lines << l;
    }
    static QString billNo;
    if (billNo.isEmpty()) {
        const storedocs::SaveResult first = storedocs::saveStoreDocument(kind, h, lines, true);
        if (!first.ok) {
            state.SkipWithError(first.message.toStdString().c_str());
            return;
        }
        billNo = first.billNo;
    }
    h.billNo = billNo;
    double checkMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (storedocs::findStockShortage(kind, h.billNo, h.date, lines)) {
            state.SkipWithError("the early check found a shortage");
            break;
        }
        checkMs += double(t.nsecsElapsed()) / 1e6;
        const storedocs::SaveResult r = storedocs::saveStoreDocument(kind, h, lines, false);
        if (!r.ok) {
            state.SkipWithError(r.message.toStdString().c_str());
            break;
        }
    }
    state.counters["check_ms"] = state.iterations() > 0 ? checkMs / double(state.iterations()) : 0;
    state.counters["kept"] = posting::keptBalancesServe(c) ? 1 : 0;
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SaveAgain1000LineDepartmentIssue)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
