// The graphic report window: a report with two group levels and totals laid
// out (golden dump of the page) and drawn; paging, search, print and the
// query key by keys; the styles window saving and the pages taking the
// style; the work table rule; the window fits the small screen.
#include "Keyboard.h"
#include "../ReportsTestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "startup/schema_lists.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "reports/htmlexport.h"
#include "reports/graphic/frmcustrep.h"
#include "reports/graphic/frmwaitcap.h"
#include "reports/graphic/testform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace reports;
using vqtest::Keyboard;

namespace {

// Opens reports through common::printReport with the graphic drivers registered and works the
// resulting window by keys, over five rows in two stores. open() prints, finds the visible window
// and activates it; the tests then look at the laid out page, its labels, lines and marks, or at
// the PDF that stands in for the printer. Labels are measured in twips, 1440 to the inch. Windows
// close by deferred deletion, so a test that expects one to be gone first sends the posted delete
// events. TearDown removes leftover windows and the drivers, which outlive a single test.
class GraphicReportTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL"));
        setSetting(QStringLiteral("syhead2"), QStringLiteral("MAIN ROAD"));
        common::loadPageSettings();
        gUserName = QStringLiteral("ANU");
        db::Connection& c = *gDbConnection;
        // The style table is made from the program's own column list and stays empty, so a test
        // starts without a stored style.
        common::createOrAlterTable(first::schema::columns_testfrm_1(), QStringLiteral("testfrm"));
        c.execute(QStringLiteral("create table grep (id integer, store varchar(10), dept varchar(10), item varchar(40), "
                                 "qty decimal(12,2), amt decimal(14,2))"));
        // The rows change store between ids 3 and 4 while dept stays IPD, so a break of the outer
        // group must also close the inner one. MAIN has 2 + 1 rows and 96 + 1500.75 + 30 =
        // 1626.75; WARD has 2 rows and 3044; together 4670.75. The "&" in the last item must not
        // be taken for a shortcut mark.
        const QVariantList rows[] = {
            {1, "MAIN", "OPD", "GAUZE ROLL", 12, 96},   {2, "MAIN", "OPD", "SYRINGE 5ML", 500, 1500.75},
            {3, "MAIN", "IPD", "COTTON", 3, 30},        {4, "WARD", "IPD", "GAUZE PAD", 10, 3000},
            {5, "WARD", "IPD", "BANDAGE & TAPE", 4, 44},
        };
        for (const QVariantList& r : rows)
            c.execute(QStringLiteral("insert into grep values (?,?,?,?,?,?)"), r);
        registerReportOutputs();
        // Printing goes to this file, so the print keys work on a machine without a printer. A
        // test about a missing printer has to clear it again.
        graphic::setPrinterOutputFile(home.file(QStringLiteral("graphic.pdf")));
    }
    void TearDown() override
    {
        // Windows go first, while the drivers and the fixture's database are still there.
        // topLevelWidgets() hands back a list of its own, so deleting inside the loop does not
        // disturb the walk.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("testform") || w->objectName() == QLatin1String("frmcustrep"))
                delete w;
        graphic::setPrinterOutputFile(QString());
        // The drivers are registered for the whole process, so they are taken out again and the
        // next test starts without them.
        for (int t : {int(GraphicPrint), int(GraphicScreen), int(Html), int(Grid)})
            unregisterOutputDriver(t);
        ReportsTest::TearDown();
    }

    // The width of 4 for the running number matters beyond the layout: at the width factor of 110
    // it makes labels 440 twips wide, by which the paging test recognises serial numbers.
    ColumnList columns()
    {
        ColumnList cols;
        PrintColumnOptions total;
        total.total = true;
        common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral("(SNO)"), 4);
        common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("item"), 20);
        common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), 8, total);
        PrintColumnOptions last = total;
        last.grpfl = QStringLiteral("store");
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 11, last);
        return cols;
    }
    ReportDefinition definition()
    {
        ReportDefinition def;
        def.repohd[0] = QStringLiteral("Stock & Value");
        def.repfoot[0] = QStringLiteral("Checked");
        def.group = QStringLiteral("dept");
        def.reportID = QStringLiteral("GR01");
        return def;
    }
    // The columns and the recordset are locals and end with this call while the window stays open,
    // so the report must keep what it needs for later pages. The result is null when no window is
    // left, as after a print to GraphicPrint, which closes its report.
    graphic::testform* open(ReportDefinition def, const QString& sql = QStringLiteral("select * from grep order by id"),
                            int type = GraphicScreen)
    {
        ColumnList cols = columns();
        db::Recordset rs = gDbConnection->openRecordset(sql);
        common::printReport(type, cols, rs, def);
        graphic::testform* f = form();
        if (f)
            Keyboard::activate(f);
        return f;
    }
    // Only a visible window counts. A closed one can stay in the list of top level widgets until
    // its deferred deletion is carried out, and must not be taken for the report just opened. The
    // cast relies on the object name being that of a testform.
    static graphic::testform* form()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("testform") && w->isVisible())
                return static_cast<graphic::testform*>(w);
        return nullptr;
    }
    // Writes the page as text, one line for each visible label, rule and shape, with its number
    // and place. The golden dump is compared as a whole, so any change to this format needs the
    // golden file written anew.
    static QString dump(const graphic::Page& p)
    {
        QString out = QStringLiteral("page %1 x %2\n").arg(p.width).arg(p.height);
        for (const auto& [i, l] : p.labels)
            if (l.visible)
                out += QStringLiteral("L%1 %2,%3 %4x%5 %6%7%8 [%9]\n")
                           .arg(i)
                           .arg(l.left)
                           .arg(l.top)
                           .arg(l.width)
                           .arg(l.height)
                           .arg(QStringLiteral("lrc").at(l.alignment))
                           .arg(l.bold ? QStringLiteral("b") : QString())
                           .arg(l.underline ? QStringLiteral("u") : QString())
                           .arg(l.caption);
        for (const auto& [i, ln] : p.lines)
            out += QStringLiteral("R%1 %2,%3-%4,%5\n").arg(i).arg(ln.x1).arg(ln.y1).arg(ln.x2).arg(ln.y2);
        for (const auto& [i, s] : p.shapes)
            out += QStringLiteral("S%1 %2,%3 %4x%5\n").arg(i).arg(s.left).arg(s.top).arg(s.width).arg(s.height);
        return out;
    }
    static void expectGoldenDump(const QString& name, const QString& text)
    {
        const QString path = QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/") + name;
        // With VQ_UPDATE_GOLDEN set to 1 the file is written and nothing is compared, so the check
        // passes whatever the text is. The new file has to be looked over before it is kept.
        if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()), text);
    }
    // Finds the first label whose whole trimmed caption equals the text, so "MAIN" does not hit
    // the heading "MAIN ROAD". Hidden labels are found too. The pointer leads into the page passed
    // in and is good only as long as that page is; a null result must be checked before use.
    static const graphic::PageLabel* find(const graphic::Page& p, const QString& text)
    {
        for (const auto& [i, l] : p.labels)
            if (l.caption.trimmed() == text)
                return &l;
        return nullptr;
    }
    // Whether the image holds ink (a dark pixel) inside the twip rectangle.
    static bool inked(const QImage& img, double scale, const graphic::PageLabel& l)
    {
        // The cast cuts fractions off, and the added pixel makes up for it at the right and bottom
        // edge. At 96 / 1440, one pixel for 15 twips, a width of 2000 twips becomes 133 + 1 = 134
        // pixels. The loops stop at the edge of the image.
        const QRect r(int(l.left * scale), int(l.top * scale), int(l.width * scale) + 1, int(l.height * scale) + 1);
        for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
            for (int x = r.left(); x <= r.right() && x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    }
    int testfrmRows()
    {
        return gDbConnection->openRecordset(QStringLiteral("select * from testfrm")).recordCount();
    }
};

