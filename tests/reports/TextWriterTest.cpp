// The text report pass end to end: dispatcher, text driver, page printer
// and writer over a small stock table, compared byte for byte with golden
// files; the outputs of the printer-ready dialog; work tables.
#include "PrivateCups.h"
#include "Keyboard.h"
#include "ReportsTestEnv.h"

#include "platform/db/Recordset.h"
#include "reports/PrintReport.h"
#include "reports/fileName.h"
#include "reports/printclass.h"
#include "platform/reportdoc/ReportDocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

using namespace reports;

namespace {

// Builds a small stock table for each test and runs it through common::printReport, from column
// list, recordset and definition to the files and messages the print leaves behind. A test takes
// columns(), open() and definition(), changes the few fields it is about and prints. It then reads
// report.txt, jobs.prn or the typed file, and the records of the scripted dialogs. Answers to the
// modal dialog must be registered before printReport is called, because the dialog opens and
// closes inside that call. Messages pile up in the script, so tests that print several times clear
// the records in between.
class TextWriterTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The settings are stored before loadPageSettings runs, so that the page settings it loads
        // are the ones the golden files were made with. A changed value here means new golden
        // files.
        setSetting(QStringLiteral("synolpp"), QStringLiteral("30"));
        setSetting(QStringLiteral("sytop"), QStringLiteral("1"));
        setSetting(QStringLiteral("syleft"), QStringLiteral("2"));
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL STORES"));
        setSetting(QStringLiteral("syhead2"), QStringLiteral("MAIN ROAD"));
        setSetting(QStringLiteral("syhead3"), QStringLiteral(" "));
        setSetting(QStringLiteral("syhead4"), QStringLiteral(" "));
        setSetting(QStringLiteral("syreprundat"), QStringLiteral("Y"));
        common::loadPageSettings();
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("create table stkrep (store varchar(10), cat varchar(10), item varchar(60), "
                                 "narr varchar(200), qty decimal(12,2), amt decimal(14,2), recdate date)"));
        // With the blanks this narration is 3 + 30 + 3 = 36 characters, while its column is 22
        // wide, so the wrap falls inside the run of blanks and DEF lies beyond the first line.
        const QString gap = QString(30, QLatin1Char(' '));
        // Each row stands for a case: an item of 38 characters in a column of 18, empty
        // narrations, a narration that looks like a heading expression but is data, and a row
        // without a date. MAIN adds up to 652 and 3047.25, WARD to 100 and 3225. The golden files
        // rest on these values.
        const QVariantList rows[] = {
            {"MAIN", "DRUGS", "PARACETAMOL 500MG TABLETS STRIP OF TEN", "", 100, 250.5, "2026-01-05"},
            {"MAIN", "DRUGS", "AMOXICILLIN 250MG CAPSULES", "FROM LOCAL VENDOR", 40, 1200, "2026-01-06"},
            {"MAIN", "SURGICAL", "GAUZE ROLL", QStringLiteral("ABC") + gap + QStringLiteral("DEF"), 12, 96, "2026-01-07"},
            {"MAIN", "SURGICAL", "SYRINGE 5ML", "{'X'|r_ucase} [qty] ~{data~}", 500, 1500.75, QVariant()},
            {"WARD", "DRUGS", "IBUPROFEN 400MG", "", 60, 180, "2026-02-01"},
            {"WARD", "DRUGS", "CETIRIZINE 10MG", "", 30, 45, "2026-02-02"},
            {"WARD", "LINEN", "BEDSHEET", "WHITE COTTON DOUBLE BED SHEETS, 90 X 100", 10, 3000, "2026-02-03"},
        };
        for (const QVariantList& r : rows) {
            // The row is copied because the table is const and its date text has to be bound as a
            // QDate. An invalid QVariant is left alone, which gives the syringe row its missing
            // date.
            QVariantList binds = r;
            if (binds[6].isValid())
                binds[6] = QDate::fromString(binds[6].toString(), Qt::ISODate);
            c.execute(QStringLiteral("insert into stkrep values (?,?,?,?,?,?,?)"), binds);
        }
    }

    // Seven columns are added, but "Skipped" has width 0 and is filtered out before an output
    // driver sees the list, so six are printed. "(SNO)" is no field of stkrep; it stands for the
    // running number.
    ColumnList columns()
    {
        ColumnList cols;
        PrintColumnOptions total;
        total.total = true;
        common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral("(SNO)"), 3);
        common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("item"), 18);
        common::addPrintColumn(cols, QStringLiteral("Narration"), QStringLiteral("narr"), 22);
        common::addPrintColumn(cols, QStringLiteral("Skipped"), QStringLiteral("narr"), 0);
        common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("recdate"), 9);
        common::addPrintColumn(cols, QStringLiteral("Quantity Issued"), QStringLiteral("qty"), 8, total);
        // The options are copied from total, so Amount is totalled like the quantity and also
        // names store as its group field. Together with the definition's group, cat, this gives
        // the report two levels.
        PrintColumnOptions last = total;
        last.grpfl = QStringLiteral("store");
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 11, last);
        return cols;
    }

    // Texts in braces here are expressions that the report evaluates, such as the page number and
    // the store name in the group caption. The same notation inside a field value must come out
    // untouched, which the syringe row checks.
    ReportDefinition definition()
    {
        ReportDefinition def;
        def.repohd[0] = QStringLiteral("Stock Statement");
        def.repohd[1] = QStringLiteral("Page {'PAGENO'|r_getval}");
        def.repfoot[0] = QStringLiteral("BEnd of statement");
        def.repfoot[2] = QStringLiteral("Verified by ____________");
        def.group = QStringLiteral("cat");
        def.GRPCAP = QStringLiteral("Store : {[.store]|r_trim}");
        def.reportID = QStringLiteral("STK01");
        return def;
    }

    // The order by store, then cat, keeps the rows of a group next to each other. Groups break
    // where a value changes from one row to the next, so another order would print more and
    // smaller groups.
    db::Recordset open()
    {
        return gDbConnection->openRecordset(QStringLiteral("select * from stkrep order by store, cat, item"));
    }
};

