// Stock reports on a ledger shaped like a hospital's, generated with a fixed
// seed: 10,000 items at a million lines (one per 100 lines above that) with
// drug-like names, 5 stores weighted 40/20/20/10/10,
// popular items with many more lines than the rest, batches with expiry
// dates, 0.5% of documents cancelled, a header row per document, the
// program's own indexes. VQ_BENCH_LINES lines (a million unless told).
// Each report sits beside bare SQL giving the same figures, written the
// fastest plain way on its engine (plain text comparisons on PostgreSQL).
#include "TestEnv.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "reports/ledger/StockPosition.h"
#include "reports/stock/MovementSums.h"
#include "reports/stock/StockInHand.h"
#include "reports/stock/StockMovement.h"
#include "reports/valuation/ExpiryReport.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cmath>
#include <memory>
#include <random>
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
        if (session.reuseHeldSchema()) {
            vqbench::reportSettings(*gDbConnection);
            return;
        }
        vqbench::createStockTables();
        fill(*gDbConnection);
    }

    void fill(db::Connection& c)
    {
        lines = vqbench::fillHospitalLedger(c);
        // The kept balances of the loaded ledger, as start-up makes them.
        posting::repairStockBalances(c);
        // PostgreSQL answers from an index alone only for pages its
        // visibility map marks all-visible, which a vacuum sets after a fill.
        if (c.engine() == db::Engine::Postgres) {
            vqbench::NoStatementLimit unlimited(c);
            // The bench's own tables only: on a shared server a whole
            // database's vacuum meets other programs' tables as they go.
            for (const QString& t : c.tableNames())
                c.execute(QStringLiteral("vacuum analyze %1").arg(common::quoteName(t)));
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

// A plain-text form of a column for the bare statements.
QString plainText(const QString& col)
{
    return postgres() ? col + QStringLiteral("::text") : col;
}

// The bare statement with the line marks (cancel, ri, tc) compared as plain
// text on PostgreSQL; the generated marks are all capitals.
QString plainMarks(const QString& sql)
{
    if (!postgres())
        return sql;
    static const QRegularExpression mark(QStringLiteral("(?<![\\w.:])(cancel|ri|tc)(?=\\s*(=|<>|in \\(|, ''\\)))"));
    QString out = sql;
    return out.replace(mark, QStringLiteral("\\1::text"));
}

// The bare statement read through the forward cursor (the leanest read of
// its rows), its row count returned.
int readBare(const QString& sql, int col)
{
    const auto rows = common::openCursor(plainMarks(sql), {}, gDbConnection.get());
    double sum = 0;
    int n = 0;
    for (; rows->next(); ++n)
        sum += rows->value(col).toDouble();
    benchmark::DoNotOptimize(sum);
    return n;
}

void BM_StockInHandReport(benchmark::State& state)
{
    world();
    stockrep::HandParams p;
    p.store = "S1";
    p.asOn = QDate(2030, 3, 31);
    vqbench::timeWarm(state, [&] { return stockrep::runStockInHand(p).rows.size(); });
}

// The report's figures per item of the store as the kept balances hold
// them (the report reads the balances when the store's later lines are
// few, as here): closing stock, the purchase amount with tax, the opening
// stock's value (at the line's rate, else the master's), the quantity
// received, and the amount and quantity received at their own rates from
// other stores and the factory; named and ordered by group and code. The
// store's rows are read by the balance key's own index.
void BM_StockInHandBare(benchmark::State& state)
{
    world();
    const QString sql =
        QStringLiteral("select m.igrp, g.name, s.code, m.name, s.cl, coalesce(m.prate, 0), s.pa, s.oir + coalesce(m.prate, 0) * "
                       "s.oiu, s.pq, s.ina, s.inq from (select icode as code, sum(closing) as cl, sum(puramt) as pa, "
                       "sum(oirated) as oir, sum(oiunrated) as oiu, sum(purqty) as pq, sum(inamt) as ina, sum(inqty) as inq "
                       "from %1 where gcode = 'S1' group by icode having sum(nlines) > 0 and sum(closing) <> 0) s "
                       "left outer join MediMast m on %2 = s.code left outer join igroup g on %4 = %3 order by %3, s.code")
            .arg(QLatin1String(posting::kStockBalanceTable), plainText(QStringLiteral("m.code")),
                 plainText(QStringLiteral("m.igrp")), plainText(QStringLiteral("g.code")));
    vqbench::timeWarm(state, [&] { return readBare(sql, 4); });
}

// SQLite evaluates a dozen CASE sums per line in its byte-code several times
// slower than one C aggregate reads the line (1.75 s against 0.55 s for the
// store's lines alone): the leanest statement there sums each line once with
// the connection's own aggregate (vq_movement, as every program connection
// has it), per group and item in the store index's order, then per item; an
// item of more than one group takes the latest receipt's probe `last`.
QString sqliteMovementBare(const QString& last)
{
    stockrep::addMovementFunctions(*gDbConnection);
    QStringList parts;
    const char* const names[] = {"op", "op2", "rec", "rec2", "iss", "iss2", "cl", "cl2", "linemrp", "purate", "puramt",
                                 "oiqty", "purqty", "lastrate"};
    QStringList merged;
    for (int i = 0; i < stockrep::kMovementParts; ++i) {
        parts << QStringLiteral("vq_movement_part(mv, %1) as %2").arg(i).arg(QLatin1String(names[i]));
        merged << (i == stockrep::mpLineMrp || i == stockrep::mpPurchaseRate
                       ? QStringLiteral("max(%1) as %1")
                   : i == stockrep::mpLastRate ? QStringLiteral("max(%1) as %1")
                                               : QStringLiteral("sum(%1) as %1"))
                      .arg(QLatin1String(names[i]));
    }
    const QString lines =
        QStringLiteral("select icode as code, vq_movement(qty, qty2, cancel, ri, tc, storedate, '2023-04-01 00:00:00', amt, "
                       "rate, taxp, mrp, discp, billno, sno, billno in (select billno from StoreBill where billcancel = 1 "
                       "and billno is not null)) as mv, max(expdt) as expdt from StoreBillTr where gcode = 'S1' and "
                       "storedate < '2030-04-01 00:00:00' group by igrp, icode");
    const QString sums = QStringLiteral("select code, count(*) as n, max(expdt) as expdt, %1 from (select code, expdt, %2 "
                                        "from (%3))  group by code")
                             .arg(merged.join(QStringLiteral(", ")), parts.join(QStringLiteral(", ")), lines);
    return QStringLiteral("select m.igrp, s.code, m.name, s.op, s.op2, s.rec, s.rec2, s.iss, s.iss2, s.cl, s.cl2, s.expdt, "
                          "s.linemrp, s.purate, m.mrp, m.prate, m.rate, m.taxp, m.isbatch, "
                          "s.puramt + coalesce(m.prate, 0) * s.oiqty, s.purqty, case when s.n = 1 then s.lastrate else %1 end "
                          "from (%2) s left outer join MediMast m on m.code = s.code order by m.igrp, s.code")
        .arg(last, sums);
}

// As on a day inside the ledger's dates: the balances less the store's
// later lines (about half of a million lines' store).
void BM_StockInHandEarlierReport(benchmark::State& state)
{
    world();
    stockrep::HandParams p;
    p.store = "S1";
    p.asOn = QDate(2023, 9, 30);
    vqbench::timeWarm(state, [&] { return stockrep::runStockInHand(p).rows.size(); });
}

// The report's figures as on that day straight from the store's lines up to
// it (the report reads them so where the later lines are many, as here):
// each line's sign and rate sums, per group and item as the store index
// orders them, then per item; named and ordered by group and code.
void BM_StockInHandEarlierBare(benchmark::State& state)
{
    world();
    const QString live = QStringLiteral("(cancel is null or cancel <> 'Y')");
    const QString rated = QStringLiteral("coalesce(rate, 0) <> 0");
    const QString ratedIn = QStringLiteral("ri = 'R' and tc in ('RS','FR') and %1 and %2").arg(live, rated);
    const QString lines =
        QStringLiteral("select %6 as igrp, %1 as code, sum(coalesce(qty, 0) * case when cancel = 'Y' then 0 when ri = 'I' then -1 "
                       "when ri in ('R','S') then 1 else 0 end) as cl, "
                       "sum(case when tc = 'PU' and %2 then coalesce(amt, 0) * (100 + coalesce(taxp, 0)) / 100.0 else 0 end) as pa, "
                       "sum(case when tc = 'OI' and %2 and %3 then rate * coalesce(qty, 0) * (100 + coalesce(taxp, 0)) / 100.0 "
                       "else 0 end) as oir, "
                       "sum(case when tc = 'OI' and %2 and not (%3) then coalesce(qty, 0) * (100 + coalesce(taxp, 0)) / 100.0 "
                       "else 0 end) as oiu, "
                       "sum(case when tc in ('PU','OI') and %2 then coalesce(qty, 0) else 0 end) as pq, "
                       "sum(case when %4 then rate * coalesce(qty, 0) else 0 end) as ina, "
                       "sum(case when %4 then coalesce(qty, 0) else 0 end) as inq "
                       "from StoreBillTr where %5 = 'S1' and storedate < '2023-10-01 00:00:00' group by 1, 2")
            .arg(plainText(QStringLiteral("icode")), live, rated, ratedIn, plainText(QStringLiteral("gcode")),
                 plainText(QStringLiteral("igrp")));
    const QString sql =
        QStringLiteral("select m.igrp, g.name, s.code, m.name, s.cl, coalesce(m.prate, 0), s.pa, s.oir + coalesce(m.prate, 0) * "
                       "s.oiu, s.pq, s.ina, s.inq from (select code, sum(cl) as cl, sum(pa) as pa, sum(oir) as oir, "
                       "sum(oiu) as oiu, sum(pq) as pq, sum(ina) as ina, sum(inq) as inq from (%1) l group by code "
                       "having sum(cl) <> 0) s left outer join MediMast m on %2 = s.code left outer join igroup g on %4 = %3 "
                       "order by %3, s.code")
            .arg(lines, plainText(QStringLiteral("m.code")), plainText(QStringLiteral("m.igrp")),
                 plainText(QStringLiteral("g.code")));
    vqbench::timeWarm(state, [&] { return readBare(sql, 4); });
}

// The check of every balance against the sums of the whole ledger's lines,
// which the repair runs before it mends.
void BM_StockBalanceCheck(benchmark::State& state)
{
    world();
    vqbench::timeWarm(state, [&] { return posting::balanceDifferences(*gDbConnection).size(); });
}

// The check every start makes: one scan of the ledger and one of the
// balances, counts and sums compared.
void BM_StartBalanceCheck(benchmark::State& state)
{
    world();
    vqbench::timeWarm(state, [&] { return posting::balancesAddUp(*gDbConnection) ? 1 : 0; });
}

// Its bare: one plain scan of every column the check reads from every dated
// line (each number summed, each text's length: the least a statement does
// with a value it is handed) and the kept rows' sums the same way. No key
// is told from another: what a scan of the two tables costs at the least.
void BM_StartBalanceCheckBare(benchmark::State& state)
{
    world();
    if (postgres()) {
        state.SkipWithError("SQLite's statement");
        return;
    }
    const QString lines =
        QStringLiteral("select count(*), sum(length(gcode)), sum(length(igrp)), sum(length(icode)), sum(length(codefld1)), "
                       "sum(qty), sum(amt), sum(rate), sum(taxp), sum(length(cancel)), sum(length(RI)), sum(length(tc)), "
                       "sum(length(StoreDate)) from StoreBillTr where StoreDate is not null");
    const QString kept =
        QStringLiteral("select count(*), sum(length(gcode)), sum(length(igrp)), sum(length(icode)), sum(length(batch)), "
                       "sum(nlines), sum(closing), sum(puramt), sum(oirated), sum(oiunrated), sum(purqty), sum(inamt), "
                       "sum(inqty), sum(amount), sum(length(lastdate)) from StockBalance");
    vqbench::timeWarm(state, [&] {
        gDbConnection->scalar(lines);
        gDbConnection->scalar(kept);
        return 1;
    });
}

// The start's check beside the leanest honest statements (see
// ledgerBareSql), run in turns so that a busy moment falls on each alike:
// the medians of each and their ratios.
void BM_StartBalanceCheckBeside(benchmark::State& state)
{
    world();
    db::Connection& c = *gDbConnection;
    const auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    // The check on a link of its own, made as a start makes it (the
    // server's settings, JIT as the server has it); the bares on the
    // bench's link, with the reports' settings.
    auto start = world().session.db.connect();
    start->setCommandTimeout(0);
    vqbench::timeBare(c, true);
    posting::balancesAddUp(*start);
    for (auto _ : state) {
        QList<double> check, group, scan;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer t;
            t.start();
            posting::balancesAddUp(*start);
            check << double(t.nsecsElapsed()) / 1e6;
            group << vqbench::timeBare(c, true);
            scan << vqbench::timeBare(c, false);
        }
        state.counters["check_ms"] = median(check);
        state.counters["bare_group_ms"] = median(group);
        state.counters["bare_scan_ms"] = median(scan);
        state.counters["ratio_group"] = median(check) / median(group);
        state.counters["ratio_scan"] = median(check) / median(scan);
    }
    vqbench::reportSettings(c);
}

void BM_StockMovementReport(benchmark::State& state)
{
    world();
    stockrep::SummParams p;
    p.store = "S1";
    p.from = QDate(2023, 4, 1);
    p.to = QDate(2030, 3, 31);
    gStoreGroup = "S1";
    vqbench::timeWarm(state, [&] { return stockrep::runStockMovement(p).rows.size(); });
}

// The same figures per item of the store: opening, received and issued in
// the period, closing (in both quantities), the latest expiry and MRP of its
// lines, the purchase rate, amount and quantity of the average rate, and the
// rate of its latest counted receipt; named and ordered by group and code.
void BM_StockMovementBare(benchmark::State& state)
{
    world();
    const QString sign = QStringLiteral("(case when cancel = 'Y' then 0 when ri in ('R','S') then 1 when ri = 'I' then -1 "
                                        "else 0 end)");
    const QString rec = QStringLiteral("(case when cancel = 'Y' then 0 when ri in ('R','S') then 1 else 0 end)");
    const QString iss = QStringLiteral("(case when cancel = 'Y' then 0 when ri = 'I' then 1 else 0 end)");
    const QString before = QStringLiteral("storedate < '2023-04-01 00:00:00'");
    const QString counted = QStringLiteral("(cancel is null or cancel <> 'Y')");
    const QString tax = QStringLiteral("(100 + coalesce(taxp, 0)) / 100.0");
    const QString lineSums =
        QStringLiteral("select %1 as code, "
                       "sum(case when %2 then coalesce(qty, 0) * %3 else 0 end) as op, "
                       "sum(case when %2 then coalesce(qty2, 0) * %3 else 0 end) as op2, "
                       "sum(case when %2 then 0 else coalesce(qty, 0) * %4 end) as rec, "
                       "sum(case when %2 then 0 else coalesce(qty2, 0) * %4 end) as rec2, "
                       "sum(case when %2 then 0 else coalesce(qty, 0) * %5 end) as iss, "
                       "sum(case when %2 then 0 else coalesce(qty2, 0) * %5 end) as iss2, "
                       "sum(coalesce(qty, 0) * %3) as cl, sum(coalesce(qty2, 0) * %3) as cl2, "
                       "max(expdt) as expdt, max(coalesce(mrp, 0)) as linemrp, "
                       "max(case when tc = 'PU' then coalesce(rate, 0) else 0 end) as purate, "
                       "sum(case when not %6 then 0 when tc = 'PU' then coalesce(amt, 0) * %7 "
                       "when tc = 'OI' then coalesce(rate, 0) * coalesce(qty, 0) * %7 else 0 end) as puramt, "
                       "sum(case when tc = 'OI' and %6 and coalesce(rate, 0) = 0 then coalesce(qty, 0) * %7 else 0 end) "
                       "as oiqty, "
                       "sum(case when tc in ('PU','OI') and %6 then coalesce(qty, 0) else 0 end) as purqty "
                       "from StoreBillTr where %8 = 'S1' and storedate < '2030-04-01 00:00:00' group by ")
            .arg(plainText(QStringLiteral("icode")), before, sign, rec, iss, counted, tax, plainText(QStringLiteral("gcode")));
    // SQLite reads the store index alone in its order of group and item:
    // sums per group and item, then per item.
    const QString sums =
        postgres() ? lineSums + plainText(QStringLiteral("icode"))
                   : QStringLiteral("select code, sum(op) as op, sum(op2) as op2, sum(rec) as rec, sum(rec2) as rec2, "
                                    "sum(iss) as iss, sum(iss2) as iss2, sum(cl) as cl, sum(cl2) as cl2, "
                                    "max(expdt) as expdt, max(linemrp) as linemrp, max(purate) as purate, "
                                    "sum(puramt) as puramt, sum(oiqty) as oiqty, sum(purqty) as purqty from (")
                         + lineSums + QStringLiteral("igrp, icode) group by code");
    // On SQLite the latest counted receipt of an item of more than one
    // group: one probe of the receipts index, walked back from the end of
    // the period.
    // The keys stay in the column's own type so the probe can use the index.
    const QString last =
        QStringLiteral("(select coalesce(r.rate, 0) * (100 + coalesce(r.taxp, 0)) / 100.0 * (100 - coalesce(r.discp, 0)) / "
                       "100.0 from StoreBillTr r where r.gcode = 'S1' and r.icode = s.code and r.tc = 'PU' and "
                       "r.storedate < '2030-04-01 00:00:00' and (r.cancel is null or r.cancel <> 'Y') and (r.billno is null "
                       "or r.billno not in (select billno from StoreBill where billcancel = 1 and billno is not null)) "
                       "order by r.storedate desc, r.billno desc, r.sno desc limit 1)");
    // PostgreSQL reads the store's counted receipts once from the receipts
    // index backwards (item, then newest first) and keeps each item's first:
    // one ordered pass instead of a probe per item.
    const QString lastRates =
        QStringLiteral("select distinct on (r.icode) r.icode::text as code, coalesce(r.rate, 0) * (100 + coalesce(r.taxp, 0)) "
                       "/ 100.0 * (100 - coalesce(r.discp, 0)) / 100.0 as lastrate from StoreBillTr r where r.gcode = 'S1' "
                       "and r.tc = 'PU' and r.storedate < '2030-04-01 00:00:00' and (r.cancel is null or r.cancel <> 'Y') "
                       "and (r.billno is null or r.billno not in (select billno from StoreBill where billcancel = 1 and "
                       "billno is not null)) order by r.icode desc, r.storedate desc, r.billno desc, r.sno desc");
    const QString sql =
        QStringLiteral("select m.igrp, s.code, m.name, s.op, s.op2, s.rec, s.rec2, s.iss, s.iss2, s.cl, s.cl2, s.expdt, "
                       "s.linemrp, s.purate, m.mrp, m.prate, m.rate, m.taxp, m.isbatch, "
                       "s.puramt + coalesce(m.prate, 0) * s.oiqty, s.purqty, lr.lastrate from (%1) s "
                       "left outer join MediMast m on %2 = s.code left outer join (%3) lr on lr.code = s.code "
                       "order by %4, s.code")
            .arg(sums, plainText(QStringLiteral("m.code")), lastRates, plainText(QStringLiteral("m.igrp")));
    // The planner settings the report runs its statement with (the workers
    // that share the store's lines): the same server for both.
    const stockrep::PlannerSettings workers(
        *gDbConnection, postgres() ? QList<std::pair<QString, QString>>{{QStringLiteral("parallel_tuple_cost"),
                                                                          QStringLiteral("0.001")}}
                                         + stockrep::moreParallelWorkers(*gDbConnection, 4)
                                   : QList<std::pair<QString, QString>>{});
    vqbench::timeWarm(state, [&] { return readBare(postgres() ? sql : sqliteMovementBare(last), 9); });
}

// Valued at the items' purchase rates.
void BM_StockPositionReport(benchmark::State& state)
{
    world();
    ledgerrep::PosParams p;
    p.store = "S1";
    p.from = QDate(2023, 10, 1);
    p.to = QDate(2024, 3, 31);
    p.valuation = QStringLiteral("Purchase Rate");
    vqbench::timeWarm(state, [&] { return ledgerrep::runStockPosition(p).rows.size(); });
}

// The same figures per group and item of the store's lines: opening quantity
// and amount, received and issued quantities and amounts in the period, with
// the item's name and purchase rate, ordered by group and code.
void BM_StockPositionBare(benchmark::State& state)
{
    world();
    const QString from = QStringLiteral("'2023-10-01 00:00:00'");
    const QString sql =
        QStringLiteral("select t.g, t.code, m.name, coalesce(m.prate, 0), t.op, t.opa, t.rq, t.ra, t.iq, t.ia from ("
                       "select %1 as g, %2 as code, sum(case when d < %3 then q * sg else 0 end) as op, "
                       "sum(case when d < %3 then a * sg else 0 end) as opa, "
                       "sum(case when d >= %3 and sg > 0 then q else 0 end) as rq, "
                       "sum(case when d >= %3 and sg > 0 then a else 0 end) as ra, "
                       "sum(case when d >= %3 and sg < 0 then q else 0 end) as iq, "
                       "sum(case when d >= %3 and sg < 0 then a else 0 end) as ia "
                       "from (select igrp, icode, storedate as d, coalesce(qty, 0) as q, coalesce(amt, 0) as a, "
                       "case when cancel = 'Y' then 0 when ri = 'I' then -1 when ri in ('R','S') then 1 else 0 end as sg "
                       "from StoreBillTr where %4 = 'S1' and storedate < '2024-04-01 00:00:00') l group by 1, 2) t "
                       "left outer join MediMast m on %5 = t.code order by t.g, t.code")
            .arg(plainText(QStringLiteral("igrp")), plainText(QStringLiteral("icode")), from,
                 plainText(QStringLiteral("gcode")), plainText(QStringLiteral("m.code")));
    vqbench::timeWarm(state, [&] { return readBare(sql, 4); });
}

// The expiry window, argument 0: every batch (2000 to 2060); 1: one
// quarter (January to March 2025), about a tenth of the batches with stock.
struct ExpiryWindow {
    QDate from;
    QDate to;
    QString fromText() const { return from.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }
    // The day after the window's last.
    QString endText() const { return to.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }
};

ExpiryWindow expiryWindow(const benchmark::State& state)
{
    return state.range(0) == 0 ? ExpiryWindow{QDate(2000, 1, 1), QDate(2060, 1, 1)}
                               : ExpiryWindow{QDate(2025, 1, 1), QDate(2025, 3, 31)};
}

void BM_ExpiryReport(benchmark::State& state)
{
    world();
    const ExpiryWindow w = expiryWindow(state);
    valrep::ExpiryParams p;
    p.from = w.from;
    p.to = w.to;
    p.today = QDate(2024, 1, 1);
    vqbench::timeWarm(state, [&] { return valrep::runExpiry(p).rows.size(); });
}

// On SQLite, as for the movement, each line is read once by the
// connection's own aggregate (vq_expiry), the batches in the item and batch
// index's order, each purchase line meeting its document's header.
QString sqliteExpiryBare(const QString& headers, const ExpiryWindow& w, bool receiptsFirst = false)
{
    stockrep::addExpiryFunctions(*gDbConnection);
    const auto part = [](stockrep::ExpiryPart i) { return QStringLiteral("vq_expiry_part(e.mv, %1)").arg(int(i)); };
    // Receipts first: only the batches with a receipt whose expiry falls in
    // the window can have their earliest expiry there; their lines are then
    // met through the item and batch index (a cross join keeps the window
    // the outer loop: SQLite would otherwise read every line and probe it).
    const QString lines =
        receiptsFirst
            ? QStringLiteral("(select distinct icode, codefld1 from StoreBillTr where tc in ('PU','CO','OI') and "
                             "expdt >= '%1' and expdt < '%2') w cross join StoreBillTr on StoreBillTr.icode = w.icode and "
                             "StoreBillTr.codefld1 is w.codefld1")
                  .arg(w.fromText(), w.endText())
            : QStringLiteral("StoreBillTr");
    const QString batches =
        QStringLiteral("select e.icode, e.batch, %1 as bal, %2 as rate, %3 as expiry, %4 as lastdoc, %5 as firstvendor, "
                       "%6 as vendor, %7 as pb from (select StoreBillTr.icode as icode, StoreBillTr.codefld1 as batch, "
                       "vq_expiry(qty, cancel, ri, tc, mrp, expdt, billno, acode, h.pb) as mv from %9 left outer "
                       "join %8 h on h.doc = case when StoreBillTr.tc = 'PU' then StoreBillTr.billno end group by "
                       "StoreBillTr.icode, StoreBillTr.codefld1) e")
            .arg(part(stockrep::epBalance), part(stockrep::epRate), part(stockrep::epExpiry), part(stockrep::epLastDoc),
                 part(stockrep::epFirstVendor), part(stockrep::epLastVendor), part(stockrep::epPartyBill), headers, lines);
    return QStringLiteral("select m.igrp, b.icode, m.name, g.name, coalesce(b.pb, ''), coalesce(b.lastdoc, ''), b.rate, "
                          "b.batch, b.expiry, m.rate, b.bal, coalesce(b.vendor, ''), b.firstvendor from (%1) b left outer "
                          "join MediMast m on m.code = b.icode left outer join igroup g on g.code = m.igrp where b.bal > 0 "
                          "and b.expiry >= '%2' and b.expiry < '%3' order by m.igrp, b.icode, b.batch")
        .arg(batches, w.fromText(), w.endText());
}

// The report's figures for every batch with stock left whose expiry falls
// in the window: group and item named, batch, expiry and rate of its
// receipts, balance, the master rate, our last receipt number, its first
// and last supplier (a batch from two suppliers is marked by them) and the
// supplier's bill number (the highest of the headers of the batch's
// receipts), ordered by group, item and batch. The headers are reduced to
// one row per document first. Receipts first (the receipt lines grouped
// alone, each batch's balance met after by a probe of the item and batch
// index or by a second grouped pass) costs more on both engines where the
// window holds every batch: every line is read for the balances either
// way. Where it holds a few, SQLite's receipts first is the leaner
// (BM_ExpiryReceiptsFirstBare).
void BM_ExpiryBare(benchmark::State& state)
{
    world();
    const ExpiryWindow w = expiryWindow(state);
    const bool pg = postgres();
    const auto t = [pg](const char* col) { return QString::fromLatin1(col) + (pg ? QStringLiteral("::text") : QString()); };
    const QString headers = QStringLiteral("(select %1 as doc, max(%2) as pb from StoreBill where %3 = 'PU' group by 1)")
                                .arg(t("billno"), t("pbillno"), t("tc"));
    // Where the database orders texts as their bytes, so does the sort, as
    // the report's does.
    const QString collation =
        pg ? gDbConnection->scalar(QStringLiteral("select current_setting('lc_collate')")).toString() : QString();
    const bool byteOrder = QStringList{QStringLiteral("C"), QStringLiteral("POSIX"), QStringLiteral("C.UTF-8"),
                                       QStringLiteral("C.utf8")}
                               .contains(collation);
    // SQLite meets each receipt line with its header in the grouped pass;
    // PostgreSQL groups plain texts by hashing, which a join per line would
    // turn into a sort of every line, so there the receipt lines meet the
    // headers apart and the batches meet their sums. Two reads, each hashed
    // in parallel, are leaner there than one read that gathers each batch's
    // documents (PostgreSQL 15 gathers arrays in one process only).
    const QString lineHeaders =
        pg ? QString() : QStringLiteral("left outer join %1 h on StoreBillTr.tc = 'PU' and h.doc = StoreBillTr.billno ").arg(headers);
    const QString batchBill = pg ? QStringLiteral("null") : QStringLiteral("max(case when StoreBillTr.tc = 'PU' then h.pb end)");
    const QString batchHeaders =
        pg ? QStringLiteral("left outer join (select %1 as icode, %2 as batch, max(h.pb) as pb from StoreBillTr join %3 h "
                            "on h.doc = %4 where %5 = 'PU' group by 1, 2) p on p.icode = b.icode and "
                            "coalesce(p.batch, '') = coalesce(b.batch, '') ")
                 .arg(t("icode"), t("codefld1"), headers, t("billno"), t("tc"))
           : QString();
    const QString sql =
        QStringLiteral(
            "select m.igrp, b.icode, m.name, g.name, coalesce(%12, ''), coalesce(b.lastdoc, ''), b.rate, b.batch, "
            "b.expiry, m.rate, b.bal, coalesce(b.vendor, ''), b.firstvendor from (select %1 as icode, %2 as batch, "
            "min(case when %3 in ('PU','CO','OI') then expdt end) as expiry, "
            "max(case when %3 in ('PU','CO','OI') then coalesce(mrp, 0) else 0 end) as rate, "
            "sum(case when %4 = 'Y' then 0 when %5 in ('R','S') then coalesce(qty, 0) when %5 = 'I' then -coalesce(qty, 0) "
            "else 0 end) as bal, max(case when %3 = 'PU' then %6 end) as lastdoc, "
            "max(case when %3 = 'PU' then %7 end) as vendor, min(case when %3 = 'PU' then %7 end) as firstvendor, "
            "%13 as pb from StoreBillTr %14group by 1, 2) b %15"
            "left outer join MediMast m on %8 = b.icode left outer join igroup g on %9 = %10 "
            "where b.bal > 0 and b.expiry >= '%17' and b.expiry < '%18' "
            "order by %10%16, b.icode%16, b.batch%16")
            .arg(t("StoreBillTr.icode"), t("StoreBillTr.codefld1"), t("StoreBillTr.tc"), t("StoreBillTr.cancel"),
                 t("StoreBillTr.ri"), t("StoreBillTr.billno"), t("StoreBillTr.acode"), t("m.code"), t("g.code"))
            .arg(t("m.igrp"), pg ? QStringLiteral("p.pb") : QStringLiteral("b.pb"), batchBill, lineHeaders,
                 batchHeaders, byteOrder ? QStringLiteral(" collate \"C\"") : QString(), w.fromText(), w.endText());
    vqbench::timeWarm(state, [&] { return readBare(pg ? sql : sqliteExpiryBare(headers, w), 10); });
}

// SQLite: the same figures, the window's receipts read first (the leaner
// statement where the window holds a few of the batches).
void BM_ExpiryReceiptsFirstBare(benchmark::State& state)
{
    world();
    if (postgres()) {
        state.SkipWithError("SQLite's statement");
        return;
    }
    const ExpiryWindow w = expiryWindow(state);
    const QString headers =
        QStringLiteral("(select billno as doc, max(pbillno) as pb from StoreBill where tc = 'PU' group by 1)");
    vqbench::timeWarm(state, [&] { return readBare(sqliteExpiryBare(headers, w, true), 10); });
}


BENCHMARK(BM_StockInHandReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockInHandBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockInHandEarlierReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockInHandEarlierBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockBalanceCheck)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartBalanceCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartBalanceCheckBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartBalanceCheckBeside)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StockMovementReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockMovementBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockPositionReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockPositionBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryReceiptsFirstBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    vqbench::addRounds({
        {"BM_StockInHandEarlierReport", BM_StockInHandEarlierReport, 3},
        {"BM_StockInHandEarlierBare", BM_StockInHandEarlierBare, 3},
    });
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
