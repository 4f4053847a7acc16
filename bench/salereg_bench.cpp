// The sale register of a year over 200,000 sale lines (a bill of one to
// five lines at up to four tax rates, one in ten a return, one in four on
// credit) in a store whose year holds as many lines of every other document
// kind (receipts, issues to departments and stores, purchase returns,
// receipts from stores), beside the bare SQL of the same figures
// (the bills and their lines summed per rate and day).
// Runs on the engine of VQ_TEST_DB like the tests (SQLite unless told
// otherwise); VQ_BENCH_LINES changes the number of lines.
#include "TestEnv.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/salereg/SaleRegister.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"

namespace {

int saleLines()
{
    const int n = qEnvironmentVariableIntValue("VQ_BENCH_LINES");
    return n > 0 ? n : 200000;
}

struct Sales {
    vqbench::BenchSession session;
    int bills = 0;

    Sales()
    {
        namespace s = first::schema;
        for (const auto& [cols, table] : std::initializer_list<std::pair<QStringList, const char*>>{
                 {s::columns_StoreBill_1(), "StoreBill"},     {s::columns_StoreBill_2(), "StoreBill"},
                 {s::columns_StoreBill_3(), "StoreBill"},     {s::columns_StoreBillTr_1(), "StoreBillTr"},
                 {s::columns_StoreBillHd_1(), "StoreBillHd"}, {s::columns_CLIENT_1(), "CLIENT"},
                 {s::columns_billhdma_1(), "billhdma"}})
            common::createOrAlterTable(cols, QString::fromLatin1(table));
        db::Connection& c = *gDbConnection;
        vqbench::insertRows(c, QStringLiteral("insert into CLIENT (code, name) values "), 50,
                            [](int i) { return QStringLiteral("('AC%1','PARTY %1')").arg(i); });
        // Bill b has 1 + b % 5 lines.
        QVector<int> firstLine;
        for (int line = 0; line < saleLines(); line += 1 + bills % 5, ++bills)
            firstLine << line;
        const QDateTime start(QDate(2025, 4, 1), QTime(9, 0));
        const qint64 step = 365LL * 86400 / qMax(1, bills);
        auto billNo = [](int b) { return QStringLiteral("B%1").arg(b, 7, 10, QLatin1Char('0')); };
        auto tcOf = [](int b) { return b % 10 == 9 ? QStringLiteral("SR") : QStringLiteral("SA"); };
        vqbench::insertRows(
            c,
            QStringLiteral("insert into StoreBill (billno, tc, %1, gcode, acode, partyname, patno, BILLTYPE, "
                           "BillGrossAmt, BillDiscount, gtot, amt, ramt, staxamt, billcancel) values ")
                .arg(common::quoteName(QStringLiteral("StoreDate"))),
            bills, [&](int b) {
                const int n = 1 + b % 5;
                return QStringLiteral("('%1','%2','%3','S1','AC%4','','%5','%6',%7,0,%7,%7,%8,%9,0)")
                    .arg(billNo(b), tcOf(b), start.addSecs(step * b).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                    .arg(b % 50)
                    .arg(b % 3 ? QStringLiteral("P%1").arg(b % 1000) : QString())
                    .arg(b % 4 == 0 ? "R" : "C")
                    .arg(n * 100)
                    .arg(n * 105)
                    .arg(n * 5);
            });
        const int total = saleLines();
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBillTr (billno, tc, RI, taxp, rate, qty, discp, amt, "
                                           "username, gcode) values "),
                            total, [&](int i) {
                                const int b = int(std::upper_bound(firstLine.begin(), firstLine.end(), i) -
                                                  firstLine.begin()) - 1;
                                static const int rates[] = {0, 5, 12, 18};
                                return QStringLiteral("('%1','%2','%3',%4,10,10,0,100,'U%5','S1')")
                                    .arg(billNo(b), tcOf(b), tcOf(b) == QLatin1String("SR") ? "R" : "I")
                                    .arg(rates[i % 4])
                                    .arg(i % 7);
                            });
        // The store's other documents of the same year: as many lines again.
        const QString kinds[][2] = {{"PU", "R"}, {"DI", "I"}, {"II", "I"}, {"PR", "I"}, {"RS", "R"}};
        const int others = total / 3;
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBill (billno, tc, %1, gcode, acode, amt, ramt, billcancel) "
                                           "values ")
                                .arg(common::quoteName(QStringLiteral("StoreDate"))),
                            others, [&](int b) {
                                return QStringLiteral("('O%1','%2','%3','S1','AC%4',300,300,0)")
                                    .arg(b, 7, 10, QLatin1Char('0'))
                                    .arg(kinds[b % 5][0],
                                         start.addSecs(365LL * 86400 / qMax(1, others) * b)
                                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                    .arg(b % 50);
                            });
        vqbench::insertRows(c,
                            QStringLiteral("insert into StoreBillTr (billno, tc, RI, taxp, rate, qty, discp, amt, "
                                           "username, gcode) values "),
                            others * 3, [&](int i) {
                                const int b = i / 3;
                                return QStringLiteral("('O%1','%2','%3',5,10,10,0,100,'U%4','S1')")
                                    .arg(b, 7, 10, QLatin1Char('0'))
                                    .arg(kinds[b % 5][0], kinds[b % 5][1])
                                    .arg(i % 7);
                            });
        first::createStockIndexes();
        c.execute("analyze");
        session.hold();
    }
};

