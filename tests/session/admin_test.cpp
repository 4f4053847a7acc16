/*
 * Drives the administrator lock, the security check form and the list of users allowed per store
 * by key presses and button presses, then checks the messages, the globals and the stored rows.
 * Modal locks are answered by handlers queued on script(), so an answer has to be queued before
 * the call or key that opens the lock. The non-modal forms are built on the stack and worked
 * directly. The fixtures share SessionTest's database and message script; gUserRole is global
 * state that decides who gets through, so the tests that depend on it set it first.
 */
#include "login_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "session/admin_lock.h"
#include "session/frmsecchk.h"
#include "session/users_per_store.h"

#include "common/text.h"
#include "platform/ui/FlexGrid.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Compared whole both for F7 on frmmisc and for a refused save of store users, so the two places
// must word the refusal alike.
const QString kManagerMessage = QStringLiteral("You need Manager password to access this option");

// Keeps the administrator key of the machine running the tests out of the tests, and puts it back
// afterwards.
class AdminLockTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        m_had = qEnvironmentVariableIsSet("VQSTORE_ADMIN_KEY");
        m_old = qgetenv("VQSTORE_ADMIN_KEY");
        qunsetenv("VQSTORE_ADMIN_KEY");
    }
    void TearDown() override
    {
        // A variable that was not set is unset again rather than written back as an empty value,
        // which would leave it set.
        if (m_had)
            qputenv("VQSTORE_ADMIN_KEY", m_old);
        else
            qunsetenv("VQSTORE_ADMIN_KEY");
        SessionTest::TearDown();
    }
    // Answers the next lock with text, or cancels it when text is null.
    void answerLock(const QString& text, QString* shownNumber = nullptr)
    {
        // The handler runs later, when the lock opens, so text is captured by value; the string
        // behind shownNumber must still exist at that time.
        script().onModal(QStringLiteral("FRMCHKRUN"), [text, shownNumber](QDialog* d) {
            auto* lock = static_cast<FRMCHKRUN*>(d);
            if (shownNumber)
                *shownNumber = lock->Label1->text();
            // The test is for null, not empty: QString() cancels, while an empty but non-null
            // string would be typed as an answer.
            if (text.isNull()) {
                vqtest::Keyboard::pressButton(lock->Command2);
            } else {
                // The number is not known until the lock shows it, so the marker <answer> is
                // turned into the real answer here, from the current secret and the text of
                // Label1.
                const QString answer = text == QStringLiteral("<answer>")
                                           ? session::adminAnswer(session::adminSecret(), lock->Label1->text())
                                           : text;
                vqtest::Keyboard::fill(lock->Text1, answer);
                vqtest::Keyboard::pressButton(lock->Command1);
            }
            return d->result();
        });
    }
    // Kept apart from m_old because qgetenv returns an empty array both for an unset variable and
    // for one set to nothing.
    bool m_had = false;
    QByteArray m_old;
};

TEST_F(AdminLockTest, NoSecretNoEntry)
{
    answerLock(QStringLiteral("anything"));
    EXPECT_FALSE(session::passAdminLock(false));
    // Compares the start of the message, so the text after it may change without failing here.
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("No administrator key is set")));
}

TEST_F(AdminLockTest, PasswordWithoutNumber)
{
    qputenv("VQSTORE_ADMIN_KEY", "k3y-of-site");
    FRMCHKRUN lock;
    // prepare() sets the lock up without running it modally, so the test can press its button
    // twice on the same dialog and read allowrun in between.
    lock.prepare();
    EXPECT_FALSE(lock.allowrun);
    EXPECT_TRUE(lock.Label1->isHidden());
    // The secret is compared with its letter case, unlike a user's password in frmsecchk:
    // K3Y-OF-SITE is refused where k3y-of-site passes.
    vqtest::Keyboard::fill(lock.Text1, QStringLiteral("K3Y-OF-SITE"));
    vqtest::Keyboard::pressButton(lock.Command1);
    EXPECT_FALSE(lock.allowrun);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please type the correct password"));
    vqtest::Keyboard::fill(lock.Text1, QStringLiteral("k3y-of-site"));
    vqtest::Keyboard::pressButton(lock.Command1);
    EXPECT_TRUE(lock.allowrun);
    EXPECT_EQ(lock.result(), QDialog::Accepted);
}

