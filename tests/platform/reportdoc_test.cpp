// The report document engine: layout of sections over rows (groups, totals,
// page breaks, can-grow, suppression, page N of M) read back from its text
// dump, and the PDF it writes read back with pdftotext.
#include "platform/reportdoc/ReportDocument.h"
#include "platform/reportdoc/ReportViewer.h"
#include "Keyboard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace reportdoc;

namespace {

DataTable sample()
{
    DataTable t;
    t.names = {"store", "item", "qty"};
    t.rows = {{"MAIN", "GAUZE", 10}, {"MAIN", "SYRINGE", 5}, {"ward", "BEDSHEET", 7}, {"WARD ", "PILLOW", 3}};
    return t;
}

ReportDocument grouped(bool newPage)
{
    ReportDocument d;
    d.pageHeight = 567 * 2 + 300 * 8;   // room for eight sections a page
    d.addSection(Area::PageHeader, 0, 300).addText("Stock", 0, 0, 2000).font.bold = true;
    Group g;
    g.field = "store";
    g.newPageOnChange = newPage;
    d.addGroup(g);
    d.addSection(Area::GroupHeader, 0, 300).addField("store", 0, 0, 2000);
    Section& det = d.addSection(Area::Detail, 0, 300);
    det.addSpecial(Special::RecordNumber, 0, 0, 400);
    det.addField("item", 500, 0, 2000);
    det.addField("qty", 2600, 0, 800).align = Align::Right;
    Section& gf = d.addSection(Area::GroupFooter, 0, 300);
    gf.addLine(0, 0, 3400, 0);
    gf.addSummary("qty", SummaryKind::Sum, 0, 2600, 0, 800);
    d.addSection(Area::ReportFooter, 0, 300).addSummary("qty", SummaryKind::Sum, -1, 2600, 0, 800);
    d.addSection(Area::PageFooter, 0, 300).addSpecial(Special::PageNofM, 0, 0, 2000);
    d.setData(sample());
    return d;
}

TEST(ReportDocTest, GroupsTotalsAndPageBreaksInTheDump)
{
    const QString expected =
        "== page 1\n"
        "PH T 567,567 2000x240 'Stock' b\n"
        "GH1 T 567,867 2000x240 'MAIN'\n"
        "D T 567,1167 400x240 '1'\n"
        "D T 1067,1167 2000x240 'GAUZE'\n"
        "D T 3167,1167 800x240 '10' >\n"
        "D T 567,1467 400x240 '2'\n"
        "D T 1067,1467 2000x240 'SYRINGE'\n"
        "D T 3167,1467 800x240 '5' >\n"
        "GF1 L 567,1767 3400x0\n"
        "GF1 T 3167,1767 800x240 '15' >\n"
        "PF T 567,2667 2000x240 'Page 1 of 2'\n"
        "== page 2\n"
        "PH T 567,567 2000x240 'Stock' b\n"
        "GH1 T 567,867 2000x240 'ward'\n"
        "D T 567,1167 400x240 '3'\n"
        "D T 1067,1167 2000x240 'BEDSHEET'\n"
        "D T 3167,1167 800x240 '7' >\n"
        "D T 567,1467 400x240 '4'\n"
        "D T 1067,1467 2000x240 'PILLOW'\n"
        "D T 3167,1467 800x240 '3' >\n"
        "GF1 L 567,1767 3400x0\n"
        "GF1 T 3167,1767 800x240 '10' >\n"
        "RF T 3167,2067 800x240 '25' >\n"
        "PF T 567,2667 2000x240 'Page 2 of 2'\n";
    EXPECT_EQ(grouped(true).dump().toStdString(), expected.toStdString());
}

TEST(ReportDocTest, FullPageBreaksBeforeTheSectionThatDoesNotFit)
{
    ReportDocument d = grouped(false);
    const std::vector<Page> pages = d.layout();
    ASSERT_EQ(pages.size(), 2u);
    // Page 1 holds header + 8 body sections at most; nothing passes the footer line.
    for (const Page& p : pages)
        for (const PlacedItem& it : p.items)
            if (it.section != "PF")
                EXPECT_LE(it.top + it.height, d.pageHeight - d.marginBottom - 300) << it.text.toStdString();
    // The group keys compare case-blind and trimmed: "ward" and "WARD " are one group.
    int groupHeaders = 0;
    for (const Page& p : pages)
        for (const PlacedItem& it : p.items)
            groupHeaders += it.section == "GH1";
    EXPECT_EQ(groupHeaders, 2);
}

TEST(ReportDocTest, CanGrowSuppressRunningTotalAndRichText)
{
    ReportDocument d;
    Section& det = d.addSection(Area::Detail, 0, 240);
    ReportObject& wrapped = det.addField("item", 0, 0, 1200);   // 10 characters of 10 pt a line
    wrapped.canGrow = true;
    det.addRunningTotal("qty", 2000, 0, 800);
    det.addText("BIG", 3000, 0, 500).suppressIf = [](const RowView& r) { return r.value("qty").toInt() < 7; };
    Section& hidden = d.addSection(Area::Detail, 0, 240);
    hidden.suppress = true;
    hidden.addText("never", 0, 0, 500);
    d.addSection(Area::ReportFooter, 0, 240).addRichText("<b>Signed</b> by <i>store keeper</i>", 0, 0, 4000);
    DataTable t = sample();
    t.rows[0][1] = "GAUZE ROLL TEN CM WIDE";
    d.setData(t);
    const QString dump = d.dump();
    EXPECT_TRUE(dump.contains("D T 567,567 1200x720 'GAUZE ROLL|TEN CM|WIDE'")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("D T 2567,567 800x240 '10' >"));      // running total after row 1
    EXPECT_TRUE(dump.contains("D T 2567,1287 800x240 '15' >"));     // row 2 starts below the grown row
    EXPECT_TRUE(dump.contains("D T 2567,1767 800x240 '25' >"));
    EXPECT_EQ(dump.count("'BIG'"), 2);
    EXPECT_FALSE(dump.contains("never"));
    EXPECT_TRUE(dump.contains("RF R 567,2007 4000x240 'Signed by store keeper'"));
}

TEST(ReportDocTest, NoRowsStillGivesOnePageWithHeadersAndFooters)
{
    ReportDocument d = grouped(true);
    d.setData(DataTable{{"store", "item", "qty"}, {}});
    const std::vector<Page> pages = d.layout();
    ASSERT_EQ(pages.size(), 1u);
    const QString dump = ReportDocument::dump(pages);
    EXPECT_TRUE(dump.contains("'Stock'"));
    EXPECT_TRUE(dump.contains("'Page 1 of 1'"));
    EXPECT_FALSE(dump.contains("GH1"));
}

TEST(ReportDocTest, PdfHasThePagesAndTheirText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stock.pdf");
    ReportDocument d = grouped(true);
    ASSERT_TRUE(d.writePdf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"stock.pdf"});   // no temporary left
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    p.start(tool, {"-layout", path, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count(QChar('\f')), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("GAUZE"));
    EXPECT_TRUE(text.contains("Page 2 of 2"));
    EXPECT_TRUE(text.contains("25"));
}

TEST(ReportDocTest, PdfIntoAMissingFolderSaysWhichFile)
{
    QString error;
    ReportDocument d = grouped(false);
    EXPECT_FALSE(d.writePdf("/nonexistent-folder/x/stock.pdf", &error));
    EXPECT_TRUE(error.contains("/nonexistent-folder/x/stock.pdf")) << error.toStdString();
}

TEST(ReportDocTest, ViewerPagesThroughTheDocument)
{
    ReportViewer v(grouped(true));
    EXPECT_EQ(v.pageCount(), 2);
    v.showPage(5);
    EXPECT_EQ(v.currentPage(), 1);
    const QImage img = v.pageImage(0);
    EXPECT_GT(img.width(), 100);
    // Something was drawn on the white page.
    bool inked = false;
    for (int y = 0; y < img.height() && !inked; y += 2)
        for (int x = 0; x < img.width() && !inked; x += 2)
            inked = img.pixelColor(x, y) != Qt::white;
    EXPECT_TRUE(inked);
}

// Page Down goes over the page's foot on to the next page, Page Up back;
// Esc closes the window the viewer stands in.
TEST(ReportDocTest, ViewerPagesByKeysAndEscCloses)
{
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* v = new ReportViewer(grouped(true), &window);
    lay->addWidget(v);
    window.resize(500, 300);   // less than a page: the first Page Down scrolls
    vqtest::Keyboard::activate(&window);
    v->setFocus();
    for (int i = 0; i < 10 && v->currentPage() == 0; ++i)
        vqtest::Keyboard::press(Qt::Key_PageDown);
    EXPECT_EQ(v->currentPage(), 1);
    for (int i = 0; i < 10 && v->currentPage() == 1; ++i)
        vqtest::Keyboard::press(Qt::Key_PageUp);
    EXPECT_EQ(v->currentPage(), 0);
    vqtest::Keyboard::press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v->currentPage(), 1);
    vqtest::Keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace

namespace {

// A box round each group (group header to group footer) and a rule from
// the page header down to the page footer, with a group broken over a page.
TEST(ReportDocTest, LinesAndBoxesSpanSectionsAndPages)
{
    ReportDocument d;
    d.pageHeight = 567 * 2 + 300 * 8;   // body from 867 to 2667 under a 300 header and above a 300 footer
    Section& ph = d.addSection(Area::PageHeader, 0, 300);
    ph.addText("Stock", 0, 0, 2000);
    ph.addSpanningLine(3500, 0, 3500, Area::PageFooter, 0, 0);
    Group g;
    g.field = "store";
    d.addGroup(g);
    Section& gh = d.addSection(Area::GroupHeader, 0, 300);
    gh.addField("store", 100, 0, 2000);
    gh.addSpanningBox(0, 0, 3400, Area::GroupFooter, 0, 300).lineWidth = 20;
    d.addSection(Area::Detail, 0, 300).addField("item", 100, 0, 2000);
    d.addSection(Area::GroupFooter, 0, 300).addSummary("qty", SummaryKind::Sum, 0, 2600, 0, 800);
    d.addSection(Area::PageFooter, 0, 300).addSpecial(Special::PageNofM, 0, 0, 2000);
    DataTable t;
    t.names = {"store", "item", "qty"};
    for (int i = 1; i <= 6; ++i)
        t.rows.push_back({"A", QStringLiteral("ITEM%1").arg(i), i});
    t.rows.push_back({"B", "LAST", 1});
    d.setData(t);

    const std::vector<Page> pages = d.layout();
    ASSERT_EQ(pages.size(), 2u);
    auto shapes = [](const Page& p) {
        QStringList out;
        for (const PlacedItem& it : p.items)
            if (it.kind == ObjectKind::Box || it.kind == ObjectKind::Line)
                out << QStringLiteral("%1 %2 %3,%4 %5x%6")
                           .arg(it.section, it.kind == ObjectKind::Box ? "B" : "L")
                           .arg(it.left).arg(it.top).arg(it.width).arg(it.height);
        out.sort();
        return out;
    };
    // Page 1: group A from its header to the bottom of the body; the rule down to the footer.
    EXPECT_EQ(shapes(pages[0]), (QStringList{"GH1 B 567,867 3400x1800", "PH L 4067,567 0x2100"}));
    // Page 2: A goes on from the top of the body to the bottom of its footer; B is whole.
    EXPECT_EQ(shapes(pages[1]),
              (QStringList{"GH1 B 567,1467 3400x900", "GH1 B 567,867 3400x600", "PH L 4067,567 0x2100"}));
    // Spanning objects do not stretch the section they start in.
    for (const PlacedItem& it : pages[0].items)
        if (it.section == "D")
            EXPECT_EQ((it.top - 1167) % 300, 0) << it.text.toStdString();
}

}  // namespace

// A one-line text wider than its box is placed smaller (whole points, down
// to 6); below that a text is cut at a word and a number stays whole. The
// page number of N of M is fitted once its total is known.
TEST(ReportDocTest, WideTextsFitTheirBoxes)
{
    using namespace reportdoc;
    struct Case {
        QString text;
        int width;
        double size;
        QString placed;
        bool fitted;
    };
    const Case cases[] = {
        {QStringLiteral("Expiry date"), 1320, 10, QStringLiteral("Expiry date"), false},   // 11 x 120: fits
        {QStringLiteral("Expiry date"), 850, 6, QStringLiteral("Expiry date"), true},      // 11 x 72 = 792
        {QStringLiteral("Gate Entry No"), 1500, 9, QStringLiteral("Gate Entry No"), true},
        {QStringLiteral("Paracetamol tablets 500 mg strip"), 1000, 6, QStringLiteral("Paracetamol"), true},
        {QStringLiteral("12,34,567.50"), 500, 6, QStringLiteral("12,34,567.50"), true},
    };
    for (const Case& c : cases) {
        PlacedItem it;
        it.kind = ObjectKind::Text;
        it.width = c.width;
        it.text = c.text;
        ReportDocument::fitToWidth(it);
        EXPECT_EQ(it.text, c.placed) << c.text.toStdString();
        EXPECT_EQ(it.font.size, c.size) << c.text.toStdString();
        EXPECT_EQ(it.fitted, c.fitted) << c.text.toStdString();
    }
    ReportDocument doc;
    doc.addSection(Area::PageHeader).addSpecial(Special::PageNofM, 0, 0, 1000);
    const QString dump = doc.dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("'Page 1 of 1' s7"))) << dump.toStdString();
}
