// The PDF writer on its own: the file's structure byte for byte, page sizes,
// form objects, drawing operators, fonts with their built-in metrics,
// images, and a failed write that leaves the earlier file in place.
#include "pdf_fixture.h"

#include "platform/vb/VbError.h"
#include "prints/pdf/clsPDFCreator.h"

#include <QDir>
#include <QRegularExpression>

using pdf::clsPDFCreator;
using namespace pdftest;

namespace {

class WriterTest : public PdfTest {
protected:
    QString path(const QString& name = QStringLiteral("t.pdf")) { return home.file(name); }
    // A page's content stream, written by draw, as its lines.
    QStringList contentOf(const std::function<void(clsPDFCreator&)>& draw, int scale = 0)
    {
        // The page's stream has to be the first in the file, because the search below takes the
        // first one it meets; draw should therefore load no images or form objects.
        clsPDFCreator w;
        // Scale 0 writes lengths as they are, in points; 3 takes them as centimetres, so 1 becomes
        // 28.346.
        w.setScaleMode(scale);
        w.InitPDFFile(path());
        w.BeginPage();
        draw(w);
        w.EndPage();
        w.ClosePDFFile();
        const QString all = QString::fromLatin1(readAll(path()));
        // The 8 skips the word "stream" and its two line-end bytes, so the text starts at the
        // first operator.
        const int s = all.indexOf(QLatin1String("stream\r\n")) + 8;
        const int e = all.indexOf(QLatin1String("endstream"), s);
        QStringList lines = all.mid(s, e - s).split(QStringLiteral("\r\n"));
        // Every line ends in a line end, so the split leaves one piece too many. For a page with
        // nothing drawn that piece is all there is, and the list comes back empty.
        lines.removeLast();
        return lines;
    }
};

TEST_F(WriterTest, ThreePagesNumberTheirObjectsAndTheTableFindsEveryObject)
{
    clsPDFCreator w;
    w.InitPDFFile(path());
    // Four objects come before the pages, and each page takes three: the page, its content and the
    // content's length. Page n is therefore object 5 + 3(n - 1), which gives 5, 8 and 11, and the
    // last length is object 13.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(w.BeginPage(), i);
        w.EndPage();
    }
    EXPECT_EQ(w.Pages(), 3);
    w.ClosePDFFile();
    const QByteArray f = readRaw(path());   // the offsets are of the compressed file
    EXPECT_TRUE(f.startsWith("%PDF-1.3\r\n1 0 obj\r\n<<\r/Title (Report)\r/Author ("));
    EXPECT_TRUE(f.contains("/CreationDate (D:20140303140509+05'30')"));
    EXPECT_TRUE(f.endsWith("%%EOF\r\r\n"));
    EXPECT_TRUE(f.contains("/Kids [5 0 R 8 0 R 11 0 R  ]"));
    EXPECT_TRUE(f.contains("/Contents 9 0 R"));
    EXPECT_TRUE(f.contains("<< /Length 13 0 R /Filter /FlateDecode >>"));
    // The size counts entry 0 as well as the 13 objects.
    EXPECT_TRUE(f.contains("trailer\r<<\r/Size 14\r"));
    // Every entry of the table is 20 bytes and points at its object's first line.
    const int x = f.lastIndexOf("\r\nxref\r\n") + 2;
    EXPECT_TRUE(f.contains("startxref\r" + QByteArray::number(x) + "\r\n"));
    const QList<QByteArray> table = f.mid(x).split('\n');
    EXPECT_EQ(table[1], "0 14\r");
    for (int n = 1; n <= 13; ++n) {
        // The split took the line feed away; it is put back so that the full 20 bytes are counted.
        // The first ten are the object's offset in the file.
        const QByteArray entry = table[2 + n] + '\n';
        ASSERT_EQ(entry.size(), 20) << n;
        EXPECT_TRUE(f.mid(entry.left(10).toInt()).startsWith(QByteArray::number(n) + " 0 obj\r\n")) << n;
    }
    if (haveTools()) {
        EXPECT_EQ(qpdfFaults(path()), QString());
        EXPECT_EQ(pdfinfoPages(path()), 3);
    }
}

