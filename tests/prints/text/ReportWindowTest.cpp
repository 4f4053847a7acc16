// The report window's page: moved inside the window by keys, and sized,
// printed and saved in the printer orientation and paper size a print asks
// for, the printer keeping its own settings.
#include "ReportsTestEnv.h"
#include "Keyboard.h"
#include "PrivateCups.h"

#include "common/globals.h"
#include "platform/sys/ProgramFolder.h"
#include "prints/text/repwin.h"
#include "reports/ReportServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

// Portrait A4, printing into a PDF file of the test's folder.
std::unique_ptr<QPrinter> a4Printer(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return p;
}

// Width and height in points of the first page of a PDF file.
QSizeF mediaBox(const QByteArray& pdf)
{
    const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"));
    const auto m = box.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

class ReportWindowTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        textprint::repwin::setPrintDeviceFactory({});
        reports::setOpenDocumentHook([this](const QString& path) { opened << path; });
    }
    void TearDown() override
    {
        reports::setOpenDocumentHook({});
        rtest::ReportsTest::TearDown();
    }
    // A report of three pages on a window of a printer of its own; the page
    // settings are made before the report starts, as the prints do.
    textprint::repwin* report(int orientation, int paper)
    {
        auto* w = new textprint::repwin;
        w->choosePrinter(a4Printer(home.file(QStringLiteral("printed.pdf"))));
        w->SetPrintPaperOrientation(orientation);
        w->SetPrintPaperSize(paper);
        w->PRINHEADER = false;
        w->startReport(false);
        for (int i = 1; i <= 150; ++i)
            w->printline(QStringLiteral("Line %1 of the report").arg(i));
        w->endrepo();
        QApplication::processEvents();
        return w;
    }
    QStringList opened;
};

TEST_F(ReportWindowTest, KeysMoveThePageInsideTheWindow)
{
    // Landscape A4 is wider than the window, so the page moves both ways.
    textprint::repwin* w = report(2, -1);
    ASSERT_GT(w->pages().size(), 1);
    EXPECT_EQ(w->pageOffset(), QPoint(0, 0));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QPoint offset;   // twips after the key
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, {0, 1000}},      // Page Down shows more of the foot
        {Qt::Key_Down, Qt::AltModifier, {0, 1100}},
        {Qt::Key_Up, Qt::AltModifier, {0, 1000}},
        {Qt::Key_PageDown, Qt::ShiftModifier, {0, 2000}},   // any modifier
        {Qt::Key_Down, Qt::NoModifier, {0, 2000}},          // arrows need Alt alone
        {Qt::Key_Down, Qt::AltModifier | Qt::ControlModifier, {0, 2000}},
        {Qt::Key_Right, Qt::AltModifier, {100, 2000}},      // shows more of the right
        {Qt::Key_Right, Qt::AltModifier, {200, 2000}},
        {Qt::Key_Left, Qt::AltModifier, {100, 2000}},
        {Qt::Key_Left, Qt::AltModifier, {0, 2000}},
        {Qt::Key_Left, Qt::AltModifier, {0, 2000}},         // the left edge is the end
        {Qt::Key_PageUp, Qt::ControlModifier, {0, 1000}},
        {Qt::Key_PageUp, Qt::NoModifier, {0, 0}},
        {Qt::Key_PageUp, Qt::NoModifier, {0, 0}},           // and so is the top
    };
    int n = 0;
    for (const auto& s : steps) {
        QTest::keyClick(w, s.key, s.mods);
        EXPECT_EQ(w->pageOffset(), s.offset) << "step " << n;
        ++n;
    }
    // Moving the page never turns it: the buttons do.
    EXPECT_EQ(w->shownPage(), 0);
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::pressButton(w, "Command2");
    EXPECT_EQ(w->shownPage(), 1);
    w->close();
}

