// Every window the main window's menus open, as a manager opens them: each
// fits a 1366x768 screen with its buttons inside it, and the same screen
// scaled by 1.5 (911x512 to the program).
#include "app_fixture.h"

#include "Keyboard.h"
#include "ScaledScreen.h"
#include "platform/ui/AltLetters.h"
#include "platform/ui/Registry.h"
#include "reports/PagePrinter.h"
#include "session/launchers.h"
#include "session/menus.h"
#include "documents/storedocs/frmStoreDoc.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <memory>

namespace {

// The screen the windows are checked on: the offscreen platform's made-up
// 800x800 stands for 1366x768; a configured one is taken as it is.
QSize deskScreen()
{
    const QSize s = QGuiApplication::primaryScreen()->availableGeometry().size();
    return s == QSize(800, 800) ? QSize(1366, 768) : s;
}

using vqtest::onTheScaledScreen;

class ScreenFitWalk : public AppTest {
protected:
    // Logs in a manager of store CS, opens the main window as the window
    // manager leaves it on the screen and runs every menu command,
    // handing each window it opens to look (a modal one while it is shown).
    // With topMenu given, only the commands under that menu bar entry.
    void walkMenuWindows(const std::function<void(const QString& command, QWidget* w)>& look,
                         const QString& topMenu = QString())
    {
        gUserName = QStringLiteral("BOSS");
        gUserRole = QStringLiteral("MANAGER");
        gStoreGroup = QStringLiteral("CS");
        if (conn().scalar(QStringLiteral("select count(*) from VqStore where code = 'CS'")).toInt() == 0)
            conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
        main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
        ASSERT_NE(main, nullptr);
        main->resize(deskScreen() - QSize(2, 24));
        main->show();
        QString under;
        for (const auto& e : session::menuEntries()) {
            const QString command = QString::fromLatin1(e.name);
            if (e.depth == 0)
                under = command;
            if (!topMenu.isEmpty() && under.compare(topMenu, Qt::CaseInsensitive) != 0)
                continue;
            if (session::isSubmenu(command) || command.compare(QStringLiteral("mnuExit"), Qt::CaseInsensitive) == 0)
                continue;
            // A modal form the command opens is looked at, then closed.
            script().onModal([&, command](QDialog* d) {
                if (!session::isPlaceholder(d)) {
                    QPointer<QDialog> shown(d);
                    d->show();
                    look(command, d);
                    if (shown)
                        shown->hide();
                }
                return int(QDialog::Rejected);
            });
            try {
                session::runMenuCommand(command, main);
                QCoreApplication::processEvents();
            } catch (const std::exception&) {
            }
            // A window the look closes may be gone after it.
            for (QPointer<QMdiSubWindow> sub : main->findChildren<QMdiSubWindow*>()) {
                if (sub->widget() && !session::isPlaceholder(sub->widget()))
                    look(command, sub);
                delete sub.data();
            }
            QList<QPointer<QWidget>> tops;
            for (QWidget* w : QApplication::topLevelWidgets())
                tops << w;
            for (const QPointer<QWidget>& w : tops)
                if (w && w != main && w->isVisible() && !session::isPlaceholder(w)) {
                    look(command, w);
                    if (w)
                        w->hide();
                }
        }
    }
    // Every menu window fits the screen, its buttons inside it.
    void checkEveryMenuWindowFits()
    {
        QStringList faults;
        int windows = 0;
        walkMenuWindows([&](const QString& command, QWidget* w) {
            // The master forms place their controls by position and set no size:
            // the offscreen screen gives such a window all of its room, which
            // says nothing of a real screen. Their buttons are still checked.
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
            QSize room = deskScreen();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea())
                room = sub->mdiArea()->viewport()->size();
            for (const QString& f : vqtest::screenFitFaults(w, room))
                faults << command + QStringLiteral(": ") + f;
        });
        EXPECT_GT(windows, 50);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
    }
    void TearDown() override
    {
        delete main.data();
        AppTest::TearDown();
    }
    QPointer<MDIForm1> main;
};

