// The cash sale's grid by keys: a letter on a cell no clerk types into (the
// item's name and unit, the amounts) does nothing, on a line and on the new
// line below it (a line is two rows: code, batch and figures above, name
// and unit below).
#include "cashsale_fixture.h"

#include <QApplication>
#include <QTest>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, ALetterOnACellWithoutAnEditorDoesNothing)
{
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    f.findChild<QLineEdit*>("txtref")->setText("V100");
    ASSERT_TRUE(f.patientdetail());
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
    ASSERT_TRUE(typeCell(f, 3, f.colQty, "1"));
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(g->textMatrix(4, f.colDesc), "GAUZE");
    QStringList before;
    for (int r = 0; r < g->rows(); ++r)
        before << g->rowText(r);
    const std::pair<int, int> cells[] = {{4, f.colDesc}, {4, f.colUnit}, {3, f.colAmt}, {7, f.colDesc}, {7, f.colUnit}, {6, f.colAmt}};
    for (const auto& [row, col] : cells) {
        if (col < 0 || g->colWidth(col) == 0)
            continue;
        SCOPED_TRACE(col);
        SCOPED_TRACE(row);
        g->setRowCol(row, col);
        for (const char* letter : {"G", "S", "n"}) {
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
            Keyboard::type(QString::fromLatin1(letter));
            EXPECT_EQ(g->row(), row) << letter;
            EXPECT_EQ(g->col(), col) << letter;
            EXPECT_EQ(openEditor(f), nullptr) << letter;
        }
        QStringList after;
        for (int r = 0; r < g->rows(); ++r)
            after << g->rowText(r);
        EXPECT_EQ(after, before);
    }
}
