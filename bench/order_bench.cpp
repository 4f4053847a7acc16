// How long a 50-line order takes to save: header, lines and bill heads in
// one transaction, each iteration a new order under its own number. Runs on
// the engine of VQ_TEST_DB like the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "billing/billwriter.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <benchmark/benchmark.h>
#include "bench_main.h"

namespace {

// Writes through gDbConnection, so the caller has to set it first. The rows inserted here are the
// ones fiftyLineOrder refers to: items I0 to I19 and the client PARTY, with zero balances.
void buildOrderTables()
{
    using namespace first::schema;
    common::createOrAlterTable(columns_billhdma_1(), "billhdma");
    common::createOrAlterTable(columns_billhdma_2(), "billhdma");
    common::createOrAlterTable(columns_billhduse_1(), "billhduse");
    common::createOrAlterTable(columns_CLIENT_1(), "CLIENT");
    common::createOrAlterTable(columns_OrderM_1(), "OrderM");
    common::createOrAlterTable(columns_OrderM_2(), "orderm");
    common::createOrAlterTable(columns_orderhd_1(), "orderhd");
    common::createOrAlterTable(columns_Ordertr_1(), "Ordertr");
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name == QLatin1String("item"))
            common::createOrAlterTable(t.columns, t.name);
    for (int i = 0; i < 20; ++i)
        gDbConnection->execute("insert into item (code, name, grp, unit, balance) values (?, ?, 'G1', 'TAB', 0)",
                               {QStringLiteral("I%1").arg(i), QStringLiteral("I%1").arg(i)});
    gDbConnection->execute("insert into CLIENT (code, name, balance) values ('PARTY', 'Party', 0)");
}

// Only the bill number depends on n; nothing is written to the database here.
billing::BillDoc fiftyLineOrder(int n)
{
    billing::BillDoc d;
    d.tc = "SO";
    // Padded to six digits: n = 7 gives SO000007.
    d.billno = QStringLiteral("SO%1").arg(n, 6, 10, QLatin1Char('0'));
    d.acode = "PARTY";
    d.name = "Party";
    d.saleac = "SALES";
    d.date = QDate(2026, 4, 1);
    for (int i = 0; i < 50; ++i) {
        itemtr l;
        l.Icode = QStringLiteral("I%1").arg(i % 20);
        l.desc = QStringLiteral("Item line %1").arg(i);
        l.QTY = 1 + i;
        l.Rate = 12.5;
        l.amt = l.QTY * l.Rate;
        // Quantities 1 to 50 add up to 1275, which at 12.5 makes a gross of 15937.5.
        d.gtot += l.amt;
        d.lines << l;
    }
    // Both heads are shares of the finished gross, so they must follow the loop: the discount is
    // 1593.75 and the tax 796.875, the latter not reduced by the discount.
    billing::BillHeadRow disc{"DISC", "Discount", "N", "D", "DISCAC", true, {}, d.gtot / 10, 10};
    disc.valueText = QString::number(disc.amount);
    billing::BillHeadRow tax{"VAT", "Tax", "N", "C", "TAXAC", true, {}, d.gtot / 20, 5};
    tax.valueText = QString::number(tax.amount);
    d.heads << disc << tax;
    d.amt = d.gtot;
    // 15937.5 - 1593.75 + 796.875 = 15140.625.
    d.ramt = d.gtot - disc.amount + tax.amount;
    return d;
}

// Connecting and building the tables happen before the loop and are not timed; filling the BillDoc
// is inside it and counts.
void BM_SaveOrder50Lines(benchmark::State& state)
{
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    vqtest::TestDatabase db;
    common::resetGlobals();
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    gErrorLogFile = home.file("Error.txt");
    gUserName = "bench";
    gStoreGroup = "MAIN";
    buildOrderTables();
    // Raised before use, so the first order is number 1 and no number repeats within a run.
    int n = 0;
    for (auto _ : state) {
        billing::BillDoc d = fiftyLineOrder(++n);
        if (billing::writeBill(d) != billing::SaveResult::Saved)
            state.SkipWithError("the order was not saved");
    }
    state.SetLabel(vqtest::kind().toStdString());
    // The locals are destroyed only after the body ends, so the connection is closed while db and
    // home still exist.
    gDbConnection->close();
    common::resetGlobals();
}
BENCHMARK(BM_SaveOrder50Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
