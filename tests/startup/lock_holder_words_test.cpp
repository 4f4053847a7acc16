// Who holds a table a start waits for, told by what VQ Store's role sees of
// it: the server's own vacuum (an autovacuum, which a role without the
// server's statistics rights sees with no kind and no role, only as a
// vacuum going on) is named as the server's upkeep, with the advice to wait
// for it; only a client's session gets the advice to end it.
#include "StartupFixture.h"

#include "startup/short_locks.h"

#include "platform/vb/VbError.h"

namespace {

TEST(LockHolderWords, TheServersOwnVacuumIsNamedAsItsUpkeepWhateverTheRoleSees)
{
    using Holder = first::LockHolders::Holder;
    const struct {
        const char* name;
        Holder seen;
        bool upkeep;
        const char* named;   // in the refusal
        const char* advice;
    } cases[] = {
        {"an autovacuum, its kind seen",
         Holder{{}, {}, {}, QStringLiteral("2027-01-02 10:00:00"), QStringLiteral("autovacuum worker"), QStringLiteral("storebilltr")},
         true, "the server's own upkeep (autovacuum, server process 4242", "wait for the vacuum to finish"},
        {"an autovacuum to a role that sees neither kind nor role",
         Holder{{}, {}, {}, QStringLiteral("2027-01-02 10:00:00"), {}, QStringLiteral("storebilltr"), 0, false, true}, true,
         "the server's own upkeep (autovacuum, server process 4242", "wait for the vacuum to finish"},
        {"another process of the server's, its kind hidden",
         Holder{{}, {}, {}, QStringLiteral("2027-01-02 10:00:00"), {}, QStringLiteral("storebilltr")}, false,
         "a process of the server's own, of a kind VQ Store's role may not see (server process 4242",
         "Start VQ Store again once it has finished"},
        {"a client's session",
         Holder{QStringLiteral("clerk"), QStringLiteral("psql"), QStringLiteral("2027-01-02 09:00:00"),
                QStringLiteral("2027-01-02 10:00:00"), QStringLiteral("client backend"), QStringLiteral("storebilltr")},
         false, "a session of the role clerk (application \"psql\"), server process 4242",
         "pg_terminate_backend(4242)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        first::LockHolders holders;
        holders.noteSeen({{4242, k.seen}});
        EXPECT_EQ(holders.upkeep(), k.upkeep);
        EXPECT_EQ(holders.upkeepTables(), k.upkeep ? QStringList{QStringLiteral("storebilltr")} : QStringList{});
        QString refused;
        try {
            first::refuseHeld(QStringLiteral("The start's mending of the database"), QString(), holders);
        } catch (const vb::Error& e) {
            refused = e.description();
        }
        EXPECT_TRUE(refused.startsWith(QStringLiteral("The start's mending of the database was not made: the table storebilltr")))
            << refused.toStdString();
        EXPECT_TRUE(refused.contains(QString::fromUtf8(k.named))) << refused.toStdString();
        EXPECT_TRUE(refused.contains(QString::fromUtf8(k.advice))) << refused.toStdString();
        if (k.upkeep || !QByteArray(k.name).contains("client"))
            EXPECT_FALSE(refused.contains(QStringLiteral("pg_terminate_backend")) || refused.contains(QStringLiteral("pg_cancel_backend")))
                << refused.toStdString();
    }
}

} // namespace