TEST_F(WriterTest, ResourcesListOnlyWhatWasLoaded)
{
    struct Case {
        bool font, image, form;
        QByteArray resources;
    } cases[] = {
        {false, false, false, "4 0 obj\r\n<<\r/ProcSet [/PDF /Text ]\r>>\r\nendobj"},
        {true, false, false, "/Font <<\r/F1 5 0 R \r>>\r/ProcSet [/PDF /Text ]\r>>"},
        {false, true, false, "/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r/XObject <<\r/I1 5 0 R \r\r>>\r>>"},
        {false, false, true, "/ProcSet [/PDF /Text ]\r/XObject <<\r\r/Fm 5 0 R \r>>\r>>"},
    };
    // Whatever is loaded first becomes object 5, right after the resources, which are object 4.
    // Each case uses a new writer, so nothing carries over from the case before.
    for (const Case& c : cases) {
        clsPDFCreator w;
        w.InitPDFFile(path());
        if (c.font)
            w.LoadFontStandard(QStringLiteral("F1"), QStringLiteral("Courier New"), 0);
        // Three bytes of 255 are a single white pixel at 24 bits.
        if (c.image)
            w.LoadImgFromArray(QStringLiteral("I1"), QByteArray(3, '\xff'), {}, 1, 1, 24);
        if (c.form) {
            // A form that draws nothing still counts as loaded and is listed.
            w.StartObject(QStringLiteral("Fm"));
            w.EndObject();
        }
        w.BeginPage();
        w.EndPage();
        w.ClosePDFFile();
        EXPECT_TRUE(readAll(path()).contains(c.resources)) << c.resources.toStdString();
        if (haveTools())
            EXPECT_EQ(qpdfFaults(path()), QString()) << c.resources.toStdString();
    }
}

TEST_F(WriterTest, PageSizesAreExactAndMarginAndOrientationReachThePageTree)
{
    struct Case {
        int paper;
        int orientation;
        QByteArray media, rotate;
    } cases[] = {
        {0, 0, "/MediaBox [0 0 595.276 841.89]\r/CropBox [56.693 56.693 538.583 785.197]\r", "\r\r/Kids"},
        {1, 1, "/MediaBox [0 0 841.89 1190.551]", "\r/Rotate 90\r/Kids"},
        {2, 0, "/MediaBox [0 0 612 792]", "\r\r/Kids"},
        {3, 0, "/MediaBox [0 0 612 864]", "\r\r/Kids"},
    };
    for (const Case& c : cases) {
        clsPDFCreator w;
        // The unit is set before the margin, because a length is read in the unit in force when it
        // is set: 2 becomes 2 cm, or 56.693 points.
        w.setScaleMode(3);
        w.setPaperSize(c.paper);
        w.setMargin(2);
        // Orientation 1 adds /Rotate 90 and leaves the MediaBox upright, as the A3 case shows with
        // 841.89 by 1190.551.
        w.setOrientation(c.orientation);
        w.InitPDFFile(path());
        w.ClosePDFFile();
        const QByteArray f = readAll(path());
        // The margin is taken off all four sides for the crop box: on A4 from 56.693 up to 595.276
        // - 56.693 = 538.583 and 841.89 - 56.693 = 785.197.
        EXPECT_TRUE(f.contains(c.media)) << c.media.toStdString();
        EXPECT_TRUE(f.contains(c.rotate)) << c.paper;
        // No page was begun, and the file is still completed, with an empty page tree.
        EXPECT_TRUE(f.contains("/Count 0\r")) << c.paper;
    }
    // A custom size in the unit of the moment: 27.5 x 20 cm.
    clsPDFCreator w;
    w.setScaleMode(3);
    w.setPaperWidth(27.5f);
    w.setPaperHeight(20);
    w.InitPDFFile(path());
    w.ClosePDFFile();
    EXPECT_TRUE(readAll(path()).contains("/MediaBox [0 0 779.528 566.929]"));
}

TEST_F(WriterTest, FormObjectsArePlacedOnThePagesTheirBitsSelect)
{
    // Options -> pages of six that receive the form automatically.
    const std::pair<int, QString> cases[] = {{0, ""}, {1, ""}, {2, "246"}, {4, "135"}, {6, "123456"},
                                             {12, "35"}, {14, "23456"}, {15, "123456"}};
    // Bit 2 selects the even pages and bit 4 the odd ones. Bit 8 leaves out page 1, so 4 gives 1,
    // 3, 5 but 12 gives 3, 5; with bit 1 set as well page 1 comes back, as 15 shows against 14.
    // Bit 1 alone selects no page.
    for (const auto& [options, pages] : cases) {
        clsPDFCreator w;
        w.InitPDFFile(path());
        // The form is defined before the first page, so BeginPage can place it without a call from
        // the test.
        w.StartObject(QStringLiteral("Logo"), options);
        w.MoveTo(0, 0);
        w.EndObject();
        QString got;
        const QByteArray before = readAll(path());
        for (int p = 1; p <= 6; ++p) {
            w.BeginPage();
            w.EndPage();
        }
        w.ClosePDFFile();
        const QByteArray f = readAll(path());
        // Each page's stream: its first line is the placement when there is one.
        int from = 0;
        for (int p = 1; p <= 6; ++p) {
            // The page object is looked for first, so the form's own stream, which stands earlier
            // in the file, is passed over. The search goes on from the stream just found, so each
            // round reaches the next page.
            from = f.indexOf("stream\r\n", f.indexOf("/Type /Page\r", from)) + 8;
            if (f.mid(from).startsWith("/Logo Do\r\n"))
                got += QString::number(p);
        }
        EXPECT_EQ(got, pages) << options;
        // The form takes object 5 and its length object 6; its box is the full A4 page with no
        // shift or scaling.
        EXPECT_TRUE(f.contains("/BBox [0 0 595.276 841.89]\r/Matrix [1 0 0 1 0 0]\r/Length 6 0 R /Filter /FlateDecode >>\rstream"));
        Q_UNUSED(before);
    }
}

