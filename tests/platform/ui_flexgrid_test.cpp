#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "QtPrinters.h"

#include <QApplication>
#include <algorithm>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ui::FlexGrid;

namespace {

// A shown window holding a grid and a text box to move the focus to.
struct GridWindow {
    GridWindow()
    {
        auto* lay = new QVBoxLayout(&window);
        grid = new FlexGrid(&window);
        grid->setObjectName("fg");
        other = new QLineEdit(&window);
        other->setObjectName("txtOther");
        lay->addWidget(grid);
        lay->addWidget(other);
        window.resize(500, 300);
    }
    void show()
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        grid->flushLayout();
    }
    QWidget window;
    FlexGrid* grid;
    QLineEdit* other;
};

QStringList lines(const QString& snapshot) { return snapshot.split('\n', Qt::SkipEmptyParts); }

} // namespace

TEST(FlexGrid, SnapshotShowsTextsColoursHiddenColumnsAndRows)
{
    FlexGrid g;
    g.setRows(4);
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setTextMatrix(0, 0, "Code");
    g.setTextMatrix(0, 1, "Key");
    g.setTextMatrix(0, 2, "Name");
    g.addItem("A1\tk1\tAspirin", 1);   // goes before the rows added by setRows
    EXPECT_EQ(g.rows(), 5);
    g.setColWidth(0, 1200);
    g.setColWidth(1, 0);
    g.setRowHeight(3, 0);
    g.setRowCol(1, 2);
    g.setCellBackColor(FlexGrid::fromVbColor(0x00FFFF));   // &H00FFFF: yellow
    g.setCellFontBold(true);
    g.setCellForeColorAt(2, 0, QColor(0, 0, 255));
    g.setText("Aspirin 100");

    EXPECT_EQ(g.snapshot(),
              "Rows=5 Cols=3 FixedRows=1 FixedCols=0 Row=1 Col=2 MergeCells=0\n"
              "ColWidth: 0=1200 1=0\n"
              "Hidden cols: 1\n"
              "RowHeight: 3=0\n"
              "Hidden rows: 3\n"
              "Merges: \n"
              "0: Code|Key|Name\n"
              "1: A1|k1|Aspirin 100\n"
              "2: ||\n"
              "3: ||\n"
              "4: ||\n"
              "back (1,2) #ffff00\n"
              "bold (1,2)\n"
              "fore (2,0) #0000ff\n");
    EXPECT_EQ(g.colWidth(2), FlexGrid::kDefaultColWidth);
    EXPECT_FALSE(g.colIsVisible(1));
    EXPECT_EQ(g.cellBackColorAt(0, 0), g.backColorFixed());
    EXPECT_EQ(FlexGrid::toVbColor(g.cellBackColor()), 0x00FFFF);

    // Clear keeps the shape and drops texts and formatting; a row moves with its colour.
    g.clear();
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(g.textMatrix(1, 2), "");
    EXPECT_EQ(g.cellBackColorAt(1, 2), g.backColor());
    EXPECT_THROW(g.setTextMatrix(5, 0, "x"), std::out_of_range);
}

TEST(FlexGrid, MergesFollowTheMergeSettings)
{
    FlexGrid g;
    g.setCols(3);
    g.setFixedCols(0);
    g.setRows(1);
    g.addItem("Tabs\tPain\tAspirin");
    g.addItem("Tabs\tPain\tBrufen");
    g.addItem("Tabs\tFever\tCrocin");
    g.addItem("Syrup\tFever\tCrocin");
    g.setMergeCol(0, true);
    g.setMergeCol(1, true);

    // Group and subgroup: column 1 merges only inside a merged run of column 0.
    g.setMergeCells(FlexGrid::flexMergeRestrictColumns);
    auto merges = [&] { return lines(g.snapshot()).filter("Merges:").value(0); };
    EXPECT_EQ(merges(), "Merges: (1,0)-(3,0) (1,1)-(2,1)");

    g.setMergeCells(FlexGrid::flexMergeFree);   // column 1 rows 3-4 now merge too
    EXPECT_EQ(merges(), "Merges: (1,0)-(3,0) (1,1)-(2,1) (3,1)-(4,1)");

    // Across a row: only rows flagged with MergeRow; a text change undoes it.
    g.setMergeCells(FlexGrid::flexMergeRestrictRows);
    g.setMergeRow(4, true);
    g.setTextMatrix(4, 2, "Fever");
    EXPECT_EQ(merges(), "Merges: (4,1)-(4,2)");
    g.setTextMatrix(4, 2, "Dolo");
    EXPECT_EQ(merges(), "Merges: ");

    g.setMergeCells(FlexGrid::flexMergeNever);
    EXPECT_EQ(merges(), "Merges: ");
}

