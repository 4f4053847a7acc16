// Paging through a 10,000-row graphic report with groups and totals: the
// first page laid out and drawn, then each next page; the memory held after
// the last page against that after the tenth.
#include "bench_session.h"

#include "common/globals.h"
#include "platform/db/Recordset.h"
#include "reports/graphic/GraphicReport.h"
#include "reports/graphic/testform.h"

#include <QFile>
#include <QImage>
#include <chrono>

namespace {

// Builds its table once, then has each iteration open a fresh recordset and report and walk the
// pages in order until the report can reach no further. Page times are taken by hand with a steady
// clock, apart from the benchmark's own timing. The results are overwritten on every pass, so the
// counters show the last iteration alone.
constexpr int kRows = 10000;

// Takes the second field of statm, the resident page count, at 4096 bytes a page: 25600 pages give
// 100 MB. Where the file can't be opened it gives 0.
double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toDouble() * 4096 / (1 << 20);
}

void BM_GraphicReportPaging(benchmark::State& state)
{
    vqbench::BenchSession s;
    common::initPrinterCodes();
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("create table grbench (sno integer, store varchar(10), dept varchar(10), "
                             "item varchar(60), qty decimal(12,2), amt decimal(14,2))"));
    // One transaction around all the inserts spares a commit for each row.
    c.beginTrans();
    // Stores change every 1000 rows and departments every 250, so row 2600 is in ST02 and D10, and
    // the table holds 40 departments.
    for (int i = 0; i < kRows; ++i)
        c.execute(QStringLiteral("insert into grbench values (?,?,?,?,?,?)"),
                  {i, QStringLiteral("ST%1").arg(i / 1000, 2, 10, QLatin1Char('0')),
                   QStringLiteral("D%1").arg(i / 250), QStringLiteral("ITEM NUMBER %1 OF THE STORE").arg(i),
                   (i % 13) + 1, (i % 101) * 2.5});
    c.commitTrans();
    reports::ColumnList cols;
    reports::PrintColumnOptions total;
    total.total = true;
    common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral("(SNO)"), 6);
    common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("item"), 30);
    common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), 8, total);
    // Set only after the Qty column has been added, so the store field goes with Amount alone.
    total.grpfl = QStringLiteral("store");
    common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, total);
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Stock Statement");
    def.group = QStringLiteral("dept");
    const double scale = 96.0 / 1440;
    double firstMs = 0, worstNextMs = 0, sumNextMs = 0, growth = 0;
    int pages = 0;
    for (auto _ : state) {
        // Ordering by sno keeps each department's rows together. The query is opened before the
        // clock starts, so first_page_ms leaves it out.
        auto rs = std::make_shared<db::Recordset>(c.openRecordset(QStringLiteral("select * from grbench order by sno")));
        auto t0 = std::chrono::steady_clock::now();
        graphic::GraphicReport report(cols, rs, def);
        graphic::Page page = report.layout(0);
        QImage img = graphic::renderPage(page, scale);
        auto t1 = std::chrono::steady_clock::now();
        firstMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        double atTenth = 0;
        worstNextMs = 0;
        sumNextMs = 0;
        int i = 0;
        // Runs outside the a to b interval, so its cost counts in the iteration's time but not in
        // the page figures.
        while (report.reach(i + 1)) {
            ++i;
            auto a = std::chrono::steady_clock::now();
            page = report.layout(i);
            img = graphic::renderPage(page, scale);
            auto b = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(b - a).count();
            worstNextMs = std::max(worstNextMs, ms);
            sumNextMs += ms;
            if (i == 10)
                atTenth = residentMB();
        }
        pages = i + 1;
        // Read while the report, its recordset and the last image are still alive, so what they
        // hold is counted.
        growth = residentMB() - atTenth;
    }
    state.counters["pages"] = pages;
    state.counters["first_page_ms"] = firstMs;
    state.counters["worst_next_page_ms"] = worstNextMs;
    // The first page is timed apart, hence one fewer; a single-page report gives 0 instead of
    // dividing by zero.
    state.counters["mean_next_page_ms"] = pages > 1 ? sumNextMs / (pages - 1) : 0;
    state.counters["rss_growth_after_page10_MB"] = growth;
}

BENCHMARK(BM_GraphicReportPaging)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
