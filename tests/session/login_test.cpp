/*
 * Exercises password hashing, login code numbering, the login window and the creation of the first
 * manager against a test database, with dialogs answered by a script. The window tests follow one
 * path: fill in the name, password and store, press Login or Return, then check the dialog result,
 * the scripted messages, the session globals and the rows of progLoginStat. A successful login
 * leaves its outcome in gStoreGroup, gUserRole and gSessionId, so a later login in the same test
 * replaces it. Stores and users must be in the database before a LoginFrm is built, because its
 * constructor fills the store list and, with an empty user table, asks for the first manager.
 */
#include "login_fixture.h"

#include "Keyboard.h"

#include "session/LoginFrm.h"
#include "session/frmFirstManager.h"
#include "session/frmSetPassword.h"
#include "session/login_record.h"
#include "session/passwords.h"

#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// --- passwords -------------------------------------------------------------

TEST(SessionPasswords, HashIsSaltedSelfDescribingAndVerifies)
{
    // The second argument is the iteration count. It comes back as the second field of the result,
    // so 1000 gives the prefix pbkdf2-sha256$1000$, and verifyPassword needs no count of its own.
    const QString a = session::hashPassword(QStringLiteral("SECRET"), 1000);
    const QString b = session::hashPassword(QStringLiteral("SECRET"), 1000);
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_NE(a, b);   // a new salt each time
    EXPECT_TRUE(session::isPasswordHash(a));
    EXPECT_TRUE(session::verifyPassword(QStringLiteral("SECRET"), a));
    // Near misses have to fail too: a typed password that is only the beginning of the right one,
    // and no password at all.
    EXPECT_FALSE(session::verifyPassword(QStringLiteral("SECRE"), a));
    EXPECT_FALSE(session::verifyPassword(QString(), a));
    // A stored hash is never compared as plain text.
    EXPECT_FALSE(session::verifyPassword(a, a));
}

// The third argument of verifyPassword decides whether a stored value that is no hash may be
// compared at all. Where it may, letter case is ignored but blanks count, so "Secret" opens
// "SECRET" and "secret " does not.
TEST(SessionPasswords, PlainHospitalRowsCompareWithoutCase)
{
    struct Case {
        const char* typed;
        const char* stored;
        bool plainAllowed;
        bool match;
    } cases[] = {
        {"Secret", "SECRET", true, true},
        {"secret ", "SECRET", true, false},
        {"", "", true, false},                          // an empty password never opens
        {"x", "pbkdf2-sha256$1$AAAA$BBBB", true, false}, // looks like a hash, is none: plain text
        {"SECRET", "SECRET", false, false},             // plain rows refused where only hashes count
    };
    for (const auto& c : cases)
        EXPECT_EQ(session::verifyPassword(QString::fromLatin1(c.typed), QString::fromLatin1(c.stored), c.plainAllowed),
                  c.match)
            << c.typed << " / " << c.stored;
    // The right prefix and four fields do not make a hash by themselves. A row holding this value
    // falls under the plain text rule, as in the table above.
    EXPECT_FALSE(session::isPasswordHash(QStringLiteral("pbkdf2-sha256$1$AAAA$BBBB")));
}

// A code is S and seven digits. With no highest code the numbering starts at 2, not 1, and
// S9999999 has no successor of the same width, so it throws instead of wrapping round or growing
// longer.
TEST(SessionLoginCodes, NextCodeAfterHighest)
{
    EXPECT_EQ(session::nextLoginCode(QString()), QStringLiteral("S0000002"));
    EXPECT_EQ(session::nextLoginCode(QStringLiteral("S0000041")), QStringLiteral("S0000042"));
    EXPECT_THROW(session::nextLoginCode(QStringLiteral("S9999999")), vb::Error);
}

// --- the login window --------------------------------------------------------