TEST_F(GraphicReportTest, TwoGroupLevelsWithTotalsAreLaidOutAndDrawnWhereTheyBelong)
{
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Report"));
    const graphic::Page& p = f->currentPage();
    expectGoldenDump(QStringLiteral("graphic_groups.txt"), dump(p));
    // Group headers bold and underlined; sub totals per department; totals per store; grand totals.
    ASSERT_TRUE(find(p, QStringLiteral("MAIN")));
    EXPECT_TRUE(find(p, QStringLiteral("MAIN"))->underline);
    // The number in brackets counts rows: 2 for MAIN's OPD, 3 for all of MAIN, 2 for WARD and 5
    // for the whole report.
    ASSERT_TRUE(find(p, QStringLiteral("Sub Total (2)")));
    ASSERT_TRUE(find(p, QStringLiteral("Total (3)")));
    ASSERT_TRUE(find(p, QStringLiteral("Total (2)")));
    ASSERT_TRUE(find(p, QStringLiteral("Grand Total (5): ->")));
    EXPECT_TRUE(find(p, QStringLiteral("1,626.75")));   // MAIN's amount
    EXPECT_TRUE(find(p, QStringLiteral("4,670.75")));   // every amount
    EXPECT_TRUE(find(p, QStringLiteral("Report ID GR01")));
    // Each group starts below the one before.
    EXPECT_LT(find(p, QStringLiteral("MAIN"))->top, find(p, QStringLiteral("WARD"))->top);
    EXPECT_LT(find(p, QStringLiteral("Total (3)"))->top, find(p, QStringLiteral("WARD"))->top);
    // Drawn: the texts leave ink where the layout put them, and nowhere past the report.
    const double scale = 96.0 / 1440;
    const QImage img = graphic::renderPage(p, scale);
    for (const char* text : {"MAIN", "WARD", "Sub Total (2)", "Grand Total (5): ->", "GAUZE PAD", "Checked"})
        EXPECT_TRUE(inked(img, scale, *find(p, QString::fromLatin1(text)))) << text;
    // A made-up label marks an area, around pixel 600,800 at this scale, that the short report
    // does not reach. It shows that inked does not simply find ink everywhere.
    graphic::PageLabel empty;
    empty.left = 9000;
    empty.top = 12000;
    empty.width = 2000;
    empty.height = 2000;
    EXPECT_FALSE(inked(img, scale, empty));
    // The heading shows "&" as itself.
    EXPECT_TRUE(find(p, QStringLiteral("Stock & Value")));
}