TEST_F(WriterTest, NumbersAreWrittenRoundedToThreeDecimalsWithAPoint)
{
    const std::pair<float, QByteArray> singles[] = {{595.2f, "595.2"},  {842, "842"},      {28.346457f, "28.346"},
                                                    {779.5276f, "779.528"}, {-0.5f, "-0.5"}, {12345.678f, "12345.68"},
                                                    {0.0004f, "0"},     {0.0015f, "0.002"}, {-1234.5f, "-1234.5"}};
    // Trailing zeros and a bare point are dropped: 595.2 stays "595.2" and 842 has no decimals.
    // 0.0004 rounds to "0" and 0.0015 up to "0.002".
    for (const auto& [v, text] : singles)
        EXPECT_EQ(clsPDFCreator::FormatNum(v), text) << v;
    // The same number as a double keeps its third decimal. The float above is cut to seven digits,
    // which leaves "12345.68".
    EXPECT_EQ(clsPDFCreator::FormatNum(12345.678), "12345.678");
    EXPECT_EQ(clsPDFCreator::FormatNum(0.5019607843), "0.502");
    EXPECT_EQ(clsPDFCreator::EscapeText("a(b)c\\d"), "a\\(b\\)c\\\\d");
    // The euro sign and the accented e have a byte in the Windows code page, 0x80 and 0xe9; the
    // Cyrillic letter has none and becomes a question mark.
    EXPECT_EQ(clsPDFCreator::toAnsi(QString::fromUtf8("\u20ac1 caf\u00e9 \u0416")), "\x80" "1 caf\xe9 ?");
}

TEST_F(WriterTest, DrawingOperatorsWriteTheirUnits)
{
    const QStringList lines = contentOf(
        [](clsPDFCreator& w) {
            w.SetColorStroke(0);
            w.SetColorFill(16777215);
            // A negative colour is a grey level with its sign turned: -255 is white, "1 g", and
            // -128 gives 128 / 255 = 0.502.
            w.SetColorFill(-255);
            w.SetColorStroke(255);
            // The lowest byte is red, then green, then blue: 2113664 is 32 x 65536 + 64 x 256 +
            // 128, so red 128, green 64 and blue 32, written as 0.502 0.251 0.125.
            w.SetColorFill(2113664);
            w.SetColorFill(-128);
            // A dash of 0 is a solid line, written as an empty pattern.
            w.SetDash(0);
            w.SetDash(0.5f, 0);
            w.SetLineWidth(0.05f);
            // This call and the three after the next write nothing: in the expected lines "1.417
            // w" is followed directly by "1 J", which comes from the later SetLineCap(1).
            w.SetLineCap(3);
            w.SetLineJoin(-1);
            w.SetMiterLimit(0.5f);
            w.SetTextRenderingMode(3);
            w.SetLineCap(1);
            w.MoveTo(2, 3);
            w.LineTo(4, 3, 0);
            // Option 0 above just adds the line to the path. Option 3 also closes the path,
            // strokes it and ends it, which gives the "h", "S" and "n".
            w.LineTo(4, 5, 3);
            w.Rectangle(1, 1, 2, 1, 4);
            // With the radius at 0.5 cm the bottom edge runs from 0.5 to 1.5 cm, 14.173 to 42.52
            // points, and the first corner curves up to (2, 0.5) cm.
            w.Rectangle(0, 0, 2, 1, 7, 5);
        },
        3);
    const QStringList expected = {"0 G", "1 1 1 rg", "1 g", "1 0 0 RG", "0.502 0.251 0.125 rg", "0.502 g", "[ ] 0 d",
                                  "[14.173 0] 0 d", "1.417 w", "1 J", "56.693 85.039 m", "113.386 85.039 l",
                                  "113.386 141.732 l", "h", "S", "n", "28.346 28.346 56.693 28.346 re", "f", "n",
                                  // radius cut to half the height (0.5 cm)
                                  "14.173 0 m", "42.52 0 l", "50.315 0 56.693 6.378 56.693 14.173 c"};
    // Only the first corner's curve is spelled out, so the start of the list is compared and then
    // the last line, where "b" closes, fills and strokes the path.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_EQ(lines.last(), QStringLiteral("b"));
    // A grey below white is no colour: refused, nothing written.
    EXPECT_THROW(contentOf([](clsPDFCreator& w) { w.SetColorFill(-256); }), vb::Error);
}

