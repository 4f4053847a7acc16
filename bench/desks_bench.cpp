// Eight desks saving at once over the same popular items: the 50-line
// posting (its stock ledger rows, bill lines with the item balances and
// voucher in one transaction, each desk saving its own document again over
// itself) and the 10-line counter sale, on the hospital-shaped ledger (a
// million lines unless VQ_BENCH_LINES says) with the program's indexes and
// kept balances. The desks are copies of this program, each on its own
// connection, started together; each times its own saves. Reported: the
// slowest save of all the desks (the time), the median, and how many saves
// failed. Meant for PostgreSQL (VQ_TEST_DB=pgsql), where desks wait for
// each other's locks. And eight desks starting at once on a complete store
// of the same ledger beside one starting alone: the slowest start (the
// bootstrap, from the signal to the login window) and its ratio to the lone
// one, either engine.
#include "../tests/documents/cashsale/cashsale_fixture.h"

#include "RaceProcess.h"
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "documents/cashsale/cashbill.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/billlines.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/vouchers.h"
#include "startup/first.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_busy.h"
#include "bench_ledger.h"
#include "bench_saves.h"
#include "bench_session.h"
#include "bench_tables.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDesks = 8;
constexpr int kSavesPerDesk = 12;

// In a desk's copy: its saves, each timed; prints SAVE <ms> or FAILED.
int runDesk()
{
    vqtest::settleEnvironment();
    int argc = 1;
    char name[] = "desk";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    const int desk = qEnvironmentVariable("VQ_RACE_INDEX").toInt();
    gUserName = QStringLiteral("desk%1").arg(desk);
    ui::ScriptedDialogsScope dialogs;
    const bool posting = qEnvironmentVariable("VQ_DESKS_BENCH") == QLatin1String("posting");
    vqtest::announceReadyAndWaitForGo();
    for (int i = 0; i < kSavesPerDesk; ++i) {
        QElapsedTimer t;
        t.start();
        bool ok = true;
        try {
            if (posting) {
                ItemLines doc = vqbench::postingLines(QStringLiteral("SI%1").arg(desk, 7, 10, QLatin1Char('0')));
                vqbench::savePosting(doc, QStringLiteral("SI%1").arg(desk));
            } else {
                cashsale::SaleBill bill = vqbench::tenLineSale();
                ok = cashsale::saveBill(bill);
            }
        } catch (const std::exception& e) {
            std::printf("FAILED %s\n", QString::fromLocal8Bit(e.what()).simplified().toLocal8Bit().constData());
            ok = false;
        }
        if (ok)
            std::printf("SAVE %.3f\n", double(t.nsecsElapsed()) / 1e6);
        else if (!posting)
            std::printf("FAILED %s\n", dialogs.script().messages().join(QLatin1Char('|')).simplified().toLocal8Bit().constData());
        std::fflush(stdout);
        dialogs.script().clearRecords();
    }
    gDbConnection->close();
    common::resetGlobals();
    return 0;
}

// In a desk's copy: the start of the program on a complete store, timed;
// prints START <ms> or FAILED.
int runStart()
{
    vqtest::settleEnvironment();
    int argc = 1;
    char name[] = "desk";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    common::resetGlobals();
    vqtest::TempHome home;
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gErrorLogFile = home.file(QStringLiteral("Error.txt"));
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    // Starts spread as a morning's desks start: each desk its share of
    // VQ_DESKS_SPREAD_MS after the signal.
    const int spread = qEnvironmentVariableIntValue("VQ_DESKS_SPREAD_MS");
    const int desks = std::max(1, qEnvironmentVariableIntValue("VQ_DESKS_COUNT"));
    if (spread > 0)
        QThread::msleep(static_cast<unsigned long>(spread * qEnvironmentVariableIntValue("VQ_RACE_INDEX") / desks));
    QElapsedTimer t;
    t.start();
    try {
        if (first::bootstrapDatabase())
            std::printf("START %.3f\n", double(t.nsecsElapsed()) / 1e6);
        else
            std::printf("FAILED the start\n");
    } catch (const std::exception& e) {
        std::printf("FAILED %s\n", QString::fromLocal8Bit(e.what()).simplified().toLocal8Bit().constData());
    }
    std::printf("CHECKS %llu\n", static_cast<unsigned long long>(posting::wholeChecksRun()));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
    return 0;
}

