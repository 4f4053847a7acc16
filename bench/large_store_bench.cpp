// One statement over many lines of a large store, inside a transaction, as
// the program runs them: the hospital-shaped ledger (a million lines unless
// VQ_BENCH_LINES says) loaded 500 lines to a statement with the stock
// balances kept by the ledger's triggers from the first line, then an update
// of every line, the balances built from nothing and mended where every row
// is wrong, and a 20,000-line receipt renumbered and moved to another day.
// Each runs once; "differing" counts the balance keys that differ from the
// lines afterwards (none is right). Runs on the engine of VQ_TEST_DB like the
// tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"
#include "posting/saverun.h"
#include "posting/stockbalance.h"
#include "posting/stockwriter.h"
#include "startup/first.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "bench_main.h"
#include "bench_ledger.h"
#include "bench_session.h"
#include "bench_tables.h"

namespace {

constexpr int kDocumentLines = 20000;
const char* const kDocument = "PUBIG00001";

struct World {
    vqbench::BenchSession session;
    int lines = 0;
    double fillSeconds = 0;
    World()
    {
        db::Connection& c = *gDbConnection;
        vqbench::createStockTables();
        // The balances' table and the ledger's triggers before the first line.
        posting::repairStockBalances(c);
        QElapsedTimer t;
        t.start();
        lines = vqbench::fillHospitalLedger(c);
        fillSeconds = double(t.elapsed()) / 1000;
        // A receipt of many lines, written as the fill writes.
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, cancel, qty, "
                                           "rate, amt, taxp, codefld1, acode, sno) values "),
                            kDocumentLines, [](int i) {
                                return QStringLiteral("('%1','PU','R','I%2','S1','2024-01-02 00:00:00','N',1,10,10,5,"
                                                      "'BIG%3','V1',%4)")
                                    .arg(QLatin1String(kDocument))
                                    .arg(i % 10000, 5, 10, QLatin1Char('0'))
                                    .arg(i)
                                    .arg(i + 1);
                            });
        c.execute(QStringLiteral("insert into StoreBill (billno, tc, ri, gcode, storedate, acode) values "
                                 "('%1', 'PU', 'R', 'S1', '2024-01-02 00:00:00', 'V1')")
                      .arg(QLatin1String(kDocument)));
        vqbench::analyzeFill(c);
    }
};

std::unique_ptr<World> gWorld;

World& world()
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
    return *gWorld;
}

void report(benchmark::State& state)
{
    state.counters["lines"] = world().lines;
    state.counters["differing"] = double(posting::balanceDifferences(*gDbConnection).size());
    state.SetLabel(vqtest::kind().toStdString());
}

