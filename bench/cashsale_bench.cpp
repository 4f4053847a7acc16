// How long a 10-line counter sale takes to save: checks, number, header,
// stock lines and the year's voucher in one transaction. Runs on the engine
// of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "../tests/documents/cashsale/cashsale_fixture.h"

#include "TestEnv.h"
#include "common/globals.h"
#include "documents/cashsale/cashbill.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_session.h"

namespace {

void BM_SaveTenLineCashSale(benchmark::State& state)
{
    vqbench::BenchSession session;
    cashsaletest::buildCashSaleTables();
    cashsaletest::fillCashSaleData(*gDbConnection);
    // Enough stock for every round.
    gDbConnection->execute("update StoreBillTr set qty = 1000000 where tc = 'PU'");

    cashsale::SaleBill bill;
    bill.ledger = "CASH";
    bill.saleAc = "SALES";
    bill.refNo = "V100";
    bill.pcode = "P1";
    bill.taxHead = "VAT5";
    bill.date = QDateTime(QDate::currentDate(), QTime(10, 0));
    for (int i = 0; i < 10; ++i) {
        cashsale::SaleLine l;
        l.item = i % 2 ? "I1" : "N1";
        l.isBatch = i % 2;
        l.batch = l.isBatch ? "B1" : "";
        l.expiry = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
        l.qty = 1;
        l.rate = 10.25 + i;
        l.taxp = 5;
        bill.lines << l;
    }
    for (auto _ : state) {
        cashsale::SaleBill b = bill;
        if (!cashsale::saveBill(b))
            state.SkipWithError("save refused");
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_SaveTenLineCashSale)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