TEST_F(GraphicReportTest, PagesByKeysCarryTheSerialNumbersTotalsAndEndWithTheLastPage)
{
    db::Connection& c = *gDbConnection;
    // Ids 6 to 130 add 125 rows to the five of the fixture, so the serial numbers must run to 130
    // over several pages.
    for (int i = 6; i <= 130; ++i)
        c.execute(QStringLiteral("insert into grep values (?,?,?,?,?,?)"),
                  {i, "ZONE", "OPD", QStringLiteral("ITEM %1").arg(i), 1, 2});
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    const auto* lab = f->findChild<QLabel*>(QStringLiteral("Lab"));
    EXPECT_EQ(lab->text(), QStringLiteral("1"));
    // The page keys scroll the page; Alt+N and Alt+B turn it.
    auto* area = f->findChild<QScrollArea*>(QStringLiteral("pageArea"));
    Keyboard::press(Qt::Key_PageDown);
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
    Keyboard::press(Qt::Key_PageUp);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    Keyboard::press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(dialogs->script().messages().value(0), QStringLiteral("This is the first page"));
    int lastSerial = 0;
    // Returns the first serial number on the page and, as a side effect, leaves the last one in
    // lastSerial. A serial label is known by its left of 0, its width of 440 and a caption that is
    // a positive number; the width keeps other numbers out.
    auto firstSerialOnPage = [&](const graphic::Page& p) {
        int first = 0;
        for (const auto& [i, l] : p.labels)
            if (l.left == 0 && l.caption.trimmed().toInt() > 0 && l.width == 440) {
                const int n = l.caption.trimmed().toInt();
                if (first == 0)
                    first = n;
                lastSerial = n;
            }
        return first;
    };
    firstSerialOnPage(f->currentPage());
    int pages = 1;
    dialogs->script().clearRecords();
    // The loop turns pages until the "last page" message comes. The limit of 20 ends it if the
    // message fails to appear.
    while (dialogs->script().messages().isEmpty() && pages < 20) {
        // The last number has to be saved before the key press, since reading the next page
        // overwrites it. If a page ends with 40, the next must begin with 41.
        const int before = lastSerial;
        Keyboard::press(Qt::Key_N, Qt::AltModifier);
        if (!dialogs->script().messages().isEmpty())
            break;
        ++pages;
        EXPECT_EQ(lab->text(), QString::number(pages));
        EXPECT_EQ(firstSerialOnPage(f->currentPage()), before + 1);
    }
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("This is the last page")});
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(lastSerial, 130);
    EXPECT_TRUE(find(f->currentPage(), QStringLiteral("Grand Total (130): ->")));
    // Back shows the pages before again, each with its own number.
    for (int n = pages - 1; n >= 1; --n) {
        Keyboard::press(Qt::Key_B, Qt::AltModifier);
        EXPECT_EQ(lab->text(), QString::number(n));
    }
    EXPECT_EQ(firstSerialOnPage(f->currentPage()), 1);
    // Esc closes the report.
    QPointer<graphic::testform> alive(f);
    Keyboard::esc();
    // Closing only posts the deletion, and no event loop runs here to carry it out. Sending the
    // deferred deletes by hand lets the QPointer show that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(GraphicReportTest, SearchMarksTheFoundLabelsOnEveryPageAndAddsToEarlierMarks)
{
    db::Connection& c = *gDbConnection;
    // Every tenth id from 10 to 100 gives a "gauze" row, ten in all, spread over the pages. They
    // are in small letters and the search is typed as "Gauze", so case must not count.
    for (int i = 6; i <= 100; ++i)
        c.execute(QStringLiteral("insert into grep values (?,?,?,?,?,?)"),
                  {i, "ZONE", "OPD", QStringLiteral("%1 %2").arg(i % 10 == 0 ? "gauze" : "ITEM").arg(i), 1, 2});
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    auto search = [&](const QString& text) {
        // The answer is set up before the key is pressed, because Alt+S opens the prompt and comes
        // back only once it is closed.
        Keyboard::answerByKeys(dialogs->script(), QStringLiteral("frmsrchstr"), [text] {
            Keyboard::typeEnter(text);   // on to Ok
            Keyboard::enter();
        });
        Keyboard::press(Qt::Key_S, Qt::AltModifier);
    };
    search(QStringLiteral("Gauze"));
    // Finding the text on every page needs every page laid out, so a search completes the report
    // even though only its first page had been shown.
    EXPECT_TRUE(f->report().complete());
    int marked = 0;
    for (int i = 0; i <= f->report().lastPage(); ++i) {
        const graphic::Page p = f->report().layout(i);
        for (const auto& [k, m] : f->marksOf(i)) {
            ASSERT_TRUE(p.findLabel(k));
            EXPECT_TRUE(p.findLabel(k)->caption.toUpper().contains(QStringLiteral("GAUZE")));
            EXPECT_EQ(m.colour, QColor(255, 0, 0));
            ++marked;
        }
    }
    EXPECT_EQ(marked, 2 + 10);   // GAUZE ROLL, GAUZE PAD and ten "gauze" rows
    EXPECT_EQ(f->pageIndex(), f->report().lastPage());   // the last page built shows
    // A second search adds its marks to those of the first.
    const size_t before = f->marksOf(0).size();
    // COTTON stands in one row, on the first page, so that page gains exactly one mark and keeps
    // those of the first search.
    search(QStringLiteral("cotton"));
    EXPECT_EQ(f->marksOf(0).size(), before + 1);
    // Marks leave the screen once the page has printed.
    Keyboard::press(Qt::Key_B, Qt::AltModifier);
    while (f->pageIndex() > 0)
        Keyboard::press(Qt::Key_B, Qt::AltModifier);
    Keyboard::press(Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(f->marksOf(0).empty());
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("graphic.pdf"))));
}