TEST_F(ScreenFitWalk, EveryMenuWindowFitsTheSmallScreen)
{
    checkEveryMenuWindowFits();
}

// The same on a 1366x768 screen scaled by 1.5 (911x512 to the program).
TEST_F(ScreenFitWalk, EveryMenuWindowFitsA1366x768ScreenAtOneAndAHalf)
{
    if (!onTheScaledScreen("ScreenFitWalk.EveryMenuWindowFitsA1366x768ScreenAtOneAndAHalf"))
        return;
    ASSERT_LT(deskScreen().height(), 600) << "the screen is " << deskScreen().width() << "x" << deskScreen().height();
    checkEveryMenuWindowFits();
}

// Issue to Department and Receive from Department from the menu on a
// 1366x768 screen scaled by 1.5: each is shown at the size it keeps, inside
// the screen with its title bar on it, so the window manager places the
// window as it stays (one that grew once placed lost its title bar).
TEST_F(ScreenFitWalk, DepartmentWindowsOpenAtTheirFinalSizeAtOneAndAHalf)
{
    if (!onTheScaledScreen("ScreenFitWalk.DepartmentWindowsOpenAtTheirFinalSizeAtOneAndAHalf"))
        return;
    ASSERT_LT(deskScreen().height(), 600);
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    if (conn().scalar(QStringLiteral("select count(*) from VqStore where code = 'CS'")).toInt() == 0)
        conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
    ASSERT_NE(main, nullptr);
    main->resize(deskScreen() - QSize(2, 24));
    main->show();
    QCoreApplication::processEvents();
    for (const char* command : {"mnuissuedept", "mnurecdept"}) {
        SCOPED_TRACE(command);
        session::runMenuCommand(QString::fromLatin1(command), main);
        storedocs::frmStoreDoc* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<storedocs::frmStoreDoc*>(w); d && d->isVisible())
                f = d;
        ASSERT_NE(f, nullptr);
        // As show() hands the window over to be placed.
        const QRect placed = f->geometry();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f->geometry().size(), placed.size());
        QRect frame = f->frameGeometry();
        if (frame == f->geometry())
            frame = frame.marginsAdded(QMargins(1, 20, 1, 4));
        EXPECT_GE(frame.top(), 0);
        EXPECT_TRUE(QRect(QPoint(0, 0), deskScreen()).contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        delete f;
    }
}

// A name of 40 characters, as long as item names are kept.
const QString kLongName = QStringLiteral("PARACETAMOL CAFFEINE AND CODEINE 500 MGS");

// Saves a document of one line of the long-named item LONG40 in a store
// document window as a clerk does: Alt+A, the party, Tab on into the grid,
// the code and a quantity, Alt+O. Returns what the window said.
QStringList saveLongNamedLine(storedocs::frmStoreDoc* f, ui::ScriptedDialogs& script)
{
    using vqtest::Keyboard;
    Keyboard::activate(f);
    script.clearRecords();
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    if (!f->isEntryMode())
        return script.messages() << QStringLiteral("no entry");
    // The party: a code of the kind's party table other than the store itself.
    const QString party = gDbConnection
                              ->scalar(QStringLiteral("select min(code) from ") + f->kind().partyTable
                                           + QStringLiteral(" where code <> ?"),
                                       {gStoreGroup})
                              .toString();
    for (int n = 0; n < 10 && Keyboard::focused() && Keyboard::focused()->objectName() != f->kind().partyField; ++n)
        Keyboard::tab();
    Keyboard::type(party);
    QWidget* body = f->grid()->view();
    for (int n = 0; n < 12 && Keyboard::focused() != body && !body->isAncestorOf(Keyboard::focused()); ++n)
        Keyboard::tab();
    if (Keyboard::focused() != body)
        return script.messages() << QStringLiteral("grid not reached: ") + Keyboard::focusPath();
    f->grid()->setRowCol(1, storedocs::frmStoreDoc::cCode);
    Keyboard::typeEnter(QStringLiteral("LONG40"));
    f->grid()->setRowCol(1, storedocs::frmStoreDoc::cQty);
    Keyboard::typeEnter(QStringLiteral("1"));
    // The line's item shown below the grid, as the clerk moves onto it.
    f->grid()->setRowCol(1, storedocs::frmStoreDoc::cCode);
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    QCoreApplication::processEvents();
    return script.messages();
}