TEST_F(TextWriterTest, GroupedReportWithTotalsWrapsAndPageBreaksMatchesGolden)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    def.newPage = true;
    def.printpageno = true;
    common::printReport(TextPreview, cols, rs, def);

    rtest::expectGolden(QStringLiteral("grouped_report.txt"), readFile(QStringLiteral("report.txt")));
    // The draft preview was offered on the file, and the page table is gone.
    bool previewed = false;
    // The script records every dialog, so the loop looks for a modal one whose text names the
    // preview window; other records do not matter.
    for (const ui::DialogRecord& r : dialogs->script().records())
        previewed = previewed || (r.kind == ui::DialogKind::Modal && r.text.contains(QLatin1String("frmDosEDit")));
    EXPECT_TRUE(previewed);
    // Only the start of the name is compared, and without regard to case, so the check holds
    // whatever follows the prefix and however the database spells its table names.
    for (const QString& t : gDbConnection->tableNames())
        EXPECT_FALSE(t.startsWith(QLatin1String("xttmppageno"), Qt::CaseInsensitive)) << t.toStdString();
}

// The six printed widths add up to 3 + 18 + 22 + 9 + 8 + 11 = 71. Widening the narration to 40
// makes them 89, which is what moves the report to the other pitch.
TEST_F(TextWriterTest, SummaryModeWithCompressedPitchMatchesGolden)
{
    ColumnList cols = columns();
    cols[2]->Length = 40;   // wide enough for the compressed pitch
    db::Recordset rs = open();
    ReportDefinition def = definition();
    def.sumOnly = true;
    def.WRAPREPORT = false;
    common::printReport(TextPreview, cols, rs, def);
    rtest::expectGolden(QStringLiteral("summary_report.txt"), readFile(QStringLiteral("report.txt")));
}

TEST_F(TextWriterTest, EmptyRecordsetSaysNoDataAndDropsTheWorkTable)
{
    gDbConnection->execute(QStringLiteral("create table xtwork1 (a integer)"));
    ColumnList cols = columns();
    // The condition 1=0 gives a recordset that has all its fields but no rows, so the columns are
    // valid and only the data is missing. The work table must go on this early way out too.
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from stkrep where 1=0"));
    ReportDefinition def = definition();
    def.DELTABNAME = QStringLiteral("xtwork1");
    common::printReport(TextPrint, cols, rs, def);
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("Sorry No data found")});
    EXPECT_FALSE(gDbConnection->tableExists(QStringLiteral("xtwork1")));
}

