// The posted purchase and purchase return windows as a clerk meets them: on a
// 1366x768 screen with OK and Cancel in reach, each Alt letter once.
#include "purchase_fixture.h"

#include "Keyboard.h"

#include <QPushButton>

using namespace purchasetest;

TEST_F(PurchaseTest, ReceiptAndReturnWindowsFitTheScreenAndTheirShortcutsAreUnique)
{
    for (const char* tc : {"PU", "PR"}) {
        SCOPED_TRACE(tc);
        open(QString::fromLatin1(tc));
        vqtest::Keyboard::activate(form.get());
        EXPECT_TRUE(vqtest::shortcutClashes(form.get()).isEmpty())
            << vqtest::shortcutClashes(form.get()).join('\n').toStdString();
        EXPECT_TRUE(vqtest::screenFitFaults(form.get()).isEmpty())
            << vqtest::screenFitFaults(form.get()).join('\n').toStdString();
        // In entry the line's Add and the window's OK answer their own letters.
        vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(form->Frame3->isVisible());
        EXPECT_TRUE(vqtest::shortcutClashes(form.get()).isEmpty())
            << vqtest::shortcutClashes(form.get()).join('\n').toStdString();
        EXPECT_TRUE(vqtest::screenFitFaults(form.get()).isEmpty())
            << vqtest::screenFitFaults(form.get()).join('\n').toStdString();
        form.reset();
    }
}
