// The cash sale after a batch chosen from the batch list: the cursor is on
// the line's quantity, so "3" typed next is the quantity and never joins the
// batch number; a key on the filled batch starts nothing, Enter opens it.
#include "cashsale_fixture.h"

#include "GridKeys.h"

#include <QLabel>
#include <QLineEdit>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, TheQuantityAfterTheBatchListAndAKeyOnTheBatchStartsNothing)
{
    frmcashsale f;
    startBillByKeys(f);
    ui::FlexGrid* g = f.grid();
    chooseBatchNext("B1");
    Keyboard::clickCell(g, 3, f.colCode);
    vqtest::clerkTypes("I1");
    Keyboard::enter();
    ASSERT_EQ(g->textMatrix(3, f.colBatch), "B1") << messages().join("|").toStdString();
    EXPECT_EQ(g->row(), 3);
    EXPECT_EQ(g->col(), f.colQty);
    vqtest::clerkTypes("3");
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(3, f.colBatch), "B1");
    EXPECT_EQ(g->textMatrix(3, f.colQty), "3");
    EXPECT_EQ(g->col(), f.colRate);

    for (const char* key : {"3", "X"}) {
        SCOPED_TRACE(key);
        Keyboard::clickCell(g, 3, f.colBatch);
        vqtest::clerkTypes(key);
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(g->textMatrix(3, f.colBatch), "B1");
    }
    Keyboard::enter();
    auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(box->text(), "B1");
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(3, f.colBatch), "B1");

    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SA' and icode = 'I1'", {no}), 3);
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'SA' and icode = 'I1' and codefld1 = 'B1'", {no}), 1);
}
