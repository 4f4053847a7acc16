// The Sale Register's print widths: whole figures typed into boxes a clerk
// can read. "1e1" in the Amt width was read as 0, dropped the column and
// was kept for every later opening; after F5 the fifteen boxes were slits.
#include "salereg_fixture.h"

#include "Keyboard.h"
#include "ScaledScreen.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "reports/salereg/frmSaleRegister.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace salereg;
using saleregtest::SaleRegTest;

namespace {

class SaleRegisterWidthTest : public SaleRegTest {};

const char* const kWidths[] = {"zu1",     "zu2",          "zu3",     "zu4",       "zu5",
                               "zu6",     "zu7",          "zuheadamt", "zuConcession", "zuambef",
                               "zuMrdNo", "zucash",       "zucredit", "zuLedger",  "zucreateduser"};

TEST_F(SaleRegisterWidthTest, WidthsAreReadableWholeFiguresAndARefusedOneIsNeverKept)
{
    QPointer<frmSaleRegister> f = new frmSaleRegister;
    f->resize(1366, 768);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::press(Qt::Key_F5);
    ASSERT_TRUE(f->Frame3->isVisible());
    QApplication::processEvents();
    for (const char* name : kWidths) {
        auto* box = f->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        EXPECT_GE(box->height(), box->sizeHint().height()) << name;
    }
    auto* amt = f->findChild<QLineEdit*>(QStringLiteral("zu3"));
    ASSERT_EQ(amt->text(), "8");
    const QString key = common::formTagKey(f, amt);
    for (const char* typed : {"1e1", "12,50", "-5", "0,500", "7.5"}) {
        SCOPED_TRACE(typed);
        vqtest::Keyboard::focusOn(amt);
        vqtest::Keyboard::retype(QString::fromLatin1(typed));
        dialogs->script().clearRecords();
        vqtest::Keyboard::tab();
        EXPECT_EQ(dialogs->script().messages().size(), 1);
        EXPECT_EQ(vqtest::Keyboard::focused(), amt);
        EXPECT_EQ(amt->selectedText(), QString::fromLatin1(typed));
    }
    // Closed with the refused text standing, the width kept is none of it.
    vqtest::Keyboard::retype(QStringLiteral("1e1"));
    f->close();
    QApplication::processEvents();
    delete f.data();
    EXPECT_EQ(common::toDouble(gDbConnection->scalar("select count(*) from tagmemo where tagname = ? and tagval = '1e1'",
                                                     {key})),
              0);

    // A text kept by an older desk is no figure either: the box keeps its own.
    run("delete from tagmemo where tagname = ?", {key});
    run("insert into tagmemo (tagname, tagtype, tagval) values (?, 'T', '1e1')", {key});
    QPointer<frmSaleRegister> again = new frmSaleRegister;
    vqtest::Keyboard::activate(again);
    EXPECT_EQ(again->findChild<QLineEdit*>(QStringLiteral("zu3"))->text(), "8");
    delete again.data();
}

// The controls of the window that a clerk reads or types in, shown: each as
// "name: what is wrong" where it is smaller than it asks to be or cannot be
// brought whole into the window's view.
QStringList unreadableControls(frmSaleRegister* f)
{
    // The window's contents, scrolled where the window has them scroll.
    auto* scroll = f->findChild<QScrollArea*>();
    QWidget* contents = scroll ? scroll->widget() : f;
    QWidget* view = scroll ? scroll->viewport() : f;
    QStringList out;
    // The offscreen platform's made-up 800x800 screen stands for 1366x768.
    QRect screen = f->screen()->availableGeometry();
    if (screen.size() == QSize(800, 800))
        screen.setSize(QSize(1366, 768));
    for (QWidget* w : contents->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                             || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                             || qobject_cast<QGroupBox*>(w)
                             || (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty());
        if (!control || !w->isVisibleTo(f))
            continue;
        // Parts of a control (a date box's text, a combo's list) and the grid's own go with it.
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != contents; p = p->parentWidget())
            part = part || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || p == f->fg1;
        if (part)
            continue;
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            caption = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            caption = g->title();
        const QString name = (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName())
                             + QStringLiteral(" \"") + caption + QStringLiteral("\"");
        // What it asks for, within the bounds the window sets it (a width
        // box is five figures wide); a frame that sets its parts one under
        // the other where it is narrow asks the height that takes.
        QSize hint = w->sizeHint().boundedTo(w->maximumSize()).expandedTo(w->minimumSize());
        if (w->hasHeightForWidth())
            hint = QSize(w->minimumSizeHint().width(), w->heightForWidth(w->width()));
        if (w->width() < hint.width() || w->height() < hint.height())
            out << QStringLiteral("%1: %2x%3 of %4x%5").arg(name).arg(w->width()).arg(w->height()).arg(hint.width()).arg(hint.height());
        // A frame may be taller than the view; what it holds is brought in one by one.
        if (qobject_cast<QGroupBox*>(w))
            continue;
        const QRect r(w->mapTo(contents, QPoint(0, 0)), w->size());
        if (scroll)
            scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 2, r.height() / 2 + 2);
        const QRect seen(w->mapTo(view, QPoint(0, 0)), w->size());
        const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!view->rect().contains(seen) || !screen.contains(onScreen))
            out << QStringLiteral("%1: out of view at %2,%3").arg(name).arg(onScreen.x()).arg(onScreen.y());
    }
    return out;
}

