// Add, edit, save, delete, cancel, the action hook and Esc.
#include "form_fixture.h"

#include "masters/commfunc.h"
#include "masters/master_hooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using masters::dbformgrid;

TEST_F(FormTest, AddEditAndDeleteRefusedForReadOnlyList)
{
    addRow("A1", "First");
    auto* f = openTest();
    vqtest::Keyboard::pressButton(f->button("New"));
    EXPECT_TRUE(f->inEntry());
    EXPECT_TRUE(f->addnew);
    EXPECT_EQ(f->fieldText("code"), "");
    EXPECT_EQ(f->fieldText("rate"), "0");
    EXPECT_TRUE(f->fieldControl("code")->isEnabled());
    f->setFieldText("code", "N1");
    f->setFieldText("name", "New one");
    f->setFieldText("rate", "12.25");
    ASSERT_TRUE(f->validateField("code"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->statusText(), "Record Added");
    EXPECT_EQ(conn().scalar("select rate from TMASTER where code = 'N1'").toDouble(), 12.25);
    EXPECT_FALSE(f->fieldControl("name")->isEnabled());

    // Edit: the key stays disabled and only the edited row changes.
    f->showRecord("A1");
    vqtest::Keyboard::pressButton(f->button("Edit"));
    EXPECT_TRUE(f->inEntry());
    EXPECT_FALSE(f->addnew);
    EXPECT_FALSE(f->fieldControl("code")->isEnabled());
    EXPECT_TRUE(f->fieldControl("name")->isEnabled());
    f->setFieldText("name", "Renamed");
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(nameOf("A1"), "Renamed");
    EXPECT_EQ(nameOf("N1"), "New one");
    EXPECT_EQ(f->statusText(), "Record Added");

    // A plain master deletes only through its own delete callback.
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::pressButton(f->button("Delete"));
    EXPECT_EQ(script().lastMessage().text, "Sorry this entry cannot be deleted from here, Please contact vendor. ");
    EXPECT_NE(f->statusText(), "Record Deleted");
    EXPECT_EQ(count("1=1"), 2);
}

TEST_F(FormTest, CancelShowsRecordAgainAndKeepsRemovePrevEntry)
{
    addRow("A1", "First");
    auto* f = openTest();
    f->removepreventry = false;
    vqtest::Keyboard::pressButton(f->button("New"));
    EXPECT_EQ(f->fieldText("name"), "First");
    f->setFieldText("name", "typed");
    vqtest::Keyboard::pressButton(f->button("Cancel"));
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->fieldText("name"), "First");
    EXPECT_EQ(count("1=1"), 1);
}

TEST_F(FormTest, HookAnswersRefuseStopOrDelegate)
{
    addRow("A1", "First");
    QString answer = "R";
    int calls = 0;
    registerCb("chkOKTMASTER", [&](const QVariantList& a) {
        ++calls;
        EXPECT_EQ(a.size(), 2);
        EXPECT_NE(qobject_cast<dbformgrid*>(masters::objectOf(a.at(0))), nullptr);
        return QVariant(answer);
    });
    auto* f = openTest();
    vqtest::Keyboard::pressButton(f->button("New"));
    f->setFieldText("code", "R1");
    vqtest::Keyboard::pressButton(f->button("OK"));   // "R": still entering, nothing written
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(f->fieldText("code"), "R1");
    EXPECT_EQ(f->statusText(), "Saving  record .. ");
    EXPECT_EQ(count("code = 'R1'"), 0);

    answer = "E";
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(script().lastMessage().text, "Sorry there is some error, Changes are not saved, Pls try later");
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(count("code = 'R1'"), 0);

    answer = "X";   // the callback saves itself
    vqtest::Keyboard::pressButton(f->button("New"));
    f->setFieldText("code", "X1");
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->statusText(), "Record Saved");
    EXPECT_EQ(count("code = 'X1'"), 0);
    EXPECT_EQ(calls, 3);
}