// Every window of the Transactions menu on a 1366x768 screen scaled by 1.5
// (911x512 to the program), after a document of an item with a 40-character
// name is saved in it where it saves one: it fits the screen and stands on
// it, its buttons inside. A window that grows after it opens stays on the
// screen.
TEST_F(ScreenFitWalk, TransactionsWindowsFitAtOneAndAHalfAfterALongItemNameIsSaved)
{
    if (!onTheScaledScreen("ScreenFitWalk.TransactionsWindowsFitAtOneAndAHalfAfterALongItemNameIsSaved"))
        return;
    ASSERT_LT(deskScreen().height(), 600);
    // The store with a number prefix for each of its document kinds.
    conn().execute(QStringLiteral("insert into VqStore (code, name, DI, DR, JI, JR, RS) "
                                  "values ('CS', 'Central Store', 'CDI', 'CDR', 'CJI', 'CJR', 'CRS')"));
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('S2', 'Ward Store')"));
    conn().execute(QStringLiteral("insert into department (code, name) values ('PHA', 'Pharmacy')"));
    conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, rate, prate) "
                                  "values ('LONG40', ?, 'G1', 'NOS', 0, 2, 1.5)"),
                   {kLongName});
    // Stock of it received in CS, written around the windows.
    vqtest::fixture(conn())->execute(
        QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, gcode, "
                       "storedate, amtaftertax, taxp) values ('G1', 'PU', 'R', 1, 'LONG40', '', ?, 100, 1.5, 150, "
                       "'CS', ?, 150, 0)"),
        {conn().toBindValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
         conn().toBindValue(QDateTime(QDate::currentDate().addDays(-10), QTime(9, 0)))});
    QStringList faults;
    QStringList saved;
    int windows = 0;
    walkMenuWindows(
        [&](const QString& command, QWidget* w) {
            ++windows;
            auto* doc = qobject_cast<storedocs::frmStoreDoc*>(w);
            if (!doc)
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                    doc = qobject_cast<storedocs::frmStoreDoc*>(sub->widget());
            if (doc) {
                const QStringList said = saveLongNamedLine(doc, script());
                if (said == QStringList{QStringLiteral("Entries saved")})
                    saved << doc->kind().tc;
                else
                    faults << command + QStringLiteral(": not saved: ") + said.join(u'|');
                QCoreApplication::processEvents();
            }
            QSize room = deskScreen();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea())
                room = sub->mdiArea()->viewport()->size();
            for (const QString& f : vqtest::screenFitFaults(w, room))
                faults << command + QStringLiteral(": ") + f;
        },
        QStringLiteral("mnutransaction"));
    EXPECT_GT(windows, 20);
    // Issue to Department and Issued to Job Work at the least.
    EXPECT_TRUE(saved.contains(QStringLiteral("DI")) && saved.contains(QStringLiteral("FI"))) << saved.join(u',').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// The Stock in Hand window on a 1366x768 screen scaled by 1.5 (911x512 to
// the program): it shrinks to the main window's room and its contents scroll,
// every button inside. Run again in a child on an offscreen screen of that
// size and scale.
TEST_F(ScreenFitWalk, TheStockInHandWindowFitsA1366x768ScreenAtOneAndAHalf)
{
    if (!onTheScaledScreen("ScreenFitWalk.TheStockInHandWindowFitsA1366x768ScreenAtOneAndAHalf"))
        return;
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_LT(screen.height(), 600) << "the screen is " << screen.width() << "x" << screen.height();
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
    ASSERT_NE(main, nullptr);
    main->resize(screen - QSize(2, 24));
    main->show();
    session::runMenuCommand(QStringLiteral("mnustockinhand"), main);
    QCoreApplication::processEvents();
    QWidget* window = nullptr;
    QSize room = screen;
    for (QMdiSubWindow* sub : main->findChildren<QMdiSubWindow*>())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmstockinhand")) {
            window = sub;
            room = sub->mdiArea()->viewport()->size();
        }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!window && w->objectName() == QLatin1String("frmstockinhand") && w->isVisible())
            window = w;
    ASSERT_TRUE(window) << "the Stock in Hand window did not open";
    QCoreApplication::processEvents();
    // The print frame (Output, Print, Close) as it shows after Show.
    if (auto* frame = window->findChild<QWidget*>(QStringLiteral("PrintFrame1")))
        frame->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(vqtest::screenFitFaults(window, room), QStringList());
    delete window;
}

