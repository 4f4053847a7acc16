// The expiry report over short and long windows on the hospital-shaped
// ledger (bench_ledger.h, fixed seed, VQ_BENCH_LINES lines), beside the
// leanest plain statement that gives its batches: the window's batches
// found first from the lines that carry an expiry in it, then only their
// lines summed. The indexes are the bootstrap's.
#include "TestEnv.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "reports/stock/MovementSums.h"
#include "reports/valuation/ExpiryReport.h"
#include "startup/schema_build.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_main.h"
#include "bench_session.h"
#include "bench_ledger.h"
#include "bench_tables.h"

namespace {

struct World {
    vqbench::BenchSession session;
    int lines = 0;

    World()
    {
        vqbench::createStockTables();
        db::Connection& c = *gDbConnection;
        lines = vqbench::fillHospitalLedger(c);
        posting::repairStockBalances(c);
        if (c.engine() == db::Engine::Postgres) {
            vqbench::NoStatementLimit unlimited(c);
            c.execute(QStringLiteral("vacuum analyze"));
        }
        // Checked as a start checks them: the reports trust the kept rows.
        posting::checkAndRecordBalances(c);
        vqbench::reportSettings(c);
        session.hold();
    }
};

std::unique_ptr<World> gWorld;

World& world()
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
    return *gWorld;
}

bool postgres()
{
    return gDbConnection->engine() == db::Engine::Postgres;
}

// Argument 0: a quarter (April to June 2025); 1: a half-year (April to
// September 2025); 2: every batch (2000 to 2060).
struct Window {
    QDate from, to;
    QString fromText() const { return from.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }
    QString endText() const { return to.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }
};

Window window(const benchmark::State& state)
{
    switch (state.range(0)) {
    case 0:
        return {QDate(2025, 4, 1), QDate(2025, 6, 30)};
    case 1:
        return {QDate(2025, 4, 1), QDate(2025, 9, 30)};
    default:
        return {QDate(2000, 1, 1), QDate(2060, 1, 1)};
    }
}

// The report over the window the bench's argument names, seen from before it.
valrep::ExpiryParams paramsOf(const benchmark::State& state)
{
    const Window w = window(state);
    valrep::ExpiryParams p;
    p.from = w.from;
    p.to = w.to;
    p.today = QDate(2024, 1, 1);
    return p;
}

void BM_ExpiryReport(benchmark::State& state)
{
    world();
    const valrep::ExpiryParams p = paramsOf(state);
    // The batch rows alone (the report adds a total per supplier, the empty
    // row and the grand total).
    vqbench::timeWarm(state, [&] {
        int n = 0;
        for (const valrep::ExpRow& r : valrep::runExpiry(p).rows)
            n += r.cells[valrep::eStatus].isEmpty() && !r.cells[valrep::eItemCode].trimmed().isEmpty();
        return n;
    });
}

