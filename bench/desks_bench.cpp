// Eight desks saving at once over the same popular items: the 50-line
// posting (its stock ledger rows, bill lines with the item balances and
// voucher in one transaction, each desk saving its own document again over
// itself) and the 10-line counter sale, on the hospital-shaped ledger (a
// million lines unless VQ_BENCH_LINES says) with the program's indexes and
// kept balances. The desks are copies of this program, each on its own
// connection, started together; each times its own saves. Reported: the
// slowest save of all the desks (the time), the median, and how many saves
// failed. Meant for PostgreSQL (VQ_TEST_DB=pgsql), where desks wait for
// each other's locks.
#include "../tests/documents/cashsale/cashsale_fixture.h"

#include "RaceProcess.h"
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "documents/cashsale/cashbill.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/billlines.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"
#include "posting/vouchers.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_ledger.h"
#include "bench_session.h"
#include "bench_tables.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDesks = 8;
constexpr int kSavesPerDesk = 12;

// The 50 lines of a desk's document: popular items, each with thousands
// of lines in the store, from batches received once for every desk.
ItemLines postingLines(const QString& billNo, const QString& tc, const QString& ri)
{
    ItemLines doc;
    for (int i = 0; i < 50; ++i) {
        itemtr l;
        l.billno = billNo;
        l.tc = tc;
        l.ri = ri;
        l.acode = "PARTY";
        l.Icode = QStringLiteral("I%1").arg(i % 20 * 3, 5, 10, QLatin1Char('0'));
        l.desc = QStringLiteral("Item line %1").arg(i);
        l.gcode = QStringLiteral("S1");
        l.codefld1 = QStringLiteral("SB%1").arg(i);
        l.QTY = ri == QLatin1String("R") ? 100000 : 1;
        l.Rate = 12.5;
        l.amt = l.QTY * l.Rate;
        l.idate = QDateTime(QDate(2024, ri == QLatin1String("R") ? 3 : 4, 1), QTime(0, 0));
        l.ExpiryDt = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        doc << l;
    }
    return doc;
}

void savePosting(int desk)
{
    const QString bill = QStringLiteral("SI%1").arg(desk, 7, 10, QLatin1Char('0'));
    ItemLines doc = postingLines(bill, "SI", "I");
    double total = 0;
    for (const itemtr& l : doc)
        total += l.amt;
    db::Transaction tx(*gDbConnection);
    QString tc;
    vqCOMMON::postItemVoucher(doc, tc);
    common::saveBillLines(doc, {}, tc);
    voucher d, c;
    d.vcode = c.vcode = QStringLiteral("SI%1").arg(desk);
    d.tc = c.tc = "SI";
    d.billno = c.billno = bill;
    d.vdate = c.vdate = "01/04/2024";
    d.drcr = "D";
    d.acode = "PARTY";
    c.drcr = "C";
    c.acode = "SALES";
    d.amt = c.amt = total;
    VoucherLines v{d, c};
    common::saveVouchers(v, {}, bill, "SI");
    tx.commit();
}

bool saveCashSale()
{
    cashsale::SaleBill bill;
    bill.ledger = "CASH";
    bill.saleAc = "SALES";
    bill.refNo = "V100";
    bill.pcode = "P1";
    bill.taxHead = "VAT5";
    bill.date = QDateTime(QDate::currentDate(), QTime(10, 0));
    for (int i = 0; i < 10; ++i) {
        cashsale::SaleLine l;
        l.item = i % 2 ? "I00001" : "I00002";
        l.isBatch = i % 2;
        l.batch = l.isBatch ? "CB1" : "";
        l.expiry = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
        l.qty = 1;
        l.rate = 10.25 + i;
        l.taxp = 5;
        bill.lines << l;
    }
    return cashsale::saveBill(bill);
}

// In a desk's copy: its saves, each timed; prints SAVE <ms> or FAILED.
int runDesk()
{
    vqtest::settleEnvironment();
    int argc = 1;
    char name[] = "desk";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbConnection->setCommandTimeout(0);
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    const int desk = qEnvironmentVariable("VQ_RACE_INDEX").toInt();
    gUserName = QStringLiteral("desk%1").arg(desk);
    ui::ScriptedDialogsScope dialogs;
    const bool posting = qEnvironmentVariable("VQ_DESKS_BENCH") == QLatin1String("posting");
    vqtest::announceReadyAndWaitForGo();
    for (int i = 0; i < kSavesPerDesk; ++i) {
        QElapsedTimer t;
        t.start();
        bool ok = true;
        try {
            if (posting)
                savePosting(desk);
            else
                ok = saveCashSale();
        } catch (const std::exception& e) {
            std::printf("FAILED %s\n", QString::fromLocal8Bit(e.what()).simplified().toLocal8Bit().constData());
            ok = false;
        }
        if (ok)
            std::printf("SAVE %.3f\n", double(t.nsecsElapsed()) / 1e6);
        else if (!posting)
            std::printf("FAILED %s\n", dialogs.script().messages().join(QLatin1Char('|')).simplified().toLocal8Bit().constData());
        std::fflush(stdout);
        dialogs.script().clearRecords();
    }
    gDbConnection->close();
    common::resetGlobals();
    return 0;
}

