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

#include "RaceProcess.h"

#include <QMap>
#include <QSet>
#include <cstdio>

namespace {

constexpr int kLogins = 20;
const QString kStore = QStringLiteral("S1");

// One workstation's logins as the login window records them; the last one
// stays this session's and is logged out at the end.
QStringList logInAndOut(const QString& user, int logins = kLogins)
{
    QStringList codes;
    for (int i = 0; i < logins; ++i) {
        common::recordLogin();
        codes << session::insertLoginRow(user, kStore);
    }
    gSessionId = codes.last();
    vqCOMMON::logProgramLogout();
    return codes;
}

} // namespace

// The other user; runs only when the race test starts it.
TEST(LoginRaceUser, LogsInWhenStartedByTheRaceTest)
{
    const QString user = qEnvironmentVariable("VQ_RACE_LOGIN_USER");
    if (user.isEmpty())
        GTEST_SKIP() << "started by LoginRace only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    ui::ScriptedDialogsScope dialogs;
    const int logins = qEnvironmentVariableIsSet("VQ_RACE_LOGINS") ? qEnvironmentVariableIntValue("VQ_RACE_LOGINS")
                                                                  : kLogins;
    vqtest::announceReadyAndWaitForGo();
    QStringList codes;
    try {
        codes = logInAndOut(user, logins);
    } catch (const vb::Error& e) {
        std::printf("FAILED %s\n", qPrintable(e.description()));
    }
    for (const QString& code : codes)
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

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("VQ_RACE_LOGIN_USER"), QStringLiteral("CLERK"));
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file(QStringLiteral("go")),
                            QStringLiteral("LoginRaceUser.LogsInWhenStartedByTheRaceTest"), extra));
    ASSERT_TRUE(other.go());
    QStringList mine;
    try {
        mine = logInAndOut(QStringLiteral("BOSS"));
    } catch (const vb::Error& e) {
        ADD_FAILURE() << "login failed: " << e.description().toStdString();
    }
    ASSERT_TRUE(other.finish());
    const std::string otherLog = other.log();
    EXPECT_EQ(other.exitCode(), 0) << otherLog;
    EXPECT_FALSE(other.output().contains("MESSAGE ")) << otherLog;
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();

    const QStringList theirs = other.linesAfter("CODE ");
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

// Eight workstations logging in a hundred times each, as fast as they can:
// each waits its turn for the next code, so none fails and none is lost.
TEST_F(LoginRace, EightWorkstationsAHundredLoginsEach)
{
    constexpr int kCopies = 8;
    constexpr int kEach = 100;
    common::recordLogin();
    common::createOrAlterTable({QStringLiteral("code,code varchar(12) null"), QStringLiteral("descr,descr char(50) null"),
                                QStringLiteral("value,value varchar(80) null")},
                               QStringLiteral("systun"));

    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kCopies, tdb.params(), home.file(QStringLiteral("go")),
                            QStringLiteral("LoginRaceUser.LogsInWhenStartedByTheRaceTest"), [](int i) {
                                QProcessEnvironment env;
                                env.insert(QStringLiteral("VQ_RACE_LOGIN_USER"), QStringLiteral("U%1").arg(i));
                                env.insert(QStringLiteral("VQ_RACE_LOGINS"), QString::number(kEach));
                                return env;
                            }));
    ASSERT_TRUE(group.go());
    EXPECT_TRUE(group.finish());

    EXPECT_EQ(group.linesAfter("FAILED ").join(QLatin1Char('|')).toStdString(), "");
    EXPECT_EQ(group.linesAfter("MESSAGE ").join(QLatin1Char('|')).toStdString(), "");
    // Every login's code is its own, and its row holds its own user.
    QMap<QString, QString> given;
    QStringList twice;
    for (int i = 0; i < kCopies; ++i)
        for (const QString& code : group.at(i).linesAfter("CODE ")) {
            if (given.contains(code))
                twice << code;
            given.insert(code, QStringLiteral("U%1").arg(i));
        }
    EXPECT_TRUE(twice.isEmpty()) << "given twice: " << twice.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(given.size(), kCopies * kEach);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from progLoginStat")).toInt(), kCopies * kEach);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(distinct code) from progLoginStat")).toInt(), kCopies * kEach);
    QStringList wrong;
    db::Recordset rs = conn().openRecordset(QStringLiteral("select code, progLogID from progLoginStat"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = common::toText(rs.value(0), QString()).trimmed();
        if (given.value(code) != common::toText(rs.value(1), QString()).trimmed())
            wrong << code;
    }
    EXPECT_TRUE(wrong.isEmpty()) << "lost or overwritten: " << wrong.join(QLatin1Char(' ')).toStdString();
}