class LoginTest : public SessionTest {
protected:
    // BOSS is a manager without any store permission, CLERK a plain user allowed for S1 only.
    // Store S2 therefore tells them apart: BOSS may enter it, CLERK is refused.
    void SetUp() override
    {
        SessionTest::SetUp();
        gVersion = QStringLiteral("11.3");
        gAppTitle = QStringLiteral("VQ Store");
        addStore(QStringLiteral("S1"), QStringLiteral("Main Store"));
        addStore(QStringLiteral("S2"), QStringLiteral("Pharmacy"));
        // The role is stored in lower case with a blank on both sides, so BOSS passes as a manager
        // only if the role check trims and ignores case.
        addUser(QStringLiteral("BOSS"), QStringLiteral("Chief"), QStringLiteral(" manager "));
        addUser(QStringLiteral("CLERK"), QStringLiteral("pw1"), QStringLiteral("USER"));
        allow(QStringLiteral("CLERK"), QStringLiteral("S1"));
    }
    // Types into the login window and presses Login; returns the form.
    std::unique_ptr<LoginFrm> login(const QString& user, const QString& password, const QString& store = {})
    {
        // The caller owns the form and may drop it at once, since the session globals outlive it.
        // Each call builds a new form and so reads the stores as they are at that moment.
        auto f = std::make_unique<LoginFrm>();
        // Without a store argument the window keeps the store it chose itself, which is no store
        // at all when VqStore is empty.
        if (!store.isEmpty())
            f->CboGrp->setCurrentText(store);
        f->Text1->setText(user);
        f->Text2->setText(password);
        // The click is handled before mouseClick returns, including any dialog the script answers,
        // so the result, messages and globals can be read straight away.
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        return f;
    }
    // Needs progLoginStat to exist. A test that has had no successful login must ask tableExists
    // first.
    int loginRows() { return int(common::toDouble(conn().scalar(QStringLiteral("select count(*) from progLoginStat")))); }
};

TEST_F(LoginTest, WindowLoadsStoresAndFacts)
{
    LoginFrm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Security Check"));
    ASSERT_EQ(f.CboGrp->count(), 2);
    // The box lists store codes while the label beside it shows the name belonging to the chosen
    // code. Changing the index alone must refresh the label.
    EXPECT_EQ(f.CboGrp->currentText(), QStringLiteral("S1"));
    EXPECT_EQ(f.lblDeptname->text(), QStringLiteral("Main Store"));
    f.CboGrp->setCurrentIndex(1);
    EXPECT_EQ(f.lblDeptname->text(), QStringLiteral("Pharmacy"));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("Welcome To VQ Store"));
    EXPECT_EQ(f.lblVer->text(), QStringLiteral("11.3"));
    EXPECT_TRUE(f.Label4->text().startsWith(QStringLiteral("VQ Store Database: (") + vqtest::kind() + QLatin1Char(')')));
    // The program's own file, wherever its data folder is.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // completeBaseName cuts off only the last suffix, so a program file named a.b.exe would be
    // shown as a.b.
    EXPECT_EQ(f.Label5->text(), QStringLiteral("Executable File: ") + exe.absolutePath() + QLatin1Char('/')
                                    + exe.completeBaseName());
    EXPECT_EQ(f.Text2->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.quit);
}

// With stores to choose, the cursor still starts at the user name: the
// first text typed is the name, and the store shown first is kept.
TEST_F(LoginTest, TheFirstTypedTextIsTheUserName)
{
    LoginFrm f;
    // The window has to be active before the focus can be asked for. The path reads as the
    // window's object name, a slash and the name of the focused widget.
    vqtest::Keyboard::activate(&f);
    ASSERT_EQ(f.CboGrp->count(), 2);
    EXPECT_EQ(vqtest::Keyboard::focusPath(), QStringLiteral("LoginFrm/Text1"));
    // The first Return only moves on to the password box; the second one logs in. Both entries
    // differ in case from the stored BOSS and Chief and must match all the same.
    vqtest::Keyboard::typeEnter(QStringLiteral("boss"));
    vqtest::Keyboard::typeEnter(QStringLiteral("CHIEF"));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gStoreGroup, QStringLiteral("S1"));
}

