// Stock reports on a ledger shaped like a hospital's, generated with a fixed
// seed: 10,000 items with drug-like names, 5 stores weighted 40/20/20/10/10,
// popular items with many more lines than the rest, batches with expiry
// dates, 0.5% of documents cancelled, a header row per document, the
// program's own indexes. VQ_BENCH_LINES lines (a million unless told).
// Each report sits beside bare SQL giving the same figures, written the
// fastest plain way on its engine (plain text comparisons on PostgreSQL).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/stock/StockInHand.h"
#include "reports/stock/StockMovement.h"
#include "reports/valuation/ExpiryReport.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_tables.h"

namespace {

const char* const kStems[] = {"Paracetamol", "Amoxicillin", "Metformin", "Atorvastatin", "Omeprazole", "Cefixime",
                              "Azithromycin", "Pantoprazole", "Ibuprofen", "Diclofenac", "Ceftriaxone", "Insulin",
                              "Amlodipine", "Losartan", "Metronidazole", "Ondansetron", "Ranitidine", "Cetirizine",
                              "Dexamethasone", "Furosemide", "Heparin", "Gauze Roll", "Syringe", "IV Cannula",
                              "Glucose", "Normal Saline", "Ringer Lactate", "Vitamin B", "Calcium", "Iron Folic"};
const char* const kForms[] = {"Tab", "Cap", "Inj", "Syr", "Susp", "Oint", "Drops", "Pcs"};
const int kStrengths[] = {5, 10, 20, 25, 40, 50, 100, 250, 500, 650, 1000};
constexpr int kItems = 10000;

struct World {
    vqbench::BenchSession session;
    int lines = 0;

    World()
    {
        vqbench::createStockTables();
        fill(*gDbConnection);
    }