TEST_F(WriterTest, TextIsPlacedAlignedRotatedAndEscaped)
{
    const QStringList lines = contentOf([](clsPDFCreator&) {});
    EXPECT_TRUE(lines.isEmpty());
    clsPDFCreator w;
    w.InitPDFFile(path());
    w.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), 0);
    w.LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
    w.BeginPage();
    // Alignment 1 ends the text at X: 100 - 30 = 70. The width is that of the five characters
    // typed; the three backslashes added by escaping do not count.
    w.DrawText(100, 50, QStringLiteral("(a\\b)"), QStringLiteral("FontCourier"), 10, 1);   // 5 x 6 points wide
    // Alignment 2 centres the text on X: four characters are 24 points wide, so it starts at 100 -
    // 12 = 88.
    w.DrawText(100, 50, QStringLiteral("abcd"), QStringLiteral("FontCourier"), 10, 2);
    w.DrawText(100, 50, QStringLiteral("abcd"), QStringLiteral("Fnt4"), 10, 1);           // no metrics: stays at X
    // A turned text is placed with a matrix instead of Td: for 90 degrees the cosine is 0 and the
    // sine 1, which gives 0 1 -1 0 and then the position.
    w.DrawText(10, 20, QStringLiteral("up"), QStringLiteral("FontCourier"), 12, 0, 90);
    w.EndPage();
    w.ClosePDFFile();
    const QByteArray f = readAll(path());
    EXPECT_TRUE(f.contains("BT\r\n/FontCourier 10 Tf\r\n70 50 Td\r\n(\\(a\\\\b\\)) Tj\r\nET\r\n"));
    EXPECT_TRUE(f.contains("/FontCourier 10 Tf\r\n88 50 Td\r\n"));
    EXPECT_TRUE(f.contains("/Fnt4 10 Tf\r\n100 50 Td\r\n"));
    EXPECT_TRUE(f.contains("/FontCourier 12 Tf\r\n0 1 -1 0 10 20 Tm\r\n(up) Tj"));
    if (haveTools())
        EXPECT_EQ(qpdfFaults(path()), QString());
}

