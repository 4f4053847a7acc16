// The indent window typed from the keyboard only: codes and quantities with
// decimals in the grid, line after line, saved with OK while the last
// quantity is still in its editor.
#include "indents_fixture.h"
#include "order_by_keys.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/indents/frmIndent.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>

using namespace indentstest;
using indents::frmIndent;
using vqtest::Keyboard;

TEST_F(IndentsTest, IndentTypedFromTheKeyboardKeepsEachLineWhereItWasTyped)
{
    frmIndent form;
    form.tc = "II";
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
    form.findChild<QLineEdit*>("txtIndTo")->setFocus();
    Keyboard::type("S2");
    ui::FlexGrid* fg = form.grid();
    fg->setRowCol(1, frmIndent::ColCode);
    fg->setFocus();
    // Code, Enter, quantity, Enter, rate as it stands, Enter: on to the next line.
    const struct {
        const char* code;
        const char* qty;
    } lines[] = {{"I1", "2.5"}, {"N1", "1.25"}, {"T1", "3"}};
    int r = 1;
    for (const auto& l : lines) {
        ASSERT_EQ(fg->row(), r);
        ASSERT_EQ(fg->col(), int(frmIndent::ColCode));
        Keyboard::typeEnter(l.code);
        EXPECT_EQ(fg->row(), r) << "the cursor stays on the line of the code";
        EXPECT_EQ(fg->col(), int(frmIndent::ColQty));
        Keyboard::type(l.qty);
        if (r < 3) {
            Keyboard::enter();
            Keyboard::enter();   // the rate's editor, with its text
            Keyboard::enter();   // left as it was
        }
        ++r;
    }
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // the last quantity still in its editor
    ASSERT_TRUE(script().messages().contains("Saved successfully")) << script().messages().join("|").toStdString();
    const auto back = indents::loadIndent("IND0000001", "II", true);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->lines.size(), 3);
    EXPECT_EQ(back->lines[0].icode, "I1");
    EXPECT_DOUBLE_EQ(back->lines[0].qty, 2.5);
    EXPECT_EQ(back->lines[1].icode, "N1");
    EXPECT_DOUBLE_EQ(back->lines[1].qty, 1.25);
    EXPECT_EQ(back->lines[2].icode, "T1");
    EXPECT_DOUBLE_EQ(back->lines[2].qty, 3);
}

// A quantity the save refuses: the cursor goes to that line's quantity, so
// the figure typed next mends it and lands in no other cell. (A quantity
// below zero is refused on its cell, before any save.)
TEST_F(IndentsTest, IndentQuantityRefusedPutsTheCursorOnThatLinesQuantity)
{
    for (const char* qty : {"0"}) {
        SCOPED_TRACE(qty);
        frmIndent form;
        ui::FlexGrid* fg = startStoreIndent(form);
        const struct {
            const char* code;
            const char* qty;
        } lines[] = {{"I1", "2"}, {"N1", qty}, {"T1", "3"}};
        for (const auto& l : lines) {
            Keyboard::typeEnter(l.code);
            ASSERT_EQ(fg->col(), int(frmIndent::ColQty));
            Keyboard::typeEnter(l.qty);
            Keyboard::enter();   // the rate's editor, with its text
            Keyboard::enter();   // left as it was
        }
        QStringList before;
        for (int r = 1; r <= 3; ++r)
            for (int c : {frmIndent::ColCode, frmIndent::ColQty, frmIndent::ColRate})
                before << fg->textMatrix(r, c);
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(script().messages(), QStringList{"Quantity of item N1 must be more than zero"});
        EXPECT_EQ(std::pair(fg->row(), fg->col()), std::pair(2, int(frmIndent::ColQty)));
        EXPECT_TRUE(fg->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
        vqtest::clerkTypes("50");
        Keyboard::enter();
        EXPECT_EQ(fg->textMatrix(2, frmIndent::ColQty), "50");
        int i = 0;
        for (int r = 1; r <= 3; ++r)
            for (int c : {frmIndent::ColCode, frmIndent::ColQty, frmIndent::ColRate}) {
                if (r != 2 || c != frmIndent::ColQty)
                    EXPECT_EQ(fg->textMatrix(r, c), before.at(i)) << "row " << r << ", column " << c;
                ++i;
            }
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(script().messages().contains("Saved successfully")) << script().messages().join("|").toStdString();
        const auto back = indents::loadIndent(form.findChild<QLineEdit*>("txtBillNo")->text().trimmed(), "II", true);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->lines.size(), 3);
        EXPECT_EQ(back->lines[1].icode, "N1");
        EXPECT_DOUBLE_EQ(back->lines[1].qty, 50);
    }
}

// On the indent's cells: a quantity or a rate below zero and a comma typed
// first are refused on the cell, which keeps its figure; the next figure
// typed replaces what was refused.
TEST_F(IndentsTest, IndentFiguresBelowZeroOrACommaFirstAreRefusedOnTheirCells)
{
    frmIndent form;
    ui::FlexGrid* fg = startStoreIndent(form);
    Keyboard::typeEnter("I1");
    Keyboard::typeEnter("1250");
    const struct {
        int col;
        const char* typed;
        const char* says;
    } cases[] = {{frmIndent::ColQty, ",5", "',5' is not a number"},
                 {frmIndent::ColQty, ",500", "',500' is not a number"},
                 {frmIndent::ColQty, "-5", "A figure below zero cannot be entered here"},
                 {frmIndent::ColRate, "-5", "A figure below zero cannot be entered here"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        vqtest::cellByKeys(fg, 1, c.col);
        const QString before = fg->textMatrix(1, c.col);
        script().clearRecords();
        vqtest::clerkTypes(c.typed);
        Keyboard::enter();
        EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(c.says)});
        EXPECT_EQ(fg->textMatrix(1, c.col), before);
        ASSERT_NE(vqtest::focusedLineEdit(), nullptr);
        EXPECT_EQ(vqtest::focusedLineEdit()->selectedText().toStdString(), c.typed);
        Keyboard::esc();
    }
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(script().messages().contains("Saved successfully")) << script().messages().join("|").toStdString();
    const auto back = indents::loadIndent(form.findChild<QLineEdit*>("txtBillNo")->text().trimmed(), "II", true);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->lines.size(), 1);
    EXPECT_DOUBLE_EQ(back->lines[0].qty, 1250);
}
