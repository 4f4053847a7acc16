// A code typed on after a line's own opens the item list: Esc there gives
// the line back as it was, and the bill saves every line; where the joined
// text is a code of its own, the line takes that item.
#include "cashsale_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "documents/cashsale/frmcashsale.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

using namespace cashsaletest;
using vqtest::Keyboard;
using cashsale::frmcashsale;

TEST_F(CashSaleTest, EscFromTheListOfACodeTypedOverALineGivesTheLineBack)
{
    frmcashsale f;
    f.show();
    Keyboard::pressButton(&f, "cmdAdd");
    f.findChild<QLineEdit*>("txtref")->setText("P1");
    ASSERT_TRUE(f.patientdetail());
    f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
    ui::FlexGrid* g = f.grid();
    chooseBatchNext("B1");
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "I1"));
    ASSERT_TRUE(typeCell(f, 3, f.colQty, "2"));
    ASSERT_TRUE(typeCell(f, 6, f.colCode, "N1"));
    ASSERT_TRUE(typeCell(f, 6, f.colQty, "1"));
    ASSERT_EQ(g->textMatrix(3, f.colBatch), "B1");
    const QStringList before = vqtest::gridCells(g);

    g->setRowCol(3, f.colCode);
    g->setFocus();
    listCaptions.clear();
    picks = QStringList{QString()};   // the list left with Esc
    vqtest::clerkTypes("I1");
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
    EXPECT_EQ(vqtest::focusedLineEdit()->text(), "I1I1");
    Keyboard::enter();
    EXPECT_EQ(listCaptions.size(), 1);
    EXPECT_EQ(vqtest::linesText(vqtest::gridCells(g)), vqtest::linesText(before));
    EXPECT_EQ(Keyboard::focused(), g->view()) << vqtest::focusPathText();

    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'SA'", {no}), 2);
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 8);
    EXPECT_DOUBLE_EQ(stock("N1"), 29);
}