TEST(FlexGrid, TextEditorCommitsOnEnterAndLeavingCancelsOnEsc)
{
    GridWindow w;
    FlexGrid& g = *w.grid;
    g.setRows(3);
    g.setCols(3);
    g.setTextMatrix(1, 1, " 12 ");
    w.show();
    g.setRowCol(1, 1);
    QList<QPair<int, int>> edited;
    QObject::connect(&g, &FlexGrid::CellEdited, [&](int r, int c) { edited << qMakePair(r, c); });

    // Enter opens on the cell's trimmed text, selected: what is typed
    // replaces it (never joins it); End then typing adds to it. Enter commits.
    auto* ed = qobject_cast<QLineEdit*>(g.editCell(FlexGrid::EditorKind::Text, 13));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), "12");
    EXPECT_EQ(ed->selectedText(), "12");
    EXPECT_EQ(ui::tag(ed), "1");   // the column being edited
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(g.cellRect(1, 1).intersects(ed->geometry()));
    QTest::keyClicks(ed, "6");
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(1, 1), "6");
    g.setTextMatrix(1, 1, "125");
    EXPECT_EQ(g.activeEditor(), nullptr);
    EXPECT_TRUE(g.view()->hasFocus());
    EXPECT_NE(g.snapshot().indexOf("1: |125|\n"), -1);

    // A typed character starts a new text; Esc leaves the cell as it was.
    ed = qobject_cast<QLineEdit*>(g.editCell(FlexGrid::EditorKind::Text, 'x'));
    EXPECT_EQ(ed->text(), "x");
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_EQ(g.textMatrix(1, 1), "125");

    // Leaving the editor for another control commits it.
    g.setRowCol(2, 2);
    ed = qobject_cast<QLineEdit*>(g.editCell(FlexGrid::EditorKind::Text, 'Q'));
    w.other->setFocus();
    EXPECT_EQ(g.textMatrix(2, 2), "Q");
    EXPECT_EQ(edited, (QList<QPair<int, int>>{{1, 1}, {2, 2}}));

    // A number opened by Enter is selected too; End then typing adds to it.
    g.setRowCol(1, 1);
    ed = qobject_cast<QLineEdit*>(g.editCell(FlexGrid::EditorKind::Number, 13));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->selectedText(), "125");
    QTest::keyClick(ed, Qt::Key_End);
    QTest::keyClicks(ed, "5");
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(1, 1), "1255");
}

TEST(FlexGrid, NumberDateAndMultiLineEditorsAndValidation)
{
    GridWindow w;
    FlexGrid& g = *w.grid;
    g.setRows(3);
    g.setCols(3);
    w.show();
    g.setRowCol(1, 1);

    // Number editor: text that is no number is refused whole, never filtered
    // into another number ("7a.5" is not 7.5); a number takes the grid's decimals.
    g.setNumberDecimals(2);
    auto* num = qobject_cast<QLineEdit*>(g.editCell(FlexGrid::EditorKind::Number, '7'));
    QTest::keyClicks(num, "a.5");
    EXPECT_EQ(num->text(), "7a.5");
    QTest::keyClick(num, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(1, 1), "");
    ASSERT_EQ(g.activeEditor(), num);
    num->setText("7.5");
    QTest::keyClick(num, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(1, 1), "7.50");

    // Date editor: starts from the cell's text, reads what is typed and writes dd/MM/yyyy.
    g.setRowCol(1, 2);
    g.setText("01/04/2014");
    auto* de = qobject_cast<QLineEdit*>(g.editCell(FlexGrid::EditorKind::Date, 13));
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->text(), "01/04/2014");
    de->setText("30-Apr-14");
    QTest::keyClick(de, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(1, 2), "30/04/2014");

    // Multi-line: Shift+Enter breaks the line, Enter commits.
    g.setRowCol(2, 1);
    auto* te = qobject_cast<QPlainTextEdit*>(g.editCell(FlexGrid::EditorKind::MultiLine, 13));
    QTest::keyClicks(te, "one");
    QTest::keyClick(te, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(te, "two");
    QTest::keyClick(te, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(2, 1), "one\ntwo");

    // A refusing ValidateEdit keeps the editor open and the cell unchanged.
    auto conn = QObject::connect(&g, &FlexGrid::ValidateEdit, [](int, int, QString& text, bool& cancel) {
        cancel = text == "bad";
    });
    g.setRowCol(2, 2);
    auto* ed = qobject_cast<QLineEdit*>(g.editCell(FlexGrid::EditorKind::Text, 'b'));
    QTest::keyClicks(ed, "ad");
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(g.activeEditor(), ed);
    EXPECT_EQ(g.textMatrix(2, 2), "");
    ed->setText("good");
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(2, 2), "good");
    QObject::disconnect(conn);
}

