// The purchase register of one month of the busiest store over the
// hospital-shaped ledger (bench_ledger.h: a million lines of every document
// kind, a header per document), beside the bare SQL that selects and orders
// the same rows; and the window's first screen after "Show". Then a year of
// the same store, the purchase register and the issue register: the whole
// read (what a print reads), the first screen and the whole year read in
// parts as the window reads it. Runs on the engine of VQ_TEST_DB like the
// tests (SQLite unless told otherwise); VQ_BENCH_LINES changes the number of
// lines. On SQLite, VQ_BENCH_KEEP names a file the filled database is copied
// to, and VQ_BENCH_REUSE a file a run starts from instead of filling, so that
// two builds or settings are timed over one and the same file; on
// PostgreSQL, VQ_BENCH_REUSE_SCHEMA names a held fill to read instead.
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/registers/RegisterCore.h"
#include "reports/registers/salreg.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <memory>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_ledger.h"
#include "bench_tables.h"

namespace {

struct RegLedger {
    vqbench::BenchSession session;

    RegLedger()
    {
        gStoreGroup = "S1";
        if (reuse() || session.reuseHeldSchema())
            return;
        vqbench::createStockTables();
        namespace s = first::schema;
        common::createOrAlterTable(s::columns_tagmemo_1(), "tagmemo");
        common::createOrAlterTable(s::columns_cstheadfoot_1(), "cstheadfoot");
        common::createOrAlterTable(s::columns_department_1(), "department");
        common::createOrAlterTable(s::columns_SalergGrid_1(), "SalergGrid");
        first::addLaterColumns(*gDbConnection);
        db::Connection& c = *gDbConnection;
        // The suppliers and departments the documents name.
        vqbench::insertRows(c, "insert into CLIENT (code, name) values ", 240, [](int i) {
            return i < 200 ? QStringLiteral("('V%1', 'SUPPLIER %1')").arg(i)
                           : QStringLiteral("('D%1', 'DEPARTMENT %1')").arg(i - 200);
        });
        vqbench::insertRows(c, "insert into department (code, name) values ", 40,
                            [](int i) { return QStringLiteral("('D%1', 'DEPARTMENT %1')").arg(i); });
        vqbench::fillHospitalLedger(c);
        keep(c);
        session.hold();
    }

    bool sqlite() const { return gDbConnection->engine() == db::Engine::Sqlite; }

    void keep(db::Connection& c) const
    {
        const QString to = qEnvironmentVariable("VQ_BENCH_KEEP");
        if (to.isEmpty() || !sqlite())
            return;
        // The log's pages go into the file first: the copy is then whole.
        c.execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
        QFile::remove(to);
        if (!QFile::copy(session.db.params().database, to))
            qFatal("VQ_BENCH_KEEP: cannot copy the database to %s", qPrintable(to));
    }

