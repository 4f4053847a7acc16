// scripts/pg-setup prepares a PostgreSQL server that asks for passwords, as
// a hospital's does: the real program then builds its database and logs in
// as the role it made, which is not a superuser. Run again, the set-up
// changes nothing.
#include "PgCluster.h"
#include "TestEnv.h"

#include "platform/db/Connection.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "autopilot_log.h"

#include <gtest/gtest.h>

namespace {

struct ProcRun {
    int status = -1;
    QString log;
};

class PgSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!vqtest::onPostgres())
            GTEST_SKIP() << "the set-up is for PostgreSQL servers";
        cluster.emplace();
        if (!cluster->problem().isEmpty())
            GTEST_SKIP() << cluster->problem().toStdString();
        ASSERT_TRUE(home.isValid());
    }

    // No password of the program's role may come from the environment:
    // the program reads the file the set-up wrote.
    QProcessEnvironment cleanEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"VQSTORE_DB_PASSWORD", "VQSTORE_DB_PASSWORD_OLD", "PGPASSWORD", "PGUSER", "PGHOST",
                                 "PGPORT", "PGDATABASE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("VQSTORE_HOME"), home.path());
        return env;
    }

    ProcRun finish(QProcess& p, int seconds)
    {
        ProcRun r;
        if (!p.waitForStarted(30000) || !p.waitForFinished(seconds * 1000)) {
            p.kill();
            p.waitForFinished(5000);
            r.log = QStringLiteral("did not end: ");
        } else if (p.exitStatus() == QProcess::NormalExit) {
            r.status = p.exitCode();
        }
        r.log += QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return r;
    }

    ProcRun setup()
    {
        QProcess p;
        QProcessEnvironment env = cleanEnv();
        env.insert(QStringLiteral("PGPASSWORD"), vqtest::PgCluster::superPassword());
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());   // nobody at the keyboard
        p.start(QStringLiteral(VQ_SOURCE_DIR "/scripts/pg-setup"),
                {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(cluster->port()),
                 QStringLiteral("-d"), QStringLiteral("vqstore"), QStringLiteral("-f"), home.path()});
        return finish(p, 120);
    }

    ProcRun program(const QString& mode)
    {
        QProcess p;
        QProcessEnvironment env = cleanEnv();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VQSTORE_TEST_AUTOPILOT"), mode);
        env.insert(QStringLiteral("VQSTORE_TEST_USER"), QStringLiteral("Admin"));
        env.insert(QStringLiteral("VQSTORE_TEST_PASSWORD"), QStringLiteral("Start 123"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VQ_PROGRAM_PATH), {});
        return finish(p, 240);
    }

    QByteArray readHome(const QString& name) const
    {
        QFile f(home.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::optional<vqtest::PgCluster> cluster;
    QTemporaryDir home;
};

TEST_F(PgSetup, TheProgramBuildsItsDatabaseAndLogsInAsThePlainRoleTheSetUpMade)
{
    const vqtest::ScopedUmask readableByAll(022);
    ProcRun r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    for (const char* step : {"created the role \"VQ\"", "created the database vqstore",
                             "created the text type (citext and its comparisons)", "ready:"})
        EXPECT_TRUE(r.log.contains(QString::fromLatin1(step))) << step << "\n" << r.log.toStdString();

    // The password file: owner only, one line, never in the output.
    const QString passPath = home.filePath(QStringLiteral("vqdbpass.txt"));
    EXPECT_EQ(QFile::permissions(passPath) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                               | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    const QByteArray passText = readHome(QStringLiteral("vqdbpass.txt"));
    const QString password = QString::fromUtf8(passText).section(QLatin1Char('\n'), 0, 0);
    ASSERT_GE(password.size(), 16);
    EXPECT_FALSE(r.log.contains(password));
    EXPECT_TRUE(vqtest::ownersAlone(home.filePath(QStringLiteral("VQCONN.txt"))));
    EXPECT_EQ(readHome(QStringLiteral("VQCONN.txt")),
              QStringLiteral("server=127.0.0.1;port=%1;Database=vqstore;||PGSQL||\r\n").arg(cluster->port()).toLocal8Bit());

    // The real program on a new database: the first manager, the login, File > Exit.
    r = program(QStringLiteral("exit-menu"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT first manager"))) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT exit from the menu"))) << r.log.toStdString();

    // Built by the role, which is no superuser and may create no databases or roles.
    {
        db::Connection c;
        c.open(cluster->superParams(QStringLiteral("vqstore")));
        EXPECT_EQ(c.scalar(QStringLiteral("select concat(rolsuper, rolcreatedb, rolcreaterole, rolcanlogin) from pg_roles "
                                          "where rolname = 'VQ'"))
                      .toString(),
                  QStringLiteral("ffft"));
        EXPECT_EQ(c.scalar(QStringLiteral("select tableowner from pg_tables where tablename = 'storebill'")).toString(),
                  QStringLiteral("VQ"));
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from progLoginStat")).toLongLong(), 1);
    }

    // Again: nothing changes, the password stays, and the program still logs in.
    r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("created"))) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("wrote"))) << r.log.toStdString();
    EXPECT_EQ(readHome(QStringLiteral("vqdbpass.txt")), passText);
    r = program(QStringLiteral("close-window"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(showedMessage(r.log)) << r.log.toStdString();
}

// The set-up runs from the source tree alone: its SQL file must say what the
// program itself would run.
TEST(PgSetupSql, TheScriptsTextTypeIsTheProgramsOwn)
{
    QFile f(QStringLiteral(VQ_SOURCE_DIR "/scripts/pg-text-type.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList file;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("--")))
            file << line;
    QStringList program;
    for (const QString& stmt : db::Connection::pgTextTypeStatements())
        program << stmt + QLatin1Char(';');
    EXPECT_EQ(file.join(QLatin1Char('\n')).toStdString(), program.join(QLatin1Char('\n')).toStdString());
}

} // namespace
