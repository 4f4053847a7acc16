// How long an approved 50-line purchase order takes to load and to save
// again after a change (no approval path, so it is approved in the same
// transaction). The order tables hold 200 other orders.
// Runs on the engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "bench_session.h"

#include "common/tablebuilder.h"
#include "documents/orderedit/approvedorder.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QSet>
#include <benchmark/benchmark.h>
#include "bench_main.h"

namespace {

// Builds the tables and fills in the master rows and the older orders. The item, supplier and
// store codes written here are the ones the order lines use.
void buildOrders(db::Connection& c)
{
    // Names are in capitals because each step's table is upper-cased before the lookup. A table
    // with several schema steps gets them all, in the order schemaSteps lists them.
    static const QSet<QString> wanted = {"ORDERM",        "ORDERTR",        "DOCORDER",       "DOCORDERTR",
                                         "ORDERHD",       "STORE_APPROVAL", "STORE_APPDEPTR", "USERINROLE",
                                         "ROLEMASTER",    "MEDIMAST",       "VQSTORE",        "CLIENT",
                                         "STORE_APPTYPE", "ACCOUNTS",       "STOREBILLTR",    "VQSTORE_SBILLDOC",
                                         "VQSTORE_SBILLDOCTR"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name.toUpper() == QLatin1String("COUNTER") || t.name.toUpper() == QLatin1String("COUNTERDETAIL"))
            common::createOrAlterTable(t.columns, t.name);
    c.execute("insert into VqStore (code, name, PO) values ('S1', 'Main store', 'POR')");
    c.execute("insert into CLIENT (code, name, balance) values ('SUPP', 'Supplier', 0)");
    vqbench::insertRows(c, "insert into MediMast (code, name, igrp, unit, prate, rate) values ", 500, [](int i) {
        return QStringLiteral("('M%1', 'ITEM %1', 'G1', 'TAB', 10, 12)").arg(i, 4, 10, QLatin1Char('0'));
    });
    // The amount of 2500 matches the lines inserted next: 50 lines of 5 at 10 each.
    vqbench::insertRows(c, "insert into OrderM (billno, tc, acode, gcode, amt, ramt) values ", 200, [](int i) {
        return QStringLiteral("('OLD%1', 'PE', 'SUPP', 'S1', 2500, 2500)").arg(i, 7, 10, QLatin1Char('0'));
    });
    vqbench::insertRows(c, "insert into Ordertr (billno, tc, sno, icode, qty, rate, amt, acode, gcode) values ", 10000,
                        [](int i) {
                            return QStringLiteral("('OLD%1', 'PE', %2, 'M%3', 5, 10, 50, 'SUPP', 'S1')")
                                .arg(i / 50, 7, 10, QLatin1Char('0'))
                                .arg(i % 50 + 1)
                                .arg(i % 500, 4, 10, QLatin1Char('0'));
                        });
}

// Leaves billNo unset; the benchmark reads it from the document after the first save.
indents::OrderDoc fiftyLines()
{
    indents::OrderDoc d;
    d.date = QDate(2024, 5, 7);
    d.deliver = QDate(2024, 5, 20);
    d.acode = "SUPP";
    d.name = "Supplier";
    for (int i = 0; i < 50; ++i) {
        indents::OrderLine l;
        // A step of 9 keeps the fifty items distinct and within the 500 inserted: the last is 49 *
        // 9 = 441, M0441.
        l.icode = QStringLiteral("M%1").arg(i * 9, 4, 10, QLatin1Char('0'));
        l.qty = 10;
        l.rate = 10;
        d.lines << l;
    }
    return d;
}

// One order is saved before timing starts, then each iteration loads it, changes a quantity and
// saves it again. Both the load and the save are timed.
void BM_LoadAndSaveApprovedOrder50Lines(benchmark::State& state)
{
    // The session comes first, as buildOrders dereferences gDbConnection.
    vqbench::BenchSession s;
    gUserRole = "MANAGER";
    buildOrders(*gDbConnection);
    indents::OrderDoc first = fiftyLines();
    // This save must succeed before the loop, which loads by first.billNo; on failure the function
    // returns with nothing measured.
    if (indents::saveOrder(first, true, 2).result != indents::SaveResult::Saved) {
        state.SkipWithError("the order was not saved");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        std::optional<indents::OrderDoc> d = orderedit::loadApprovedOrder(first.billNo);
        if (!d) {
            state.SkipWithError("the order was not loaded");
            break;
        }
        // The quantity runs 12, 13, 14, 15, 11 and round again, so it differs from the one saved
        // just before, and from the initial 10. Every save therefore carries a real change.
        d->lines[0].qty = 11 + (++round % 5);
        if (orderedit::saveApprovedOrder(*d, 2).result != indents::SaveResult::Saved) {
            state.SkipWithError("the order was not saved again");
            break;
        }
    }
    state.SetLabel(vqtest::kind().toStdString());
}
// The iteration count is left to the library, which may call the function several times to reach
// two seconds; the setup is then repeated each time.
BENCHMARK(BM_LoadAndSaveApprovedOrder50Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
