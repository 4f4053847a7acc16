// The indent and the purchase order by keys: the first key on every cell of
// a filled line and of the new line opens the cell's editor by the one rule
// of every grid (a code types on after its text, a figure takes a digit in
// its place and keeps its figure on any other key, with no message); a key
// that leaves its cell as it was changes no cell; what is saved reads back.
#include "indents_fixture.h"
#include "order_by_keys.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>

using namespace indentstest;
using indents::frmIndent;
using indents::ucPurchaseOrder;
using vqtest::CellKind;
using vqtest::Keyboard;
using vqtest::cellByKeys;
using vqtest::clerkPause;

TEST_F(IndentsTest, IndentFirstKeysFollowOneRuleAndChangeNothingTheyLeave)
{
    frmIndent form;
    ui::FlexGrid* fg = startStoreIndent(form);
    for (const char* code : {"I1", "N1"}) {
        clerkPause();
        Keyboard::typeEnter(code);
        Keyboard::typeEnter("20");
        Keyboard::enter();
        Keyboard::enter();
    }
    ASSERT_EQ(fg->row(), 3);
    const auto cells = {vqtest::KeyCell{frmIndent::ColCode, CellKind::Text},
                        vqtest::KeyCell{frmIndent::ColQty, CellKind::Figure},
                        vqtest::KeyCell{frmIndent::ColRate, CellKind::Figure}};
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        const auto goTo = [&](int col) { cellByKeys(fg, row, col); };
        // A filled line's code takes no first key; a new line's types on.
        const CellKind code = fg->textMatrix(row, frmIndent::ColCode).trimmed().isEmpty() ? CellKind::Text
                                                                                           : CellKind::FilledCode;
        vqtest::firstKeysOpenByTheRule(fg, row, {vqtest::KeyCell{frmIndent::ColCode, code}}, goTo, script());
        vqtest::firstKeysOpenByTheRule(fg, row, {cells.begin()[1], cells.begin()[2]}, goTo, script());
        vqtest::keysThatLeaveTheCellChangeNothing(fg, row, {cells.begin()[1], cells.begin()[2]}, goTo, script());
    }
    // On the filled line's code: Enter keeps its item, quantity and rate.
    {
        const QStringList before = vqtest::gridCells(fg);
        for (const auto& slip : vqtest::kSlipKeys) {
            if (slip.key == Qt::Key_Q)
                continue;
            SCOPED_TRACE(slip.name);
            cellByKeys(fg, 1, frmIndent::ColCode);
            clerkPause();
            Keyboard::press(slip.key);
            Keyboard::enter();
            EXPECT_EQ(vqtest::gridCells(fg), before);
        }
    }
    // A digit on a figure replaces it.
    cellByKeys(fg, 2, frmIndent::ColQty);
    clerkPause();
    Keyboard::typeEnter("7");
    EXPECT_EQ(fg->textMatrix(2, frmIndent::ColQty), "7");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(script().messages().contains("Saved successfully")) << script().messages().join("|").toStdString();
    const auto back = indents::loadIndent("IND0000001", "II", true);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->lines.size(), 2);
    EXPECT_EQ(back->lines[0].icode, "I1");
    EXPECT_DOUBLE_EQ(back->lines[0].qty, 20);
    EXPECT_DOUBLE_EQ(back->lines[0].rate, 15);
    EXPECT_EQ(back->lines[1].icode, "N1");
    EXPECT_DOUBLE_EQ(back->lines[1].qty, 7);
    EXPECT_DOUBLE_EQ(back->lines[1].rate, 15);
}

TEST_F(IndentsTest, OrderFirstKeysFollowOneRuleAndChangeNothingTheyLeave)
{
    indents::frmPurchaseOrder form;
    ASSERT_NO_FATAL_FAILURE(typeTwoOrderLines(form, "4"));
    ucPurchaseOrder* uc = form.control();
    ui::FlexGrid* fg = uc->grid();
    const auto cells = {vqtest::KeyCell{ucPurchaseOrder::ColCode, CellKind::Text},
                        vqtest::KeyCell{ucPurchaseOrder::ColQty, CellKind::Figure},
                        vqtest::KeyCell{ucPurchaseOrder::ColRate, CellKind::Figure},
                        vqtest::KeyCell{ucPurchaseOrder::ColDisc, CellKind::Figure},
                        vqtest::KeyCell{ucPurchaseOrder::ColTax, CellKind::Figure}};
    const auto figures = {cells.begin()[1], cells.begin()[2], cells.begin()[3], cells.begin()[4]};
    // The filled line's figures: Rate, Discount and Tax% hold figures of their own.
    cellByKeys(fg, 1, ucPurchaseOrder::ColDisc);
    clerkPause();
    Keyboard::typeEnter("2");
    ASSERT_EQ(fg->textMatrix(1, ucPurchaseOrder::ColDisc), "2");
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        const auto goTo = [&](int col) { cellByKeys(fg, row, col); };
        // A filled line's code takes no first key; a new line's types on.
        const CellKind code = fg->textMatrix(row, ucPurchaseOrder::ColCode).trimmed().isEmpty() ? CellKind::Text
                                                                                                 : CellKind::FilledCode;
        vqtest::firstKeysOpenByTheRule(fg, row, {vqtest::KeyCell{ucPurchaseOrder::ColCode, code}}, goTo, script());
        vqtest::firstKeysOpenByTheRule(fg, row, figures, goTo, script());
        if (row == 1)
            vqtest::keysThatLeaveTheCellChangeNothing(fg, row, figures, goTo, script());
    }
    cellByKeys(fg, 2, ucPurchaseOrder::ColQty);
    clerkPause();
    Keyboard::typeEnter("9");
    EXPECT_EQ(fg->textMatrix(2, ucPurchaseOrder::ColQty), "9");
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    ASSERT_FALSE(uc->editing()) << script().messages().join("|").toStdString();
    const auto back = indents::loadOrder("POR0000001");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->lines.size(), 2);
    EXPECT_EQ(back->lines[0].icode, "I1");
    EXPECT_DOUBLE_EQ(back->lines[0].qty, 4);
    EXPECT_DOUBLE_EQ(back->lines[0].discp, 2);
    EXPECT_EQ(back->lines[1].icode, "N1");
    EXPECT_DOUBLE_EQ(back->lines[1].qty, 9);
}
