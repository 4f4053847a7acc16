// A tabular report written to PDF: its pages, rows in order, groups and
// totals, the page size it is given, the standing header of every page, and
// headings taller than the page refused.
#include "pdf_fixture.h"

#include "common/dataaccess.h"
#include "platform/db/Recordset.h"
#include "prints/pdf/clsReportWriter.h"
#include "prints/pdf/printReportWriter.h"
#include "reports/ReportServices.h"

#include <QDir>

using namespace pdftest;
using namespace reports;

namespace {

// Each test starts with an empty stkrep table, fills it through add() and prints it through run().
// The results are checked as the list of texts drawn, in drawing order, and, where the tools are
// installed, as the text poppler reads back from the file.
class ReportTest : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        conn().execute(QStringLiteral("create table stkrep (sno integer, store varchar(10), shelf varchar(10), "
                                      "item varchar(80), qty integer, amt decimal(14,2), recdate date)"));
    }
    // A null date is bound as an empty QVariant, so recdate is stored as null; toBindValue sees
    // real dates only.
    void add(int sno, const QString& store, const QString& shelf, const QString& item, int qty, double amt,
             const QVariant& date = QVariant())
    {
        // The insert names no columns, so the seven values have to follow the order of the create
        // table statement.
        conn().execute(QStringLiteral("insert into stkrep values (?,?,?,?,?,?,?)"),
                       {sno, store, shelf, item, qty, amt, date.isNull() ? QVariant() : conn().toBindValue(date)});
    }
    // Groups are made from neighbouring rows, so the order by decides where a group starts and
    // ends. Sorting by sno keeps the rows as the tests number them.
    db::Recordset open() { return conn().openRecordset(QStringLiteral("select * from stkrep order by sno")); }

    // No., Item, Qty and Amount, the last two totalled; grouped by grp when given.
    ColumnList columns(const QString& grp = {})
    {
        // The lengths are in characters of 0.18 cm: 4, 30, 8 and 12 give 0.72, 5.4, 1.44 and 2.16
        // cm. Other tests reach into this list by position (1 is Item, 2 Qty, 3 Amount), so a
        // column added in between would break them.
        ColumnList cols;
        PrintColumnOptions total;
        total.total = true;
        common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral("(SNO)"), 4);
        common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("item"), 30);
        common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), 8, total);
        // Set between the two calls, so Amount is given the group field and Qty is not. That one
        // column is enough for group totals over both: MAIN's first block gives 9.00 and 60.50.
        total.grpfl = grp;
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, total);
        return cols;
    }

    // Runs the report into out.pdf and reads back what it drew.
    std::vector<Drawn> run(ColumnList cols, ReportDefinition def = {}, const QString& name = QStringLiteral("out.pdf"))
    {
        db::Recordset rs = open();
        // The heading takes a row of its own, and the page arithmetic of the tests counts on it,
        // so a test that sets none still gets one. def is a copy; the caller's stays as it was.
        if (def.repohd[0].isEmpty())
            def.repohd[0] = QStringLiteral("Stock Statement");
        written = common::printReportWriter(cols, rs, def, false, home.file(name));
        return drawnTexts(readAll(written));
    }
    // The path the last run() got back, empty when the report was refused. A second run() in the
    // same test replaces it.
    QString written;
};