TEST(FlexGrid, RowsAddRemoveSortAndLineBlocks)
{
    FlexGrid g;
    g.setCols(2);
    g.setFixedCols(0);
    g.setRows(1);
    g.setTextMatrix(0, 0, "Name");
    for (const char* item : {"b\t10", "A\t9", "c\t100"})
        g.addItem(item);
    g.setRowData(1, 42);
    g.setCellBackColorAt(1, 0, Qt::red);

    g.sort(FlexGrid::flexSortNumericAscending, 1);
    EXPECT_EQ(g.rowText(1), "A\t9");
    EXPECT_EQ(g.rowText(2), "b\t10");
    EXPECT_EQ(g.rowText(3), "c\t100");
    EXPECT_EQ(g.rowData(2).toInt(), 42);   // row data and colours move with the row
    EXPECT_EQ(g.cellBackColorAt(2, 0), QColor(Qt::red));
    EXPECT_EQ(g.textMatrix(0, 0), "Name");   // fixed rows stay

    g.sort(FlexGrid::flexSortStringNoCaseDescending, 0);
    EXPECT_EQ(g.textMatrix(1, 0), "c");
    EXPECT_EQ(g.textMatrix(3, 0), "A");

    g.removeItem(1);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.textMatrix(1, 0), "b");
    EXPECT_EQ(g.cellBackColorAt(1, 0), QColor(Qt::red));   // colours follow rows taken out and put in
    g.addItem("x\t1", 1);
    EXPECT_EQ(g.cellBackColorAt(2, 0), QColor(Qt::red));
    EXPECT_NE(g.cellBackColorAt(1, 0), QColor(Qt::red));
    g.setCols(3);   // and a change of columns
    EXPECT_EQ(g.cellBackColorAt(2, 0), QColor(Qt::red));
    EXPECT_EQ(g.textMatrix(2, 1), "10");
    g.removeItem(1);
    EXPECT_EQ(g.cellBackColorAt(1, 0), QColor(Qt::red));

    EXPECT_EQ(g.addLineBlock(3), 3);
    EXPECT_EQ(g.rows(), 6);

    g.setRows(1);   // the usual way to empty a list before adding rows
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.textMatrix(0, 0), "Name");
    g.setCellBackColorAt(0, 1, Qt::blue);
    g.setRows(3);
    g.setCellBackColorAt(2, 0, Qt::green);
    g.setRows(2);   // rows cut off take their colours with them
    g.setRows(3);
    EXPECT_NE(g.cellBackColorAt(2, 0), QColor(Qt::green));
    EXPECT_EQ(g.cellBackColorAt(0, 1), QColor(Qt::blue));
}

// Rows left to a maker read, sort, move and clear as if their texts had been set.
TEST(FlexGrid, DeferredRowsAreMadeWhenFirstRead)
{
    FlexGrid g;
    g.setCols(2);
    g.setFixedCols(0);
    g.setRows(6);
    g.setTextMatrix(0, 0, "Name");
    QVector<int> made;
    g.setRowMaker([&made](int row, QString* cells) {
        made << row;
        cells[0] = QStringLiteral("r%1").arg(row);
        cells[1] = QString::number(10 - row);
    });
    g.deferRows(1, 6);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(g.textMatrix(3, 0), "r3");
    EXPECT_EQ(g.textMatrix(3, 1), "7");
    g.setTextMatrix(4, 1, "x");   // a row written is made first
    EXPECT_EQ(g.rowText(4), "r4\tx");
    EXPECT_EQ(made, (QVector<int>{3, 4}));
    g.setRows(5);   // a row cut off is never made
    g.sort(FlexGrid::flexSortStringAscending, 1);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (QVector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.rowText(1), "r3\t7");
    EXPECT_EQ(g.rowText(2), "r2\t8");
    EXPECT_EQ(g.rowText(3), "r1\t9");
    EXPECT_EQ(g.rowText(4), "r4\tx");
    EXPECT_EQ(g.textMatrix(0, 0), "Name");

    made.clear();
    g.setRows(7);
    g.deferRows(5, 7);
    g.addItem("new\t0", 1);   // rows are made before they move
    EXPECT_EQ(made, (QVector<int>{5, 6}));
    EXPECT_EQ(g.rowText(7), "r6\t4");
    EXPECT_EQ(g.rowText(2), "r3\t7");
    g.setRows(9);
    g.deferRows(8, 9);
    g.clear();   // the maker goes with the texts
    EXPECT_EQ(g.textMatrix(1, 0), "");
    EXPECT_EQ(g.textMatrix(8, 0), "");
    EXPECT_EQ(made.size(), 2);
}

