// A figure refused as the clerk clicks another line's cell belongs to the
// cell it was typed on: the correction typed next lands there, never on the
// clicked cell, and the order saved is the one the grid shows.
#include "order_fixture.h"

#include "BoxCell.h"

using namespace billtest;

TEST_F(OrderTest, ACorrectionAfterAClickAwayLandsOnTheRefusedCell)
{
    Bills* form = openOrder("SO");
    ASSERT_TRUE(form);
    Bills& b = *form;
    keyThreeLineOrder(b, QStringLiteral("SO1"));
    if (HasFatalFailure())
        return;
    ui::FlexGrid* g = b.MSHFlexGrid1;
    const int qty = b.gridCol("qty"), rate = b.gridCol("rate");
    const vqtest::BoxClickAway cases[] = {
        {"line 2's Rate 1e3, a click on line 3's Qty", 2, rate, "1e3", 3, qty, "60"},
        {"line 1's Qty 1e1, a click on line 2's Rate", 1, qty, "1e1", 2, rate, "4"},
    };
    for (const auto& c : cases)
        vqtest::refusedThenRetyped(g, c, script());

    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    ASSERT_EQ(count("orderm", "billno = ?", {"SO1"}), 1) << script().messages().join("|").toStdString();
    EXPECT_EQ(rows("select icode, qty, rate from ordertr where billno = ? order by sno", {"SO1"}),
              (QStringList{"I1|4|100", "I2|3|60", "I3|1|25"}));
}
