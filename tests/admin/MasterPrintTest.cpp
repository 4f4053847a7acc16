// The master report designer as a clerk uses it: opened from the item
// master's Print, fields chosen, arranged and sized by keys, a range and an
// order chosen in their frames, and the text report read back.
#include "AdminToolsFixture.h"
#include "ReportsTestEnv.h"

#include "admin/masterprint/frmdbformPrint.h"
#include "masters/dbformgrid.h"
#include "masters/register_masters.h"
#include "platform/ui/FlexGrid.h"
#include "reports/RptSupport.h"
#include "session/menus.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class MasterPrintTest : public AdminToolsTest {
protected:
    void SetUp() override
    {
        AdminToolsTest::SetUp();
        masters::registerMasters();
        common::initPrinterCodes();
        reports::svc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5)); });
        conn().execute(QStringLiteral("insert into igroup (code, name, typegrp) values ('G1', 'G1 group', 'MEDICINE')"));
        conn().execute(QStringLiteral("insert into igroup (code, name, typegrp) values ('G2', 'G2 group', 'MEDICINE')"));
        const struct {
            const char* code;
            const char* name;
            const char* grp;
            double rate;
        } items[] = {{"P1", "Paracetamol", "G1", 2.5}, {"A1", "Aspirin", "G2", 1.25}, {"O1", "O'Brien salve", "G1", 40},
                     {"Z1", "Zinc", "G2", 7}};
        for (const auto& i : items)
            conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, rate) values (?, ?, ?, ?)"),
                           {QString::fromLatin1(i.code), QString::fromUtf8(i.name), QString::fromLatin1(i.grp), i.rate});
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmdbformPrint") || w->objectName() == QLatin1String("frmMediMast"))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reports::svc::setClock({});
        AdminToolsTest::TearDown();
    }
    static frmdbformPrint* designer()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmdbformPrint*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    // The designer as the item master's Print opens it.
    frmdbformPrint* openFromItemMaster()
    {
        session::runMenuCommand(QStringLiteral("mnuimast"));
        QWidget* master = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMediMast") && w->isVisible())
                master = w;
        if (!master)
            return nullptr;
        Keys::activate(master);
        Keys::pressButton(master, "cmdPrint");
        frmdbformPrint* f = designer();
        if (f)
            Keys::activate(f);
        return f;
    }
    // Moves the grid's cursor by keys to row, col (from the cell it stands on).
    static void goTo(ui::FlexGrid* fg, int row, int col)
    {
        Keys::focusOn(fg->view());
        while (fg->row() < row)
            Keys::press(Qt::Key_Down);
        while (fg->row() > row)
            Keys::press(Qt::Key_Up);
        while (fg->col() < col)
            Keys::press(Qt::Key_Right);
        while (fg->col() > col)
            Keys::press(Qt::Key_Left);
    }
    // Enter on a row of a list: what a double click does.
    static void pick(ui::FlexGrid* fg, int row)
    {
        goTo(fg, row, 1);
        Keys::enter();
    }
    static QStringList column(ui::FlexGrid* fg, int col)
    {
        QStringList out;
        for (int r = 1; r < fg->rows(); ++r)
            out << fg->textMatrix(r, col).trimmed();
        return out;
    }
    QString report()
    {
        return QString::fromLatin1(readHome(QStringLiteral("report.txt")));
    }
    // The item codes in the order the report prints them.
    QStringList printedCodes()
    {
        QStringList codes;
        static const QRegularExpression code(QStringLiteral("\\b([PAOZ]1)\\b"));
        for (auto it = code.globalMatch(report()); it.hasNext();)
            codes << it.next().captured(1);
        return codes;
    }
};

