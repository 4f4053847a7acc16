// The password re-check form.
#include "tuning_fixture.h"

#include "startup/passwdfrm.h"

#include "common/passwords.h"
#include "Keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Runs the form against a bootstrapped database holding four users: two with plain passwords, one
// with a NULL password and one with a hash. Each test sets gUserName first, then builds a form and
// drives its buttons or keys, reading the outcome from the dialog result, quitform and the
// recorded messages.
class PasswdFrmTest : public BootstrapTest {
protected:
    void SetUp() override
    {
        BootstrapTest::SetUp();
        bootstrap();
        // The doubled quote stores the name O'Neil, so the tests also cover a user name that holds
        // a quote.
        conn().execute(QStringLiteral("insert into userrole (username, lpass, role) values ('Ann', ' Secret ', 'MANAGER'),"
                                      " ('O''Neil', 'pw', 'USER'), ('NoPass', NULL, 'USER')"));
        // The first manager this program writes holds a salted hash.
        conn().execute(QStringLiteral("insert into userrole (username, lpass, role) values ('Hash', ?, 'MANAGER')"),
                       {common::hashPassword(QStringLiteral("Hidden1"))});
    }
    // Types the password, presses Login; whether the form closed.
    bool login(passwdfrm& f, const QString& typed)
    {
        f.Text1->setText(typed);
        f.okbt->click();
        // Both halves are needed: a dialog that was never shown is hidden too, and the result
        // alone would not prove that the window closed.
        return f.result() == QDialog::Accepted && f.isHidden();
    }
};

// The login's rule: the password as typed (blanks count), in any letter case.
TEST_F(PasswdFrmTest, ChecksThePasswordAsTheLoginDoes)
{
    struct Case {
        const char* user;
        const char* typed;
        bool passes;
        // Null means that no message at all may appear, which holds for a pass and also for a user
        // name without a row.
        const char* message;
    };
    // The plain row written here for Ann keeps its trailing blank on SQLite;
    // PostgreSQL stores text without it, so only the blank-less form opens.
    const bool pg = vqtest::onPostgres();
    // With pg false, " secret " opens Ann's row and " secret" gives "Password Not Match"; with pg
    // true the two swap.
    const Case cases[] = {
        {"Ann", " secret ", !pg, pg ? "Password Not Match" : nullptr},
        {"Ann", " secret", pg, pg ? nullptr : "Password Not Match"},
        {"Ann", "secret", false, "Password Not Match"},
        {"Ann", "  SECRET", false, "Password Not Match"},
        {"Ann", " secrets ", false, "Password Not Match"},
        {"Ann", "   ", false, "Password Not Match"},
        {"Ann", "", false, "Please Enter Password"},
        {"O'Neil", "PW", true, nullptr},
        {"Nobody", "secret", false, nullptr},
        {"NoPass", "", false, "Please Enter Password"},
        {"NoPass", "x", false, "Password Not Match"},
        {"x' or '1'='1", "secret", false, nullptr},
        {"Hash", "hidden1", true, nullptr},
        {"Hash", " Hidden1", false, "Password Not Match"},
        {"Hash", "Hidden2", false, "Password Not Match"},
    };
    for (const Case& c : cases) {
        // Set before the form is built, since Label4 is expected to show this name.
        gUserName = QString::fromLatin1(c.user);
        // Drops the messages of earlier rounds, so that shown() holds this case's only.
        script().clearRecords();
        passwdfrm f;
        f.show();
        EXPECT_EQ(f.Label4->text(), gUserName);
        EXPECT_EQ(login(f, QString::fromLatin1(c.typed)), c.passes) << c.user << " / " << c.typed;
        EXPECT_FALSE(f.quitform);
        EXPECT_EQ(shown(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{}) << c.user;
        // A refused entry stays in the box exactly as typed, blanks included.
        if (!c.passes)
            EXPECT_EQ(f.Text1->text(), QString::fromLatin1(c.typed));
    }
}

// Enter in the password box logs in, as Login does.
TEST_F(PasswdFrmTest, EnterInThePasswordBoxLogsIn)
{
    gUserName = QStringLiteral("O'Neil");
    passwdfrm f;
    vqtest::Keyboard::activate(&f);
    // The keys go to the focused widget, so the focus must already be in the password box.
    EXPECT_EQ(vqtest::Keyboard::focusPath(), QStringLiteral("passwdfrm/Text1"));
    vqtest::Keyboard::typeEnter(QStringLiteral("PW"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.isHidden());
}

TEST_F(PasswdFrmTest, ExitAsksFirst)
{
    gUserName = QStringLiteral("Ann");
    passwdfrm f;
    f.show();
    // The answer is queued before the click, because click() runs the handler, and with it the
    // question, before it returns.
    script().answerMsg(ui::MsgResult::No);
    f.canc->click();
    EXPECT_FALSE(f.quitform);
    EXPECT_TRUE(f.isVisible());
    script().answerMsg(ui::MsgResult::Yes);
    f.canc->click();
    // Only the confirmed exit raises quitform; after No it stayed false and the form stayed open.
    EXPECT_TRUE(f.quitform);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Are You Sure You Want To Exit.It Will Close Application Too."));
    EXPECT_EQ(script().lastMessage().icon, ui::MsgIcon::Information);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Security Checking"));
}