// The same batches and figures (named, valued, the supplier's bill the
// highest of the batch's receipt headers, ordered by group, item and batch):
// the batches with a line whose expiry falls in the window, then their
// lines through the item and batch index. On PostgreSQL on the plain text
// of the columns (the generated marks are all capitals) and the lines met
// by the lower-case keys the index holds; a batch without a number is met
// apart (no equality finds it). In plain SQL on either engine.
QString windowFirstBare(const Window& w)
{
    const bool pg = postgres();
    const auto t = [pg](const QString& col) { return pg ? col + QStringLiteral("::text") : col; };
    const QString cols = QStringLiteral("%1 as icode, %2 as batch, %3 as tc, %4 as cancel, %5 as ri, s.qty, s.mrp, "
                                        "s.expdt, %6 as billno, %7 as acode")
                             .arg(t("s.icode"), t("s.codefld1"), t("s.tc"), t("s.cancel"), t("s.ri"), t("s.billno"),
                                  t("s.acode"));
    QString lines;
    if (pg) {
        // Each batch's lines one seek (a lateral read the planner keeps as it is).
        lines = QStringLiteral("(select %1 from w cross join lateral (select %2 from StoreBillTr s where "
                               "lower(s.icode::text) = w.ik and lower(s.codefld1::text) = w.bk offset 0) s union all "
                               "select %1 from w cross join lateral (select %2 from StoreBillTr s where w.bk is null and "
                               "lower(s.icode::text) = w.ik and lower(s.codefld1::text) is null offset 0) s) l")
                    .arg(cols, QStringLiteral("s.icode, s.codefld1, s.tc, s.cancel, s.ri, s.qty, s.mrp, s.expdt, s.billno, "
                                              "s.acode"));
    } else {
        lines = QStringLiteral("(select %1 from w cross join StoreBillTr s on s.icode = w.ik and s.codefld1 is w.bk) l")
                    .arg(cols);
    }
    const QString batches =
        pg ? QStringLiteral("select distinct lower(icode::text) as ik, lower(codefld1::text) as bk from StoreBillTr "
                            "where expdt::date >= '%1' and expdt::date < '%2' and expdt is not null")
           : QStringLiteral("select distinct icode as ik, codefld1 as bk from StoreBillTr where expdt >= '%1' and expdt < '%2'");
    const QString headers = QStringLiteral("(select %1 as doc, max(%2) as pb from StoreBill where %3 = 'PU' group by 1)")
                                .arg(t("billno"), t("pbillno"), t("tc"));
    const QString collation =
        pg ? gDbConnection->scalar(QStringLiteral("select current_setting('lc_collate')")).toString() : QString();
    const bool byteOrder = QStringList{QStringLiteral("C"), QStringLiteral("POSIX"), QStringLiteral("C.UTF-8"),
                                       QStringLiteral("C.utf8")}
                               .contains(collation);
    const QString c = byteOrder ? QStringLiteral(" collate \"C\"") : QString();
    return QStringLiteral(
               "with w as %1(%2) "
               "select m.igrp, b.icode, m.name, g.name, coalesce(b.pb, ''), coalesce(b.lastdoc, ''), b.rate, b.batch, "
               "b.expiry, m.rate, b.bal, coalesce(b.vendor, ''), b.firstvendor from (select l.icode, l.batch, "
               "min(case when l.tc in ('PU','CO','OI') then l.expdt end) as expiry, "
               "max(case when l.tc in ('PU','CO','OI') then coalesce(l.mrp, 0) else 0 end) as rate, "
               "sum(case when l.cancel = 'Y' then 0 when l.ri in ('R','S') then coalesce(l.qty, 0) when l.ri = 'I' "
               "then -coalesce(l.qty, 0) else 0 end) as bal, max(case when l.tc = 'PU' then l.billno end) as lastdoc, "
               "max(case when l.tc = 'PU' then l.acode end) as vendor, min(case when l.tc = 'PU' then l.acode end) "
               "as firstvendor, max(h.pb) as pb from %3 left outer join %4 h on l.tc = 'PU' and h.doc = l.billno "
               "group by 1, 2) b left outer join MediMast m on %5 = b.icode left outer join igroup g on %6 = %7 "
               "where b.bal > 0 and b.expiry >= '%8' and b.expiry < '%9' order by %7%10, b.icode%10, b.batch%10")
        .arg(pg ? QStringLiteral("materialized ") : QString(), batches.arg(w.fromText(), w.endText()), lines, headers,
             t("m.code"), t("g.code"), t("m.igrp"), w.fromText(), w.endText())
        .arg(c);
}

