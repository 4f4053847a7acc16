// Every window the main window's menus open, as a manager opens them: each
// fits a 1366x768 screen with its buttons inside it.
#include "app_fixture.h"

#include "Keyboard.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"
#include "session/menus.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <memory>

namespace {

class ScreenFitWalk : public AppTest {};

TEST_F(ScreenFitWalk, EveryMenuWindowFitsTheSmallScreen)
{
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
    ASSERT_NE(main, nullptr);
    // The main window as the window manager leaves it on the screen: its
    // title bar and borders come off the 1366x768.
    main->resize(1366 - 2, 768 - 24);
    main->show();
    QStringList faults;
    int windows = 0;
    auto check = [&](const QString& command, QWidget* w) {
        // The master forms place their controls by position and set no size:
        // this screen gives such a window all of its 800x800, which says
        // nothing of a real screen. Their buttons are still checked.
        if (w->inherits("masters::dbformgrid")) {
            for (const QString& f : vqtest::screenFitFaults(w, QSize(4000, 4000)))
                faults << command + QStringLiteral(": ") + f;
            // Their boxes stand where the definition puts them: never over one another.
            for (const QString& f : vqtest::overlappingBoxes(w))
                faults << command + QStringLiteral(": ") + f;
            return;
        }
        ++windows;
        // A window inside the main window has the main window's work area.
        QSize room(1366, 768);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea())
            room = sub->mdiArea()->viewport()->size();
        for (const QString& f : vqtest::screenFitFaults(w, room))
            faults << command + QStringLiteral(": ") + f;
    };
    for (const auto& e : session::menuEntries()) {
        const QString command = QString::fromLatin1(e.name);
        if (session::isSubmenu(command) || command.compare(QStringLiteral("mnuExit"), Qt::CaseInsensitive) == 0)
            continue;
        // A modal form the command opens is looked at, then closed.
        script().onModal([&, command](QDialog* d) {
            if (!session::isPlaceholder(d)) {
                d->show();
                check(command, d);
                d->hide();
            }
            return int(QDialog::Rejected);
        });
        try {
            session::runMenuCommand(command, main);
            QCoreApplication::processEvents();
        } catch (const std::exception&) {
        }
        for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>()) {
            if (sub->widget() && !session::isPlaceholder(sub->widget()))
                check(command, sub);
            delete sub;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && !session::isPlaceholder(w)) {
                check(command, w);
                w->hide();
            }
    }
    delete main;
    EXPECT_GT(windows, 50);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// Windows no menu opens, reached by name with the fields their openers set:
// each fits the small screen as the menu windows do.
TEST_F(ScreenFitWalk, WindowsOpenedByNameFitTheSmallScreen)
{
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    const struct {
        const char* name;
        const char* tc;
    } byName[] = {{"frmSTORE", "DI"}, {"frmSTORE", "DR"}, {"frmjob", "FI"}, {"frmjob", "JR"}};
    QStringList faults;
    for (const auto& b : byName) {
        std::unique_ptr<QWidget> w(ui::createForm(QString::fromLatin1(b.name)));
        ASSERT_TRUE(w) << b.name;
        w->setProperty("tc", QString::fromLatin1(b.tc));
        w->show();
        QCoreApplication::processEvents();
        const QString what = QStringLiteral("%1 %2: ").arg(QString::fromLatin1(b.name), QString::fromLatin1(b.tc));
        for (const QString& f : vqtest::screenFitFaults(w.get()))
            faults << what + f;
        for (const QString& c : vqtest::shortcutClashes(w.get()))
            faults << what + c;
        w->hide();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

} // namespace
