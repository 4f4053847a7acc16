// A tabular report written to PDF: 100 and 1,000 pages of 6 columns with
// groups and totals (the recordset opened once; the timing is the report's
// walk, layout and file).
#include "bench_session.h"

#include "common/globals.h"
#include "platform/db/Recordset.h"
#include "prints/pdf/printReportWriter.h"
#include "reports/ReportServices.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Rows that fill about this many pages of the A4 layout.
constexpr int kRowsPerPage = 60;

void BM_PdfReport(benchmark::State& state)
{
    // A session for each page count: the create table below needs a database that has no pdfrep
    // yet.
    vqbench::BenchSession s;
    common::initPrinterCodes();
    // A hook that does nothing, so no work done through it enters the timing. It outlives this
    // function, hence the reset at the end.
    reports::setOpenDocumentHook([](const QString&) {});
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("create table pdfrep (sno integer, store varchar(10), item varchar(60), batch varchar(20), "
                             "qty decimal(12,2), amt decimal(14,2), expiry date)"));
    const int rows = int(state.range(0)) * kRowsPerPage;
    c.beginTrans();
    // Values follow from i alone, so each run prints the same report. Row 1234 gets store ST002,
    // batch B70, quantity 13 and amount 55. A store spans 500 rows, so 6,000 rows make 12 groups
    // and 60,000 make 120.
    for (int i = 0; i < rows; ++i)
        c.execute(QStringLiteral("insert into pdfrep values (?,?,?,?,?,?,?)"),
                  {i, QStringLiteral("ST%1").arg(i / 500, 3, 10, QLatin1Char('0')),
                   QStringLiteral("ITEM NUMBER %1 OF THE STORE").arg(i), QStringLiteral("B%1").arg(i % 97),
                   (i % 13) + 1, (i % 101) * 2.5, c.toBindValue(QDateTime(QDate(2027, 1, 1).addDays(i % 700), QTime()))});
    c.commitTrans();
    // Ordering by sno also keeps each store's rows together, as the store number is sno / 500.
    db::Recordset rs = c.openRecordset(QStringLiteral("select * from pdfrep order by sno"));
    reports::ColumnList cols;
    reports::PrintColumnOptions total;
    total.total = true;
    common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral("(SNO)"), 6);
    common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("item"), 30);
    common::addPrintColumn(cols, QStringLiteral("Batch"), QStringLiteral("batch"), 8);
    common::addPrintColumn(cols, QStringLiteral("Expiry"), QStringLiteral("expiry"), 11);
    common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), 8, total);
    // Set only after Qty was added, so of the two totalled columns just Amount is handed over with
    // the store as its group field; the order of these lines matters.
    total.grpfl = QStringLiteral("store");
    common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, total);
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Stock Statement");
    const QString file = s.home.file(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        // The report walks the recordset, so each pass must put it back on the first row.
        rs.moveFirst();
        if (common::printReportWriter(cols, rs, def, false, file).isEmpty())
            state.SkipWithError("the report was not written");
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = double(QFileInfo(file).size()) / (1 << 20);
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray all = f.readAll();
        // Reads the page total from the file itself, as 60 rows a page is only an estimate. The 7
        // skips "/Count ", and the cut at the carriage return leaves the digits: "/Count 100\r"
        // gives 100.
        const qsizetype at = all.lastIndexOf("/Count ");
        state.counters["pages"] = all.mid(at + 7, 12).split('\r').value(0).toInt();
    }
    reports::setOpenDocumentHook({});
}

// With the iterations fixed, the table is filled once per page count and the report written three
// times over the same file.
BENCHMARK(BM_PdfReport)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