TEST_F(ReportWindowTest, PageTakesThePrintersPaperInTheOrientationAndSizeAskedFor)
{
    // Twips of A4 (210 x 297 mm), A3 (297 x 420 mm) and letter (8.5 x 11 in).
    const struct {
        int orientation;
        int paper;
        QSize twips;
    } cases[] = {
        {-1, -1, {11906, 16838}},   // the printer's own
        {2, -1, {16838, 11906}},
        {-1, 8, {16838, 23811}},
        {2, 8, {23811, 16838}},
        {1, 1, {12240, 15840}},
        {-1, 9999, {11906, 16838}},   // a paper number nobody knows
    };
    for (const auto& c : cases) {
        textprint::repwin* w = report(c.orientation, c.paper);
        EXPECT_EQ(w->pageTwips(), c.twips) << c.orientation << " " << c.paper;
        w->close();
    }
    // Without a printer the page is 8 by 11 inches.
    textprint::repwin bare;
    EXPECT_EQ(bare.pageTwips(), QSize(11520, 15840));
}

// The suite runs with its own printer environment: on a desk whose CUPS has
// a default printer (a CUPS of the test's own here, named by CUPS_SERVER as
// a desk's environment may), these tests give the same results, and none of
// their jobs reaches that printer's queue.
TEST_F(ReportWindowTest, ADesksDefaultPrinterChangesNoResultAndGetsNoJob)
{
    if (qEnvironmentVariableIsSet("VQ_TEST_INNER_RUN"))
        GTEST_SKIP() << "the run inside the desk's printer environment";
    vqtest::PrivateCups cups;
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("desk")));
    ASSERT_TRUE(cups.setDefault(QStringLiteral("desk")));
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQ_TEST_INNER_RUN"), QStringLiteral("1"));
    // The whole of the one test, whatever shard of the suite runs here.
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_STATUS_FILE"));
    env.remove(QStringLiteral("VQ_TEST_CUPS_SERVER"));
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReportWindowTest.*")});
    ASSERT_TRUE(inner.waitForFinished(240000));
    const QString said = QString::fromLocal8Bit(inner.readAll());
    EXPECT_EQ(inner.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("PageTakesThePrintersPaperInTheOrientationAndSizeAskedFor")));
    QThread::msleep(300);
    EXPECT_TRUE(cups.received(QStringLiteral("desk")).isEmpty());
    EXPECT_EQ(cups.pendingJobs(), QStringList());
}

TEST_F(ReportWindowTest, PrintingAndThePdfUseTheOrientationForThisJobOnly)
{
    QPrinter* printer = nullptr;
    textprint::repwin* w = report(2, -1);
    {
        auto own = a4Printer(home.file(QStringLiteral("printed.pdf")));
        printer = own.get();
        w->choosePrinter(std::move(own));
    }
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::pressButton(w, "Command1");
    const QSizeF printed = mediaBox(readFile(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(printed.isValid()) << "no page in the printed file";
    EXPECT_GT(printed.width(), printed.height());
    // The printer is as it was before the job.
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);

    // The PDF pages are the window's pages.
    ASSERT_TRUE(w->convertToPDF());
    const QSizeF saved = mediaBox(readFile(QStringLiteral("Report.pdf")));
    ASSERT_TRUE(saved.isValid());
    EXPECT_NEAR(saved.width(), 841.9, 1.0);
    EXPECT_NEAR(saved.height(), 595.3, 1.0);
    EXPECT_EQ(opened.size(), 1);
    w->close();
}

// F9 on a desk with no PDF viewer: the clerk is told which file was written
// and where, the window stays open, and its status line names the file.
TEST_F(ReportWindowTest, F9WithNoViewerNamesTheFileAndTheWindowStays)
{
    reports::setViewerHook([](const QString&) { return false; });
    textprint::repwin* w = report(-1, -1);
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::press(Qt::Key_F9);
    const QString pdf = sys::besideOutputs(QStringLiteral("Report.pdf"));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(dialogs->script().messages(), QStringList{reports::noViewerText(pdf)});
    EXPECT_TRUE(reports::noViewerText(pdf).contains(QDir::toNativeSeparators(pdf)));
    EXPECT_TRUE(w->isVisible());
    auto* status = w->findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().contains(QDir::toNativeSeparators(pdf))) << status->text().toStdString();
    w->close();
}