// The load itself, once (the first benchmark makes the world).
void BM_LoadWithBalancesKept(benchmark::State& state)
{
    for (auto _ : state)
        world();
    state.counters["fill_s"] = world().fillSeconds;
    report(state);
}
BENCHMARK(BM_LoadWithBalancesKept)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UpdateEveryLine(benchmark::State& state)
{
    world();
    db::Connection& c = *gDbConnection;
    vqbench::NoStatementLimit unlimited(c);
    for (auto _ : state) {
        db::Transaction tx(c);
        state.counters["rows"] = double(c.execute(QStringLiteral("update StoreBillTr set amt = amt + 1")));
        tx.commit();
    }
    report(state);
}
BENCHMARK(BM_UpdateEveryLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument 0: the balances built from nothing; 1: mended where every row
// is wrong.
void BM_BalanceRepair(benchmark::State& state)
{
    world();
    db::Connection& c = *gDbConnection;
    vqbench::NoStatementLimit unlimited(c);
    c.execute(QString::fromLatin1(state.range(0) == 0 ? "delete from %1" : "update %1 set closing = closing + 1")
                  .arg(QLatin1String(posting::kStockBalanceTable)));
    for (auto _ : state)
        state.counters["mended"] = posting::repairStockBalances(c);
    report(state);
}
BENCHMARK(BM_BalanceRepair)->ArgName("wrong")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lines written on many new keys with the ledger's triggers off (SQLite: the
// trigger dropped and made again; PostgreSQL: disabled and enabled), 14 to
// a key in a store of their own, then the start's check and mend of them
// while another desk saves an item of store S1 every 20 ms: how long the
// mend takes, the desk's slowest and median save over the whole run, and
// of the saves begun while the check and the mend ran (beside_*) the
// slowest, the 99th percentile, how many took over 100 ms and their share
// (%), beside the same of the desk's saves in the 3 s before, alone
// (alone_*, the bare), and how many batches the mend took.
void BM_MendManyNewKeys(benchmark::State& state)
{
    world();
    db::Connection& c = *gDbConnection;
    vqbench::NoStatementLimit unlimited(c);
    const int keys = int(state.range(0));
    // Argument 2: 1 for a start of the program doing it (its reading check
    // beside other desks, its turn, its check and mend), 0 for the check
    // and the mend called alone.
    const bool asStart = state.range(1) != 0;
    constexpr int kPerKey = 14;
    const bool pg = c.engine() == db::Engine::Postgres;
    static bool complete = false;
    if (asStart && !complete) {
        // Made a complete store by a first start, once.
        first::bootstrapDatabase();
        complete = true;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (pg)
            c.execute(QStringLiteral("alter table StoreBillTr disable trigger StockBalance_LineIn"));
        else
            c.execute(QStringLiteral("drop trigger StockBalance_LineIn"));
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, igrp, gcode, storedate, cancel, qty, "
                                           "rate, amt, taxp, codefld1, acode, sno) values "),
                            keys * kPerKey, [](int i) {
                                const int key = i / kPerKey;
                                return QStringLiteral("('NK%1','%2','%3','N%4','G1','S7','2024-02-01 00:00:00','N',%5,10,%6,"
                                                      "5,'B%7','V1',%8)")
                                    .arg(key)
                                    .arg(i % kPerKey == 0 ? "PU" : "IS")
                                    .arg(i % kPerKey == 0 ? "R" : "I")
                                    .arg(key / 4, 6, 10, QLatin1Char('0'))
                                    .arg(i % kPerKey == 0 ? 100 : 1)
                                    .arg(i % kPerKey == 0 ? 1000 : 10)
                                    .arg(key % 4)
                                    .arg(i % kPerKey + 1);
                            });
        if (pg)
            c.execute(QStringLiteral("alter table StoreBillTr enable trigger StockBalance_LineIn"));
        else
            posting::createStockBalanceTriggers(c);
        const double lines = c.scalar(QStringLiteral("select count(*) from StoreBillTr")).toDouble();
        // Another desk's saves of an item the mend does not touch.
        std::atomic<bool> stop{false};
        std::atomic<int> failed{0};
        QList<double> saves;
        // The saves that began while the check and the mend ran (ms).
        QList<double> savesBeside;
        QList<double> savesAlone;
        std::atomic<bool> beside{false};
        std::atomic<bool> alone{true};
        std::thread desk([&] {
            auto d = world().session.db.connect();
            for (int i = 0; !stop; ++i) {
                const bool began = beside;
                const bool beganAlone = alone;
                QElapsedTimer t;
                t.start();
                try {
                posting::runSave(*d, [&] {
                    db::Transaction tx(*d);
                    posting::lockSaveStocks(*d, QStringLiteral("S1"), {QStringLiteral("I00001")});
                    d->execute(QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, igrp, gcode, storedate, cancel, "
                                              "qty, amt, codefld1) values (?, 'IS', 'I', 'I00001', 'G1', 'S1', "
                                              "'2024-03-01 00:00:00', 'N', 1, 10, '')"),
                               {QStringLiteral("DK%1").arg(i)});
                    tx.commit();
                    return 0;
                });
                } catch (const vb::Error& e) {
                    ++failed;
                    std::fprintf(stderr, "desk: %s\n", qPrintable(e.description()));
                }
                saves << double(t.nsecsElapsed()) / 1e6;
                if (began)
                    savesBeside << saves.last();
                if (beganAlone)
                    savesAlone << saves.last();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            d->close();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        alone = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A desk's answer limit: the mend waits for the desk's save as a start does.
        c.setCommandTimeout(30);
        // The mend's batches, counted by their reads.
        int batches = 0;
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("insert into temp.vq_mend_sums"))
                || sql.contains(QLatin1String("on conflict do nothing")))
                ++batches;
        });
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        beside = true;
        // What a start runs: the check, then the mend of the keys it found.
        int mended = 0;
        const quint64 checksBefore = posting::wholeChecksRun();
        if (asStart) {
            first::bootstrapDatabase();
            state.counters["check_s"] = 0;
        } else {
            const bool addUp = posting::balancesAddUp(c);
            state.counters["check_s"] = double(t.elapsed()) / 1000;
            if (!addUp)
                mended = posting::mendStockBalances(c);
        }
        state.counters["mend_s"] = double(t.elapsed()) / 1000;
        beside = false;
        state.counters["whole_checks"] = double(posting::wholeChecksRun() - checksBefore);
        state.PauseTiming();
        c.setStatementObserver({});
        state.counters["batches"] = batches;
        c.setCommandTimeout(0);
        // The mend (without its check) beside one grouped read of the whole
        // ledger as it now stands (see ledgerBareSql).
        const double bare = vqbench::timeBare(c, true) / 1000;
        state.counters["bare_group_s"] = bare;
        state.counters["ratio_mend"] = (state.counters["mend_s"] - state.counters["check_s"]) / bare;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
        desk.join();
        std::sort(saves.begin(), saves.end());
        state.counters["mended"] = mended;
        state.counters["all_lines"] = lines;
        state.counters["desk_saves"] = double(saves.size());
        state.counters["desk_failed"] = failed.load();
        if (!saves.isEmpty()) {
            state.counters["desk_slowest_ms"] = saves.last();
            state.counters["desk_median_ms"] = saves.at(saves.size() / 2);
        }
        const auto tell = [&](QList<double>& some, const std::string& name) {
            std::sort(some.begin(), some.end());
            if (some.isEmpty())
                return;
            const double over = double(some.cend() - std::upper_bound(some.cbegin(), some.cend(), 100.0));
            state.counters[name + "_saves"] = double(some.size());
            state.counters[name + "_slowest_ms"] = some.last();
            state.counters[name + "_p99_ms"] = some.at(some.size() * 99 / 100);
            state.counters[name + "_over_100ms"] = over;
            state.counters[name + "_over_100ms_pct"] = 100 * over / double(some.size());
        };
        tell(savesBeside, "beside");
        tell(savesAlone, "alone");
        state.ResumeTiming();
    }
    report(state);
}
BENCHMARK(BM_MendManyNewKeys)
    ->ArgNames({"keys", "start"})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Keys of one store of their own written around the ledger's triggers, 4
