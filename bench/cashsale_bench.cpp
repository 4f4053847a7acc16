// How long a 10-line counter sale takes to save: checks, number, header,
// stock lines and the year's voucher in one transaction, on the
// hospital-shaped ledger (a million lines unless VQ_BENCH_LINES says) with
// the program's indexes, selling two popular items from batches with
// thousands of lines, first on the ledger as the bulk load leaves it (no
// vacuum yet), then after one vacuum of the loaded tables (as the program's
// own loads end), then settled. Runs on the engine of
// VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "../tests/documents/cashsale/cashsale_fixture.h"

#include "TestEnv.h"

#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "common/globals.h"
#include "documents/cashsale/cashbill.h"
#include "platform/db/Recordset.h"
#include "platform/db/Settle.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_busy.h"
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
        cashsaletest::buildCashSaleTables();
        vqbench::createStockTables();
        // No vacuum of the ledger during the fill either (see below).
        if (gDbConnection->engine() == db::Engine::Postgres)
            gDbConnection->execute("alter table StoreBillTr set (autovacuum_enabled = false)");
        vqbench::fillHospitalLedger(*gDbConnection);
        cashsaletest::fillCashSaleData(*gDbConnection);
        // A year's vouchers are there before the sale posts its own.
        vqbench::fillVoucherLines(*gDbConnection);
        first::createStockIndexes();
        vqbench::analyzeFill(*gDbConnection);
        // The stock balances a store keeps, moved by every save.
        posting::repairStockBalances(*gDbConnection);
        posting::createStockRuleIndexes(*gDbConnection);
        // Two popular items of the ledger, one kept by batch, with stock
        // enough for every round received into the counter's store.
        db::Connection& c = *gDbConnection;
        vqbench::receiveCounterStock(c);
        // A busy counter's batches: each sold item's batch in the store
        // already has thousands of lines (sales and returns of earlier days),
        // which the save's stock and expiry checks of that batch meet.
        constexpr int kBatchLines = 4000;
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, qty, rate, "
                                           "amt, codefld1, expdt, acode, sno) values "),
                            2 * kBatchLines, [](int i) {
                                const bool batch = i % 2 == 0;
                                const bool ret = i % 10 == 9;
                                return QStringLiteral("('CSOLD%1','%2','%3','%4','S1','%5',1,10,10,'%6','2030-12-31 "
                                                      "00:00:00','CASH',1)")
                                    .arg(i)
                                    .arg(ret ? "SR" : "SA", ret ? "R" : "I", batch ? "I00001" : "I00002")
                                    .arg(QDateTime(QDate(2024, 4, 2), QTime(9, 0)).addSecs(i * 60).toString("yyyy-MM-dd HH:mm:ss"))
                                    .arg(batch ? "CB1" : "");
                            });
        // First as the bulk load leaves the ledger: analysed (as autovacuum
        // soon does) but not vacuumed, no page marked all-visible; the
        // server's autovacuum is kept off the ledger until the settled run.
        vqbench::NoStatementLimit unlimited(c);
        c.execute("analyze");
        visibleShare = share(c);
        checked(c);
    }

    // The kept balances checked as a start checks them, after the fill's
    // changes of the tables: the stock rule reads them only while trusted.
    bool trusted = false;
    void checked(db::Connection& c)
    {
        posting::checkAndRecordBalances(c);
        trusted = posting::keptBalancesServe(c);
    }

    // How much of the ledger's pages the visibility map marks all-visible.
    double visibleShare = 0;
    bool settled = false;
    bool loadSettled = false;
    bool busy = false;

    // A busy week of the counter on top, settled as autovacuum leaves it.
    void makeBusy(db::Connection& c)
    {
        busy = true;
        {
            vqbench::NoStatementLimit unlimited(c);
            vqbench::addBusyWeek(c);
        }
        settle(c);
        checked(c);
        session.hold();
    }

    // As the program's own loads (the move to the server, the balance
    // repair) leave the tables they load: one vacuum and analyse of them,
    // right after the load, autovacuum still kept off the ledger.
    void settleAsLoaded(db::Connection& c)
    {
        loadSettled = true;
        vqbench::NoStatementLimit unlimited(c);
        db::settleLoadedTables(c, {QStringLiteral("StoreBillTr"), QStringLiteral("StoreBill"), QStringLiteral("accounts"),
                                   QLatin1String(posting::kStockBalanceTable)});
        visibleShare = share(c);
        checked(c);
    }

    static double share(db::Connection& c)
    {
        if (c.engine() != db::Engine::Postgres)
            return 1;
        return c.scalar("select relallvisible::float8 / greatest(relpages, 1) from pg_catalog.pg_class where "
                        "oid = 'storebilltr'::regclass")
            .toDouble();
    }

    // The ledger as autovacuum leaves it once settled. PostgreSQL reads a
    // stock sum from the index alone only on pages marked all-visible, and a
    // vacuum marks a page only when no open snapshot of the database may
    // still miss its rows: on a shared server another session's long fill
    // can leave every page unmarked, so the vacuum is repeated until the
    // ledger is marked or a minute has passed. Only this database's own
    // tables are vacuumed, not every schema on the server.
    void settle(db::Connection& c)
    {
        settled = true;
        vqbench::NoStatementLimit unlimited(c);
        if (c.engine() != db::Engine::Postgres) {
            c.execute("analyze");
            return;
        }
        c.execute("alter table StoreBillTr reset (autovacuum_enabled)");
        QStringList tables;
        for (db::Recordset rs = c.openRecordset(
                 "select tablename from pg_catalog.pg_tables where schemaname = current_schema()");
             !rs.eof(); rs.moveNext())
            tables << rs.value(0).toString();
        for (const QString& t : tables)
            c.execute(QStringLiteral("vacuum (analyze) \"%1\"").arg(t));
        visibleShare = share(c);
        for (int i = 0; i < 60 && visibleShare < 0.99; ++i) {
            QThread::sleep(1);
            c.execute("vacuum StoreBillTr");
            visibleShare = share(c);
        }
        checked(c);
    }
};