TEST_F(GraphicReportTest, EscInTheSearchPromptChangesNothing)
{
    db::Connection& c = *gDbConnection;
    for (int i = 6; i <= 100; ++i)
        c.execute(QStringLiteral("insert into grep values (?,?,?,?,?,?)"), {i, "ZONE", "OPD", QStringLiteral("ITEM %1").arg(i), 1, 2});
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    // The extra rows leave pages still to be laid out. Without this condition the later check on
    // complete() could not tell whether the cancelled search had gone through the report.
    ASSERT_FALSE(f->report().complete());
    const int page = f->pageIndex();
    Keyboard::answerByKeys(dialogs->script(), QStringLiteral("frmsrchstr"), [] {
        Keyboard::type(QStringLiteral("Gauze"));
        Keyboard::esc();
    });
    Keyboard::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(f->report().complete());
    EXPECT_EQ(f->pageIndex(), page);
    EXPECT_TRUE(f->marksOf(page).empty());
}

TEST_F(GraphicReportTest, PrinterOutputPrintsEveryPageThenClosesTheReportAndDropsItsWorkTable)
{
    struct Case {
        const char* name;
        bool dropped;
    };
    // Only a name that begins with xt is dropped. In the second name the letters stand further in,
    // and the third begins with a blank, which counts although the table itself is created under
    // the trimmed name.
    const Case cases[] = {{"xtgr1", true}, {"grxt1", false}, {" XTGR2", false}};
    for (const Case& k : cases) {
        const QString table = QString::fromLatin1(k.name);
        gDbConnection->execute(QStringLiteral("create table ") + table.trimmed() + QStringLiteral(" (a integer)"));
        ReportDefinition def = definition();
        def.DELTABNAME = table;
        // The PDF of the case before is removed, or it would pass for the output of this one.
        QFile::remove(home.file(QStringLiteral("graphic.pdf")));
        open(def, QStringLiteral("select * from grep order by id"), GraphicPrint);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form(), nullptr) << k.name;
        QFile pdf(home.file(QStringLiteral("graphic.pdf")));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << k.name;
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF")) << k.name;
        bool exists = true;
        // A table is taken as gone when opening it throws; any other error of the query would
        // count the same.
        try {
            gDbConnection->openRecordset(QStringLiteral("select * from ") + table.trimmed());
        } catch (const std::exception&) {
            exists = false;
        }
        EXPECT_EQ(exists, !k.dropped) << k.name;
    }
}