struct World {
    vqbench::BenchSession session;
    explicit World(bool posting)
    {
        db::Connection& c = *gDbConnection;
        using namespace first::schema;
        if (posting) {
            common::createOrAlterTable(columns_CLIENTLOCK_1(), "CLIENTLOCK");
            common::createOrAlterTable(columns_accounts_1(), "accounts");
            for (const first::StandaloneTable& t : first::standaloneTables())
                if (t.name == QLatin1String("billtr") || t.name == QLatin1String("item"))
                    common::createOrAlterTable(t.columns, t.name);
            vqbench::createStockTables();
            vqbench::fillHospitalLedger(c);
            vqbench::copyLedgerToBillLines(c);
            vqbench::fillVoucherLines(c);
            vqbench::analyzeFill(c);
            posting::repairStockBalances(c);
            for (const char* code : {"PARTY", "SALES"})
                c.execute("insert into CLIENT (code, name, balance) values (?, ?, 0)",
                          {QString::fromLatin1(code), QString::fromLatin1(code)});
            ItemLines receipt = postingLines("PU0000001", "PU", "R");
            db::Transaction tx(c);
            QString tc;
            vqCOMMON::postItemVoucher(receipt, tc);
            tx.commit();
            return;
        }
        cashsaletest::buildCashSaleTables();
        vqbench::createStockTables();
        vqbench::fillHospitalLedger(c);
        cashsaletest::fillCashSaleData(c);
        vqbench::fillVoucherLines(c);
        first::createStockIndexes();
        vqbench::analyzeFill(c);
        posting::repairStockBalances(c);
        c.execute("update MediMast set IsBatch = 1, unit = 'TAB', mrp = 50 where code = 'I00001'");
        c.execute("update MediMast set IsBatch = 0, unit = 'TAB', mrp = 20 where code = 'I00002'");
        ItemLines receipt;
        for (const char* item : {"I00001", "I00002"}) {
            itemtr t;
            t.billno = "GRNBENCH";
            t.tc = "PU";
            t.ri = "R";
            t.gcode = "S1";
            t.Icode = QString::fromLatin1(item);
            t.codefld1 = t.Icode == QLatin1String("I00001") ? "CB1" : "";
            t.QTY = 1000000;
            t.Rate = 10;
            t.amt = t.QTY * t.Rate;
            t.acode = "CASH";
            t.idate = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
            t.ExpiryDt = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
            receipt << t;
        }
        QString tc = "PU";
        vqCOMMON::postItemVoucher(receipt, tc, &c);
        vqbench::NoStatementLimit unlimited(c);
        c.execute("analyze");
    }
};

std::unique_ptr<World> gWorld;

void runDesks(benchmark::State& state, bool posting)
{
    gWorld.reset();
    gWorld = std::make_unique<World>(posting);
    for (auto _ : state) {
        QTemporaryDir dir;
        vqtest::RaceGroup group;
        if (!group.start(kDesks, gWorld->session.db.params(), dir.filePath("go"), QStringLiteral("desk"), [&](int) {
                QProcessEnvironment env;
                env.insert("VQ_DESKS_BENCH", posting ? "posting" : "cashsale");
                return env;
            })) {
            state.SkipWithError("a desk did not start");
            return;
        }
        QElapsedTimer wall;
        wall.start();
        (void)group.go();
        const bool ended = bool(group.finish());
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        QList<double> saves;
        for (const QString& s : group.linesAfter("SAVE"))
            saves << s.toDouble();
        std::sort(saves.begin(), saves.end());
        const qsizetype failed = group.linesAfter("FAILED").size();
        for (const QString& f : group.linesAfter("FAILED"))
            std::fprintf(stderr, "failed: %s\n", qPrintable(f));
        if (!ended || saves.isEmpty()) {
            state.SkipWithError("the desks did not end");
            return;
        }
        state.SetIterationTime(saves.last() / 1000);
        state.counters["slowest_ms"] = saves.last();
        state.counters["median_ms"] = saves.at(saves.size() / 2);
        state.counters["saves"] = double(saves.size());
        state.counters["failed"] = double(failed);
        state.counters["wall_ms"] = wallMs;
    }
    state.SetLabel(vqtest::kind().toStdString());
}

void BM_EightDesks50LinePosting(benchmark::State& state)
{
    runDesks(state, true);
}
void BM_EightDesksTenLineCashSale(benchmark::State& state)
{
    runDesks(state, false);
}
BENCHMARK(BM_EightDesks50LinePosting)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EightDesksTenLineCashSale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariable("VQ_DESKS_BENCH").isEmpty())
        return runDesk();
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
