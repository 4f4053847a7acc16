// The production grid by keys: on a line whose item is not yet typed, a
// letter on any cell but the item's opens no editor and moves nothing (the
// item comes first); the description moves on to the next column, as its
// check fills it.
#include "production_fixture.h"
#include "GridKeys.h"

#include <QTest>

namespace productiontest {
namespace {

class ProductionKeys : public ProductionTest {};

TEST_F(ProductionKeys, ALetterOnALineWithoutItsItemMovesNothing)
{
    using vqtest::Keyboard;
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    keyInHeader(f, "FI0001");
    keyInLine("I1", "B1", 4);
    nextLine(f);
    ui::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->row(), 2);
    Keyboard::esc();   // the new line's item editor put away
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    const int batch = f->gridCol("codefld1");
    ASSERT_GT(batch, 0);
    const QString line1 = g->rowText(1);
    for (int col = batch; col < g->cols(); ++col) {
        if (g->colWidth(col) == 0)
            continue;
        SCOPED_TRACE(col);
        g->setRowCol(2, col);
        for (const char* letter : {"B", "S", "4"}) {
            vqtest::clerkPause();
            Keyboard::type(QString::fromLatin1(letter));
            EXPECT_EQ(g->row(), 2) << letter;
            EXPECT_EQ(g->col(), col) << letter;
            EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        }
        EXPECT_EQ(g->rowText(1), line1);
        EXPECT_TRUE(g->textMatrix(2, col).trimmed().isEmpty());
    }
}

// On the filled lines, a letter (dropped, the box opened on the
// figure), a point, a sign, a space or Backspace on every figure cell, each
// followed by Enter
// (Tab, Esc), keeps every figure and shows no message; the issue is saved
// as typed. A lone point left in the box showed "'.' is not a number" and
// kept the box open.
TEST_F(ProductionKeys, AKeyThatIsNoFigureKeepsTheLinesFigures)
{
    using vqtest::Keyboard;
    const vqtest::FigureLetterRule dropped{vqtest::FigureLetter::Dropped};
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    keyInHeader(f, "FI0001");
    keyInLine("I1", "B1", 4);
    nextLine(f);
    keyInLine("I1", "B2", 5);
    nextLine(f);
    ui::FlexGrid* g = f->MSHFlexGrid1;
    Keyboard::esc();   // the new line's item editor put away
    ASSERT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    std::vector<int> figures;
    for (const char* field : {"qty", "rate", "amt"})
        if (const int c = f->gridCol(QString::fromLatin1(field)); c >= 0 && g->colWidth(c) > 0)
            figures.push_back(c);
    ASSERT_FALSE(figures.empty());
    for (int row : {1, 2})
        for (int col : figures)
            vqtest::figuresStayUnderSlips(g, row, {col}, [g, row](int c) { vqtest::cellByKeys(g, row, c); },
                                          vqtest::LineKind::Filled, f->add);
    EXPECT_EQ(f->cellText(1, "qty"), "4");
    EXPECT_EQ(f->cellText(2, "qty"), "5");
    script().clearRecords();
    Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 6);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 0);
}

} // namespace
} // namespace productiontest