// The key-hint line of a receipt window as it stands: every word of it
// inside the window and not cut at its right edge.
QStringList cutKeyHints(QWidget* window)
{
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("lblKeys"))) {
        if (!l->isVisibleTo(window))
            continue;
        const QRect r(l->mapTo(window, QPoint(0, 0)), l->size());
        const QRect inside(QPoint(0, 0), window->size());
        // On the screen too, and inside the main window's work area when the window is in it.
        QRect seen(l->mapToGlobal(QPoint(0, 0)), l->size());
        QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
            room = QRect(sub->mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)), sub->mdiArea()->viewport()->size());
        const int width = l->contentsRect().width() - 2 * l->margin() - 2 * l->indent();
        const bool fits = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                        : l->fontMetrics().horizontalAdvance(l->text()) <= width;
        if (!fits || !inside.contains(r) || !room.contains(seen))
            out << QStringLiteral("%1: \"%2\" in %3x%4 at %5,%6 on the screen (room %7,%8 %9x%10)")
                       .arg(window->objectName(), l->text())
                       .arg(l->width())
                       .arg(l->height())
                       .arg(seen.x())
                       .arg(seen.y())
                       .arg(room.x())
                       .arg(room.y())
                       .arg(room.width())
                       .arg(room.height());
    }
    return out;
}

