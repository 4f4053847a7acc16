// The grid viewer over a grouped report (cells, total rows and colours,
// headings, footer, chart points), its find dialog on F3, and the chart of
// a column.
#include "Keyboard.h"
#include "PrintCheck.h"
#include "ReportsTestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "reports/frmQYnReportingGrid.h"
#include "reports/frmSearchonGrid.h"
#include "reports/frmqynShowGraph.h"
#include "reports/htmlexport.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QBarSeries>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace reports;

namespace {

// Fixture with one small table, gridrep, whose rows hold the awkward values. Each test prints it
// through common::printReport to the Grid output and then looks up the viewer window that this
// opened.
class GridViewerTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        setSetting(QStringLiteral("syreprundat"), QStringLiteral("Y"));
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("create table gridrep (id integer, store varchar(10), dept varchar(10), item varchar(40), "
                                 "qty decimal(12,2), amt decimal(14,2), recdate date)"));
        // Rows 1 to 3 belong to one store although row 2 spells it " Main", and "opd" belongs with
        // "OPD". The rest covers angle brackets, dates on both sides of 1 January 1901, a null
        // date, letters outside ASCII, and a store name with a brace and a quote.
        const QVariantList rows[] = {
            {1, "MAIN", "OPD", "GAUZE <ROLL>", 12, 96, QDate(2026, 1, 7)},
            {2, " Main", "opd", "SYRINGE", 500, 1500.75, QDate(1900, 12, 31)},
            {3, "MAIN", "IPD", "COTTON", 3, 30, QDate(1901, 1, 1)},
            {4, "WARD{1}'", "IPD", QString::fromUtf8("CAF\u00c9 \u20ac"), 10, 3000, QVariant()},
        };
        for (const QVariantList& r : rows)
            c.execute(QStringLiteral("insert into gridrep values (?,?,?,?,?,?,?)"), r);
        // Registers the outputs that TearDown takes out again. It has to run before any report is
        // printed to Grid.
        registerReportOutputs();
    }
    void TearDown() override
    {
        // Viewers take their charts and find dialogs with them.
        QList<QPointer<QWidget>> viewers;
        // The windows are collected first and deleted afterwards. QPointer turns null if deleting
        // one window takes another with it, and deleting null does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmQYnReportingGrid"))
                viewers << w;
        for (const QPointer<QWidget>& w : viewers)
            delete w.data();
        unregisterOutputDriver(Html);
        unregisterOutputDriver(Grid);
        ReportsTest::TearDown();
    }

    // Builds the five printed columns, with totals on Qty and Amount. When grouped, the store
    // field is set on the last column only; without it the same columns give a flat report.
    ColumnList columns(bool grouped = true)
    {
        ColumnList cols;
        PrintColumnOptions total;
        total.total = true;
        common::addPrintColumn(cols, QStringLiteral("No."), QStringLiteral("(SNO)"), 3);
        common::addPrintColumn(cols, QStringLiteral(" Item "), QStringLiteral("item"), 20);
        common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("recdate"), 9);
        PrintColumnOptions onlyGrand;
        onlyGrand.total = true;
        common::addPrintColumn(cols, QStringLiteral("Qty"), QStringLiteral("qty"), 8, total);
        // A copy, so that setting the group field here does not change the options used for Qty.
        PrintColumnOptions last = total;
        if (grouped)
            last.grpfl = QStringLiteral("store");
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 11, last);
        return cols;
    }
    // The where text goes into the statement as it is. The order by id matters: it keeps the rows
    // of a store, and of a dept within it, next to each other, so that each group forms one block.
    db::Recordset open(const QString& where = {})
    {
        return gDbConnection->openRecordset(QStringLiteral("select * from gridrep ") + where + QStringLiteral(" order by id"));
    }
    // Finds the viewer by its object name, which is also what the cast relies on. Null means that
    // the report opened no window.
    frmQYnReportingGrid* viewer()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmQYnReportingGrid"))
                return static_cast<frmQYnReportingGrid*>(w);
        return nullptr;
    }
    // The cells a user can see (group, subgroup and marker columns
    // included, source columns left out) and the colour of each row.
    static QString cells(const ui::FlexGrid& g, int displayCols)
    {
        QString out;
        for (int r = 0; r < g.rows(); ++r) {
            QStringList row;
            // Columns 0 to 4 are the group, subgroup and marker columns, and the printed ones
            // start at 5. Item is therefore column 6, Qty 8 and Amount 9.
            for (int c = 0; c < 5 + displayCols; ++c)
                row << g.textMatrix(r, c);
            // One cell stands for the whole row's colour. Column 4 is the marker, which is not
            // displayed, so the highlight of the current cell does not get in the way.
            const QColor bg = g.cellBackColorAt(r, 4);
            // These colours keep red in the lowest byte, so 0x00FFFF is red plus green, which is
            // yellow, and not cyan.
            const QString colour = bg == ui::FlexGrid::fromVbColor(0x00FFFF)   ? QStringLiteral(" yellow")
                                   : bg == ui::FlexGrid::fromVbColor(0x00FF00) ? QStringLiteral(" green")
                                                                               : QString();
            out += QStringLiteral("%1: %2%3\n").arg(r).arg(row.join(QLatin1Char('|')), colour);
        }
        return out;
    }
};

