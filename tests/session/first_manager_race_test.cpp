// Two workstations asking for the first manager of an empty user table at the
// same moment: this test starts a second copy of the test program (its own
// process and connection on the same database) and both write their manager
// at one signal. Exactly one manager may be written, every round.
#include "login_fixture.h"

#include "session/frmFirstManager.h"

#include "common/text.h"
#include "platform/vb/VbError.h"

#include "RaceProcess.h"

#include <cstdio>

namespace {

constexpr int kRounds = 6;

} // namespace

// The other workstation; runs only when the race test starts it.
TEST(FirstManagerRaceUser, WritesItsManagerWhenStartedByTheRaceTest)
{
    const QString user = qEnvironmentVariable("VQ_RACE_MANAGER");
    if (user.isEmpty())
        GTEST_SKIP() << "started by FirstManagerRace only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    QString why;
    bool created = false;
    try {
        created = session::createFirstManager(user, QStringLiteral("pw"), &why);
    } catch (const vb::Error& e) {
        why = QStringLiteral("ERROR ") + e.description();
    }
    std::printf("CREATED %d\nWHY %s\n", created ? 1 : 0, qPrintable(why));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

class FirstManagerRace : public SessionTest {};

TEST_F(FirstManagerRace, TwoWorkstationsWriteOneManager)
{
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        conn().execute(QStringLiteral("delete from userrole"));
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("VQ_RACE_MANAGER"), QStringLiteral("OTHER"));
        vqtest::RaceProcess other;
        ASSERT_TRUE(other.start(tdb.params(), home.file(QStringLiteral("go%1").arg(round)),
                                QStringLiteral("FirstManagerRaceUser.WritesItsManagerWhenStartedByTheRaceTest"), extra));
        ASSERT_TRUE(other.go());
        QString why;
        bool mine = false;
        try {
            mine = session::createFirstManager(QStringLiteral("MINE"), QStringLiteral("pw"), &why);
        } catch (const vb::Error& e) {
            ADD_FAILURE() << "failed: " << e.description().toStdString();
        }
        ASSERT_TRUE(other.finish());
        EXPECT_EQ(other.exitCode(), 0) << other.log();
        const QStringList created = other.linesAfter("CREATED ");
        const QStringList whyOther = other.linesAfter("WHY ");
        ASSERT_EQ(created.size(), 1) << other.log();
        const bool theirs = created.first() == QLatin1String("1");

        EXPECT_EQ(int(common::toDouble(conn().scalar(QStringLiteral("select count(*) from userrole")))), 1);
        EXPECT_NE(mine, theirs) << "mine: " << why.toStdString() << " theirs: " << whyOther.join(u' ').toStdString();
        // The one that lost was told to log in, not shown a database error.
        const QString loser = mine ? whyOther.value(0) : why;
        EXPECT_EQ(loser, QStringLiteral("A user exists already; please log in"));
    }
}
