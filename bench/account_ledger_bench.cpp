// The monthly ledger of one account with 200,000 voucher lines (three years,
// beside 100,000 lines of other accounts), each beside the bare SQL
// aggregate of the same figures on the same engine. Runs on the engine of
// VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "accounts/ledger.h"
#include "accounts/mdledger.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/schema_lists.h"

#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"

namespace {

constexpr int kAccountLines = 200000;
constexpr int kOtherLines = 100000;

struct Vouchers {
    vqbench::BenchSession session;

    Vouchers()
    {
        common::createOrAlterTable(first::schema::columns_accounts_1(), "accounts");
        db::Connection& c = *gDbConnection;
        const QDateTime start(QDate(2022, 4, 1), QTime(9, 0));
        auto line = [&](int i, const char* account) {
            // About 180 lines a day over three years; one in three a credit.
            const QDateTime when = start.addSecs(qint64(i) * 480);
            return QStringLiteral("('%1','%2','%3',%4,'%5','V%6','JV','Y')")
                .arg(i % 3 == 0 ? "C" : "D", QString::fromLatin1(account), QStringLiteral("B%1").arg(i % 5000))
                .arg(10 + i % 997)
                .arg(when.toString("yyyy-MM-dd HH:mm:ss"))
                .arg(i);
        };
        const QString head = "insert into accounts (drcr, acode, billno, amt, vdate, vcode, tc, active) values ";
        vqbench::insertRows(c, head, kAccountLines, [&](int i) { return line(i, "PARTY"); });
        vqbench::insertRows(c, head, kOtherLines, [&](int i) { return line(i * 3, i % 2 ? "CASH" : "SALES"); });
        c.execute("create index ix_bench_accounts_acode on accounts (acode, vdate)");
        if (vqtest::onPostgres())
            c.execute("analyze accounts");
    }
};

std::unique_ptr<Vouchers> gVouchers;

Vouchers& vouchers()
{
    if (!gVouchers)
        gVouchers = std::make_unique<Vouchers>();
    return *gVouchers;
}

// The ledger's monthly statement (one row per month number).
void BM_MonthlyLedgerStatement(benchmark::State& state)
{
    vouchers();
    for (auto _ : state) {
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", QString(), true, false,
                                  false, 0);
        state.counters["rows"] = rs.recordCount();
    }
}

// The monthly ledger window's figures: the account's lines summed by month of each year.
void BM_MonthlyLedgerView(benchmark::State& state)
{
    vouchers();
    for (auto _ : state)
        state.counters["rows"] =
            double(cmnform::ledgerPeriodsOf("PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), QString(), true, 0).size());
}

// The same figures walked from the ledger's lines, as the window does when
// it is handed the ledger's recordset.
void BM_MonthlyLedgerWalk(benchmark::State& state)
{
    vouchers();
    for (auto _ : state) {
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", QString(), false, false,
                                  true, 0);
        state.counters["rows"] = double(cmnform::ledgerPeriods(rs, true, 0).size());
    }
}

// The same sums as one hand-written aggregate by year and month, read row by row.
void BM_MonthlyLedgerBareSql(benchmark::State& state)
{
    vouchers();
    const QString ym = vqtest::onPostgres() ? "to_char(vdate, 'YYYYMM')" : "strftime('%Y%m', vdate)";
    const QString sql = "select " + ym + ", sum(case when drcr = 'D' then amt else 0 end), "
                        "sum(case when drcr = 'D' then 0 else amt end) from accounts where acode = ? "
                        "group by " + ym + " order by 1";
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                                        {QStringLiteral("PARTY")});
        double sum = 0;
        int rows = 0;
        for (; !rs.eof(); rs.moveNext(), ++rows)
            sum += rs.value(1).toDouble() - rs.value(2).toDouble();
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = rows;
    }
}

BENCHMARK(BM_MonthlyLedgerStatement)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MonthlyLedgerView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MonthlyLedgerWalk)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MonthlyLedgerBareSql)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gVouchers);
}
