// The posted purchase's charges typed as a clerk types: each text of the
// one table typed whole into Packing and forwarding, Cartage or Misc.
// Charges and left by Enter, Tab, a click elsewhere or the save key is that
// figure in the net, or it is refused on its box with the text selected and
// the net kept. Plain boxes saved "12,50" as 0 and "-5" as a charge of -5.
#include "purchase_fixture.h"

#include "FigureTexts.h"
#include "Keyboard.h"

#include <tuple>

using namespace purchasetest;
using namespace figureboxes;
using vqtest::Keyboard;

TEST_F(PurchaseTest, AChargeTypedWholeIsThatFigureInTheNetOrRefusedBeforeTheSave)
{
    open();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form->Frame3->isVisible());
    fillHeader();
    enterLine(1, {"N1", "", "2", "5"});
    Keyboard::press(Qt::Key_F12);
    const auto net = [this] { return common::toDouble(form->tnet->text()); };
    for (QLineEdit* b : {form->zutxtPacForw, form->zutxtcartage, form->zutxtmiscCharge}) {
        Keyboard::focusOn(b);
        Keyboard::retype(QStringLiteral("0"));
        Keyboard::tab();
    }
    ASSERT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    const double base = net();
    ASSERT_NEAR(base, 10, 1e-9);
    Fields keys(script(), form->teducessrate, [] { Keyboard::press(Qt::Key_O, Qt::AltModifier); });
    // The three are made and totalled alike: Cartage by every commit, the others by one.
    for (const auto& [name, box, every] : {std::tuple{"Cartage", form->zutxtcartage, true},
                                           std::tuple{"Packing and forwarding", form->zutxtPacForw, false},
                                           std::tuple{"Misc. Charges", form->zutxtmiscCharge, false}}) {
        const FieldRow row{name, box, [&net, base] { return net() - base; }, kTwoDecimalsNoMinus};
        if (every)
            keys.everyText(row, {Commit::Enter, Commit::Tab, Commit::Click, Commit::Save});
        else
            keys.everyText(row, {Commit::Tab});
        if (HasFatalFailure())
            return;
        Keyboard::focusOn(box);
        Keyboard::retype(QStringLiteral("0"));
        Keyboard::tab();
    }
    EXPECT_EQ(count("StoreBill"), 0);

    // The refusal comes before the save: nothing is written until the charge is a figure.
    Keyboard::focusOn(form->zutxtcartage);
    Keyboard::retype(QStringLiteral("12,50"));
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages().size(), 1) << messages().join("|").toStdString();
    EXPECT_EQ(count("StoreBill"), 0);
    Keyboard::retype(QStringLiteral("12.50"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    EXPECT_NEAR(number("select cartage from StoreBill"), 12.5, 1e-9);
    EXPECT_NEAR(number("select ramt from StoreBill"), 22.5, 1e-9);
}