// A sink that keeps the name each raw job is sent under.
class NamingSink : public reports::RawPrintSink {
public:
    explicit NamingSink(QStringList* names) : m_names(names) {}
    bool submit(const QByteArray&, const QString& jobName, QString*) override
    {
        *m_names << jobName;
        return true;
    }

private:
    QStringList* m_names;
};

// Draft printing from the report window (OK in the printer-ready dialog) and
// Print in its draft preview send their text as jobs named "..Report",
// whatever the report's first heading.
TEST_F(ReportWindowTest, TextJobsGoToTheQueueAsDotDotReport)
{
    QStringList names;
    reports::setRawPrintSinkFactory([&names] { return std::make_unique<NamingSink>(&names); });
    auto* w = new textprint::repwin;
    w->PRINHEADER = false;
    w->startReport(false);
    w->printline(QStringLiteral("STOCK STATEMENT OF THE WARD STORE"));
    w->printline(QStringLiteral("Line 2 of the report"));
    w->endrepo();
    QApplication::processEvents();
    vqtest::Keyboard::activate(w);
    vqtest::Keyboard::answerByKeys(dialogs->script(), QStringLiteral("fileName"),
                                   [] { vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier); });
    vqtest::Keyboard::press(Qt::Key_D, Qt::AltModifier);
    vqtest::Keyboard::answerByKeys(dialogs->script(), QStringLiteral("frmDosEDit"), [] {
        vqtest::Keyboard::press(Qt::Key_P, Qt::AltModifier);
        vqtest::Keyboard::press(Qt::Key_Escape);
    });
    vqtest::Keyboard::press(Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(dialogs->script().pendingAnswers(), 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("..Report"), QStringLiteral("..Report")}));
    EXPECT_EQ(dialogs->script().messages(), QStringList());
    w->close();
}

// "Save to file" in the printer-ready dialog of the report window: the clerk
// is told the whole path of the file written. A file that cannot be written
// is named with the reason; the report stays open with its pages and a
// second try writes it.
TEST_F(ReportWindowTest, SaveToFileSaysWhereTheFileWentAndAFailureSaysWhy)
{
    textprint::repwin* w = report(-1, -1);
    const int pages = int(w->pages().size());
    auto saveAs = [this, w](const QString& name) {
        dialogs->script().clearRecords();
        vqtest::Keyboard::activate(w);
        vqtest::Keyboard::answerByKeys(dialogs->script(), QStringLiteral("fileName"), [name] {
            vqtest::Keyboard::press(Qt::Key_S, Qt::AltModifier);
            vqtest::Keyboard::type(name);
            vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
        });
        vqtest::Keyboard::press(Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(dialogs->script().pendingAnswers(), 0);
        return dialogs->script().messages();
    };
    const QString missing = QDir::toNativeSeparators(home.file(QStringLiteral("no such folder/draft.txt")));
    const QStringList failed = saveAs(QStringLiteral("no such folder/draft.txt"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith(QStringLiteral("NO FILE NAME ") + missing + QStringLiteral(": ")))
        << failed[0].toStdString();
    EXPECT_GT(failed[0].size(), (QStringLiteral("NO FILE NAME ") + missing + QStringLiteral(": ")).size());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(int(w->pages().size()), pages);

    const QString file = home.file(QStringLiteral("draft.txt"));
    EXPECT_EQ(saveAs(QStringLiteral("draft.txt")),
              QStringList{QStringLiteral("File saved Path Is : ") + QDir::toNativeSeparators(file)});
    EXPECT_EQ(readFile(QStringLiteral("draft.txt")), w->draftBytes());
    EXPECT_TRUE(w->isVisible());
    w->close();
}

} // namespace

namespace {

// Placed where its frame would run below a 1366x768 screen (as a window
// manager put the issue preview, 1 px over), the window is moved back inside.
TEST_F(ReportWindowTest, TheWindowStaysOnTheScreenWhenShown)
{
    auto* w = new textprint::repwin;
    w->move(300, 100);
    w->PRINHEADER = false;
    w->startReport(false);
    w->printline(QStringLiteral("One line"));
    w->endrepo();
    QApplication::processEvents();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(vqtest::screenFitFaults(w).isEmpty()) << vqtest::screenFitFaults(w).join('|').toStdString();
    EXPECT_EQ(w->x(), 300);
    w->close();
    delete w;
}

} // namespace

namespace {

QString writePicture(const QString& path, const QColor& colour, QSize size = QSize(40, 20))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    img.save(path, "PNG");
    return path;
}

// The codes zbarimg reads off the page painted at 300 dots an inch.
QStringList barcodesOn(const textprint::ReportPage& page, const QString& folder)
{
    QImage img(8 * 300, 11 * 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(300.0 / 1440, 300.0 / 1440);
        textprint::repwin::paintPage(p, page);
    }
    const QString png = folder + QStringLiteral("/page.png");
    img.save(png, "PNG");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    zbar.waitForFinished(60000);
    QStringList out = QString::fromLatin1(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& s : out)
        s = s.trimmed();
    return out;
}

} // namespace