// Item master, Print: three fields chosen and arranged, a print size typed,
// a range on the name and the default order; the text preview as expected.
TEST_F(MasterPrintTest, ItemMasterPrintedThroughTheDesigner)
{
    frmdbformPrint* f = openFromItemMaster();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("QYN Master Report Designer"));
    EXPECT_EQ(f->lblmastercaptionname->text(), QStringLiteral(" Report Generation On Item Master"));
    // The default order "Name" is chosen; a field per descriptor and the empty row.
    EXPECT_EQ(f->txtorder->text(), QStringLiteral("Name"));
    EXPECT_EQ(f->txtorderselected->text().toLower(), QStringLiteral("name"));
    ASSERT_EQ(f->fgmain->rows(), 18);
    EXPECT_EQ(column(f->fgmain, 1).mid(0, 3), (QStringList{"Code", "Name", "Group"}));

    pick(f->fgmain, 5);   // Rate
    pick(f->fgmain, 1);   // Code
    pick(f->fgmain, 2);   // Name
    EXPECT_EQ(column(f->fgmaintr, 1), (QStringList{"Rate", "Code", "Name"}));
    // Rate down one row; a row never moves into the last row, so Name goes up past it.
    goTo(f->fgmaintr, 1, 1);
    Keys::pressButton(f->downkey);
    script().clearRecords();
    Keys::pressButton(f->downkey);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Last Row : Can't Move Down Further")});
    goTo(f->fgmaintr, 3, 1);
    Keys::pressButton(f->upkey);
    EXPECT_EQ(column(f->fgmaintr, 1), (QStringList{"Code", "Name", "Rate"}));

    // The code prints 6 wide, typed into its print size.
    goTo(f->fgmaintr, 1, 2);
    Keys::type(QStringLiteral("6"));
    Keys::enter();
    EXPECT_EQ(f->fgmaintr->textMatrix(1, 2), QStringLiteral("6"));

    // F6: the range on Name from A to P.
    Keys::press(Qt::Key_F6);
    ASSERT_TRUE(f->framerange->isVisible());
    pick(f->fgrange, 2);
    EXPECT_EQ(f->txtrange->text(), QStringLiteral("Name"));
    Keys::fill(f->txtrangefrom, QStringLiteral("A"));
    Keys::fill(f->txtrangeto, QStringLiteral("P"));
    Keys::pressButton(f->rangehide);
    EXPECT_FALSE(f->framerange->isVisible());

    Keys::pressButton(f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint")));
    EXPECT_TRUE(f->isVisible());
    // Aspirin and O'Brien salve (the quote in a row and in a bound is data), in name order.
    const QString text = report();
    ASSERT_FALSE(text.isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Report on Item Master"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" Name  From A  To P"))) << text.toStdString();
    EXPECT_EQ(printedCodes(), (QStringList{"A1", "O1"}));
    rtest::expectGolden(QStringLiteral("master_designer.txt"), readHome(QStringLiteral("report.txt")));
}

// The field lists: a field chosen twice, ">>" after fields chosen one by one,
// unselecting row 1, "<<", and the first row moved up.
TEST_F(MasterPrintTest, ChoosingAndArrangingFields)
{
    frmdbformPrint* f = openFromItemMaster();
    ASSERT_NE(f, nullptr);
    const QStringList all = column(f->fgmain, 0);   // the master's fields and the empty row
    pick(f->fgmain, 1);
    script().clearRecords();
    pick(f->fgmain, 1);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("This Particular Field Has Already Been Selected")});
    EXPECT_EQ(f->fgmaintr->rows(), 2);
    pick(f->fgmain, 3);
    pick(f->fgmain, 2);
    Keys::pressButton(f->selectall);
    EXPECT_EQ(column(f->fgmaintr, 0), all + QStringList({"", ""}));

    // Unselecting row 1 leaves it blank; another row goes.
    pick(f->fgmaintr, 1);
    pick(f->fgmaintr, 2);
    EXPECT_EQ(column(f->fgmaintr, 0).mid(0, 3), (QStringList{"", all.at(2), all.at(3)}));
    EXPECT_EQ(f->fgmaintr->rows(), int(all.size()) + 2);
    script().clearRecords();
    goTo(f->fgmaintr, 1, 1);
    Keys::pressButton(f->upkey);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("First Row : Can't Move UP Further")});
    Keys::pressButton(f->removeall);
    EXPECT_EQ(column(f->fgmaintr, 0), QStringList{""});
}