// After F5 and Show, on the smallest desk screen (1366x768) and on that
// screen scaled by 1.5 (911x512 to the program, run again in a child):
// every control of the selection, the width frame, the print frame and the
// totals keeps the size it asks for and can be brought whole into view.
// The dates were a sliver, the option rows had no height, and at 1.5 the
// widths lost their captions and Output / Print / Close were off the window.
TEST_F(SaleRegisterWidthTest, AfterF5AndShowEveryControlReadsWholeOnTheSmallScreens)
{
    const bool scaled = vqtest::onTheScaledScreen(
        "SaleRegisterWidthTest.AfterF5AndShowEveryControlReadsWholeOnTheSmallScreens");
    if (scaled)
        ASSERT_LT(QGuiApplication::primaryScreen()->availableGeometry().height(), 600);
    QPointer<frmSaleRegister> f = new frmSaleRegister;
    vqtest::Keyboard::activate(f);
    QApplication::processEvents();
    vqtest::Keyboard::press(Qt::Key_F5);
    vqtest::Keyboard::press(Qt::Key_S, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_TRUE(f->Frame3->isVisible());
    ASSERT_TRUE(f->PrintFrame1->isVisible());
    ASSERT_TRUE(f->fg1->isVisible());
    EXPECT_GE(f->fg1->height(), f->fg1->minimumHeight());
    const QStringList faults = unreadableControls(f);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The box the cursor goes to comes into view whole, wherever the contents stood.
    auto* scroll = f->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    for (const char* name : {"zucreateduser", "Command1", "zuambef"}) {
        auto* box = f->findChild<QWidget*>(QString::fromLatin1(name));
        vqtest::Keyboard::focusOn(box);
        QApplication::processEvents();
        EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size())))
            << name;
    }
    delete f.data();
}

} // namespace

namespace {

// A width refused as the clerk leaves it is said once: a click on Print or
// Close brings one message and neither prints nor closes.
TEST_F(SaleRegisterWidthTest, ARefusedWidthIsSaidOnceWhenPrintOrCloseIsClicked)
{
    QPointer<frmSaleRegister> f = new frmSaleRegister;
    f->resize(1366, 768);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::press(Qt::Key_F5);
    vqtest::Keyboard::press(Qt::Key_S, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_TRUE(f->PrintFrame1->isVisible());
    auto* amt = f->findChild<QLineEdit*>(QStringLiteral("zu3"));
    const struct {
        const char* button;
        Qt::Key letter;
        bool click;
    } kPresses[] = {{"cmdPrint", Qt::Key_P, true}, {"cmdClose", Qt::Key_L, true},
                    {"cmdPrint", Qt::Key_P, false}, {"cmdClose", Qt::Key_L, false}};
    for (const auto& p : kPresses) {
        SCOPED_TRACE(p.click ? "click" : "Alt letter");
        SCOPED_TRACE(p.button);
        vqtest::Keyboard::focusOn(amt);
        vqtest::Keyboard::retype(QStringLiteral("1e1"));
        dialogs->script().clearRecords();
        auto* b = f->PrintFrame1->findChild<QPushButton*>(QString::fromLatin1(p.button));
        ASSERT_TRUE(b);
        if (p.click)
            QTest::mouseClick(b, Qt::LeftButton);
        else
            vqtest::Keyboard::press(p.letter, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(dialogs->script().messages().size(), 1) << dialogs->script().messages().join('|').toStdString();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(vqtest::Keyboard::focused(), amt);
    }
    vqtest::Keyboard::retype(QStringLiteral("8"));
    delete f.data();
}

} // namespace