TEST_F(GraphicReportTest, FontCancelWidthFactorAndTheQueryKeyForManagersOnly)
{
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    // Cancel in the font dialog changes nothing.
    dialogs->script().answerFont(std::nullopt);
    Keyboard::press(Qt::Key_F, Qt::AltModifier);
    EXPECT_FALSE(f->fontOverride().has_value());
    QFont chosen(QStringLiteral("Courier New"), 12);
    dialogs->script().answerFont(chosen);
    Keyboard::press(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(f->fontOverride().has_value());
    EXPECT_EQ(f->fontOverride()->size, 12);
    // The width factor: a blank answer keeps 110; 150.6 scales by 150.6 / 110 and keeps 151.
    dialogs->script().answerInput(QString());
    Keyboard::press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(f->wdthmul(), 110);
    dialogs->script().answerInput(QStringLiteral("150.6"));
    Keyboard::press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(f->wdthmul(), 151);
    // The scale comes from the number as typed and not from the rounded factor: 150.6 / 110 is
    // about 1.3691, while 151 / 110 would be about 1.3727.
    EXPECT_DOUBLE_EQ(f->widthScale(), 150.6 / 110);
    // The statements behind the report are shown to a manager only.
    dialogs->script().clearRecords();
    // The role is changed while the same window stays open, so it must be read at each key press
    // and not once at opening.
    gUserRole = QStringLiteral("CLERK");
    Keyboard::press(Qt::Key_F9, Qt::AltModifier);
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("You need Manager password to access this option")});
    dialogs->script().clearRecords();
    gUserRole = QStringLiteral("MANAGER");
    Keyboard::press(Qt::Key_F9, Qt::AltModifier);
    ASSERT_EQ(dialogs->script().messages().size(), 1);
    EXPECT_TRUE(dialogs->script().messages().at(0).startsWith(QStringLiteral("select * from grep order by id\r\n [id]  [store] ")));
}

TEST_F(GraphicReportTest, WideMarginsAreNotCutShort)
{
    gLeftMargin = 400;
    gTopMargin = 140;
    ColumnList cols = columns();
    auto rs = std::make_shared<db::Recordset>(gDbConnection->openRecordset(QStringLiteral("select * from grep")));
    graphic::GraphicReport r(cols, rs, definition());
    // The left margin gives 400 x 110 = 44000 and the top margin 140 x 250 = 35000. Both lie above
    // 32767, the largest signed 16-bit number, so the fields must be wider than that.
    EXPECT_EQ(r.repleft, 44000);
    EXPECT_EQ(r.reptop, 35000);
}