// The receipt windows on a 1366x768 screen scaled by 1.5 (911x512 to the
// program), in entry after Alt+A as the clerk starts one: their key-hint
// line reads whole.
TEST_F(ScreenFitWalk, ReceiptKeyHintsReadWholeAt1366x768AtOneAndAHalf)
{
    if (!onTheScaledScreen("ScreenFitWalk.ReceiptKeyHintsReadWholeAt1366x768AtOneAndAHalf"))
        return;
    ASSERT_LT(deskScreen().height(), 600);
    QStringList faults;
    QSet<QString> seen;
    walkMenuWindows([&](const QString& command, QWidget* w) {
        if (!w->findChild<QLabel*>(QStringLiteral("lblKeys")))
            return;
        seen << command;
        vqtest::Keyboard::activate(w);
        vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
        // Offscreen no window manager frames the window (a pixel at most): it
        // gets the room a frame leaves it (as measured under openbox), as on
        // the desk, and must fit in it.
        const QSize framed = deskScreen() - QSize(2, 24);
        const bool unframed = w->isWindow() && w->frameGeometry().height() - w->geometry().height() < 10;
        if (unframed)
            w->resize(w->size().boundedTo(framed));
        QCoreApplication::processEvents();
        if (unframed && w->height() > framed.height())
            faults << command + QStringLiteral(": %1 keeps %2 px of height, a framed window on the screen has %3")
                                    .arg(w->objectName())
                                    .arg(w->height())
                                    .arg(framed.height());
        for (const QString& f : cutKeyHints(w))
            faults << command + QStringLiteral(": ") + f;
    });
    for (const char* c : {"mnupurchase", "pr", "mnubillpurchase"})
        EXPECT_TRUE(seen.contains(QLatin1String(c))) << c << " opened no window with key hints";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// Every button and menu entry a clerk uses answers to an Alt letter of its
// own in its window, except these (window object name, caption):
const struct {
    const char* window;
    const char* caption;
    const char* why;
} kNoAltLetter[] = {
    {"Bills", ">", "moves the chosen lines across: no letter in its caption, reached by Tab"},
    {"Bills", "<", "moves the chosen lines back: no letter in its caption, reached by Tab"},
    {"frmSapuOr", ">", "moves the chosen lines across: no letter in its caption, reached by Tab"},
    {"frmSapuOr", "<", "moves the chosen lines back: no letter in its caption, reached by Tab"},
    {"repwin", "F9: PDF", "answers to the F9 its caption names"},
    {"repwin", "F11:Email", "answers to the F11 its caption names"},
};

// Menus with more entries than their captions have letters free: an entry
// shares its letter with another, the letter moves between them and Enter
// takes the one shown.
const char* const kSharedLetterMenus[] = {"menu bar > &Transactions", "menu bar > &Reports",
                                          "menu bar > &Utilities > &Bill Setup"};

bool allowedWithoutLetter(const QString& window, const QString& fault)
{
    for (const auto& e : kNoAltLetter)
        if (window == QLatin1String(e.window) && fault.endsWith(QStringLiteral("\"%1\"").arg(QString::fromLatin1(e.caption))))
            return true;
    return false;
}

bool sharedLetterAllowed(const QString& fault)
{
    // "menu: X: entry, entry": a shared letter, not an entry without one.
    static const QRegularExpression shared(QStringLiteral("^(.*): [A-Z0-9]: .*, .*$"));
    const auto m = shared.match(fault);
    if (!m.hasMatch())
        return false;
    for (const char* menu : kSharedLetterMenus)
        if (m.captured(1) == QLatin1String(menu))
            return true;
    return false;
}

// Shown text boxes lying over a shown caption of the same window (a box left
// out of the layout stands at the top left, over the first caption).
QStringList boxesOverCaptions(QWidget* window)
{
    QStringList out;
    auto rectOf = [window](QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(window) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())
            || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisibleTo(window) && !l->text().trimmed().isEmpty() && rectOf(e).intersects(rectOf(l)))
                out << e->objectName() + QStringLiteral(" over \"") + l->text() + u'"';
    }
    return out;
}