// SQLite: the same, each line read once by the connection's own aggregate
// (vq_expiry), each purchase line meeting its document's header.
QString sqliteWindowFirstBare(const Window& w)
{
    stockrep::addExpiryFunctions(*gDbConnection);
    const auto part = [](stockrep::ExpiryPart i) { return QStringLiteral("vq_expiry_part(e.mv, %1)").arg(int(i)); };
    const QString batches =
        QStringLiteral("select e.icode, e.batch, %1 as bal, %2 as rate, %3 as expiry, %4 as lastdoc, %5 as firstvendor, "
                       "%6 as vendor, %7 as pb from (select StoreBillTr.icode as icode, StoreBillTr.codefld1 as batch, "
                       "vq_expiry(qty, cancel, ri, tc, mrp, expdt, billno, acode, h.pb) as mv from (select distinct icode, "
                       "codefld1 from StoreBillTr where expdt >= '%8' and expdt < '%9') w cross join StoreBillTr on "
                       "StoreBillTr.icode = w.icode and StoreBillTr.codefld1 is w.codefld1 left outer join (select billno "
                       "as doc, max(pbillno) as pb from StoreBill where tc = 'PU' group by 1) h on h.doc = case when "
                       "StoreBillTr.tc = 'PU' then StoreBillTr.billno end group by StoreBillTr.icode, StoreBillTr.codefld1) e")
            .arg(part(stockrep::epBalance), part(stockrep::epRate), part(stockrep::epExpiry), part(stockrep::epLastDoc),
                 part(stockrep::epFirstVendor), part(stockrep::epLastVendor), part(stockrep::epPartyBill), w.fromText(),
                 w.endText());
    return QStringLiteral("select m.igrp, b.icode, m.name, g.name, coalesce(b.pb, ''), coalesce(b.lastdoc, ''), b.rate, "
                          "b.batch, b.expiry, m.rate, b.bal, coalesce(b.vendor, ''), b.firstvendor from (%1) b left outer "
                          "join MediMast m on m.code = b.icode left outer join igroup g on g.code = m.igrp where b.bal > 0 "
                          "and b.expiry >= '%2' and b.expiry < '%3' order by m.igrp, b.icode, b.batch")
        .arg(batches, w.fromText(), w.endText());
}

void BM_ExpiryWindowFirstBare(benchmark::State& state)
{
    world();
    const QString sql = postgres() ? windowFirstBare(window(state)) : sqliteWindowFirstBare(window(state));
    vqbench::timeWarm(state, [&] {
        db::Cursor rows(*gDbConnection, sql);
        double sum = 0;
        int n = 0;
        for (; rows.next(); ++n)
            sum += rows.value(10).toDouble();
        benchmark::DoNotOptimize(sum);
        return n;
    });
}

BENCHMARK(BM_ExpiryReport)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// A window through each way of reading it, whatever the report would pick:
// the second argument 0 finds the window's batches first, 1 sums every
// batch of the ledger and keeps the window's.
void BM_ExpiryReportPassAs(benchmark::State& state)
{
    world();
    const valrep::ExpiryParams p = paramsOf(state);
    const valrep::ExpiryPassAs as(state.range(1) == 0 ? valrep::ExpiryPass::WindowFirst : valrep::ExpiryPass::EveryBatch);
    vqbench::timeWarm(state, [&] {
        int n = 0;
        for (const valrep::ExpRow& r : valrep::runExpiry(p).rows)
            n += r.cells[valrep::eStatus].isEmpty() && !r.cells[valrep::eItemCode].trimmed().isEmpty();
        return n;
    });
}
BENCHMARK(BM_ExpiryReportPassAs)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_ExpiryWindowFirstBare)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain SQL on SQLite too.
void BM_ExpiryWindowFirstPlainBare(benchmark::State& state)
{
    world();
    if (postgres()) {
        state.SkipWithError("SQLite's statement");
        return;
    }
    const QString sql = windowFirstBare(window(state));
    vqbench::timeWarm(state, [&] {
        db::Cursor rows(*gDbConnection, sql);
        int n = 0;
        for (; rows.next(); ++n)
            benchmark::DoNotOptimize(rows.value(10));
        return n;
    });
}
BENCHMARK(BM_ExpiryWindowFirstPlainBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    vqbench::addRounds({
        {"BM_ExpiryReportPassAs", BM_ExpiryReportPassAs, 3, {1, 0}},
        {"BM_ExpiryReportPassAs", BM_ExpiryReportPassAs, 3, {1, 1}},
        {"BM_ExpiryReport", BM_ExpiryReport, 3, {1}},
        {"BM_ExpiryWindowFirstBare", BM_ExpiryWindowFirstBare, 3, {1}},
    });
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
