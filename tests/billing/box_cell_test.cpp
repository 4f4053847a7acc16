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
    keyInto(b, b.bno, QStringLiteral("SO1"));
    keyInto(b, b.cno, QStringLiteral("PARTY"));
    keyInto(b, b.sac, QStringLiteral("SALES"));
    const char* lines[][3] = {{"I1", "2", "100"}, {"I2", "3", "50"}, {"I3", "1", "25"}};
    int row = 1;
    for (const auto& l : lines) {
        ASSERT_TRUE(type(b, row, "icode", QString::fromLatin1(l[0])));
        ASSERT_TRUE(type(b, row, "qty", QString::fromLatin1(l[1])));
        ASSERT_TRUE(type(b, row, "rate", QString::fromLatin1(l[2])));
        ++row;
    }
    ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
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
