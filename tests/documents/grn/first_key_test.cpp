// The receipt's grid by keys: the first key on every cell of a filled line
// and of the new line opens the cell's editor by the one rule of every grid
// (a code or a batch types on after its text, a figure takes a digit in its
// place and keeps its figure on any other key, with no message); a key that
// leaves its cell as it was changes no cell, and the receipt saves as it was.
#include "GridKeys.h"
#include "grn_fixture.h"

using namespace grntest;
using vqtest::CellKind;
using vqtest::Keyboard;

TEST_F(GrnTest, FirstKeysOnEveryCellFollowOneRuleAndChangeNothingTheyLeave)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    enterLine(r, {"I1", "BA", "2028-12-31", "5", "10", "2"});
    Keyboard::activate(form.get());
    ASSERT_EQ(grid()->textMatrix(r, ucGRN::colCode), "I1");
    const auto first = {vqtest::KeyCell{ucGRN::colCode, CellKind::Text}, vqtest::KeyCell{ucGRN::colBatch, CellKind::Text},
                        vqtest::KeyCell{ucGRN::colQty, CellKind::Figure}, vqtest::KeyCell{ucGRN::colRate, CellKind::Figure},
                        vqtest::KeyCell{ucGRN::colMrp, CellKind::Figure}, vqtest::KeyCell{ucGRN::colDisc, CellKind::Figure}};
    const auto second = {vqtest::KeyCell{ucGRN::colTax, CellKind::Figure}};
    const auto figures = {vqtest::KeyCell{ucGRN::colQty, CellKind::Figure},
                          vqtest::KeyCell{ucGRN::colRate, CellKind::Figure},
                          vqtest::KeyCell{ucGRN::colMrp, CellKind::Figure},
                          vqtest::KeyCell{ucGRN::colDisc, CellKind::Figure}};
    for (int row : {r, blockRow(1)}) {
        SCOPED_TRACE(row);
        const auto goTo = [&](int at) {
            return [&, at](int col) {
                grid()->setFocus();
                vqtest::cellByKeys(grid(), at, col);
            };
        };
        vqtest::firstKeysOpenByTheRule(grid(), row, first, goTo(row), script());
        vqtest::firstKeysOpenByTheRule(grid(), row + 1, second, goTo(row + 1), script());
        if (row == r) {
            vqtest::keysThatLeaveTheCellChangeNothing(grid(), row, figures, goTo(row), script());
            vqtest::keysThatLeaveTheCellChangeNothing(grid(), row + 1, second, goTo(row + 1), script());
        }
    }
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    EXPECT_EQ(count("StoreBillTr"), 1);
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'GRA0000001' and codefld1 = 'BA'"), 5);
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = 'GRA0000001' and codefld1 = 'BA'"), 10);
}

// A letter on a filled code types on after its text, the caret at the end;
// Esc gives the code back.
TEST_F(GrnTest, ALetterOnACodeTypesOnAfterItsText)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    enterLine(r, {"I1", "BA", "2028-12-31", "5", "10"});
    Keyboard::activate(form.get());
    grid()->setFocus();
    vqtest::cellByKeys(grid(), r, ucGRN::colCode);
    vqtest::clerkTypes(QStringLiteral("A"));
    QLineEdit* ed = vqtest::focusedLineEdit();
    ASSERT_NE(ed, nullptr) << vqtest::focusPathText();
    EXPECT_EQ(ed->text(), "I1A");
    EXPECT_EQ(ed->cursorPosition(), 3);
    Keyboard::esc();
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colCode), "I1");
}