TEST_F(WriterTest, FontsAreDeclaredWithTheirTablesAndMeasureInTheirOwnWidths)
{
    clsPDFCreator w;
    w.InitPDFFile(path());
    // The order of these calls sets the object numbers checked below. A font from LoadFont takes
    // two objects, itself and its descriptor, so four of them fill 5 to 12 and Fnt4, which has no
    // descriptor, is 13.
    w.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
    w.LoadFont(QStringLiteral("FontArialBold"), QStringLiteral("Arial"), 1);
    w.LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), 1);
    w.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("courier new"), 0);
    w.LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
    w.LoadFont(QStringLiteral("Times"), QStringLiteral("Times New Roman"), 2);
    w.LoadFont(QStringLiteral("Sym"), QStringLiteral("Symbol"), 0);
    // With no family name the font falls back to Arial, here in italic.
    w.LoadFont(QStringLiteral("Other"), QString(), 2);
    EXPECT_THROW(w.LoadFont(QStringLiteral("Bad"), QStringLiteral("Arial"), 4), vb::Error);
    w.BeginPage();
    // Ten Courier characters at 12 points: 72 points.
    EXPECT_FLOAT_EQ(w.Length(QStringLiteral("0123456789"), QStringLiteral("FontCourier"), 12), 72);
    EXPECT_FLOAT_EQ(w.Length(QString(), QStringLiteral("FontCourier"), 12), 0);
    // A font without a width table and a name that was not loaded both measure 0; neither raises
    // an error.
    EXPECT_FLOAT_EQ(w.Length(QStringLiteral("abc"), QStringLiteral("Fnt4"), 12), 0);
    EXPECT_FLOAT_EQ(w.Length(QStringLiteral("abc"), QStringLiteral("nosuch"), 12), 0);
    // Known widths (1/1000 em) of each table, measured at 1000 points.
    struct Case {
        const char* font;
        QString text;
        float width;
    } cases[] = {
        {"fontarial", QStringLiteral(" 0AaWi"), 278 + 556 + 667 + 556 + 944 + 222},
        {"FontArialBold", QStringLiteral(" 0AaWi"), 278 + 556 + 722 + 556 + 944 + 278},
        {"Other", QStringLiteral("Ai\x01"), 667 + 222 + 259},   // Arial italic; a control code counts missing width
        {"Times", QStringLiteral(" 0AaWi"), 250 + 500 + 611 + 500 + 833 + 278},
        {"Sym", QStringLiteral(" 0AaWi\"'"), 250 + 500 + 722 + 631 + 768 + 329 + 713 + 439},
        {"Sym", QStringLiteral("\x1e\x05"), 600 + 332},
        {"FontCourierBold", QStringLiteral("W\x01"), 1200},
    };
    // At 1000 points a width in thousandths of an em is the result itself, so each expected value
    // is a plain sum of table entries. "fontarial" also shows that font names are found whatever
    // their case.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(w.Length(c.text, QLatin1String(c.font), 1000), c.width) << c.font;
    // Word spacing counts per blank, character spacing per character, scaling both.
    w.SetWordSpacing(2);
    w.SetCharSpacing(1);
    w.SetTextHorizontalScaling(50);
    EXPECT_FLOAT_EQ(w.Length(QStringLiteral("a b"), QStringLiteral("FontCourier"), 10), (18 + 2 + 3) / 2.0f);
    w.EndPage();
    w.ClosePDFFile();

    const QByteArray f = readAll(path());
    EXPECT_TRUE(f.contains("5 0 obj\r\n<< /Type /Font \r/Subtype /TrueType\r/Name /FontArial\r/BaseFont /Arial\r"
                           "/FirstChar 32\r/LastChar 255\r/FontDescriptor 6 0 R\r/Encoding /WinAnsiEncoding\r/Widths [\r\n"
                           "278 278 355 556 556 889 667 191 333 333 389 584 278 333 278 278 \r\n"));
    EXPECT_TRUE(f.contains("6 0 obj\r\n<<\r/Type /FontDescriptor\r/FontName /Arial\r/Flags 32 /FontBBox [-250 -221 1190 "
                           "1000] /MissingWidth 272 /StemV 80 /StemH 80 /ItalicAngle 0 /CapHeight 905 /XHeight 453 "
                           "/Ascent 905 /Descent -212 /Leading 150 /MaxWidth 992 /AvgWidth 441\r>>"));
    EXPECT_TRUE(f.contains("/FontName /CourierNew,Bold\r/Flags 16418 "));
    EXPECT_TRUE(f.contains("13 0 obj\r\n<< /Type /Font /Subtype /Type1 /Name /Fnt4 /BaseFont /CourierNew,BoldItalic "
                           "/Encoding /WinAnsiEncoding >>\r\nendobj"));
    EXPECT_TRUE(f.contains("/BaseFont /TimesNewRoman,Italic"));
    EXPECT_TRUE(f.contains("/Name /Other\r/BaseFont /Arial,Italic"));
    // 224 widths in 14 lines of 16; Symbol's 226 end with a line of 2.
    const int sym = f.indexOf("/Name /Sym\r");
    // The first piece runs up to the opening of the widths, then come 14 full lines, the short one
    // at index 15 and the closing piece: 17 in all. Symbol starts at code 30, two earlier than the
    // other fonts, hence 226 widths.
    const QList<QByteArray> symLines = f.mid(sym, f.indexOf("] >>", sym) - sym).split('\n');
    ASSERT_EQ(symLines.size(), 17);
    EXPECT_EQ(symLines[15], "494 600 \r");   // codes 254 and 255
    EXPECT_TRUE(f.contains("/FirstChar 30\r"));
    if (haveTools())
        EXPECT_EQ(qpdfFaults(path()), QString());
}

// Ink of a page rendered in grey by poppler: the pixels darker than half.
int inkOf(const QString& pdf, const QString& stem)
{
    // At 72 dots to the inch one pixel is one point. With -singlefile the output name is just the
    // stem and ".pgm", with no page number added.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                                         QStringLiteral("-singlefile"), pdf, stem});
    const QByteArray pgm = readRaw(stem + QStringLiteral(".pgm"));
    // "P5\nW H\n255\n" then a byte a pixel.
    qsizetype at = -1;
    // The pixels may hold the value of a line feed too, so exactly three are looked for and the
    // rest is taken as data. If the image was not written, at stays below zero and the result is
    // 0.
    for (int line = 0; line < 3; ++line)
        at = pgm.indexOf('\n', at + 1);
    int dark = 0;
    // A char may be signed, and without the cast the light pixels from 128 up would turn negative
    // and count as dark.
    for (qsizetype i = at + 1; at > 0 && i < pgm.size(); ++i)
        dark += quint8(pgm[i]) < 128;
    return dark;
}