    bool reuse()
    {
        const QString from = qEnvironmentVariable("VQ_BENCH_REUSE");
        if (from.isEmpty() || !sqlite())
            return false;
        gDbConnection->close();
        const QString to = session.db.params().database;
        for (const char* end : {"", "-wal", "-shm"})
            QFile::remove(to + QLatin1String(end));
        if (!QFile::copy(from, to))
            qFatal("VQ_BENCH_REUSE: cannot copy %s", qPrintable(from));
        gDbConnection = session.db.connect();
        gDbConnection->setCommandTimeout(0);
        return true;
    }
};

std::unique_ptr<RegLedger> gLedger;

RegLedger& ledger()
{
    if (!gLedger)
        gLedger = std::make_unique<RegLedger>();
    return *gLedger;
}

registers::StoreParams monthOfStore()
{
    registers::StoreParams p;
    p.tc = "PU";
    p.store = "S1";
    p.from = QDate(2023, 8, 1);
    p.to = QDate(2023, 8, 31);
    p.view = "DATE WISE";
    return p;
}

// The register's statement, its groups, totals and cell texts.
void BM_StoreRegisterMonth(benchmark::State& state)
{
    ledger();
    for (auto _ : state) {
        const registers::StoreResult r = registers::runStoreRegister(monthOfStore());
        state.counters["lines"] = double(r.lines);
        state.counters["rows"] = double(r.rows.size());
    }
}

// A bare statement of store S1's lines of one kind between two days, read to
// the end.
void readBare(benchmark::State& state, const QString& sql, const char* tc, const QDate& from, const QDate& to)
{
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(
            sql, db::CursorType::Static, db::LockType::ReadOnly,
            {tc, "S1", QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
        double sum = 0;
        for (; !rs.eof(); rs.moveNext())
            sum += rs.value(6).toDouble();
        benchmark::DoNotOptimize(sum);
        state.counters["lines"] = double(rs.recordCount());
    }
}

// The bare SQL that selects and orders the same rows, read to the end: every
// column the register's cells show, in the register's order.
void bareStoreRows(benchmark::State& state, const QDate& from, const QDate& to)
{
    ledger();
    const QString sql = QStringLiteral(
        "select StoreBilltr.StoreDate, StoreBilltr.billno, MediMast.name, client.name, StoreBilltr.qty, "
        "StoreBilltr.rate, StoreBilltr.amt, StoreBilltr.icode, StoreBilltr.acode, igroup.name, StoreBilltr.unit, "
        "StoreBilltr.discp, StoreBilltr.addp, StoreBilltr.codefld1, StoreBilltr.qty2, StoreBilltr.expdt, "
        "StoreBill.pbillno, StoreBill.amt, StoreBill.ramt, StoreBilltr.username, StoreBilltr.tc, MediMast.grp, "
        "StoreBill.acode from StoreBill left outer join CLIENT on StoreBill.ACODE = CLIENT.CODE "
        "inner join StoreBilltr on StoreBill.BILLNO = StoreBilltr.BILLNO and StoreBill.TC = StoreBilltr.TC "
        "left outer join MediMast on StoreBilltr.ICODE = MediMast.CODE "
        "left outer join igroup on MediMast.igrp = igroup.code "
        "where StoreBilltr.tc = ? and StoreBill.gcode = ? and StoreBilltr.storedate >= ? and StoreBilltr.storedate < ? "
        "order by StoreBilltr.StoreDate, StoreBilltr.billno, StoreBilltr.sno, StoreBilltr.icode");
    readBare(state, sql, "PU", from, to);
}

registers::IssueParams issueMonth()
{
    registers::IssueParams p;
    p.tc = "DI";
    p.store = "S1";
    p.from = QDate(2023, 8, 1);
    p.to = QDate(2023, 8, 31);
    p.view = registers::IssueView::Date;
    return p;
}

// The issue register of the same month: its statement, day groups, totals
// and cell texts.
void BM_IssueRegisterMonth(benchmark::State& state)
{
    ledger();
    for (auto _ : state) {
        const registers::IssueResult r = registers::runIssueRegister(issueMonth());
        state.counters["rows"] = double(r.rows.size());
    }
}

// The bare SQL of the issue register's month: every column its cells show
// (the item group's name joined), in the register's order, read to the end.
void bareIssueRows(benchmark::State& state, const QDate& from, const QDate& to)
{
    ledger();
    const QString sql = QStringLiteral(
        "select StoreBilltr.StoreDate, StoreBilltr.billno, MediMast.name, department.name, StoreBilltr.qty, "
        "StoreBilltr.rate, StoreBilltr.amt, StoreBilltr.icode, StoreBill.acode, igroup.name, StoreBilltr.unit, "
        "StoreBilltr.discp, StoreBilltr.addp, StoreBilltr.codefld1, StoreBilltr.qty2, StoreBilltr.expdt, "
        "StoreBill.pbillno, StoreBill.ramt, StoreBilltr.tc, StoreBilltr.username "
        "from StoreBill inner join StoreBilltr on StoreBill.BILLNO = StoreBilltr.BILLNO and StoreBill.TC = StoreBilltr.TC "
        "inner join MediMast on StoreBilltr.ICODE = MediMast.CODE "
        "inner join department on department.code = StoreBill.acode "
        "left outer join igroup on MediMast.igrp = igroup.code "
        "where StoreBilltr.tc = ? and StoreBill.gcode = ? and StoreBilltr.storedate >= ? and StoreBilltr.storedate < ? "
        "order by StoreBilltr.StoreDate, StoreBilltr.billno, StoreBilltr.sno, StoreBilltr.icode");
    readBare(state, sql, "DI", from, to);
}

void BM_BareSelectSameRows(benchmark::State& state)
{
    bareStoreRows(state, QDate(2023, 8, 1), QDate(2023, 8, 31));
}

void BM_IssueBareSelectSameRows(benchmark::State& state)
{
    bareIssueRows(state, QDate(2023, 8, 1), QDate(2023, 8, 31));
}

// The bares of the whole years below (date-wise).
void BM_PurchaseYearBare(benchmark::State& state)
{
    bareStoreRows(state, QDate(2023, 4, 1), QDate(2024, 3, 31));
}

void BM_IssueYearBare(benchmark::State& state)
{
    bareIssueRows(state, QDate(2023, 4, 1), QDate(2024, 3, 31));
}

// "Show" in the window: layout, query and the filled grid on screen.
void BM_StoreRegisterFirstScreen(benchmark::State& state)
{
    ledger();
    auto* w = new salreg;
    w->setKind(QStringLiteral("PU"));
    w->show();
    w->fdate->setDate(QDate(2023, 8, 1));
    w->tdate->setDate(QDate(2023, 8, 31));
    for (auto _ : state) {
        w->Command1_Click();
        QApplication::processEvents();
        state.counters["gridrows"] = double(w->Fgrid->rows());
    }
    delete w;
}

// The year the fill covers (a million lines: April to March).
template <class Params>
Params yearOfStore(const char* tc)
{
    Params p;
    p.tc = QString::fromLatin1(tc);
    p.store = "S1";
    p.from = QDate(2023, 4, 1);
    p.to = QDate(2024, 3, 31);
    return p;
}

registers::StoreParams purchaseYear(const char* view)
{
    auto p = yearOfStore<registers::StoreParams>("PU");
    p.view = QString::fromLatin1(view);
    return p;
}

registers::IssueParams issueYear(registers::IssueView view)
{
    auto p = yearOfStore<registers::IssueParams>("DI");
    p.view = view;
    return p;
}

// The whole register in one statement, as a print reads it.
template <class Params, class Result>
void wholeYear(benchmark::State& state, const Params& p)
{
    ledger();
    for (auto _ : state) {
        registers::RegisterRun<Params, Result> run(p);
        run.readMore(*gDbConnection, INT_MAX);
        state.counters["rows"] = double(run.result().rows.size());
    }
}

// The window's first read: the first screen and a little more.
template <class Params, class Result>
void firstScreenOfYear(benchmark::State& state, const Params& p)
{
    ledger();
    for (auto _ : state) {
        registers::RegisterRun<Params, Result> run(p);
        run.readMore(*gDbConnection, registers::kFirstScreenLines);
        state.counters["rows"] = double(run.result().rows.size());
    }
}

// The whole year as the window reads it: the first screen, then the rest's
// one statement (the window runs it on a link of its own while the clerk
// goes on), then about a thousand lines a turn until the last is in. The
// counters: the rest's statement and the longest turn, in ms.
template <class Params, class Result>
void yearByParts(benchmark::State& state, const Params& p)
{
    ledger();
    for (auto _ : state) {
        registers::RegisterRun<Params, Result> run(p);
        int parts = 1;
        double longest = 0;
        QElapsedTimer turn;
        bool more = run.readMore(*gDbConnection, registers::kFirstScreenLines);
        turn.start();
        run.readRest(*gDbConnection);
        state.counters["rest_ms"] = double(turn.nsecsElapsed()) / 1e6;
        for (; more; ++parts) {
            turn.restart();
            more = run.readMore(*gDbConnection, registers::kLinesPerRead);
            longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
        }
        state.counters["rows"] = double(run.result().rows.size());
        state.counters["reads"] = double(parts);
        state.counters["longest_ms"] = longest;
    }
}

void BM_PurchaseYear(benchmark::State& state, const char* view)
{
    wholeYear<registers::StoreParams, registers::StoreResult>(state, purchaseYear(view));
}

void BM_PurchaseYearFirstScreen(benchmark::State& state, const char* view)
{
    firstScreenOfYear<registers::StoreParams, registers::StoreResult>(state, purchaseYear(view));
}

void BM_PurchaseYearByParts(benchmark::State& state, const char* view)
{
    yearByParts<registers::StoreParams, registers::StoreResult>(state, purchaseYear(view));
}

void BM_IssueYear(benchmark::State& state, registers::IssueView view)
{
    wholeYear<registers::IssueParams, registers::IssueResult>(state, issueYear(view));
}

void BM_IssueYearFirstScreen(benchmark::State& state, registers::IssueView view)
{
    firstScreenOfYear<registers::IssueParams, registers::IssueResult>(state, issueYear(view));
}

void BM_IssueYearByParts(benchmark::State& state, registers::IssueView view)
{
    yearByParts<registers::IssueParams, registers::IssueResult>(state, issueYear(view));
}

BENCHMARK_CAPTURE(BM_PurchaseYear, date, "DATE WISE")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurchaseYearBare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PurchaseYearFirstScreen, date, "DATE WISE")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PurchaseYearByParts, date, "DATE WISE")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PurchaseYear, bill, "BILL WISE")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PurchaseYearFirstScreen, bill, "BILL WISE")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PurchaseYearByParts, bill, "BILL WISE")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PurchaseYearFirstScreen, item, "ITEM WISE")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_IssueYear, date, registers::IssueView::Date)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IssueYearBare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_IssueYearFirstScreen, date, registers::IssueView::Date)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_IssueYearByParts, date, registers::IssueView::Date)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_IssueYear, item, registers::IssueView::Item)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_IssueYearFirstScreen, item, registers::IssueView::Item)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_IssueYearByParts, item, registers::IssueView::Item)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_StoreRegisterMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSelectSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreRegisterFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IssueRegisterMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IssueBareSelectSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    using registers::IssueView;
    vqbench::addRounds({
        {"BM_PurchaseYear/date", [](benchmark::State& s) { BM_PurchaseYear(s, "DATE WISE"); }, 1},
        {"BM_PurchaseYearBare", BM_PurchaseYearBare, 1},
        {"BM_IssueYear/date", [](benchmark::State& s) { BM_IssueYear(s, IssueView::Date); }, 1},
        {"BM_IssueYearBare", BM_IssueYearBare, 1},
    });
    return vqbench::runBenchmarksWith(argc, argv, gLedger);
}
