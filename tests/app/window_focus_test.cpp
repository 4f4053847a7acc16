// Windows the menus open as windows of their own take the first typed key:
// they are the active window and the focus is in their first field.
#include "app_fixture.h"

#include "Keyboard.h"
#include "session/menus.h"

#include <QLineEdit>

namespace {

class WindowFocusTest : public AppTest {};

TEST_F(WindowFocusTest, MenuWindowsTakeTheFirstTypedKey)
{
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
    ASSERT_NE(main, nullptr);
    main->resize(1366, 768);
    vqtest::Keyboard::activate(main);
    // Sale register, purchase register, goods receipt.
    for (const char* command : {"mnusalereg", "mnupurreg", "mnupurchase"}) {
        SCOPED_TRACE(command);
        session::runMenuCommand(QString::fromLatin1(command), main);
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && !w->inherits("QMenu"))
                window = w;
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

} // namespace
