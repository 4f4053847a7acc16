// The indent and the purchase order by keys: a letter typed on a column
// that opens no editor does nothing. The cursor stays on its cell (no jump
// to a line starting with the letter) and every line stays as it was.
#include "indents_fixture.h"
#include "order_by_keys.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTableView>

using namespace indentstest;
using indents::frmIndent;
using indents::ucPurchaseOrder;
using vqtest::Keyboard;
using vqtest::clerkPause;
using vqtest::gridCells;
using vqtest::lettersLandNowhere;

namespace {

// On the row, Home, then Right to each column: a few letters there change nothing.
void lettersChangeNothing(ui::FlexGrid* g, int row, const QList<std::pair<int, int>>& columns)
{
    const QStringList before = gridCells(g);
    for (const auto& [col, rights] : columns) {
        SCOPED_TRACE(col);
        ASSERT_EQ(g->row(), row);
        Keyboard::press(Qt::Key_Home);
        for (int i = 0; i < rights; ++i)
            Keyboard::press(Qt::Key_Right);
        ASSERT_EQ(g->col(), col);
        lettersLandNowhere(g, {"A", "I", "n", "S"});
        EXPECT_EQ(gridCells(g), before);
    }
}

} // namespace

TEST_F(IndentsTest, IndentLetterOnNameOrAmountDoesNothing)
{
    frmIndent form;
    form.tc = "II";
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    form.findChild<QLineEdit*>("txtIndTo")->setFocus();
    Keyboard::type("S2");
    ui::FlexGrid* fg = form.grid();
    fg->setRowCol(1, frmIndent::ColCode);
    fg->setFocus();
    const struct {
        const char* code;
        const char* qty;
    } lines[] = {{"I1", "50"}, {"N1", "20"}, {"I1", "10"}};
    for (const auto& l : lines) {
        clerkPause();
        Keyboard::typeEnter(l.code);
        Keyboard::typeEnter(l.qty);
        Keyboard::enter();
        Keyboard::enter();
    }
    ASSERT_EQ(fg->row(), 4);
    ASSERT_EQ(fg->textMatrix(2, frmIndent::ColCode), "N1");
    lettersChangeNothing(fg, 4, {{frmIndent::ColName, 1}, {frmIndent::ColAmt, 4}});
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_Up);
    lettersChangeNothing(fg, 1, {{frmIndent::ColName, 1}, {frmIndent::ColAmt, 4}});
    // The next code goes where it is typed.
    Keyboard::press(Qt::Key_Down);
    Keyboard::press(Qt::Key_Down);
    Keyboard::press(Qt::Key_Down);
    Keyboard::press(Qt::Key_Home);
    clerkPause();
    Keyboard::typeEnter("N1");
    EXPECT_EQ(fg->textMatrix(4, frmIndent::ColCode), "N1");
    EXPECT_EQ(fg->textMatrix(1, frmIndent::ColCode), "I1");
    EXPECT_EQ(fg->textMatrix(1, frmIndent::ColQty), "50");
}

TEST_F(IndentsTest, OrderLetterOnAColumnWithoutAnEditorDoesNothing)
{
    indents::frmPurchaseOrder form;
    ASSERT_NO_FATAL_FAILURE(typeTwoOrderLines(form, "1"));
    ucPurchaseOrder* uc = form.control();
    ui::FlexGrid* fg = uc->grid();
    // Name, Unit, Gross Amt, Net Amount, GRP and Indent No: filled or computed, never typed.
    QList<std::pair<int, int>> columns;
    int rights = 0;
    for (int c = 1; c < ucPurchaseOrder::ColCount; ++c) {
        if (fg->colWidth(c) == 0)
            continue;
        ++rights;
        if (c == ucPurchaseOrder::ColName || c == ucPurchaseOrder::ColUnit || c == ucPurchaseOrder::ColGross
            || c == ucPurchaseOrder::ColNet || c == ucPurchaseOrder::ColGrp || c == ucPurchaseOrder::ColIndent)
            columns.append({c, rights});
    }
    ASSERT_GE(columns.size(), 4);
    lettersChangeNothing(fg, 3, columns);
}
