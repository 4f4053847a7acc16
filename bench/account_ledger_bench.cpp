// The monthly ledger of one account with 200,000 voucher lines (three years,
// beside 100,000 lines of other accounts), each beside the bare SQL
// aggregate of the same figures on the same engine; and the account ledger
// window of a supplier with 200,000 lines in one year on a voucher table
// shaped like a store's (below), its first screen and its whole year beside
// the bare SQL of the same rows. Runs on the engine of VQ_TEST_DB like the
// tests (SQLite unless told otherwise); VQ_BENCH_LINES changes the number of
// the supplier's lines (the other parties' lines and the bills in step).
#include "TestEnv.h"

#include "accounts/ledger.h"
#include "accounts/ledgerview.h"
#include "accounts/mdledger.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "startup/keys_triggers.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QCoreApplication>
#include <QDialog>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>
#include "bench_main.h"
#include "bench_session.h"

namespace {

constexpr int kAccountLines = 200000;
constexpr int kOtherLines = 100000;

struct Vouchers {
    vqbench::BenchSession session;

    Vouchers()
    {
        common::createOrAlterTable(first::schema::columns_accounts_1(), "accounts");
        db::Connection& c = *gDbConnection;
        const QDateTime start(QDate(2022, 4, 1), QTime(9, 0));
        auto line = [&](int i, const char* account) {
            // About 180 lines a day over three years; one in three a credit.
            const QDateTime when = start.addSecs(qint64(i) * 480);
            return QStringLiteral("('%1','%2','%3',%4,'%5','V%6','JV','Y')")
                .arg(i % 3 == 0 ? "C" : "D", QString::fromLatin1(account), QStringLiteral("B%1").arg(i % 5000))
                .arg(10 + i % 997)
                .arg(when.toString("yyyy-MM-dd HH:mm:ss"))
                .arg(i);
        };
        const QString head = "insert into accounts (drcr, acode, billno, amt, vdate, vcode, tc, active) values ";
        vqbench::insertRows(c, head, kAccountLines, [&](int i) { return line(i, "PARTY"); });
        vqbench::insertRows(c, head, kOtherLines, [&](int i) { return line(i * 3, i % 2 ? "CASH" : "SALES"); });
        c.execute("create index ix_bench_accounts_acode on accounts (acode, vdate)");
        if (vqtest::onPostgres())
            c.execute("analyze accounts");
    }
};

std::unique_ptr<Vouchers> gVouchers;

void dropSupplierYear();

Vouchers& vouchers()
{
    dropSupplierYear();
    if (!gVouchers)
        gVouchers = std::make_unique<Vouchers>();
    return *gVouchers;
}

// The ledger's monthly statement (one row per month number).
void BM_MonthlyLedgerStatement(benchmark::State& state)
{
    vouchers();
    for (auto _ : state) {
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", QString(), true, false,
                                  false, 0);
        state.counters["rows"] = rs.recordCount();
    }
}

// The monthly ledger window's figures: the account's lines summed by month of each year.
void BM_MonthlyLedgerView(benchmark::State& state)
{
    vouchers();
    for (auto _ : state)
        state.counters["rows"] =
            double(cmnform::ledgerPeriodsOf("PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), {}, true, 0).size());
}

// The same figures walked from the ledger's lines, as the window does when
// it is handed the ledger's recordset.
void BM_MonthlyLedgerWalk(benchmark::State& state)
{
    vouchers();
    for (auto _ : state) {
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", QString(), false, false,
                                  true, 0);
        state.counters["rows"] = double(cmnform::ledgerPeriods(rs, true, 0).size());
    }
}

// The same sums as one hand-written aggregate by year and month, read row by row.
void BM_MonthlyLedgerBareSql(benchmark::State& state)
{
    vouchers();
    const QString ym = vqtest::onPostgres() ? "to_char(vdate, 'YYYYMM')" : "strftime('%Y%m', vdate)";
    const QString sql = "select " + ym + ", sum(case when drcr = 'D' then amt else 0 end), "
                        "sum(case when drcr = 'D' then 0 else amt end) from accounts where acode = ? "
                        "group by " + ym + " order by 1";
    for (auto _ : state) {
        db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                                        {QStringLiteral("PARTY")});
        double sum = 0;
        int rows = 0;
        for (; !rs.eof(); rs.moveNext(), ++rows)
            sum += rs.value(1).toDouble() - rs.value(2).toDouble();
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = rows;
    }
}