enum class Fill { Sale, Posting, Start };

struct World {
    vqbench::BenchSession session;
    bool startFill = false;
    explicit World(Fill fill, bool busy = false)
    {
        const bool posting = fill == Fill::Posting;
        if (fill == Fill::Start) {
            startFill = true;
            // The ledger loaded, then made a complete store by a first start.
            vqbench::createStockTables();
            vqbench::fillHospitalLedger(*gDbConnection);
            first::bootstrapDatabase();
            return;
        }
        db::Connection& c = *gDbConnection;
        if (posting) {
            vqbench::fillPostingStore(c);
            ItemLines receipt = vqbench::postingLines("PU0000001", true);
            db::Transaction tx(c);
            QString tc;
            vqCOMMON::postItemVoucher(receipt, tc);
            tx.commit();
            return;
        }
        cashsaletest::buildCashSaleTables();
        vqbench::createStockTables();
        vqbench::fillHospitalLedger(c);
        cashsaletest::fillCashSaleData(c);
        vqbench::fillVoucherLines(c);
        first::createStockIndexes();
        vqbench::analyzeFill(c);
        posting::repairStockBalances(c);
        posting::createStockRuleIndexes(c);
        vqbench::receiveCounterStock(c);
        vqbench::NoStatementLimit unlimited(c);
        if (busy)
            vqbench::addBusyWeek(c);
        c.execute("analyze");
        // Checked as a start checks them: the saves trust the kept rows.
        posting::checkAndRecordBalances(c);
        if (busy && c.engine() == db::Engine::Postgres)
            vacuumLedger(c);
    }

    // Vacuumed as autovacuum leaves a settled ledger: again until its pages
    // are marked all-visible (another session's snapshot can hold that
    // back) or half a minute has passed.
    static void vacuumLedger(db::Connection& c)
    {
        const auto share = [&] {
            return c.scalar("select relallvisible::float8 / greatest(relpages, 1) from pg_catalog.pg_class where "
                            "oid = 'storebilltr'::regclass")
                .toDouble();
        };
        c.execute("vacuum (analyze) StoreBillTr");
        for (int i = 0; i < 30 && share() < 0.99; ++i) {
            QThread::sleep(1);
            c.execute("vacuum StoreBillTr");
        }
    }
};

std::unique_ptr<World> gWorld;

// What the desks do while they save: nothing, or the start's balance check
// run again and again from here (a ninth desk starting).
enum class Beside { Nothing, StartCheck };