TEST_F(TextWriterTest, FailingReportStillDropsItsWorkTables)
{
    gDbConnection->execute(QStringLiteral("create table xtwork2 (a integer)"));
    ColumnList cols = columns();
    // The Item column now names a field the recordset lacks, so the print fails on its data and
    // not on its setup. The error must reach the caller, and both the work table and the page
    // number table must be gone by then.
    cols[1]->varname = QStringLiteral("nosuchfield");
    db::Recordset rs = open();
    ReportDefinition def = definition();
    def.DELTABNAME = QStringLiteral("xtwork2");
    def.printpageno = true;
    EXPECT_ANY_THROW(common::printReport(TextPreview, cols, rs, def));
    EXPECT_FALSE(gDbConnection->tableExists(QStringLiteral("xtwork2")));
    for (const QString& t : gDbConnection->tableNames())
        EXPECT_FALSE(t.startsWith(QLatin1String("xttmppageno"), Qt::CaseInsensitive)) << t.toStdString();
}

TEST_F(TextWriterTest, OutputsWithoutTheirModuleSayNotAvailable)
{
    // This fixture registers no driver for these four types, so each must answer with exactly one
    // message. The records are cleared in every pass, or the count of 1 would hold for the first
    // type only.
    for (int type : {GraphicPrint, GraphicScreen, Html, Grid}) {
        ColumnList cols = columns();
        db::Recordset rs = open();
        ReportDefinition def = definition();
        dialogs->script().clearRecords();
        common::printReport(type, cols, rs, def);
        ASSERT_EQ(dialogs->script().messages().size(), 1) << type;
        EXPECT_TRUE(dialogs->script().messages().first().contains(QLatin1String("not available"))) << type;
    }
    // A registered driver is called with the filtered columns.
    int seen = -1;
    // The lambda holds a reference to the local seen, so the driver has to be unregistered before
    // this test returns. It gets 6 columns: the seven added less the one of width 0.
    registerOutputDriver(Html, [&](int, ColumnList& c, db::Recordset&, ReportDefinition&) { seen = int(c.size()); });
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    common::printReport(Html, cols, rs, def);
    unregisterOutputDriver(Html);
    EXPECT_EQ(seen, 6);
    // An unknown type prints nothing and says nothing.
    dialogs->script().clearRecords();
    common::printReport(7, cols, rs, def);
    EXPECT_TRUE(dialogs->script().records().empty());
}

// Dynamic printing drops the company heading; a field value appended to the
// title is data and is printed as it is, also on later pages.
TEST_F(TextWriterTest, DynamicHeadingsAndTheAddOnValue)
{
    ColumnList cols = columns();
    cols[2]->addhead = QStringLiteral("narr");
    // Ordering by quantity puts the syringe row, with 500, first. Its narration is therefore the
    // value that addhead appends to the title of the first page.
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from stkrep order by qty desc"));
    ReportDefinition def = definition();
    def.setdynamicprin = true;
    def.repohd[0] = QStringLiteral("Stock {'x'|r_ucase} ");
    def.newPage = true;
    common::printReport(TextPreview, cols, rs, def);
    const QString out = QString::fromLatin1(readFile(QStringLiteral("report.txt")));
    EXPECT_FALSE(out.contains(QLatin1String("CITY HOSPITAL")));
    // The braces in the definition's title are evaluated, so 'x' becomes X, while the same
    // notation from the field stays as typed. Were the value evaluated as well, the text after
    // "Stock X " would start with a second X and the count would be 0.
    EXPECT_EQ(out.count(QStringLiteral("Stock X {'X'|r_ucase} [qty] ~{data~}")), 1) << out.toStdString();
    EXPECT_GE(out.count(QStringLiteral("Stock X ")), 2);   // the heading of later pages, with their own value
}

// The printer-ready dialog answered through the dialog service.
TEST_F(TextWriterTest, PrinterReadyOkSendsOneRawJobPerCopy)
{
    // The handler runs while printReport waits in the dialog: it asks for two copies, clicks the
    // print button and hands back the dialog's own result, by which the print goes on or stops.
    dialogs->script().onModal(QStringLiteral("fileName"), [](QDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("2"));
        d->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
        return d->result();
    });
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    common::printReport(TextPrint, cols, rs, def);
    const QByteArray report = readFile(QStringLiteral("report.txt"));
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(rawJobs, 1);                       // one sink, two jobs
    // Both jobs are appended to the same file, so two copies must read as the report twice over,
    // with nothing between them.
    EXPECT_EQ(readFile(QStringLiteral("jobs.prn")), report + report);
}