// A designer over a master with a where-clause: default sizes, a blank
// caption, and what each choice of range, group and order prints.
TEST_F(MasterPrintTest, RangesGroupsAndOrders)
{
    auto* f = new frmdbformPrint;
    auto field = [](const char* source, const char* caption, int lenc, int datatype) {
        return QVariantMap{{"csource", source}, {"caption", caption}, {"lenc", lenc}, {"datatype", datatype}};
    };
    f->mastercoll = {field("code", "Code", 12, 202), field("name", "Name", 25, 202), field("rate", "Rate", 0, 5),
                     field("igrp", "", 3, 202)};
    f->masterQry = QStringLiteral("select * from medimast where code <> 'Z1'");
    f->masterwherecl = QStringLiteral("code <> 'Z1'");
    f->masterdeforder = QStringLiteral("name");   // differs from "Name" in case: no order chosen
    f->mastercaption = QStringLiteral("Items");
    Keys::activate(f);
    EXPECT_EQ(f->txtorderselected->text(), QString());
    EXPECT_EQ(column(f->fgmain, 2), (QStringList{"12", "20", "10", "5", ""}));
    EXPECT_EQ(column(f->fgmain, 1), (QStringList{"Code", "Name", "Rate", "igrp", ""}));
    EXPECT_EQ(column(f->fgmain, 3), (QStringList{"S", "S", "N", "S", ""}));
    pick(f->fgmain, 1);
    pick(f->fgmain, 4);
    pick(f->fgmain, 3);

    const struct Case {
        const char* what;
        int range;          // row of the range field, 0 none
        const char* from;
        const char* to;
        int group, order;   // rows, 0 none
        QStringList codes;  // printed, in order
        const char* message;
        const char* heading2;
    } cases[] = {
        {"rate up to 10", 3, "", "10", 0, 1, {"A1", "P1"}, nullptr, " Rate   Upto 10"},
        {"rate from 2, grouped", 3, "2", "", 4, 1, {"O1", "P1"}, nullptr, " Rate  From 2 "},
        {"a quote in a bound is data", 2, "O'Brien salve", "O'Brien salve", 0, 0, {"O1"}, nullptr, nullptr},
        {"grouped, then by name", 0, "", "", 4, 2, {"O1", "P1", "A1"}, nullptr, nullptr},
        {"a number bound that is no number", 3, "ten", "", 0, 0, {}, "From must be a number for this field", nullptr},
        {"a bound without its field", 0, "1", "", 0, 0, {}, "Select the field of the range first", nullptr},
        {"nothing in the range", 3, "1000", "", 0, 0, {}, "Sorry No data found", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto [key, remove] : {std::pair{Qt::Key_F6, f->removerange}, std::pair{Qt::Key_F5, f->removegroup},
                                   std::pair{Qt::Key_F4, f->removeorder}}) {
            if (!remove->isVisible())
                Keys::press(key);
            Keys::pressButton(remove);
        }
        QFile::remove(home.file(QStringLiteral("report.txt")));
        if (c.range)
            pick(f->fgrange, c.range);
        Keys::fill(f->txtrangefrom, QString::fromUtf8(c.from));
        Keys::fill(f->txtrangeto, QString::fromUtf8(c.to));
        if (c.group)
            pick(f->fggroup, c.group);
        if (c.order)
            pick(f->fgorder, c.order);
        script().clearRecords();
        Keys::pressButton(f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint")));
        if (c.message) {
            ASSERT_EQ(script().messages().size(), 1);
            EXPECT_TRUE(script().messages().first().contains(QString::fromLatin1(c.message)))
                << script().messages().first().toStdString();
        } else {
            EXPECT_EQ(script().messages(), QStringList());
        }
        EXPECT_EQ(printedCodes(), c.codes);
        if (c.heading2)
            EXPECT_TRUE(report().contains(QString::fromLatin1(c.heading2))) << report().toStdString();
        EXPECT_TRUE(f->isVisible());
    }
    delete f;
}



// A date range's To takes its whole day: a voucher at 18:30 on the last day is in.
TEST_F(MasterPrintTest, ADateRangeTakesTheWholeLastDay)
{
    for (const char* row : {"'V1', '2026-12-18 09:00:00'", "'V2', '2026-12-19 18:30:00'", "'V3', '2026-12-20 00:00:00'"})
        conn().execute(QStringLiteral("insert into accounts (billno, vdate, tc, drcr, acode, amt, active) values (%1, 'JV', 'D', 'CASH', 1, 'Y')")
                           .arg(QString::fromLatin1(row)));
    auto* f = new frmdbformPrint;
    auto field = [](const char* source, const char* caption, int lenc, int datatype) {
        return QVariantMap{{"csource", source}, {"caption", caption}, {"lenc", lenc}, {"datatype", datatype}};
    };
    f->mastercoll = {field("billno", "Code", 10, 202), field("vdate", "Date", 12, 135)};
    f->masterQry = QStringLiteral("select * from accounts");
    f->mastercaption = QStringLiteral("Vouchers");
    Keys::activate(f);
    pick(f->fgmain, 1);
    pick(f->fgmain, 2);
    Keys::press(Qt::Key_F6);
    pick(f->fgrange, 2);
    Keys::fill(f->txtrangefrom, QStringLiteral("19/12/2026"));
    Keys::fill(f->txtrangeto, QStringLiteral("19/12/2026"));
    Keys::press(Qt::Key_F4);
    pick(f->fgorder, 1);
    QFile::remove(home.file(QStringLiteral("report.txt")));
    script().clearRecords();
    Keys::pressButton(f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint")));
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_TRUE(report().contains(QStringLiteral("V2"))) << report().toStdString();
    EXPECT_FALSE(report().contains(QStringLiteral("V1"))) << report().toStdString();
    EXPECT_FALSE(report().contains(QStringLiteral("V3"))) << report().toStdString();
    delete f;
}

// A master over the ledger, where a site's table inherits it: the report
// prints the program's own lines, each once.
TEST_F(MasterPrintTest, AMasterOverTheLedgerPrintsTheProgramsOwnLines)
{
    vqtest::fixture(conn())->execute(QStringLiteral(
        "insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, amt, rate) values "
        "('PX1', 'PU', 'R', 1, 'P1', 'G1', 'S1', '2024-04-01 10:00:00', 5, 50, 10), "
        "('PX2', 'PU', 'R', 1, 'A1', 'G2', 'S1', '2024-04-01 10:00:00', 3, 30, 10)"));
    if (vqtest::withSiteHeirs())
        ASSERT_GT(conn().scalar(QStringLiteral("select count(*) from only zz_site_storebilltr")).toInt(), 0);
    auto* f = new frmdbformPrint;
    auto field = [](const char* source, const char* caption, int lenc, int datatype) {
        return QVariantMap{{"csource", source}, {"caption", caption}, {"lenc", lenc}, {"datatype", datatype}};
    };
    f->mastercoll = {field("billno", "Bill", 10, 202), field("icode", "Item", 10, 202)};
    f->masterQry = QStringLiteral("select * from StoreBillTr");
    f->mastercaption = QStringLiteral("Ledger");
    Keys::activate(f);
    pick(f->fgmain, 1);
    pick(f->fgmain, 2);
    QFile::remove(home.file(QStringLiteral("report.txt")));
    script().clearRecords();
    Keys::pressButton(f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint")));
    EXPECT_EQ(script().messages(), QStringList());
    const QString text = report();
    EXPECT_EQ(text.count(QStringLiteral("PX1")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("PX2")), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ZZHEIR"))) << text.toStdString();
    delete f;
}

} // namespace