// A save hook that writes and then fails leaves nothing behind, and the
// form does not write its own row on top; the typed values stay.
TEST_F(FormTest, FailingSaveHookRollsBackItsWrites)
{
    registerCb("chkOKTMASTER", [&](const QVariantList&) -> QVariant {
        conn().execute("insert into TMASTER (code, name) values ('HALF', 'written by hook')");
        throw vb::Error(1122, "ledger missing");
    });
    auto* f = openTest();
    vqtest::Keyboard::pressButton(f->button("New"));
    f->setFieldText("code", "H1");
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_TRUE(script().lastMessage().text.contains("ledger missing"));
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(f->fieldText("code"), "H1");
    EXPECT_EQ(count("1=1"), 0);
}

TEST_F(FormTest, FailingDeleteHookRollsBackAndXDeletes)
{
    addRow("A1", "First");
    addRow("B1", "Second");
    bool fail = true;
    registerCb("chkDELTMASTER", [&](const QVariantList& a) -> QVariant {
        auto* f = masters::masterFormOf(a);
        conn().execute("delete from TMASTER where code = ?", {f->fieldText("code")});
        if (fail)
            throw vb::Error(5, "link check broke");
        return QString("X");
    });
    auto* f = openTest();
    vqtest::Keyboard::pressButton(f->button("Delete"));
    EXPECT_TRUE(script().lastMessage().text.contains("link check broke"));
    EXPECT_EQ(count("1=1"), 2);
    fail = false;
    vqtest::Keyboard::pressButton(f->button("Delete"));
    EXPECT_EQ(f->statusText(), "Record Deleted");
    EXPECT_EQ(count("code = 'A1'"), 0);
}

TEST_F(FormTest, RunGridMasterHookNamesAndMissingCallbacks)
{
    auto* f = openTest(" TMASTER ");
    QString seen;
    registerCb("chkEDITTMASTER", [&](const QVariantList&) { seen = "edit"; return QVariant("E"); });
    EXPECT_EQ(first::runGridMasterHook(f, " edit "), "E");
    EXPECT_EQ(seen, "edit");
    EXPECT_EQ(first::runGridMasterHook(f, "OK"), "C");
    registerCb("chkPrintTMASTER", [](const QVariantList&) -> QVariant { throw vb::Error(5, "x"); });
    EXPECT_EQ(first::runGridMasterHook(f, "Print"), "C");
    const first::HookAnswer h = first::runGridMasterHookEx(f, "Print");
    EXPECT_TRUE(h.failed);
    EXPECT_EQ(first::emptyGridHook(f), "");
    EXPECT_FALSE(first::isCodeFreeInMasters("   "));
}

TEST_F(FormTest, EscapeAnsweredYesKeepsFormOpenWhenSaveRefused)
{
    registerCb("chkOKTMASTER", [](const QVariantList&) { return QVariant("R"); });
    auto* f = openTest();
    vqtest::Keyboard::pressButton(f->button("New"));
    f->setFieldText("code", "K1");
    script().answerMsg(ui::MsgResult::Yes);
    f->escapeKey();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(f->fieldText("code"), "K1");

    script().answerMsg(ui::MsgResult::No);
    f->escapeKey();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->isClosed());
}

TEST_F(FormTest, EscapeWhileBrowsingClosesWithoutQuestion)
{
    auto* f = openTest();
    f->escapeKey();
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_TRUE(f->isClosed());
}

TEST_F(FormTest, NewEntryReturnsCodeOrDot)
{
    QLineEdit caller;
    {
        auto* f = openTest("TMASTER", false);
        f->NewEntry = true;
        f->newret = &caller;
        f->show();
        f->doNewEntry();
        vqtest::Keyboard::pressButton(f->button("Cancel"));
        EXPECT_EQ(caller.text(), ".");
        EXPECT_TRUE(f->isClosed());
    }
    auto* f = openTest("TMASTER", false);
    f->NewEntry = true;
    f->newret = &caller;
    f->show();
    f->doNewEntry();
    EXPECT_TRUE(f->inEntry());
    f->setFieldText("code", "NE1");
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(caller.text(), "NE1");
    EXPECT_TRUE(f->isClosed());
    EXPECT_EQ(count("code = 'NE1'"), 1);
}