TEST_F(LoginTest, ManagerLogsInAndIsRecorded)
{
    auto f = login(QStringLiteral("boss"), QStringLiteral("CHIEF"), QStringLiteral("S2"));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->property("quit").toBool());
    // Read as a Qt property, so gcode has to be exposed as one: property() gives an invalid value
    // for an unknown name, and its empty text would not equal S2.
    EXPECT_EQ(f->property("gcode").toString(), QStringLiteral("S2"));
    EXPECT_EQ(gStoreGroup, QStringLiteral("S2"));
    // As stored: PostgreSQL keeps no trailing blanks.
    EXPECT_EQ(gUserRole, vqtest::onPostgres() ? QStringLiteral(" manager") : QStringLiteral(" manager "));
    // The login table held no code before this login, so the number is the one nextLoginCode gives
    // for an empty highest code.
    EXPECT_EQ(gSessionId, QStringLiteral("S0000002"));

    db::Recordset rs = conn().openRecordset(QStringLiteral("select * from progLoginStat"));
    ASSERT_FALSE(rs.eof());
    // A fixed-width column can come back padded with blanks, hence the trim before comparing.
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("code")), QString()).trimmed(), QStringLiteral("S0000002"));
    // The name is recorded as it was typed, boss, and not as userrole holds it, BOSS.
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("progLogID")), QString()), QStringLiteral("boss"));
    // Put together from gAppTitle and the chosen store code: "VQ Store" and S2 give "VQ Store
    // (S2)".
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("progName")), QString()), QStringLiteral("VQ Store (S2)"));
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("progver")), QString()), QStringLiteral("11.3"));
    EXPECT_FALSE(rs.value(QStringLiteral("progLoginTime")).isNull());
    // A null logout time marks a session that is still open; logProgramLogout fills it in later.
    EXPECT_TRUE(rs.value(QStringLiteral("progLoginOut")).isNull());
}

