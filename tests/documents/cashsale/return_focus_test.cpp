// The cash return's Show Issue Items: the lines chosen there are typed into
// next, so the cursor goes on to the grid, and Tab past the button goes to
// the grid too (not on round the buttons).
#include "cashsale_fixture.h"

#include <QTableView>

using namespace cashsaletest;
using cashsale::frmSaleReturn;
using vqtest::Keyboard;

TEST_F(CashSaleTest, ShowIssueItemsHandsTheCursorToTheLines)
{
    cashsale::SaleBill s = sale({line("I1", "B1", 5, 10)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();

    frmSaleReturn r;
    ASSERT_NO_FATAL_FAILURE(startReturnOnBill(r, "V100"));
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cmdShowIssueItems") << Keyboard::focusPath().toStdString();
    // Tab past the button: the lines.
    Keyboard::tab();
    EXPECT_EQ(Keyboard::focused(), r.grid()->view()) << Keyboard::focusPath().toStdString();

    Keyboard::focusOn(r.findChild<QWidget*>("cmdShowIssueItems"));
    chooseIssuedItemsByKeys();
    Keyboard::enter();
    ASSERT_EQ(r.grid()->textMatrix(1, r.colCode), "I1") << messages().join("|").toStdString();
    EXPECT_EQ(Keyboard::focused(), r.grid()->view()) << Keyboard::focusPath().toStdString();
    // The quantity typed goes into the line.
    r.grid()->setRowCol(1, r.colQty);
    Keyboard::typeEnter("2");
    EXPECT_EQ(r.grid()->textMatrix(1, r.colQty).toDouble(), 2);
}
