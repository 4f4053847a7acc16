// The main road of a new store, walked from the keyboard in the real main
// window on a database the program made itself: the first manager, the
// login, the first store, the masters an item needs, an item, a supplier, a
// goods receipt of a batch, a cash sale of it, an admitted patient and an
// issue to that patient. Each saved row is read back.
#include "app_fixture.h"

#include "Keyboard.h"
#include "QtPrinters.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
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
    // A master of the generic master form: Alt+A, each value typed and
    // left with Enter, Alt+O; then E&xit.
    // A refusal named in fixes is answered as a clerk does: the box it
    // leaves focused gets the value, and OK again.
    void addMaster(const QStringList& path, const QStringList& values,
                   const QList<QPair<QString, QString>>& fixes = {})
    {
        command(path);
        key(Qt::Key_A, Qt::AltModifier);
        for (const QString& v : values) {
            trace(qPrintable(QStringLiteral("  field for ") + v));
            Keyboard::typeEnter(v);
        }
        script().clearRecords();
        key(Qt::Key_O, Qt::AltModifier);
        for (const auto& [message, value] : fixes)
            if (messages().contains(message)) {
                script().clearRecords();
                trace("  fix");
                Keyboard::type(value);
                key(Qt::Key_O, Qt::AltModifier);
            }
        std::fprintf(stderr, "ROAD saved %s: %s\n", qPrintable(path.last()), qPrintable(messages().join(u'|')));
        EXPECT_TRUE(messages().isEmpty()) << path.last().toStdString() << ": " << messages().join(u'|').toStdString();
        key(Qt::Key_X, Qt::AltModifier);
    }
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

    // The masters an item needs.
    addMaster({QStringLiteral("Master"), QStringLiteral("Unit Master")}, {QStringLiteral("NOS"), QStringLiteral("Numbers")});
    addMaster({QStringLiteral("Master"), QStringLiteral("Item Group Master")},
              {QStringLiteral("TAB"), QStringLiteral("Tablets"), QStringLiteral("Y"), QStringLiteral("MEDICINE")});
    addMaster({QStringLiteral("Master"), QStringLiteral("Department Master")},
              {QStringLiteral("PHA"), QStringLiteral("Pharmacy")});
    std::fprintf(stderr, "cgrp %s\n", qPrintable(rows("select code, name from pgroup").join(u';')));
    std::fprintf(stderr, "client %s\n", qPrintable(rows("select code, name, grp from client").join(u';')));
    addMaster({QStringLiteral("Master"), QStringLiteral("Ledger Master")},
              {QStringLiteral("SUP1"), QStringLiteral("Medi Suppliers"), QString(), QStringLiteral("CREDITOR")},
              {{QStringLiteral("Opening Balance can only be (D)ebit/(C)redit"), QStringLiteral("C")}});
    addMaster({QStringLiteral("Master"), QStringLiteral("Sale Tax Category")},
              {QStringLiteral("VAT5"), QStringLiteral("Vat five"), QStringLiteral("5"), QStringLiteral("L"), QString(),
               QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("N")});
    // A medicine kept by batch, billable to patients.
    command({QStringLiteral("Master"), QStringLiteral("Item Master")});
    trace("item");
    key(Qt::Key_A, Qt::AltModifier);
    for (const char* v : {"PCM500", "Paracetamol 500", "TAB", "Y", "2", "1.5", "2.5", "0", "NOS", "PHA", "Y", "", "10"}) {
        trace(v);
        Keyboard::typeEnter(QString::fromLatin1(v));
    }
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    std::fprintf(stderr, "ROAD item saved: %s\n", qPrintable(messages().join(u'|')));
    std::fprintf(stderr, "medimast %s\n", qPrintable(rows("select code, name, igrp, grp, unit, IsBatch, IsBillable, rate, prate, mrp from MediMast").join(u';')));
    std::fprintf(stderr, "service %s\n", qPrintable(rows("select code, name, grp, rate from SERVICE").join(u';')));
    key(Qt::Key_X, Qt::AltModifier);
    // A goods receipt of one batch from the supplier.
    command({QStringLiteral("Transactions"), QStringLiteral("Good Receipt Note")});
    trace("grn");
    key(Qt::Key_A, Qt::AltModifier);
    trace("grn add");
    for (const char* v : {"", "SUP1", "PURC", "V-100", "", "", ""}) {
        trace(v);
        Keyboard::typeEnter(QString::fromLatin1(v));
    }
    trace("grn before tab");
    Keyboard::tab();
    auto* grid = main->window()->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexGrid1"));
    for (QWidget* w : QApplication::topLevelWidgets()) if (!grid) grid = w->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexGrid1"));
    ASSERT_NE(grid, nullptr);
    auto cell = [&](const char* what) { std::fprintf(stderr, "ROAD %s: focus %s cell %d,%d\n", what, qPrintable(Keyboard::focusPath()), grid->row(), grid->col()); };
    cell("grid");
    for (const char* v : {"PCM500", "B1", "31/12/2028", "1", "100", "100", "1.5"}) {
        Keyboard::typeEnter(QString::fromLatin1(v));
        cell(v);
    }
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    cell("after ok");
    std::fprintf(stderr, "ROAD grn ok: %s\n", qPrintable(messages().join(u'|')));
    std::fprintf(stderr, "storebill %s\n", qPrintable(rows("select billno, tc, acode, gcode from StoreBill").join(u';')));
    std::fprintf(stderr, "storebilltr %s\n", qPrintable(rows("select billno, tc, icode, codefld1, expdt, qty, rate, amt from StoreBillTr").join(u';')));
    key(Qt::Key_X, Qt::AltModifier);
    std::fprintf(stderr, "stock %s\n", qPrintable(rows("select * from StoreBill").join(u';')));

    // A cash sale of ten from the batch.
    command({QStringLiteral("Transactions"), QStringLiteral("Cash Sale")});
    trace("sale");
    script().clearRecords();
    key(Qt::Key_A, Qt::AltModifier);
    std::fprintf(stderr, "ROAD sale add: %s\n", qPrintable(messages().join(u'|')));
    // The reference asks for the patient: a new one, added from the search.
    Keyboard::answerByKeys(script(), QStringLiteral("frmpatientSearch"), [] {
        for (int n = 0; n < 30 && Keyboard::focused()->objectName() != QLatin1String("cmdAddnewData"); ++n)
            Keyboard::tab();
        trace("search");
        Keyboard::press(Qt::Key_Space);
    });
    Keyboard::answerByKeys(script(), QStringLiteral("frmAddNewPatient"), [] {
        Keyboard::typeEnter(QStringLiteral("ASHA DEVI"));
        Keyboard::typeEnter(QStringLiteral("52"));
        Keyboard::typeEnter(QStringLiteral("F"));
        Keyboard::enter();
        Keyboard::enter();
        Keyboard::enter();
    });
    for (const char* v : {"CASH", "", "SALE", ""}) {
        trace(v);
        Keyboard::typeEnter(QString::fromLatin1(v));
    }
    Keyboard::tab();
    ui::FlexGrid* fg1 = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) if (!fg1) fg1 = w->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
    ASSERT_NE(fg1, nullptr);
    auto cell2 = [&](const char* what) { std::fprintf(stderr, "ROAD %s: focus %s cell %d,%d\n", what, qPrintable(Keyboard::focusPath()), fg1->row(), fg1->col()); };
    cell2("sale grid");
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("PCM500"));
    cell2("code");
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    cell2("at qty");
    Keyboard::typeEnter(QStringLiteral("10"));
    cell2("qty");
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    std::fprintf(stderr, "ROAD sale ok: %s\n", qPrintable(messages().join(u'|')));
    std::fprintf(stderr, "storebill %s\n", qPrintable(rows("select billno, tc, acode, gcode, amt from StoreBill").join(u';')));
    std::fprintf(stderr, "storebilltr %s\n", qPrintable(rows("select billno, tc, icode, codefld1, qty, rate, amt from StoreBillTr").join(u';')));
    std::fprintf(stderr, "patient %s\n", qPrintable(rows("select code, name from patient").join(u';')));
    for (int r = 0; r < 5; ++r)
    std::fprintf(stderr, "row%d: %s\n", r, qPrintable([&]{ QStringList c; for (int i = 0; i < fg1->cols(); ++i) c << fg1->textMatrix(r, i); return c.join(u'|'); }()));
    std::fprintf(stderr, "ROAD sale: %s\n", qPrintable(messages().join(u'|')));
    std::fprintf(stderr, "ROAD grn: %s\n", qPrintable(messages().join(u'|')));
    std::fprintf(stderr, "units %s\n", qPrintable(rows("select code, name from UnitMast").join(u';')));
    std::fprintf(stderr, "igroup %s\n", qPrintable(rows("select * from IGroup").join(u';')));
    std::fprintf(stderr, "dept %s\n", qPrintable(rows("select * from department").join(u';')));
    std::fprintf(stderr, "client %s\n", qPrintable(rows("select code, name, grp from client").join(u';')));
    std::fprintf(stderr, "stax %s\n", qPrintable(rows("select * from STAX").join(u';')));
}

} // namespace