// The cursor starts in the password box, and Enter there answers the lock
// as OK does: a wrong password is told and the lock stays, the right one passes.
TEST_F(AdminLockTest, EnterInThePasswordBoxAnswersTheLock)
{
    qputenv("VQSTORE_ADMIN_KEY", "k3y-of-site");
    const struct {
        const char* typed;
        bool passes;
    } cases[] = {{"wrong", false}, {"k3y-of-site", true}};
    for (const auto& c : cases) {
        // Dropping the messages of the round before lets the whole list be compared below; the
        // passing round expects an empty one.
        script().clearRecords();
        QString start;
        bool shownAfter = false;
        // The locals are captured by reference, which holds because passAdminLock runs the handler
        // before this round of the loop ends. Visibility is read inside the handler, right after
        // Enter, while the dialog still exists.
        vqtest::Keyboard::answerByKeysOn(script(), QStringLiteral("FRMCHKRUN"), [&](QDialog* d) {
            start = vqtest::Keyboard::focusPath();
            vqtest::Keyboard::type(QString::fromLatin1(c.typed));
            vqtest::Keyboard::enter();
            shownAfter = d->isVisible();
        });
        EXPECT_EQ(session::passAdminLock(false), c.passes) << c.typed;
        EXPECT_EQ(start, QStringLiteral("FRMCHKRUN/Text1")) << c.typed;
        EXPECT_EQ(shownAfter, !c.passes) << c.typed;
        EXPECT_EQ(script().messages(), c.passes ? QStringList() : QStringList{QStringLiteral("Please type the correct password")})
            << c.typed;
    }
}

TEST_F(AdminLockTest, ChallengeNumberNeedsTheAdministratorsAnswer)
{
    qputenv("VQSTORE_ADMIN_KEY", "k3y-of-site");
    QString first, second;
    answerLock(QStringLiteral("k3y-of-site"), &first);   // the bare secret is no answer to a number
    EXPECT_FALSE(session::passAdminLock(true));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please type the correct password. Please specify the "
                                                          "number displayed above to your administrator"));
    answerLock(QStringLiteral("<answer>"), &second);
    EXPECT_TRUE(session::passAdminLock(true));
    EXPECT_EQ(first.size(), 6);
    // Two openings of the lock must show different numbers, so an answer worked out for one does
    // not fit the next.
    EXPECT_NE(first, second);
    // The answer hangs on the secret, not only on the number.
    EXPECT_NE(session::adminAnswer(QStringLiteral("a"), first), session::adminAnswer(QStringLiteral("b"), first));
    // A null text makes the handler press Command2: cancelling counts as not passing.
    answerLock(QString());
    EXPECT_FALSE(session::passAdminLock(true));
}

