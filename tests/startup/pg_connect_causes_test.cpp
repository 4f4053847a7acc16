// On a PostgreSQL server that asks for passwords, a connection that fails
// says why in words the person at the workstation can act on, and the
// password file is read again at every try.
#include "StartupFixture.h"

#include "PgCluster.h"

#include "startup/DbConnect.h"
#include "startup/first.h"
#include "startup/frmConnectionStrSettings.h"

#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

#include <QDialog>
#include <QPushButton>

namespace {

class PgConnectCauses : public StartupTest {
protected:
    void SetUp() override
    {
        if (!vqtest::onPostgres())
            GTEST_SKIP() << "the server's refusals exist on PostgreSQL only";
        StartupTest::SetUp();
        cluster.emplace();
        if (!cluster->problem().isEmpty())
            GTEST_SKIP() << cluster->problem().toStdString();
    }
    void TearDown() override
    {
        if (cluster) {
            if (gDbConnection)
                gDbConnection->close();
            StartupTest::TearDown();
        }
        cluster.reset();
    }
    void connTo(int port, const QString& database = QStringLiteral("vqstore"))
    {
        writeConnFile(QStringLiteral("server=127.0.0.1;port=%1;Database=%2;||PGSQL||\r\n").arg(port).arg(database).toLocal8Bit());
    }
    void passwordFile(const QByteArray& text)
    {
        QFile f(home->file(QStringLiteral("vqdbpass.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The one message of a failed connection.
    QString failure()
    {
        script().clearRecords();
        gDbPasswordKind.clear();
        EXPECT_FALSE(first::connectDatabase());
        const QStringList m = script().messages();
        EXPECT_EQ(m.size(), 1) << m.join('\n').toStdString();
        return m.value(0);
    }
    QString setupCommand() const { return QStringLiteral("scripts/pg-setup -h 127.0.0.1 -p %1 -d vqstore").arg(cluster->port()); }

    std::optional<vqtest::PgCluster> cluster;
};

TEST_F(PgConnectCauses, EachRefusalIsNamed)
{
    connTo(cluster->port());
    // No role "VQ" yet: the server answers as for a wrong password.
    passwordFile("Not it\n");
    QString m = failure();
    EXPECT_TRUE(m.contains(QStringLiteral("either the role \"VQ\" does not exist on the server or the password in ")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(setupCommand())) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("Not it"))) << m.toStdString();

    // No password set up at all: not the bare "no password supplied".
    QFile::remove(home->file(QStringLiteral("vqdbpass.txt")));
    m = failure();
    EXPECT_TRUE(m.contains(QStringLiteral("the server asks for the password of the database user \"VQ\" and none is set "
                                          "up on this workstation")))
        << m.toStdString();

    // Nothing listens on the port.
    connTo(1);
    m = failure();
    EXPECT_TRUE(m.contains(QStringLiteral("the server cannot be reached"))) << m.toStdString();
    connTo(cluster->port());

    // The role exists, the database does not.
    cluster->superExecute(QStringLiteral("CREATE ROLE \"VQ\" LOGIN PASSWORD 'Right one'"));
    passwordFile("Right one\n");
    m = failure();
    EXPECT_TRUE(m.contains(QStringLiteral("the database vqstore does not exist on the server; ") + setupCommand()
                           + QStringLiteral(" creates it")))
        << m.toStdString();
}

// A server that trusts the workstation tells a missing role apart.
TEST_F(PgConnectCauses, AMissingRoleIsNamedWhereTheServerSaysSo)
{
    cluster.reset();
    cluster.emplace(QStringLiteral("trust"));
    ASSERT_TRUE(cluster->problem().isEmpty()) << cluster->problem().toStdString();
    connTo(cluster->port());
    const QString m = failure();
    EXPECT_TRUE(m.contains(QStringLiteral("the role \"VQ\" that the program logs in as does not exist on the server; ")
                           + setupCommand() + QStringLiteral(" creates it")))
        << m.toStdString();
}

// citext is a trusted extension: the database's owner makes it, no superuser.
TEST_F(PgConnectCauses, TheDatabasesOwnerMakesTheTextTypeWithoutASuperuser)
{
    cluster->superExecute(QStringLiteral("CREATE ROLE \"VQ\" LOGIN PASSWORD 'Right one'"));
    cluster->superExecute(QStringLiteral("CREATE DATABASE vqstore OWNER \"VQ\""));
    connTo(cluster->port());
    passwordFile("Right one\n");
    ASSERT_TRUE(first::openDatabaseAtStart()) << script().messages().join('\n').toStdString();
    EXPECT_FALSE(gDbConnection->scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")).toBool());
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from pg_extension where extname = 'citext'")).toInt(), 1);
    EXPECT_EQ(gDbConnection->textColumnType(12), QStringLiteral("public.vq_civarchar_12"));
}

TEST_F(PgConnectCauses, AMissingTextTypeNamesTheSetUpAndAFixedPasswordFileIsReadOnTheNextTry)
{
    // A database the role does not own: it may make tables, not extensions.
    cluster->superExecute(QStringLiteral("CREATE ROLE \"VQ\" LOGIN PASSWORD 'Right one'"));
    cluster->superExecute(QStringLiteral("CREATE DATABASE vqstore"));
    cluster->superExecute(QStringLiteral("GRANT CREATE ON SCHEMA public TO \"VQ\""), QStringLiteral("vqstore"));
    connTo(cluster->port());
    passwordFile("Right one\n");

    // A plain role on a database without the type: told which command makes
    // it, and the form offers a new try.
    QString problem;
    script().onModal(QStringLiteral("frmConnectionStrSettings"), [&](QDialog* d) {
        if (auto* form = qobject_cast<frmConnectionStrSettings*>(d))
            problem = form->lblProblem->text();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(first::openDatabaseAtStart());
    QStringList m = script().messages();
    ASSERT_EQ(m.size(), 2) << m.join('\n').toStdString();
    EXPECT_TRUE(m.at(0).startsWith(QStringLiteral("The extension citext is missing from the database vqstore, and the "
                                                  "user VQ cannot create it (")))
        << m.at(0).toStdString();
    EXPECT_TRUE(m.at(0).contains(QStringLiteral(". The server's administrator prepares the database once with ")
                                 + setupCommand()))
        << m.at(0).toStdString();
    EXPECT_TRUE(problem.contains(setupCommand())) << problem.toStdString();
    // The bootstrap itself stops the same way before it builds anything.
    ASSERT_TRUE(first::connectDatabase());
    try {
        first::bootstrapDatabase();
        ADD_FAILURE() << "the bootstrap went on without the text type";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(setupCommand())) << e.description().toStdString();
    }
    EXPECT_FALSE(gDbConnection->tableExists(QStringLiteral("StoreBill")));
    gDbConnection->close();

    // The superuser makes the type; the workstation's password file is wrong
    // at first and put right while the form is open: Save tries again and
    // reads the file anew.
    {
        db::Connection su;
        su.open(cluster->superParams(QStringLiteral("vqstore")));
        for (const QString& stmt : db::Connection::pgTextTypeStatements())
            su.execute(stmt);
    }
    passwordFile("Stale\n");
    common::resetGlobals();
    script().clearRecords();
    int shown = 0;
    script().onModal(QStringLiteral("frmConnectionStrSettings"), [&](QDialog* d) {
        auto* form = qobject_cast<frmConnectionStrSettings*>(d);
        if (!form || ++shown > 1)
            return int(QDialog::Rejected);   // once is enough: a second time the file was not read again
        problem = form->lblProblem->text();
        passwordFile("Right one\n");
        form->Command1->click();
        return form->result();
    });
    ASSERT_TRUE(first::openDatabaseAtStart()) << script().messages().join('\n').toStdString();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(problem.contains(QStringLiteral("either the role \"VQ\" does not exist"))) << problem.toStdString();
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select current_user")).toString(), QStringLiteral("VQ"));
}

} // namespace
