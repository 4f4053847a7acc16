// The production grid by keys: on a line whose item is not yet typed, a
// letter on any cell but the item's opens no editor and moves nothing (the
// item comes first); the description moves on to the next column, as its
// check fills it.
#include "production_fixture.h"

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
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
            Keyboard::type(QString::fromLatin1(letter));
            EXPECT_EQ(g->row(), 2) << letter;
            EXPECT_EQ(g->col(), col) << letter;
            EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        }
        EXPECT_EQ(g->rowText(1), line1);
        EXPECT_TRUE(g->textMatrix(2, col).trimmed().isEmpty());
    }
}

} // namespace
} // namespace productiontest