TEST_F(GridViewerTest, GroupedReportShowsRowsTotalsCaptionsAndChartPoints)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def;
    def.repohd[0] = QStringLiteral("  ");
    def.repohd[1] = QStringLiteral("Stock <Statement>");
    // Each text carries its position counted from 1, so the caption checks can tell which heading
    // moved where.
    for (int i = 2; i < 8; ++i)
        def.repohd[size_t(i)] = QStringLiteral("Head %1").arg(i + 1);
    def.repfoot[0] = QStringLiteral("Checked & passed");
    def.Additionalfooter = QStringList{QStringLiteral("Signed")};
    // The dept group lies inside the store group that the last column sets, so the grid gets
    // totals on two levels.
    def.group = QStringLiteral("dept");
    def.GRPCAP = QStringLiteral("Store : {[store]}");
    common::printReport(Grid, cols, rs, def);
    frmQYnReportingGrid* v = viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("QYN Report Viewer"));
    const ui::FlexGrid& g = *v->fg1;
    // Row 0 holds the column headings and rows 1 and 2 the OPD items, with their total in row 3.
    // COTTON is row 4, the IPD total row 5 and the total of store MAIN row 6, so the second store
    // starts at row 7.
    rtest::expectGolden(QStringLiteral("grid_viewer.txt"), cells(g, 5).toUtf8());
    // The data of a group value is shown, never read as template text.
    EXPECT_EQ(g.textMatrix(7, 1), QStringLiteral("Store : WARD{1}'"));
    EXPECT_EQ(g.textMatrix(6, 1), QStringLiteral("Total"));
    // A blank heading moves the next one up; only five are shown.
    EXPECT_EQ(v->captions[0]->text(), QStringLiteral("Stock <Statement>"));
    // Without the blank heading the captions run from the Stock heading through Head 3, 4 and 5 to
    // Head 6; Head 7 and Head 8 find no label.
    EXPECT_EQ(v->captions[4]->text(), QStringLiteral("Head 6"));
    // The footer lines come in a fixed order: the report's own, the additional ones, the run date,
    // then the record count. The literal date holds only while the test clock stands at that
    // minute.
    EXPECT_EQ(v->txtfoot->toPlainText(), QStringLiteral("Checked & passed\nSigned\nRun Date : 14/Mar/2026 9:05\nTotal Patient : 4"));
    // Hidden: the keys, the marker and the source columns.
    for (int c : {0, 2, 4, 10, 11})
        EXPECT_EQ(g.colWidth(c), 0) << c;
    // A column is 120 width units for each character of its print width.
    EXPECT_EQ(g.colWidth(6), 20 * 120);
    EXPECT_FALSE(v->cmdGraph->isHidden());
    // Two stores times two total columns make four points, store by store with Qty before Amount.
    // The dept totals add none.
    ASSERT_EQ(v->chartpoints().size(), 4u);
    EXPECT_EQ(v->chartpoints()[0].grpname, QStringLiteral("Store : MAIN"));
    EXPECT_EQ(v->chartpoints()[1].columnname, QStringLiteral("Amount"));
    // The sum of all three MAIN rows, 96 + 1500.75 + 30, which also proves that " Main" was not
    // taken for another store.
    EXPECT_DOUBLE_EQ(v->chartpoints()[1].colval, 1626.75);
    EXPECT_DOUBLE_EQ(v->chartpoints()[3].colval, 3000);

    // Leaving a total cell restores its yellow; a data cell gets its default back.
    vqtest::Keyboard::focusOn(v->fg1->view());
    // Row 3 is a total row. The cursor starts in the date column, so one step to the right enters
    // the Qty total.
    v->fg1->setRowCol(3, 7);
    vqtest::Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(v->fg1->col(), 8);
    // While the cell is current it shows the highlight colour instead of the yellow of its row.
    EXPECT_EQ(v->fg1->cellBackColorAt(3, 8), ui::FlexGrid::fromVbColor(0x77BBF9));
    vqtest::Keyboard::press(Qt::Key_Left);
    EXPECT_EQ(v->fg1->cellBackColorAt(3, 8), ui::FlexGrid::fromVbColor(0x00FFFF));
}