TEST_F(GraphicReportTest, StylesAreSavedAsOneRowAndTheNextReportTakesThem)
{
    auto openStyles = [] {
        auto* s = static_cast<graphic::frmcustrep*>(ui::createForm(QStringLiteral("frmcustrep")));
        Keyboard::activate(s);
        return s;
    };
    graphic::frmcustrep* s = openStyles();
    auto* combo = s->findChild<QComboBox*>(QStringLiteral("Combo1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(vqtest::shortcutClashes(s), QStringList());
    EXPECT_EQ(vqtest::screenFitFaults(s), QStringList());
    // Professional, by keys on the style list, then Ok.
    Keyboard::focusOn(combo);
    // The list stands on Custom, and one step up is Professional. Choosing it sets the line and
    // shading options, which the stored row below must show although no box was ticked by hand.
    Keyboard::press(Qt::Key_Up);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Professional"));
    Keyboard::fill(s->findChild<QLineEdit*>(QStringLiteral("text1")), QStringLiteral("1.5"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(testfrmRows(), 1);
    {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from testfrm"));
        EXPECT_EQ(common::toText(rs.value(QStringLiteral("repstyl"))), QStringLiteral("Professional"));
        // The six flags are joined and compared as one text, in the order vchk, hchk, hghlight,
        // diffl, lbline, bbline. The single N is therefore diffl.
        EXPECT_EQ(common::toText(rs.value(QStringLiteral("vchk"))) + common::toText(rs.value(QStringLiteral("hchk")))
                      + common::toText(rs.value(QStringLiteral("hghlight"))) + common::toText(rs.value(QStringLiteral("diffl")))
                      + common::toText(rs.value(QStringLiteral("lbline"))) + common::toText(rs.value(QStringLiteral("bbline"))),
                  QStringLiteral("YYYNYY"));
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(QStringLiteral("lleft"))), 1.5);
    }
    // A report opened now draws the style: frame, shaded caption band, rules between cells.
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->currentPage().lineTop && f->currentPage().lineLeft && f->currentPage().lineBottom);
    EXPECT_FALSE(f->currentPage().shapes.empty());
    EXPECT_GT(f->currentPage().lines.size(), size_t(20));
    EXPECT_EQ(vqtest::screenFitFaults(f), QStringList());
    EXPECT_EQ(vqtest::shortcutClashes(f), QStringList());
    // Setting closes the report and opens the styles on the stored options.
    Keyboard::press(Qt::Key_T, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);
    graphic::frmcustrep* again = nullptr;
    // The styles window opened by the report is not returned to the test, so it is looked up among
    // the top level widgets. The one used before may still be in the list, hence the test for
    // visibility.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmcustrep") && w->isVisible())
            again = static_cast<graphic::frmcustrep*>(w);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->findChild<QCheckBox*>(QStringLiteral("Chkhglight"))->isChecked());
    EXPECT_TRUE(again->frameLine(0));
    EXPECT_EQ(again->findChild<QLineEdit*>(QStringLiteral("text1"))->text(), QStringLiteral("1.5"));
    // Tabular over it, by keys, and Cancel keeps the stored row.
    Keyboard::activate(again);
    Keyboard::focusOn(again->findChild<QComboBox*>(QStringLiteral("Combo1")));
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_C, Qt::AltModifier);
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from testfrm"));
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("repstyl"))), QStringLiteral("Professional"));
}

TEST_F(GraphicReportTest, AFailedStyleSaveLeavesTheStoredStyle)
{
    // A style table of another system's, which refuses one style.
    gDbConnection->execute(QStringLiteral("drop table testfrm"));
    // The check constraint lets every style in but Tabular, so a save of that style fails in the
    // database itself while the table can be read as usual.
    gDbConnection->execute(QStringLiteral(
        "create table testfrm (repstyl varchar(100) null check (repstyl <> 'Tabular'), lleft float null, "
        "rright float null, ttop float null, bbottom float null, lbline char(1) null, rbline char(1) null, "
        "tbline char(1) null, bbline char(1) null, hghlight char(1) null, ffont varchar(50) null, "
        "diffl char(1) null, hchk char(1) null, vchk char(1) null)"));
    gDbConnection->execute(QStringLiteral("insert into testfrm (repstyl, vchk) values ('Custom', 'Y')"));
    auto* s = static_cast<graphic::frmcustrep*>(ui::createForm(QStringLiteral("frmcustrep")));
    Keyboard::activate(s);
    EXPECT_TRUE(s->findChild<QCheckBox*>(QStringLiteral("chkvline"))->isChecked());
    Keyboard::focusOn(s->findChild<QComboBox*>(QStringLiteral("Combo1")));
    // From Custom two steps up lead to Tabular, the style this table refuses.
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(dialogs->script().messages().size(), 1);
    EXPECT_TRUE(dialogs->script().messages().at(0).startsWith(QStringLiteral("The report style was not saved.")));
    EXPECT_TRUE(s->isVisible());
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from testfrm"));
    // The row must still be there and unchanged, whatever steps the save had taken before the
    // refusal. The window also stays open, so the choice is not lost.
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("repstyl"))), QStringLiteral("Custom"));
    delete s;
}


