/*
 * Gives each test its own database rows, registry entries and windows, and removes the windows and
 * registrations again afterwards. A test adds its rows, sets the session globals with login, and
 * only then calls openMain, so that the main window is built from that state. SetUp remembers the
 * top-level widgets that already exist; whatever is not in that set counts as opened by the test,
 * both when windows are listed and when they are deleted.
 */
#pragma once
// Fixture of the main-window, menu, launcher and rights tests: a fresh
// program folder and database as gDbConnection, scripted dialogs, the
// session's forms registered, and every window a test opened closed again.
#include "../common/db_fixture.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/tablebuilder.h"

#include "session/MDIForm1.h"
#include "session/register.h"

#include "platform/db/Connection.h"
#include "platform/ui/Registry.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace menutest {

// A file that cannot be opened and an empty one both give an empty string, so a caller that needs
// the file must check for that.
inline QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A screen registered by a test: a plain widget or a dialog named after it.
class FakeScreen : public QWidget {
public:
    explicit FakeScreen(const QString& name, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(name);
        setWindowTitle(name);
    }
    int tabs = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Tab)
            ++tabs;
        QWidget::keyPressEvent(e);
    }
    // Qt offers Tab to this function first and calls keyPressEvent only if it returns false;
    // returning true would leave tabs at 0.
    bool focusNextPrevChild(bool) override { return false; }
};

class SessionTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gQueryLogFile = QStringLiteral("query.txt");
        session::registerForms();
        // The handler captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        session::setExitHandler([this] { ++exits; });
        for (QWidget* w : QApplication::topLevelWidgets())
            m_before.insert(w);
        common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name char(40) null")},
                                   QStringLiteral("StoreMenuItem"));
        common::createOrAlterTable({QStringLiteral("code,code varchar(10) not null"),
                                    QStringLiteral("name,name varchar(50) null"),
                                    QStringLiteral("ShowCashSale,ShowCashSale float null"),
                                    QStringLiteral("PO,PO varchar(10) null")},
                                   QStringLiteral("VqStore"));
    }
    // A derived fixture that owns a form must release it before calling this, as closeNewWindows
    // deletes every new top-level window and the owner would delete it a second time.
    void TearDown() override
    {
        for (const QString& name : m_registered)
            ui::formRegistry().remove(name);
        for (const QString& name : m_callbacks)
            ui::callbackRegistry().remove(name);
        closeNewWindows();
        session::setExitHandler({});
        DatabaseTest::TearDown();
    }

    void exec(const QString& sql) { vqtest::fixture(*gDbConnection)->execute(sql); }
    // Only code has its quotes doubled, so O'K is stored as O'K. cashSale goes in unquoted, which
    // lets a test pass null as well as 0 or 1.
    void addStore(const QString& code, const QString& name, const QString& cashSale)
    {
        exec(QStringLiteral("insert into VqStore (code, name, ShowCashSale) values ('%1', '%2', %3)")
                 .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''")), name, cashSale));
    }
    // The user is put into the SQL as it stands: a caller writes o''brien to store o'brien.
    void hideFor(const QString& user, const QStringList& names)
    {
        for (const QString& n : names)
            exec(QStringLiteral("insert into StoreMenuItem (code, name) values ('%1', '%2')").arg(user, n));
    }
    void login(const QString& user, const QString& role, const QString& store)
    {
        gUserName = user;
        gUserRole = role;
        gStoreGroup = store;
    }
    // The main window as the start makes it: through the registry, loaded.
    MDIForm1* openMain()
    {
        auto* w = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
        w->show();
        return w;
    }
    // Registers a fake screen under name for this test.
    void registerFake(const QString& name)
    {
        m_registered << name;
        // The name is captured by value because the factory runs after this call has returned.
        ui::formRegistry().add(name, [name](QWidget* parent) -> QWidget* { return new FakeScreen(name, parent); });
    }
    void registerCallback(const QString& name, ui::Callback fn)
    {
        m_callbacks << name;
        ui::callbackRegistry().add(name, std::move(fn));
    }

    // Every window opened since the test began: top-level windows and the
    // main window's child windows.
    QList<QWidget*> newWindows() const
    {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (m_before.contains(w) || !w->isVisible() || qobject_cast<QMenu*>(w))
                continue;
            // The main window itself is never listed; the forms inside its child windows stand in
            // for it. With frmSumm open in it and one visible dialog beside it, the result has two
            // entries.
            if (auto* mw = qobject_cast<QMainWindow*>(w)) {
                if (auto* mdi = mw->findChild<QMdiArea*>())
                    for (QMdiSubWindow* sub : mdi->subWindowList())
                        if (sub->widget())
                            out << sub->widget();
                continue;
            }
            out << w;
        }
        return out;
    }
    QStringList newWindowNames() const
    {
        QStringList names;
        for (QWidget* w : newWindows())
            names << w->objectName();
        return names;
    }
    // Closes the windows a command opened, leaving the main window.
    void closeScreens()
    {
        // Victims are gathered before anything is deleted, and hidden windows are included, unlike
        // in newWindows. Deleting one window can destroy another that it owns; the QPointer then
        // turns null and its delete does nothing.
        QList<QPointer<QWidget>> victims;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (m_before.contains(w) || qobject_cast<QMenu*>(w))
                continue;
            if (auto* mw = qobject_cast<QMainWindow*>(w)) {
                if (auto* mdi = mw->findChild<QMdiArea*>())
                    for (QMdiSubWindow* sub : mdi->subWindowList())
                        victims << sub;
                continue;
            }
            victims << w;
        }
        for (const auto& v : victims)
            delete v.data();
    }
    void closeNewWindows()
    {
        // Child windows go first, while their main window still exists; the second pass then takes
        // the main windows that closeScreens leaves.
        closeScreens();
        QList<QPointer<QWidget>> victims;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!m_before.contains(w) && !qobject_cast<QMenu*>(w))
                victims << w;
        for (const auto& v : victims)
            delete v.data();
    }

    int exits = 0;

private:
    // Used only to compare addresses, never dereferenced, so an entry may outlive its widget.
    QSet<QWidget*> m_before;
    QStringList m_registered;
    QStringList m_callbacks;
};

} // namespace menutest