// Fonts embedded: only the fonts text drew with are in the file, each with
// its program cut to the glyphs used (an accented letter keeps the glyphs
// it is built of: the ink of the page), measured in the program's own
// widths; Symbol stays a name.
TEST_F(WriterTest, EmbeddedFontsCarryTheGlyphsTheirTextUsedAndNothingElse)
{
    ASSERT_TRUE(haveTools()) << "poppler-utils and qpdf are needed";
    // Writes the same page with or without embedding and returns the measured width in
    // centimetres, so the two files differ in this one setting.
    const auto write = [&](const QString& file, bool embed) {
        clsPDFCreator w;
        w.setScaleMode(3);
        w.setEmbedFonts(embed);
        w.InitPDFFile(path(file));
        w.LoadFont(QStringLiteral("FontArial"), QStringLiteral("Arial"), 0);
        // This font and Fnt4 are loaded but draw nothing. The embedded file must leave them out,
        // while the named one lists all four fonts.
        w.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), 0);
        w.LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
        w.LoadFont(QStringLiteral("Sym"), QStringLiteral("Symbol"), 0);
        w.BeginPage();
        const float width = w.Length(QStringLiteral("\u00e9\u00e9\u00e9"), QStringLiteral("FontArial"), 100);
        w.DrawText(2, 20, QStringLiteral("\u00e9\u00e9\u00e9"), QStringLiteral("FontArial"), 100);
        w.EndPage();
        w.ClosePDFFile();
        return width;
    };
    const float named = write(QStringLiteral("named.pdf"), false);
    const float embedded = write(QStringLiteral("embedded.pdf"), true);
    const QString file = path(QStringLiteral("embedded.pdf"));
    EXPECT_EQ(qpdfFaults(file), QString());
    QStringList fonts = fontsOf(file);
    fonts.sort();
    ASSERT_EQ(fonts.size(), 2) << fonts.join('|').toStdString();
    // Six capitals and a plus sign mark a font cut to a subset, and "yes" says that its program is
    // in the file. DejaVu Sans is the face embedded for Arial.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+DejaVuSans yes$")).match(fonts[0]).hasMatch())
        << fonts[0].toStdString();
    EXPECT_EQ(fonts[1], QStringLiteral("Symbol no"));
    EXPECT_EQ(fontsOf(path(QStringLiteral("named.pdf"))).size(), 4);
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QString::fromUtf8("\u00e9\u00e9\u00e9")));
    // DejaVu Sans: e-acute 615 of 1000 (Arial's table: 556).
    EXPECT_FLOAT_EQ(embedded, 3 * 615 * 100 / 1000.0f / 72 * 2.54f);
    EXPECT_FLOAT_EQ(named, 3 * 556 * 100 / 1000.0f / 72 * 2.54f);
    // The text alone could be read back even if the glyph drew nothing; the dark pixels show that
    // the letter's parts are really in the font.
    EXPECT_GT(inkOf(file, path(QStringLiteral("embedded"))), 500);
    // The whole regular face is 740 KB: the cut keeps a few glyphs of it.
    EXPECT_LT(readRaw(file).size(), 60000);
}

