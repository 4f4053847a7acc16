// The text page printer: page breaks, footers, form-feed lines, the page
// length command, page ranges and the end of a report; and the draft preview.
#include "ReportsTestEnv.h"

#include "reports/PrinterCodes.h"
#include "reports/frmDosEDit.h"
#include "reports/printclass.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

namespace {

// Most tests print through run and compare the lines of report.txt by index; those that need
// another order of calls drive the printer themselves.
class PagePrinterTest : public rtest::ReportsTest {
protected:
    // Prints `n` numbered lines on a page printer without headings into report.txt.
    QStringList run(printclass& pc, int n, const std::function<void(printclass&)>& before = {})
    {
        // Without headings and margins the file holds just the numbered lines, so an index in the
        // result can be tied to a line number.
        pc.PRINHEADER = false;
        pc.sytop = 0;
        pc.syleft = 0;
        // Runs after the defaults above and before the report starts, so a test can override them
        // or add a footer.
        if (before)
            before(pc);
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(pc.startReport(true, true));
        for (int i = 1; i <= n; ++i)
            pc.printline(QStringLiteral("L%1").arg(i));
        // The report must be ended before the file is read, as this writes its closing lines.
        pc.endrepo();
        // Index 0 is the first printed line. What follows the last line end is an entry of its
        // own, which is how the closing form feed can be checked.
        return QString::fromLatin1(readFile(QStringLiteral("report.txt"))).split(QStringLiteral("\r\n"));
    }
};

TEST_F(PagePrinterTest, PageEndsAfterItsSeventiethLine)
{
    printclass pc;
    const QStringList lines = run(pc, 75);
    // Guards the at() calls below, which need indexes up to 71.
    ASSERT_GT(lines.size(), 72);
    EXPECT_EQ(lines.at(69), QStringLiteral("L70"));
    // The form feed takes a line of its own, so L71 stands at index 71 and not 70.
    EXPECT_EQ(lines.at(70), QString(QChar(12)));
    EXPECT_EQ(lines.at(71), QStringLiteral("L71"));
    EXPECT_EQ(pc.pageno, 2);
    // The page number is also kept as text under PAGENO, which must move together with pageno.
    EXPECT_EQ(pc.valcoll->value(QStringLiteral("PAGENO")), QStringLiteral("2"));
    EXPECT_EQ(lines.last(), QString(QChar(12)));   // the report ends with a form feed and no line end
}

TEST_F(PagePrinterTest, PageFooterFollowsLine67)
{
    printclass pc;
    const QStringList lines = run(pc, 70, [](printclass& p) {
        // The template in the first line is worked out when the page is printed, so it shows 1 on
        // the first page.
        p.setpagefooter(0, {QStringLiteral("F1 {'pageno'|r_getval}"), QStringLiteral("F2"), QStringLiteral("F3")});
    });
    // Three footer lines leave 70 - 3 = 67 for the report: L67 at index 66, the footer at 67 to
    // 69, the form feed at 70 and L68 at 71.
    EXPECT_EQ(lines.at(66), QStringLiteral("L67"));
    EXPECT_EQ(lines.at(67), QStringLiteral("F1 1"));
    EXPECT_EQ(lines.at(69), QStringLiteral("F3"));
    EXPECT_EQ(lines.at(70), QString(QChar(12)));
    EXPECT_EQ(lines.at(71), QStringLiteral("L68"));
}

TEST_F(PagePrinterTest, FormFeedLinesPageLengthCommandAndEmptyMarks)
{
    printclass pc;
    pc.PRINHEADER = false;
    pc.sytop = 0;
    // Set before the report starts, so that the command can open the file. The length is sent as
    // one byte after ESC C, and 66 is the code of the letter B, hence CB in the expected text.
    pc.setpagelen(66);
    ASSERT_TRUE(pc.startReport(false, true));
    pc.printline(QStringLiteral("x@#y"));
    pc.printline(QStringLiteral("second"));
    // A line that is just a form feed ends the page by itself, which is why pageno is 2 after so
    // few lines.
    pc.printline(QString(QChar(12)));
    pc.printline(QStringLiteral("third"));
    pc.printline(QStringLiteral("   "), {false, false, false, false});
    // Keeps endrepo from closing with a form feed; the expected text ends in bare line ends.
    pc.skippage = false;
    pc.endrepo();
    EXPECT_EQ(pc.pageno, 2);
    EXPECT_EQ(QString::fromLatin1(readFile(QStringLiteral("report.txt"))),
              QString(QChar(27)) + QStringLiteral("CB\r\nsecond\r\n") + QChar(12)
                  + QStringLiteral("\r\nthird\r\n\r\n\r\n\r\n\r\n"));
}

TEST_F(PagePrinterTest, PageRangeWritesOnlyThosePagesWithTheirNumbers)
{
    setSetting(QStringLiteral("syhead1"), QStringLiteral("CO"));
    setSetting(QStringLiteral("syhead2"), QStringLiteral("ADDR"));
    common::loadPageSettings();
    printclass pc;
    pc.sytop = 0;
    pc.setPrintableLines(8);   // 6 lines a page: 2 heading lines and 4 report lines
    ASSERT_TRUE(pc.startReport(false, true));
    // The range is set between startReport and the first heading, which is printed by hand here.
    // Sixteen lines at four a page make four pages, and pages 2 and 3 hold L5 to L12.
    pc.printall = false;
    pc.stpgno = 2;
    pc.enpageno = 3;
    pc.Printhead();
    for (int i = 1; i <= 16; ++i)
        pc.printline(QStringLiteral("L%1").arg(i));
    pc.endrepo();
    const QString out = QString::fromLatin1(readFile(QStringLiteral("report.txt")));
    // L4 and L13 are the lines just outside the range, L5 and L12 the first and last inside it.
    EXPECT_FALSE(out.contains(QLatin1String("L4\r\n")));
    EXPECT_TRUE(out.contains(QLatin1String("L5\r\n")));
    EXPECT_TRUE(out.contains(QLatin1String("L12\r\n")));
    EXPECT_FALSE(out.contains(QLatin1String("L13\r\n")));
    // The heading shows the page's number in the whole report, so the first page written says 2
    // and not 1.
    EXPECT_TRUE(out.contains(QStringLiteral(" 2\r\n")));
    EXPECT_TRUE(out.contains(QStringLiteral(" 3\r\n")));
    EXPECT_FALSE(out.contains(QStringLiteral(" 1\r\n")));
    EXPECT_FALSE(out.contains(QStringLiteral(" 4\r\n")));
}

TEST_F(PagePrinterTest, HeaderAndFooterSetters)
{
    printclass pc;
    pc.setheaderLine(40, QStringLiteral("last"));
    EXPECT_EQ(pc.repline[32], QStringLiteral("last"));
    pc.ReplaceHeaderLine(20, QStringLiteral("ignored"));
    EXPECT_EQ(pc.repline[19], QString());
    // The count runs to the last filled line, the second; the ninth text is beyond what is kept
    // and does not raise it.
    pc.setpagefooter(0, {QString(), QStringLiteral("two"), QString(), QString(), QString(), QString(), QString(),
                         QString(), QStringLiteral("nine")});
    EXPECT_EQ(pc.pagefooterlines, 2);
    EXPECT_TRUE(pc.haspagefooter);
    // With the flag set, the number given is reserved: five lines are counted although one is
    // passed, and haspagefooter is false.
    pc.setpagefooter(0, {QStringLiteral("one")}, true, 5);
    EXPECT_EQ(pc.pagefooterlines, 5);
    EXPECT_FALSE(pc.haspagefooter);
}

TEST_F(PagePrinterTest, AHeadingLongerThanThePageDoesNotLoop)
{
    printclass pc;
    pc.PRINHEADER = false;
    pc.sytop = 0;
    // Ten heading lines cannot fit on this page. A printer that started a new page for each
    // overflow would print headings for ever and not reach the body.
    pc.setPrintableLines(4);
    QStringList header;
    for (int i = 1; i <= 10; ++i)
        header << QStringLiteral("H%1").arg(i);
    pc.setrepheader(header);
    ASSERT_TRUE(pc.startReport(true, true));
    pc.printline(QStringLiteral("body"));
    pc.endrepo();
    EXPECT_TRUE(QString::fromLatin1(readFile(QStringLiteral("report.txt"))).contains(QLatin1String("body")));
}

TEST_F(PagePrinterTest, DraftPreviewShowsPagesSavesAndExports)
{
    frmDosEDit preview;
    // A plain line, a line in bold marks with two blanks in a row, and a form feed: the three
    // cases that screen, file and HTML each show in their own way.
    preview.Coll = QStringList{QStringLiteral("one"), gPrnSB + QStringLiteral("two  <b>") + gPrnEB, QString(QChar(12))};
    preview.loadSource();
    // The text opens with an empty line, the bold marks are gone and the form feed is shown as a
    // page break line.
    EXPECT_EQ(preview.text(), QStringLiteral("\r\none\r\ntwo  <b>\r\n<---- PAGE BREAK ---->"));
    EXPECT_FALSE(preview.cmdnext->isEnabled());
    preview.saveToFile();
    // In the saved file the bold marks become ESC G and ESC H, and the form feed is a real byte
    // again with no line end after it.
    EXPECT_EQ(readFile(QStringLiteral("copyReport.txt")),
              QByteArray("\r\none\r\n\x1bGtwo  <b>\x1bH\r\n\x0c"));
    EXPECT_EQ(dialogs->script().lastMessage().text,
              QStringLiteral("File saved Path Is : ") + home.file(QStringLiteral("copyReport.txt")));
    preview.saveHtml();
    EXPECT_EQ(readFile(QStringLiteral("Report.html")),
              QByteArray("<HTML><BODY><FONT face='Courier New'>\r\n<br>one\r\n<br><STRONG>two&nbsp;&nbsp;<b></STRONG>"
                         "\r\n<br></Font></BODY></HTML>"));
    preview.printText();
    // Printing sends the same bytes as saving, so the two files must be equal.
    EXPECT_EQ(readFile(QStringLiteral("jobs.prn")), readFile(QStringLiteral("copyReport.txt")));

    // Every other printer sequence shows as nothing: page length, pitch,
    // double height and the shift characters.
    frmDosEDit codes;
    codes.Coll = QStringList{QStringLiteral("\x1b" "CH"), QStringLiteral("\x1bM\x1bGTotal\x1bH"),
                             QStringLiteral("\x1bw\x01\x0e" "BIG\x14\x1bw\x00"), QStringLiteral("\x0fsmall\x12")};
    codes.loadSource();
    EXPECT_EQ(codes.text(), QStringLiteral("\r\n\r\nTotal\r\nBIG\r\nsmall"));
    codes.saveHtml();
    EXPECT_FALSE(readFile(QStringLiteral("Report.html")).contains('\x1b'));

    frmDosEDit big;
    big.Coll = QStringList{QString(69998, QLatin1Char('x'))};   // 70000 with the leading line end
    big.loadSource();
    // This text is longer than one piece, so there is a next piece to move to; the short text
    // above had none.
    EXPECT_TRUE(big.cmdnext->isEnabled());
    big.next();
    // Forward moves add 31000, from 1 to 31001 and 62001. Going back takes off 32000, which gives
    // 30001, and the next step back stops at 1.
    EXPECT_EQ(big.position(), 31001);
    big.next();
    EXPECT_EQ(big.position(), 62001);
    big.back();
    EXPECT_EQ(big.position(), 30001);
    big.back();
    EXPECT_EQ(big.position(), 1);
    big.next();
    big.next();
    big.next();
    // The third step would reach 93001, past the end, so it stops at the text length of 70000.
    EXPECT_EQ(big.position(), 70000);
}

}  // namespace

