// The trial balance over a million voucher lines of 5,000 accounts in 50
// groups, beside the bare SQL aggregate of the same balances on the same
// engine. Runs on the engine of VQ_TEST_DB like the tests (SQLite unless
// told otherwise); VQ_BENCH_LINES changes the number of lines.
#include "TestEnv.h"

#include "accounts/ledger.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_ledger.h"

namespace {

constexpr int kAccounts = vqbench::kVoucherAccounts;
constexpr int kGroups = 50;

struct Ledgers {
    vqbench::BenchSession session;

    Ledgers()
    {
        common::createOrAlterTable(first::schema::columns_accounts_1(), "accounts");
        common::createOrAlterTable(first::schema::columns_CLIENT_1(), "CLIENT");
        common::createOrAlterTable(first::schema::columns_pgroup_1(), "pgroup");
        db::Connection& c = *gDbConnection;
        vqbench::insertRows(c, "insert into pgroup (code, name, subgrp) values ", kGroups, [](int g) {
            return QStringLiteral("('G%1','Group %1','%2')").arg(g).arg(g % 2 ? "ASSET" : "PL");
        });
        vqbench::insertRows(c, "insert into CLIENT (code, name, grp, sgrp, balance) values ", kAccounts, [](int a) {
            return QStringLiteral("('A%1','Account %1','G%2','SG',0)").arg(a, 5, 10, QLatin1Char('0')).arg(a % kGroups);
        });
        // Popular accounts: a third of the lines fall on 50 of them.
        vqbench::fillVoucherLines(c);
        // The indexes a database the program made has, none of the benchmark's own.
        first::createStockIndexes();
        if (vqtest::onPostgres())
            c.execute("analyze");
        vqbench::reportSettings(c);
    }
};

std::unique_ptr<Ledgers> gLedgers;

Ledgers& ledgers()
{
    if (!gLedgers)
        gLedgers = std::make_unique<Ledgers>();
    return *gLedgers;
}

// The trial balance window's query: one row per account with its name and group.
void BM_TrialBalance(benchmark::State& state)
{
    ledgers();
    vqbench::timeWarm(state, [] {
        db::Recordset rs;
        QString order = QStringLiteral("NAME");
        cmnform::openTrialBalanceRecordset(rs, cmnform::openEndDate(), false, QString(), QString(), order,
                                           QStringLiteral("ASC"), QString(), QString());
        return rs.recordCount();
    });
}

// The group-wise trial balance: every group's balance into the session's table.
void BM_GroupTrialBalance(benchmark::State& state)
{
    ledgers();
    vqbench::timeWarm(state, [] {
        db::Recordset rs;
        cmnform::buildGroupTrialTable(rs, QString(), cmnform::openEndDate(), false, "name", "ASC", QString());
        return rs.recordCount();
    });
}

// A plain-text form of a column on PostgreSQL, where the case-blind text
// type compares, hashes and sorts through SQL functions; the generated codes
// are spelt one way, so plain text gives the same groups.
QString plain(const char* col)
{
    return QString::fromLatin1(col) + (vqtest::onPostgres() ? QStringLiteral("::text") : QString());
}

// Reads the statement's rows forward, summing column col; returns the rows.
int readBare(const QString& sql, int col)
{
    db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    double sum = 0;
    int rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows)
        sum += rs.value(col).toDouble();
    benchmark::DoNotOptimize(sum);
    return rows;
}

// Each account's signed sum of its lines.
QString accountSums()
{
    return QStringLiteral("select %1 as acode, sum(case when %2 = 'C' then -amt else amt end) as bal from accounts "
                          "group by %1")
        .arg(plain("acode"), plain("drcr"));
}

// The same balances as the leanest hand-written statement: summed per account, then
// joined to the names, read row by row.
void BM_TrialBalanceBareSql(benchmark::State& state)
{
    ledgers();
    const QString sql = QStringLiteral("select a.acode, c.name, a.bal, c.grp from (%1) a left join CLIENT c on a.acode = "
                                       "%2 where a.bal <> 0 order by %3")
                            .arg(accountSums(), plain("c.code"), plain("c.name"));
    vqbench::timeWarm(state, [&] { return readBare(sql, 2); });
}

// The group balances the same way: the account sums summed per group.
void BM_GroupTrialBalanceBareSql(benchmark::State& state)
{
    ledgers();
    const QString sql = QStringLiteral("select g.code, g.name, g.subgrp, s.bal from pgroup g left join (select %3 as grp, "
                                       "sum(a.bal) as bal from (%1) a join CLIENT c on a.acode = %2 group by 1) s on "
                                       "s.grp = %4 where s.bal <> 0 order by %5")
                            .arg(accountSums(), plain("c.code"), plain("c.grp"), plain("g.code"), plain("g.name"));
    vqbench::timeWarm(state, [&] { return readBare(sql, 3); });
}

// The ledger's year: April 2023 to March 2024 where the lines reach it (a
// fill of 700,000 lines or more, 90 seconds apart from April 2022), else
// the fill's first year.
QDate ledgerYear()
{
    const qint64 span = qint64(vqbench::benchLines()) * 90;
    return QDateTime(QDate(2022, 4, 1), QTime(9, 0)).addSecs(span) >= QDateTime(QDate(2024, 4, 1), QTime(0, 0))
               ? QDate(2023, 4, 1)
               : QDate(2022, 4, 1);
}

// The netted detailed ledger of a busy account over a year (about 2,400
// lines at a million): one row per voucher, as the ledger window shows it.
void BM_NettedLedger(benchmark::State& state)
{
    ledgers();
    const QDate from = ledgerYear();
    vqbench::timeWarm(state, [from] {
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, QStringLiteral("A00007"), from, from.addYears(1).addDays(-1),
                                  QStringLiteral("ASC"), QString(), false, false, false, 1);
        return rs.recordCount();
    });
}

// The same lines read in the ledger's order with every column the netting
// keeps, through the forward cursor (the leanest read: a forward recordset
// of the same statement took 1.4 times as long on SQLite).
void BM_NettedLedgerBareSql(benchmark::State& state)
{
    ledgers();
    const QDate from = ledgerYear();
    const QString sql = QStringLiteral("select %1 from accounts where acode = 'A00007' and vdate >= '%2 00:00:00' "
                                       "and vdate < '%3 00:00:00' order by vdate, billno, vcode, tc")
                            .arg(cmnform::ledgerDetailColumns(), from.toString(Qt::ISODate),
                                 from.addYears(1).toString(Qt::ISODate));
    vqbench::timeWarm(state, [&] {
        db::Cursor rows(*gDbConnection, sql, {});
        double sum = 0;
        int n = 0;
        for (; rows.next(); ++n)
            sum += rows.value(12).toDouble();
        benchmark::DoNotOptimize(sum);
        return n;
    });
}

BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrialBalanceBareSql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupTrialBalance)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupTrialBalanceBareSql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NettedLedger)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NettedLedgerBareSql)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gLedgers);
}
