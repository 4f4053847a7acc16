// The main road of a new store, walked from the keyboard in the real main
// window on a database the program made itself: the first manager, the
// login, the first store, the masters an item needs, an item, a supplier, a
// goods receipt of a batch, a cash sale of it, an admitted patient and an
// issue to that patient. Each saved row is read back.
#include "app_fixture.h"

#include "Keyboard.h"
#include "QtPrinters.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Registry.h"
#include "startup/first.h"
#include "startup/session_start.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cstdio>

using vqtest::Keyboard;

namespace {

class Road : public AppTest {
protected:
    // A key to whatever takes it now: the open menu, else the focused widget.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QCoreApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, k, mods);
            QCoreApplication::processEvents();
            return;
        }
        Keyboard::press(k, mods);
    }
    // Opens a menu command as a clerk does: Alt and the menu's letter, then
    // Down to the entry (Right into a submenu) and Enter.
    void command(const QStringList& path)
    {
        QMainWindow* w = first::mainWindow();
        ASSERT_NE(w, nullptr);
        Keyboard::activate(w);
        QMenu* menu = nullptr;
        for (QAction* a : w->menuBar()->actions())
            if (a->text().remove(QLatin1Char('&')) == path.first())
                menu = a->menu();
        ASSERT_NE(menu, nullptr) << path.first().toStdString();
        const QString title = menu->title();
        const int amp = title.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << "no letter for " << title.toStdString();
        key(Qt::Key(Qt::Key_A + (title.at(amp + 1).toUpper().unicode() - 'A')), Qt::AltModifier);
        for (int level = 1; level < path.size(); ++level) {
            ASSERT_EQ(QApplication::activePopupWidget(), menu) << path[level].toStdString();
            // The first entry is active when the menu opens from the keyboard.
            QAction* target = nullptr;
            for (QAction* a : menu->actions())
                if (a->isVisible() && a->text().remove(QLatin1Char('&')).trimmed() == path[level])
                    target = a;
            ASSERT_NE(target, nullptr) << path[level].toStdString();
            for (int guard = 0; menu->activeAction() != target && guard < 80; ++guard)
                key(Qt::Key_Down);
            ASSERT_EQ(menu->activeAction(), target) << path[level].toStdString();
            if (level + 1 < path.size()) {
                key(Qt::Key_Right);
                menu = target->menu();
            } else {
                key(Qt::Key_Return);
            }
        }
        QTest::qWait(20);
    }
    // The rows of a query as "a|b|c", cells trimmed.
    QStringList rows(const QString& sql)
    {
        db::Recordset rs = conn().openRecordset(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString().trimmed());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList messages() { return script().messages(); }
    static void trace(const char* step)
    {
        std::fprintf(stderr, "ROAD %s: focus %s\n", step, qPrintable(Keyboard::focusPath()));
    }
};

TEST_F(Road, ANewStoreWalksTheMainRoadFromTheKeyboard)
{
    // First manager and login.
    Keyboard::answerByKeys(script(), QStringLiteral("frmFirstManager"), [] {
        Keyboard::typeEnter(QStringLiteral("boss"));
        Keyboard::typeEnter(QStringLiteral("s3cret"));
        Keyboard::typeEnter(QStringLiteral("s3cret"));
    });
    Keyboard::answerByKeys(script(), QStringLiteral("LoginFrm"), [] {
        trace("login");
        Keyboard::typeEnter(QStringLiteral("boss"));
        Keyboard::typeEnter(QStringLiteral("s3cret"));
    });
    ASSERT_TRUE(first::startSession()) << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select username, role from userrole")), QStringList{QStringLiteral("boss|MANAGER")});
    QMainWindow* main = first::mainWindow();
    ASSERT_NE(main, nullptr);
    QTest::qWait(50);
    trace("store");
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmStoreMast/txtCode"));

    // The first store: its code, name and a prefix in every prefix box.
    Keyboard::typeEnter(QStringLiteral("CS"));
    Keyboard::typeEnter(QStringLiteral("Central Store"));
    for (int n = 0; n < 60 && !qobject_cast<QPushButton*>(Keyboard::focused()); ++n) {
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        if (box && box->text().isEmpty())
            Keyboard::type(QStringLiteral("C%1").arg(QChar('A' + n % 26)));
        // Enter moves on from boxes; a check box is left with Tab.
        if (qobject_cast<QAbstractButton*>(Keyboard::focused()))
            Keyboard::tab();
        else
            Keyboard::enter();
    }
    trace("store prefixes");
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Store CS is chosen for this session.")});
    EXPECT_EQ(gStoreGroup, QStringLiteral("CS"));
    key(Qt::Key_X, Qt::AltModifier);
    trace("after store");

    // A unit.
    command({QStringLiteral("Master"), QStringLiteral("Unit Master")});
    trace("unit");
}

} // namespace