std::unique_ptr<Sales> gSales;

Sales& sales()
{
    if (!gSales)
        gSales = std::make_unique<Sales>();
    return *gSales;
}

// The whole register: statement, grid rows, day subtotals, totals and breakups.
void BM_SaleRegister(benchmark::State& state)
{
    sales();
    salereg::SaleRegisterParams p;
    p.from = QDate(2025, 4, 1);
    p.to = QDate(2026, 3, 31);
    for (auto _ : state) {
        const salereg::SaleRegister r = salereg::runSaleRegister(p, *gDbConnection);
        benchmark::DoNotOptimize(r.cashSale);
        state.counters["bills"] = double(r.billCount);
        state.counters["lines"] = double(saleLines());
    }
}

// The register's first screen: its first read, as the window shows it
// before the rest of the year arrives.
void BM_SaleRegisterFirstScreen(benchmark::State& state)
{
    sales();
    salereg::SaleRegisterParams p;
    p.from = QDate(2025, 4, 1);
    p.to = QDate(2026, 3, 31);
    for (auto _ : state) {
        salereg::SaleRegisterRun run(p, *gDbConnection);
        run.readMore(*gDbConnection, salereg::kFirstScreenBills);
        benchmark::DoNotOptimize(run.result().rows.size());
        state.counters["bills"] = double(run.result().billCount);
    }
}

// The whole year as the window reads it: the first screen, then about a
// thousand bills a turn until the last day is in.
void BM_SaleRegisterByParts(benchmark::State& state)
{
    sales();
    salereg::SaleRegisterParams p;
    p.from = QDate(2025, 4, 1);
    p.to = QDate(2026, 3, 31);
    for (auto _ : state) {
        salereg::SaleRegisterRun run(p, *gDbConnection);
        int parts = 1;
        for (bool more = run.readMore(*gDbConnection, salereg::kFirstScreenBills); more; ++parts)
            more = run.readMore(*gDbConnection, salereg::kBillsPerRead);
        benchmark::DoNotOptimize(run.result().cashSale);
        state.counters["bills"] = double(run.result().billCount);
        state.counters["reads"] = double(parts);
    }
}

// The same figures by two hand-written statements read row by row through
// the forward cursor, as the register reads: the bills' own values, then
// their lines summed per bill, rate and day (user, taxable amount, discount
// and gross). The leanest form of them: one statement carrying the bills'
// values through the lines' grouping took 1.4 times as long on SQLite.
void BM_BareAggregate(benchmark::State& state)
{
    sales();
    const bool pg = gDbConnection->engine() == db::Engine::Postgres;
    const QString date = QStringLiteral("b.") + common::quoteName(QStringLiteral("StoreDate"));
    const QString period = QStringLiteral("%1 >= %2 and %1 < %3")
                               .arg(date, common::sqlDateTime(QDateTime(QDate(2025, 4, 1), QTime(0, 0))),
                                    common::sqlDateTime(QDateTime(QDate(2026, 4, 1), QTime(0, 0))));
    const QString heads =
        QStringLiteral("select b.billno, b.tc, %1, b.BillGrossAmt, b.BillDiscount, b.partyname, b.acode, b.gtot, b.amt, "
                       "b.ramt, b.patno, b.staxamt, b.billtype from StoreBill b where b.gcode = 'S1' and (b.billcancel "
                       "is null or b.billcancel <> 1) and b.tc in ('SA','SR') and %2")
            .arg(date, period);
    // Keys as plain text on PostgreSQL; on SQLite the groups in the order's
    // own order, so one sorting serves both.
    const QString bill = pg ? QStringLiteral("b.billno::text") : QStringLiteral("b.billno");
    const QString tc = pg ? QStringLiteral("b.tc::text") : QStringLiteral("b.tc");
    const QString groups = pg ? QStringLiteral("%1, %2, tr.taxp, %3").arg(bill, tc, date)
                              : QStringLiteral("%1, %2, %3, tr.taxp").arg(date, tc, bill);
    const QString lines =
        QStringLiteral("select %3, %4, tr.taxp, %1, max(tr.username), sum(tr.amt), sum(tr.rate * tr.qty * "
                       "coalesce(tr.Discp, 0) / 100), sum(tr.rate * tr.qty) from StoreBillTr tr inner join StoreBill b "
                       "on tr.billno = b.billno and tr.tc = b.tc where b.gcode = 'S1' and b.tc in ('SA','SR') and %2 "
                       "group by %5 order by %1, %4, %3")
            .arg(date, period, bill, tc, groups);
    for (auto _ : state) {
        double sum = 0;
        int n = 0;
        {
            const auto rows = common::openCursor(heads, {}, gDbConnection.get());
            while (rows->next())
                sum += rows->value(9).toDouble();
        }
        const auto rows = common::openCursor(lines, {}, gDbConnection.get());
        for (; rows->next(); ++n)
            sum += rows->value(5).toDouble();
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = double(n);
    }
}

BENCHMARK(BM_BareAggregate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaleRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaleRegisterFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaleRegisterByParts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv, [] {
        gSales.reset();
        common::resetGlobals();
    });
}