// Return in the password box logs in: the name, the password, Return.
TEST_F(LoginTest, ReturnInThePasswordBoxLogsIn)
{
    LoginFrm f;
    f.show();
    // The keys below are sent to QApplication::focusWidget(), which is null while no window of the
    // program is active. The window is therefore shown, activated and waited for first.
    QApplication::setActiveWindow(&f);
    (void)QTest::qWaitForWindowActive(&f, 1000);
    f.Text1->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("boss"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // This must stop the test on failure, as the password would otherwise be typed into the name
    // box and the later checks would say little about the cause.
    ASSERT_EQ(QApplication::focusWidget(), f.Text2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CHIEF"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // One Return has to give exactly one row; a login started twice by the same key would leave
    // two.
    EXPECT_EQ(loginRows(), 1);
}

TEST_F(LoginTest, PlainUserAllowedForStoreLogsIn)
{
    auto f = login(QStringLiteral("CLERK"), QStringLiteral("PW1"), QStringLiteral("S1"));
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(gUserRole, QStringLiteral("USER"));
    EXPECT_EQ(loginRows(), 1);
    // A second login takes the next code.
    auto g = login(QStringLiteral("BOSS"), QStringLiteral("chief"), QStringLiteral("S1"));
    // CLERK's login above took S0000002, which is now the highest code in the table, so BOSS gets
    // the one after it.
    EXPECT_EQ(gSessionId, QStringLiteral("S0000003"));
}

// Names are looked up literally, so a quote or a whole SQL statement typed as a name is just an
// unknown user. The embedded NUL must neither be dropped, which would give CLERK with its right
// password, nor cut the name to CLE.
TEST_F(LoginTest, RefusalsShowTheirMessageAndKeepTheWindowOpen)
{
    // The row with three blanks and no password fixes the order of the checks: a blank name is
    // reported before a missing password. The last row has the right password, so only the store
    // permission can refuse it.
    struct Case {
        QString user, password, store, message;
    } cases[] = {
        {QStringLiteral("CLERK"), QStringLiteral("wrong"), QStringLiteral("S1"),
         QStringLiteral("Sorry Password doesnot match")},
        {QStringLiteral("NOBODY"), QStringLiteral("x"), QStringLiteral("S1"),
         QStringLiteral("Sorry No User exist in userrole table")},
        {QStringLiteral("o'brien"), QStringLiteral("x"), QStringLiteral("S1"),
         QStringLiteral("Sorry No User exist in userrole table")},
        {QStringLiteral("x'; drop table userrole; --"), QStringLiteral("x"), QStringLiteral("S1"),
         QStringLiteral("Sorry No User exist in userrole table")},
        {QStringLiteral("CLE") + QChar(0) + QStringLiteral("RK"), QStringLiteral("PW1"), QStringLiteral("S1"),
         QStringLiteral("Sorry No User exist in userrole table")},
        {QStringLiteral("CLERK"), QString(), QStringLiteral("S1"), QStringLiteral("Please enter the password")},
        {QString(), QStringLiteral("x"), QStringLiteral("S1"), QStringLiteral("Please enter the user name")},
        {QStringLiteral("   "), QString(), QStringLiteral("S1"), QStringLiteral("Please enter the user name")},
        {QStringLiteral("clerk"), QStringLiteral("pw1"), QStringLiteral("S2"),
         QStringLiteral("User CLERK are not permitted for Store PHARMACY.Please contact to your Admin.")},
    };
    for (const auto& c : cases) {
        // Several neighbouring cases expect the same text. Without clearing, a login that showed
        // nothing would pass on the message left by the case before.
        script().clearRecords();
        auto f = login(c.user, c.password, c.store);
        EXPECT_EQ(script().lastMessage().text, c.message) << c.user.toStdString();
        EXPECT_NE(f->result(), QDialog::Accepted);
        EXPECT_FALSE(f->quit);
        EXPECT_EQ(f->Text1->text(), c.user);   // what was typed stays
    }
    // Still there after the name that contains a drop statement.
    EXPECT_TRUE(conn().tableExists(QStringLiteral("userrole")));
    // A refused login need not have created the table. The first condition keeps the count from
    // running on a missing one; if the table exists, it has to be empty.
    EXPECT_FALSE(conn().tableExists(QStringLiteral("progLoginStat")) && loginRows() > 0);
}

// A user whose row holds no password (NULL, empty or blanks, as other systems
// write them) is asked to choose one, typed twice; it is stored as a hash and
// the login goes on. An empty password never opens a session.
TEST_F(LoginTest, BlankStoredPasswordIsChosenTwiceThenLogsIn)
{
    for (const QVariant& blank : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("   "))}) {
        SCOPED_TRACE(blank.isNull() ? "NULL" : ("'" + blank.toString().toStdString() + "'"));
        // The round before left a hash in this row, so it is removed and written again with the
        // next kind of blank.
        conn().execute(QStringLiteral("delete from userrole where username = 'NOPASS'"));
        addUser(QStringLiteral("NOPASS"), blank, QStringLiteral("MANAGER"));
        // Queries the column at each call, so the same lambda shows the state before and after a
        // password is chosen.
        auto stored = [this] {
            return common::toText(conn().scalar(QStringLiteral("select lpass from userrole where username = 'NOPASS'")),
                                  QString());
        };

        // Cancelled, then typed twice differently, then empty: nothing stored, no login.
        int asked = 0;
        script().clearRecords();
        vqtest::Keyboard::answerByKeys(script(), QStringLiteral("frmSetPassword"), [&asked] {
            using vqtest::Keyboard;
            ++asked;
            QWidget* w = Keyboard::focused();
            auto* f = w ? qobject_cast<frmSetPassword*>(w->window()) : nullptr;
            // ASSERT_ macros leave only this lambda, not the test. The test body carries on, which
            // is why it checks the outcome again after the login.
            ASSERT_NE(f, nullptr) << Keyboard::focusPath().toStdString();
            EXPECT_EQ(f->txtPassword->echoMode(), QLineEdit::Password);
            // The login is typed as nopass; the form carries the name in capitals.
            EXPECT_EQ(f->userName, QStringLiteral("NOPASS"));
            ASSERT_EQ(Keyboard::focused(), f->txtPassword);
            // typeEnter ends with Return and so moves on to the confirmation, while type leaves
            // the focus there. The entries now are "one" and "two".
            Keyboard::typeEnter(QStringLiteral("one"));
            Keyboard::type(QStringLiteral("two"));
            Keyboard::press(Qt::Key_O, Qt::AltModifier);   // &OK: the confirmation is emptied
            // After the mismatch the focus is in the emptied confirmation box, so one step back
            // reaches the first password.
            Keyboard::press(Qt::Key_Backtab);
            ASSERT_EQ(Keyboard::focused(), f->txtPassword);
            // Home, then Shift+End selects the whole entry and Delete removes it. Both boxes are
            // now empty, and the next OK has to refuse that as well.
            Keyboard::press(Qt::Key_Home);
            Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
            Keyboard::press(Qt::Key_Delete);
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            Keyboard::press(Qt::Key_C, Qt::AltModifier);   // &Cancel
        });
        // An empty password entry is what leads to the choice here. For a user whose row has a
        // password, such as CLERK, the same entry is refused.
        auto refused = login(QStringLiteral("nopass"), QString(), QStringLiteral("S1"));
        // One opening for two refused attempts proves that the form stays open after a refusal
        // instead of being closed and asked again.
        EXPECT_EQ(asked, 1);
        EXPECT_NE(refused->result(), QDialog::Accepted);
        // The first text answers "one" against "two", the second the two empty boxes. Cancelling
        // adds no message of its own.
        EXPECT_EQ(script().messages(), QStringList({QStringLiteral("The two passwords do not match"),
                                                    QStringLiteral("Please enter the password")}));
        // Depending on the round the row holds NULL, nothing or three blanks, so it is tested for
        // being blank and not against one value.
        EXPECT_TRUE(common::isBlankPassword(conn().scalar(QStringLiteral("select lpass from userrole where username = 'NOPASS'"))));

        // Chosen: stored as a hash, and this login goes on.
        script().clearRecords();
        vqtest::Keyboard::answerByKeys(script(), QStringLiteral("frmSetPassword"), [] {
            vqtest::Keyboard::typeEnter(QStringLiteral("New Pass1"));
            vqtest::Keyboard::type(QStringLiteral("New Pass1"));
            vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
        });
        // Login is pressed only once: after the new password is saved, the same attempt runs on to
        // acceptance.
        auto f = login(QStringLiteral("nopass"), QString(), QStringLiteral("S1"));
        EXPECT_EQ(f->result(), QDialog::Accepted) << script().messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(session::isPasswordHash(stored())) << stored().toStdString();
        // Compared without case, so that a copy stored in capitals would be noticed too.
        EXPECT_FALSE(stored().contains(QStringLiteral("New Pass1"), Qt::CaseInsensitive));

        // From now on the chosen password is asked for, in any letter case; no
        // second choice is offered and an empty password is refused.
        script().clearRecords();
        EXPECT_EQ(login(QStringLiteral("NOPASS"), QString(), QStringLiteral("S1"))->result(), QDialog::Rejected);
        EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please enter the password"));
        EXPECT_EQ(login(QStringLiteral("NOPASS"), QStringLiteral("new pass1"), QStringLiteral("S1"))->result(),
                  QDialog::Accepted);
        // One character short of the chosen password, which must not be enough.
        EXPECT_EQ(login(QStringLiteral("NOPASS"), QStringLiteral("new pass"), QStringLiteral("S1"))->result(),
                  QDialog::Rejected);
    }
}

