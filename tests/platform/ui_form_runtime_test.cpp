#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VqForm.h"
#include "QtPrinters.h"
#include "TestWidgets.h"
#include "Keyboard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A small entry form: the controls are laid out in tab order.
class frmEntry : public VqForm {
public:
    frmEntry()
    {
        setObjectName("frmEntry");
        auto* lay = new QVBoxLayout(this);
        txtCode = add<QLineEdit>("txtCode", lay);
        txtName = add<QLineEdit>("txtName", lay);
        txtQty = add<QLineEdit>("txtQty", lay);
        spnDays = add<QSpinBox>("spnDays", lay);
        txtNote = add<QPlainTextEdit>("txtNote", lay);
        chkActive = add<QCheckBox>("chkActive", lay);
        grdLines = add<QTableWidget>("grdLines", lay);
        grdLines->setRowCount(1);
        grdLines->setColumnCount(1);
        cmdSave = add<QPushButton>("cmdSave", lay);
        cmdSave->setAutoDefault(false);
        cmdCancel = add<QPushButton>("cmdCancel", lay);
        cmdCancel->setAutoDefault(false);
        connect(cmdSave, &QPushButton::clicked, this, [this] { ++saves; });
        connect(cmdCancel, &QPushButton::clicked, this, [this] { ++cancels; });
    }

    template <class T>
    T* add(const char* name, QVBoxLayout* lay)
    {
        return vqtest::addNamed<T>(this, name, lay);
    }

    QLineEdit* txtCode;
    QLineEdit* txtName;
    QLineEdit* txtQty;
    QSpinBox* spnDays;
    QPlainTextEdit* txtNote;
    QCheckBox* chkActive;
    QTableWidget* grdLines;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    int saves = 0;
    int cancels = 0;
    QList<int> previewed;
    QList<int> swallowKeys;

protected:
    bool formKeyDown(QKeyEvent* e) override
    {
        previewed << e->key();
        return swallowKeys.contains(e->key());
    }
};

void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Keys go to the focused control, as the keyboard sends them.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
}

QString focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

class UiFormRuntime : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<frmEntry>();
        showActive(form.get());
        form->setFocusTo(form->txtCode);
        ASSERT_EQ(focused(), "txtCode");
    }
    void TearDown() override { form.reset(); }

    ScriptedDialogsScope dialogs;
    std::unique_ptr<frmEntry> form;
};

} // namespace

TEST_F(UiFormRuntime, TypingAndEnterMoveThroughTheFields)
{
    QTest::keyClicks(form->txtCode, "A01");
    press(Qt::Key_Return);
    EXPECT_EQ(form->txtCode->text(), "A01");
    EXPECT_EQ(focused(), "txtName");
    QTest::keyClicks(form->txtName, "Gauze");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focused(), "txtQty");
    press(Qt::Key_Return);
    EXPECT_EQ(form->runtime().currentControl(), form->spnDays) << "the spin box, not its inner editor";
    QTest::keyClicks(QApplication::focusWidget(), "5");
    press(Qt::Key_Return);
    EXPECT_EQ(form->spnDays->value(), 5);
    EXPECT_EQ(focused(), "txtNote");

    // Multi-line text keeps Enter as a line break.
    QTest::keyClicks(form->txtNote, "one");
    press(Qt::Key_Return);
    QTest::keyClicks(form->txtNote, "two");
    EXPECT_EQ(focused(), "txtNote");
    EXPECT_EQ(form->txtNote->toPlainText(), "one\ntwo");

    // A check box and a grid: Enter does nothing of its own.
    form->setFocusTo(form->chkActive);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "chkActive");
    form->setFocusTo(form->grdLines);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "grdLines");

    // On a push button Enter clicks it.
    form->setFocusTo(form->cmdSave);
    press(Qt::Key_Return);
    EXPECT_EQ(form->saves, 1);
    EXPECT_EQ(focused(), "cmdSave");
    EXPECT_TRUE(form->isVisible());

    // Switched off, Enter is left to the controls.
    form->runtime().setEnterMovesFocus(false);
    form->setFocusTo(form->txtCode);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "txtCode");
}

