// The cash sale's Packets cell left as it was gives no quantity from packs:
// on a line whose Qty was typed (5 of N1, Packets blank), Enter, a space,
// Backspace or a letter and Enter, or any key and Esc, leave the line's
// quantity and amount; the bill is saved with them.
#include "cashsale_fixture.h"
#include "CellSlips.h"
#include "GridKeys.h"

#include <QDateTimeEdit>
#include <QLabel>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, BlankPacketsLeftBlankKeepTheTypedQuantity)
{
    frmcashsale f;
    startBillByKeys(f);
    f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
    ASSERT_TRUE(typeCell(f, 3, f.colQty, "5"));
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(g->textMatrix(3, f.colPackets), "");
    ASSERT_EQ(g->textMatrix(3, f.colQty), "5");
    const QString amount = g->textMatrix(3, f.colAmt);
    ASSERT_EQ(common::toDouble(amount), 100) << amount.toStdString();
    const QString net = f.findChild<QLabel*>("tnet")->text();
    // Enter alone opens the box on the blank cell; Enter takes it back.
    vqtest::cellByKeys(g, 3, f.colPackets);
    vqtest::clerkPause();
    Keyboard::enter();
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(3, f.colQty), "5");
    vqtest::slipsChangeNothing(g, 3, {{f.colPackets}}, [g, &f](int) { vqtest::cellByKeys(g, 3, f.colPackets); },
                               script());
    EXPECT_EQ(g->textMatrix(3, f.colAmt), amount);
    EXPECT_EQ(f.findChild<QLabel*>("tnet")->text(), net);
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SA'", {no}), 5);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where billno = ? and tc = 'SA'", {no}), 100);
}