void runDesks(benchmark::State& state, bool posting, Beside beside = Beside::Nothing, bool busy = false)
{
    gWorld.reset();
    gWorld = std::make_unique<World>(posting ? Fill::Posting : Fill::Sale, busy);
    for (auto _ : state) {
        QTemporaryDir dir;
        vqtest::RaceGroup group;
        if (!group.start(kDesks, gWorld->session.db.params(), dir.filePath("go"), QStringLiteral("desk"), [&](int) {
                QProcessEnvironment env;
                env.insert("VQ_DESKS_BENCH", posting ? "posting" : "cashsale");
                return env;
            })) {
            state.SkipWithError("a desk did not start");
            return;
        }
        QElapsedTimer wall;
        wall.start();
        (void)group.go();
        QList<double> checks;
        int differed = 0;
        if (beside == Beside::StartCheck)
            for (int i = 0; i < 6; ++i) {
                QElapsedTimer t;
                t.start();
                differed += posting::balancesAddUp(*gDbConnection) ? 0 : 1;
                checks << double(t.nsecsElapsed()) / 1e6;
            }
        const bool ended = bool(group.finish());
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        QList<double> saves;
        for (const QString& s : group.linesAfter("SAVE"))
            saves << s.toDouble();
        std::sort(saves.begin(), saves.end());
        const qsizetype failed = group.linesAfter("FAILED").size();
        for (const QString& f : group.linesAfter("FAILED"))
            std::fprintf(stderr, "failed: %s\n", qPrintable(f));
        if (!ended || saves.isEmpty()) {
            state.SkipWithError("the desks did not end");
            return;
        }
        state.SetIterationTime(saves.last() / 1000);
        state.counters["slowest_ms"] = saves.last();
        state.counters["median_ms"] = saves.at(saves.size() / 2);
        state.counters["saves"] = double(saves.size());
        state.counters["failed"] = double(failed);
        state.counters["wall_ms"] = wallMs;
        state.counters["saves_per_s"] = double(saves.size()) * 1000 / wallMs;
        if (!checks.isEmpty()) {
            std::sort(checks.begin(), checks.end());
            state.counters["check_median_ms"] = checks.at(checks.size() / 2);
            state.counters["check_slowest_ms"] = checks.last();
            state.counters["checks_differed"] = differed;
        }
    }
    state.SetLabel(vqtest::kind().toStdString());
}

// One round of the eight desks' counter sales on the world as it is: bills
// a second over the round's wall time, or 0 where a desk failed to end.
double saleRound(int* failed, const QString& program = {})
{
    QTemporaryDir dir;
    vqtest::RaceGroup group;
    if (!group.start(kDesks, gWorld->session.db.params(), dir.filePath("go"), QStringLiteral("desk"), [&](int) {
            QProcessEnvironment env;
            env.insert("VQ_DESKS_BENCH", "cashsale");
            if (!program.isEmpty())
                env.insert("VQ_RACE_PROGRAM", program);
            return env;
        }))
        return 0;
    QElapsedTimer wall;
    wall.start();
    (void)group.go();
    const bool ended = bool(group.finish());
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    *failed += int(group.linesAfter("FAILED").size());
    return ended ? double(group.linesAfter("SAVE").size()) * 1000 / wallMs : 0;
}

// PostgreSQL: eight desks selling 10-line bills at once with the count of
// the ledger's writes as made (`count_per_s`) beside the same rounds with
// its triggers switched off (`bare_per_s`, what the saves sell without it),
// rounds interleaved, each pair in turn the other way round: `ratio` is the
// first over the second.
void BM_EightDesksSaleCountCost(benchmark::State& state)
{
    gWorld.reset();
    gWorld = std::make_unique<World>(Fill::Sale);
    db::Connection& c = *gDbConnection;
    if (c.engine() != db::Engine::Postgres) {
        state.SkipWithError("PostgreSQL's count");
        return;
    }
    const auto countTriggers = [&](bool on) {
        for (const char* table : {"StoreBillTr", "StockBalance"})
            c.execute(QStringLiteral("alter table %1 %2 trigger %3")
                          .arg(QLatin1String(table), on ? QStringLiteral("enable always") : QStringLiteral("disable"),
                               QLatin1String(posting::kLedgerWritesSequence)));
    };
    double bare = 0, count = 0;
    int failed = 0, rounds = 0;
    for (auto _ : state) {
        // Each pair in turn the other way round: the store grows with every
        // round.
        for (const bool on : {rounds % 2 == 1, rounds % 2 == 0}) {
            countTriggers(on);
            (on ? count : bare) += saleRound(&failed);
        }
        countTriggers(true);
        ++rounds;
        state.SetIterationTime(1);
    }
    state.counters["bare_per_s"] = bare / rounds;
    state.counters["count_per_s"] = count / rounds;
    state.counters["ratio"] = bare > 0 ? count / bare : 0;
    state.counters["failed"] = failed;
    state.SetLabel(vqtest::kind().toStdString());
}