// The logo on every page (its file removed at the end), the photo in the
// first page's head only, and a barcode on the line being printed.
TEST_F(ReportWindowTest, LogoPhotoAndBarcodeGoOnThePages)
{
    const QString logo = writePicture(home.file(QStringLiteral("logo.png")), Qt::red);
    const QString photo = writePicture(home.file(QStringLiteral("photo.png")), Qt::blue, QSize(30, 40));
    auto* w = new textprint::repwin;
    w->PRINHEADER = false;
    w->SetLogoDetails(0.5, 0.25, 1, 2, logo);
    w->photofilename = photo;
    w->photoLeft = 9000;
    w->phototop = 300;
    w->photowidth = 1200;
    w->photoheight = 1600;
    w->startReport();
    for (int i = 1; i <= 80; ++i) {
        w->printline(QStringLiteral("Line %1").arg(i));
        if (i == 70)
            w->printBarcode(QStringLiteral("TG00000002"), 3);
    }
    w->endrepo();
    ASSERT_EQ(w->pages().size(), 2);
    auto kinds = [](const textprint::ReportPage& p) {
        QStringList out;
        for (const textprint::PageImage& i : p.images)
            out << QStringLiteral("%1 %2,%3 %4x%5 %6")
                       .arg(int(i.kind))
                       .arg(i.box.left())
                       .arg(i.box.top())
                       .arg(i.box.width())
                       .arg(i.box.height())
                       .arg(i.kind == textprint::PageImage::Barcode ? i.barcode
                                                                    : QString::number(i.picture.pixel(1, 1), 16));
        return out;
    };
    // Logo 0.5 by 0.25 inches from the corner, 2 wide and 1 high; the photo
    // where its fields put it.
    EXPECT_EQ(kinds(w->pages()[0]), QStringList({"0 720,360 2880x1440 ffff0000", "1 9000,300 1200x1600 ff0000ff"}));
    const int line = w->pages()[1].currline;
    ASSERT_GT(line, 1);
    const QStringList second = kinds(w->pages()[1]);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0], "0 720,360 2880x1440 ffff0000");
    EXPECT_TRUE(second[1].startsWith(QStringLiteral("2 4320,"))) << second[1].toStdString();
    EXPECT_TRUE(second[1].endsWith(QStringLiteral(" 2200x240 TG00000002"))) << second[1].toStdString();
    EXPECT_EQ(w->imagecoun, 1);
    // The barcode prints readable; the logo's file went with the report,
    // the photo's stays.
    EXPECT_EQ(barcodesOn(w->pages()[1], home.path()), QStringList{"TG00000002"});
    EXPECT_FALSE(QFile::exists(logo));
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_TRUE(dialogs->script().messages().isEmpty());
    delete w;
}