TEST_F(GraphicReportTest, DynamicHeadingsSplitAtThePrinterCodesAndAnOrientationRefusalIsTold)
{
    ReportDefinition def = definition();
    def.setdynamicprin = true;
    // The two printer codes enclose the bold part, so one heading line becomes three labels. The
    // blanks at the joins belong to the pieces beside them.
    def.repohd[0] = QStringLiteral("Plain ") + gPrnSB + QStringLiteral("Bold") + gPrnEB + QStringLiteral(" Tail");
    def.chagePrinterOrientation = 3;
    graphic::testform* f = open(def);
    ASSERT_NE(f, nullptr);
    // Orientation 3 is refused with two messages, in this order, yet the report still opens: the
    // refusal is told and does not stop the layout.
    const QStringList shown = dialogs->script().messages();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.at(0), QStringLiteral("Unable to change printer orientation to "));
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("The printer does not take the orientation 3")));
    const graphic::Page& p = f->currentPage();
    // No company lines in this mode; the pieces stand side by side.
    EXPECT_FALSE(find(p, QStringLiteral("CITY HOSPITAL")));
    // The pieces are fetched by label number, because find() trims captions and the blanks at
    // their ends are part of what is checked.
    const graphic::PageLabel* a = p.findLabel(2);
    const graphic::PageLabel* b = p.findLabel(3);
    const graphic::PageLabel* c = p.findLabel(5);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->caption, QStringLiteral("Plain "));
    EXPECT_FALSE(a->bold);
    EXPECT_EQ(b->caption, QStringLiteral("Bold"));
    EXPECT_TRUE(b->bold);
    EXPECT_EQ(c->caption, QStringLiteral(" Tail"));
    EXPECT_FALSE(c->bold);
    EXPECT_EQ(a->left, 480);   // a left of 0 keeps the template label's
    // Each piece starts exactly where the one before ends, so the widths must be measured in the
    // font of that piece, bold or plain.
    EXPECT_EQ(b->left, a->left + a->width);
    EXPECT_EQ(c->left, b->left + b->width);
    EXPECT_EQ(a->fontSize, 10);
}

TEST_F(GraphicReportTest, ALongReportLaidOutAtOnceAndLabelsMarkedByClicks)
{
    db::Connection& c = *gDbConnection;
    // One transaction around the 2995 inserts spares a commit for each row.
    c.beginTrans();
    for (int i = 6; i <= 3000; ++i)
        c.execute(QStringLiteral("insert into grep values (?,?,?,?,?,?)"),
                  {i, QStringLiteral("S%1").arg(i / 200), "OPD", QStringLiteral("ITEM %1").arg(i), 1, 2});
    c.commitTrans();
    ReportDefinition def = definition();
    // With this set the whole report is laid out at opening, so complete() holds before any key is
    // pressed.
    def.calculateonpreview = true;
    graphic::testform* f = open(def);
    ASSERT_NE(f, nullptr);
    // Every page is laid out in turn, never one inside another; the last one shows.
    EXPECT_TRUE(f->report().complete());
    EXPECT_GT(f->report().lastPage(), 50);
    EXPECT_EQ(f->pageIndex(), f->report().lastPage());
    EXPECT_TRUE(find(f->currentPage(), QStringLiteral("Grand Total (3000): ->")));
    // A click marks a label blue, a double click frames it too.
    const graphic::PageLabel* total = find(f->currentPage(), QStringLiteral("Grand Total (3000): ->"));
    graphic::PageView* view = f->pageView();
    // The point lies 100 twips right of and 50 below the label's corner, so that rounding to
    // pixels cannot move it outside. The view's own scale is used, since clicks come in its
    // pixels.
    const QPoint at(int((total->left + 100) * view->scale()), int((total->top + 50) * view->scale()));
    const std::optional<int> hit = view->labelAt(at);
    ASSERT_TRUE(hit.has_value());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(f->marksOf(f->pageIndex()).at(*hit).colour, QColor(0, 0, 255));
    EXPECT_FALSE(f->marksOf(f->pageIndex()).at(*hit).border);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(f->marksOf(f->pageIndex()).at(*hit).border);
}

