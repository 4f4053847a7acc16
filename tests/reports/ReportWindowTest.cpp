// The report window base under a small report of its own: the parameter
// strip read into the window's struct, a code box's lookup, Show / Reset /
// Exit, the grid from the column table with its totals row, F3 search and
// the print of the grid's rows, driven by keys on both engines.
#include "Keyboard.h"
#include "ReportsTestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"
#include "reports/ReportWindow.h"
#include "reports/frmSearchonGrid.h"
#include "reports/htmlexport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using vqtest::Keyboard;

namespace {

// A snapshot of the strip. CountReport::params() fills it by position, so the order of the fields
// matters: the two dates stand side by side, as do the two flags, and a swap within either pair
// would still compile.
struct CountParams {
    QDate from, to;
    QString code;
    bool byName = false;
    bool bigOnly = false;
};

// Counts of the test table in a period, one row a line.
class CountReport : public reports::ReportWindow {
public:
    CountReport()
    {
        setObjectName(QStringLiteral("CountReport"));
        setWindowTitle(QStringLiteral("Counts"));
        period = addDateRange("fdate", "tdate", QStringLiteral("Period"), QDate(2026, 4, 1), QDate(2026, 4, 30));
        code = addCode("txtCode", QStringLiteral("Code"),
                       {QStringLiteral("rwtest"), QStringLiteral("code"), QStringLiteral("select code, name from rwtest"),
                        QStringLiteral("code"), QStringLiteral("code`name"), QStringLiteral("Search form")});
        order = addChoice("cmbOrder", QStringLiteral("Order"), {QStringLiteral("Code"), QStringLiteral("Name")});
        big = addCheck("chkBig", QStringLiteral("Ten or more only"));
        show = addShow("cmdShow");
        addReset("cmdReset");
        addExit("cmdExit");
        addGrid("grid");
        addPrintFrame("PrintFrame1");
        reportLayout();
        reports::ReportColumns cols{
            reports::reportColumn(QStringLiteral("Code"), 1200), reports::reportColumn(QStringLiteral("Name"), 3000),
            reports::reportColumn(QStringLiteral("Qty"), 1500, Qt::AlignRight, QStringLiteral("0.00"), true)};
        // The names and widths run parallel to the three columns above. The print test reads these
        // names back from the output columns and looks up values by them, so "qty" here must match
        // the name used there.
        const char* const fields[] = {"code", "name", "qty"};
        const int widths[] = {10, 30, 12};
        for (int c = 0; c < 3; ++c) {
            cols[c].printName = QString::fromLatin1(fields[c]);
            cols[c].printWidth = widths[c];
        }
        cols[2].print.total = true;
        setColumns(cols);
    }
    // Reads the controls afresh at each call, so the result is what the strip holds at that
    // moment. The code is trimmed, which makes a box of blanks count as no code. Index 1 of the
    // choice is Name, the second caption given to addChoice.
    CountParams params() const
    {
        return {period.from->date(), period.to->date(), code->text().trimmed(), order->currentIndex() == 1,
                big->isChecked()};
    }
    DateRange period;
    QLineEdit* code;
    QComboBox* order;
    QCheckBox* big;
    QPushButton* show;
    int shows = 0;

protected:
    void showReport() override
    {
        ++shows;
        const CountParams p = params();
        // Both ends of the period belong to it: with the default dates, rows of 1 and 30 April are
        // taken and one of 1 May is not.
        QString sql = QStringLiteral("select code, name, qty from rwtest where day >= ? and day <= ?");
        QVariantList args{p.from, p.to};
        // Each clause with a placeholder is added together with its argument, in the same order.
        // With code C3 the statement has three marks and args holds from, to and C3; adding one
        // without the other would bind the values wrongly.
        if (!p.code.isEmpty()) {
            sql += QStringLiteral(" and code = ?");
            args << p.code;
        }
        if (p.bigOnly)
            sql += QStringLiteral(" and qty >= 10");
        // The order clause has to come last, after every condition has been added to the where
        // clause.
        sql += p.byName ? QStringLiteral(" order by name") : QStringLiteral(" order by code");
        db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, args);
        QVector<reports::ReportRow> rows;
        // The values are taken by position, so the select list must stay in the order of the
        // grid's columns: code, name, qty.
        for (; !rs.eof(); rs.moveNext())
            rows << reports::ReportRow{rs.value(0), rs.value(1), rs.value(2)};
        fillGrid(rows, true);
    }
    // Empties the code box and the check only; the choice and the dates are not touched in this
    // override.
    void resetReport() override
    {
        code->clear();
        big->setChecked(false);
        // Setting the same columns again drops the rows shown and leaves the heading with one
        // blank row, which rows() gives as "||".
        setColumns(columns());
    }
};

class ReportWindowTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        // The base goes first because it opens gDbConnection, which the table below and the
        // window's own queries use.
        ReportsTest::SetUp();
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("create table rwtest (code varchar(10), name varchar(40), qty float, day date)"));
        // Two rows lie on the first and last day of the period, so an end left out would show. The
        // quote in C3 tries the handling of text, and the 99 of D4 would stand out in a total if
        // the period let it through.
        const QVariantList rows[] = {
            {"A1", "ZINC", 12.5, QDate(2026, 4, 1)},
            {"B2", "ASPIRIN", 3, QDate(2026, 4, 30)},
            {"C3", "O'BRIEN MIX", 20, QDate(2026, 4, 15)},
            {"D4", "LATE", 99, QDate(2026, 5, 1)},   // after the period
        };
        // The values are bound, so the quote in O'BRIEN needs no doubling.
        for (const QVariantList& r : rows)
            c.execute(QStringLiteral("insert into rwtest values (?,?,?,?)"), r);
        reports::registerReportOutputs();
        w = new CountReport;
        Keyboard::activate(w);
    }
    void TearDown() override
    {
        // The window goes before the base closes the connection it queries. If Exit has already
        // destroyed it the pointer is null, and deleting null does nothing.
        delete w.data();
        // A test's hook may hold references to that test's local variables, so it must not outlive
        // the test.
        common::setPickListHook({});
        ReportsTest::TearDown();
    }
    // The whole grid as text, one string a row, with the heading first and any totals row last.
    // Cells are joined with a bar, so a blank row of three columns reads "||".
    QStringList rows() const
    {
        QStringList out;
        const ui::FlexGrid& g = *w->reportGrid();
        for (int r = 0; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.cols(); ++c)
                cells << g.textMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    // Turns null by itself when the window is destroyed, which lets a test ask after Exit whether
    // it is still there.
    QPointer<CountReport> w;
};

