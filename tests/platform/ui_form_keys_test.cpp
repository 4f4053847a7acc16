// Keys of the form runtime a clerk relies on without a mouse: Tab and Enter
// go on past stops that take no typing, Alt+X closes a window whose exit
// has another letter, and a button pressed by its letter checks the box the
// cursor is in first.
#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VqForm.h"
#include "Keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using vqtest::Keyboard;

namespace {

// Code, a read-only total, a tab widget whose first page holds the batch
// box, then OK and "&Exit".
class frmKeys : public ui::VqForm {
public:
    frmKeys()
    {
        setObjectName(QStringLiteral("frmKeys"));
        auto* lay = new QVBoxLayout(this);
        txtCode = box("txtCode", lay);
        txtTotal = box("txtTotal", lay);
        txtTotal->setReadOnly(true);
        txtTotal->setText(QStringLiteral("10.00"));
        tab1 = new QTabWidget(this);
        tab1->setObjectName(QStringLiteral("tab1"));
        auto* page = new QWidget(tab1);
        auto* pl = new QVBoxLayout(page);
        txtBatch = new QLineEdit(page);
        txtBatch->setObjectName(QStringLiteral("txtBatch"));
        pl->addWidget(txtBatch);
        tab1->addTab(page, QStringLiteral("Items"));
        tab1->addTab(new QWidget(tab1), QStringLiteral("Other Information"));
        lay->addWidget(tab1);
        txtLast = box("txtLast", lay);
        cmdOK = new QPushButton(QStringLiteral("&OK"), this);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        lay->addWidget(cmdOK);
        cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
        cmdExit->setObjectName(QStringLiteral("cmdExit"));
        lay->addWidget(cmdExit);
        connect(cmdOK, &QPushButton::clicked, this, [this] { saved << stored; });
        connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
        // What the box holds counts once it is left, as the store master's prefixes.
        onValidate(txtLast, [this](bool& cancel) {
            stored = txtLast->text();
            if (stored == QLatin1String("?")) {
                ui::dialogs().msgBox(QStringLiteral("Not a prefix"));
                cancel = true;
            }
        });
    }
    QLineEdit* box(const char* name, QVBoxLayout* lay)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        lay->addWidget(e);
        return e;
    }
    QLineEdit *txtCode, *txtTotal, *txtBatch, *txtLast;
    QTabWidget* tab1;
    QPushButton *cmdOK, *cmdExit;
    QString stored;
    QStringList saved;
};

class UiFormKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        Keyboard::activate(&form);
        Keyboard::focusOn(form.txtCode);
    }
    ui::ScriptedDialogsScope dialogs;
    frmKeys form;
};

} // namespace

TEST_F(UiFormKeys, TabAndEnterGoOnPastATabBarAndAReadOnlyBox)
{
    // Forward by Tab and by Enter, back by Shift+Tab: the read-only total and
    // the tab bar are passed over, so the code typed next lands in a box.
    Keyboard::type(QStringLiteral("A1"));
    Keyboard::tab();
    EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("frmKeys/tab1/qt_tabwidget_stackedwidget/txtBatch"));
    Keyboard::type(QStringLiteral("B7"));
    EXPECT_EQ(form.txtBatch->text(), QStringLiteral("B7"));
    Keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("frmKeys/txtCode"));
    Keyboard::enter();
    EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("frmKeys/tab1/qt_tabwidget_stackedwidget/txtBatch"));
    EXPECT_EQ(form.txtTotal->text(), QStringLiteral("10.00"));

    // A form browsing its records keeps its read-only boxes as stops.
    form.runtime().addDataControl(form.txtTotal);
    form.runtime().setMode(ui::FormMode::Browse);
    Keyboard::focusOn(form.txtCode);
    Keyboard::tab();
    EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("frmKeys/txtTotal"));
}

TEST_F(UiFormKeys, ALetteredButtonChecksTheBoxTheCursorIsInFirst)
{
    Keyboard::focusOn(form.txtLast);
    Keyboard::type(QStringLiteral("CA"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(form.saved, QStringList{QStringLiteral("CA")});
    // A refusal keeps the cursor in the box and the button unpressed.
    dialogs->answerMsg(ui::MsgResult::OK);
    Keyboard::retype(QStringLiteral("?"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Not a prefix")});
    EXPECT_EQ(form.saved.size(), 1);
    EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("frmKeys/txtLast"));
}

TEST_F(UiFormKeys, AltXPressesAnExitButtonOfAnotherLetter)
{
    Keyboard::type(QStringLiteral("A1"));
    Keyboard::press(Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.txtCode->text(), QStringLiteral("A1"));

    // Where Alt+X has its own button, that button answers it.
    Keyboard::activate(&form);
    form.cmdExit->setText(QStringLiteral("Exit"));
    form.cmdOK->setText(QStringLiteral("E&xport"));
    Keyboard::focusOn(form.txtCode);
    Keyboard::press(Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.saved.size(), 1);
}

// A form window opened over the main window: an Alt letter that nothing in
// the form answers opens the main window's menu of that letter (a message
// naming "Master > Sale Tax Category" can be followed by keys).
TEST(UiFormKeysMenu, AnUnansweredLetterOpensTheMainWindowsMenu)
{
    ui::ScriptedDialogsScope dialogs;
    QMainWindow main;
    QMenu* master = main.menuBar()->addMenu(QStringLiteral("&Master"));
    master->addAction(QStringLiteral("Sale Tax Category"));
    main.show();
    frmKeys form;
    form.setParent(&main, form.windowFlags() | Qt::Window);
    Keyboard::activate(&form);
    Keyboard::focusOn(form.txtCode);
    Keyboard::press(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), master);
    EXPECT_EQ(form.txtCode->text(), QString());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}
