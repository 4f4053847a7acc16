// The report window's page: moved inside the window by keys, and sized,
// printed and saved in the printer orientation and paper size a print asks
// for, the printer keeping its own settings.
#include "ReportsTestEnv.h"
#include "Keyboard.h"
#include "PrivateCups.h"

#include "platform/sys/ProgramFolder.h"
#include "prints/text/repwin.h"
#include "reports/ReportServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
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
    w->cmdNext();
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
    w->cmdPrintPage();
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
