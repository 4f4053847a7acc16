// The Store Approval Master typed from the keyboard: after OK the window
// keeps the keyboard, so the next Alt+A, code, Enter, name and Alt+O add a
// second row without the mouse.
#include "masters_fixture.h"

#include "Keyboard.h"

#include <QApplication>

using vqtest::Keyboard;

TEST_F(MastersTest, StoreApprovalMasterKeepsTheKeyboardAfterOk)
{
    masters::dbformgrid* f = openFromMenu("mnustoreAppMas");
    ASSERT_NE(f, nullptr);
    Keyboard::activate(f);
    const struct {
        const char* code;
        const char* name;
    } rows[] = {{"A1", "Purchase"}, {"A2", "Issue"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f->inEntry()) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(r.code);
        Keyboard::type(r.name);
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_FALSE(f->inEntry()) << script().messages().join('|').toStdString();
        QWidget* w = Keyboard::focused();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(f->isAncestorOf(w) && w->isVisible() && w->isEnabled()) << Keyboard::focusPath().toStdString();
    }
    EXPECT_EQ(scalar("select count(*) from Store_Apptype where code in ('A1', 'A2')").toInt(), 2);
    EXPECT_EQ(scalar("select name from Store_Apptype where code = 'A2'").toString().trimmed(), "Issue");
}