TEST_F(ReportTest, ASeveralPageReportBreaksWhereComputedAndReadsBackInOrder)
{
    // The item number is padded to three digits so that no item's text is part of another's: a
    // plain "ITEM 5" would also be found in "ITEM 59" and spoil the searches below.
    for (int i = 1; i <= 118; ++i)
        add(i, QStringLiteral("MAIN"), QString(), QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')), i, i * 1.5);
    const std::vector<Drawn> drawn = run(columns());
    ASSERT_EQ(written, home.file(QStringLiteral("out.pdf")));
    EXPECT_EQ(opened, QStringList{written});
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    // A4 (21 x 29.7 cm), layout 20 x 27.5: the first line at 27.1; two company
    // lines, the heading, the captions and two rules bring the first row to
    // 24.6, and a page takes 59 rows. 118 rows fill two pages; the totals go
    // onto a third.
    ASSERT_FALSE(drawn.empty());
    // The page number is the first text of the report. The count below and the wrapped-row test
    // use this text to tell where a new page begins.
    EXPECT_EQ(drawn[0].text, QStringLiteral("Page No. 1"));
    EXPECT_NEAR(drawn[0].x, 17, 1e-3);
    EXPECT_NEAR(drawn[0].y, 27.1, 1e-3);
    int pages = 0;
    // Positions are in centimetres from the lower left corner, and x is where a text starts; 21 is
    // the width of the A4 sheet.
    for (const Drawn& d : drawn) {
        pages += d.text.startsWith(QLatin1String("Page No. ")) ? 1 : 0;
        EXPECT_GT(d.y, 0.5) << d.text.toStdString();
        EXPECT_LT(d.x, 21) << d.text.toStdString();
    }
    EXPECT_EQ(pages, 3);
    if (haveTools()) {
        EXPECT_EQ(pdfinfoPages(written), 3);
        EXPECT_EQ(qpdfFaults(written), QString());
        // With -layout, pdftotext keeps the cells of a row on one line, which the pattern for the
        // total row needs; the last "-" sends the text to standard output.
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), written, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, so three pages split into four pieces, the
        // last one empty. Hence at least 3, not exactly 3.
        const QStringList page = text.split(QChar('\f'));
        ASSERT_GE(page.size(), 3);
        for (int p = 0; p < 3; ++p) {
            EXPECT_TRUE(page[p].contains(QStringLiteral("Page No. %1").arg(p + 1)));
            EXPECT_TRUE(page[p].contains(QLatin1String("CITY HOSPITAL")));   // the standing header on every page
            EXPECT_TRUE(page[p].contains(QLatin1String("Stock Statement")));
            EXPECT_TRUE(page[p].contains(QLatin1String("Amount")));
        }
        // Row 59 is the last of the first page and row 60 the first of the second, so one row more
        // or less on a page shows here.
        EXPECT_TRUE(page[0].contains(QLatin1String("ITEM 059")));
        EXPECT_FALSE(page[0].contains(QLatin1String("ITEM 060")));
        EXPECT_TRUE(page[1].contains(QLatin1String("ITEM 060")));
        EXPECT_TRUE(page[1].contains(QLatin1String("ITEM 118")));
        // 1 + ... + 118 = 7021; amounts 1.5 times that.
        EXPECT_TRUE(page[2].contains(QRegularExpression(QStringLiteral("G. Total \\(118\\)\\s+7,021.00\\s+10,531.50"))))
            << page[2].toStdString();
        // The rows in their order.
        int at = 0;
        // Each search starts at the place of the row before. A missing row gives -1, which is
        // never above at - 1 since at is not negative, so the test stops at the first row that is
        // absent or out of order.
        for (int i = 1; i <= 118; ++i) {
            const int next = text.indexOf(QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')), at);
            ASSERT_GT(next, at - 1) << i;
            at = next;
        }
    }
}

TEST_F(ReportTest, GroupsPrintTheirHeadingsAndTotalsAndHeadEveryNewPage)
{
    // abc, "abc " and ABC are one group; MAIN again after WARD is a block of its own.
    add(1, QStringLiteral("MAIN"), QStringLiteral("A"), QStringLiteral("GAUZE"), 2, 10);
    add(2, QStringLiteral("MAIN"), QStringLiteral("A"), QStringLiteral("SALINE"), 3, 20.5);
    add(3, QStringLiteral("MAIN"), QStringLiteral("B"), QStringLiteral("SYRINGE"), 4, 30);
    // "ward" and "WARD " differ in case and in a trailing blank and still make one group of two
    // rows; its heading is the spelling of the first row.
    add(4, QStringLiteral("ward"), QStringLiteral("B"), QStringLiteral("COTTON"), 5, 40);
    add(5, QStringLiteral("WARD "), QStringLiteral("B"), QStringLiteral("MASK"), 6, 50);
    add(6, QStringLiteral("MAIN"), QStringLiteral("A"), QStringLiteral("GLOVES"), 7, 60);
    const std::vector<Drawn> drawn = run(columns(QStringLiteral("store")));
    const QStringList t = textsOf(drawn);
    // Amount is the last caption, so the body begins right after it. Were the caption missing, the
    // index would be -1 + 1 = 0 and the comparison would fail on the page number.
    const int start = int(t.indexOf(QStringLiteral("Amount"))) + 1;
    const QStringList body = t.mid(start);
    // Each group total starts again from zero: 2 + 3 + 4 = 9, then 5 + 6 = 11, then 7. The grand
    // total adds them all: 27, and 60.50 + 90 + 60 = 210.50.
    const QStringList expected = {"MAIN", "1", "GAUZE", "2.00", "10.00", "2", "SALINE", "3.00", "20.50", "3", "SYRINGE",
                                  "4.00", "30.00", "Total (3)", "9.00", "60.50", "ward", "4", "COTTON", "5.00", "40.00",
                                  "5", "MASK", "6.00", "50.00", "Total (2)", "11.00", "90.00", "MAIN", "6", "GLOVES",
                                  "7.00", "60.00", "Total (1)", "7.00", "60.00", "G. Total (6)", "27.00", "210.50"};
    EXPECT_EQ(body.mid(0, expected.size()), expected) << body.join('|').toStdString();

    // With sub-groups: a sub-group change within a group gives its total and
    // the next sub-group heading; a group change both totals and both headings.
    ReportDefinition def;
    def.group = QStringLiteral("shelf");
    // The part in braces is filled in from the row's shelf field, so a sub-group of shelf A is
    // headed "Shelf A".
    def.SUBGRPCAP = QStringLiteral("Shelf {[.shelf]}");
    const QStringList s = textsOf(run(columns(QStringLiteral("store")), def, QStringLiteral("sub.pdf")));
    const QStringList sub = s.mid(int(s.indexOf(QStringLiteral("Amount"))) + 1);
    // Rows 3 and 4 both have shelf B but lie in different groups. The group change still closes
    // the sub-group, so "Shelf B" is printed again under ward. There the sub-group is the whole
    // group, and the same total of 2 rows appears twice.
    const QStringList expectedSub = {"MAIN", "Shelf A", "1", "GAUZE", "2.00", "10.00", "2", "SALINE", "3.00", "20.50",
                                     "Total (2)", "5.00", "30.50", "Shelf B", "3", "SYRINGE", "4.00", "30.00",
                                     "Total (1)", "4.00", "30.00", "Total (3)", "9.00", "60.50", "ward", "Shelf B",
                                     "4", "COTTON", "5.00", "40.00", "5", "MASK", "6.00", "50.00", "Total (2)", "11.00",
                                     "90.00", "Total (2)", "11.00", "90.00", "MAIN", "Shelf A"};
    EXPECT_EQ(sub.mid(0, expectedSub.size()), expectedSub) << sub.join('|').toStdString();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();

    // On a new page the current group heading stands under the captions again.
    conn().execute(QStringLiteral("delete from stkrep"));
    // 70 rows are more than the 59 a page takes, so the one group has to run over to a second
    // page.
    for (int i = 1; i <= 70; ++i)
        add(i, QStringLiteral("MAIN"), QString(), QStringLiteral("ITEM %1").arg(i), 1, 1);
    const std::vector<Drawn> long_ = run(columns(QStringLiteral("store")), {}, QStringLiteral("long.pdf"));
    const QStringList l = textsOf(long_);
    const int page2 = int(l.indexOf(QStringLiteral("Page No. 2")));
    ASSERT_GT(page2, 0);
    // The search starts from the second page's number, so it finds that page's captions and not
    // those of the first.
    const int captions = int(l.indexOf(QStringLiteral("Amount"), page2));
    EXPECT_EQ(l.value(captions + 1), QStringLiteral("MAIN"));
    // The list is counted by whole texts: MAIN once per page, and one "Total (70)", as "G. Total
    // (70)" is a different text. The heading is repeated, but the group is not closed at the page
    // break.
    EXPECT_EQ(l.count(QStringLiteral("MAIN")), 2);
    EXPECT_EQ(l.count(QStringLiteral("Total (70)")), 1);
    if (haveTools()) {
        EXPECT_EQ(pdfinfoPages(written), 2);
        EXPECT_EQ(qpdfFaults(written), QString());
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), written, QStringLiteral("-")});
        // Here the search is for parts of the text, and "G. Total (70)" contains "Total (70)". If
        // the group total were missing, the first find would lie inside the grand total, behind
        // its start, and the second check would fail.
        EXPECT_LT(text.indexOf(QLatin1String("ITEM 70")), text.indexOf(QLatin1String("Total (70)")));
        EXPECT_LT(text.indexOf(QLatin1String("Total (70)")), text.indexOf(QLatin1String("G. Total (70)")));
    }
}

