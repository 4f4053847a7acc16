// The outputs of a list report beyond text: HTML (golden file, escaping,
// Exit writes nothing, unwritable folder), RTF (golden file, read back),
// the run-time layout (dump of the laid-out pages) and its PDF.
#include "Keyboard.h"
#include "PrintCheck.h"
#include "ReportsTestEnv.h"

#include "platform/db/Recordset.h"
#include "platform/reportdoc/ReportViewer.h"
#include "platform/rtf/Rtf.h"
#include "reports/CrystalPrint.h"
#include "reports/PrintReport.h"
#include "reports/htmlexport.h"
#include "reports/rtfexport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace reports;

namespace {

// The tests share three report rows, one column set and one report definition, held ready by SetUp
// and the helper methods. A test scripts its dialog answer with answerExport, prints, then reads
// the result from the home folder through the base class. The texts deliberately carry characters
// that HTML or RTF treats as markup.
class OutputsTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The ampersand must come out as &amp; in the HTML heading.
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL & STORES"));
        setSetting(QStringLiteral("syhead2"), QStringLiteral("MAIN ROAD"));
        setSetting(QStringLiteral("syhead3"), QStringLiteral(" "));
        setSetting(QStringLiteral("syhead4"), QStringLiteral(" "));
        setSetting(QStringLiteral("syreprundat"), QStringLiteral("Y"));
        // Called after the settings are stored, so that the headings set above are the ones the
        // prints use.
        common::loadPageSettings();
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("create table stkrep (store varchar(10), item varchar(60), qty decimal(12,2), "
                                 "amt decimal(14,2), recdate date)"));
        // Each row has a job: angle brackets, ampersand and quotes for HTML, braces and backslash
        // for RTF, an accent and the euro sign for text beyond ASCII, and one empty date. The
        // amounts give 96 + 1500.75 = 1596.75 for MAIN and, with 3000 for WARD, 4596.75 in all.
        // Tests below look for these sums, so change both together.
        const QVariantList rows[] = {
            {"MAIN", "GAUZE <ROLL> & \"PAD\"", 12, 96, QDate(2026, 1, 7)},
            {"MAIN", "SYRINGE {5ML} \\ DISPOSABLE", 500, 1500.75, QVariant()},
            {"WARD", QString::fromUtf8("CAF\u00c9 AU LAIT \u20ac"), 10, 3000, QDate(2026, 2, 3)},
        };
        for (const QVariantList& r : rows)
            c.execute(QStringLiteral("insert into stkrep values (?,?,?,?,?)"), r);
        registerReportOutputs();
    }
    void TearDown() override
    {
        // An HTML print leaves its viewer open as a top-level window. It is deleted here so that
        // the next test cannot find it by the same object name. The list is a copy, so deleting a
        // window does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmViewHTML"))
                delete w;
        // Takes back what registerReportOutputs put in place, before the base class clears up.
        unregisterOutputDriver(Html);
        unregisterOutputDriver(Grid);
        ReportsTest::TearDown();
    }

    // The lengths 3, 20, 9, 8 and 11 are fixed points for the RTF test, whose cell boundaries are
    // their running sums times 125: 3 gives 375, 23 gives 2875 and 51 gives 6375. The number of
    // columns is checked in the PDF hand-over test too.
    ColumnList columns()
    {
        ColumnList cols;
        PrintColumnOptions total;
        total.total = true;
        // The source in brackets is not a field of stkrep.
        common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral("(SNO)"), 3);
        common::addPrintColumn(cols, QStringLiteral("Item <name>"), QStringLiteral("item"), 20);
        common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("recdate"), 9);
        common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), 8, total);
        // Copied from total, so the amount column is summed as well as naming store as its group
        // field.
        PrintColumnOptions last = total;
        last.grpfl = QStringLiteral("store");
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 11, last);
        return cols;
    }
    ReportDefinition definition()
    {
        ReportDefinition def;
        // The angle brackets show where the title is escaped (the HTML file) and where it must
        // stay plain (the viewer's caption and the PDF hand-over).
        def.repohd[0] = QStringLiteral("Stock <Statement>");
        def.repfoot[0] = QStringLiteral("Checked & passed");
        def.reportID = QStringLiteral("STK01");
        return def;
    }
    // Ordering by store keeps the rows of a group together: MAIN with its two items, then WARD
    // with one.
    db::Recordset open() { return gDbConnection->openRecordset(QStringLiteral("select * from stkrep order by store, item")); }

    // Answers the export dialog: optionally a file name, then Ok or Exit.
    void answerExport(const QString& file, bool ok = true)
    {
        // This only stores the answer; the dialog runs later, inside the print. So answerExport
        // must come before the print call, and the lambda holds copies of file and ok because the
        // arguments are gone by then.
        dialogs->script().onModal(QStringLiteral("frmhtmlfile"), [file, ok](QDialog* d) {
            auto* f = static_cast<frmhtmlfile*>(d);
            if (!file.isEmpty())
                f->Text1->setText(file);
            // The button is found by object name and really clicked, so the dialog's own handling
            // decides the result that is passed back.
            f->findChild<QPushButton*>(ok ? QStringLiteral("Command1") : QStringLiteral("cmdExit"))->click();
            return f->result();
        });
    }
};