// A password set meanwhile by another workstation is never overwritten.
TEST_F(LoginTest, ChoosingAPasswordKeepsOneSetMeanwhile)
{
    addUser(QStringLiteral("NOPASS"), QVariant(), QStringLiteral("USER"));
    // This first call plays the other workstation and takes the row while it is blank. The caller
    // may pass nullptr when it does not need the reason.
    ASSERT_TRUE(session::setBlankPassword(QStringLiteral("NOPASS"), QStringLiteral("first"), nullptr));
    const QVariant first = conn().scalar(QStringLiteral("select lpass from userrole where username = 'NOPASS'"));
    QString why;
    EXPECT_FALSE(session::setBlankPassword(QStringLiteral("NOPASS"), QStringLiteral("second"), &why));
    EXPECT_EQ(why, QStringLiteral("The password of user NOPASS has been set meanwhile; please log in with it"));
    // Hashes are salted, so even storing the same password again would change this value. Equality
    // proves that the row was not written.
    EXPECT_EQ(conn().scalar(QStringLiteral("select lpass from userrole where username = 'NOPASS'")), first);
    // Letter case is ignored for hashed passwords as well when they were set through
    // setBlankPassword.
    EXPECT_TRUE(session::verifyPassword(QStringLiteral("FIRST"), first.toString()));
    // A user without a row has nothing to fill in, so the call reports failure and creates nobody.
    EXPECT_FALSE(session::setBlankPassword(QStringLiteral("NOBODY"), QStringLiteral("x"), &why));
}