    void fill(db::Connection& c)
    {
        std::mt19937 rng(20261217);
        auto uniform = [&](int n) { return int(rng() % unsigned(n)); };
        vqbench::insertRows(c, QStringLiteral("insert into igroup (code, name) values "), 20,
                            [](int g) { return QStringLiteral("('G%1', 'GROUP %1')").arg(g); });
        QStringList names;
        for (int i = 0; i < kItems; ++i)
            names << QStringLiteral("%1 %2 %3").arg(QLatin1String(kStems[uniform(30)])).arg(kStrengths[uniform(11)])
                         .arg(QLatin1String(kForms[uniform(8)]));
        vqbench::insertRows(c, QStringLiteral("insert into MediMast (code, name, igrp, prate, rate, mrp, taxp) values "), kItems,
                            [&](int i) {
                                return QStringLiteral("('I%1','%2','G%3',%4,%5,%6,5)")
                                    .arg(i, 5, 10, QLatin1Char('0'))
                                    .arg(names[i])
                                    .arg(i % 20)
                                    .arg(1 + i % 50)
                                    .arg(2 + i % 50)
                                    .arg(3 + i % 50);
                            });
        // Documents of 1 to 20 lines, one header row each. One document in
        // ten is a receipt, whose lines each bring a new batch; issues take
        // the oldest batch of the item in that store first, so stock turns
        // over and only the last few batches of an item hold stock, as on a
        // real store's shelf. An issue where nothing is left is not made.
        const int total = vqbench::benchLines();
        const int storeWeights[] = {40, 20, 20, 10, 10};
        std::uniform_real_distribution<double> u01(0, 1);
        struct Lot {
            QString batch;
            int left = 0;
        };
        QHash<qint64, std::deque<Lot>> shelf;   // store * kItems + item, oldest batch first
        QStringList lineRows, headRows;
        const QString lineHead = QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, cancel, "
                                                "qty, qty2, qty3, rate, amt, taxp, mrp, codefld1, expdt, acode, sno) values ");
        const QString headHead = QStringLiteral("insert into StoreBill (billno, tc, ri, gcode, storedate, acode, pbillno) values ");
        const QDateTime start(QDate(2023, 4, 1), QTime(9, 0));
        auto flush = [&](bool all) {
            if (lineRows.size() >= 500 || (all && !lineRows.isEmpty())) {
                c.execute(lineHead + lineRows.join(','));
                lineRows.clear();
            }
            if (headRows.size() >= 500 || (all && !headRows.isEmpty())) {
                c.execute(headHead + headRows.join(','));
                headRows.clear();
            }
        };
        int doc = 0;
        db::Transaction tx(c);
        while (lines < total) {
            ++doc;
            int pick = uniform(100);
            int store = 0;
            while (pick >= storeWeights[store])
                pick -= storeWeights[store++];
            const bool receipt = uniform(10) == 0;
            const QString tc = receipt ? QStringLiteral("PU") : QStringLiteral("DI");
            const QString billNo = QStringLiteral("%1%2").arg(receipt ? "GRN" : "DIS").arg(doc, 7, 10, QLatin1Char('0'));
            const QString cancel = uniform(200) == 0 ? QStringLiteral("Y") : QStringLiteral("N");
            const QDateTime when = start.addSecs(qint64(lines) * 30);
            const QString party = receipt ? QStringLiteral("V%1").arg(uniform(200)) : QStringLiteral("D%1").arg(uniform(40));
            headRows << QStringLiteral("('%1','%2','%3','S%4','%5','%6','%7')")
                            .arg(billNo, tc, receipt ? "R" : "I")
                            .arg(store + 1)
                            .arg(when.toString("yyyy-MM-dd HH:mm:ss"), party,
                                 receipt ? QStringLiteral("INV%1").arg(doc) : QString());
            const int n = 1 + uniform(20);
            for (int k = 0; k < n && lines < total; ++k) {
                // Popular items: the low codes take most of the lines.
                const int item = std::min(kItems - 1, int(kItems * std::pow(u01(rng), 3.0)));
                std::deque<Lot>& lots = shelf[qint64(store) * kItems + item];
                QString batch;
                QDate expiry;
                int qty = 0;
                if (receipt) {
                    batch = QStringLiteral("B%1/%2").arg(doc).arg(k);
                    expiry = when.date().addMonths(6 + uniform(30));
                    qty = 20 + uniform(60);
                    // A cancelled receipt brings nothing onto the shelf.
                    if (cancel != QLatin1String("Y"))
                        lots.push_back({batch, qty});
                } else {
                    if (lots.empty())
                        continue;   // nothing on the shelf there
                    Lot& oldest = lots.front();
                    batch = oldest.batch;
                    qty = std::min(oldest.left, 1 + uniform(10));
                    if (cancel != QLatin1String("Y"))
                        oldest.left -= qty;
                    if (oldest.left <= 0)
                        lots.pop_front();
                }
                const int rate = 1 + item % 50;
                lineRows << QStringLiteral("('%1','%2','%3','I%4','S%5','%6','%7',%8,0,0,%9,%10,5,%11,'%12',%13,'%14',%15)")
                                .arg(billNo, tc, receipt ? "R" : "I")
                                .arg(item, 5, 10, QLatin1Char('0'))
                                .arg(store + 1)
                                .arg(when.toString("yyyy-MM-dd HH:mm:ss"), cancel)
                                .arg(qty)
                                .arg(rate)
                                .arg(qty * rate)
                                .arg(rate + 2)
                                .arg(batch,
                                     expiry.isValid() ? QStringLiteral("'%1'").arg(expiry.toString("yyyy-MM-dd 00:00:00"))
                                                      : QStringLiteral("null"),
                                     party)
                                .arg(k + 1);
                ++lines;
                flush(false);
            }
        }
        flush(true);
        tx.commit();
        c.execute(QStringLiteral("analyze"));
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

double readAll(db::Recordset& rs, int col)
{
    double sum = 0;
    for (; !rs.eof(); rs.moveNext())
        sum += rs.value(col).toDouble();
    return sum;
}

void BM_StockInHandReport(benchmark::State& state)
{
    world();
    stockrep::HandParams p;
    p.store = "S1";
    p.asOn = QDate(2030, 3, 31);
    for (auto _ : state)
        state.counters["rows"] = double(stockrep::runStockInHand(p).rows.size());
}

// Closing stock per item of the store, named and ordered by group and code.
void BM_StockInHandBare(benchmark::State& state)
{
    world();
    const QString sql =
        QStringLiteral("select m.igrp, s.code, m.name, s.cl from (select %1 as code, sum(case when cancel = 'Y' then 0 "
                       "when ri in ('R','S') then qty when ri = 'I' then -qty else 0 end) as cl from StoreBillTr "
                       "where %2 = 'S1' and storedate < '2030-04-01 00:00:00' group by %1) s left outer join MediMast m "
                       "on %3 = s.code order by %4, s.code")
            .arg(plainText(QStringLiteral("icode")), plainText(QStringLiteral("gcode")), plainText(QStringLiteral("m.code")),
                 plainText(QStringLiteral("m.igrp")));
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql);
        benchmark::DoNotOptimize(readAll(rs, 3));
        state.counters["rows"] = double(rs.recordCount());
    }
}

