// The receipt's charges typed as a clerk types: each text of the one table
// typed whole into a charge and left by
// Enter, Tab, a click elsewhere or the save key is that figure in the net
// amount, or it is refused on its box with the text selected and the net
// kept. A plain box read "1e3" as 0 and "12,50" as 0 into the net, unsaid.
#include "grn_fixture.h"

#include "FigureTexts.h"

namespace grntest {
namespace {

using namespace figureboxes;
using vqtest::Keyboard;

// The three charges are made and totalled by one routine: Cartage stands for them.
TEST_F(GrnTest, AChargeTypedWholeIsThatFigureInTheNetOrRefusedOnItsBox)
{
    ucGRN* c = openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "2", "5"});
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_F12);
    const auto net = [c] { return common::toDouble(c->tnet->text()); };
    Keyboard::focusOn(c->zutxtcartage);
    Keyboard::retype(QStringLiteral("0"));
    Keyboard::tab();
    ASSERT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    const double base = net();
    Fields keys(script(), c->tstaxamt, [] { Keyboard::press(Qt::Key_O, Qt::AltModifier); });
    const FieldRow cartage{"Cartage", c->zutxtcartage, [&net, base] { return net() - base; }, kTwoDecimalsNoMinus};
    keys.everyText(cartage, {Commit::Enter, Commit::Tab, Commit::Click, Commit::Save});
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
}

} // namespace
} // namespace grntest