// The heading labels and the footer show a heading's data without the
// report writer's marks.
TEST_F(GridViewerTest, HeadingLabelsCarryNoMarks)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def;
    // literal marks text as data, so its braces are not read as a template field. The viewer has
    // to take those marks off again before it shows the text.
    def.repohd[0] = QStringLiteral("Stock of ") + reports::literal(QStringLiteral("Ward {A}"));
    def.repfoot[0] = reports::literal(QStringLiteral("Checked"));
    def.Additionalfooter = QStringList{reports::literal(QStringLiteral("Signed"))};
    common::printReport(Grid, cols, rs, def);
    frmQYnReportingGrid* v = viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->captions[0]->text(), QStringLiteral("Stock of Ward {A}"));
    // Gathers the text of every label in the window, not just the captions, so a mark left
    // anywhere is found by one check.
    QString shown;
    for (QLabel* l : v->findChildren<QLabel*>())
        shown += l->text() + QLatin1Char('\n');
    shown += v->txtfoot->toPlainText();
    EXPECT_EQ(vqtest::printFaultsInAnyText(shown), QStringList()) << shown.toStdString();
    // Compares only the beginning, as the viewer adds lines of its own after these.
    EXPECT_TRUE(v->txtfoot->toPlainText().startsWith(QStringLiteral("Checked\nSigned"))) << v->txtfoot->toPlainText().toStdString();
}

TEST_F(GridViewerTest, WithoutGroupsOnlyTheGrandTotalAndNoChart)
{
    ColumnList cols = columns(false);
    db::Recordset rs = open();
    ReportDefinition def;
    def.repohd[0] = QStringLiteral("Flat");
    common::printReport(Grid, cols, rs, def);
    frmQYnReportingGrid* v = viewer();
    ASSERT_NE(v, nullptr);
    const ui::FlexGrid& g = *v->fg1;
    // One heading row, four data rows and the grand total.
    EXPECT_EQ(g.rows(), 6);
    // The group and subgroup columns have nothing to show here, so they take no width.
    for (int c = 0; c <= 3; ++c)
        EXPECT_EQ(g.colWidth(c), 0);
    EXPECT_EQ(g.textMatrix(5, 1), QStringLiteral("Grand Total"));
    EXPECT_EQ(g.textMatrix(5, 5), QString());   // the serial number column has no total
    // 96 + 1500.75 + 30 + 3000, shown with a thousands separator.
    EXPECT_EQ(g.textMatrix(5, 9), QStringLiteral("4,626.75"));
    EXPECT_TRUE(v->cmdGraph->isHidden());
    // The button is hidden, so the method is called directly. It must return null and give one
    // message instead of opening an empty chart.
    EXPECT_EQ(v->showGraph(), nullptr);
    EXPECT_EQ(dialogs->script().messages(),
              QStringList{QStringLiteral("No Graph can be generated, since there is no numeric data involved")});
}