void BM_StockMovementReport(benchmark::State& state)
{
    world();
    stockrep::SummParams p;
    p.store = "S1";
    p.from = QDate(2023, 4, 1);
    p.to = QDate(2030, 3, 31);
    gStoreGroup = "S1";
    for (auto _ : state)
        state.counters["rows"] = double(stockrep::runStockMovement(p).rows.size());
}

void BM_ExpiryReport(benchmark::State& state)
{
    world();
    valrep::ExpiryParams p;
    p.from = QDate(2000, 1, 1);
    p.to = QDate(2060, 1, 1);
    p.today = QDate(2024, 1, 1);
    for (auto _ : state)
        state.counters["rows"] = double(valrep::runExpiry(p).rows.size());
}

// The batches with stock left, with their receipt's expiry and rate, named
// and ordered by group, item and batch.
void BM_ExpiryBare(benchmark::State& state)
{
    world();
    const QString sql =
        QStringLiteral("select m.igrp, b.icode, m.name, b.batch, b.expiry, b.rate, b.bal from (select %1 as icode, %2 as batch, "
                       "min(case when tc = 'PU' then expdt end) as expiry, max(case when tc = 'PU' then mrp else 0 end) as rate, "
                       "sum(case when cancel = 'Y' then 0 when ri in ('R','S') then qty when ri = 'I' then -qty else 0 end) "
                       "as bal from StoreBillTr group by %1, %2) b left outer join MediMast m on %3 = b.icode "
                       "where b.bal > 0 order by %4, b.icode, b.batch")
            .arg(plainText(QStringLiteral("icode")), plainText(QStringLiteral("codefld1")), plainText(QStringLiteral("m.code")),
                 plainText(QStringLiteral("m.igrp")));
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql);
        benchmark::DoNotOptimize(readAll(rs, 6));
        state.counters["rows"] = double(rs.recordCount());
    }
}

// The same batches with every figure the report shows beside them: the
// group's name, the master rate, the highest and lowest supplier, our
// receipt number and the supplier's bill number from the receipt's header.
void BM_ExpiryBareAllColumns(benchmark::State& state)
{
    world();
    const QString pu = QStringLiteral("t.tc = 'PU'");
    const QString sql =
        QStringLiteral("select m.igrp, g.name, b.icode, m.name, b.batch, b.expiry, b.rate, m.rate, b.bal, b.vendor, "
                       "b.minvendor, b.ourbillno, b.partybillno from (select %1 as icode, %2 as batch, "
                       "min(case when %6 then t.expdt end) as expiry, max(case when %6 then t.mrp else 0 end) as rate, "
                       "sum(case when t.cancel = 'Y' then 0 when t.ri in ('R','S') then t.qty when t.ri = 'I' then -t.qty "
                       "else 0 end) as bal, max(case when %6 then t.acode else '' end) as vendor, "
                       "min(case when %6 then t.acode end) as minvendor, max(case when %6 then t.billno else '' end) "
                       "as ourbillno, max(case when %6 then %7 else '' end) as partybillno from StoreBillTr t %8"
                       "group by %1, %2) b left outer join MediMast m on %3 = b.icode "
                       "left outer join (select code, max(name) as name from igroup group by code) g on %5 = %4 "
                       "where b.bal > 0 order by %4, b.icode, b.batch")
            .arg(plainText(QStringLiteral("t.icode")), plainText(QStringLiteral("t.codefld1")),
                 plainText(QStringLiteral("m.code")), plainText(QStringLiteral("m.igrp")), plainText(QStringLiteral("g.code")),
                 pu,
                 // The receipt's header: found by its key on SQLite, hashed on PostgreSQL.
                 postgres() ? QStringLiteral("h.pbillno")
                            : QStringLiteral("(select h.pbillno from StoreBill h where h.billno = t.billno)"),
                 postgres() ? QStringLiteral("left outer join StoreBill h on h.billno::text = t.billno::text and %1 ").arg(pu)
                            : QString());
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql);
        benchmark::DoNotOptimize(readAll(rs, 8));
        state.counters["rows"] = double(rs.recordCount());
    }
}

BENCHMARK(BM_StockInHandReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockInHandBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockMovementReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpiryBareAllColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