// Names and codes with quotes are written as data.
TEST_F(FormTest, SaveWritesQuotesAsData)
{
    addRow("A1", "First");
    auto* f = openTest();
    vqtest::Keyboard::pressButton(f->button("Edit"));
    f->setFieldText("name", "O'Brien'; drop table TMASTER; --");
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(nameOf("A1"), "O'Brien'; drop table TMASTER; --");
}

// The ledger account save comes later: its hook says so and refuses, so the
// form writes nothing in its place.
TEST_F(FormTest, RefusingSaveHookSaysSoAndWritesNothing)
{
    registerCb("chkOKTREFUSE", [](const QVariantList&) -> QVariant { return QStringLiteral("E"); });
    auto* f = openTest("TREFUSE");
    vqtest::Keyboard::pressButton(f->button("New"));
    f->setFieldText("code", "P1");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(script().messages(), QStringList{"Sorry there is some error, Changes are not saved, Pls try later"});
    EXPECT_EQ(count("1=1"), 0);
}

namespace {

void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Message boxes as a window manager shows them: the box comes to the front
// (the form loses it), and once the box is dismissed the window manager
// gives the front back to the form a moment later, after the code that
// showed the box has gone on. After 20 boxes it stops showing windows, so a
// box that keeps bringing itself back ends the test instead of hanging it.
class WindowedMessages final : public ui::DialogBackend {
public:
    WindowedMessages(ui::ScriptedDialogs& script, QWidget* form) : m_script(script), m_form(form) {}

    ui::MsgResult message(const ui::MessageRequest& req) override
    {
        if (++m_shown > 20)
            return m_script.message(req);
        QWidget box;
        box.setWindowTitle(req.title);
        auto* button = new QPushButton(QStringLiteral("OK"), &box);
        box.show();
        box.activateWindow();
        button->setFocus();
        (void)QTest::qWaitForWindowActive(&box, 1000);
        const ui::MsgResult answer = m_script.message(req);
        box.hide();
        QPointer<QWidget> form = m_form;
        QTimer::singleShot(0, form, [form] {
            if (form)
                form->activateWindow();
        });
        return answer;
    }
    std::optional<QString> input(const QString& p, const QString& t, const QString& d) override
    {
        return m_script.input(p, t, d);
    }
    int modal(QDialog* form) override { return m_script.modal(form); }
    std::optional<QString> openFile(const ui::FileDialogRequest& r) override { return m_script.openFile(r); }
    std::optional<QString> saveFile(const ui::FileDialogRequest& r) override { return m_script.saveFile(r); }
    std::optional<QColor> color(const QColor& c) override { return m_script.color(c); }
    std::optional<QFont> font(const QFont& f) override { return m_script.font(f); }
    bool print(QPrinter* p) override { return m_script.print(p); }

private:
    ui::ScriptedDialogs& m_script;
    QPointer<QWidget> m_form;
    int m_shown = 0;
};

// Installs WindowedMessages over the scripted backend for its lifetime.
class WindowedScope {
public:
    WindowedScope(ui::ScriptedDialogs& script, QWidget* form)
    {
        m_scripted = ui::dialogs().setBackend(std::make_unique<WindowedMessages>(script, form));
    }
    ~WindowedScope() { ui::dialogs().setBackend(std::move(m_scripted)); }

private:
    std::unique_ptr<ui::DialogBackend> m_scripted;
};

// A bounded number of turns of the event loop.
void settle()
{
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
}

} // namespace