TEST_F(UiFormRuntime, FocusEventsRunInOrder)
{
    QStringList log;
    for (QWidget* w : {static_cast<QWidget*>(form->txtCode), static_cast<QWidget*>(form->txtName),
                       static_cast<QWidget*>(form->spnDays)}) {
        const QString n = w->objectName();
        form->onGotFocus(w, [&log, n] { log << "Got " + n; });
        form->onValidate(w, [&log, n](bool&) { log << "Validate " + n; });
        form->onLostFocus(w, [&log, n] { log << "Lost " + n; });
    }
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    press(Qt::Key_Return);    // from txtQty (no handlers) into the spin box
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(log, QStringList({"Validate txtCode", "Lost txtCode", "Got txtName",
                                "Validate txtName", "Lost txtName",
                                "Got spnDays",
                                "Validate spnDays", "Lost spnDays"}));
    EXPECT_EQ(focused(), "txtQty");

    // Focus leaving the window and coming back is no change of control.
    log.clear();
    form->setFocusTo(form->txtName);
    QWidget other;
    showActive(&other);
    showActive(form.get());
    EXPECT_EQ(log, QStringList({"Got txtName"}));
}

TEST_F(UiFormRuntime, ValidateCancelKeepsTheFocus)
{
    QStringList log;
    form->setFocusTo(form->txtQty);
    form->onValidate(form->txtQty, [&](bool& cancel) {
        bool ok = false;
        form->txtQty->text().toDouble(&ok);
        if (!ok) {
            dialogs->answerMsg(MsgResult::OK);
            ui::dialogs().msgBox("Quantity must be a number", MsgButtons::OK, MsgIcon::Exclamation);
            cancel = true;
        }
        log << QString("Validate %1").arg(cancel);
    });
    form->onLostFocus(form->txtQty, [&] { log << "Lost txtQty"; });
    form->onGotFocus(form->spnDays, [&] { log << "Got spnDays"; });
    form->onGotFocus(form->txtQty, [&] { log << "Got txtQty"; });

    QTest::keyClicks(form->txtQty, "abc");
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "txtQty");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "txtQty");
    form->setFocusTo(form->cmdSave);
    EXPECT_EQ(focused(), "txtQty");
    // A click on Save while the field is wrong neither moves the focus nor saves.
    QTest::mouseClick(form->cmdSave, Qt::LeftButton);
    EXPECT_EQ(form->saves, 0);
    EXPECT_EQ(focused(), "txtQty");
    EXPECT_EQ(log, QStringList({"Validate 1", "Validate 1", "Validate 1", "Validate 1"}));
    ASSERT_EQ(dialogs->messages().size(), 4);
    EXPECT_EQ(dialogs->lastMessage().text, "Quantity must be a number");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Exclamation);

    // A Cancel button that causes no validation is reached and clicked.
    log.clear();
    form->runtime().setCausesValidation(form->cmdCancel, false);
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(form->cancels, 1);
    EXPECT_EQ(focused(), "cmdCancel");
    EXPECT_EQ(log, QStringList({"Lost txtQty"}));

    // Mended text moves on, and LostFocus runs.
    log.clear();
    form->setFocusTo(form->txtQty);
    form->txtQty->clear();
    QTest::keyClicks(form->txtQty, "12.5");
    press(Qt::Key_Return);
    EXPECT_EQ(form->runtime().currentControl(), form->spnDays);
    EXPECT_EQ(log, QStringList({"Got txtQty", "Validate 0", "Lost txtQty", "Got spnDays"}));
}

