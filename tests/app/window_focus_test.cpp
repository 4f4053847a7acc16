// Windows the menus open as windows of their own take the first typed key:
// they are the active window and the focus is in their first field. The
// goods receipt keeps its width when it goes into entry and back.
#include "app_fixture.h"

#include "Keyboard.h"
#include "platform/ui/Registry.h"
#include "session/menus.h"
#include "accounts/ledgerview.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"

#include <QLineEdit>
#include <QPointer>

namespace {

class WindowFocusTest : public AppTest {
protected:
    MDIForm1* openMain()
    {
        gUserName = QStringLiteral("BOSS");
        gUserRole = QStringLiteral("MANAGER");
        gStoreGroup = QStringLiteral("CS");
        conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
        auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
        if (main) {
            main->resize(1366, 768);
            vqtest::Keyboard::activate(main);
        }
        return main;
    }
    // The window of its own the command opened.
    static QWidget* openedBy(const char* command, QWidget* main)
    {
        session::runMenuCommand(QString::fromLatin1(command), main);
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && !w->inherits("QMenu"))
                window = w;
        return window;
    }
};

TEST_F(WindowFocusTest, MenuWindowsTakeTheFirstTypedKey)
{
    MDIForm1* main = openMain();
    ASSERT_NE(main, nullptr);
    // Sale register, purchase register, goods receipt.
    for (const char* command : {"mnusalereg", "mnupurreg", "mnupurchase"}) {
        SCOPED_TRACE(command);
        QWidget* window = openedBy(command, main);
        ASSERT_NE(window, nullptr);
        QWidget* field = vqtest::Keyboard::focused();
        EXPECT_EQ(QApplication::activeWindow(), window);
        ASSERT_TRUE(field && window->isAncestorOf(field)) << vqtest::Keyboard::focusPath().toStdString();
        // A field that takes the typed text, not an option, button or tab title.
        EXPECT_FALSE(field->inherits("QAbstractButton") || field->inherits("QTabBar"))
            << vqtest::Keyboard::focusPath().toStdString();
        // The key typed first lands in that field (a document opened for
        // browsing takes none).
        auto* box = qobject_cast<QLineEdit*>(field);
        if (!box)
            box = field->findChild<QLineEdit*>();
        if (box && !box->isReadOnly()) {
            const QString before = box->text();
            vqtest::Keyboard::press(Qt::Key_End);
            vqtest::Keyboard::type(QStringLiteral("7"));
            EXPECT_TRUE(box->text().contains(QLatin1Char('7')))
                << vqtest::Keyboard::focusPath().toStdString() << ": " << before.toStdString() << " became "
                << box->text().toStdString();
        }
        delete window;
        vqtest::Keyboard::activate(main);
    }
    delete main;
}

// Add swaps the browse buttons for the entry buttons, Cancel swaps them back:
// the window keeps the width it opened with, inside the 1366-pixel screen.
TEST_F(WindowFocusTest, GoodsReceiptKeepsItsWidthInEntry)
{
    MDIForm1* main = openMain();
    ASSERT_NE(main, nullptr);
    QWidget* grn = openedBy("mnupurchase", main);
    ASSERT_NE(grn, nullptr);
    vqtest::Keyboard::focused();
    const int browsing = grn->width();
    EXPECT_LE(browsing, 1366);
    vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);   // &Add
    ASSERT_TRUE(grn->findChild<QWidget*>(QStringLiteral("entryFrame"))->isVisible());
    EXPECT_EQ(grn->width(), browsing);
    EXPECT_TRUE(vqtest::screenFitFaults(grn).isEmpty()) << vqtest::screenFitFaults(grn).join(u'|').toStdString();
    vqtest::Keyboard::press(Qt::Key_C, Qt::AltModifier);   // &Cancel
    ASSERT_TRUE(grn->findChild<QWidget*>(QStringLiteral("browseFrame"))->isVisible());
    EXPECT_EQ(grn->width(), browsing);
    delete grn;
    delete main;
}

// F2 in the supplier box of the goods receipt and of the order opens the
// ledger of the code typed there.
TEST_F(WindowFocusTest, F2InTheSupplierBoxOpensItsLedger)
{
    MDIForm1* main = openMain();
    ASSERT_NE(main, nullptr);
    conn().execute(QStringLiteral("insert into CLIENT (code, name, grp, sgrp) values ('SUP9', 'Supplier Nine', 'SUNDRY', "
                                  "'CREDITORS')"));
    conn().execute(QStringLiteral("insert into accounts (drcr, billno, acode, amt, vdate, vcode, tc, active, narr) "
                                  "values ('C', 'G1', 'SUP9', 250.5, ?, 'V1', 'PU', 'Y', 'Goods')"),
                   {QDateTime(QDate::currentDate(), QTime(10, 0))});
    const std::pair<const char*, const char*> forms[] = {
        {"mnupurchase", "cno"}, {"mnubillpurchase", "cno"}, {"mnupurorder", "txtcno"}};
    for (const auto& [command, box] : forms) {
        SCOPED_TRACE(command);
        QWidget* form = openedBy(command, main);
        ASSERT_NE(form, nullptr);
        vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);   // &Add
        auto* supplier = form->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(supplier, nullptr);
        // The clerk tabs to the supplier box (the receipt starts at its date).
        for (int i = 0; i < 20 && vqtest::Keyboard::focused() != supplier; ++i)
            vqtest::Keyboard::tab();
        ASSERT_EQ(vqtest::Keyboard::focused(), supplier) << "focus in " << vqtest::Keyboard::focusPath().toStdString();

        vqtest::Keyboard::type(QStringLiteral("SUP9"));
        vqtest::Keyboard::press(Qt::Key_F2);
        cmnform::Ledger* ledger = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<cmnform::Ledger*>(w); l && l->isVisible())
                ledger = l;
        ASSERT_NE(ledger, nullptr);
        EXPECT_EQ(ledger->ACCNO, QStringLiteral("SUP9"));
        ASSERT_EQ(ledger->MSHFlexGrid1->rows(), 2);
        EXPECT_EQ(ledger->MSHFlexGrid1->textMatrix(1, 2).trimmed(), QStringLiteral("250.50"));
        // The ledger is where the clerk's keys go now: Esc closes it.
        EXPECT_EQ(QApplication::activeWindow(), ledger->window());
        QPointer<QWidget> open(ledger);
        vqtest::Keyboard::esc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!open || !open->isVisible());
        delete open.data();
        delete form;
        vqtest::Keyboard::activate(main);
    }
    delete main;
}

} // namespace
