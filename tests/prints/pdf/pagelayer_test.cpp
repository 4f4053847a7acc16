// The page layer on its own: how far a row moves the line, what wrapped
// cells draw, where trimmed and aligned texts stand, the sizes of its pages
// and the first line of a page after the first.
#include "pdf_fixture.h"

#include "prints/pdf/clsReportPdf.h"
#include "prints/pdf/clsReportWriter.h"

using namespace pdftest;
using pdf::clsReportPdf;
using pdf::clsReportWriter;
using pdf::PdfRow;

namespace {

class PageLayerTest : public PdfTest {
protected:
    clsReportPdf layer;
    void start(int size = 0)
    {
        layer.reportPageSize = size;
        layer.outputFile = home.file(QStringLiteral("layer.pdf"));
        layer.startReport();
    }
    std::vector<Drawn> finish()
    {
        layer.finishReport();
        return drawnTexts(readAll(layer.outputFile));
    }
};

TEST_F(PageLayerTest, RowsMoveTheLineByTheirTallestWrappedCell)
{
    start();
    EXPECT_NEAR(layer.currentY(), 26.8, 1e-9);   // the page number, and the 0.3 after the company lines
    struct Case {
        PdfRow row;
        double moves;
    };
    auto cell = [](const QString& text, int chars, bool wrap, double left = 0) {
        return clsReportWriter::createPdfCaption(left, text, 3, chars, 0, false, wrap);
    };
    Case cases[] = {
        {{cell("a", 5, false), cell("b", 5, false, 4), cell("c", 5, false, 8)}, 0.4},
        {{cell("ABCDEFGHIJ", 4, true), cell(QString(20, 'x'), 4, true, 4)}, 2.0},   // 3 and 5 pieces
        {{cell(QString(), 4, true)}, 0.4},
        {{cell("ab\r\ncd", 10, true)}, 0.8},
        {{cell("ab\r\ncd\r\nef", 0, true)}, 1.2},   // one empty piece a line
    };
    for (Case& c : cases) {
        const double before = layer.currentY();
        layer.printReportRow(c.row);
        EXPECT_NEAR(before - layer.currentY(), c.moves, 1e-9) << c.row[0].m_text.toStdString();
    }
    PdfRow trimmed{clsReportWriter::createPdfCaption(1, QStringLiteral("  word  "), 3, 10, 3)};
    layer.printReportRow(trimmed);
    EXPECT_EQ(trimmed[0].m_text, QStringLiteral("word"));
    const QStringList t = textsOf(finish());
    const QStringList pieces = {"ABCD", "EFGH", "IJ", "xxxx", "xxxx", "xxxx", "xxxx", "xxxx", "ab", "cd", "word"};
    EXPECT_EQ(t.mid(t.indexOf(QStringLiteral("ABCD")), pieces.size()), pieces);
}

TEST_F(PageLayerTest, PagesHaveTheirExactSizesAndLaterPagesTakeTheTopMargin)
{
    layer.topmargin = 1;
    layer.setPagewidth(24.5);
    layer.setStandardPageHeight(0);
    EXPECT_EQ(layer.pageWidthCm(), 24.5);
    EXPECT_EQ(layer.pageHeightCm(), 27.5);
    start(2);
    for (int i = 0; i < 70; ++i) {
        PdfRow row{clsReportWriter::createPdfCaption(0, QStringLiteral("row %1").arg(i), 3, 10, 1)};
        layer.printReportRow(row);
    }
    const std::vector<Drawn> drawn = finish();
    EXPECT_TRUE(readAll(layer.outputFile).contains("/MediaBox [0 0 694.488 779.528]"));
    std::vector<Drawn> pages;
    for (const Drawn& d : drawn)
        if (d.text.startsWith(QLatin1String("Page No. ")))
            pages.push_back(d);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NEAR(pages[0].x, 21.5, 1e-3);
    EXPECT_NEAR(pages[0].y, 27.1, 1e-3);   // the top margin is not taken off the first page
    EXPECT_NEAR(pages[1].y, 26.1, 1e-3);
    // Right-aligned: the text ends at the cell's right edge, measured in the
    // font the file draws it with.
    const QByteArray file = readAll(layer.outputFile);
    for (const Drawn& d : drawn)
        if (d.text == QLatin1String("row 1"))
            EXPECT_NEAR(d.x + widthIn(file, d.font, d.text, 9), 3, 1e-3);
}

}  // namespace