TEST_F(OutputsTest, HtmlOfTheGroupedReportMatchesGoldenAndEscapesTexts)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    // An empty name leaves the dialog's own proposal in place, which is Report.html in the home
    // folder.
    answerExport({});
    common::printReport(Html, cols, rs, def);
    const QByteArray html = readFile(QStringLiteral("Report.html"));
    rtest::expectGolden(QStringLiteral("grouped_report.html"), html);
    EXPECT_TRUE(html.contains("GAUZE &lt;ROLL&gt; &amp; &quot;PAD&quot;"));
    EXPECT_TRUE(html.contains("CITY HOSPITAL &amp; STORES"));
    // The escaped form being present does not rule out a raw copy elsewhere in the file, hence
    // this opposite check.
    EXPECT_FALSE(html.contains("<ROLL>"));
    // The viewer shows the file with the report's title.
    frmViewHTML* viewer = nullptr;
    // Nothing hands the viewer back to the caller, so it is looked up among the open windows. The
    // cast relies on the object name alone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmViewHTML"))
            viewer = static_cast<frmViewHTML*>(w);
    ASSERT_NE(viewer, nullptr);
    // The caption is plain text, so the brackets appear as typed and not as &lt; and &gt;.
    EXPECT_EQ(viewer->labcap, QStringLiteral("Stock <Statement>"));
    EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(QStringLiteral("SYRINGE {5ML}")));
    // The column headings keep their grey in the viewer, never black bars.
    const QTextCursor heading = viewer->WebBrowser1->document()->find(QStringLiteral("Qty"));
    // find gives a null cursor when the text is absent, and currentTable gives null outside a
    // table. Both are asserted first because the colour check goes through them.
    ASSERT_FALSE(heading.isNull());
    ASSERT_NE(heading.currentTable(), nullptr);
    EXPECT_EQ(heading.currentTable()->cellAt(heading).format().background().color(), QColor(0xE9, 0xE9, 0xE9));
}

// A heading that carries data marked for the template evaluator is written
// without the writer's marks (private-use characters).
TEST_F(OutputsTest, HtmlHeadingsCarryNoMarks)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    // Marked data is joined to plain text here, while the next line is marked as a whole. The
    // braces of {A} must survive as text and not be evaluated.
    def.repohd[0] = QStringLiteral("Stock of ") + reports::literal(QStringLiteral("Ward {A}"));
    def.repohd[1] = reports::literal(QStringLiteral("From 01/Apr/2026"));
    answerExport({});
    common::printReport(Html, cols, rs, def);
    const QByteArray html = readFile(QStringLiteral("Report.html"));
    // An empty list means that no fault was found in the written file; the two checks below then
    // make sure that the heading text itself was not lost.
    EXPECT_EQ(rtest::printFaults(QStringLiteral("Report.html"), html), QStringList());
    EXPECT_TRUE(html.contains("Stock of Ward {A}")) << html.constData();
    EXPECT_TRUE(html.contains("From 01/Apr/2026")) << html.constData();
}