// The window coming back to the front hands the focus to the widget Qt
// remembered, which may not be the control the form holds (a message box
// opened in the middle of a move): the form's control takes it back and no
// Validate runs, so a refusal cannot bring itself back. A move of the user's
// is still checked, and the form can place the focus without a check.
TEST_F(UiFormRuntime, WindowComingBackRunsNoValidate)
{
    int validates = 0;
    QStringList log;
    form->onValidate(form->txtCode, [&](bool& cancel) {
        ++validates;
        cancel = true;
    });
    form->onLostFocus(form->txtCode, [&] { log << "Lost txtCode"; });
    form->onGotFocus(form->txtQty, [&] { log << "Got txtQty"; });
    QWidget other;
    showActive(&other);
    form->txtName->setFocus();   // the window is behind: only its remembered focus moves
    showActive(form.get());
    QApplication::processEvents();
    EXPECT_EQ(validates, 0);
    EXPECT_EQ(focused(), "txtCode");
    EXPECT_EQ(form->runtime().currentControl(), form->txtCode);

    press(Qt::Key_Tab);
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(focused(), "txtCode");

    EXPECT_TRUE(form->runtime().setFocusUnchecked(form->txtQty));
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(focused(), "txtQty");
    EXPECT_EQ(form->runtime().currentControl(), form->txtQty);
    EXPECT_EQ(log, QStringList({"Lost txtCode", "Got txtQty"}));
    form->txtQty->setEnabled(false);
    EXPECT_FALSE(form->runtime().setFocusUnchecked(form->txtQty));
}

TEST_F(UiFormRuntime, KeyPreviewSeesKeysFirst)
{
    form->swallowKeys = {Qt::Key_F2, Qt::Key_F5, Qt::Key_A};
    int f5 = 0, f6 = 0;
    auto* actF5 = new QAction(form.get());
    actF5->setShortcut(Qt::Key_F5);
    form->addAction(actF5);
    QObject::connect(actF5, &QAction::triggered, [&] { ++f5; });
    auto* actF6 = new QAction(form.get());
    actF6->setShortcut(Qt::Key_F6);
    form->addAction(actF6);
    QObject::connect(actF6, &QAction::triggered, [&] { ++f6; });

    QTest::keyClicks(form->txtCode, "bab");
    EXPECT_EQ(form->txtCode->text(), "bb") << "the swallowed letter never reached the box";
    form->previewed.clear();
    press(Qt::Key_F2);
    press(Qt::Key_F3);     // ignored by the box and passed up to the form: previewed once
    press(Qt::Key_F5);     // the form takes it before the shortcut
    press(Qt::Key_F6);     // not taken: the shortcut runs
    EXPECT_EQ(form->previewed, QList<int>({Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6}));
    EXPECT_EQ(f5, 0);
    EXPECT_EQ(f6, 1);

    // Enter swallowed by the form does not move on.
    form->swallowKeys = {Qt::Key_Return};
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "txtCode");
}

TEST_F(UiFormRuntime, DirectFocusMovesSkipHiddenAndDisabled)
{
    form->txtName->setEnabled(false);
    form->txtQty->hide();
    EXPECT_TRUE(form->focusNext());
    EXPECT_EQ(form->runtime().currentControl(), form->spnDays);
    EXPECT_TRUE(form->focusPrevious());
    EXPECT_EQ(focused(), "txtCode");
    EXPECT_TRUE(form->focusPrevious()) << "wraps round to the last control";
    EXPECT_EQ(focused(), "cmdCancel");
    EXPECT_FALSE(form->setFocusTo(form->txtName));
    EXPECT_FALSE(form->setFocusTo(form->txtQty));
    EXPECT_FALSE(form->setFocusTo(nullptr));
    EXPECT_EQ(focused(), "cmdCancel");
}