TEST_F(GridViewerTest, EmptyReportSaysSoAndOpensNothing)
{
    ColumnList cols = columns();
    // No id is above 100, so the recordset is open but has no rows.
    db::Recordset rs = open(QStringLiteral("where id > 100"));
    ReportDefinition def;
    common::printReport(Grid, cols, rs, def);
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("Sorry No data found")});
}

TEST_F(GridViewerTest, F3OpensTheFindDialogOverTheViewersGrid)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def;
    common::printReport(Grid, cols, rs, def);
    frmQYnReportingGrid* v = viewer();
    ASSERT_NE(v, nullptr);
    QTest::keyClick(v, Qt::Key_F3);
    auto* find = static_cast<frmSearchonGrid*>(v->findChild<QDialog*>(QStringLiteral("frmSearchonGrid")));
    ASSERT_NE(find, nullptr);
    // Offered: the visible captioned columns; hidden keys and sources are not.
    QStringList offered;
    for (int i = 0; i < find->cmbcolumns->count(); ++i)
        offered << find->cmbcolumns->itemText(i);
    // The captions are offered without the blanks around them: the column was added as " Item ".
    EXPECT_EQ(offered, (QStringList{"No.", "Item", "Date", "Qty", "Amount"}));
    // Index 1 is Item. The search ignores case, and a hit becomes the grid's current row, which is
    // how the result is read here.
    find->cmbcolumns->setCurrentIndex(1);
    find->txtfind->setText(QStringLiteral("cotton"));
    ASSERT_TRUE(find->searchforValue(true));
    EXPECT_EQ(v->fg1->textMatrix(v->fg1->row(), 6), QStringLiteral("COTTON"));
    find->txtfind->setText(QStringLiteral("gauze"));
    // The value is only part of the cell, "GAUZE <ROLL>", and still matches.
    ASSERT_TRUE(find->searchforValue(false));   // above the current row: found on the second pass
    EXPECT_EQ(v->fg1->row(), 1);
    find->txtfind->setText(QStringLiteral("nothing like it"));
    // After a full round without a hit the search returns false and tells the user, so it cannot
    // go round for ever.
    EXPECT_FALSE(find->searchforValue(false));
    EXPECT_EQ(dialogs->script().lastMessage().text,
              QStringLiteral("Sorry! The Entered Value Does not exist. Please Change and Retry"));
    // Esc closes the viewer.
    QTest::keyClick(v, Qt::Key_Escape);
    // The window is hidden but still exists, so it can be asked here; TearDown deletes it.
    EXPECT_TRUE(v->isHidden());
}