TEST_F(ReportWindowTest, ParametersShowResetAndExitByKeys)
{
    // Controls carry the names and captions given.
    EXPECT_TRUE(w->findChild<QDateEdit*>("fdate"));
    EXPECT_EQ(w->findChild<QPushButton*>("cmdShow")->text(), "&Show");
    EXPECT_EQ(rows(), (QStringList{"Code|Name|Qty", "||"}));
    // The period takes its first and last days; the totals row sums Qty.
    Keyboard::pressButton(w->show);
    // 12.5 + 3 + 20 makes 35.50; D4 falls on 1 May and stays out of both the rows and the sum.
    EXPECT_EQ(rows(), (QStringList{"Code|Name|Qty", "A1|ZINC|12.50", "B2|ASPIRIN|3.00", "C3|O'BRIEN MIX|20.00",
                                   "Total||35.50"}));
    // A choice and a check, by keys.
    Keyboard::focusOn(w->order);
    // One step down moves the choice from Code to Name, which params() reads as byName.
    Keyboard::press(Qt::Key_Down);
    Keyboard::focusOn(w->big);
    Keyboard::press(Qt::Key_Space);
    const CountParams p = w->params();
    EXPECT_TRUE(p.byName);
    EXPECT_TRUE(p.bigOnly);
    EXPECT_EQ(p.from, QDate(2026, 4, 1));
    Keyboard::pressButton(w->show);
    // The check drops ASPIRIN with its 3, the choice puts O'BRIEN before ZINC, and the total
    // follows the rows left: 20 + 12.5 = 32.50.
    EXPECT_EQ(rows(), (QStringList{"Code|Name|Qty", "C3|O'BRIEN MIX|20.00", "A1|ZINC|12.50", "Total||32.50"}));
    // Reset: the window's own fields and an empty grid.
    Keyboard::pressButton(w, "cmdReset");
    EXPECT_FALSE(w->big->isChecked());
    EXPECT_EQ(rows(), (QStringList{"Code|Name|Qty", "||"}));
    // Exit closes without the field being left checked.
    Keyboard::pressButton(w, "cmdExit");
    // Lets events posted by the close run before the window is looked at. Either outcome passes:
    // destroyed or merely hidden.
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// A window with a layout of its own puts the command row where it wants it
// (here inside its selection box) and writes its columns as rows of a table.
TEST_F(ReportWindowTest, OwnLayoutPlacesTheCommandRow)
{
    struct OwnLayout : reports::ReportWindow {
        int shows = 0;
        QGroupBox* box = nullptr;
        OwnLayout()
        {
            box = new QGroupBox(this);
            auto* inBox = new QVBoxLayout(box);
            addShow("cmdShow");
            addExit("cmdExit");
            // The command row is taken into the box here, where CountReport leaves the placing to
            // reportLayout().
            inBox->addWidget(commandBar());
            auto* layout = new QVBoxLayout(this);
            layout->addWidget(box);
            layout->addWidget(addGrid("grid"), 1);
            setColumns({{QStringLiteral("Code"), 1200}, {QStringLiteral("Qty"), 1500, Qt::AlignRight, QStringLiteral("0.00"), true}});
        }
        void showReport() override
        {
            ++shows;
            // With the heading as row 0, A1 is row 1, B2 row 2 and the totals row 3, so the checks
            // below expect 1.00 in row 2 and 2.5 + 1 = 3.50 in row 3.
            fillGrid({{QStringLiteral("A1"), 2.5}, {QStringLiteral("B2"), 1}}, true);
        }
    };
    QPointer<OwnLayout> own = new OwnLayout;
    Keyboard::activate(own);
    auto* show = own->findChild<QPushButton*>("cmdShow");
    // Stops the test here if the button is missing, as the lines below use the pointer.
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(own->box->isAncestorOf(show));
    Keyboard::pressButton(show);
    EXPECT_EQ(own->shows, 1);
    const ui::FlexGrid& g = *own->reportGrid();
    EXPECT_EQ(g.textMatrix(0, 1), "Qty");
    EXPECT_EQ(g.textMatrix(2, 1), "1.00");
    EXPECT_EQ(g.textMatrix(3, 1), "3.50");
    Keyboard::pressButton(own, "cmdExit");
    QApplication::processEvents();
    EXPECT_TRUE(own.isNull() || !own->isVisible());
    delete own.data();
}

TEST_F(ReportWindowTest, CodeBoxLooksUpWhatIsNotACode)
{
    QStringList lists;
    // Stands in for the pick list: it notes that a list was asked for and always picks B2. The
    // field names and the row are parallel, so "code" goes with B2.
    common::setPickListHook([&](const common::PickRequest& r) {
        lists << r.caption;
        common::PickResult chosen;
        chosen.cancelled = false;
        chosen.fieldNames = QStringList{"code", "name"};
        chosen.row = QVariantList{"B2", "ASPIRIN"};
        return chosen;
    });
    struct Case {
        const char* typed;
        const char* kept;
        // How many times the pick list is expected to open for this entry.
        int lists;
    } cases[] = {
        {"A1", "A1", 0},     // a code: kept, no list
        {"zz'", "B2", 1},    // no code: the list, and its choice
        {"", "", 0},         // blank: nothing to look up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, so the count is of this entry alone.
        lists.clear();
        Keyboard::focusOn(w->code);
        Keyboard::retype(QString::fromLatin1(c.typed));
        // A blank entry has no character to type, so Delete is pressed to empty the box, which
        // held B2 after the case before.
        if (!*c.typed)
            Keyboard::press(Qt::Key_Delete);
        // Leaving the box is what sets off the lookup. The quote in "zz'" also shows that such an
        // entry still ends in the list.
        Keyboard::tab();
        EXPECT_EQ(w->code->text(), c.kept);
        EXPECT_EQ(lists.size(), c.lists);
    }
    // The code narrows the report through a bound value.
    Keyboard::focusOn(w->code);
    Keyboard::retype("C3");
    Keyboard::pressButton(w->show);
    EXPECT_EQ(rows(), (QStringList{"Code|Name|Qty", "C3|O'BRIEN MIX|20.00", "Total||20.00"}));
}

TEST_F(ReportWindowTest, F3SearchesTheGridAndThePrintTakesItsRows)
{
    Keyboard::pressButton(w->show);
    w->reportGrid()->setFocus();
    Keyboard::press(Qt::Key_F3);
    reports::frmSearchonGrid* find = nullptr;
    // The search form is a top-level window of its own, so it is found by type among the
    // application's windows; hidden ones are passed over.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<reports::frmSearchonGrid*>(top); f && f->isVisible())
            find = f;
    ASSERT_TRUE(find);
    find->cmbcolumns->setCurrentIndex(1);
    // Lower case and only part of the name: the search has to find O'BRIEN MIX all the same. That
    // is grid row 3, as the heading is row 0.
    find->txtfind->setText("o'brien");
    ASSERT_TRUE(find->searchforValue(true));
    EXPECT_EQ(w->reportGrid()->row(), 3);
    delete find;

    // The print: the lines only (no captions, no totals row), amounts as numbers.
    QStringList printed, fields;
    // This driver takes the place of the HTML output and only notes what it is given. It holds
    // references to the local lists, so it is unregistered before they go out of scope.
    reports::registerOutputDriver(reports::Html, [&](int, reports::ColumnList& c, db::Recordset& rs,
                                                     reports::ReportDefinition&) {
        for (const auto& col : c)
            fields << col->varname;
        // The quantity comes out as 12.5 and not as the grid's 12.50, which shows that the print
        // gets the number and not the formatted cell.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            printed << rs.value("code").toString().trimmed() + "|" + QString::number(rs.value("qty").toDouble());
    });
    w->printFrame()->setOutputType(reports::Html);
    w->printFrame()->requestOutput();
    reports::unregisterOutputDriver(reports::Html);
    EXPECT_EQ(fields, (QStringList{"code", "name", "qty"}));
    EXPECT_EQ(printed, (QStringList{"A1|12.5", "B2|3", "C3|20"}));

    // Nothing shown: said so, nothing printed.
    Keyboard::pressButton(w, "cmdReset");
    // Earlier messages are dropped first, so the check below sees only what this request says.
    dialogs->script().clearRecords();
    w->printFrame()->requestOutput();
    EXPECT_EQ(dialogs->script().messages(), QStringList{" Sorry!!!!  No Data Found "});
}

}  // namespace
