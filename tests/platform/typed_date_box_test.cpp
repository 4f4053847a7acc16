// A date typed whole into a date box of a form, as a clerk types it: read as
// typed on Tab, Enter or a save key, refused with the message when it is no
// date, never a nearby date instead.
#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/TypedDate.h"
#include "platform/ui/VqForm.h"
#include "Keyboard.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using vqtest::Keyboard;

class frmDated : public ui::VqForm {
public:
    frmDated()
    {
        auto* lay = new QVBoxLayout(this);
        zuDate = new QDateEdit(QDate(2024, 2, 10), this);
        zuDate->setObjectName(QStringLiteral("zuDate"));
        zuDate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        lay->addWidget(zuDate);
        zuWhen = new QDateTimeEdit(QDateTime(QDate(2024, 2, 10), QTime(8, 0)), this);
        zuWhen->setObjectName(QStringLiteral("zuWhen"));
        zuWhen->setDisplayFormat(QStringLiteral("dd/MMM/yyyy HH:mm"));
        lay->addWidget(zuWhen);
        txtNext = new QLineEdit(this);
        txtNext->setObjectName(QStringLiteral("txtNext"));
        lay->addWidget(txtNext);
    }
    bool formKeyDown(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F11) {
            savedDate = zuDate->date();
            return true;
        }
        return false;
    }
    QDateEdit* zuDate;
    QDateTimeEdit* zuWhen;
    QLineEdit* txtNext;
    QDate savedDate;
};

class TypedDateBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<frmDated>();
        Keyboard::activate(form.get());
        form->zuDate->setFocus();
    }
    ui::ScriptedDialogsScope dialogs;
    std::unique_ptr<frmDated> form;
};

TEST_F(TypedDateBox, DatesTypedWithSeparatorsAreReadAsTyped)
{
    // The box shows February: a 31st must not be clamped to the 29th.
    const struct {
        const char* typed;
        Qt::Key leave;
        QDate want;
    } cases[] = {{"31/12/2028", Qt::Key_Tab, QDate(2028, 12, 31)},
                 {"31-12-2028", Qt::Key_Return, QDate(2028, 12, 31)},
                 {"31/Dec/2028", Qt::Key_Tab, QDate(2028, 12, 31)},
                 {"25.06.29", Qt::Key_Return, QDate(2029, 6, 25)},
                 {"30122027", Qt::Key_Tab, QDate(2027, 12, 30)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->zuDate->setDate(QDate(2024, 2, 10));
        form->zuDate->setFocus();
        Keyboard::type(QString::fromLatin1(c.typed));
        Keyboard::press(c.leave);
        EXPECT_EQ(form->zuDate->date(), c.want);
        EXPECT_NE(Keyboard::focused(), form->zuDate) << "the key that read the date also left the box";
    }
    // A save key reads a date still being typed.
    form->zuDate->setFocus();
    Keyboard::type("01/03/2030");
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(form->savedDate, QDate(2030, 3, 1));
    // A date and time box keeps its time unless one is typed.
    form->zuWhen->setFocus();
    Keyboard::type("31/12/2028");
    Keyboard::tab();
    EXPECT_EQ(form->zuWhen->dateTime(), QDateTime(QDate(2028, 12, 31), QTime(8, 0)));
    form->zuWhen->setFocus();
    Keyboard::type("01-Jan-2029 17:45");
    Keyboard::tab();
    EXPECT_EQ(form->zuWhen->dateTime(), QDateTime(QDate(2029, 1, 1), QTime(17, 45)));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('\n').toStdString();
}

TEST_F(TypedDateBox, NoDateIsRefusedAndEscKeepsTheDateShown)
{
    Keyboard::type("31/02/2027");
    Keyboard::tab();
    EXPECT_EQ(dialogs->messages(), QStringList{ui::invalidDateMessage()});
    EXPECT_EQ(form->zuDate->date(), QDate(2024, 2, 10));
    EXPECT_EQ(Keyboard::focused(), form->zuDate) << Keyboard::focusPath().toStdString();
    Keyboard::press(Qt::Key_F11);   // a save is refused while it stands
    EXPECT_FALSE(form->savedDate.isValid());
    Keyboard::esc();
    Keyboard::tab();
    EXPECT_EQ(form->zuDate->date(), QDate(2024, 2, 10));
    EXPECT_EQ(dialogs->messages().size(), 2);
}

} // namespace

