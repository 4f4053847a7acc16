// Two users logging in at the same moment: this test starts a second copy of
// the test program as the other user (its own process and connection on the
// same database, as a second workstation has), and both log in over and over
// with no pause. Every login must get a code of its own, keep its own row,
// and a logout must stamp only the row of its own session.
#include "login_fixture.h"

#include "session/login_record.h"

#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>

namespace {

constexpr int kLogins = 20;
const QString kStore = QStringLiteral("S1");

// One workstation's logins as the login window records them; the last one
// stays this session's and is logged out at the end.
QStringList logInAndOut(const QString& user)
{
    QStringList codes;
    for (int i = 0; i < kLogins; ++i) {
        common::recordLogin();
        codes << session::insertLoginRow(user, kStore);
    }
    gSessionId = codes.last();
    vqCOMMON::logProgramLogout();
    return codes;
}

void waitForGo(const QString& go)
{
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(go) && wait.elapsed() < 30000)
        QThread::msleep(1);
}

} // namespace

// The other user; runs only when the race test starts it.
TEST(LoginRaceUser, LogsInWhenStartedByTheRaceTest)
{
    const QString user = qEnvironmentVariable("VQ_RACE_LOGIN_USER");
    if (user.isEmpty())
        GTEST_SKIP() << "started by LoginRace only";
    common::resetGlobals();
    db::ConnectParams p;
    p.engine = qEnvironmentVariable("VQ_RACE_ENGINE") == QStringLiteral("pgsql") ? db::Engine::Postgres
                                                                                : db::Engine::Sqlite;
    p.database = qEnvironmentVariable("VQ_RACE_DB");
    p.host = qEnvironmentVariable("VQ_RACE_HOST");
    p.port = qEnvironmentVariable("VQ_RACE_PORT").toInt();
    p.user = qEnvironmentVariable("VQ_RACE_USER");
    p.options = qEnvironmentVariable("VQ_RACE_OPTIONS");
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(p);
    gDbType = vqtest::kind();
    ui::ScriptedDialogsScope dialogs;
    std::printf("READY\n");
    std::fflush(stdout);
    waitForGo(qEnvironmentVariable("VQ_RACE_GO"));
    for (const QString& code : logInAndOut(user))
        std::printf("CODE %s\n", qPrintable(code));
    for (const QString& m : dialogs.script().messages())
        std::printf("MESSAGE %s\n", qPrintable(m));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

class LoginRace : public SessionTest {};

TEST_F(LoginRace, TwoUsersLoggingInAtOnceGetCodesOfTheirOwn)
{
    // The table and its unique key as the first login ever left them.
    common::recordLogin();
    common::createOrAlterTable({QStringLiteral("code,code varchar(12) null"), QStringLiteral("descr,descr char(50) null"),
                                QStringLiteral("value,value varchar(80) null")},
                               QStringLiteral("systun"));

    const db::ConnectParams p = tdb.params();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQ_RACE_LOGIN_USER"), QStringLiteral("CLERK"));
    env.insert(QStringLiteral("VQ_RACE_ENGINE"), vqtest::onPostgres() ? QStringLiteral("pgsql") : QStringLiteral("sqlite"));
    env.insert(QStringLiteral("VQ_RACE_DB"), p.database);
    env.insert(QStringLiteral("VQ_RACE_HOST"), p.host);
    env.insert(QStringLiteral("VQ_RACE_PORT"), QString::number(p.port));
    env.insert(QStringLiteral("VQ_RACE_USER"), p.user);
    env.insert(QStringLiteral("VQ_RACE_OPTIONS"), p.options);
    env.insert(QStringLiteral("VQ_RACE_GO"), home.file(QStringLiteral("go")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess other;
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::SeparateChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LoginRaceUser.LogsInWhenStartedByTheRaceTest")});
    ASSERT_TRUE(other.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer wait;
    wait.start();
    while (!out.contains("READY\n") && wait.elapsed() < 30000) {
        other.waitForReadyRead(100);
        out += other.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("READY\n")) << out.toStdString() << other.readAllStandardError().toStdString();

    { QFile go(home.file(QStringLiteral("go"))); ASSERT_TRUE(go.open(QIODevice::WriteOnly)); }
    QStringList mine;
    try {
        mine = logInAndOut(QStringLiteral("BOSS"));
    } catch (const vb::Error& e) {
        ADD_FAILURE() << "login failed: " << e.description().toStdString();
    }
    ASSERT_TRUE(other.waitForFinished(60000));
    out += other.readAllStandardOutput();
    const std::string otherLog = out.toStdString() + other.readAllStandardError().toStdString();
    EXPECT_EQ(other.exitCode(), 0) << otherLog;
    EXPECT_FALSE(out.contains("MESSAGE ")) << otherLog;
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();

    QStringList theirs;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("CODE "))
            theirs << QString::fromLatin1(line.mid(5)).trimmed();
    ASSERT_EQ(mine.size(), kLogins);
    ASSERT_EQ(theirs.size(), kLogins) << otherLog;
    std::printf("[ race ] this user %s\n[ race ] the other %s\n", qPrintable(mine.join(QLatin1Char(' '))),
                qPrintable(theirs.join(QLatin1Char(' '))));

    // What the table holds: code -> user, the codes stored twice, and which
    // rows are logged out.
    QMap<QString, QString> owner;
    QStringList twice;
    QSet<QString> loggedOut;
    db::Recordset rs = conn().openRecordset(QStringLiteral("select code, progLogID, progLoginOut from progLoginStat"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = common::toText(rs.value(0), QString()).trimmed();
        if (owner.contains(code))
            twice << code;
        owner.insert(code, common::toText(rs.value(1), QString()));
        if (!rs.value(2).isNull())
            loggedOut << code;
    }
    EXPECT_TRUE(twice.isEmpty()) << "stored twice: " << twice.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(owner.size(), 2 * kLogins);
    // Each login's row is there under the code it was given, with its own user.
    QStringList wrong;
    for (const QString& code : mine)
        if (owner.value(code) != QStringLiteral("BOSS"))
            wrong << code;
    for (const QString& code : theirs)
        if (owner.value(code) != QStringLiteral("CLERK"))
            wrong << code;
    EXPECT_TRUE(wrong.isEmpty()) << "lost or overwritten: " << wrong.join(QLatin1Char(' ')).toStdString();
    // The codes run without a gap from the first one.
    QString last = QStringLiteral("S0000002");
    for (int i = 1; i < 2 * kLogins; ++i)
        last = common::incrementCode(last);
    EXPECT_EQ(owner.firstKey().toStdString(), "S0000002");
    EXPECT_EQ(owner.lastKey().toStdString(), last.toStdString());
    // Each logout stamped the row of its own session only.
    QStringList stamped(loggedOut.begin(), loggedOut.end());
    stamped.sort();
    EXPECT_EQ(stamped.join(QLatin1Char(' ')).toStdString(),
              (mine.last() < theirs.last() ? mine.last() + QLatin1Char(' ') + theirs.last()
                                           : theirs.last() + QLatin1Char(' ') + mine.last())
                  .toStdString());
}