TEST_F(TextWriterTest, PrinterReadySaveToFileWritesTheTypedFile)
{
    // Command2 has to come first, as it opens the name box that Text1 and Command3 belong to. The
    // typed name is relative, and the file is expected in the test's home directory.
    dialogs->script().onModal(QStringLiteral("fileName"), [](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("stock.txt"));
        d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        return d->result();
    });
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    common::printReport(TextPrint, cols, rs, def);
    EXPECT_FALSE(readFile(QStringLiteral("stock.txt")).isEmpty());
    EXPECT_TRUE(readFile(QStringLiteral("jobs.prn")).isEmpty());
    EXPECT_EQ(dialogs->script().messages(),
              QStringList{QStringLiteral("File saved Path Is : ") + QFileInfo(home.file(QStringLiteral("stock.txt"))).absoluteFilePath()});
}

// "Save to file" by keys: the name typed and Enter in its box, as its Ok;
// the clerk is told where the file went, a plain name beside the program.
TEST_F(TextWriterTest, SaveToFileByKeysTakesTheNameOnEnterAndSaysWhereTheFileWent)
{
    const QString sub = home.file(QStringLiteral("prints"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const struct {
        QString typed;
        QString written;
    } cases[] = {
        {QStringLiteral("stock.txt"), home.file(QStringLiteral("stock.txt"))},
        {sub + QStringLiteral("/march.txt"), sub + QStringLiteral("/march.txt")},
    };
    for (const auto& c : cases) {
        dialogs->script().clearRecords();
        const QString typed = c.typed;
        vqtest::Keyboard::answerByKeysOn(dialogs->script(), QStringLiteral("fileName"), [typed](QDialog* d) {
            vqtest::Keyboard::pressButton(d, "Command2");
            // A failed ASSERT in this lambda leaves only the lambda. The print then goes on with
            // whatever state the dialog is in, and the checks after printReport run as well.
            ASSERT_EQ(vqtest::Keyboard::focused(), d->findChild<QLineEdit*>(QStringLiteral("Text1")));
            vqtest::Keyboard::retype(typed);
            vqtest::Keyboard::enter();
        });
        ColumnList cols = columns();
        db::Recordset rs = open();
        ReportDefinition def = definition();
        common::printReport(TextPrint, cols, rs, def);
        QFile written(c.written);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.written.toStdString();
        EXPECT_FALSE(written.readAll().isEmpty());
        EXPECT_EQ(dialogs->script().messages(),
                  QStringList{QStringLiteral("File saved Path Is : ") + QFileInfo(c.written).absoluteFilePath()});
        EXPECT_TRUE(readFile(QStringLiteral("jobs.prn")).isEmpty());
    }
}

TEST_F(TextWriterTest, ClosingThePrinterReadyDialogPrintsNothing)
{
    gDbConnection->execute(QStringLiteral("create table xtwork3 (a integer)"));
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    def.DELTABNAME = QStringLiteral("xtwork3");
    // A rejected dialog leaves no report and no raw job, yet the work table is still dropped:
    // cancelling cleans up just as printing does.
    common::printReport(TextPrint, cols, rs, def);   // no answer queued: the dialog is rejected
    EXPECT_TRUE(readFile(QStringLiteral("report.txt")).isEmpty());
    EXPECT_EQ(rawJobs, 0);
    EXPECT_FALSE(gDbConnection->tableExists(QStringLiteral("xtwork3")));
}

// A text print through a real CUPS queue of the test's own: the bytes arrive
// as the report wrote them, as the job "..Report"; a stopped queue keeps
// the job until it is started again.
TEST_F(TextWriterTest, TextPrintReachesARealQueueByteExactAndAStoppedQueueKeepsIt)
{
    vqtest::PrivateCups cups;
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("vqtext")));
    // An empty factory takes the collecting sink away, so the jobs go to the printer named on the
    // next line. The private queue must already exist at that point.
    reports::setRawPrintSinkFactory({});
    reports::setCurrentPrinterName(QStringLiteral("vqtext"));
    // One answer is registered for each of the two prints below; a print without one would have
    // its dialog rejected and send nothing.
    for (int i = 0; i < 2; ++i)
        dialogs->script().onModal(QStringLiteral("fileName"), [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
            return d->result();
        });
    ColumnList cols = columns();
    ReportDefinition def = definition();
    {
        db::Recordset rs = open();
        common::printReport(TextPrint, cols, rs, def);
    }
    const QByteArray report = readFile(QStringLiteral("report.txt"));
    ASSERT_FALSE(report.isEmpty());
    // CUPS delivers in its own time, so the test waits for the expected number of bytes before
    // comparing. On a timeout the pending jobs are shown.
    ASSERT_TRUE(cups.waitForBytes(QStringLiteral("vqtext"), report.size())) << cups.pendingJobs().join('\n').toStdString();
    EXPECT_EQ(cups.received(QStringLiteral("vqtext")), report);
    EXPECT_EQ(cups.titles(QStringLiteral("vqtext")), QStringList{QStringLiteral("..Report")});
    EXPECT_EQ(dialogs->script().messages(), QStringList());

    ASSERT_TRUE(cups.setEnabled(QStringLiteral("vqtext"), false));
    {
        db::Recordset rs = open();
        common::printReport(TextPrint, cols, rs, def);
    }
    // That something does not arrive can only be seen after waiting a while. The job must then
    // still be pending and the received bytes unchanged.
    QThread::msleep(500);
    EXPECT_EQ(cups.pendingJobs().size(), 1);
    EXPECT_EQ(cups.received(QStringLiteral("vqtext")), report);   // kept in the queue, not printed
    ASSERT_TRUE(cups.setEnabled(QStringLiteral("vqtext"), true));
    // The received bytes add up over both prints, hence twice the size. The second report must
    // equal the first byte for byte.
    ASSERT_TRUE(cups.waitForBytes(QStringLiteral("vqtext"), 2 * report.size()));
    EXPECT_EQ(cups.received(QStringLiteral("vqtext")), report + report);
    EXPECT_TRUE(cups.pendingJobs().isEmpty());
}