namespace {

// Ctrl+A in a date box selects the whole date and gives up a date being
// typed, so an unreadable date is no trap: what is typed next starts afresh.
TEST_F(TypedDateBox, CtrlASelectsTheDateAndTypingStartsAfresh)
{
    Keyboard::type("31/02/20");
    Keyboard::press(Qt::Key_A, Qt::ControlModifier);
    auto* inner = form->zuDate->findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->selectedText(), inner->text());
    EXPECT_EQ(inner->text(), QStringLiteral("10/Feb/2024"));
    Keyboard::type("01/03/2030");
    Keyboard::tab();
    EXPECT_EQ(form->zuDate->date(), QDate(2030, 3, 1));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('\n').toStdString();
}

} // namespace

namespace {

// A code typed into a date box by mistake, and the cursor moved away by a
// click: the refusal shows once per move, the text stays for the clerk to
// mend, Esc gives it up, and the window goes on working; a letter that
// spells no month types nothing.
TEST_F(TypedDateBox, ARefusalOnAFocusChangeShowsOnceAndKeepsTheTextToMend)
{
    auto* inner = form->zuDate->findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    Keyboard::type("SUP1");
    EXPECT_EQ(inner->text(), "S1");
    dialogs->answerMsg(ui::MsgResult::OK);
    Keyboard::focusOn(form->txtNext);
    EXPECT_EQ(dialogs->messages(), QStringList{ui::invalidDateMessage()});
    EXPECT_TRUE(form->zuDate->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(inner->text(), "S1");
    // Moved away again, the same one refusal; Esc in the box then gives the text up.
    Keyboard::focusOn(form->txtNext);
    EXPECT_EQ(dialogs->messages().size(), 2);
    EXPECT_TRUE(form->zuDate->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
    Keyboard::esc();
    EXPECT_EQ(inner->text(), "10/Feb/2024");
    Keyboard::focusOn(form->txtNext);
    EXPECT_EQ(Keyboard::focused(), form->txtNext);
    Keyboard::type("ok");
    EXPECT_EQ(form->txtNext->text(), "ok");
    EXPECT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(form->zuDate->date(), QDate(2024, 2, 10));
    // Mended after the refusal, the date is taken when the cursor moves.
    form->zuDate->setFocus();
    Keyboard::type("31/2");
    Keyboard::focusOn(form->txtNext);
    EXPECT_EQ(dialogs->messages().size(), 3);
    Keyboard::press(Qt::Key_Backspace);
    Keyboard::type("12/2028");
    Keyboard::focusOn(form->txtNext);
    EXPECT_EQ(Keyboard::focused(), form->txtNext);
    EXPECT_EQ(form->zuDate->date(), QDate(2028, 12, 31));
    EXPECT_EQ(dialogs->messages().size(), 3);
}

} // namespace

namespace {

// Message boxes as the window manager shows them: the box takes the focus
// from the form's window, and once answered the window gets it back on the
// widget it last had. A box whose answer brings it back again is counted,
// six at most.
class FocusTakingDialogs final : public ui::DialogBackend {
public:
    int shown = 0;
    ui::MsgResult message(const ui::MessageRequest&) override
    {
        if (++shown > 6)
            return ui::MsgResult::OK;
        QWidget* below = QApplication::activeWindow();
        QWidget box;
        auto* button = new QLineEdit(&box);
        box.show();
        QApplication::setActiveWindow(&box);
        button->setFocus(Qt::ActiveWindowFocusReason);
        QCoreApplication::processEvents();
        box.hide();
        if (below)
            QApplication::setActiveWindow(below);
        QCoreApplication::processEvents();
        return ui::MsgResult::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    int modal(QDialog*) override { return 0; }
    std::optional<QString> openFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> color(const QColor&) override { return std::nullopt; }
    std::optional<QFont> font(const QFont&) override { return std::nullopt; }
    bool print(QPrinter*) override { return false; }
};

// The refusal of a date given up by a click never brings itself back: each
// answer (OK, then Esc) leaves the cursor in the box, and the window is
// usable afterwards.
TEST_F(TypedDateBox, ARefusalAnsweredNeverComesBackByItself)
{
    auto* boxes = new FocusTakingDialogs;
    auto previous = ui::dialogs().setBackend(std::unique_ptr<ui::DialogBackend>(boxes));
    Keyboard::type("31/02/2027");
    Keyboard::focusOn(form->txtNext);   // answered OK
    EXPECT_EQ(boxes->shown, 1);
    EXPECT_TRUE(form->zuDate->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
    Keyboard::focusOn(form->txtNext);   // answered Esc
    EXPECT_EQ(boxes->shown, 2);
    Keyboard::esc();
    Keyboard::focusOn(form->txtNext);
    EXPECT_EQ(Keyboard::focused(), form->txtNext);
    Keyboard::type("on");
    EXPECT_EQ(form->txtNext->text(), "on");
    EXPECT_EQ(boxes->shown, 2);
    ui::dialogs().setBackend(std::move(previous));
}

} // namespace