TEST_F(OutputsTest, ExitWritesNothingAndAnUnwritableFolderSaysWhichFile)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    // Answers with Exit, so the print must end before a file is created.
    answerExport({}, false);
    common::printReport(Html, cols, rs, def);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Report.html"))));

    // Both prints share one recordset, so it is put back on its first row before the second.
    rs.moveFirst();
    // The folder is not created, so opening the file for writing has to fail.
    const QString bad = home.file(QStringLiteral("no-such-folder/out.html"));
    answerExport(bad);
    common::printReport(Html, cols, rs, def);
    // Exactly one message also proves that the Exit above was silent. It must be an assertion, as
    // first() needs a list that is not empty.
    ASSERT_EQ(dialogs->script().messages().size(), 1);
    EXPECT_TRUE(dialogs->script().messages().first().contains(bad)) << dialogs->script().messages().first().toStdString();
    // The star after .html also catches names with something added behind the extension, such as a
    // partly written file.
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.html*")}, QDir::Files).isEmpty());
}

TEST_F(OutputsTest, HtmlFileWriterCellsAsSpecified)
{
    // The writer is used by itself, without dialog or recordset, and its text is compared to the
    // last blank and line end.
    htmlprint w;
    // The width of 25 appears twice in the cell, as a style and as an attribute, and the bold
    // marks turn into a B element.
    w.Tablecolprint(gPrnSB + QStringLiteral("Qty") + gPrnEB, 25, 0, QStringLiteral("bgcolor=E9E9E9"), true);
    // A width of -1 writes no width at all. The final true selects the class xl34, and in the next
    // call the 4 becomes the colspan.
    w.Tablecolprint(QStringLiteral("ABC"), -1, 0, {}, false, {}, -1, true);
    w.Tablecolprint(QStringLiteral("X"), -1, 0, {}, false, {}, 4);
    // The pair @# is dropped from the line, so a@#b prints as ab; 5 is the font size.
    w.printline(QStringLiteral("a@#b"), 5);
    EXPECT_EQ(QString::fromLatin1(w.text()).toStdString(),
              "<TD  Align=left  bgcolor=E9E9E9 style=\"WIDTH: 25%\" width=\"25%\" ><B> Qty  </B></TD>\r\n"
              "<TD  Align=left  class=xl34   > ABC </TD>\r\n"
              "<TD  Align=left   colspan=\"4\"  > X </TD>\r\n"
              "<font size=5 >\r\nab\r\n</font>\r\n");
}