TEST_F(AdminLockTest, KeyFileReadableByOthersIsRefused)
{
    // With the environment key unset by SetUp, adminSecret turns to this file in the test's home
    // directory.
    QFile f(home.file(QStringLiteral("vqadminkey.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("filekey\n");
    f.close();
    // Read permission for others is enough to have the file refused: the secret comes back empty
    // and why says the reason. With owner permissions alone the same file is accepted.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QString why;
    EXPECT_EQ(session::adminSecret(&why), QString());
    EXPECT_FALSE(why.isEmpty());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The file holds the key followed by a newline, which must not become part of the secret.
    EXPECT_EQ(session::adminSecret(), QStringLiteral("filekey"));
}

TEST_F(AdminLockTest, MiscF7RevealsChangeDateForManagersPastTheLock)
{
    qputenv("VQSTORE_ADMIN_KEY", "k3y");
    // No lock answer is queued for this key press: the role has to be turned away with a message
    // before the lock comes up.
    gUserRole = QStringLiteral("USER");
    frmmisc m;
    m.show();
    QTest::keyClick(&m, Qt::Key_F7);
    EXPECT_EQ(script().lastMessage().text, kManagerMessage);
    EXPECT_TRUE(m.cmdChangeDate->isHidden());
    EXPECT_EQ(script().pendingAnswers(), 0);

    // The role alone is not enough. ADMIN gets as far as the lock, a wrong answer there leaves the
    // button hidden, and the right one shows it.
    gUserRole = QStringLiteral("ADMIN");
    answerLock(QStringLiteral("wrong"));
    QTest::keyClick(&m, Qt::Key_F7);
    EXPECT_TRUE(m.cmdChangeDate->isHidden());
    answerLock(QStringLiteral("<answer>"));
    QTest::keyClick(&m, Qt::Key_F7);
    EXPECT_FALSE(m.cmdChangeDate->isHidden());
    m.close();
    // The button stays revealed until the window closes; after that the lock has to be passed
    // again.
    EXPECT_TRUE(m.cmdChangeDate->isHidden());
    vqtest::Keyboard::pressButton(m.cmdref);   // does nothing
}

// --- the security check form ---------------------------------------------

class SecurityCheckTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The entries give a column's name, a comma and then its definition. psw is wide because
        // it holds a hash, not the password typed.
        common::createOrAlterTable({QStringLiteral("code,code char(8) not null"), QStringLiteral("name,name char(80) null"),
                                    QStringLiteral("psw,psw varchar(255) not null"), QStringLiteral("role,role char(10) null")},
                                   QStringLiteral("STOREUSERrole"));
    }
    // Runs one check on a form that may have been used before. quit keeps its value between
    // attempts unless the form changes it, so the order of attempts matters to the tests.
    void attempt(frmsecchk& f, const QString& user, const QString& pass)
    {
        vqtest::Keyboard::fill(f.Text1, user);
        vqtest::Keyboard::fill(f.Text2, pass);
        vqtest::Keyboard::pressButton(f.Command1);
    }
};

TEST_F(SecurityCheckTest, ChecksTheStoresOwnUsers)
{
    frmsecchk f;
    // Set before prepare(), which puts the caption on Label3 and counts the users for Label4.
    f.softcap = QStringLiteral("Welcome to the Store");
    f.prepare();
    EXPECT_EQ(f.Label3->text(), QStringLiteral("Welcome to the Store"));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("Total No. of Users Added: 0"));
    // Has to come before the inserts: an empty table gets its own message, different from the one
    // for an unknown name such as U9 once users exist.
    attempt(f, QStringLiteral("U1"), QStringLiteral("x"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("No user exist. Please add users "));
    EXPECT_TRUE(f.quit);

    conn().execute(QStringLiteral("insert into STOREUSERrole (code, name, psw, role) values (?, ?, ?, ?)"),
                   {QStringLiteral("U1"), QStringLiteral("One"), session::storeUserPasswordHash(QStringLiteral(" Pass ")),
                    QStringLiteral("clerk")});
    conn().execute(QStringLiteral("insert into STOREUSERrole (code, name, psw, role) values (?, ?, ?, ?)"),
                   {QStringLiteral("U2"), QStringLiteral("Two"), QStringLiteral("PLAIN"), QStringLiteral("clerk")});
    attempt(f, QStringLiteral("U9"), QStringLiteral("x"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Sorry No User exist in userrole table"));
    // An empty name is said as such, and the check stays open.
    f.quit = false;
    // quit was set by the first attempt, so it is cleared by hand to show that a blank name leaves
    // it alone. Two spaces count as no name.
    attempt(f, QStringLiteral("  "), QStringLiteral("x"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please enter the user name"));
    EXPECT_FALSE(f.quit);
    attempt(f, QStringLiteral("U1"), QStringLiteral("wrong"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Sorry Password doesnot match"));
    EXPECT_TRUE(f.quit);
    attempt(f, QStringLiteral("U2"), QStringLiteral("plain"));   // psw is never plain text
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Sorry Password doesnot match"));
    // The login's rule: blanks count, letter case does not.
    attempt(f, QStringLiteral("U1"), QStringLiteral("pass  "));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Sorry Password doesnot match"));
    // Has the same blanks as the stored " Pass " and differs in letter case alone, so it matches;
    // "pass  " has as many characters but its blanks stand elsewhere.
    attempt(f, QStringLiteral("U1"), QStringLiteral(" pASS "));
    // The wrong password above left quit true and the test has not reset it since, so a successful
    // check must clear it itself.
    EXPECT_FALSE(f.quit);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gUserName, QStringLiteral("U1"));
    // The role is stored as clerk in a char(10) column; the global holds it in upper case and
    // without padding.
    EXPECT_EQ(gUserRole, QStringLiteral("CLERK"));
}

// The name, Enter, the password, Enter: Enter in the password box logs in.
TEST_F(SecurityCheckTest, EnterInThePasswordBoxLogsIn)
{
    conn().execute(QStringLiteral("insert into STOREUSERrole (code, name, psw, role) values (?, ?, ?, ?)"),
                   {QStringLiteral("U1"), QStringLiteral("One"), session::storeUserPasswordHash(QStringLiteral("pass")),
                    QStringLiteral("clerk")});
    frmsecchk f;
    f.prepare();
    vqtest::Keyboard::activate(&f);
    EXPECT_EQ(vqtest::Keyboard::focusPath(), QStringLiteral("frmsecchk/Text1"));
    vqtest::Keyboard::typeEnter(QStringLiteral("U1"));
    EXPECT_EQ(vqtest::Keyboard::focusPath(), QStringLiteral("frmsecchk/Text2"));
    vqtest::Keyboard::typeEnter(QStringLiteral("pass"));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f.quit);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(SecurityCheckTest, EscapeQuits)
{
    frmsecchk f;
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.quit);
    EXPECT_FALSE(f.isVisible());
}

// --- users allowed per store ------------------------------------------------

class UsersPerStoreTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // saveStoreUsers refuses the role USER, so a manager is the starting point and the refusal
        // test changes the role per case.
        gUserRole = QStringLiteral("MANAGER");
        addStore(QStringLiteral("S1"), QStringLiteral("Main"));
        // The names must exist as users, because loadStoreUsers leaves out listed names that do
        // not.
        for (const char* u : {"ANN", "BOB", "CAT"})
            addUser(QString::fromLatin1(u), QStringLiteral("p"), QStringLiteral("USER"));
    }
    // Counts the stored rows themselves, including names that loadStoreUsers would leave out, so a
    // leftover row cannot hide behind the filtered list.
    int rows(const QString& store)
    {
        return int(common::toDouble(
            conn().scalar(QStringLiteral("select count(*) from StoreUserPer where gcode = ?"), {store})));
    }
};

TEST_F(UsersPerStoreTest, SaveReplacesTheStoresList)
{
    allow(QStringLiteral("GONE"), QStringLiteral("S1"));   // no longer a hospital user
    allow(QStringLiteral("ANN"), QStringLiteral("S1"));
    EXPECT_EQ(session::loadStoreUsers(QStringLiteral("S1")), QStringList{QStringLiteral("ANN")});
    ASSERT_TRUE(session::saveStoreUsers(QStringLiteral("S1"), {QStringLiteral("BOB"), QString(), QStringLiteral("  "),
                                                               QStringLiteral("CAT")}));
    // Four names go in and the two blank ones are skipped. A count of 2 also proves that the old
    // rows for GONE and ANN were removed, not just filtered on loading.
    EXPECT_EQ(rows(QStringLiteral("S1")), 2);
    EXPECT_EQ(session::loadStoreUsers(QStringLiteral("S1")), (QStringList{QStringLiteral("BOB"), QStringLiteral("CAT")}));
    // The quotes are part of the value looked up, so this is simply a store code that matches
    // nothing.
    EXPECT_EQ(session::loadStoreUsers(QStringLiteral("x' or '1'='1")), QStringList());
}

TEST_F(UsersPerStoreTest, RefusalsWriteNothing)
{
    allow(QStringLiteral("ANN"), QStringLiteral("S1"));
    // One broken rule per case: role, blank store, no names left after trimming, duplicate. Names
    // are compared trimmed and in upper case, so "bob" and " Bob " are both BOB, the form the
    // message shows.
    struct Case {
        QString role, store;
        QStringList names;
        QString message;
    } cases[] = {
        {QStringLiteral("USER"), QStringLiteral("S1"), {QStringLiteral("BOB")}, kManagerMessage},
        {QStringLiteral("MANAGER"), QStringLiteral(" "), {QStringLiteral("BOB")},
         QStringLiteral("Store field cannot be left blank")},
        {QStringLiteral("MANAGER"), QStringLiteral("S1"), {QString(), QStringLiteral(" ")},
         QStringLiteral("Atleast one User must be selected")},
        {QStringLiteral("MANAGER"), QStringLiteral("S1"), {QStringLiteral("bob"), QStringLiteral("CAT"), QStringLiteral(" Bob ")},
         QStringLiteral("Please delete duplicate User BOB")},
    };
    for (const auto& c : cases) {
        gUserRole = c.role;
        EXPECT_FALSE(session::saveStoreUsers(c.store, c.names));
        EXPECT_EQ(script().lastMessage().text, c.message);
        // ANN was allowed before the loop and must still be the whole list after each refusal.
        EXPECT_EQ(session::loadStoreUsers(QStringLiteral("S1")), QStringList{QStringLiteral("ANN")});
    }
}

// By keys: the first key on a listed user and on the new row opens the
// editor on the name followed by the key (Enter on the name, selected); Esc
// leaves the list as it was; a name typed on the new row is saved.
TEST_F(UsersPerStoreTest, FirstKeysOnTheUsersFollowOneRule)
{
    allow(QStringLiteral("ANN"), QStringLiteral("S1"));
    frmUserAuth f;
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::fill(f.txtgcode, QStringLiteral("S1"));
    vqtest::Keyboard::pressButton(f.cmdShow);
    ASSERT_EQ(f.fg1->textMatrix(1, 0).trimmed(), QStringLiteral("ANN"));
    f.fg1->setFocus();
    // Row 1 holds ANN and row 2 is the empty new row, since row 0 is the heading.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const auto goTo = [&](int col) { vqtest::cellByKeys(f.fg1, row, col); };
        vqtest::firstKeysOpenByTheRule(f.fg1, row, {{0, vqtest::CellKind::Text}}, goTo, script());
    }
    vqtest::cellByKeys(f.fg1, 2, 0);
    vqtest::clerkTypes(QStringLiteral("BOB"));
    // Enter commits the editor's text to the cell before OK is pressed.
    vqtest::Keyboard::enter();
    EXPECT_EQ(f.fg1->textMatrix(2, 0), QStringLiteral("BOB"));
    vqtest::Keyboard::pressButton(f.cmdOK);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Saved successfully"));
    EXPECT_EQ(session::loadStoreUsers(QStringLiteral("S1")), (QStringList{QStringLiteral("ANN"), QStringLiteral("BOB")}));
}

// A store with no users yet keeps Show enabled: the keys typed in the grid
// are the grid's (Enter, a space and Backspace open the editor), never Show
// run again over the names typed.
TEST_F(UsersPerStoreTest, KeysInTheGridOfAStoreWithNoUsersStayInTheGrid)
{
    frmUserAuth f;
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::fill(f.txtgcode, QStringLiteral("S1"));
    vqtest::Keyboard::pressButton(f.cmdShow);
    ASSERT_EQ(script().messages(), QStringList{QStringLiteral("Record not found")});
    ASSERT_TRUE(f.cmdShow->isEnabled());
    // The number of Tabs is bounded, so a grid that cannot be reached by Tab fails the check below
    // instead of looping forever.
    for (int i = 0; i < 6 && vqtest::Keyboard::focused() != f.fg1->view(); ++i)
        vqtest::Keyboard::tab();
    ASSERT_EQ(vqtest::Keyboard::focused(), f.fg1->view()) << vqtest::focusPathText();
    // Clears "Record not found", so the empty message list checked after the keys shows that Show
    // did not run again.
    script().clearRecords();

    vqtest::clerkTypes(QStringLiteral("bob"));
    vqtest::Keyboard::enter();
    EXPECT_EQ(f.fg1->textMatrix(1, 0).trimmed().toUpper(), QStringLiteral("BOB"));
    // Enter after the name moves from row 1 to the new row below it.
    EXPECT_EQ(f.fg1->row(), 2);
    for (const auto& k : {std::pair{"Enter", Qt::Key_Return}, std::pair{"a space", Qt::Key_Space},
                          std::pair{"Backspace", Qt::Key_Backspace}}) {
        SCOPED_TRACE(k.first);
        for (int row : {1, 2}) {
            SCOPED_TRACE(row);
            vqtest::cellByKeys(f.fg1, row, 0);
            vqtest::clerkPause();
            vqtest::Keyboard::press(k.second);
            QLineEdit* ed = vqtest::focusedLineEdit();
            ASSERT_NE(ed, nullptr) << vqtest::focusPathText();
            // The opening key must not eat into the name: Backspace still shows BOB whole. The
            // text is trimmed so that a space typed by the space key does not count.
            EXPECT_EQ(ed->text().trimmed().toUpper(), row == 1 ? QStringLiteral("BOB") : QString());
            // Esc drops the editor and hands focus back to the grid's view, which the next key in
            // the loop needs.
            vqtest::Keyboard::esc();
            EXPECT_EQ(vqtest::Keyboard::focused(), f.fg1->view()) << vqtest::focusPathText();
        }
    }
    EXPECT_EQ(script().messages(), QStringList{});
    EXPECT_EQ(f.fg1->textMatrix(1, 0).trimmed().toUpper(), QStringLiteral("BOB"));
    vqtest::Keyboard::pressButton(f.cmdOK);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Saved successfully"));
    EXPECT_EQ(session::loadStoreUsers(QStringLiteral("S1")), QStringList{QStringLiteral("BOB")});
}

TEST_F(UsersPerStoreTest, FormShowsEditsAndSaves)
{
    frmUserAuth f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("User Permission..."));
    EXPECT_FALSE(f.cmdOK->isEnabled());
    vqtest::Keyboard::fill(f.txtgcode, QStringLiteral("S1"));
    vqtest::Keyboard::pressButton(f.cmdShow);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Record not found"));
    EXPECT_TRUE(f.cmdOK->isEnabled());
    // The heading row and one empty row to type in.
    EXPECT_EQ(f.fg1->rows(), 2);
    f.fg1->setTextMatrix(1, 0, QStringLiteral("ANN"));
    // setTextMatrix fills the cell without the editor, so gridfocus() is called by hand; finding
    // the last row filled, it adds an empty one and the count goes from 2 to 3.
    f.gridfocus();
    EXPECT_EQ(f.fg1->rows(), 3);
    vqtest::Keyboard::pressButton(f.cmdOK);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Saved successfully"));
    // The empty row at the end is not stored.
    EXPECT_EQ(rows(QStringLiteral("S1")), 1);
    // After a save the form is back at its start: OK disabled, the store box open for another code
    // and the grid down to one empty row.
    EXPECT_FALSE(f.cmdOK->isEnabled());
    EXPECT_TRUE(f.txtgcode->isEnabled());
    EXPECT_EQ(f.fg1->rows(), 2);
}

} // namespace
