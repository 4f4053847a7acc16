/*
 * Runs the database connection from file to open connection and checks what each outcome leaves
 * behind. A test writes a connection file, and where needed the password variables, then calls
 * connectDatabase(), reconnectDatabase() or openDatabaseAtStart(). It judges the result by the
 * globals gDbType, gDbPasswordKind and gDbConnection and by the dialogs that script() recorded.
 * Those records add up over a test, so a test that makes several attempts clears them in between.
 * Answers and form handlers must be set before the call that opens the dialog.
 */
#include "StartupFixture.h"

#include "startup/DbConnect.h"
#include "startup/DbPassword.h"
#include "startup/frmConnectionStrSettings.h"

#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>

using ui::DialogKind;

namespace {
// The part shared by the failure messages; tests add the expected reason to it. It spells the file
// VQCONN.txt, so a test that writes the file under another name has to spell out its own text.
const QString kNoConnection = QStringLiteral("No connection can be made based on entry in VQCONN.txt");
}

TEST_F(StartupTest, ConnectsToTheEngineUnderTest)
{
    vqtest::TestDatabase db;
    // The two passwords differ so that the check on params().password can tell which one was
    // chosen.
    qputenv("VQSTORE_DB_PASSWORD", "N3w#pass");
    qputenv("VQSTORE_DB_PASSWORD_OLD", "0ld#pass");
    writeConnFile(connLineFor(db));

    // The recorded messages are printed on failure, because they hold the reason the connection
    // gave.
    ASSERT_TRUE(first::connectDatabase()) << script().messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gDbType, vqtest::kind());
    // ASSERT and not EXPECT, since the lines below dereference the connection.
    ASSERT_TRUE(gDbConnection);
    EXPECT_TRUE(gDbConnection->isOpen());
    EXPECT_TRUE(script().records().empty());
    if (vqtest::onPostgres()) {
        // The program's own user, chosen by the trial with the current password.
        EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select current_user")).toString(), QStringLiteral("VQ"));
        EXPECT_EQ(gDbPasswordKind, QStringLiteral("NEW"));
        EXPECT_EQ(gDbConnection->params().password, QStringLiteral("N3w#pass"));
    } else {
        EXPECT_EQ(gDbPasswordKind, QString());   // the embedded database has no users
    }
    // A marker: finding this table through the new connection object proves that the reconnection
    // reached the same database and not a fresh one.
    gDbConnection->execute(QStringLiteral("create table probe (x int)"));

    // A reconnection makes a new connection object on the same database.
    const auto before = gDbConnection;
    ASSERT_TRUE(first::reconnectDatabase());
    EXPECT_NE(gDbConnection, before);
    EXPECT_TRUE(gDbConnection->tableExists(QStringLiteral("probe")));

    // The password never reaches the connection file.
    EXPECT_FALSE(readFile(QStringLiteral("VQCONN.txt")).contains("pass"));
}

TEST_F(StartupTest, KindInLowerCaseIsAccepted)
{
    vqtest::TestDatabase db;
    // The kind stands between the two "||" and here has a blank on each side as well as lower
    // case. gDbType must still come out trimmed and in capitals.
    writeConnFile((db.attributes() + QStringLiteral("|| ") + vqtest::kind().toLower() + QStringLiteral(" ||\r\n")).toLocal8Bit());
    ASSERT_TRUE(first::connectDatabase());
    EXPECT_EQ(gDbType, vqtest::kind());
}