// A logo file that is missing leaves the logo empty; one that cannot be read
// is told, and the report goes on without it.
TEST_F(ReportWindowTest, ALogoThatCannotBeShownIsToldAndTheReportGoesOn)
{
    auto* w = new textprint::repwin;
    w->PRINHEADER = false;
    w->SetLogoDetails(0, 0, 1, 1, home.file(QStringLiteral("none.png")));
    w->startReport();
    w->printline(QStringLiteral("Body"));
    w->endrepo();
    ASSERT_EQ(w->pages().size(), 1);
    ASSERT_EQ(w->pages()[0].images.size(), 1);
    EXPECT_TRUE(w->pages()[0].images[0].picture.isNull());
    EXPECT_TRUE(dialogs->script().messages().isEmpty());
    delete w;

    QFile bad(home.file(QStringLiteral("bad.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    w = new textprint::repwin;
    w->PRINHEADER = false;
    w->SetLogoDetails(0, 0, 1, 1, bad.fileName());
    w->startReport();
    w->printline(QStringLiteral("Body"));
    w->endrepo();
    const QStringList shown = dialogs->script().messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error while showing Logo The picture "))) << shown[0].toStdString();
    EXPECT_TRUE(w->pages()[0].images.isEmpty());
    QStringList rows;
    for (int r = 1; r <= 5; ++r)
        rows << w->pages()[0].rowText(r).trimmed();
    EXPECT_TRUE(rows.contains(QStringLiteral("Body"))) << rows.join('|').toStdString();
    delete w;
}

namespace {

// The rightmost dark column of each band of dark rows of a page image,
// top to bottom (bands are separated by white rows).
QList<int> rightEdges(const QImage& page)
{
    QList<int> edges;
    bool inBand = false;
    for (int y = 0; y < page.height(); ++y) {
        int right = -1;
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                right = x;
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand)
            edges << right;
        else
            edges.last() = std::max(edges.last(), right);
        inBand = true;
    }
    return edges;
}

} // namespace

// A bold heading as wide as the lines under it, the lines wider than the
// page: on the screen and on paper every line ends inside the page, the
// heading where its lines end (bold takes the plain pitch).
TEST_F(ReportWindowTest, ABoldHeadingAndItsLinesWiderThanThePageFitItTogether)
{
    const QString heading = QStringLiteral("Sno|Item        |Description                 |Batch     |expiry d|     Rate| "
                                           "qty|      Amount|");
    const QString line = QStringLiteral("  1|PCM500      |PARACETAMOL 500             |P001      |12/28   |     2.50|   "
                                        "2|        5.00|");
    ASSERT_EQ(heading.size(), line.size());
    auto* w = new textprint::repwin;
    w->choosePrinter(a4Printer(home.file(QStringLiteral("printed.pdf"))));
    w->PRINHEADER = false;
    w->startReport(false);
    w->printline(gPrnSB + heading + gPrnEB);
    w->printline(QString());
    w->printline(line);
    w->endrepo();
    QApplication::processEvents();
    ASSERT_EQ(w->pages().size(), 1);
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);

    QImage shown = scroll->widget()->grab().toImage();
    // The same page painted as it goes to paper, at 96 dots an inch.
    QImage paper(shown.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        p.scale(96 / 1440.0, 96 / 1440.0);
        textprint::repwin::paintPage(p, w->pages().at(0));
    }
    for (const QImage* page : {&shown, &paper}) {
        SCOPED_TRACE(page == &shown ? "screen" : "paper");
        const QList<int> edges = rightEdges(*page);
        ASSERT_EQ(edges.size(), 2);
        EXPECT_LT(edges.at(0), page->width() - 8);
        EXPECT_LT(edges.at(1), page->width() - 8);
        EXPECT_NEAR(edges.at(0), edges.at(1), 3);
    }
    delete w;
}
