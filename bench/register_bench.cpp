// The store register of one month of one store over a ledger of 1,000,000
// StoreBillTr lines (20,000 items, 5 stores), beside the bare SQL that selects
// and orders the same rows; and the window's first screen after "Show". Runs
// on the engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/registers/RegisterCore.h"
#include "reports/registers/salreg.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"
#include "bench_tables.h"

namespace {

struct RegLedger {
    vqbench::BenchSession session;

    RegLedger()
    {
        gStoreGroup = "S3";
        vqbench::createStockTables();
        namespace s = first::schema;
        common::createOrAlterTable(s::columns_tagmemo_1(), "tagmemo");
        common::createOrAlterTable(s::columns_cstheadfoot_1(), "cstheadfoot");
        registers::ensureRegisterTables();
        db::Connection& c = *gDbConnection;
        const db::Connection::LongRun longRun(c);   // the fill and its statistics take minutes
        c.setCommandTimeout(0);
        vqbench::fillStockLedger(c, false);
        c.execute("insert into CLIENT (code, name) values ('SUP1', 'SUPPLIER ONE')");
        // One header per receipt, as the documents write them (lines i of
        // bill B<i/10>, receipts where i % 3 != 2, store by blocks of 20,000).
        vqbench::insertRows(c, "insert into StoreBill (billno, tc, gcode, acode, amt, ramt) values ",
                            vqbench::benchLines() / 10, [](int b) {
                                int amt = 0;
                                for (int i = b * 10; i < b * 10 + 10; ++i)
                                    if (i % 3 != 2)
                                        amt += (1 + i % 7) * (1 + i % 13);
                                return QStringLiteral("('B%1','PU','S%2','SUP1',%3,%3)")
                                    .arg(b)
                                    .arg((b * 10 / 20000) % 5 + 1)
                                    .arg(amt);
                            });
        c.execute("analyze StoreBill");
    }
};

std::unique_ptr<RegLedger> gLedger;

RegLedger& ledger()
{
    if (!gLedger)
        gLedger = std::make_unique<RegLedger>();
    return *gLedger;
}

registers::StoreParams monthOfStore()
{
    registers::StoreParams p;
    p.tc = "PU";
    p.store = "S3";
    p.from = QDate(2023, 8, 1);
    p.to = QDate(2023, 8, 31);
    p.view = "DATE WISE";
    return p;
}

// The register's statement, its groups, totals and cell texts.
void BM_StoreRegisterMonth(benchmark::State& state)
{
    ledger();
    for (auto _ : state) {
        const registers::StoreResult r = registers::runStoreRegister(monthOfStore());
        state.counters["lines"] = double(r.lines);
        state.counters["rows"] = double(r.rows.size());
    }
}

// The bare SQL that selects and orders the same rows, read to the end.
void BM_BareSelectSameRows(benchmark::State& state)
{
    ledger();
    const QString sql = QStringLiteral(
        "select StoreBilltr.StoreDate, StoreBilltr.billno, MediMast.name, client.name, StoreBilltr.qty, "
        "StoreBilltr.rate, StoreBilltr.amt, StoreBilltr.icode, StoreBill.amt, StoreBill.ramt from (StoreBill left "
        "outer join CLIENT on StoreBill.ACODE = CLIENT.CODE) inner join (StoreBilltr left outer join MediMast on "
        "StoreBilltr.ICODE = MediMast.CODE) on StoreBill.BILLNO = StoreBilltr.BILLNO and StoreBill.TC = StoreBilltr.TC "
        "where StoreBilltr.tc = ? and StoreBill.gcode = ? and StoreBilltr.storedate >= ? and StoreBilltr.storedate < ? "
        "order by StoreBilltr.StoreDate, StoreBilltr.billno");
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(
            sql, db::CursorType::Static, db::LockType::ReadOnly,
            {"PU", "S3", QDateTime(QDate(2023, 8, 1), QTime(0, 0)), QDateTime(QDate(2023, 9, 1), QTime(0, 0))});
        double sum = 0;
        for (; !rs.eof(); rs.moveNext())
            sum += rs.value(6).toDouble();
        benchmark::DoNotOptimize(sum);
        state.counters["lines"] = double(rs.recordCount());
    }
}

// "Show" in the window: layout, query and the filled grid on screen.
void BM_StoreRegisterFirstScreen(benchmark::State& state)
{
    ledger();
    auto* w = new salreg;
    w->setProperty("xxtc", QStringLiteral("PU"));
    w->show();
    w->fdate->setDate(QDate(2023, 8, 1));
    w->tdate->setDate(QDate(2023, 8, 31));
    for (auto _ : state) {
        w->Command1_Click();
        QApplication::processEvents();
        state.counters["gridrows"] = double(w->Fgrid->rows());
    }
    delete w;
}

BENCHMARK(BM_StoreRegisterMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSelectSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreRegisterFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gLedger);
}