// A supplier's year as a store's books hold it: 200,000 lines of the
// supplier in one year, each the supplier's side of a two-line voucher
// (goods receipts credited, returns, payments by cheque from the bank and
// journals debited), their counter lines on the purchase, return and bank
// accounts, 300,000 lines of 2,000 other parties beside them, narrations,
// the party's invoice numbers of a tenth of the receipts in bill, and only
// the indexes the program's bootstrap makes (with the bills' number key).
struct SupplierYear {
    vqbench::BenchSession session;
    const int kSupplierLines = supplierLines();
    const int kOtherPartyLines = kSupplierLines / 2 * 3;

    SupplierYear()
    {
        using namespace first::schema;
        common::createOrAlterTable(columns_accounts_1(), "accounts");
        common::createOrAlterTable(columns_CLIENT_1(), "CLIENT");
        common::createOrAlterTable(columns_tagmemo_1(), "tagmemo");
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("bill"))
                common::createOrAlterTable(t.columns, t.name);
        db::Connection& c = *gDbConnection;
        c.execute("insert into CLIENT (code, name, grp, sgrp) values ('SUPP', 'Medi Suppliers', 'CREDITOR', "
                  "'CREDITOR'), ('PURC', 'Purchases', 'PURCHASE', 'PURCHASE'), ('PURCRETU', 'Purchase Returns', "
                  "'PURCHASE', 'PURCRETU'), ('BANK', 'State Bank', 'BANK', 'BANK')");
        vqbench::insertRows(c, "insert into CLIENT (code, name, grp, sgrp) values ", kParties, [](int p) {
            return QStringLiteral("('P%1','Party %1','DEBTOR','DEBTOR')").arg(p, 4, 10, QLatin1Char('0'));
        });
        const QDateTime start(QDate(2024, 4, 1), QTime(0, 0));
        const QString head = "insert into accounts (drcr, acode, cacode, billno, amt, vdate, vcode, tc, active, narr, "
                             "narr2, chqno, chqdt, bank) values ";
        // Voucher v: its kind by v % 20 (14 receipts, 2 returns, 3 payments,
        // 1 journal); line 2v is the supplier's side, 2v + 1 the counter.
        auto supplierLine = [&](int i) {
            const int v = i / 2;
            const bool own = i % 2 == 0;
            const int kind = v % 20;
            const char* tc = kind < 14 ? "PU" : kind < 16 ? "PR" : kind < 19 ? "BP" : "JV";
            const char* counter = kind < 14 ? "PURC" : kind < 16 ? "PURCRETU" : kind < 19 ? "BANK" : "PURC";
            const bool supplierCredited = kind < 14;
            const bool credit = own == supplierCredited;
            const QString bill = QStringLiteral("%1%2").arg(QLatin1String(tc)).arg(v, 7, 10, QLatin1Char('0'));
            const bool cheque = kind >= 16 && kind < 19;
            const QDateTime when = start.addSecs(qint64(v) * 157 * 200000 / kSupplierLines);
            return QStringLiteral("('%1','%2','%3','%4',%5,'%6','V%7','%8','Y','%9','%10','%11',%12,'%13')")
                .arg(credit ? "C" : "D", own ? "SUPP" : counter, own ? counter : "SUPP", bill)
                .arg(50 + (v * 37) % 9950)
                .arg(when.toString("yyyy-MM-dd HH:mm:ss"))
                .arg(v)
                .arg(QLatin1String(tc),
                     kind < 14 ? QStringLiteral("Goods received against order PO%1").arg(v % 900)
                               : QStringLiteral("Voucher %1").arg(v),
                     own ? QLatin1String(counter) : QLatin1String("SUPP"), cheque ? QStringLiteral("%1").arg(100000 + v)
                                                                                  : QString())
                .arg(cheque ? "'" + when.toString("yyyy-MM-dd") + "'" : QStringLiteral("null"))
                .arg(cheque ? "State Bank" : "");
        };
        vqbench::insertRows(c, head, 2 * kSupplierLines, supplierLine);
        vqbench::insertRows(c, head, kOtherPartyLines, [&](int i) {
            const QDateTime when = start.addSecs(qint64(i) * 105 * 300000 / kOtherPartyLines);
            return QStringLiteral("('%1','P%2','CASH','S%3',%4,'%5','W%6','SA','Y','Sale','CASH','',null,'')")
                .arg(i % 2 ? "C" : "D")
                .arg(i % kParties, 4, 10, QLatin1Char('0'))
                .arg(i / 2)
                .arg(20 + i % 500)
                .arg(when.toString("yyyy-MM-dd HH:mm:ss"))
                .arg(i / 2);
        });
        vqbench::insertRows(c, "insert into bill (billno, tc, pbillno, acode) values ", kSupplierLines / 20,
                            [](int b) {
                                const int v = b * 20;   // receipts only
                                return QStringLiteral("('PU%1','PU','INV-%2','SUPP')")
                                    .arg(v, 7, 10, QLatin1Char('0'))
                                    .arg(v);
                            });
        first::createStockIndexes();
        first::ensurePendingDocKey(c);
        if (vqtest::onPostgres())
            c.execute("analyze");
    }

    static int supplierLines()
    {
        const int n = qEnvironmentVariableIntValue("VQ_BENCH_LINES");
        return n > 0 ? n : 200000;
    }
    static constexpr int kParties = 2000;
};