// A database that cannot be written is named, not taken for a wrong password.
TEST_F(LoginTest, ReadOnlyDatabaseIsNamedNotAWrongPassword)
{
    // The same database opened read-only: a file opened so, or a server
    // session whose transactions are read-only.
    db::ConnectParams p = tdb.params();
    // SQLite takes the read-only mode as an option when the file is opened. For PostgreSQL it is a
    // session setting, which can only be made once the connection is open.
    if (p.engine == db::Engine::Sqlite)
        p.options = QStringLiteral("QSQLITE_OPEN_READONLY");
    auto ro = std::make_shared<db::Connection>();
    ro->open(p);
    if (p.engine == db::Engine::Postgres)
        ro->execute(QStringLiteral("set default_transaction_read_only = on"));
    // The login works through this global, so replacing it is enough. SetUp has already written
    // the stores and users it will read.
    gDbConnection = ro;

    // Name, password and store are all right, so the one thing left to stop this login is that
    // nothing can be written.
    auto f = login(QStringLiteral("CLERK"), QStringLiteral("pw1"), QStringLiteral("S1"));
    EXPECT_NE(f->result(), QDialog::Accepted);
    ASSERT_FALSE(script().messages().isEmpty());
    const QString shown = script().lastMessage().text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The database cannot be written: "))) << shown.toStdString();
    // SQLite is named by the full path of its file in the platform's own notation, PostgreSQL by
    // the name of the database.
    EXPECT_TRUE(shown.contains(p.engine == db::Engine::Sqlite ? QDir::toNativeSeparators(QFileInfo(p.database).absoluteFilePath())
                                                              : p.database))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("PAssword"), Qt::CaseInsensitive)) << shown.toStdString();
    EXPECT_EQ(script().messages().size(), 1);
    // A session code stands for a row in progLoginStat. As no row could be written, no code may be
    // left behind.
    EXPECT_TRUE(gSessionId.isEmpty());
    ro->close();
}

TEST_F(LoginTest, EmptyStoreMasterLetsOnlyManagersIn)
{
    // CLERK's permission for S1 is still there but does not help, as there is no store left to
    // choose. A manager needs no permission and gets in with an empty gStoreGroup.
    conn().execute(QStringLiteral("delete from VqStore"));
    auto m = login(QStringLiteral("BOSS"), QStringLiteral("chief"));
    EXPECT_EQ(m->result(), QDialog::Accepted);
    EXPECT_EQ(gStoreGroup, QString());
    auto c = login(QStringLiteral("CLERK"), QStringLiteral("pw1"));
    EXPECT_NE(c->result(), QDialog::Accepted);
    // Only the start is compared, because the text goes on with the store and there is none here.
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("User CLERK are not permitted for Store ")));
}