TEST_F(GridViewerTest, ChartOfAColumnShowsItsGroupValues)
{
    ColumnList cols = columns();
    db::Recordset rs = open();
    ReportDefinition def;
    def.repohd[0] = QStringLiteral("Stock");
    common::printReport(Grid, cols, rs, def);
    frmQYnReportingGrid* v = viewer();
    ASSERT_NE(v, nullptr);
    v->cmdGraph->click();
    // The chart window is a child of the viewer, which is why it is searched for there and goes
    // away with it.
    auto* chart = static_cast<frmqynShowGraph*>(v->findChild<QWidget*>(QStringLiteral("frmqynShowGraph")));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->lblrepcaption->text(), QStringLiteral("Stock"));
    // Only the two columns with totals can be charted.
    ASSERT_EQ(chart->cmbColumns->count(), 2);
    EXPECT_EQ(chart->cmbColumns->currentText(), QStringLiteral("Amount"));   // the last column comes first
    // Bars are ordered by value, largest first, so the second store comes before MAIN. With no
    // group caption defined, the label is the bare store name.
    ASSERT_EQ(chart->bars().size(), 2u);
    EXPECT_EQ(chart->bars()[0].label, QStringLiteral("WARD{1}'"));
    EXPECT_DOUBLE_EQ(chart->bars()[0].value, 3000);
    EXPECT_DOUBLE_EQ(chart->bars()[1].value, 1626.75);
    // value(0) gives null when the chart has no series, so the check below fails cleanly instead
    // of reading past the list.
    auto* series = qobject_cast<QBarSeries*>(chart->ch1->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->count(), 2);
    // Choosing another chart type changes nothing until the refresh button is clicked; entry 2
    // draws a pie.
    chart->cmbCharttype->setCurrentIndex(2);
    chart->findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->click();
    auto* pie = qobject_cast<QPieSeries*>(chart->ch1->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->count(), 2);
    // The slices keep the order of the bars, so index 1 is MAIN again.
    EXPECT_DOUBLE_EQ(pie->slices().at(1)->value(), 1626.75);
}

TEST_F(GridViewerTest, ChartLimitOthersAndThousands)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        QString limit;
        std::vector<std::pair<QString, double>> bars;
        bool thousands;
    };
    // Groups are named A, B, C in the order of their values and sorted by value. Those beyond the
    // limit are added up as Others: in the last case 500000 + 500000 reaches a million, so every
    // bar is divided by 1000, giving 600 and 1000.
    const Case cases[] = {
        {"fewer groups than the limit", {5, 7}, QStringLiteral("5"), {{"B", 7}, {"A", 5}}, false},
        {"limit 0 puts all into Others", {5, 7}, QStringLiteral("0"), {{"Others", 12}}, false},
        {"remainder of 0 adds no Others", {5, 0, -3}, QStringLiteral("1"), {{"A", 5}}, false},
        {"a million switches to thousands", {1000000, 2000}, QStringLiteral("5"), {{"A", 1000}, {"B", 2}}, true},
        {"just under a million does not", {999999.99}, QStringLiteral("5"), {{"A", 999999.99}}, false},
        {"Others itself reaching a million", {600000, 500000, 500000}, QStringLiteral("1"),
         {{"A", 600}, {"Others", 1000}}, true},
    };
    for (const Case& c : cases) {
        // The window is filled by hand and used without a viewer, so each case controls its points
        // exactly.
        frmqynShowGraph g;
        const QString names = QStringLiteral("ABCDEFG");
        // The column name alternates between two spellings, and the default column below uses a
        // third. All must be matched without regard to case or outer blanks, or every second value
        // would be missing from the bars.
        for (size_t i = 0; i < c.values.size(); ++i)
            g.coldata.push_back({QString(names[int(i)]), i % 2 ? QStringLiteral(" qty ") : QStringLiteral("Qty"), c.values[i]});
        // A point of another column, which must never reach the bars of Qty.
        g.coldata.push_back({QStringLiteral("Z"), QStringLiteral("Other column"), 1});
        // The default column has to be set before load, which fills the column list and selects
        // from it.
        g.defcolumn = QStringLiteral("QTY");
        g.load();
        EXPECT_EQ(g.cmbColumns->count(), 2) << c.name;   // "Qty" and " qty " are one column
        // Sets the text directly, so a limit need not be one of the entries in the list.
        g.cmbNoofItems->setEditText(c.limit);
        g.refreshdata();
        // The second run would show bars added twice or values divided by 1000 again.
        g.refreshdata();   // twice gives the same chart
        std::vector<std::pair<QString, double>> got;
        for (const auto& b : g.bars())
            got.emplace_back(b.label, b.value);
        EXPECT_EQ(got, c.bars) << c.name;
        EXPECT_EQ(g.inThousands(), c.thousands) << c.name;
    }
}

}  // namespace
