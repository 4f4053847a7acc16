// The stock position of the busiest store over half a year and the item
// ledger of a popular item there, on the hospital-shaped ledger of the
// realistic report benchmarks (a million lines unless VQ_BENCH_LINES says:
// 10,000 items at a million lines, 5 stores, batches, every document kind, headers, the
// bootstrap's indexes), each beside the bare SQL of the same figures on the
// same engine. Runs on the engine of VQ_TEST_DB
// like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/ledger/ItemLedger.h"
#include "reports/ledger/StockPosition.h"
#include "startup/schema_build.h"

#include <QApplication>
#include <QSet>
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_ledger.h"

namespace {

struct Ledger {
    vqbench::BenchSession session;

    Ledger()
    {
        gStoreGroup = "S1";
        static const QSet<QString> wanted = {"STOREBILL", "STOREBILLTR", "MEDIMAST", "VQSTORE", "DEPARTMENT", "CLIENT",
                                             "IGROUP", "TCMAS"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (wanted.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        first::createStockIndexes();
        db::Connection& c = *gDbConnection;
        vqbench::fillHospitalLedger(c);
        vqbench::analyzeFill(c);
        vqbench::reportSettings(c);
    }
};

std::unique_ptr<Ledger> gLedger;

Ledger& ledger()
{
    if (!gLedger)
        gLedger = std::make_unique<Ledger>();
    return *gLedger;
}

ledgerrep::PosParams yearOfStore(const char* valuation)
{
    ledgerrep::PosParams p;
    p.store = "S1";
    p.from = QDate(2023, 10, 1);
    p.to = QDate(2024, 3, 31);
    p.valuation = QString::fromLatin1(valuation);
    return p;
}

// The whole run: the statement, names and rates, values, texts and totals.
void BM_StockPosition(benchmark::State& state)
{
    ledger();
    vqbench::timeWarm(state, [] { return ledgerrep::runStockPosition(yearOfStore("Purchase Rate")).rows.size(); });
}

void BM_StockPositionAverageRate(benchmark::State& state)
{
    ledger();
    vqbench::timeWarm(state, [] { return ledgerrep::runStockPosition(yearOfStore("Average Rate")).rows.size(); });
}

// Plain text on PostgreSQL, where the case-blind type compares slower per line.
QString plainText()
{
    return gDbConnection->engine() == db::Engine::Postgres ? QStringLiteral("::text") : QString();
}

const QString kFrom = QStringLiteral("2023-10-01 00:00:00");
const QString kBefore = QStringLiteral("2024-04-01 00:00:00");

// The average rates' six sums over lines whose columns stand under `line`:
// the period's quantity, value of the lines with a rate and quantity of
// those without (priced at the master's purchase rate after the sums), then
// the same before the period; `also` is what a summed line meets besides
// its date. Each takes the start as a bound value.
QStringList averageRateSums(const QString& line, const QString& also)
{
    QStringList sums;
    for (const char* in : {">=", "<"}) {
        const QString when = QStringLiteral("%1storedate %2 ?%3").arg(line, QLatin1String(in), also);
        const QString tc = line + QStringLiteral("tc") + plainText();
        sums << QStringLiteral("sum(case when %1 then %2qty else 0 end)").arg(when, line)
             << QStringLiteral("sum(case when %1 and %2rate > 0 then (case when %3 = 'OI' then %2qty * %2rate else %2amt end) "
                               "* (100 + %2taxp) / 100.0 else 0 end)")
                    .arg(when, line, tc)
             << QStringLiteral("sum(case when %1 and %2rate <= 0 then (case when %3 = 'OI' then %2qty * (100 + %2taxp) "
                               "/ 100.0 else %2qty end) else 0 end)")
                    .arg(when, line, tc);
    }
    for (int i = 0; i < sums.size(); ++i)
        sums[i] += QStringLiteral(" as r%1").arg(i);
    return sums;
}

// The stock position's quantities and amounts as one hand-written
// aggregate, read once front to back by the engine's own cursor: the
// store's lines, the store compared as plain text on PostgreSQL (most of the
// ledger is read, and plain text compares faster per line than the
// case-blind type), summed per group and item with codes and marks as plain
// text, and only the sums meeting the item master. withRates adds the
// average rates' sums of the receipts among the lines. Returns the rows.
int readPositionSums(bool withRates = false)
{
    const QString t = plainText();
    const QString rateSums =
        withRates ? QStringLiteral(", ") + averageRateSums(QStringLiteral("t."), QStringLiteral(" and t.tc in ('PU','IO','OI')"))
                                               .join(QStringLiteral(", "))
                  : QString();
    const QString sql =
        QStringLiteral(
            "select s.igrp, s.icode, m.name, m.prate, s.op, s.opa, s.rq, s.ra, s.iq, s.ia%2 from (select t.igrp, t.icode, "
            "sum(case when t.storedate < ? then t.qty * t.sg else 0 end) as op, "
            "sum(case when t.storedate < ? then t.amt * t.sg else 0 end) as opa, "
            "sum(case when t.storedate >= ? and t.sg = 1 then t.qty else 0 end) as rq, "
            "sum(case when t.storedate >= ? and t.sg = 1 then t.amt else 0 end) as ra, "
            "sum(case when t.storedate >= ? and t.sg = -1 then t.qty else 0 end) as iq, "
            "sum(case when t.storedate >= ? and t.sg = -1 then t.amt else 0 end) as ia%3 "
            "from (select igrp%1 as igrp, icode%1 as icode, storedate, qty, amt%4, case when cancel%1 = 'Y' then 0 "
            "when ri%1 in ('R','S') then 1 when ri%1 = 'I' then -1 else 0 end as sg from StoreBillTr where gcode%1 = ? "
            "and storedate < ?) t group by t.igrp, t.icode) s left outer join MediMast m on s.icode = m.code%1 "
            "order by s.igrp, s.icode")
            .arg(t, withRates ? QStringLiteral(", s.r0, s.r1 + s.r2 * m.prate, s.r3, s.r4 + s.r5 * m.prate") : QString(),
                 rateSums, withRates ? QStringLiteral(", tc%1 as tc, rate, taxp").arg(t) : QString());
    QVariantList binds(withRates ? 12 : 6, kFrom);
    binds << "S1" << kBefore;
    const auto rs = common::openCursor(sql, binds);
    double sum = 0;
    int rows = 0;
    for (; rs->next(); ++rows)
        sum += rs->value(4).toDouble() * rs->value(3).toDouble() + (withRates ? rs->value(11).toDouble() : 0);
    benchmark::DoNotOptimize(sum);
    return rows;
}

void BM_StockPositionBareSql(benchmark::State& state)
{
    ledger();
    vqbench::timeWarm(state, [] { return readPositionSums(); });
}

// The same figures and the average rates' sums: the store's receipts, item
// openings and opening stock per item, the period's and the earlier ones in
// one aggregate. PostgreSQL reads all the store's lines anyway, and sums the
// receipts in that read: on the million lines one read took 413-476 ms
// against 336 + 160-172 for two (EXPLAIN ANALYZE, timing off). SQLite reads
// the receipts from their own index, beside the store position's.
void BM_StockPositionAverageRateBareSql(benchmark::State& state)
{
    ledger();
    const QString t = plainText();
    const QString sql = QStringLiteral("select r.icode, r.r0, r.r1 + r.r2 * m.prate, r.r3, r.r4 + r.r5 * m.prate from "
                                       "(select icode%1 as icode, %2 from StoreBillTr where gcode%1 = ? and tc%1 in "
                                       "('PU','IO','OI') and storedate < ? group by icode%1) r left outer join MediMast m "
                                       "on r.icode = m.code%1")
                            .arg(t, averageRateSums(QString(), QString()).join(QStringLiteral(", ")));
    const bool oneRead = gDbConnection->engine() == db::Engine::Postgres;
    vqbench::timeWarm(state, [&] {
        if (oneRead)
            return readPositionSums(true);
        const int rows = readPositionSums();
        QVariantList binds(6, kFrom);
        binds << "S1" << kBefore;
        const auto rs = common::openCursor(sql, binds);
        double sum = 0;
        while (rs->next())
            sum += rs->value(2).toDouble() + rs->value(4).toDouble();
        benchmark::DoNotOptimize(sum);
        return rows;
    });
}

ledgerrep::LedgerParams oneItem()
{
    ledgerrep::LedgerParams p;
    p.item = "I00003";
    p.store = "S1";
    p.from = QDate(2023, 10, 1);
    p.to = QDate(2024, 3, 31);
    return p;
}

// The item ledger: opening balance, the lines with their parties, balances.
void BM_ItemLedger(benchmark::State& state)
{
    ledger();
    for (auto _ : state) {
        const ledgerrep::LedgerResult r = ledgerrep::loadItemLedger(oneItem());
        state.counters["lines"] = double(r.cells.size());
    }
}

// The opening sum and the lines of the item alone.
void BM_ItemLedgerBareSql(benchmark::State& state)
{
    ledger();
    for (auto _ : state) {
        const double open = gDbConnection
                                ->scalar(QStringLiteral("select sum(qty * case when ri in ('R','S') then 1 when ri = 'I' "
                                                        "then -1 else 0 end) from StoreBillTr where icode = ? and gcode = ? "
                                                        "and storedate < ?"),
                                         {"I00003", "S1", QStringLiteral("2023-10-01 00:00:00")})
                                .toDouble();
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select storedate, tc, billno, ri, qty, acode from StoreBillTr where icode = ? and gcode = ? "
                           "and storedate >= ? and storedate < ? order by storedate, ri desc, billno"),
            db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {"I00003", "S1", QStringLiteral("2023-10-01 00:00:00"), QStringLiteral("2024-04-01 00:00:00")});
        int n = 0;
        for (; !rs.eof(); rs.moveNext())
            ++n;
        benchmark::DoNotOptimize(open);
        state.counters["lines"] = n;
    }
}

// The same opening sum and the lines with the document header and the
// party names the ledger shows, read row by row.
void BM_ItemLedgerBareSqlWithParties(benchmark::State& state)
{
    ledger();
    for (auto _ : state) {
        const double open = gDbConnection
                                ->scalar(QStringLiteral("select sum(qty * case when ri in ('R','S') then 1 when ri = 'I' "
                                                        "then -1 else 0 end) from StoreBillTr where icode = ? and gcode = ? "
                                                        "and storedate < ?"),
                                         {"I00003", "S1", QStringLiteral("2023-10-01 00:00:00")})
                                .toDouble();
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select t.storedate, t.tc, t.billno, t.ri, t.qty, t.narr, t.codefld1, t.rate, t.gcode, "
                           "h.pbillno, h.billdesc, h.patno, "
                           "(select max(name) from client where client.code = t.acode), "
                           "(select max(name) from department where department.code = t.acode), "
                           "(select max(name) from VqStore where VqStore.code = t.acode) "
                           "from StoreBillTr t left outer join StoreBill h on h.billno = t.billno and h.tc = t.tc "
                           "and h.gcode = t.gcode where t.icode = ? and t.gcode = ? and t.ri in ('R','I','S') "
                           "and t.storedate >= ? and t.storedate < ? order by t.storedate, t.ri desc, t.billno"),
            db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {"I00003", "S1", QStringLiteral("2023-10-01 00:00:00"), QStringLiteral("2024-04-01 00:00:00")});
        int n = 0;
        for (; !rs.eof(); rs.moveNext())
            ++n;
        benchmark::DoNotOptimize(open);
        state.counters["lines"] = n;
    }
}



BENCHMARK(BM_StockPosition)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockPositionBareSql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockPositionAverageRate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockPositionAverageRateBareSql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ItemLedger)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ItemLedgerBareSql)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ItemLedgerBareSqlWithParties)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gLedger);
}