TEST_F(ScreenFitWalk, NoBoxLiesOverACaption)
{
    QStringList faults;
    walkMenuWindows([&](const QString& command, QWidget* w) {
        if (w->inherits("masters::dbformgrid"))
            return;   // placed by their definitions; the overlap walk above checks them
        for (const QString& f : boxesOverCaptions(w))
            faults << command + QStringLiteral(": ") + f;
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

TEST_F(ScreenFitWalk, EveryButtonAndMenuEntryHasAnAltLetterOfItsOwn)
{
    QStringList faults;
    walkMenuWindows([&](const QString& command, QWidget* w) {
        QWidget* form = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->widget())
            form = sub->widget();
        for (const QString& f : vqtest::shortcutClashes(w))
            faults << command + QStringLiteral(" (") + form->objectName() + QStringLiteral("): ") + f;
        for (const QString& f : vqtest::buttonsWithoutAltLetter(w))
            if (!allowedWithoutLetter(form->objectName(), f))
                faults << command + QStringLiteral(" (") + form->objectName() + QStringLiteral("): no letter: ") + f;
    });
    ASSERT_TRUE(main);
    for (const QString& f : vqtest::menuLetterFaults(main->menuBar()))
        if (!sharedLetterAllowed(f))
            faults << f;
    // Master > Exit answers to E.
    QAction* exit = main->findChild<QAction*>(QStringLiteral("mnuexit1"));
    ASSERT_TRUE(exit);
    EXPECT_EQ(ui::altLetterOf(exit->text()), QChar(u'E')) << exit->text().toStdString();
    // A bill's preview (the report window) and its draft preview, which no
    // menu opens: the preview is opened as a bill's is, the draft preview by
    // its Alt letter.
    std::unique_ptr<reports::PagePrinter> printer = reports::createReportWindow();
    ASSERT_TRUE(dynamic_cast<QWidget*>(printer.get()));
    printer->PRINHEADER = false;
    printer->startReport(false);
    printer->printline(QStringLiteral("CASH BILL"));
    printer->endrepo();
    // The window is its own from here: its Exit closes and deletes it.
    QPointer<QWidget> preview = dynamic_cast<QWidget*>(printer.release());
    QCoreApplication::processEvents();
    auto letters = [&faults](QWidget* w) {
        for (const QString& f : vqtest::shortcutClashes(w))
            faults << w->objectName() + QStringLiteral(": ") + f;
        for (const QString& f : vqtest::buttonsWithoutAltLetter(w))
            if (!allowedWithoutLetter(w->objectName(), f))
                faults << w->objectName() + QStringLiteral(": no letter: ") + f;
    };
    letters(preview);
    bool drafted = false;
    vqtest::Keyboard::answerByKeysOn(script(), QStringLiteral("frmDosEDit"), [&](QDialog* d) {
        drafted = true;
        letters(d);
        vqtest::Keyboard::press(Qt::Key_E, Qt::AltModifier);
    });
    vqtest::Keyboard::activate(preview);
    vqtest::Keyboard::press(Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(drafted);
    // Alt+E is the preview's Exit: it closes.
    vqtest::Keyboard::activate(preview);
    vqtest::Keyboard::press(Qt::Key_E, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!preview || !preview->isVisible());
    delete preview.data();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << "\n" << faults.join(QStringLiteral("\n")).toStdString();
}

// A bill's preview (the report window) as a cash bill opens it: the window
// is its own from here, its Exit closes and deletes it.
QPointer<QWidget> openBillPreview()
{
    std::unique_ptr<reports::PagePrinter> printer = reports::createReportWindow();
    if (!dynamic_cast<QWidget*>(printer.get()))
        return nullptr;
    printer->PRINHEADER = false;
    printer->startReport(false);
    printer->printline(QStringLiteral("CASH BILL"));
    printer->endrepo();
    QPointer<QWidget> preview = dynamic_cast<QWidget*>(printer.release());
    QCoreApplication::processEvents();
    return preview;
}

// The shown, enabled push buttons of window captioned Exit or Close.
QList<QPushButton*> exitButtons(QWidget* window)
{
    QList<QPushButton*> out;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisibleTo(window) && b->isEnabled() && ui::isExitCaption(b->text()))
            out << b;
    return out;
}

// Shown controls of window other than an Exit or Close button that answer
// Alt+X, as "objectName \"caption\"".
QStringList othersAnsweringX(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        const QString text = ui::letterCaptionOf(w);
        if (ui::altLetterOf(text) == QChar(u'X') && !(qobject_cast<QPushButton*>(w) && ui::isExitCaption(text)))
            out << QStringLiteral("%1 \"%2\"").arg(w->objectName(), text);
    }
    return out;
}

// Presses Alt+X in window (an MDI child made the active one) with the focus
// where the window puts it; true when the window closed.
bool closesByAltX(QWidget* window, QWidget* main)
{
    QPointer<QWidget> outer(window);
    QPointer<QWidget> form(window);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea()) {
        form = sub->widget();
        vqtest::Keyboard::activate(main);
        sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        vqtest::Keyboard::activate(window);
    }
    QWidget* focus = vqtest::Keyboard::focused();
    if (!focus || !window->isAncestorOf(focus))
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            if (window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    vqtest::Keyboard::press(Qt::Key_X, Qt::AltModifier);
    QCoreApplication::processEvents();
    // A menu of the main window opened by the key is put away.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    return !outer || !outer->isVisible() || !form || !form->isVisible();
}

// Every window the menus open, a bill's preview and its draft preview: Alt+X
// closes each that has an Exit or Close button, and no other control of such
// a window answers X.
TEST_F(ScreenFitWalk, AltXClosesEveryWindowWithAnExit)
{
    QStringList faults;
    int closable = 0;
    auto check = [&](const QString& what, QWidget* w) {
        QWidget* form = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->widget())
            form = sub->widget();
        const QString where = what + QStringLiteral(" (") + form->objectName() + QStringLiteral(")");
        if (exitButtons(w).isEmpty())
            return;
        for (const QString& f : othersAnsweringX(w))
            faults << where + QStringLiteral(": answers X: ") + f;
        ++closable;
        if (!closesByAltX(w, main))
            faults << where + QStringLiteral(": Alt+X left it open (focus in ") + vqtest::Keyboard::focusPath()
                          + QStringLiteral(")");
    };
    walkMenuWindows(check);
    EXPECT_GT(closable, 50);
    // A bill's preview and its draft preview opened from it by its Alt letter.
    QPointer<QWidget> preview = openBillPreview();
    ASSERT_TRUE(preview);
    bool drafted = false;
    vqtest::Keyboard::answerByKeysOn(script(), QStringLiteral("frmDosEDit"), [&](QDialog* d) {
        drafted = true;
        auto* text = d->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        ASSERT_TRUE(text);
        // The cursor in the text, as a clerk reading it leaves it.
        vqtest::Keyboard::focusOn(text);
        const QString before = text->toPlainText();
        check(QStringLiteral("draft preview"), d);
        EXPECT_EQ(text->toPlainText(), before);
    });
    vqtest::Keyboard::activate(preview);
    vqtest::Keyboard::press(Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(drafted);
    ASSERT_TRUE(preview);
    check(QStringLiteral("bill preview"), preview);
    EXPECT_TRUE(!preview || !preview->isVisible());
    delete preview.data();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << "\n" << faults.join(QStringLiteral("\n")).toStdString();
}

// Shown push buttons of window whose caption is wider than the room the
// style draws it in, as "objectName \"caption\" room of width".
QStringList cutButtonCaptions(QWidget* window)
{
    QStringList out;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(window) || b->text().trimmed().isEmpty())
            continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width()
                         - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        const int text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
        if (room < text)
            out << QStringLiteral("%1 \"%2\" %3 of %4").arg(b->objectName(), b->text()).arg(room).arg(text);
    }
    return out;
}