TEST_F(UiFormRuntime, ModesApplyToDataControls)
{
    auto& rt = form->runtime();
    rt.addDataControl(form->txtCode, /*addOnly=*/true);
    rt.addDataControl(form->txtName);
    rt.addDataControl(form->spnDays);
    rt.addDataControl(form->chkActive);
    rt.addDataControl(form->grdLines);
    QList<FormMode> changes;
    QObject::connect(&rt, &FormRuntime::modeChanged, [&](FormMode m) { changes << m; });

    struct Case { FormMode mode; bool code, name, other; };
    for (const Case& c : {Case{FormMode::Browse, false, false, false}, Case{FormMode::Add, true, true, true},
                          Case{FormMode::Edit, false, true, true}}) {
        form->setMode(c.mode);
        EXPECT_EQ(!form->txtCode->isReadOnly(), c.code) << int(c.mode);
        EXPECT_EQ(!form->txtName->isReadOnly(), c.name) << int(c.mode);
        EXPECT_EQ(!form->spnDays->isReadOnly(), c.other) << int(c.mode);
        EXPECT_EQ(form->chkActive->isEnabled(), c.other) << int(c.mode);
        EXPECT_EQ(form->grdLines->editTriggers() != QAbstractItemView::NoEditTriggers, c.other) << int(c.mode);
    }
    EXPECT_EQ(changes, QList<FormMode>({FormMode::Browse, FormMode::Add, FormMode::Edit}));
    EXPECT_TRUE(form->txtQty->isEnabled() && !form->txtQty->isReadOnly()) << "not a data control";

    // Browse mode still walks with the keyboard.
    form->setMode(FormMode::Browse);
    form->setFocusTo(form->txtCode);
    QTest::keyClicks(form->txtCode, "x");
    EXPECT_EQ(form->txtCode->text(), "");
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "txtName");
}

TEST_F(UiFormRuntime, ControlsByNameAndTag)
{
    EXPECT_EQ(form->control<QLineEdit>("txtCode"), form->txtCode);
    EXPECT_EQ(form->control<QLineEdit>("TXTCODE"), form->txtCode);
    EXPECT_EQ(form->control<QPushButton>("txtCode"), nullptr) << "wrong type";
    EXPECT_EQ(form->control("nothing"), nullptr);

    auto* made = new QLineEdit(form.get());
    made->setObjectName("txtExtra3");
    setTag(made, "3");
    EXPECT_EQ(tag(made), "3");
    EXPECT_EQ(tag(form->txtCode), "");
    EXPECT_EQ(findControl<QLineEdit>(form.get(), "TxtExtra3"), made);
}

TEST(UiFormRuntimeScope, InnerFormKeysAreNotPreviewedByTheOuterWindow)
{
    ScriptedDialogsScope dialogs;
    QMainWindow main;
    FormRuntime outer(&main);
    QList<int> outerKeys, innerKeys;
    outer.setKeyPreview([&](QKeyEvent* e) { outerKeys << e->key(); return false; });
    auto* mdi = new QMdiArea;
    main.setCentralWidget(mdi);

    auto* child = new QWidget;
    child->setObjectName("frmChild");
    auto* lay = new QVBoxLayout(child);
    auto* a = new QLineEdit(child);
    auto* b = new QLineEdit(child);
    lay->addWidget(a);
    lay->addWidget(b);
    {
        FormRuntime inner(child);
        inner.setKeyPreview([&](QKeyEvent* e) { innerKeys << e->key(); return false; });
        QStringList log;
        inner.onLostFocus(a, [&] { log << "Lost a"; });
        mdi->addSubWindow(child)->show();
        showActive(&main);
        inner.setFocusTo(a);
        press(Qt::Key_F4);
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), b);
        EXPECT_EQ(innerKeys, QList<int>({Qt::Key_F4, Qt::Key_Return}));
        EXPECT_TRUE(outerKeys.isEmpty());
        EXPECT_EQ(log, QStringList{"Lost a"});
    }
    // With the inner runtime gone, the window sees the child's keys.
    press(Qt::Key_F4);
    EXPECT_EQ(outerKeys, QList<int>{Qt::Key_F4});
}