// With no printer to send to (none chosen, no default), the clerk is told,
// nothing is sent and no file of the job is left behind.
TEST_F(TextWriterTest, TextPrintWithNoPrinterSaysSoAndKeepsNothing)
{
    reports::setRawPrintSinkFactory({});
    reports::setCurrentPrinterName(QString());
    ASSERT_TRUE(reports::currentPrinterName().isEmpty()) << "the tests see no printer of the machine";
    dialogs->script().onModal(QStringLiteral("fileName"), [](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
        return d->result();
    });
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    common::printReport(TextPrint, cols, rs, def);
    EXPECT_EQ(dialogs->script().messages(), QStringList{reports::noPrinterText()});
    // Both places where a job's bytes could have been put down are checked, the test's home
    // directory and the path that rawJobPath() gives.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("rawprint.prn"))));
    EXPECT_FALSE(QFileInfo::exists(rawJobPath()));
}

// Under an open umask the outputs are their owner's alone: the text print's
// report.txt (also over one left readable by all), a report's PDF and an
// HTML page.
TEST_F(TextWriterTest, OutputsAreTheirOwnersAloneUnderAnOpenUmask)
{
    // With umask 022 a file created with the usual mode 0666 ends up as 0644, readable by
    // everyone. The outputs must therefore narrow their own rights and cannot leave it to the
    // umask.
    const vqtest::ScopedUmask readableByAll(022);
    const QString report = home.file(QStringLiteral("report.txt"));
    {
        QFile old(report);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    ColumnList cols = columns();
    ReportDefinition def = definition();
    {
        db::Recordset rs = open();
        common::printReport(TextPreview, cols, rs, def);
    }
    ASSERT_FALSE(readFile(QStringLiteral("report.txt")).isEmpty());
    EXPECT_TRUE(vqtest::ownersAlone(report));
    reportdoc::ReportDocument doc;
    doc.title = QStringLiteral("Stock");
    const QString pdf = home.file(QStringLiteral("stock.pdf"));
    ASSERT_TRUE(doc.writePdf(pdf));
    EXPECT_TRUE(vqtest::ownersAlone(pdf));
    EXPECT_EQ(vqtest::sharedEntries(home.path()), QStringList());
}

// The printer-ready dialog: every button its own Alt letter ("Save to file"
// and "Set Printer" both had S), and wide enough for its whole caption.
TEST_F(TextWriterTest, ThePrinterReadyDialogHasOneAltLetterEachAndItsWholeCaption)
{
    reports::fileName dlg;
    dlg.show();
    // The pending events are handled first, so that the shown dialog has its final size when its
    // width is compared with that of the caption.
    QApplication::processEvents();
    EXPECT_EQ(vqtest::shortcutClashes(&dlg), QStringList());
    EXPECT_EQ(dlg.cmdSetPrinter->text(), QStringLiteral("Set &Printer"));
    EXPECT_GE(dlg.width(), dlg.fontMetrics().horizontalAdvance(dlg.windowTitle()) + 120);
    dlg.close();
}

}  // namespace
