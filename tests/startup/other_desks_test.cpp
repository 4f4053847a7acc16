// An upgrade on a server waits for every other session of the store's
// database but this release's desks of another store, told by the name this
// release gives its sessions (schema and store version), not by how a name
// begins: a desk of an earlier release is seen however it is named.
#include "StartupFixture.h"

#include "startup/first.h"
#include "startup/schema_version.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

namespace {

class OtherDesks : public StartupTest {
protected:
    vqtest::TestDatabase db;
};

TEST_F(OtherDesks, AnUpgradeSeesAnEarlierDeskWhateverItsNameAndNotThisReleasesDeskOfAnotherStore)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "on SQLite another program is told by its hold on the file";
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    ASSERT_TRUE(first::bootstrapDatabase());
    const int earlier = first::kSchemaVersion - 1;
    gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(earlier));

    // Desks of an earlier release on this store, named by their site or as
    // the builds before the store version was in the name named theirs.
    const vqtest::TestDatabase otherStore;
    const QString otherSchema = otherStore.connect()->scalar(QStringLiteral("select current_schema()")).toString();
    for (const QString& name : {QStringLiteral("VQ Store Ward 3"), QStringLiteral("VQ Store ") + otherSchema,
                                db::sessionNameFor(otherSchema) + QStringLiteral(" 2"),
                                QStringLiteral("VQ Store %1 (version %2)").arg(otherSchema).arg(earlier)}) {
        SCOPED_TRACE(name.toStdString());
        db::ConnectParams p = db.params();
        p.options += (p.options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("application_name='%1'").arg(name);
        db::Connection desk;
        desk.open(p);
        QString refusal;
        try {
            first::bootstrapDatabase();
        } catch (const vb::Error& e) {
            refusal = e.description();
        }
        EXPECT_TRUE(refusal.contains(QStringLiteral("only when no other desk is connected"))
                    && refusal.contains(QStringLiteral("connected now: 1 session(s): ") + name))
            << refusal.toStdString();
        EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), earlier);
        desk.close();
    }

    // This release's desk of another store in the same database is not this
    // store's: the upgrade goes on.
    const std::shared_ptr<db::Connection> otherDesk = otherStore.connect();
    ASSERT_EQ(otherDesk->scalar(QStringLiteral("select current_setting('application_name')")).toString(),
              db::sessionNameFor(otherSchema));
    ASSERT_TRUE(first::bootstrapDatabase()) << script().messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
    otherDesk->close();
}

} // namespace