TEST_F(ReportTest, CellsTakeTheirColumnsFormsAndTextIsMeasuredInItsOwnFont)
{
    add(1, QStringLiteral("MAIN"), QString(), QStringLiteral("  WIDE WWWW  "), 1, -12.5, QDateTime(QDate(2026, 1, 7), QTime()));
    // The two marks around the text switch the cell to the bold font and are not drawn themselves,
    // so the text is looked up below as plain "BOLD ONE".
    add(2, QStringLiteral("MAIN"), QString(), gPrnSB + QStringLiteral("BOLD ONE") + gPrnEB, 2, 3, QDateTime(QDate(1900, 1, 1), QTime()));
    add(3, QStringLiteral("MAIN"), QString(), QString(), 3, 4, QDateTime(QDate(1900, 1, 2), QTime()));
    ColumnList cols = columns();
    PrintColumnOptions plain;
    common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("recdate"), 10, plain);
    ReportDefinition def;
    def.reportID = QStringLiteral("R1");
    def.repohd[1] = QStringLiteral("   ");   // blank: no row
    // Both the bold mark and the leading "@#" are taken off before the heading is drawn.
    def.repohd[2] = gPrnSB + QStringLiteral("@#Heading three");
    def.repohd[3] = QStringLiteral("Report of ") + reports::literal(QStringLiteral("Main store"));
    def.repfoot[0] = QStringLiteral("<DOSFONT>");
    // Brackets and the backslash have a meaning inside a PDF string, so this line comes back whole
    // only if they were escaped.
    def.repfoot[1] = QStringLiteral("Checked (by) \\ store");
    const std::vector<Drawn> drawn = run(cols, def);
    const QStringList t = textsOf(drawn);
    EXPECT_TRUE(t.contains(QStringLiteral("Heading three")));
    EXPECT_TRUE(t.contains(QStringLiteral("Report of Main store")));   // the template's marks taken out
    EXPECT_TRUE(t.contains(QStringLiteral("WIDE WWWW")));
    EXPECT_TRUE(t.contains(QStringLiteral("07/01/26")));           // a column of 10: dd/MM/yy
    EXPECT_TRUE(t.contains(QStringLiteral("02/01/00")));
    EXPECT_EQ(t.count(QStringLiteral("01/01/00")), 0);             // before 2 January 1900: blank
    EXPECT_TRUE(t.contains(QStringLiteral("Checked (by) \\ store")));
    EXPECT_TRUE(t.contains(QStringLiteral("Report ID R1")));
    EXPECT_FALSE(t.contains(QStringLiteral("<DOSFONT>")));
    // Right-aligned cells end at their column's right edge, measured in the
    // font they are drawn in (the widths the file gives it): Amount is 12 x
    // 0.18 wide from 0.72 + 5.4 + 1.44 + 1.5 = 9.06 cm, so it ends at 11.22.
    const QByteArray file = readAll(written);
    // The checks in the loop run only for texts that are found; this count makes the test fail if
    // the negative amount was not drawn at all.
    int amounts = 0;
    for (const Drawn& d : drawn) {
        if (d.text == QLatin1String("BOLD ONE"))
            EXPECT_EQ(d.font, QStringLiteral("FontArialBold"));
        if (d.text == QLatin1String("-12.50")) {
            EXPECT_EQ(d.font, QStringLiteral("FontArial"));
            ++amounts;
        }
        if (d.text == QLatin1String("Amount"))   // a bold caption, measured bold
            EXPECT_EQ(d.font, QStringLiteral("FontArialBold"));
        // The width is taken in the font the text was drawn in. A bold caption placed by the
        // regular font's widths would miss the edge by more than the 0.002 cm allowed.
        if (d.text == QLatin1String("-12.50") || d.text == QLatin1String("Amount"))
            EXPECT_NEAR(d.x + widthIn(file, d.font, d.text, 9), 11.22, 2e-3) << d.text.toStdString();
    }
    EXPECT_EQ(amounts, 1);
}

