// Printer keywords, styled headings, word wrap and the column builder.
#include "ReportsTestEnv.h"

#include "common/text.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportModel.h"
#include "reports/ReportServices.h"
#include "reports/WordWrap.h"

using namespace reports;

namespace {

class FormattingTest : public rtest::ReportsTest {};

// Builds a string with one character per code. Appending each QChar keeps a code of 0 inside the
// string, where a C string literal would end.
QString bytes(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s += QChar(c);
    return s;
}

TEST_F(FormattingTest, PrinterKeywords)
{
    // Keywords match in either case, but blanks are not trimmed: " SB" finds nothing. An unknown
    // keyword or a null value gives an empty string, not an error.
    EXPECT_EQ(common::getPrinterCode(QStringLiteral("sb")), bytes({27, 71}));
    EXPECT_EQ(common::getPrinterCode(QStringLiteral(" SB")), QString());
    EXPECT_EQ(common::getPrinterCode(QStringLiteral("DC4")), QString());
    EXPECT_EQ(common::getPrinterCode(QVariant()), QString());
    EXPECT_EQ(common::getPrinterCode(QStringLiteral("S_UL")), bytes({27, 45, 49}));
    EXPECT_EQ(common::getPrinterCode(QStringLiteral("CANCELENLARGE")), bytes({20}));
    // The sixth code is 0, so this also checks that the sequence is not cut there.
    EXPECT_EQ(gPrnBigBoldOff, bytes({20, 27, 70, 27, 119, 0, 27, 72, 27, 70}));
}

TEST_F(FormattingTest, HeadingStyles)
{
    const QString sb = bytes({27, 71}), eb = bytes({27, 72});
    // The first letter picks the style and is removed. A capital also centres the text in the line
    // width, here 75; a small letter leaves the text where it is, as the next case shows.
    EXPECT_EQ(common::formatHeading(QStringLiteral("BSales Register")), sb + common::padC(QStringLiteral("Sales Register"), 75) + eb);
    EXPECT_EQ(common::formatHeading(QStringLiteral("b  x ")), sb + QStringLiteral("  x ") + eb);
    // An ordinary word that starts with a style letter loses it too: "bill" prints as "ill".
    EXPECT_EQ(common::formatHeading(QStringLiteral("bill")), sb + QStringLiteral("ill") + eb);
    // Text wider than the line is cut, here from 100 characters to 75.
    EXPECT_EQ(common::formatHeading(QStringLiteral("B") + QString(100, QLatin1Char('a'))), sb + QString(75, QLatin1Char('a')) + eb);
    // Z is not a style letter, so the heading comes back unchanged.
    EXPECT_EQ(common::formatHeading(QStringLiteral("Zebra")), QStringLiteral("Zebra"));
    EXPECT_EQ(common::formatHeading(QString()), QString());
    // Big print takes twice the room, so its centring width is half the setting: 75 / 2 = 37.5
    // becomes 38.
    setSetting(QStringLiteral("syrepwdlndo"), QStringLiteral("75"));
    EXPECT_EQ(common::formatHeading(QStringLiteral("XStock Report")), gPrnBigOn + common::padC(QStringLiteral("Stock Report"), 38) + gPrnBigOff);
    EXPECT_EQ(common::formatHeading(QStringLiteral("x Stock Report")), gPrnBigOn + QStringLiteral(" Stock Report") + gPrnBigOff);
    // This style drops trailing blanks, while the small b case above keeps them.
    EXPECT_EQ(common::formatHeading(QStringLiteral("e ab   ")), gPrnEnlarge + QStringLiteral(" ab") + gPrnCancelEnlarge);
    EXPECT_EQ(common::formatHeading(QStringLiteral("$Total")), common::padC(QStringLiteral("Total"), 75));
    // Halves round to the even number: 73 / 2 = 36.5 becomes 36, where rounding up would give 37.
    setSetting(QStringLiteral("syrepwdlndo"), QStringLiteral("73"));
    EXPECT_EQ(common::formatHeading(QStringLiteral("Lab")), gPrnBigBoldOn + common::padC(QStringLiteral("ab"), 36) + gPrnBigBoldOff);
    EXPECT_EQ(common::countBoldCodes(QString()), 0);
    // The text holds on, off, on and the count is 2, so the off code is not counted.
    EXPECT_EQ(common::countBoldCodes(sb + QStringLiteral("a") + eb + sb), 2);
}

TEST_F(FormattingTest, WordWrapCountsAndLinesAgree)
{
    struct WrapCase {
        QString text;
        QStringList lines;
    };
    const QString gap(30, QLatin1Char(' '));
    // All cases wrap at width 10. A line breaks after the last blank or comma that fits, and the
    // separator stays on its line: "FIRST SECO" ends as "FIRST ". Without a separator the text is
    // cut at the width, so 25 letters give 10, 10 and 5.
    const WrapCase cases[] = {
        {QString(), {}},
        {QStringLiteral("     "), {}},
        {QStringLiteral("SHORT"), {QStringLiteral("SHORT")}},
        {QStringLiteral("FIRST SECOND THIRD"), {QStringLiteral("FIRST "), QStringLiteral("SECOND "), QStringLiteral("THIRD")}},
        {QStringLiteral("ALPHA,BETA,GAMMA"), {QStringLiteral("ALPHA,"), QStringLiteral("BETA,GAMMA")}},
        {QString(25, QLatin1Char('A')), {QString(10, QLatin1Char('A')), QString(10, QLatin1Char('A')), QString(5, QLatin1Char('A'))}},
        {QStringLiteral("ABCD EFGHI"), {QStringLiteral("ABCD EFGHI")}},
        {QStringLiteral(" ") + QString(15, QLatin1Char('B')), {QStringLiteral(" "), QString(10, QLatin1Char('B')), QString(5, QLatin1Char('B'))}},
        // A run of blanks as wide as the column does not cut off the rest.
        {QStringLiteral("ABC") + gap + QStringLiteral("DEF"), {QStringLiteral("ABC       "), QStringLiteral("DEF")}},
        {QStringLiteral("ABC") + gap, {QStringLiteral("ABC       ")}},
    };
    for (const WrapCase& c : cases) {
        const int n = common::countWrappedLines(int(c.text.size()), 10, c.text, true);
        // Stops the test on a wrong count, because the loop below indexes the expected lines by
        // it.
        ASSERT_EQ(n, c.lines.size()) << c.text.toStdString();
        // Lines are numbered from 1 and come back filled with blanks to the full width.
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(common::getWrappedLine(c.text, i, 10, true), common::padL(c.lines.at(i - 1), 10)) << c.text.toStdString();
        // Asking for a line past the end gives a blank line of full width, not an empty string, so
        // columns printed beside it keep their place.
        EXPECT_EQ(common::getWrappedLine(c.text, n + 1, 10, true), QString(10, QLatin1Char(' ')));
    }
    // With the last argument false the text is cut at fixed widths: 25 characters at width 10 make
    // three lines, the third with five blanks added.
    const QString t = QString(20, QLatin1Char('x')) + QStringLiteral("abcde");
    EXPECT_EQ(common::countWrappedLines(25, 10, t, false), 3);
    EXPECT_EQ(common::getWrappedLine(t, 3, 10, false), QStringLiteral("abcde     "));
    // A width of 0 counts as one line instead of being divided by, and an empty text has no lines
    // at all.
    EXPECT_EQ(common::countWrappedLines(25, 0, t, false), 1);
    EXPECT_EQ(common::countWrappedLines(0, 10, QString(), false), 0);
}

TEST_F(FormattingTest, ColumnBuilder)
{
    ColumnList cols;
    common::addPrintColumn(cols, QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("12"));
    // A column of width 0 is left out, so five calls give four columns and B lands at index 1.
    common::addPrintColumn(cols, QStringLiteral("Z"), QStringLiteral("z"), 0);
    common::addPrintColumn(cols, QStringLiteral("B"), QStringLiteral("b"), 12.5);
    // The force option keeps a column even though its null width becomes 0.
    PrintColumnOptions forced;
    forced.force = true;
    forced.total = true;
    common::addPrintColumn(cols, QStringLiteral("C"), QStringLiteral("c"), QVariant(), forced);
    // Widths round halves to the even number: 13.5 becomes 14, while 12.5 above becomes 12.
    common::addPrintColumn(cols, QStringLiteral("D"), QStringLiteral("d"), 13.5);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0]->Length, 12);
    EXPECT_EQ(cols[0]->extendbeyondlimit, 12);
    EXPECT_EQ(cols[0]->mastfldname, QStringLiteral("code"));
    EXPECT_EQ(cols[0]->gtotal, QStringLiteral("N"));
    EXPECT_EQ(cols[1]->Length, 12);
    EXPECT_EQ(cols[2]->Length, 0);
    EXPECT_EQ(cols[2]->subtotal, QStringLiteral("Y"));
    EXPECT_EQ(cols[3]->Length, 14);
    // The brackets are part of the name and blanks around it do not matter, while a plain SNO is
    // an ordinary field.
    EXPECT_TRUE(common::isSnoField(QStringLiteral(" (sno) ")));
    EXPECT_FALSE(common::isSnoField(QStringLiteral("SNO")));
    EXPECT_EQ(common::amountStyle(0), 2);
    EXPECT_EQ(common::amountStyle(1), 1);
    EXPECT_EQ(common::amountStyle(3), 4);
    EXPECT_EQ(common::amountStyle(5), 2);
    // The second argument can be written to, so the test checks that a name without a value leaves
    // it untouched.
    QString tip = QStringLiteral("kept");
    EXPECT_EQ(common::getReportValue(QStringLiteral("x"), tip), QString());
    EXPECT_EQ(tip, QStringLiteral("kept"));
}

TEST_F(FormattingTest, SmallServices)
{
    EXPECT_EQ(common::minValue(3, 3), 3);
    // An empty value counts as 0, which is the smaller of the two.
    EXPECT_EQ(common::minValue(QString(), 5), 0);
    EXPECT_TRUE(first::beforePrintHook(QStringLiteral("x"), QStringLiteral("y")));
    setCurrentPrinterName(QStringLiteral("kept"));
    // An unknown printer name must leave the current printer selected.
    common::selectPrinter(QStringLiteral("no such printer"));
    EXPECT_EQ(currentPrinterName(), QStringLiteral("kept"));
    // Two page tables made in the same second never share a name.
    const QString a = common::createTempPageTable();
    const QString b = common::createTempPageTable();
    EXPECT_NE(a, b);
    // A row put into one table must not show up in the other, which proves two real tables and not
    // just two names.
    gDbConnection->execute(QStringLiteral("insert into ") + a + QStringLiteral(" values ('x', 1)"));
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from ") + b).toInt(), 0);
}

}  // namespace
