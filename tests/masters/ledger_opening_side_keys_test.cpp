// The ledger account master's opening balance side typed from the keyboard:
// an account with no opening balance needs no D/C side, one with a balance
// still does.
#include "masters_fixture.h"

#include "Keyboard.h"

using vqtest::Keyboard;

TEST_F(MastersTest, ZeroOpeningBalanceNeedsNoSide)
{
    masters::dbformgrid* f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    Keyboard::activate(f);
    Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(f->inEntry());
    Keyboard::typeEnter("ZB1");
    QWidget* side = f->fieldControl("opbaldc");
    ASSERT_NE(side, nullptr);
    const struct {
        const char* balance;
        bool leaves;
    } cases[] = {{"0", true}, {"250", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        script().clearRecords();
        Keyboard::focusOn(f->fieldControl("OPBAL"));
        Keyboard::retype(QString::fromLatin1(c.balance));
        Keyboard::enter();
        ASSERT_EQ(Keyboard::focused(), side) << Keyboard::focusPath().toStdString();
        Keyboard::retype(QString());
        Keyboard::enter();
        EXPECT_EQ(Keyboard::focused() != side, c.leaves) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(script().messages().join('|').contains("Opening Balance can only be (D)ebit/(C)redit"), !c.leaves)
            << script().messages().join('|').toStdString();
    }
}
