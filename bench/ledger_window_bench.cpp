// The account ledger window over one account with 200,000 voucher lines in
// one year (beside 50,000 lines of other accounts): the window opened and
// shown with every row, beside the bare SQL that reads the same rows in the
// same order and keeps the running balance. Runs on the engine of
// VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "accounts/ledgerview.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "startup/schema_lists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"

namespace {

constexpr int kLines = 200000;
constexpr int kOthers = 50000;

struct YearOfVouchers {
    vqbench::BenchSession session;

    YearOfVouchers()
    {
        using namespace first::schema;
        common::createOrAlterTable(columns_accounts_1(), "accounts");
        common::createOrAlterTable(columns_CLIENT_1(), "CLIENT");
        common::createOrAlterTable(columns_tagmemo_1(), "tagmemo");
        db::Connection& c = *gDbConnection;
        c.execute("insert into CLIENT (code, name, grp, sgrp) values ('PARTY', 'Party', 'GR', 'SG')");
        const QDateTime start(QDate(2024, 4, 1), QTime(9, 0));
        auto line = [&](int i, const char* account) {
            // About 550 lines a day over one year; one in three a credit.
            const QDateTime when = start.addSecs(qint64(i) * 157);
            return QStringLiteral("('%1','%2','%3',%4,'%5','V%6','JV','Y','Party line %6','Contra')")
                .arg(i % 3 == 0 ? "C" : "D", QString::fromLatin1(account), QStringLiteral("B%1").arg(i % 5000))
                .arg(10 + i % 997)
                .arg(when.toString("yyyy-MM-dd HH:mm:ss"))
                .arg(i);
        };
        const QString head =
            "insert into accounts (drcr, acode, billno, amt, vdate, vcode, tc, active, narr, narr2) values ";
        vqbench::insertRows(c, head, kLines, [&](int i) { return line(i, "PARTY"); });
        vqbench::insertRows(c, head, kOthers, [&](int i) { return line(i * 4, i % 2 ? "CASH" : "SALES"); });
        c.execute("create index ix_bench_ledger_acode on accounts (acode, vdate)");
        if (vqtest::onPostgres())
            c.execute("analyze accounts");
    }
};

std::unique_ptr<YearOfVouchers> gYear;

YearOfVouchers& year()
{
    if (!gYear)
        gYear = std::make_unique<YearOfVouchers>();
    return *gYear;
}

// The window as the opener makes it, shown, and every row in the grid with
// its running balance, the totals and the closing balance.
void BM_LedgerWindowWhole(benchmark::State& state)
{
    year();
    for (auto _ : state) {
        auto* f = new cmnform::Ledger;
        f->ACCNO = "PARTY";
        f->fDate = "01/Apr/2024";
        f->tDate = "31/Mar/2025";
        f->show();
        f->finishLoad();
        state.counters["rows"] = f->MSHFlexGrid1->rows() - 1;
        benchmark::DoNotOptimize(f->closingBalance());
        delete f;
    }
}

// The first screen of the year's ledger: the window shown with its first
// rows; the rest follows once the window is up.
void BM_LedgerWindowFirstScreen(benchmark::State& state)
{
    year();
    for (auto _ : state) {
        auto* f = new cmnform::Ledger;
        f->ACCNO = "PARTY";
        f->fDate = "01/Apr/2024";
        f->tDate = "31/Mar/2025";
        f->show();
        state.PauseTiming();
        state.counters["rows"] = f->MSHFlexGrid1->rows() - 1;
        delete f;
        state.ResumeTiming();
    }
}

// The first screen: the ledger of the period's first days, as a clerk who
// narrows the range sees it.
void BM_LedgerWindowFirstWeek(benchmark::State& state)
{
    year();
    for (auto _ : state) {
        auto* f = new cmnform::Ledger;
        f->ACCNO = "PARTY";
        f->fDate = "01/Apr/2024";
        f->tDate = "07/Apr/2024";
        f->show();
        state.counters["rows"] = f->MSHFlexGrid1->rows() - 1;
        delete f;
    }
}

// The same rows read by hand in the ledger's order, with the running balance.
void BM_LedgerBareSql(benchmark::State& state)
{
    year();
    const QString sql = "select vdate, amt, drcr, narr2, billno, narr, vcode, tc, cacode from accounts "
                        "where acode = ? and vdate >= ? and vdate < ? order by vdate, billno, vcode, tc";
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(
            sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {QStringLiteral("PARTY"), QDateTime(QDate(2024, 4, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 1), QTime(0, 0))});
        double balance = 0;
        int rows = 0;
        for (; !rs.eof(); rs.moveNext(), ++rows)
            balance += rs.value(2).toString() == QLatin1String("D") ? rs.value(1).toDouble() : -rs.value(1).toDouble();
        benchmark::DoNotOptimize(balance);
        state.counters["rows"] = rows;
    }
}

BENCHMARK(BM_LedgerWindowWhole)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LedgerWindowFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LedgerWindowFirstWeek)->Unit(benchmark::kMillisecond)->Iterations(5);
// Every column the window holds, read by the engine's own query object
// front to back with the running balance kept: the least a reader of these
// rows can do.
void BM_LedgerBareSqlAll(benchmark::State& state)
{
    year();
    const QString sql = "select vdate, narr2, narr, vcode, tc, cacode, billno, amt, drcr, chqno, chqdt, bank, refno, "
                        "rectno, grp, sgrp, acode, active from accounts where acode = 'PARTY' and vdate >= "
                        "'2024-04-01 00:00:00' and vdate < '2025-04-01 00:00:00' order by vdate, billno, vcode, tc";
    for (auto _ : state) {
        QSqlQuery q(gDbConnection->database());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            state.SkipWithError(q.lastError().text().toUtf8().constData());
        double balance = 0;
        int rows = 0;
        QVariant v[18];
        for (; q.next(); ++rows) {
            for (int i = 0; i < 18; ++i)
                v[i] = q.value(i);
            balance += v[8].toString() == QLatin1String("D") ? v[7].toDouble() : -v[7].toDouble();
        }
        benchmark::DoNotOptimize(balance);
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_LedgerBareSqlAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LedgerBareSql)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv, [] {
        if (gDbConnection)
            gDbConnection->close();
        gDbConnection.reset();
        gYear.reset();
        common::resetGlobals();
    });
}
