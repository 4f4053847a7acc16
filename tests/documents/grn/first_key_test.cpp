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
    const auto filledFirst = {vqtest::KeyCell{ucGRN::colBatch, CellKind::Text},
                              vqtest::KeyCell{ucGRN::colQty, CellKind::Figure},
                              vqtest::KeyCell{ucGRN::colRate, CellKind::Figure},
                              vqtest::KeyCell{ucGRN::colMrp, CellKind::Figure},
                              vqtest::KeyCell{ucGRN::colDisc, CellKind::Figure}};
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
        // A filled line's code takes no first key; a new line's types on.
        if (row == r)
            vqtest::firstKeysOpenByTheRule(grid(), row, {vqtest::KeyCell{ucGRN::colCode, CellKind::FilledCode}},
                                           goTo(row), script());
        vqtest::firstKeysOpenByTheRule(grid(), row, row == r ? filledFirst : first, goTo(row), script());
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

// A letter on a filled code starts nothing: the line keeps its item; Enter
// opens the code, selected, for another to be typed over it; Esc in its list
// gives the line back as it was, never the typed text beside the old item.
TEST_F(GrnTest, ALetterOnAFilledCodeStartsNothing)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    enterLine(r, {"I1", "BA", "2028-12-31", "5", "10"});
    const QStringList before = vqtest::gridCells(grid());
    Keyboard::activate(form.get());
    grid()->setFocus();
    vqtest::cellByKeys(grid(), r, ucGRN::colCode);
    vqtest::clerkTypes(QStringLiteral("N2"));
    EXPECT_EQ(Keyboard::focused(), grid()->view()) << vqtest::focusPathText();
    EXPECT_EQ(vqtest::gridCells(grid()), before);
    Keyboard::enter();
    QLineEdit* ed = vqtest::focusedLineEdit();
    ASSERT_NE(ed, nullptr) << vqtest::focusPathText();
    EXPECT_EQ(ed->text(), "I1");
    EXPECT_EQ(ed->selectedText(), "I1");
    // Another code typed over it, its list left with Esc.
    Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::press(Qt::Key_Escape); });
    vqtest::clerkTypes(QStringLiteral("N"));
    Keyboard::enter();
    if (vqtest::focusedLineEdit())
        Keyboard::esc();
    EXPECT_EQ(vqtest::gridCells(grid()), before);
    EXPECT_EQ(messages(), QStringList{}) << messages().join("|").toStdString();
}