std::unique_ptr<World> gWorld;

// Argument 0: the ledger straight after the bulk load; 2: after the one
// vacuum and analyse the program's own loads end with; 1: settled, as
// autovacuum leaves it (run in that order, on the same fill).
void BM_SaveTenLineCashSale(benchmark::State& state)
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
    if (state.range(0) == 2 && !gWorld->loadSettled)
        gWorld->settleAsLoaded(*gDbConnection);
    if (state.range(0) == 1 && !gWorld->settled)
        gWorld->settle(*gDbConnection);

    const cashsale::SaleBill bill = vqbench::tenLineSale();
    for (auto _ : state) {
        cashsale::SaleBill b = bill;
        if (!cashsale::saveBill(b))
            state.SkipWithError("save refused");
    }
    state.counters["visible"] = gWorld->visibleShare;
    state.counters["kept"] = gWorld->trusted;
    state.SetLabel(vqtest::kind().toStdString());
}
// Timed by the clock. Each save adds five lines to each popular stock; three
// seconds of this process's CPU (a tenth of a save on PostgreSQL) would be
// hundreds of saves, and the stocks would end with twice the lines the fill
// gave them.
BENCHMARK(BM_SaveTenLineCashSale)->ArgName("settled")->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same sale on a counter that has been busy (after the runs above, a
// week of sales added and the ledger settled): dated 0, today, with half
// the week's lines on its day; 1, back-dated to the week's first day, with
// every line of the week on and after its day.
void BM_SaveTenLineCashSaleBusyStore(benchmark::State& state)
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
    if (!gWorld->busy)
        gWorld->makeBusy(*gDbConnection);
    cashsale::SaleBill bill = vqbench::tenLineSale();
    if (state.range(0) == 1)
        bill.date = QDateTime(vqbench::busyFirstDay(), QTime(10, 0));
    for (auto _ : state) {
        cashsale::SaleBill b = bill;
        if (!cashsale::saveBill(b))
            state.SkipWithError("save refused");
    }
    state.counters["visible"] = gWorld->visibleShare;
    state.counters["kept"] = gWorld->trusted;
    // Still trusted after the saves (nothing they did changed the schema).
    state.counters["keptAfter"] = posting::keptBalancesServe(*gDbConnection);
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SaveTenLineCashSaleBusyStore)->ArgName("dated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