TEST_F(ReportTest, TextOutsideTheCodePageAndWrappedCaptionsReadBackAsTyped)
{
    // The checks all depend on qpdf and pdftotext, so without the tools this test fails instead of
    // passing with nothing checked.
    ASSERT_TRUE(haveTools()) << "poppler-utils and qpdf are needed";
    add(1, QStringLiteral("MAIN"), QString(), QString::fromUtf8("\u20b9 1,250.00 caf\u00e9 M\u00fcller"), 2, 1250);
    add(2, QStringLiteral("MAIN"), QString(), QStringLiteral("GAUZE"), 3, 40.5);
    ColumnList cols;
    PrintColumnOptions plain;
    common::addPrintColumn(cols, QStringLiteral("Code"), QStringLiteral("store"), 15, plain);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("item"), 25, plain);
    // 15 characters in a column of 12, and 18 in the next one, so with WRAPREPORT both captions
    // have to break.
    common::addPrintColumn(cols, QStringLiteral("Closing Balance"), QStringLiteral("qty"), 12, plain);
    common::addPrintColumn(cols, QStringLiteral("Avg. Purchase Rate"), QStringLiteral("amt"), 12, plain);
    // The address line a new database has.
    setSetting(QStringLiteral("syhead2"), QStringLiteral("."));
    common::loadPageSettings();
    ReportDefinition def;
    def.repohd[0] = QString::fromUtf8("Stock in hand, \u20b9");
    def.WRAPREPORT = true;
    run(cols, def);
    EXPECT_EQ(qpdfFaults(written), QString());
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), written, QStringLiteral("-")});
    for (const char* typed : {"\u20b9 1,250.00 caf\u00e9 M\u00fcller", "Stock in hand, \u20b9", "GAUZE"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(typed))) << typed << "\n" << text.toStdString();
    // Captions break between their words, and no line is a stray piece.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // All line ends and runs of blanks become single blanks, so the captions can be looked up word
    // by word. A word cut in two, such as "Purcha" and "se", would not be found.
    const QString words = lines.join(QLatin1Char(' ')).simplified();
    for (const char* word : {"Closing", "Balance", "Avg.", "Purchase", "Rate"})
        EXPECT_TRUE(words.split(QLatin1Char(' ')).contains(QString::fromLatin1(word))) << word << "\n" << text.toStdString();
    // A lone dot could come from the address line set above or from a caption broken inside
    // "Avg."; neither may stand on a line of its own.
    for (const QString& l : lines)
        EXPECT_NE(l.trimmed(), QStringLiteral(".")) << text.toStdString();
}