std::unique_ptr<SupplierYear> gSupplierYear;

void dropSupplierYear()
{
    gSupplierYear.reset();
}

SupplierYear& supplierYear()
{
    gVouchers.reset();
    if (!gSupplierYear)
        gSupplierYear = std::make_unique<SupplierYear>();
    return *gSupplierYear;
}

cmnform::Ledger* supplierLedger()
{
    auto* f = new cmnform::Ledger;
    f->ACCNO = "SUPP";
    f->fDate = "01/Apr/2024";
    f->tDate = "31/Mar/2025";
    return f;
}

// Show: the window up with its first screen of rows; the rest follows once
// the window is up.
void BM_SupplierLedgerFirstScreen(benchmark::State& state)
{
    supplierYear();
    for (auto _ : state) {
        cmnform::Ledger* f = supplierLedger();
        f->show();
        state.PauseTiming();
        state.counters["rows"] = f->MSHFlexGrid1->rows() - 1;
        delete f;
        state.ResumeTiming();
    }
}

// The whole year in the grid with its running balance, totals and closing
// balance. A progress window that shows is waited out, as a clerk does.
void BM_SupplierLedgerWhole(benchmark::State& state)
{
    SupplierYear& year = supplierYear();
    for (auto _ : state) {
        year.session.dialogs->onModal(QStringLiteral("frmLongReport"), [](QDialog* d) {
            while (d->result() != QDialog::Accepted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return d->result();
        });
        cmnform::Ledger* f = supplierLedger();
        f->show();
        f->finishLoad();
        state.counters["rows"] = f->MSHFlexGrid1->rows() - 1;
        benchmark::DoNotOptimize(f->closingBalance());
        state.PauseTiming();
        year.session.dialogs->clearRecords();
        delete f;
        state.ResumeTiming();
    }
}

// The same rows with every column the window holds, and the party's bill
// number of the receipts that have one, read by the engine's own query
// object front to back in the ledger's order with the running balance kept:
// the least a reader of these rows can do. The bills are met by a plain join
// (on PostgreSQL of plain text keys).
void BM_SupplierLedgerBareSql(benchmark::State& state)
{
    supplierYear();
    const QString key = vqtest::onPostgres() ? QStringLiteral("::text") : QString();
    const QString sql = "select a.vdate, a.narr2, a.narr, a.vcode, a.tc, a.cacode, a.billno, a.amt, a.drcr, a.chqno, "
                        "a.chqdt, a.bank, a.refno, a.rectno, a.grp, a.sgrp, a.acode, a.active, p.pbillno from accounts a "
                        "left join bill p on p.billno" + key + " = a.billno" + key + " and p.tc" + key + " = a.tc" + key
                        + " and p.tc in ('SR','PU') and p.pbillno is not null where a.acode = 'SUPP' and a.vdate >= "
                        "'2024-04-01 00:00:00' and a.vdate < '2025-04-01 00:00:00' order by a.vdate, a.billno, "
                        "a.vcode, a.tc";
    for (auto _ : state) {
        QSqlQuery q(gDbConnection->database());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            state.SkipWithError(q.lastError().text().toUtf8().constData());
        double balance = 0;
        int rows = 0;
        QVariant v[19];
        for (; q.next(); ++rows) {
            for (int i = 0; i < 19; ++i)
                v[i] = q.value(i);
            balance += v[8].toString() == QLatin1String("D") ? v[7].toDouble() : -v[7].toDouble();
        }
        benchmark::DoNotOptimize(balance);
        state.counters["rows"] = rows;
    }
}

BENCHMARK(BM_MonthlyLedgerStatement)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MonthlyLedgerView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MonthlyLedgerWalk)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MonthlyLedgerBareSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SupplierLedgerBareSql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SupplierLedgerFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SupplierLedgerWhole)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv, [] {
        if (gDbConnection)
            gDbConnection->close();
        gDbConnection.reset();
        gVouchers.reset();
        gSupplierYear.reset();
        common::resetGlobals();
    });
}