namespace {

TEST_F(PagePrinterTest, PrinterReadyDialogChoicesReachThePagePrinter)
{
    setSetting(QStringLiteral("sypg12inch"), QStringLiteral("Y"));
    // Noted inside the handler and checked after startReport, because the dialog is gone by then.
    bool pagesShown = false;
    bool twelveChecked = false;
    dialogs->script().onModal(QStringLiteral("fileName"), [&](QDialog* d) {
        auto* all = d->findChild<QCheckBox*>(QStringLiteral("chkprinall"));
        // Read before anything is changed: the box must already be ticked from the sypg12inch
        // setting.
        twelveChecked = d->findChild<QCheckBox*>(QStringLiteral("chkenablepagelen"))->isChecked();
        all->setChecked(false);
        // isVisibleTo asks whether the frame would show with its dialog, so the answer does not
        // depend on the dialog being on the screen. The page range appears once the box for all
        // pages is cleared.
        pagesShown = d->findChild<QWidget*>(QStringLiteral("Frame2"))->isVisibleTo(d);
        d->findChild<QLineEdit*>(QStringLiteral("tpagefrom"))->setText(QStringLiteral("2"));
        // The fraction is dropped: 3.4 arrives as page 3 in enpageno.
        d->findChild<QLineEdit*>(QStringLiteral("tpageto"))->setText(QStringLiteral("3.4"));
        d->findChild<QPushButton*>(QStringLiteral("Command5"))->click();   // Cancel: the file-name entry, report.txt
        d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        return d->result();
    });
    printclass pc;
    pc.PRINHEADER = false;
    pc.sytop = 0;
    // The second argument, false, lets the dialog come up; tests that pass true script no answer
    // for it.
    ASSERT_TRUE(pc.startReport(false, false));
    EXPECT_TRUE(twelveChecked);
    EXPECT_TRUE(pagesShown);
    EXPECT_FALSE(pc.printall);
    EXPECT_EQ(pc.stpgno, 2);
    EXPECT_EQ(pc.enpageno, 3);
    EXPECT_FALSE(pc.alternatefile);
    EXPECT_TRUE(pc.ISPRINTERPAGELEN);
    EXPECT_EQ(pc.PRINTERPAGELEN, 72);
    EXPECT_EQ(pc.outputFile(), home.file(QStringLiteral("report.txt")));
    pc.endrepo();
    // Output to a file must not send a job to the printer.
    EXPECT_EQ(rawJobs, 0);
}

TEST_F(PagePrinterTest, AnEmptiedFileNameBecomesReportTxt)
{
    dialogs->script().onModal(QStringLiteral("fileName"), [&](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        // Blanks count as no name, so the default is used instead of a file called by three
        // spaces.
        d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("   "));
        d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        return d->result();
    });
    printclass pc;
    ASSERT_TRUE(pc.startReport(false, false));
    EXPECT_EQ(pc.outputFile(), home.file(QStringLiteral("report.txt")));
}

}  // namespace

