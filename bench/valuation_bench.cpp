// The stock valuation at each rate basis over 1,000,000 bill lines of 20,000
// items, beside the bare SQL aggregate of the same quantities (and that of
// the last purchase's figures) on the same engine. Runs on the engine of VQ_TEST_DB like the tests (SQLite unless
// told otherwise).
#include "TestEnv.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/stock/MovementSums.h"
#include "reports/valuation/StockValuation.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"

namespace {

struct Lines {
    vqbench::BenchSession session;

    Lines()
    {
        if (session.reuseHeldSchema())
            return;
        first::buildStandaloneTables();
        db::Connection& c = *gDbConnection;
        vqbench::insertRows(c, QStringLiteral("insert into item (CODE, name, grp, Prate, rate, orate) values "), 20000,
                            [](int i) {
                                return QStringLiteral("('I%1','ITEM %1','G%2',%3,%4,%5)")
                                    .arg(i)
                                    .arg(i % 20)
                                    .arg(1 + i % 50)
                                    .arg(2 + i % 50)
                                    .arg(3 + i % 50);
                            });
        const QDateTime start(QDate(2023, 4, 1), QTime(9, 0));
        const QString dateCol = common::quoteName(QStringLiteral("date"));
        vqbench::insertRows(c,
                            QStringLiteral("insert into billtr (billno, tc, RI, icode, %1, cancel, qty, rate, amt) values ")
                                .arg(dateCol),
                            vqbench::benchLines(), [&](int i) {
                                const bool sale = i % 3 == 2;
                                const int qty = 1 + i % 7;
                                const int rate = 1 + i % 13;
                                return QStringLiteral("('B%1','%2','%3','I%4','%5','N',%6,%7,%8)")
                                    .arg(i / 10)
                                    .arg(sale ? "SA" : "PU", sale ? "I" : "R")
                                    .arg(i % 20000)
                                    .arg(start.addSecs(qint64(i) * 30).toString("yyyy-MM-dd HH:mm:ss"))
                                    .arg(qty)
                                    .arg(rate)
                                    .arg(qty * rate);
                            });
        // The start-up indexes of the program.
        first::createStockIndexes();
        c.execute("analyze");
        session.hold();
    }
};

std::unique_ptr<Lines> gLines;

Lines& lines()
{
    if (!gLines)
        gLines = std::make_unique<Lines>();
    return *gLines;
}

const QDate kAsOf(2024, 3, 31);

// The whole valuation: statement, rates, values and totals.
void BM_Valuation(benchmark::State& state)
{
    lines();
    valrep::ValuationParams p;
    p.asOf = kAsOf;
    p.basis = valrep::rateBases().at(int(state.range(0)));
    state.SetLabel(p.basis.toStdString());
    vqbench::timeWarm(state, [&] {
        const valrep::Valuation v = valrep::runValuation(p);
        benchmark::DoNotOptimize(v.totalValue);
        return v.rows.size();
    });
}

// The figures of the valuation at the master's purchase price: the net
// quantity of every item up to the date, with its group, name, rate and
// value, ordered by group, name and code, as one hand-written aggregate read
// row by row (codes and marks as plain text on PostgreSQL, the fastest honest
// form there).
void BM_BareAggregate(benchmark::State& state)
{
    lines();
    const QString t = gDbConnection->engine() == db::Engine::Postgres ? QStringLiteral("::text") : QString();
    const QString sql =
        QStringLiteral("select coalesce(m.grp, ''), q.icode, coalesce(m.name, ''), q.qty, m.prate, "
                       "q.qty * coalesce(m.prate, 0) from (select billtr.icode%3 as icode, sum(billtr.qty * case when "
                       "billtr.cancel%3 = 'Y' then 0 when billtr.RI%3 in ('R','S') then 1 when billtr.RI%3 = 'I' then -1 "
                       "else 0 end) as qty from billtr where billtr.%1 < %2 group by 1) q left outer join item m on "
                       "m.code%3 = q.icode where q.qty <> 0 order by 1, 3, 2")
            .arg(common::quoteName(QStringLiteral("date")), common::sqlDateTime(QDateTime(kAsOf.addDays(1), QTime(0, 0))), t);
    vqbench::timeWarm(state, [&] {
        db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly);
        double sum = 0;
        for (; !rs.eof(); rs.moveNext())
            sum += rs.value(5).toDouble();
        benchmark::DoNotOptimize(sum);
        return rs.recordCount();
    });
}

// The figures of the valuation at the last purchase's rate: the net
// quantity of every item up to the date and the rate of its last purchase
// up to the date (of its lines at that moment the one of the higher rate:
// amount over quantity, else its rate), with its group, name and the
// master's purchase price (the rate of an item never bought), ordered by
// group, name and code; one grouped read of the lines, codes and marks as
// plain text on PostgreSQL. Each line is read once for both: PostgreSQL
// keeps an item's latest purchase line as an array compared element by
// element (moment, rate, quantity, amount), which its workers share;
// SQLite keeps it with the connection's own aggregate (vq_last_rate, as
// every program connection has it). Finding the moment first and looking
// the lines up after costs more on both (an index probe per item).
void BM_BareLastPurchase(benchmark::State& state)
{
    lines();
    db::Connection& c = *gDbConnection;
    const bool pg = c.engine() == db::Engine::Postgres;
    const QString t = pg ? QStringLiteral("::text") : QString();
    const QString date = QStringLiteral("billtr.") + common::quoteName(QStringLiteral("date"));
    const QString purchase = QStringLiteral("billtr.tc%1 = 'PU' and (billtr.cancel is null or billtr.cancel%1 <> 'Y')").arg(t);
    QString last, rate;
    if (pg) {
        last = QStringLiteral("max(case when %1 and %2 is not null then array[date_part('epoch', %2), coalesce(billtr.rate, 0), "
                              "coalesce(billtr.qty, 0), coalesce(billtr.amt, 0)] end)")
                   .arg(purchase, date);
        rate = QStringLiteral("case when q.last[3] > 0 then q.last[4] / q.last[3] else q.last[2] end");
    } else {
        stockrep::addLastRateFunction(c);
        last = QStringLiteral("vq_last_rate(case when %1 then %2 end, coalesce(billtr.rate, 0), coalesce(billtr.qty, 0), "
                              "coalesce(billtr.amt, 0))")
                   .arg(purchase, date);
        rate = QStringLiteral("q.last");
    }
    const QString sql =
        QStringLiteral("select coalesce(m.grp, ''), q.icode, coalesce(m.name, ''), q.qty, %1, m.prate from (select "
                       "billtr.icode%2 as icode, sum(billtr.qty * case when billtr.cancel%2 = 'Y' then 0 when billtr.RI%2 in "
                       "('R','S') then 1 when billtr.RI%2 = 'I' then -1 else 0 end) as qty, %3 as last from billtr where "
                       "%4 < %5 group by 1) q left outer join item m on m.code%2 = q.icode where q.qty <> 0 order by 1, 3, 2")
            .arg(rate, t, last, date, common::sqlDateTime(QDateTime(kAsOf.addDays(1), QTime(0, 0))));
    vqbench::timeWarm(state, [&] {
        db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly);
        double sum = 0;
        for (; !rs.eof(); rs.moveNext())
            sum += rs.value(3).toDouble() * rs.value(4).toDouble();
        benchmark::DoNotOptimize(sum);
        return rs.recordCount();
    });
}

BENCHMARK(BM_BareAggregate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareLastPurchase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Valuation)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv, [] {
        if (gDbConnection)
            gDbConnection->close();
        gDbConnection.reset();
        gLines.reset();
        common::resetGlobals();
    });
}