TEST_F(ReportTest, TheTablesRealWidthChoosesThePage)
{
    add(1, QStringLiteral("MAIN"), QString(), QStringLiteral("X"), 1, 1);
    // Item column lengths -> the table's right end (0.72 + L x 0.18 + 1.44 +
    // 2.16 + three gaps of 0.5) and the sheet it gets.
    // 5.82 + 0.18 L: 78 ends at 19.86 (A4), 79 at 20.04 (wide), 120 at 27.42
    // (wide), 121 at 27.6: a custom sheet 3 cm wider, 30.6 x 27.5 cm.
    struct Case {
        // The length in characters put into the Item column; media is the sheet in points, at
        // 28.346 points to the centimetre, so 779.528 is 27.5 cm and 867.402 is 30.6 cm.
        int itemLength;
        QByteArray media;
    } cases[] = {
        {78, "/MediaBox [0 0 595.276 841.89]"},
        {79, "/MediaBox [0 0 779.528 566.929]"},
        {120, "/MediaBox [0 0 779.528 566.929]"},
        {121, "/MediaBox [0 0 867.402 779.528]"},
    };
    for (const Case& c : cases) {
        ColumnList cols = columns();
        cols[1]->Length = c.itemLength;
        run(cols);
        const QByteArray f = readAll(written);
        EXPECT_TRUE(f.contains(c.media)) << c.itemLength << " " << f.mid(f.indexOf("/MediaBox"), 40).toStdString();
    }
    // The left margin moves the table, and counts.
    setSetting(QStringLiteral("syleft"), QStringLiteral("3"));
    ColumnList cols = columns();
    cols[1]->Length = 78;   // 0.54 cm further right: 20.4
    run(cols);
    EXPECT_TRUE(readAll(written).contains("/MediaBox [0 0 779.528 566.929]"));
}