// Eight desks selling 10-line bills at once, their copies this program
// beside another build of it (VQ_DESKS_BESIDE names its bench_desks), on the
// same store and server, rounds interleaved, each pair in turn the other way
// round (VQ_DESKS_ROUNDS pairs, five unless told): each round's bills a
// second of both (`this_N`, `other_N`), their ratio (`ratio_N`), and the
// median of the ratios (`ratio`).
void BM_EightDesksSaleBesideAnotherBuild(benchmark::State& state)
{
    const QString other = qEnvironmentVariable("VQ_DESKS_BESIDE");
    if (other.isEmpty()) {
        state.SkipWithError("VQ_DESKS_BESIDE names no other build");
        return;
    }
    gWorld.reset();
    gWorld = std::make_unique<World>(Fill::Sale);
    const int asked = qEnvironmentVariableIntValue("VQ_DESKS_ROUNDS");
    const int rounds = asked > 0 ? asked : 5;
    int failed = 0;
    for (auto _ : state) {
        QList<double> ratios;
        for (int r = 1; r <= rounds; ++r) {
            double mine = 0, theirs = 0;
            for (const bool here : {r % 2 == 1, r % 2 == 0})
                (here ? mine : theirs) = saleRound(&failed, here ? QString() : other);
            const std::string n = std::to_string(r);
            state.counters["this_" + n] = mine;
            state.counters["other_" + n] = theirs;
            state.counters["ratio_" + n] = theirs > 0 ? mine / theirs : 0;
            ratios << (theirs > 0 ? mine / theirs : 0);
        }
        std::sort(ratios.begin(), ratios.end());
        state.counters["ratio"] = ratios.at(ratios.size() / 2);
        state.SetIterationTime(1);
    }
    state.counters["failed"] = failed;
    state.SetLabel(vqtest::kind().toStdString());
}

void BM_EightDesks50LinePosting(benchmark::State& state)
{
    runDesks(state, true);
}
void BM_EightDesksTenLineCashSale(benchmark::State& state)
{
    runDesks(state, false);
}
// The start's balance check of a ninth desk while the eight sell: how long
// it takes, whether it ever finds a difference (it must not), and the
// desks' slowest sale beside it.
void BM_StartCheckWhileEightDesksSell(benchmark::State& state)
{
    runDesks(state, false, Beside::StartCheck);
}
// The eight desks' sales on a counter that has been busy: a week of sales
// already in the store, half of them today, of the same two items.
void BM_EightDesksTenLineCashSaleBusyStore(benchmark::State& state)
{
    runDesks(state, false, Beside::Nothing, true);
}
// Desks starting at once on a complete store: each the whole start up to
// the login window (the start's check of the kept balances the most of it);
// their starts in ms, sorted, or empty where one failed.
QList<double> startDesks(int desks, int spreadMs = 0, int* checks = nullptr, bool keepAnswer = false)
{
    // No answer of an earlier round's check is left for these desks to take.
    if (!keepAnswer)
        gDbConnection->execute(QStringLiteral("update %1 set checked = null").arg(QLatin1String(posting::kBalanceCheckTable)));
    QTemporaryDir dir;
    vqtest::RaceGroup group;
    if (!group.start(desks, gWorld->session.db.params(), dir.filePath("go"), QStringLiteral("desk"), [&](int) {
            QProcessEnvironment env;
            env.insert("VQ_DESKS_BENCH", "start");
            env.insert("VQ_DESKS_SPREAD_MS", QString::number(spreadMs));
            env.insert("VQ_DESKS_COUNT", QString::number(desks));
            return env;
        }))
        return {};
    (void)group.go();
    const bool ended = bool(group.finish());
    QList<double> starts;
    for (const QString& s : group.linesAfter("START"))
        starts << s.toDouble();
    if (checks) {
        *checks = 0;
        for (const QString& s : group.linesAfter("CHECKS"))
            *checks += s.toInt();
    }
    std::sort(starts.begin(), starts.end());
    for (const QString& f : group.linesAfter("FAILED"))
        std::fprintf(stderr, "failed: %s\n", qPrintable(f));
    if (!ended || starts.size() != desks)
        return {};
    return starts;
}