namespace {

TEST_F(PagePrinterTest, ThePrinterPortGoesToTheCurrentPrinterAsARawJob)
{
    dialogs->script().onModal(QStringLiteral("fileName"), [&](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        // A port name is not taken as a file name: the output arrives as a raw job, which the test
        // environment keeps in jobs.prn.
        d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("LPT1"));
        d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        return d->result();
    });
    printclass pc;
    pc.PRINHEADER = false;
    ASSERT_TRUE(pc.startReport(false, false));
    pc.printline(QStringLiteral("x \u20ac y"));   // no printer table holds the euro sign alike
    pc.endrepo();
    // One character may become several bytes, as the euro sign turns into EUR. The job closes with
    // a form feed like a report written to a file.
    EXPECT_EQ(readFile(QStringLiteral("jobs.prn")), QByteArray("x EUR y\r\n\x0c"));
}

// Text prints hold what every printer's table prints alike: a character
// outside printable ASCII gets a readable form, never a control byte (the
// rupee sign was SUB, 0x1A) nor a byte a printer's table shows as a box.
TEST_F(PagePrinterTest, CharactersOutsideThePrintersTableGetAReadableForm)
{
    const struct {
        // Held as UTF-16, as in a QString. The emoji takes two units there but must give a single
        // question mark, so pairs are read together.
        const char16_t* text;
        QByteArray bytes;
    } cases[] = {
        {u"\u20b9 1,250.00", "Rs. 1,250.00"},
        {u"\u00c9TIENNE Caf\u00e9 \u00fcber Se\u00f1or", "ETIENNE Cafe uber Senor"},
        {u"10\u201320 \u201cok\u201d \u2018a\u2019 \u2026", "10-20 \"ok\" 'a' ..."},
        {u"5 \u00d7 2 \u00bd \u00b0C \u00b5g \u00df", "5 x 2 1/2  degC ug ss"},
        {u"\u65e5\u672c \U0001F600", "?? ?"},
        {u"\x1b" u"E" u"BOLD\x1b" u"F\r\n\x0c", "\x1b" "EBOLD\x1b" "F\r\n\x0c"},   // the printer's own codes
    };
    for (const auto& c : cases) {
        const QByteArray out = toPrinterBytes(QString::fromUtf16(c.text));
        EXPECT_EQ(out, c.bytes) << QString::fromUtf16(c.text).toStdString();
    }
    // A command's parameter byte passes as it is.
    EXPECT_EQ(toPrinterBytes(QString(QChar(27)) + QLatin1Char('C') + QChar(200)), QByteArray("\x1b" "C\xc8"));
}

}  // namespace

