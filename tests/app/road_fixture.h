#pragma once
// The real main window driven by keys on a database the program made
// itself: menu commands by Alt and arrows, masters of the generic master
// form, and the first steps of a new store.
#include "app_fixture.h"

#include "Keyboard.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "startup/first.h"
#include "startup/session_start.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace roadtest {

using vqtest::Keyboard;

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
    // A master of the generic master form: Alt+A, each value typed and
    // left with Enter, Alt+O, E&xit. A refusal named in fixes is answered as
    // a clerk does: the box it leaves focused gets the value, and OK again.
    void addMaster(const QStringList& path, const QStringList& values,
                   const QList<QPair<QString, QString>>& fixes = {})
    {
        command(path);
        key(Qt::Key_A, Qt::AltModifier);
        for (const QString& v : values)
            Keyboard::typeEnter(v);
        script().clearRecords();
        key(Qt::Key_O, Qt::AltModifier);
        for (const auto& [message, value] : fixes)
            if (messages().contains(message)) {
                script().clearRecords();
                Keyboard::type(value);
                key(Qt::Key_O, Qt::AltModifier);
            }
        EXPECT_TRUE(messages().isEmpty()) << path.last().toStdString() << ": " << messages().join(u'|').toStdString();
        key(Qt::Key_X, Qt::AltModifier);
    }
    // The named grid of the shown window named form.
    static ui::FlexGrid* gridOf(const char* form, const char* grid)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(form))
                return w->findChild<ui::FlexGrid*>(QString::fromLatin1(grid));
        return nullptr;
    }
    // The first manager "boss", the login, and the first store CS offered at
    // once with a prefix in every prefix box.
    // start: the session's start on the database open now, or the
    // program's whole start from its connection file (first::Main).
    void openFirstStore(bool (*start)() = first::startSession)
    {
        Keyboard::answerByKeys(script(), QStringLiteral("frmFirstManager"), [] { typeEach({"boss", "s3cret", "s3cret"}); });
        Keyboard::answerByKeys(script(), QStringLiteral("LoginFrm"), [] { typeEach({"boss", "s3cret"}); });
        ASSERT_TRUE(start()) << messages().join(u'|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("select username, role from userrole")), QStringList{QStringLiteral("boss|MANAGER")});
        ASSERT_NE(first::mainWindow(), nullptr);
        QTest::qWait(50);
        ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmStoreMast/txtCode"));
        typeEach({"CS", "Central Store"});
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
        script().clearRecords();
        key(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Store CS is chosen for this session.")});
        EXPECT_EQ(gStoreGroup, QStringLiteral("CS"));
        key(Qt::Key_X, Qt::AltModifier);
    }
    // The masters an item and a receipt need, and the supplier SUP1.
    void addFirstMasters()
    {
        addMaster({QStringLiteral("Master"), QStringLiteral("Unit Master")}, {QStringLiteral("NOS"), QStringLiteral("Numbers")});
        addMaster({QStringLiteral("Master"), QStringLiteral("Item Group Master")},
                  {QStringLiteral("TAB"), QStringLiteral("Tablets"), QStringLiteral("Y"), QStringLiteral("MEDICINE")});
        addMaster({QStringLiteral("Master"), QStringLiteral("Department Master")},
                  {QStringLiteral("PHA"), QStringLiteral("Pharmacy")});
        addMaster({QStringLiteral("Master"), QStringLiteral("Ledger Master")},
                  {QStringLiteral("SUP1"), QStringLiteral("Medi Suppliers"), QString(), QStringLiteral("CREDITOR")},
                  {{QStringLiteral("Opening Balance can only be (D)ebit/(C)redit"), QStringLiteral("C")}});
        addMaster({QStringLiteral("Master"), QStringLiteral("Sale Tax Category")},
                  {QStringLiteral("VAT5"), QStringLiteral("Vat five"), QStringLiteral("5"), QStringLiteral("L"), QString(),
                   QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("N")});
    }
    // A medicine kept by batch and billed to patients: sale rate, purchase
    // rate and MRP as given.
    void addMedicine(const QString& code, const QString& name, const QString& rate, const QString& prate,
                     const QString& mrp)
    {
        command({QStringLiteral("Master"), QStringLiteral("Item Master")});
        key(Qt::Key_A, Qt::AltModifier);
        ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmMediMast/txtCode"));
        for (const QString& v : QStringList{code, name, QStringLiteral("TAB"), QStringLiteral("Y"), rate, prate, mrp,
                                            QStringLiteral("0"), QStringLiteral("NOS"), QStringLiteral("PHA"),
                                            QStringLiteral("Y"), QString(), QStringLiteral("10")})
            Keyboard::typeEnter(v);
        script().clearRecords();
        key(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        key(Qt::Key_X, Qt::AltModifier);
    }
    // A goods receipt from SUP1 of one batch of a medicine, saved; the
    // receipt window stays open.
    void receiveBatch(const char* code, const char* batch, const char* expiry, const char* qty, const char* rate)
    {
        command({QStringLiteral("Transactions"), QStringLiteral("Good Receipt Note")});
        key(Qt::Key_A, Qt::AltModifier);
        ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmGRNdocument/ucGRN1/zuDate1"));
        // Enter from the gate entry date goes into the grid (past the tab bar).
        typeEach({"", "SUP1", "PURC", "V-100", "", "", ""});
        ui::FlexGrid* receipt = gridOf("frmGRNdocument", "MSHFlexGrid1");
        ASSERT_TRUE(inside(receipt)) << Keyboard::focusPath().toStdString();
        // Code, batch, expiry, packets, per packet, quantity, rate.
        typeEach({code, batch, expiry, "1", qty, qty, rate});
        script().clearRecords();
        key(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
    }
    static bool inside(QWidget* w) { return w && (w == Keyboard::focused() || w->isAncestorOf(Keyboard::focused())); }
    static void typeEach(std::initializer_list<const char*> values)
    {
        for (const char* v : values)
            Keyboard::typeEnter(QString::fromLatin1(v));
    }
};


} // namespace roadtest