TEST_F(OutputsTest, RtfOfTheGroupedReportMatchesGoldenAndReadsBack)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    // The RTF pass is driven directly instead of through printReport, so the test fills in the
    // fields itself. It holds the address of rs, which must outlive it.
    printrtf pass;
    pass.Rs = &rs;
    pass.Coll = cols;
    // The running totals are built from the same columns as Coll, so the two describe the same
    // report.
    pass.labelcoll = buildRunningTotals(cols);
    pass.def = definition();
    answerExport({});
    const QString file = pass.showreport();
    // The return value is the full path of the written file; after Exit it is empty, as checked at
    // the end.
    ASSERT_EQ(file, home.file(QStringLiteral("Report.rtf")));
    const QByteArray bytes = readFile(QStringLiteral("Report.rtf"));
    rtest::expectGolden(QStringLiteral("grouped_report.rtf"), bytes);
    // Braces and backslashes are control characters in RTF. Reading the file back to plain text
    // shows that they were escaped and not just present in the bytes.
    const QString text = rtf::toPlainText(QString::fromLatin1(bytes));
    EXPECT_TRUE(text.contains(QStringLiteral("SYRINGE {5ML} \\ DISPOSABLE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("CAF\u00c9 AU LAIT \u20ac")));
    EXPECT_TRUE(text.contains(QStringLiteral("4,596.75")));   // grand total of amounts
    // Cell boundaries: lengths 3, 20, 9, 8, 11 at 125 twips a character.
    EXPECT_TRUE(bytes.contains("\\cellx375\r\n") && bytes.contains("\\cellx2875\r\n") && bytes.contains("\\cellx6375\r\n"));

    // Exit writes nothing.
    QFile::remove(home.file(QStringLiteral("Report.rtf")));
    rs.moveFirst();
    // The copy keeps the recordset address, columns, totals and definition, so the dialog answer
    // is what differs in this run.
    printrtf again = pass;
    answerExport({}, false);
    EXPECT_TRUE(again.showreport().isEmpty());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Report.rtf"))));
}

TEST_F(OutputsTest, RunTimeLayoutPlacesColumnsGroupsAndTotals)
{
    ColumnList cols;
    PrintColumnOptions total;
    total.total = true;
    common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral(" (sno) "), 5);
    common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("item"), 20);
    // With lengths 5 and 20 in front, the amount column starts at 100 + (525 + 105) + (2100 + 105)
    // = 2935. The positions in the dump add 567 for the left margin: 667 for the first column and
    // 3502 for this one.
    common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 10, total);
    db::Recordset rs = open();
    CrystalPrint form;
    form.Rs = &rs;
    form.Coll = cols;
    form.labelcoll = buildRunningTotals(cols);
    form.grpfld = QStringLiteral("store");
    form.repohd[0] = QStringLiteral("Stock Statement");
    form.repfoot[0] = QStringLiteral("End");
    // build lays the report out and returns the document without opening a viewer, so its dump can
    // be compared as text.
    const reportdoc::ReportDocument doc = form.build();
    const QString dump = doc.dump();
    rtest::expectGolden(QStringLiteral("runtime_layout.txt"), dump.toUtf8());
    // The golden file shows that the layout is unchanged; this looks for faults in the laid-out
    // pages themselves.
    EXPECT_EQ(vqtest::printFaultsInPages(doc.layout()), QStringList());
    // Columns at 100, 730 and 2935 from the left margin, as 105 twips a character plus a gap.
    EXPECT_TRUE(dump.contains(QStringLiteral("PH T 667,")));
    EXPECT_TRUE(dump.contains(QStringLiteral("GF1 T 3502,")));   // the sum under the amount column
    // One total line for each store, MAIN and WARD.
    EXPECT_EQ(dump.count(QStringLiteral("'GROUP TOTAL'")), 2);

    // A column past the page width: the message, no detail field for it, its caption still there.
    rs.moveFirst();
    // The amount column starts at 2935 and needs 10 x 105 = 1050, so 1049 leaves it one twip
    // short. A rounder number would not test the exact limit.
    form.printerWidth = 2935 + 1049;
    const QString narrow = form.build().dump();
    // The list covers the whole test, so it also shows that the first, wide layout raised no
    // message.
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("SORRY REPORT EXCEEDS PAGE WIDTH")});
    EXPECT_TRUE(narrow.contains(QStringLiteral("'Amount'")));
    // 1,500.75 is the amount of the SYRINGE row, so its absence shows that the detail field was
    // left out.
    EXPECT_FALSE(narrow.contains(QStringLiteral("'1,500.75'")));
}