// Eight desks starting at once beside one starting alone on the same
// store: the slowest of the eight (the time), their median and fastest, the
// lone start, and the slowest of the eight over the lone one (`ratio`).
void BM_EightDesksStartAtOnce(benchmark::State& state)
{
    if (!gWorld || !gWorld->startFill) {
        gWorld.reset();
        gWorld = std::make_unique<World>(Fill::Start);
    }
    for (auto _ : state) {
        const QList<double> lone = startDesks(1);
        const QList<double> starts = startDesks(kDesks);
        if (lone.isEmpty() || starts.isEmpty()) {
            state.SkipWithError("a desk's start failed");
            return;
        }
        state.SetIterationTime(starts.last() / 1000);
        state.counters["slowest_ms"] = starts.last();
        state.counters["median_ms"] = starts.at(starts.size() / 2);
        state.counters["fastest_ms"] = starts.first();
        state.counters["lone_ms"] = lone.first();
        state.counters["ratio"] = starts.last() / lone.first();
    }
    state.SetLabel(vqtest::kind().toStdString());
}

// Desks starting together (argument 1: how many; argument 2: their starts
// spread over that many ms) beside one starting alone: the slowest start
// over the lone one, and the whole checks of the kept balances the desks
// ran between them (`checks`; one is what they need).
void BM_DesksStartAtOnce(benchmark::State& state)
{
    if (!gWorld || !gWorld->startFill) {
        gWorld.reset();
        gWorld = std::make_unique<World>(Fill::Start);
    }
    const int desks = int(state.range(0));
    const int spread = int(state.range(1));
    QList<double> checks;
    for (auto _ : state) {
        const QList<double> lone = startDesks(1);
        int run = 0;
        const QList<double> starts = startDesks(desks, spread, &run);
        if (lone.isEmpty() || starts.isEmpty()) {
            state.SkipWithError("a desk's start failed");
            return;
        }
        checks << run;
        state.SetIterationTime(starts.last() / 1000);
        state.counters["slowest_ms"] = starts.last();
        state.counters["median_ms"] = starts.at(starts.size() / 2);
        state.counters["lone_ms"] = lone.first();
        state.counters["ratio"] = starts.last() / lone.first();
    }
    std::sort(checks.begin(), checks.end());
    if (!checks.isEmpty()) {
        state.counters["checks_fewest"] = checks.first();
        state.counters["checks_most"] = checks.last();
    }
    state.SetLabel(vqtest::kind().toStdString());
}

// One line's quantity changed with the ledger's triggers off and on again:
// its key's kept row no longer adds up, and no count of the ledger's writes
// moved. balancesOnly: on PostgreSQL only the balances' trigger is off (the
// count moves, its trigger stays as made).
void changeALineAroundTheTriggers(db::Connection& c, bool balancesOnly = false)
{
    const QString line = c.engine() == db::Engine::Postgres
                             ? QStringLiteral("update StoreBillTr set qty = qty + 1 where ctid = (select ctid from "
                                              "StoreBillTr where storedate is not null limit 1)")
                             : QStringLiteral("update StoreBillTr set qty = qty + 1 where rowid = (select min(rowid) "
                                              "from StoreBillTr where storedate is not null)");
    if (c.engine() == db::Engine::Postgres) {
        const QString which = balancesOnly ? QStringLiteral("StockBalance_LineChange") : QStringLiteral("user");
        c.execute(QStringLiteral("alter table StoreBillTr disable trigger ") + which);
        c.execute(line);
        c.execute(QStringLiteral("alter table StoreBillTr enable trigger ") + which);
    } else {
        const QString trigger =
            c.scalar(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = "
                                    "'StockBalance_LineChange'"))
                .toString();
        c.execute(QStringLiteral("drop trigger StockBalance_LineChange"));
        c.execute(line);
        c.execute(trigger);
    }
}

