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

TEST_F(IndentsTest, IndentLetterOnAmountDoesNothing)
{
    frmIndent form;
    ui::FlexGrid* fg = startStoreIndent(form);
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
    lettersChangeNothing(fg, 4, {{frmIndent::ColAmt, 4}});
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_Up);
    lettersChangeNothing(fg, 1, {{frmIndent::ColAmt, 4}});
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

// A key typed on the indent's Item Name of a line with no item yet is the
// key typed on the line's Code: the cursor goes there with the key in the
// code's box, and Enter takes the item as a typed code does. On a filled
// line the name takes no key: "5" went into its code and Enter replaced the
// line's item with another one.
TEST_F(IndentsTest, IndentKeyOnItemNameStartsTheCodeOfALineWithoutItemOnly)
{
    frmIndent form;
    ui::FlexGrid* fg = startStoreIndent(form);
    clerkPause();
    Keyboard::typeEnter("I1");
    Keyboard::typeEnter("50");
    Keyboard::enter();
    Keyboard::enter();
    ASSERT_EQ(std::pair(fg->row(), fg->col()), std::pair(2, int(frmIndent::ColCode)));
    const struct {
        const char* name;
        bool clerkPace;
        const char* code;
    } cases[] = {{"at a clerk's pace", true, "N1"}, {"typed fast", false, "T1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = fg->row();
        ASSERT_EQ(fg->col(), int(frmIndent::ColCode));
        Keyboard::press(Qt::Key_Right);
        ASSERT_EQ(fg->col(), int(frmIndent::ColName));
        const QString code = QString::fromLatin1(c.code);
        if (c.clerkPace)
            for (const QChar k : code)
                vqtest::clerkTypes(QString(k));
        else
            Keyboard::type(code);
        EXPECT_EQ(std::pair(fg->row(), fg->col()), std::pair(row, int(frmIndent::ColCode)));
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        ASSERT_TRUE(box) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text(), code);
        Keyboard::enter();
        EXPECT_EQ(fg->textMatrix(row, frmIndent::ColCode), code);
        EXPECT_FALSE(fg->textMatrix(row, frmIndent::ColName).isEmpty());
        EXPECT_EQ(std::pair(fg->row(), fg->col()), std::pair(row, int(frmIndent::ColQty)));
        Keyboard::typeEnter("3");
        Keyboard::enter();
        Keyboard::enter();
    }
    // On the filled first line the name takes neither a digit, a letter nor Enter.
    const QStringList before = gridCells(fg);
    vqtest::cellByKeys(fg, 1, frmIndent::ColName);
    ASSERT_EQ(fg->col(), int(frmIndent::ColName));
    script().clearRecords();
    for (const char* k : {"5", "X"}) {
        vqtest::clerkTypes(k);
        EXPECT_EQ(std::pair(fg->row(), fg->col()), std::pair(1, int(frmIndent::ColName))) << k;
        EXPECT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
    }
    Keyboard::enter();
    Keyboard::enter();
    EXPECT_TRUE(script().records().empty()) << script().messages().join("|").toStdString();
    EXPECT_EQ(gridCells(fg), before);
    EXPECT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(script().messages().contains("Saved successfully")) << script().messages().join("|").toStdString();
    const auto back = indents::loadIndent("IND0000001", "II", true);
    ASSERT_TRUE(back);
    QStringList got;
    for (const auto& l : back->lines)
        got << l.icode + "=" + QString::number(l.qty);
    EXPECT_EQ(got.join(' ').toStdString(), "I1=50 N1=3 T1=3");
}