TEST_F(StartupTest, BrokenConnectionFilesGiveTheConnectionMessage)
{
    // messageTail is what follows kNoConnection in the message, and kind is what gDbType must hold
    // after the failure.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString messageTail;
        QString kind;
    };
    // A line without "||" is taken as the kind as a whole, so "garbage" is reported as GARBAGE. In
    // "DBQ=x.db;||||" the field between the separators is empty, which counts as naming no kind,
    // just like an empty file.
    const Case cases[] = {
        {"empty", QByteArray(), QStringLiteral(": the file names no database kind"), QString()},
        {"no kind", QByteArray("DBQ=x.db;||||\r\n"), QStringLiteral(": the file names no database kind"), QString()},
        {"unknown kind", QByteArray("garbage\r\n"), QStringLiteral(": unknown database kind \"GARBAGE\""),
         QStringLiteral("GARBAGE")},
        {"sqlite without file", QByteArray("DBQ=;||SQLITE||\r\n"),
         QStringLiteral(": the file names no SQLite database file"), QStringLiteral("SQLITE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the messages of the case before would still be in the list compared below.
        script().clearRecords();
        writeConnFile(c.bytes);
        EXPECT_FALSE(first::connectDatabase());
        // The kind is stored even when it is unknown or the connection fails later; it stays empty
        // only when the file names none.
        EXPECT_EQ(gDbType, c.kind);
        EXPECT_EQ(script().messages(), QStringList{kNoConnection + c.messageTail});

        // A reconnection adds its own message.
        script().clearRecords();
        // The same file is read again, so the connection message comes first and the message of
        // the reconnection second.
        EXPECT_FALSE(first::reconnectDatabase());
        EXPECT_EQ(script().messages(),
                  QStringList({kNoConnection + c.messageTail, QStringLiteral("CONNECTION WITH vq FAILED")}));
    }
}

TEST_F(StartupTest, OdbcKindFailsWithTheDriversReasonAndNoPassword)
{
    // Both passwords begin with "Sekr1t", so one search of the message covers the two of them.
    qputenv("VQSTORE_DB_PASSWORD", "Sekr1t-now");
    qputenv("VQSTORE_DB_PASSWORD_OLD", "Sekr1t-then");
    writeConnFile("Driver={SQL Server};server=nowhere;Database=STORE;||SQL||\r\n");
    EXPECT_FALSE(first::connectDatabase());
    EXPECT_EQ(gDbType, QStringLiteral("SQL"));
    // The current password did not connect, so the choice fell to the previous one.
    EXPECT_EQ(gDbPasswordKind, QStringLiteral("OLD"));
    ASSERT_EQ(script().messages().size(), 1);
    const QString msg = script().messages().at(0);
    EXPECT_TRUE(msg.startsWith(kNoConnection));
    // Only the presence of a reason is checked, because its wording depends on the drivers of the
    // machine.
    EXPECT_GT(msg.size(), kNoConnection.size());
    EXPECT_FALSE(msg.contains(QStringLiteral("Sekr1t")));
}

TEST_F(StartupTest, UnreachableServerChoosesThePreviousPasswordOnce)
{
    qputenv("VQSTORE_DB_PASSWORD", "Cur-Pw#1");
    qputenv("VQSTORE_DB_PASSWORD_OLD", "Old-Pw#2");
    // Port 1 of the local machine, where no database server is expected to listen.
    writeConnFile("server=127.0.0.1;port=1;Database=nothing;||PGSQL||\r\n");
    commonvars::initGlobals();   // the error log beside the program

    EXPECT_FALSE(first::connectDatabase());
    EXPECT_EQ(gDbPasswordKind, QStringLiteral("OLD"));
    // A failed connection still leaves an object in gDbConnection, only not open. Code that uses
    // it has to ask isOpen() and not just test the pointer.
    ASSERT_TRUE(gDbConnection);
    EXPECT_FALSE(gDbConnection->isOpen());
    EXPECT_EQ(gDbConnection->params().password, QStringLiteral("Old-Pw#2"));

    // The choice is remembered: no second trial, the previous password again.
    gDbType = QStringLiteral("PGSQL");
    EXPECT_EQ(vqCOMMON::getDbPassword(QStringLiteral("server=127.0.0.1;port=1;;uid=VQ;pwd=")), QStringLiteral("Old-Pw#2"));
    // The remembered kind is read without regard to case or outer blanks. The server is still
    // unreachable, so getting the current password back shows that the kind decides and no trial
    // is made.
    gDbPasswordKind = QStringLiteral(" new ");
    EXPECT_EQ(vqCOMMON::getDbPassword(QStringLiteral("server=127.0.0.1;port=1;;uid=VQ;pwd=")), QStringLiteral("Cur-Pw#1"));

    // "-Pw#" occurs in both passwords, so this search and the one through the files catch either.
    for (const QString& m : script().messages())
        EXPECT_FALSE(m.contains(QStringLiteral("-Pw#"))) << m.toStdString();
    // Looks into each file directly in the home folder, which takes in the error log that
    // initGlobals() prepared.
    for (const QString& name : QDir(home->path()).entryList(QDir::Files))
        EXPECT_FALSE(readFile(name).contains("-Pw#")) << name.toStdString();
}

TEST_F(StartupTest, PasswordFileIsReadOnlyWhenPrivate)
{
    const QString path = home->file(first::kPasswordFileName);
    {
        // The inner block closes the file, and so writes it out, before its permissions are
        // changed and it is read.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // First line current, second line previous. The line ends are dropped on reading, but the
        // blank inside a password is kept.
        f.write("current pw\r\nprevious pw\r\n");
    }
    // Set explicitly, because the permissions of a new file depend on the umask and could let the
    // group read it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    first::DbPasswords p = first::loadDbPasswords();
    EXPECT_EQ(p.current, QStringLiteral("current pw"));
    EXPECT_EQ(p.previous, QStringLiteral("previous pw"));

    // The environment wins over the file.
    qputenv("VQSTORE_DB_PASSWORD", "from env");
    p = first::loadDbPasswords();
    EXPECT_EQ(p.current, QStringLiteral("from env"));
    // The two sources are not mixed: with the current password from the environment, the previous
    // one of the file is not used either.
    EXPECT_EQ(p.previous, QString());
    // Otherwise the environment would go on winning, and the checks below are about the file.
    qunsetenv("VQSTORE_DB_PASSWORD");

    // A file others can read is refused, and the connection says why.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    // Called directly the refusal is an exception; connectDatabase() below turns the same refusal
    // into false and one message.
    EXPECT_THROW(first::loadDbPasswords(), vb::Error);
    writeConnFile("server=127.0.0.1;port=1;Database=nothing;||PGSQL||\r\n");
    EXPECT_FALSE(first::connectDatabase());
    ASSERT_EQ(script().messages().size(), 1);
    const QString msg = script().messages().at(0);
    EXPECT_TRUE(msg.startsWith(kNoConnection));
    EXPECT_TRUE(msg.contains(QStringLiteral("can be read by other users"))) << msg.toStdString();
    // With its leading blank " pw" matches both passwords of the file.
    EXPECT_FALSE(msg.contains(QStringLiteral(" pw")));
}

TEST_F(StartupTest, SecretsAreScrubbedFromTexts)
{
    // A registered text is masked wherever it stands. The value after pwd= is masked up to the
    // semicolon without being registered, while the user name and the other attributes stay
    // readable.
    common::registerSecret(QStringLiteral("hunter2"));
    EXPECT_EQ(common::scrubSecrets(QStringLiteral("login failed for hunter2 via server=x;uid=VQ;pwd=abc;Database=y")),
              QStringLiteral("login failed for **** via server=x;uid=VQ;pwd=****;Database=y"));
}

TEST_F(StartupTest, MissingConnectionFileAfterTheFormIsAnError)
{
    // The form is closed without saving (the scripted default).
    EXPECT_THROW(first::connectDatabase(), vb::Error);
    // A single record, the form itself: the missing file is reported by the exception and not by a
    // message box as well.
    ASSERT_EQ(script().records().size(), 1u);
    EXPECT_EQ(script().records()[0].kind, DialogKind::Modal);
    EXPECT_EQ(script().records()[0].text, QStringLiteral("frmConnectionStrSettings"));

    // A reconnection logs it and says nothing.
    script().clearRecords();
    // The form is offered again here, but the error ends as a false result instead of reaching the
    // caller.
    EXPECT_FALSE(first::reconnectDatabase());
    ASSERT_EQ(script().records().size(), 1u);
    EXPECT_EQ(script().records()[0].kind, DialogKind::Modal);
}

TEST_F(StartupTest, GarbageConnectionFileIsShownAsOneShortLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString shown;   // the kind as the message quotes it
    };
    // The message quotes the first line that is not blank, trimmed, in capitals and cut to 200
    // characters; " ..." marks that something was left out. So 40960 times x shows as 200 X and
    // the dots, while "junk" gets no dots because only blank lines surround it.
    const Case cases[] = {
        {"40 KB on one line", QByteArray(40 * 1024, 'x'), QString(200, QLatin1Char('X')) + QStringLiteral(" ...")},
        {"many lines", QByteArray("first line\r\n") + QByteArray("more garbage\r\n").repeated(3000),
         QStringLiteral("FIRST LINE ...")},
        {"blank lines first", QByteArray("\r\n\r\n  junk  \r\n"), QStringLiteral("JUNK")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script().clearRecords();
        writeConnFile(c.bytes);
        EXPECT_FALSE(first::connectDatabase());
        EXPECT_EQ(script().messages(),
                  QStringList{kNoConnection + QStringLiteral(": unknown database kind \"%1\"").arg(c.shown)});
    }
}

TEST_F(StartupTest, WrongSQLitePathNamesThePathAndTheReason)
{
    // The folder has to be missing as well: in an existing folder SQLite could simply create the
    // file and the connection would succeed.
    const QString bad = home->file(QStringLiteral("no such folder/vq.db"));
    writeConnFile((QStringLiteral("DBQ=") + bad + QStringLiteral(";||SQLITE||\r\n")).toLocal8Bit());
    EXPECT_FALSE(first::connectDatabase());
    ASSERT_EQ(script().messages().size(), 1);
    const QString msg = script().messages().at(0);
    const QString head = kNoConnection + QStringLiteral(": the SQLite database ") + QDir::toNativeSeparators(bad)
                         + QStringLiteral(" cannot be opened: ");
    EXPECT_TRUE(msg.startsWith(head)) << msg.toStdString();
    EXPECT_GT(msg.size(), head.size());   // the engine's reason follows
    // The failed attempt must not leave a file behind.
    EXPECT_FALSE(QFile::exists(bad));
}

// At start a failed connection reopens the form with the settings that
// failed; saving corrected ones goes on to connect.
TEST_F(StartupTest, FailedStartOffersTheSettingsForCorrection)
{
    vqtest::TestDatabase db;
    const QString bad = home->file(QStringLiteral("no such folder/vq.db"));
    const QByteArray badLine = (QStringLiteral("DBQ=") + bad + QStringLiteral(";||SQLITE||\r\n")).toLocal8Bit();
    writeConnFile(badLine);
    int shown = 0;
    // Runs in place of the user when the form opens. It captures the locals of the test by
    // reference, so they have to live until openDatabaseAtStart() returns.
    script().onModal(QStringLiteral("frmConnectionStrSettings"), [&](QDialog* d) {
        ++shown;
        auto* form = qobject_cast<frmConnectionStrSettings*>(d);
        // ASSERT_NE cannot be used here: it returns without a value, and this function returns an
        // int.
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        // The file is still the bad one, and the form holds its values.
        EXPECT_EQ(readFile(QStringLiteral("VQCONN.txt")), badLine);
        EXPECT_EQ(form->FILNM, first::kConnectionFileName);
        EXPECT_TRUE(form->optSQLite->isChecked());
        EXPECT_EQ(form->txtSQLitePath->text(), bad);
        EXPECT_TRUE(form->txtconnstr->text().isEmpty());
        EXPECT_FALSE(form->lblProblem->isHidden());
        // Corrected: the engine under test.
        form->txtconnstr->setText(db.attributes() + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||"));
        // Saving advanced text asks for confirmation during the click, so the answer must be
        // queued first.
        script().answerMsg(ui::MsgResult::Yes);
        form->Command1->click();
        return form->result();
    });

    ASSERT_TRUE(first::openDatabaseAtStart()) << script().messages().join(QLatin1Char('\n')).toStdString();
    // One correction was enough: the second attempt connected and did not open the form again.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gDbType, vqtest::kind());
    ASSERT_TRUE(gDbConnection && gDbConnection->isOpen());
    // The name filter ignores case, so a second file in another spelling or a leftover beginning
    // with vqconn would show up here.
    EXPECT_EQ(QDir(home->path()).entryList({QStringLiteral("vqconn*")}, QDir::Files),
              QStringList{QStringLiteral("VQCONN.txt")});
    EXPECT_TRUE(readFile(QStringLiteral("VQCONN.txt")).endsWith("||" + vqtest::kind().toLatin1() + "||\r\n"));
    // The failed first attempt and the question about the advanced text; the successful attempt
    // adds nothing.
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_TRUE(script().messages().at(0).contains(QDir::toNativeSeparators(bad)));
}

TEST_F(StartupTest, FailedStartClosedWithoutSavingEndsNamingTheFile)
{
    // A connection file of another case, as older installations wrote it.
    writeConnFile("server=127.0.0.1;port=1;Database=nothing;schema=x1;||PGSQL||\r\n", QStringLiteral("vqconn.TXT"));
    // Carried out of the handler so that the check after the call also fails when the form was not
    // shown at all.
    QString advanced;
    script().onModal(QStringLiteral("frmConnectionStrSettings"), [&](QDialog* d) {
        auto* form = qobject_cast<frmConnectionStrSettings*>(d);
        if (form) {
            EXPECT_TRUE(form->optPgSQL->isChecked());
            EXPECT_EQ(form->txtPgServer->text(), QStringLiteral("127.0.0.1"));
            EXPECT_EQ(form->txtPgPort->text(), QStringLiteral("1"));
            EXPECT_EQ(form->txtPgDatabase->text(), QStringLiteral("nothing"));
            advanced = form->txtconnstr->text();   // the schema has no box of its own
        }
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(first::openDatabaseAtStart());
    EXPECT_EQ(advanced, QStringLiteral("server=127.0.0.1;port=1;Database=nothing;schema=x1;||PGSQL||"));
    const QStringList msgs = script().messages();
    // The reason comes first, then the closing message with the full path. Both use the spelling
    // of the file found on disk.
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs.at(0).startsWith(QStringLiteral(
        "No connection can be made based on entry in vqconn.TXT: the database nothing on server 127.0.0.1 port 1 "
        "cannot be opened: ")))
        << msgs.at(0).toStdString();
    EXPECT_EQ(msgs.at(1), QStringLiteral("No connection can be made on the information given in ")
                              + QDir::toNativeSeparators(home->file(QStringLiteral("vqconn.TXT"))));
    // Nothing was saved: the file stays as it was.
    EXPECT_EQ(readFile(QStringLiteral("vqconn.TXT")), "server=127.0.0.1;port=1;Database=nothing;schema=x1;||PGSQL||\r\n");
}