// lines a key (an item of 4 batches), then the start's check and the mend
// of them on a connection of its own, as a start makes it: argument 1 is 0
// for a store without statistics (SQLite: the rows of sqlite_stat1 taken
// away, as a store filled by its own saves has none), 1 with them.
void BM_MendKeysOfOneStore(benchmark::State& state)
{
    world();
    db::Connection& c = *gDbConnection;
    vqbench::NoStatementLimit unlimited(c);
    const int keys = int(state.range(0));
    const bool analysed = state.range(1) != 0;
    const bool pg = c.engine() == db::Engine::Postgres;
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString store = QStringLiteral("M%1").arg(++run);
        if (pg)
            c.execute(QStringLiteral("alter table StoreBillTr disable trigger StockBalance_LineIn"));
        else
            c.execute(QStringLiteral("drop trigger StockBalance_LineIn"));
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, igrp, gcode, storedate, cancel, qty, "
                                           "rate, amt, taxp, codefld1, acode, sno) values "),
                            keys * 4, [&](int i) {
                                const int key = i / 4;
                                return QStringLiteral("('MK%1','PU','R','Q%2','G1','%3','2024-02-01 00:00:00','N',%4,10,10,5,"
                                                      "'B%5','V1',%6)")
                                    .arg(key)
                                    .arg(key / 4, 6, 10, QLatin1Char('0'))
                                    .arg(store)
                                    .arg(1 + i % 4)
                                    .arg(key % 4)
                                    .arg(i % 4 + 1);
                            });
        if (pg)
            c.execute(QStringLiteral("alter table StoreBillTr enable trigger StockBalance_LineIn"));
        else
            posting::createStockBalanceTriggers(c);
        if (!pg) {
            const bool stats =
                c.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_stat1'")).toInt() > 0;
            if (!analysed && stats)
                c.execute(QStringLiteral("delete from sqlite_stat1"));
            if (analysed)
                vqbench::analyzeFill(c);
        }
        const double lines = c.scalar(QStringLiteral("select count(*) from StoreBillTr")).toDouble();
        // The start's own connection: it reads the statistics as they are now.
        auto start = world().session.db.connect();
        start->setCommandTimeout(0);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        int mended = 0;
        const bool addUp = posting::balancesAddUp(*start);
        state.counters["check_s"] = double(t.elapsed()) / 1000;
        if (!addUp)
            mended = posting::mendStockBalances(*start);
        state.counters["mend_s"] = double(t.elapsed()) / 1000 - state.counters["check_s"];
        state.PauseTiming();
        start->close();
        state.counters["mended"] = mended;
        state.counters["all_lines"] = lines;
        state.ResumeTiming();
    }
    report(state);
}
BENCHMARK(BM_MendKeysOfOneStore)
    ->ArgNames({"keys", "analysed"})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({50000, 0})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The receipt takes a new number, then an earlier day (as Change GRN Date
// moves it), each in a transaction of its own.
void BM_RenumberAndRedateLargeReceipt(benchmark::State& state)
{
    world();
    db::Connection& c = *gDbConnection;
    vqbench::NoStatementLimit unlimited(c);
    for (auto _ : state) {
        {
            db::Transaction tx(c);
            posting::StockDocument d;
            d.billNo = QLatin1String(kDocument);
            d.tc = QStringLiteral("PU");
            d.change = posting::StockChange::Renumber;
            d.newBillNo = QStringLiteral("PUBIG00002");
            posting::writeStockDocument(c, d);
            tx.commit();
        }
        {
            db::Transaction tx(c);
            c.execute(QStringLiteral("update StoreBill set StoreDate = '2023-03-01 00:00:00' where billno = 'PUBIG00002'"));
            posting::StockDocument d;
            d.billNo = QStringLiteral("PUBIG00002");
            d.tc = QStringLiteral("PU");
            d.change = posting::StockChange::Redate;
            d.newDate = QDateTime(QDate(2023, 3, 1), QTime(0, 0));
            posting::writeStockDocument(c, d);
            tx.commit();
        }
    }
    state.counters["moved"] = double(
        c.scalar(QStringLiteral("select count(*) from StoreBillTr where billno = 'PUBIG00002' and storedate < '2023-04-01'"))
            .toLongLong());
    report(state);
}
BENCHMARK(BM_RenumberAndRedateLargeReceipt)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