// A window that grows after it opened (a save that shows more) is moved
// back onto the 1366x768 screen; one that fits stays where it is.
TEST(VqFormScreen, AWindowThatGrowsIsMovedBackOntoTheScreen)
{
    VqForm f;
    f.resize(400, 300);
    f.show();
    QCoreApplication::processEvents();
    f.move(172, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(172, 100));
    f.resize(1281, 600);
    QCoreApplication::processEvents();
    const QRect frame = f.frameGeometry();
    EXPECT_LE(frame.right(), 1365) << frame.x() << "," << frame.width();
    EXPECT_GE(frame.left(), 0);
    EXPECT_EQ(f.width(), 1281);
    f.move(-50, -20);
    f.resize(1282, 601);
    QCoreApplication::processEvents();
    EXPECT_GE(f.frameGeometry().left(), 0);
    EXPECT_GE(f.frameGeometry().top(), 0);
}

// A window whose contents grow past the screen after it opened (a long
// name shown) is made to fit the screen again and stands inside it: a form,
// and a window that is no form.
TEST(VqFormScreen, AWindowThatGrowsPastTheScreenIsMadeToFitIt)
{
    VqForm form;
    QWidget plain;
    keepWindowOnScreen(&plain);
    for (QWidget* w : {static_cast<QWidget*>(&form), &plain}) {
        auto* lay = new QVBoxLayout(w);
        auto* label = new QLabel(QStringLiteral("short"), w);
        lay->addWidget(label);
        lay->addWidget(new QPushButton(QStringLiteral("&OK"), w));
        w->show();
        QCoreApplication::processEvents();
        label->setText(QString(400, QLatin1Char('W')));
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        // Where no window manager frames it, the frame one will add.
        QRect frame = w->frameGeometry();
        if (frame == w->geometry())
            frame = frame.marginsAdded(QMargins(1, 20, 1, 4));
        EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(frame))
            << w->metaObject()->className() << " " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height();
        w->hide();
    }
}

// A form that shows more in its own show (its load fills rows the window
// did not have) is handed to the window manager already at the size it
// keeps, inside the 1366x768 screen with its title bar on it: nothing
// grows once the window is placed. Alone on the screen and over a main
// window.
TEST(VqFormScreen, AFormThatGrowsAsItShowsIsPlacedAtItsFinalSize)
{
    class Growing : public VqForm {
    public:
        using VqForm::VqForm;
        QList<QWidget*> rows;   // hidden until the form's own show

    protected:
        void showEvent(QShowEvent* e) override
        {
            VqForm::showEvent(e);
            for (QWidget* row : rows)
                row->show();
        }
    };
    QWidget main;
    main.resize(1366, 700);
    main.show();
    for (QWidget* parent : {static_cast<QWidget*>(nullptr), &main}) {
        SCOPED_TRACE(parent ? "over a main window" : "alone");
        Growing f(parent);
        auto* lay = new QVBoxLayout(&f);
        lay->addWidget(new QLabel(QStringLiteral("Issue No"), &f));
        lay->addWidget(new QPushButton(QStringLiteral("&OK"), &f));
        // Some 1000 px of rows: more than the screen holds.
        for (int i = 0; i < 16; ++i) {
            auto* row = new QLabel(QStringLiteral("row"), &f);
            row->setMinimumHeight(60);
            row->hide();
            lay->addWidget(row);
            f.rows << row;
        }
        f.show();
        // What the window manager is given to place, as show() maps the window.
        const QRect placed = f.geometry();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.geometry().size(), placed.size());
        QRect frame = f.frameGeometry();
        if (frame == f.geometry())
            frame = frame.marginsAdded(QMargins(1, 20, 1, 4));
        EXPECT_GE(frame.top(), 0) << frame.y();
        EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        f.hide();
    }
}

// An Alt+letter that nothing in the window answers types nothing into the
// box that has the focus; one a button answers still presses it.
TEST(VqFormKeys, AnUnansweredAltLetterTypesNothing)
{
    VqForm f;
    auto* lay = new QVBoxLayout(&f);
    auto* box = new QLineEdit(&f);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &f);
    lay->addWidget(box);
    lay->addWidget(ok);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    vqtest::Keyboard::activate(&f);
    box->setFocus();
    vqtest::Keyboard::press(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(box->text(), QString());
    vqtest::Keyboard::press(Qt::Key_C);
    EXPECT_EQ(box->text(), QStringLiteral("c"));
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(pressed, 1);
}