TEST_F(LoginTest, QuitAndCloseEndTheProgram)
{
    LoginFrm f;
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_TRUE(f.quit);
    LoginFrm g;
    g.show();
    // Escape has to count as quitting too. QDialog by itself only rejects on that key, which looks
    // the same as any other rejected login unless quit is set.
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_TRUE(g.property("quit").toBool());
}

TEST_F(LoginTest, LoginCodesAreUniqueAndLogoutStampsOnlyItsOwnRow)
{
    login(QStringLiteral("BOSS"), QStringLiteral("chief"), QStringLiteral("S1"));
    // Copied now, because the next login overwrites gSessionId.
    const QString first = gSessionId;
    login(QStringLiteral("CLERK"), QStringLiteral("pw1"), QStringLiteral("S1"));
    const QString second = gSessionId;
    ASSERT_NE(first, second);
    // The unique key refuses a second row with a code already taken.
    EXPECT_THROW(conn().execute(QStringLiteral("insert into progLoginStat (code) values (?)"), {second}), vb::Error);

    // TALVO link on: only this session's ERP row gets the logout time.
    common::createOrAlterTable({QStringLiteral("code,code varchar(12) null"), QStringLiteral("descr,descr char(50) null"),
                                QStringLiteral("value,value varchar(80) null")},
                               QStringLiteral("systun"));
    // The link is switched on by this row, and a lower-case y is enough.
    conn().execute(QStringLiteral("insert into systun (code, value) values ('SYSLINKTALVO', 'y')"));
    common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("logOuttime,logOuttime datetime null")},
                               QStringLiteral("ERP_LoginState"));
    // A row with an empty code, which an update without a matching condition would stamp by
    // mistake.
    conn().execute(QStringLiteral("insert into ERP_LoginState (code) values ('')"));
    conn().execute(QStringLiteral("insert into ERP_LoginState (code) values (?)"), {second});

    // gSessionId still holds the code of the second login, so that is the session being closed.
    vqCOMMON::logProgramLogout();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    // Table and column names cannot be bound as parameters and are joined into the statement, so
    // they are passed as literals; the code is bound.
    auto stamped = [this](const QString& table, const QString& column, const QString& code) {
        return !conn()
                    .scalar(QStringLiteral("select ") + column + QStringLiteral(" from ") + table
                                + QStringLiteral(" where code = ?"),
                            {code})
                    .isNull();
    };
    EXPECT_TRUE(stamped(QStringLiteral("progLoginStat"), QStringLiteral("progLoginOut"), second));
    EXPECT_FALSE(stamped(QStringLiteral("progLoginStat"), QStringLiteral("progLoginOut"), first));
    EXPECT_TRUE(stamped(QStringLiteral("ERP_LoginState"), QStringLiteral("logOuttime"), second));
    EXPECT_FALSE(stamped(QStringLiteral("ERP_LoginState"), QStringLiteral("logOuttime"), QString()));
}

// --- the first manager of a standalone store --------------------------------

class FirstManagerTest : public SessionTest {};