// A heading, custom header or footer line whose data came out empty holds
// only the literal marks: it is blank, and every page prints exactly as with
// plainly empty lines.
TEST_F(PagePrinterTest, LinesHoldingOnlyMarkedEmptyDataAreBlank)
{
    // Prints the same report with a given idea of an empty line. The bytes are returned because
    // the next run writes to the same report.txt.
    const auto print = [this](const QString& empty) {
        printclass pc;
        // Empty lines stand before and after the text in heading, custom header and footer, so a
        // wrongly counted line would shift the page breaks.
        pc.setrepheader({empty, QStringLiteral("HEAD"), empty});
        pc.setcustheader({empty, QStringLiteral("CUSTOM"), empty});
        pc.EXTRALINE1 = empty;
        run(pc, 150, [&](printclass& p) { p.setpagefooter(0, {empty, QStringLiteral("FOOT"), empty}); });
        return readFile(QStringLiteral("report.txt"));
    };
    // The plain empty string sets the standard. The other two runs, with marks around nothing and
    // around three blanks, must match it byte for byte.
    const QByteArray plain = print(QString());
    const QByteArray marked = print(literal(QString()));
    const QByteArray markedBlanks = print(literal(QStringLiteral("   ")));
    // Without this, three reports that all lost their headings and footers would still compare as
    // equal.
    ASSERT_TRUE(plain.contains("HEAD") && plain.contains("FOOT")) << plain.toStdString();
    EXPECT_GE(plain.count('\x0c'), 2);   // several pages, so later headings are compared too
    EXPECT_EQ(marked, plain);
    EXPECT_EQ(markedBlanks, plain);
}