// A BMP file of the given kind with the given palette and rows (bottom first).
QByteArray bmp(int width, int height, int bits, const QByteArray& palette, const QByteArray& rows)
{
    // 54 bytes are the file header of 14 and the information header of 40. Fields not set below
    // stay zero, among them the compression at 30, which means uncompressed.
    QByteArray h(54, '\0');
    auto put32 = [&](int at, quint32 v) {
        // BMP numbers are stored with the lowest byte first.
        for (int i = 0; i < 4; ++i)
            h[at + i] = char(v >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    // The pixels start after the headers and the palette, so this offset grows with the palette.
    put32(10, quint32(54 + palette.size()));
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    h[26] = 1;
    h[28] = char(bits);
    return h + palette + rows;
}

TEST_F(WriterTest, BmpFilesAreReadRowByRowWithTheirFillBytesLeftOut)
{
    auto write = [this](const QByteArray& bytes) {
        QFile f(path(QStringLiteral("i.bmp")));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    // 24 bits, 3 x 2: rows of 12 bytes (9 of pixels). Blue, green, red stored.
    QByteArray rows;
    // The length is given because the data holds zero bytes, which would end a plain string. The
    // last three bytes are row filling with values of their own, so they would be noticed if they
    // got into the samples.
    rows += QByteArray("\x00\x00\xff" "\x00\xff\x00" "\xff\x00\x00" "\x01\x02\x03", 12);   // red, green, blue
    rows += QByteArray("\xff\xff\xff" "\x80\x80\x80" "\x00\x00\x00" "\x00\x00\x00", 12);   // white, grey, black
    clsPDFCreator::BmpImage img;
    ASSERT_TRUE(clsPDFCreator::ReadBMPFile(write(bmp(3, 2, 24, {}, rows)), 0, img));
    // The buffer keeps the size of the stored rows, 2 x 12. The 18 pixel bytes are moved together
    // at its front and the 6 left over are zero.
    EXPECT_EQ(img.samples.size(), 24);
    EXPECT_EQ(img.samples.left(18), QByteArray("\xff\x00\x00" "\x00\xff\x00" "\x00\x00\xff" "\xff\xff\xff"
                                               "\x80\x80\x80" "\x00\x00\x00", 18));
    EXPECT_EQ(img.samples.mid(18), QByteArray(6, '\0'));
    // With 1 as the second argument each pixel becomes one grey byte. Pure red, green and blue
    // give 84, 150 and 28, which add up to 262, so white has to be held at 255.
    ASSERT_TRUE(clsPDFCreator::ReadBMPFile(write(bmp(3, 2, 24, {}, rows)), 1, img));
    EXPECT_EQ(img.samples, QByteArray("\x54\x96\x1c\xff\x84\x00", 6));   // 84, 150, 28, 255, 132, 0
    // Palette images keep the data bytes of each row; the palette turns to RGB.
    const std::tuple<int, int, int> kinds[] = {{8, 5, 5}, {1, 33, 5}, {4, 7, 4}, {1, 32, 4}};
    // Each row keeps the bytes its pixels need, rounded up: 33 pixels of 1 bit need 5 bytes, 7 of
    // 4 bits need 4.
    for (const auto& [bits, width, kept] : kinds) {
        const int entries = 1 << bits;
        QByteArray pal;
        for (int k = 0; k < entries; ++k)
            pal += QByteArray("\x0a\x14\x1e\x00", 4);   // blue 10, green 20, red 30
        // Stored rows are filled up to a multiple of 4 bytes: 5 pixels of 8 bits give (40 + 31) /
        // 32 = 2 words, so 8 bytes with 3 of filling.
        const int rowLength = (width * bits + 31) / 32 * 4;
        QByteArray data;
        // Every byte differs from the others, so a row read from the wrong place cannot pass by
        // chance.
        for (int i = 0; i < 2 * rowLength; ++i)
            data += char(i + 1);
        ASSERT_TRUE(clsPDFCreator::ReadBMPFile(write(bmp(width, 2, bits, pal, data)), 0, img)) << bits;
        EXPECT_EQ(img.samples, data.mid(0, kept) + data.mid(rowLength, kept)) << bits << " " << width;
        EXPECT_EQ(img.colors.left(3), QByteArray("\x1e\x14\x0a", 3));
        EXPECT_EQ(img.colors.size(), 3 * entries);
    }
    // Not a BMP file, an empty one, a missing one, a compressed one: refused.
    EXPECT_FALSE(clsPDFCreator::ReadBMPFile(write("GIF89a"), 0, img));
    EXPECT_FALSE(clsPDFCreator::ReadBMPFile(write({}), 0, img));
    EXPECT_FALSE(clsPDFCreator::ReadBMPFile(path(QStringLiteral("none.bmp")), 0, img));
    QByteArray rle = bmp(3, 2, 8, QByteArray(1024, '\0'), QByteArray(16, '\0'));
    // Byte 30 is the compression field. Kind, size and palette are otherwise those of an ordinary
    // 8-bit image, so this field is the reason for the refusal.
    rle[30] = 1;
    EXPECT_FALSE(clsPDFCreator::ReadBMPFile(write(rle), 0, img));
    clsPDFCreator w;
    w.InitPDFFile(path());
    // A file that cannot be read gives false, and the writer can go on. The size of 5 below is
    // entry 0 and the four objects every file has.
    EXPECT_FALSE(w.LoadImgFromBMPFile(QStringLiteral("I"), path(QStringLiteral("none.bmp"))));
    w.ClosePDFFile();
    EXPECT_TRUE(readAll(path()).contains("trailer\r<<\r/Size 5\r"));   // no object used
}

TEST_F(WriterTest, ImagesBecomeObjectsAndArePlacedByName)
{
    // Four zero bytes are shortened to a single "z", and "~>" ends the data.
    EXPECT_EQ(clsPDFCreator::ASCII85Encode(QByteArray(4, '\0')), "z~>");
    EXPECT_EQ(clsPDFCreator::ASCII85Encode(QByteArray("abcd", 4) + QByteArray(4, '\0')).right(3), "z~>");
    // A last group of n bytes is written as n + 1 digits, so one byte gives two, plus the two of
    // the end mark. In "hello" the first four letters give "BOu!r" and the "o" gives "DZ".
    EXPECT_EQ(clsPDFCreator::ASCII85Encode(QByteArray("a")).size(), 2 + 2);
    EXPECT_EQ(clsPDFCreator::ASCII85Encode(QByteArray("hello")), "BOu!rDZ~>");
    for (const bool ascii85 : {false, true}) {
        clsPDFCreator w;
        w.setScaleMode(3);
        w.setEncodeASCII85(ascii85);
        w.InitPDFFile(path());
        QByteArray rgb;
        for (int i = 0; i < 12; ++i)
            rgb += char(i * 20);
        w.LoadImgFromArray(QStringLiteral("Photo"), rgb, {}, 2, 2, 24);
        QByteArray pal;
        for (int i = 0; i < 256; ++i)
            pal += QByteArray(3, char(i));
        // Photo has objects 5 and 6, so this image is 7, its length 8 and its palette 9, the
        // number the colour space refers to.
        w.LoadImgFromArray(QStringLiteral("Logo"), QByteArray(4, '\x05'), pal, 2, 2, 8, 0);
        // A depth of 16 bits is refused with an error, and "Bad" does not show up among the
        // resources below.
        EXPECT_THROW(w.LoadImgFromArray(QStringLiteral("Bad"), {}, {}, 1, 1, 16), vb::Error);
        w.BeginPage();
        w.DrawImg(QStringLiteral("Logo"), 2, 10, 5, 3);
        w.EndPage();
        w.ClosePDFFile();
        const QByteArray f = readAll(path());
        EXPECT_TRUE(f.contains("5 0 obj\r\n<<\r/Type /XObject\r/Subtype /Image\r/Name /Photo\r/Width 2\r/Height 2"));
        EXPECT_TRUE(f.contains("/BitsPerComponent 8\r/ColorSpace [/Indexed /DeviceRGB 255 9 0 R]\r/Length 8 0 R"));
        EXPECT_EQ(f.contains("/Filter /ASCII85Decode"), ascii85);
        const QByteArray data = ascii85 ? clsPDFCreator::ASCII85Encode(rgb) : rgb;
        // The length object holds the size of the data as written, so with ASCII85 it is the
        // encoded size including the end mark.
        EXPECT_TRUE(f.contains("stream\r\n" + data + "\rendstream\r\nendobj\r\n6 0 obj\r\n" +
                               QByteArray::number(data.size()) + "\r\n"));
        EXPECT_TRUE(f.contains("/XObject <<\r/Photo 5 0 R \r/Logo 7 0 R \r\r>>"));
        // Width 5 cm and height 3 cm at (2, 10). The height is negative, so the image hangs down
        // from y = 10 and its first row of samples comes at the bottom, which suits the
        // bottom-first rows of a BMP file.
        EXPECT_TRUE(f.contains("q\r141.732  0 0 -85.039 56.693 283.465 cm\r/Logo Do\rQ\r\n"));
        if (haveTools())
            EXPECT_EQ(qpdfFaults(path()), QString()) << ascii85;
    }
}

TEST_F(WriterTest, AFailedWriteLeavesTheEarlierFileAsItWas)
{
    const QString target = path(QStringLiteral("keep.pdf"));
    {
        // The block closes the file before the writer is given the same name.
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write("the good report");
    }
    {
        clsPDFCreator w;
        w.InitPDFFile(target);
        w.BeginPage();
        // A call out of order is refused before it could spoil the file.
        EXPECT_THROW(w.LoadFont(QStringLiteral("F"), QStringLiteral("Arial"), 0), vb::Error);
        // A page is still open, so closing is refused. The target holds the old text even now,
        // which shows that nothing is written to it while the new file is being made.
        EXPECT_THROW(w.ClosePDFFile(), vb::Error);
        EXPECT_EQ(readAll(target), "the good report");
    }   // dropped unfinished
    EXPECT_EQ(readAll(target), "the good report");
    // The writer has gone out of scope by now; a temporary file with the target's name and an
    // ending would be listed here.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("keep.pdf*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("keep.pdf")});
    // A folder that does not exist: a clear error naming the file.
    clsPDFCreator w;
    try {
        w.InitPDFFile(path(QStringLiteral("no-such/out.pdf")));
        // Reached only when no error was raised, since the call before it must throw.
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("no-such/out.pdf"))) << e.description().toStdString();
    }
    // No name: a new one in the output folder, different every time.
    clsPDFCreator a, b;
    QString na, nb;
    // An empty name is replaced in the caller's variable by the one chosen, so na and nb can be
    // compared afterwards.
    a.InitPDFFile(na);
    b.InitPDFFile(nb);
    EXPECT_NE(na, nb);
    EXPECT_TRUE(na.startsWith(home.path()));
}

TEST_F(WriterTest, ObjectAndPageNumbersGoPast16Bits)
{
    clsPDFCreator w;
    w.InitPDFFile(path());
    // Three objects a page and four before them make 33004, which is past 32767, the largest
    // signed 16-bit number; with entry 0 the size is 33005.
    for (int i = 0; i < 11000; ++i) {
        w.BeginPage();
        w.EndPage();
    }
    EXPECT_EQ(w.Pages(), 11000);
    w.ClosePDFFile();
    const QByteArray f = readAll(path());
    EXPECT_TRUE(f.contains("/Count 11000\r"));
    EXPECT_TRUE(f.contains("\r/Size 33005\r"));
    if (haveTools())
        EXPECT_EQ(pdfinfoPages(path()), 11000);
}

}  // namespace