// Every window of the menus, a bill's preview and its draft preview on a
// 1366x768 screen scaled by 1.5 (911x512 to the program): each button shows
// its caption whole, and the order's Name box shows a supplier's name whole.
TEST_F(ScreenFitWalk, ButtonCaptionsReadWholeAt1366x768AtOneAndAHalf)
{
    if (!onTheScaledScreen("ScreenFitWalk.ButtonCaptionsReadWholeAt1366x768AtOneAndAHalf"))
        return;
    ASSERT_LT(deskScreen().height(), 600);
    QStringList faults;
    bool order = false;
    walkMenuWindows([&](const QString& command, QWidget* w) {
        QWidget* form = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->widget())
            form = sub->widget();
        QCoreApplication::processEvents();
        for (const QString& f : cutButtonCaptions(w))
            faults << command + QStringLiteral(" (") + form->objectName() + QStringLiteral("): ") + f;
        if (command == QLatin1String("mnuApprovedPurchaseOrder")) {
            auto* name = form->findChild<QLineEdit*>(QStringLiteral("cname"));
            ASSERT_TRUE(name);
            order = true;
            const QString supplier = QStringLiteral("MEDI SUPPLIERS");
            const int room = name->width() - 2 * name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, name) - 4;
            EXPECT_GE(room, name->fontMetrics().horizontalAdvance(supplier)) << "the Name box is " << name->width();
        }
    });
    EXPECT_TRUE(order);
    // A bill's preview and its draft preview.
    QPointer<QWidget> preview = openBillPreview();
    ASSERT_TRUE(preview);
    for (const QString& f : cutButtonCaptions(preview))
        faults << QStringLiteral("bill preview: ") + f;
    bool drafted = false;
    vqtest::Keyboard::answerByKeysOn(script(), QStringLiteral("frmDosEDit"), [&](QDialog* d) {
        drafted = true;
        for (const QString& f : cutButtonCaptions(d))
            faults << QStringLiteral("draft preview: ") + f;
    });
    vqtest::Keyboard::activate(preview);
    vqtest::Keyboard::press(Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(drafted);
    delete preview.data();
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