// Esc while adding, then Enter on the question (Yes is its default): the save
// runs every check OK runs, refuses the same way and writes nothing; the
// typed values stay.
TEST_F(FormTest, EscapeThenEnterRunsTheChecksOfOK)
{
    addRow("A1", "First");
    auto* f = openTest();
    showActive(f);
    struct Case { const char* code; std::vector<ui::MsgResult> answers; QString refusal; };
    const Case cases[] = {
        {"", {}, "Cannot enter blank value here "},
        {"   ", {}, "Cannot enter blank value here "},
        {"X'1", {}, commfunc::singleQuoteMessage()},
        {"a1", {ui::MsgResult::Yes, ui::MsgResult::No}, "This value a1 already exists. Do you want to view Details"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        vqtest::Keyboard::pressButton(f->button("New"));
        f->setFieldText("code", c.code);
        f->setFieldText("name", "typed");
        script().clearRecords();
        for (ui::MsgResult a : c.answers)
            script().answerMsg(a);
        QTest::keyClick(f->fieldControl("code"), Qt::Key_Escape);
        ASSERT_EQ(script().messages().size(), 2) << script().messages().join(" | ").toStdString();
        EXPECT_EQ(script().messages().at(0), "Do you want to save data ");
        EXPECT_EQ(script().messages().at(1), c.refusal);
        EXPECT_EQ(count("1=1"), 1);
        EXPECT_TRUE(f->inEntry());
        EXPECT_FALSE(f->isClosed());
        EXPECT_EQ(f->fieldText("name"), "typed");
        EXPECT_EQ(QApplication::focusWidget(), f->fieldControl("code"));
        vqtest::Keyboard::pressButton(f->button("Cancel"));
    }

    // A duplicate whose details the user chooses to see: the entry ends with
    // that row shown, and the save does not go on behind it.
    vqtest::Keyboard::pressButton(f->button("New"));
    f->setFieldText("code", "A1");
    f->setFieldText("name", "typed");
    script().answerMsg(ui::MsgResult::Yes);
    script().answerMsg(ui::MsgResult::Yes);
    f->escapeKey();
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->fieldText("name"), "First");
    EXPECT_EQ(count("1=1"), 1);
    EXPECT_EQ(nameOf("A1"), "First");
}

// A refusal shown while the focus was leaving the code, then OK with the
// focus moved on without a check (a shortcut, a window system that let it
// pass): OK checks every field again before writing.
TEST_F(FormTest, OKChecksEveryFieldWhateverTheFocusDid)
{
    auto* f = openTest();
    showActive(f);
    vqtest::Keyboard::pressButton(f->button("New"));
    auto* code = qobject_cast<QLineEdit*>(f->fieldControl("code"));
    ASSERT_EQ(QApplication::focusWidget(), code);
    QTest::keyClicks(code, "X'1");
    QTest::keyClick(code, Qt::Key_Tab);
    ASSERT_EQ(script().messages(), QStringList{commfunc::singleQuoteMessage()});
    ASSERT_EQ(QApplication::focusWidget(), code);

    f->runtime().setFocusUnchecked(f->fieldControl("name"));
    ASSERT_EQ(QApplication::focusWidget(), f->fieldControl("name"));
    f->button("OK")->click();
    EXPECT_EQ(count("1=1"), 0);
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(script().messages().size(), 2);
    EXPECT_EQ(script().lastMessage().text, commfunc::singleQuoteMessage());
    EXPECT_EQ(QApplication::focusWidget(), code);

    // Mended, the same OK saves.
    code->setText("X1");
    f->button("OK")->click();
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(count("code = 'X1'"), 1);
    EXPECT_EQ(count("1=1"), 1);
}

// With a window manager handing the front back after every box: a refused
// code, then Esc and Enter, shows the refusal once and gives control back;
// Esc answered No then ends the entry and closes the form.
TEST_F(FormTest, EscapeAfterRefusalReturnsControl)
{
    auto* f = openTest();
    showActive(f);
    WindowedScope windowed(script(), f);
    vqtest::Keyboard::pressButton(f->button("New"));
    QWidget* code = f->fieldControl("code");
    ASSERT_EQ(QApplication::focusWidget(), code);
    QTest::keyClick(code, Qt::Key_Tab);
    settle();
    EXPECT_EQ(script().messages().join(" | ").toStdString(), "Cannot enter blank value here ");
    EXPECT_EQ(QApplication::focusWidget(), code);

    QTest::keyClick(code, Qt::Key_Escape);
    settle();
    EXPECT_EQ(script().messages().join(" | ").toStdString(),
              "Cannot enter blank value here  | Do you want to save data  | Cannot enter blank value here ");
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_EQ(count("1=1"), 0);

    script().answerMsg(ui::MsgResult::No);
    QTest::keyClick(code, Qt::Key_Escape);
    settle();
    EXPECT_EQ(script().messages().size(), 4);
    EXPECT_TRUE(f->isClosed());
    EXPECT_EQ(count("1=1"), 0);
}