TEST_F(OutputsTest, RunTimeLayoutAsPdfAndInTheViewer)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    CrystalPrint form;
    form.Rs = &rs;
    form.Coll = cols;
    form.labelcoll = buildRunningTotals(cols);
    form.grpfld = QStringLiteral("store");
    form.repohd[0] = QStringLiteral("Stock Statement");
    const reportdoc::ReportDocument doc = form.build();
    const QString pdf = home.file(QStringLiteral("Report.pdf"));
    ASSERT_TRUE(doc.writePdf(pdf));
    // pdftotext may not be installed. Without it the text checks are skipped, and the test still
    // covers writing the PDF and the viewer.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!tool.isEmpty()) {
        QProcess p;
        // The last dash sends the text to standard output, where it is read below; -layout keeps
        // the columns side by side.
        p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext closes each page with a form feed, so one form feed means one page, the same
        // count the viewer must give below.
        EXPECT_EQ(text.count(QChar('\f')), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("Stock Statement")));
        EXPECT_TRUE(text.contains(QStringLiteral("GROUP TOTAL")));
        // The total of the MAIN group, 96 + 1,500.75.
        EXPECT_TRUE(text.contains(QStringLiteral("1,596.75")));
    }
    // Building the document has read the rows, so the recordset goes back to the start before load
    // lays the report out again for the viewer.
    rs.moveFirst();
    form.load();
    ASSERT_NE(form.viewer(), nullptr);
    EXPECT_EQ(form.viewer()->pageCount(), 1);
}

}  // namespace

#include "reports/frmSearchonGrid.h"
#include <QComboBox>
#include <QTableWidget>

namespace {

TEST_F(OutputsTest, FindInAGridForwardBackwardCaseBlindAndNotFound)
{
    // Declared before the search form that points to it, so it is destroyed after the form.
    QTableWidget grid(4, 2);
    grid.setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Qty")});
    const char* items[] = {"Gauze", "syringe", "BANDAGE", "Gauze pad"};
    const char* qty[] = {"12.00", "500", "0", "7"};
    for (int r = 0; r < 4; ++r) {
        // The grid takes ownership of the items, so they are not deleted here.
        grid.setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(items[r])));
        grid.setItem(r, 1, new QTableWidgetItem(QString::fromLatin1(qty[r])));
    }
    frmSearchonGrid find(&grid, nullptr);
    // One entry for each grid column, in grid order; the index set below picks the column to be
    // searched.
    ASSERT_EQ(find.cmbcolumns->count(), 2);
    find.cmbcolumns->setCurrentIndex(0);
    find.txtfind->setText(QStringLiteral("GAUZE"));
    // GAUZE finds Gauze in row 0 whatever the case. The next call, with false, goes on from there
    // and reaches Gauze pad in row 3, so part of a cell is enough.
    ASSERT_TRUE(find.searchforValue(true));
    EXPECT_EQ(grid.currentRow(), 0);
    ASSERT_TRUE(find.searchforValue(false));
    EXPECT_EQ(grid.currentRow(), 3);
    ASSERT_TRUE(find.searchforValue(false));   // from the last row round to the top
    EXPECT_EQ(grid.currentRow(), 3);
    find.txtfind->setText(QStringLiteral("Syr"));
    ASSERT_TRUE(find.searchforValue(false));   // only above the current row: the second pass
    EXPECT_EQ(grid.currentRow(), 1);
    find.cmbcolumns->setCurrentIndex(1);
    find.txtfind->setText(QStringLiteral("12"));
    ASSERT_TRUE(find.searchforValue(true));    // by value: 12 finds 12.00
    EXPECT_EQ(grid.currentRow(), 0);
    find.txtfind->setText(QStringLiteral("999"));
    // A failed search returns false and tells the user. The comparison with the full list shows
    // that the successful searches before it gave no message.
    EXPECT_FALSE(find.searchforValue(true));
    EXPECT_EQ(dialogs->script().messages(),
              QStringList{QStringLiteral("Sorry! The Entered Value Does not exist. Please Change and Retry")});
}

}  // namespace