// One desk starting alone on a complete store, nothing written since the
// last start's whole check (`ms`, the time; `checks`: its whole checks of
// the kept balances, none where it takes that answer), beside the whole
// check of a start with no answer to take (`whole_ms`) and, as the control,
// a start after one line written with the ledger's triggers off and on
// (`control_ms`, `control_checks`: it checks whole and mends).
void BM_LoneStartNothingWritten(benchmark::State& state)
{
    if (!gWorld || !gWorld->startFill) {
        gWorld.reset();
        gWorld = std::make_unique<World>(Fill::Start);
    }
    db::Connection& c = *gDbConnection;
    for (auto _ : state) {
        const QList<double> whole = startDesks(1);
        int checks = 0;
        const QList<double> lone = startDesks(1, 0, &checks, true);
        changeALineAroundTheTriggers(c);
        int controlChecks = 0;
        const QList<double> control = startDesks(1, 0, &controlChecks, true);
        if (whole.isEmpty() || lone.isEmpty() || control.isEmpty()) {
            state.SkipWithError("a desk's start failed");
            return;
        }
        state.SetIterationTime(lone.first() / 1000);
        state.counters["checks"] = checks;
        state.counters["whole_ms"] = whole.first();
        state.counters["control_ms"] = control.first();
        state.counters["control_checks"] = controlChecks;
    }
    state.SetLabel(vqtest::kind().toStdString());
}

// A start that checks whole and mends (a line was changed around the
// balances' trigger), then a lone start with nothing written since: the
// lone start (the time; `checks`, its whole checks: none where it takes the
// mending start's answer) beside its bare, a lone start after a start that
// mended nothing (`bare_ms`, `bare_checks`), and the mending start itself
// (`mending_ms`, `mending_checks`).
void BM_MendingStartThenLoneStart(benchmark::State& state)
{
    if (!gWorld || !gWorld->startFill) {
        gWorld.reset();
        gWorld = std::make_unique<World>(Fill::Start);
    }
    db::Connection& c = *gDbConnection;
    for (auto _ : state) {
        (void)startDesks(1);
        int bareChecks = 0;
        const QList<double> bare = startDesks(1, 0, &bareChecks, true);
        changeALineAroundTheTriggers(c, true);
        int mendingChecks = 0;
        const QList<double> mending = startDesks(1, 0, &mendingChecks, true);
        int checks = 0;
        const QList<double> lone = startDesks(1, 0, &checks, true);
        if (bare.isEmpty() || mending.isEmpty() || lone.isEmpty()) {
            state.SkipWithError("a desk's start failed");
            return;
        }
        state.SetIterationTime(lone.first() / 1000);
        state.counters["checks"] = checks;
        state.counters["bare_ms"] = bare.first();
        state.counters["bare_checks"] = bareChecks;
        state.counters["ratio"] = lone.first() / bare.first();
        state.counters["mending_ms"] = mending.first();
        state.counters["mending_checks"] = mendingChecks;
    }
    state.SetLabel(vqtest::kind().toStdString());
}

BENCHMARK(BM_EightDesks50LinePosting)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EightDesksTenLineCashSale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StartCheckWhileEightDesksSell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EightDesksTenLineCashSaleBusyStore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EightDesksStartAtOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EightDesksSaleCountCost)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_EightDesksSaleBesideAnotherBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_LoneStartNothingWritten)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_MendingStartThenLoneStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DesksStartAtOnce)
    ->ArgNames({"desks", "spread_ms"})
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({8, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariable("VQ_DESKS_BENCH") == QLatin1String("start"))
        return runStart();
    if (!qEnvironmentVariable("VQ_DESKS_BENCH").isEmpty())
        return runDesk();
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