TEST_F(ReportTest, HeadingsTallerThanThePageAreRefusedClearly)
{
    add(1, QStringLiteral("MAIN"), QString(), QStringLiteral("X"), 1, 1);
    {
        // A report of the same name is already there, so the test can show that a refusal does not
        // touch it. The block closes the file before the new report is run.
        QFile f(home.file(QStringLiteral("out.pdf")));
        f.open(QIODevice::WriteOnly);
        f.write("earlier report");
    }
    ReportDefinition def;
    QStringList lines;
    // 70 lines are more than the 59 rows a page holds, so no room for a data row would be left on
    // any page.
    for (int i = 1; i <= 70; ++i)
        lines << QStringLiteral("Heading line %1").arg(i);
    def.AdditionalHeader = lines;
    run(columns(), def);
    EXPECT_TRUE(written.isEmpty());
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages()[0].contains(QLatin1String("headings do not fit on a page")))
        << script().messages()[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(readAll(home.file(QStringLiteral("out.pdf"))), "earlier report");
    // The pattern and the Hidden flag also catch a temporary file named after the report, so a
    // refused report must leave nothing of its own behind.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.pdf")});
}

TEST_F(ReportTest, AWrappedRowNearTheFootStartsOnTheNextPage)
{
    for (int i = 1; i <= 57; ++i)
        add(i, QStringLiteral("MAIN"), QString(), QStringLiteral("ITEM %1").arg(i), 1, 1);
    // Row 58 wraps over three lines of the 30-character column.
    add(58, QStringLiteral("MAIN"), QString(), QString(80, QLatin1Char('L')), 1, 1);
    ReportDefinition def;
    def.WRAPREPORT = true;
    // 57 rows leave room for two more lines on the first page, but row 58 needs three. It is not
    // split: all its lines must come on page 2.
    const std::vector<Drawn> drawn = run(columns(), def);
    int page = 0;
    for (const Drawn& d : drawn) {
        if (d.text.startsWith(QLatin1String("Page No. ")))
            ++page;
        if (d.text.startsWith(QLatin1String("LLLL"))) {
            EXPECT_EQ(page, 2);
            EXPECT_GT(d.y, 1.2);
        }
    }
}

TEST_F(ReportTest, TheEntryRefusesWhatItCannotPrint)
{
    db::Recordset rs = open();
    ColumnList cols = columns();
    ReportDefinition def;
    // The table is still empty here. An empty result means refused, and the reason goes out as a
    // message, not as an exception.
    EXPECT_TRUE(common::printReportWriter(cols, rs, def, false).isEmpty());
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Sorry No data found")});
    add(1, QStringLiteral("MAIN"), QString(), QStringLiteral("X"), 1, 1);
    // Two totalled columns of one field; a column of a field the data lacks.
    ColumnList twice = columns();
    PrintColumnOptions total;
    total.total = true;
    // "QTY" and "qty" count as the same field, so this is a second total of one field although the
    // spelling differs.
    common::addPrintColumn(twice, QStringLiteral("Again"), QStringLiteral("QTY"), 8, total);
    run(twice);
    EXPECT_TRUE(script().messages().last().contains(QLatin1String("two totalled columns")));
    ColumnList missing = columns();
    common::addPrintColumn(missing, QStringLiteral("Rate"), QStringLiteral("rate"), 8);
    run(missing);
    EXPECT_TRUE(script().messages().last().contains(QLatin1String("no field rate")))
        << script().messages().last().toStdString();
    // One message for each of the three refusals: no data, the doubled total and the missing
    // field.
    EXPECT_EQ(script().messages().size(), 3);
    EXPECT_TRUE(opened.isEmpty());
    // Lower-case "y" sums nothing; without summed columns the total rows still stand.
    ColumnList none = columns();
    // Positions 2 and 3 are Qty and Amount, the two columns that columns() sets to be totalled.
    none[2]->gtotal = none[2]->subtotal = QStringLiteral("y");
    none[3]->gtotal = none[3]->subtotal = QStringLiteral("N");
    const QStringList t = textsOf(run(none));
    EXPECT_FALSE(t.join('|').contains(QLatin1String("Total")));
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
