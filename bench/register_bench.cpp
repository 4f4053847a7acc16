// The purchase register of one month of the busiest store over the
// hospital-shaped ledger (bench_ledger.h: a million lines of every document
// kind, a header per document), beside the bare SQL that selects and orders
// the same rows; and the window's first screen after "Show". Runs on the
// engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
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
#include "bench_ledger.h"
#include "bench_tables.h"

namespace {

struct RegLedger {
    vqbench::BenchSession session;

    RegLedger()
    {
        gStoreGroup = "S1";
        vqbench::createStockTables();
        namespace s = first::schema;
        common::createOrAlterTable(s::columns_tagmemo_1(), "tagmemo");
        common::createOrAlterTable(s::columns_cstheadfoot_1(), "cstheadfoot");
        registers::ensureRegisterTables();
        db::Connection& c = *gDbConnection;
        // The suppliers and departments the documents name.
        vqbench::insertRows(c, "insert into CLIENT (code, name) values ", 240, [](int i) {
            return i < 200 ? QStringLiteral("('V%1', 'SUPPLIER %1')").arg(i)
                           : QStringLiteral("('D%1', 'DEPARTMENT %1')").arg(i - 200);
        });
        vqbench::fillHospitalLedger(c);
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
    p.store = "S1";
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
            {"PU", "S1", QDateTime(QDate(2023, 8, 1), QTime(0, 0)), QDateTime(QDate(2023, 9, 1), QTime(0, 0))});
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