TEST_F(GraphicReportTest, WaitCaptionTurnsAndEscTakesItDown)
{
    QPointer<graphic::frmwaitcap> w = new graphic::frmwaitcap();
    w->show();
    // The first sign is noted before any turn, so four turns give five entries, and the last must
    // equal the first: the cycle has four signs.
    QStringList seen{w->spinner()};
    for (int i = 0; i < 4; ++i) {
        w->turn();
        seen << w->spinner();
    }
    EXPECT_EQ(seen, (QStringList{"/", "-", "\\", "_", "/"}));
    w->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event is sent straight to the window, so the test does not depend on whether the desktop
    // really gave it the focus.
    QCoreApplication::sendEvent(w, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(GraphicReportTest, PrintingWithoutAPrinterSaysSoAndKeepsTheReport)
{
    // The message comes only where no printer exists, so on a machine that has one the test is
    // skipped and does not fail.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    // The output file set in SetUp would stand in for a printer, so it is cleared before the
    // report is opened.
    graphic::setPrinterOutputFile(QString());
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(dialogs->script().messages(),
              QStringList{QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer ")});
    EXPECT_EQ(form(), f);
}

}  // namespace

namespace {

// Pages and their paper size of a PDF, by pdfinfo.
QStringList pdfPages(const QString& pdf)
{
    QProcess p;
    // The page range makes pdfinfo print a size line for every page, up to page 99; later pages
    // are not counted. If the program cannot be run, the list is empty and the comparisons fail.
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("99"), pdf});
    p.waitForFinished(60000);
    QStringList out;
    for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Page")) && line.contains(QLatin1String("size:")))
            out << line.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 2);
    return out;
}

// A report that asks for paper 1 (Letter) prints on it and lays its pages
// out on it; the printer keeps its own paper; a report that asks for none
// prints on the printer's.
TEST_F(GraphicReportTest, ThePaperSizeAskedForIsThePrintsAndThePrinterKeepsItsOwn)
{
    graphic::reportPrinter().setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = home.file(QStringLiteral("graphic.pdf"));
    const struct {
        int paper;
        const char* size;
        double width;
    } cases[] = {{1, "612 x 792", 12240}, {-1, "595 x 842", 11520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        ReportDefinition def = definition();
        def.chagePrinterPaperSize = c.paper;
        QFile::remove(pdf);
        graphic::testform* f = open(def);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->currentPage().width, c.width);
        Keyboard::press(Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(pdfPages(pdf), QStringList{QString::fromLatin1(c.size)});
        // The size asked for holds for the one print only. Were it left on the printer, the second
        // case would come out on Letter.
        EXPECT_EQ(graphic::reportPrinter().pageLayout().pageSize().id(), QPageSize::A4);
        // The window is closed and deleted before the next pass, so that form() cannot find the
        // old report in place of the new one.
        Keyboard::esc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window-image prints: the marks turn black before the image is taken,
// one page or every page (then the report closes); resetting the colours
// prints nothing.
TEST_F(GraphicReportTest, PagesPrintAsTheirWindowsImageWithTheMarksTurnedBlack)
{
    db::Connection& c = *gDbConnection;
    for (int i = 6; i <= 100; ++i)
        c.execute(QStringLiteral("insert into grep values (?,?,?,?,?,?)"),
                  {i, "ZONE", "OPD", QStringLiteral("%1 %2").arg(i % 10 == 0 ? "gauze" : "ITEM").arg(i), 1, 2});
    const QString pdf = home.file(QStringLiteral("graphic.pdf"));
    graphic::testform* f = open(definition());
    ASSERT_NE(f, nullptr);
    Keyboard::answerByKeys(dialogs->script(), QStringLiteral("frmsrchstr"), [] {
        Keyboard::typeEnter(QStringLiteral("gauze"));
        Keyboard::enter();
    });
    Keyboard::press(Qt::Key_S, Qt::AltModifier);
    // The search leaves the last page showing, with marks on it and on the first page. The checks
    // below need both, and the index is kept because the window will be gone at the end.
    const int last = f->report().lastPage();
    ASSERT_GT(last, 0);
    ASSERT_FALSE(f->marksOf(last).empty());
    ASSERT_FALSE(f->marksOf(0).empty());

    QFile::remove(pdf);
    f->Command11_Click();
    EXPECT_EQ(pdfPages(pdf).size(), 1);
    // Printing one page clears the marks of that page only; those of the first page stay and the
    // same page goes on showing.
    EXPECT_TRUE(f->marksOf(last).empty());
    EXPECT_FALSE(f->marksOf(0).empty());
    EXPECT_EQ(f->pageIndex(), last);
    EXPECT_TRUE(f->findChild<QWidget*>(QStringLiteral("Frame1"))->isVisibleTo(f));

    // The way back leads to page 0, whose marks are still there, so that resetting the colours has
    // something to clear.
    while (f->pageIndex() > 0)
        Keyboard::press(Qt::Key_B, Qt::AltModifier);
    QFile::remove(pdf);
    f->resetLabelColours();
    EXPECT_TRUE(f->marksOf(0).empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(form(), f);

    QFile::remove(pdf);
    // This print closes the report, so f must not be used once the deferred deletes have been
    // sent. Pages are counted from 0, hence last + 1 of them in the file.
    f->printAllPagesAsImage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(pdfPages(pdf).size(), last + 1);
}

} // namespace