TEST(FlexGrid, FixedRowsStayWhileTheBodyScrolls)
{
    GridWindow w;
    FlexGrid& g = *w.grid;
    g.setRows(101);
    g.setCols(3);
    for (int r = 1; r < 101; ++r)
        g.setTextMatrix(r, 1, QString::number(r));
    w.show();

    EXPECT_EQ(g.topRow(), 1);
    EXPECT_TRUE(g.rowIsVisible(2));
    EXPECT_FALSE(g.rowIsVisible(90));
    g.setTopRow(50);
    EXPECT_EQ(g.topRow(), 50);
    EXPECT_TRUE(g.rowIsVisible(0));    // the caption row does not scroll away
    EXPECT_TRUE(g.rowIsVisible(51));
    EXPECT_FALSE(g.rowIsVisible(2));
    // The current cell sits right under the caption row.
    g.setRowCol(50, 1);
    EXPECT_EQ(g.cellTop(), g.rowHeight(0) + g.rowPos(0));
}

TEST(FlexGrid, KeyPreviewAndEvents)
{
    GridWindow w;
    FlexGrid& g = *w.grid;
    g.setRows(4);
    g.setCols(3);
    w.show();
    g.setRowCol(1, 1);
    g.view()->setFocus();

    QStringList seen;
    QObject::connect(&g, &FlexGrid::KeyDown, [&](int& key, int shift) {
        seen << QString("down %1/%2").arg(key).arg(shift);
        if (key == 46)   // the form takes Delete itself
            key = 0;
    });
    QObject::connect(&g, &FlexGrid::KeyPress, [&](int& ascii) { seen << QString("press %1").arg(ascii); });
    QObject::connect(&g, &FlexGrid::RowColChange, [&] { seen << QString("rowcol %1,%2").arg(g.row()).arg(g.col()); });

    QTest::keyClick(g.view(), Qt::Key_Delete);
    QTest::keyClick(g.view(), 'x');
    QTest::keyClick(g.view(), Qt::Key_Down);
    QTest::keyClick(g.view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(seen, (QStringList{"down 46/0", "down 88/0", "press 120", "down 40/0", "rowcol 2,1", "down 17/2",
                                 "down 70/2", "press 6"}));
}

// Figures sort by their whole grouped value, texts among them as their
// leading number (numeric) or as text (generic), equal keys in their old order,
// and every cell of a row moves with its key.
TEST(FlexGrid, SortsGroupedFiguresAndKeepsEqualKeysInOrder)
{
    FlexGrid g;
    g.setCols(2);
    g.setFixedCols(0);
    g.setRows(1);
    for (const char* row : {"a\t1,250.00", "b\t-5.00", "c\t12,50,000.00", "d\tabc", "e\t", "f\t300", "g\t0"})
        g.addItem(row);
    auto firsts = [&] {
        QString s;
        for (int r = 1; r < g.rows(); ++r)
            s += g.textMatrix(r, 0);
        return s;
    };
    struct Case {
        int setting;
        const char* order;
    };
    const Case cases[] = {
        {FlexGrid::flexSortNumericAscending, "bdegfac"},    // "abc", "" and "0" are 0, in their old order
        {FlexGrid::flexSortNumericDescending, "cafdegb"},
        {FlexGrid::flexSortGenericAscending, "ebgfacd"},     // figures among themselves, texts as texts
        {FlexGrid::flexSortStringAscending, "ebgacfd"},
    };
    for (const Case& c : cases) {
        g.sort(FlexGrid::flexSortStringAscending, 0);
        g.sort(c.setting, 1);
        EXPECT_EQ(firsts(), QString::fromLatin1(c.order)) << c.setting;
        for (int r = 1; r < g.rows(); ++r)   // the row's cells moved together
            EXPECT_EQ(g.rowText(r).section('\t', 0, 0), g.textMatrix(r, 0));
    }
}

TEST(FlexGrid, AFigureIsShownWholeOnTheScreenAndTheGivenWidthStays)
{
    GridWindow w;
    FlexGrid& g = *w.grid;
    g.setRows(3);
    g.setCols(4);
    g.setColWidth(1, 300);
    g.setColWidth(2, 300);
    g.setColWidth(3, 0);
    w.show();
    QTableView* v = g.view();
    const int given = v->columnWidth(1);
    g.setTextMatrix(1, 1, "2500.75");
    g.setTextMatrix(1, 2, "Paracetamol");
    g.setTextMatrix(1, 3, "2500.75");
    g.flushLayout();
    // The figure's column widens on the screen; a text is cut as before and a
    // hidden column stays hidden.
    EXPECT_GT(v->columnWidth(1), v->fontMetrics().horizontalAdvance("2500.75"));
    EXPECT_EQ(v->columnWidth(2), given);
    EXPECT_TRUE(v->isColumnHidden(3));
    // The width given (read by prints and saved layouts) is not changed.
    EXPECT_EQ(g.colWidth(1), 300);
    EXPECT_EQ(g.colWidth(3), 0);
    EXPECT_TRUE(g.snapshot().contains("ColWidth: 1=300 2=300 3=0"));
    // An editor placed over the cell covers it as shown.
    g.setRowCol(1, 1);
    EXPECT_EQ(FlexGrid::twipsToPixels(g.cellWidth()), v->columnWidth(1));
    // A width given later and wider than the figure is taken as it is.
    g.setColWidth(1, 3000);
    g.flushLayout();
    EXPECT_EQ(v->columnWidth(1), FlexGrid::twipsToPixels(3000));
}

TEST(FlexGrid, TheCursorMovedByKeysBringsItsCellIntoTheWindow)
{
    GridWindow w;
    FlexGrid& g = *w.grid;
    g.setRows(3);
    g.setCols(12);
    g.setFixedCols(0);
    for (int c = 0; c < 12; ++c)
        g.setColWidth(c, 1200);
    w.show();
    g.setRowCol(1, 0);
    g.setFocus();
    ASSERT_FALSE(g.colIsVisible(11));
    for (int c = 1; c < 12; ++c)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(g.col(), 11);
    EXPECT_TRUE(g.colIsVisible(11));
    const QRect r = g.view()->visualRect(g.view()->model()->index(1, 11));
    EXPECT_LE(r.right(), g.view()->viewport()->width());
    for (int c = 1; c < 12; ++c)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ASSERT_EQ(g.col(), 0);
    EXPECT_TRUE(g.colIsVisible(0));
}

TEST(FlexGrid, AWidthTheClerkDragsStandsOverAFigure)
{
    GridWindow w;
    FlexGrid& g = *w.grid;
    g.setRows(3);
    g.setCols(3);
    g.setColWidth(1, 300);
    w.show();
    QTableView* v = g.view();
    g.setTextMatrix(1, 1, "2500.75");
    g.flushLayout();
    const int widened = v->columnWidth(1);
    ASSERT_GT(widened, FlexGrid::twipsToPixels(300));
    // The caption row's border of the column, dragged 10 pixels to the left.
    QWidget* captions = nullptr;
    for (QTableView* t : g.findChildren<QTableView*>())
        if (t != v && t->isVisible() && !t->isColumnHidden(1) && t->rowHeight(0) > 0 && t->height() < v->height())
            captions = t->viewport();
    ASSERT_NE(captions, nullptr);
    auto* t = qobject_cast<QTableView*>(captions->parentWidget());
    const int edge = t->columnViewportPosition(1) + t->columnWidth(1);
    const QPoint at(edge, t->rowHeight(0) / 2);
    QTest::mousePress(captions, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at - QPoint(10, 0)), captions->mapToGlobal(QPointF(at - QPoint(10, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(captions, &move);
    QTest::mouseRelease(captions, Qt::LeftButton, {}, at - QPoint(10, 0));
    g.flushLayout();
    EXPECT_EQ(v->columnWidth(1), widened - 10);
    // A longer figure set later does not undo it.
    g.setTextMatrix(2, 1, "1234567.75");
    g.flushLayout();
    EXPECT_EQ(v->columnWidth(1), widened - 10);
}