// With no row in userrole, building a LoginFrm opens frmFirstManager before the constructor
// returns. Once the manager is saved, building another one must not ask again.
TEST_F(FirstManagerTest, EmptyUserTableAsksOnceAndTheManagerLogsIn)
{
    int asked = 0;
    vqtest::Keyboard::answerByKeys(script(), QStringLiteral("frmFirstManager"), [&asked] {
        using vqtest::Keyboard;
        ++asked;
        QWidget* w = Keyboard::focused();
        ASSERT_NE(w, nullptr);
        QWidget* form = w->window();
        // It opens before the login window shows: in the middle of the screen,
        // not over the login window still at the top left.
        const QPoint middle = form->screen()->availableGeometry().center();
        // The sum of the horizontal and vertical distance may be up to 4 pixels: 2 and 2 pass, 3
        // and 2 do not. This leaves room for rounding in the two centres.
        EXPECT_LE((form->geometry().center() - middle).manhattanLength(), 4)
            << form->x() << "," << form->y() << " " << form->width() << "x" << form->height();
        EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("frmFirstManager/txtUser"));
        // Typed with blanks and mixed case; it has to be stored as ADMIN, the name the query below
        // looks for.
        Keyboard::typeEnter(QStringLiteral(" Admin "));
        Keyboard::typeEnter(QStringLiteral("Start123"));
        Keyboard::typeEnter(QStringLiteral("Start123"));   // Return in the last box saves
    });
    {
        LoginFrm f;
    }
    EXPECT_EQ(asked, 1);
    const QString stored = common::toText(
        conn().scalar(QStringLiteral("select lpass from userrole where username = 'ADMIN'")), QString());
    EXPECT_TRUE(session::isPasswordHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Start123"), Qt::CaseInsensitive));
    // Needs no condition, as the new manager is the only user in the table.
    EXPECT_EQ(common::toText(conn().scalar(QStringLiteral("select role from userrole")), QString()),
              QStringLiteral("MANAGER"));

    // Not asked again; the manager logs in with the password in any case.
    LoginFrm g;
    EXPECT_EQ(asked, 1);
    vqtest::Keyboard::fill(g.Text1, QStringLiteral("admin"));
    vqtest::Keyboard::fill(g.Text2, QStringLiteral("START123"));
    vqtest::Keyboard::pressButton(g.Command1);
    EXPECT_EQ(g.result(), QDialog::Accepted) << script().lastMessage().text.toStdString();
    EXPECT_EQ(gUserRole, QStringLiteral("MANAGER"));
}

TEST_F(FirstManagerTest, BadInputIsRefusedAndNothingWritten)
{
    // The longest name has 25 characters against a limit of 20. The quote is refused for the name
    // even though the password is acceptable.
    struct Case {
        QString user, password, message;
    } cases[] = {
        {QString(), QStringLiteral("p"), QStringLiteral("Please enter the manager's user name")},
        {QStringLiteral("ab'c"), QStringLiteral("p"),
         QStringLiteral("This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again, This May Cause "
                        "Fatal Errors")},
        {QStringLiteral("ADMIN"), QString(), QStringLiteral("Please enter the password")},
        {QStringLiteral("A_NAME_LONGER_THAN_TWENTY"), QStringLiteral("p"),
         QStringLiteral("The user name can have at most 20 characters")},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_FALSE(session::createFirstManager(c.user, c.password, &why));
        EXPECT_EQ(why, c.message);
    }
    // The form compares the two entries itself; createFirstManager is given a single password and
    // could not notice the difference.
    frmFirstManager f;
    vqtest::Keyboard::fill(f.txtUser, QStringLiteral("ADMIN"));
    vqtest::Keyboard::fill(f.txtPassword, QStringLiteral("one"));
    vqtest::Keyboard::fill(f.txtConfirm, QStringLiteral("two"));
    vqtest::Keyboard::pressButton(f.cmdOK);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("The two passwords do not match"));
    EXPECT_TRUE(session::userTableIsEmpty());

    // Cancelled: the login still opens; nobody is written.
    LoginFrm g;
    EXPECT_TRUE(session::userTableIsEmpty());
    ASSERT_TRUE(session::createFirstManager(QStringLiteral("ADMIN"), QStringLiteral("pw"), nullptr));
    QString why;
    // The table is checked again at the moment of writing and not only when the question is
    // opened, so a user added in between prevents a second first manager.
    EXPECT_FALSE(session::createFirstManager(QStringLiteral("OTHER"), QStringLiteral("pw"), &why));
    EXPECT_EQ(why, QStringLiteral("A user exists already; please log in"));
}

} // namespace