namespace {

TEST_F(OutputsTest, PdfAndMailChoicesOfTheExportDialogHandTheReportToThePdfReport)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def = definition();
    // The option is passed as a member pointer because the dialog does not exist yet when the
    // answer is scripted. The name is typed after the option is clicked, so it is what the box
    // holds when Command1 is pressed.
    auto choose = [this](QRadioButton* frmhtmlfile::*option, const QString& file) {
        dialogs->script().onModal(QStringLiteral("frmhtmlfile"), [option, file](QDialog* d) {
            auto* f = static_cast<frmhtmlfile*>(d);
            (f->*option)->click();
            f->Text1->setText(file);
            f->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            return f->result();
        });
    };
    // Without the PDF report (the prints set it at start-up) the user is told.
    choose(&frmhtmlfile::optpdf, home.file(QStringLiteral("stock.pdf")));
    common::printReport(Html, cols, rs, def);
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("PDF reports are not available in this version.")});
    struct Call {
        QString title;
        bool forMail;
        QString file;
        int columns;
    };
    // The entry below only records what it is given, so the checks can run after both prints.
    std::vector<Call> calls;
    // The lambda refers to the local calls list, so it must be taken out again before this test
    // ends.
    setPdfReportEntry([&](ColumnList& c, db::Recordset& r, ReportDefinition& d, bool forMail, const QString& file) {
        calls.push_back({d.repohd[0], forMail, file, int(c.size())});
        // The report has to be handed over with the recordset still on a row, or the PDF would
        // have nothing to print.
        EXPECT_FALSE(r.eof());
    });
    rs.moveFirst();
    choose(&frmhtmlfile::optpdf, home.file(QStringLiteral("stock.pdf")));
    common::printReport(Html, cols, rs, def);
    rs.moveFirst();
    // A name is typed for mail as well, to show that it is not passed on: the entry receives an
    // empty one.
    choose(&frmhtmlfile::OPtmail, home.file(QStringLiteral("typed.pdf")));
    common::printReport(Html, cols, rs, def);
    // The entry outlives the test unless it is cleared, and a later print would then call a lambda
    // whose list is gone.
    setPdfReportEntry({});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].title, QStringLiteral("Stock <Statement>"));
    EXPECT_FALSE(calls[0].forMail);
    EXPECT_EQ(calls[0].file, home.file(QStringLiteral("stock.pdf")));   // the file chosen in the dialog
    EXPECT_EQ(calls[0].columns, 5);
    EXPECT_TRUE(calls[1].forMail);
    EXPECT_TRUE(calls[1].file.isEmpty());   // a file of its own
    // Both choices replace the HTML output, so no HTML file may be left beside them.
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.html")}, QDir::Files).isEmpty());
}

}  // namespace

namespace {

// The export choices answer Alt letters of their own, as every window's options do.
TEST_F(OutputsTest, ExportChoicesAnswerTheirAltLetters)
{
    frmhtmlfile dlg;
    // The file name is set before load, as a caller would do when opening the dialog by hand.
    dlg.filenam = home.file(QStringLiteral("Report.html"));
    dlg.load();
    // Qt delivers shortcuts to the active window, so the key presses below need this first.
    vqtest::Keyboard::activate(&dlg);
    // Compared as joined text, so a failure prints the clashing letters and not just a count.
    EXPECT_EQ(vqtest::shortcutClashes(&dlg).join(QStringLiteral("; ")).toStdString(), "");
    const struct {
        Qt::Key key;
        QRadioButton* frmhtmlfile::*option;
    } cases[] = {{Qt::Key_E, &frmhtmlfile::optexcel}, {Qt::Key_W, &frmhtmlfile::optWord},
                 {Qt::Key_P, &frmhtmlfile::optpdf},   {Qt::Key_M, &frmhtmlfile::OPtmail},
                 {Qt::Key_H, &frmhtmlfile::opthtml}};
    for (const auto& c : cases) {
        vqtest::Keyboard::press(c.key, Qt::AltModifier);
        // Waits up to 20 x 25 = 500 ms but stops as soon as the option is checked.
        for (int i = 0; i < 20 && !(dlg.*c.option)->isChecked(); ++i)
            QTest::qWait(25);   // a button pressed by its letter clicks once its press is shown
        EXPECT_TRUE((dlg.*c.option)->isChecked()) << (dlg.*c.option)->objectName().toStdString();
    }
}

}  // namespace
