// scripts/pg-setup prepares a PostgreSQL server that asks for passwords, as
// a hospital's does: the real program then builds its database and logs in
// as the role it made, which is not a superuser. Run again, the set-up
// changes nothing.
#include "PgCluster.h"
#include "TestEnv.h"

#include "admin/console/consolerun.h"
#include "common/readonlyquery.h"
#include "common/serversetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"
#include "startup/ledger_objects.h"
#include "startup/schema_version.h"
#include "startup/server_setup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <vector>
#include <QProcess>
#include <QTemporaryDir>
#include "autopilot_log.h"

#include <gtest/gtest.h>

namespace {

// Environment variables put back as they were when a part of a test that
// reads the program folder's password files is over.
class EnvKept {
public:
    explicit EnvKept(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            kept.push_back({n, qEnvironmentVariableIsSet(n), qgetenv(n)});
    }
    ~EnvKept()
    {
        for (const Kept& k : kept) {
            if (k.set)
                qputenv(k.name, k.value);
            else
                qunsetenv(k.name);
        }
    }
    EnvKept(const EnvKept&) = delete;
    EnvKept& operator=(const EnvKept&) = delete;

private:
    struct Kept {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Kept> kept;
};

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

    // The desks' role on the set-up's store, with the password given.
    db::ConnectParams deskParams(const QString& password) const
    {
        db::ConnectParams p = cluster->superParams(QStringLiteral("vqstore"));
        p.user = QStringLiteral("VQ");
        p.password = password;
        return p;
    }

    // No password of the program's role may come from the environment:
    // the program reads the file the set-up wrote.
    QProcessEnvironment cleanEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"VQSTORE_DB_PASSWORD", "VQSTORE_DB_PASSWORD_OLD", "VQSTORE_READER_PASSWORD",
                                 "VQSTORE_CONSOLE_PASSWORD", "PGPASSWORD", "PGUSER", "PGHOST", "PGPORT", "PGDATABASE"})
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

    ProcRun setup(const QString& script = QStringLiteral(VQ_SOURCE_DIR "/scripts/pg-setup"))
    {
        QProcess p;
        startSetup(p, script);
        return finish(p, 120);
    }
    void startSetup(QProcess& p, const QString& script = QStringLiteral(VQ_SOURCE_DIR "/scripts/pg-setup"))
    {
        QProcessEnvironment env = cleanEnv();
        env.insert(QStringLiteral("PGPASSWORD"), vqtest::PgCluster::superPassword());
        if (!lockWait.isEmpty())
            env.insert(QStringLiteral("VQ_SETUP_LOCK_WAIT"), lockWait);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());   // nobody at the keyboard
        p.start(script,
                {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(cluster->port()),
                 QStringLiteral("-d"), QStringLiteral("vqstore"), QStringLiteral("-f"), home.path()});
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

    // An earlier release's scripts/pg-setup and the files it reads beside
    // it, from the source's history, into dir; false when it holds none.
    bool earlierScripts(const char* commit, const QTemporaryDir& dir) const
    {
        if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("scripts")))
            return false;
        for (const char* file : {"scripts/pg-setup", "scripts/folder.sh", "scripts/pg-text-type.sql"}) {
            QProcess git;
            git.start(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(VQ_SOURCE_DIR), QStringLiteral("show"),
                                              QStringLiteral("%1:%2").arg(QLatin1String(commit), QLatin1String(file))});
            if (!git.waitForFinished(30000) || git.exitStatus() != QProcess::NormalExit || git.exitCode() != 0)
                return false;
            QFile out(dir.filePath(QLatin1String(file)));
            if (!out.open(QIODevice::WriteOnly))
                return false;
            out.write(git.readAllStandardOutput());
            out.close();
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        return true;
    }

    QByteArray readHome(const QString& name) const
    {
        QFile f(home.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::optional<vqtest::PgCluster> cluster;
    QTemporaryDir home;
    QString lockWait;   // the set-up's limit on a lock another session holds (seconds), when not its own
};

TEST_F(PgSetup, TheProgramBuildsItsDatabaseAndLogsInAsThePlainRoleTheSetUpMade)
{
    const vqtest::ScopedUmask readableByAll(022);
    ProcRun r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    for (const char* step : {"created the role \"VQ\"", "created the database vqstore",
                             "created the text type (citext and its comparisons)", "created the stock ledger's guard",
                             "ready:"})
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

    // The unlocked console writes as the console's role, with the password
    // the set-up wrote beside the program: the store's tables, never the
    // stock ledger.
    {
        EXPECT_TRUE(vqtest::ownersAlone(home.filePath(QStringLiteral("vqconsolepass.txt"))));
        const EnvKept restore{"VQSTORE_HOME", "VQSTORE_CONSOLE_PASSWORD"};
        qputenv("VQSTORE_HOME", home.path().toLocal8Bit());
        qunsetenv("VQSTORE_CONSOLE_PASSWORD");
        db::Connection desk;
        desk.open(deskParams(password));
        db::Recordset rows;
        console::runStatement(QStringLiteral("select current_user"), false, desk, rows);
        ASSERT_FALSE(rows.eof());
        EXPECT_EQ(rows.value(0).toString(), QStringLiteral("VQ_CONSOLE"));
        console::runStatement(QStringLiteral("update storebill set billno = billno"), false, desk, rows);
        try {
            console::runStatement(QStringLiteral("insert into storebilltr (billno) values ('X1')"), false, desk, rows);
            ADD_FAILURE() << "the console wrote the ledger";
        } catch (const vb::Error& e) {
            EXPECT_TRUE(e.description().startsWith(QLatin1String("This statement may not write storebilltr: ")))
                << e.description().toStdString();
        }
    }

    // The desks' role sees the kinds of the server's own processes through
    // the owner's function, and still no other session's statement, nor
    // may it signal one.
    {
        db::Connection su;
        su.open(cluster->superParams(QStringLiteral("vqstore")));
        const int suPid = su.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        db::Connection desk;
        desk.open(deskParams(password));
        EXPECT_GT(desk.scalar(QStringLiteral("select count(*) from vq_count.server_kinds() where kind = 'checkpointer'"))
                      .toInt(),
                  0);
        EXPECT_EQ(desk.scalar(QStringLiteral("select count(*) from vq_count.server_kinds() where pid = ?"), {suPid}).toInt(), 0);
        EXPECT_EQ(desk.scalar(QStringLiteral("select coalesce(query, '') from pg_stat_activity where pid = ?"), {suPid})
                      .toString(),
                  QStringLiteral("<insufficient privilege>"));
        EXPECT_FALSE(desk.scalar(QStringLiteral("select pg_has_role('pg_read_all_stats', 'USAGE') or "
                                                "pg_has_role('pg_signal_backend', 'USAGE')"))
                         .toBool());
        EXPECT_THROW(desk.scalar(QStringLiteral("select pg_cancel_backend(?)"), {suPid}), vb::Error);
    }

    // The desks' role makes no trigger of its own on the ledger or its
    // balances, none anywhere that writes them or the items' balances, no
    // unique key on them and no table that inherits the ledger; its other
    // tables, triggers and indexes are its own affair.
    {
        db::ConnectParams desk = cluster->superParams(QStringLiteral("vqstore"));
        desk.user = QStringLiteral("VQ");
        desk.password = password;
        db::Connection c;
        c.open(desk);
        c.execute(QStringLiteral("create function desk_note() returns trigger language plpgsql as $f$ begin return null; "
                                 "end $f$"));
        // A function named as the program's, in a schema of the desk's own.
        c.execute(QStringLiteral("create schema desk_own"));
        c.execute(QStringLiteral("create function desk_own.vq_stock_balance_in() returns trigger language plpgsql as $f$ "
                                 "begin return null; end $f$"));
        const struct {
            const char* what;
            const char* sql;
            bool refused;
        } cases[] = {
            {"a trigger on the ledger", "create trigger desk_note after insert on StoreBillTr for each statement execute "
                                        "function desk_note()", true},
            {"a trigger on the balances", "create trigger desk_note after update on StockBalance for each statement "
                                          "execute function desk_note()", true},
            {"a trigger before an item's row is updated", "create trigger desk_note before update on Item for each row "
                                                          "execute function desk_note()", true},
            {"a trigger on the items that audits their names", "create table desk_audit (code text, name text); create "
             "function desk_audit() returns trigger language plpgsql as $f$ begin insert into desk_audit values "
             "(new.code, new.name); return null; end $f$; create trigger desk_audit after update of name on Item for "
             "each row execute function desk_audit()", false},
            {"a trigger on the document headers that updates the balances", "create function desk_head() returns trigger "
             "language plpgsql as $f$ begin update StockBalance set closing = closing + 1; return null; end $f$; create "
             "trigger desk_head after insert on StoreBill for each statement execute function desk_head()", true},
            {"a trigger on the document headers that writes an item's balance", "create function desk_head() returns "
             "trigger language plpgsql as $f$ begin update Item set balance = 0; return null; end $f$; create trigger "
             "desk_head after insert on StoreBill for each statement execute function desk_head()", true},
            {"a trigger whose function calls one that updates the balances", "create function desk_inner() returns void "
             "language sql as $f$ update StockBalance set closing = closing + 1 $f$; create function desk_head() returns "
             "trigger language plpgsql as $f$ begin perform desk_inner(); return null; end $f$; create trigger desk_head "
             "after insert on StoreBill for each statement execute function desk_head()", true},
            {"a trigger whose statement is built as it runs", "create function desk_head() returns trigger language "
             "plpgsql as $f$ begin execute 'update stock' || 'balance set closing = 0'; return null; end $f$; create "
             "trigger desk_head after insert on StoreBill for each statement execute function desk_head()", true},
            {"a harmless trigger's function given a body that writes the balances", "create function desk_head() returns "
             "trigger language plpgsql as $f$ begin return null; end $f$; create trigger desk_head after insert on "
             "StoreBill for each statement execute function desk_head(); create or replace function desk_head() returns "
             "trigger language plpgsql as $f$ begin update StockBalance set closing = 0; return null; end $f$", true},
            {"a rule on the document headers that updates the balances", "create rule desk_also as on insert to StoreBill "
             "do also update StockBalance set closing = closing + 1", true},
            {"a unique index on the ledger", "create unique index zz_u on StoreBillTr (gcode, icode, codefld1)", true},
            {"a unique index over an item's balance", "create unique index zz_i on Item (code, balance)", true},
            {"a unique index of the items' codes", "create unique index zz_code on Item (code)", false},
            {"a unique constraint on the balances", "alter table StockBalance add constraint zz_c unique (gcode, icode)",
             true},
            {"an index of the desk's own on the ledger", "create index zz_n on StoreBillTr (gcode, icode)", false},
            {"a trigger calling the program's function name of another schema",
             "create trigger desk_in after insert on StoreBillTr for each statement execute function "
             "desk_own.vq_stock_balance_in()", true},
            {"a rule on insert into the ledger", "create rule desk_also as on insert to StoreBillTr do also update "
                                                 "StockBalance set closing = closing + 1 where icode = new.icode", true},
            {"a rule on the balances", "create rule desk_instead as on update to StockBalance do instead nothing", true},
            {"a rule on a table of the desk's own", "create table desk_ruled (x int); create rule desk_r as on insert to "
                                                    "desk_ruled do also notify desk_ruled", false},
            {"a table inheriting the ledger", "create table desk_lines () inherits (StoreBillTr)", true},
            {"a table made to inherit it after", "create table desk_later (like StoreBillTr); alter table desk_later inherit StoreBillTr",
             true},
            {"a table inheriting the balances' check records", "create table desk_marks () inherits (VQBalanceCheck)", true},
            {"a trigger on a table of the desk's own", "create table desk_own (x int); create trigger desk_note after "
                                                       "insert on desk_own for each statement execute function desk_note()",
             false},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.what);
            QString failure;
            try {
                db::Transaction tx(c);
                // Statements apart, not a function's body.
                static const QRegularExpression next(QStringLiteral("; (?=(create|alter) )"));
                for (const QString& sql : QString::fromLatin1(k.sql).split(next))
                    c.execute(sql);
                tx.commit();
            } catch (const vb::Error& e) {
                failure = e.description();
            }
            EXPECT_EQ(!failure.isEmpty(), k.refused) << failure.toStdString();
            if (k.refused)
                EXPECT_TRUE(failure.contains(QStringLiteral("VQ Store: "))) << failure.toStdString();
        }
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from pg_inherits where inhparent = 'storebilltr'::regclass"))
                      .toLongLong(),
                  0);
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(c)), QStringList());
        c.close();
    }

    // The console's role changed around the program (its own password and
    // settings, which a role may always change): the set-up run again puts
    // back the password the desks hold and takes the settings away.
    {
        db::Connection su;
        su.open(cluster->superParams(QStringLiteral("vqstore")));
        su.execute(QStringLiteral("alter role \"VQ_CONSOLE\" password 'changed-around'"));
        su.execute(QStringLiteral("alter role \"VQ_CONSOLE\" set default_transaction_read_only = on"));
    }
    // Writes of the ledger and of the records of the balances' check that an
    // earlier release's console was given: the set-up run again takes them back.
    const auto consoleWrites = [this] {
        db::Connection su;
        su.open(cluster->superParams(QStringLiteral("vqstore")));
        return su
            .scalar(QStringLiteral("select string_agg(c.relname::text, ',' order by c.relname) from pg_class c where "
                                   "c.relnamespace = 'public'::regnamespace and c.relkind = 'r' and "
                                   "(has_table_privilege('VQ_CONSOLE', c.oid, 'INSERT, UPDATE, DELETE, TRUNCATE') or "
                                   "has_any_column_privilege('VQ_CONSOLE', c.oid, 'INSERT, UPDATE')) and c.relname in "
                                   "('storebilltr', 'stockbalance', 'vqbalancecheck', 'stockbalancecheck')"))
            .toString()
            .toStdString();
    };
    {
        db::ConnectParams desk = cluster->superParams(QStringLiteral("vqstore"));
        desk.user = QStringLiteral("VQ");
        desk.password = password;
        db::Connection c;
        c.open(desk);
        c.execute(QStringLiteral("grant insert, update, delete on VQBalanceCheck, StockBalanceCheck to \"VQ_CONSOLE\""));
        c.execute(QStringLiteral("grant update (closing) on StockBalance to \"VQ_CONSOLE\""));
    }
    ASSERT_EQ(consoleWrites(), "stockbalance,stockbalancecheck,vqbalancecheck");

    // Again: nothing changes, the password stays, and the program still logs in.
    r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_EQ(consoleWrites(), "");
    EXPECT_FALSE(r.log.contains(QStringLiteral("created"))) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("wrote"))) << r.log.toStdString();
    EXPECT_EQ(readHome(QStringLiteral("vqdbpass.txt")), passText);
    r = program(QStringLiteral("close-window"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(showedMessage(r.log)) << r.log.toStdString();
    {
        const EnvKept restore{"VQSTORE_HOME", "VQSTORE_CONSOLE_PASSWORD"};
        qputenv("VQSTORE_HOME", home.path().toLocal8Bit());
        qunsetenv("VQSTORE_CONSOLE_PASSWORD");
        db::Connection desk;
        desk.open(deskParams(password));
        db::Recordset rows;
        console::runStatement(QStringLiteral("update storebill set billno = billno"), false, desk, rows);
        EXPECT_TRUE(desk.scalar(QStringLiteral("select rolconfig from pg_roles where rolname = 'VQ_CONSOLE'")).isNull());
    }
}

// A store set up by the release before the reader role: the database owned
// by the desks' role "VQ", no reader, no vqreadpass.txt. The program works on
// it and says once what to run; typed SQL runs nothing in any make-up of the
// reader; the set-up run again brings the roles and rights forward.
TEST_F(PgSetup, AnOlderSetUpIsNamedAtStartAndMendedByTheSetUpRunAgain)
{
    const QString password = QStringLiteral("Old desks 'pw\" 7");
    // What the older set-up made: the role, the database it owns, the text type.
    {
        db::Connection su;
        su.open(cluster->superParams());
        su.execute(QStringLiteral("CREATE ROLE \"VQ\" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION "
                                  "NOBYPASSRLS INHERIT PASSWORD '%1'")
                       .arg(QString(password).replace(QLatin1Char('\''), QStringLiteral("''"))));
        su.execute(QStringLiteral("CREATE DATABASE vqstore OWNER \"VQ\" ENCODING 'UTF8' TEMPLATE template0"));
        su.close();
        su.open(cluster->superParams(QStringLiteral("vqstore")));
        for (const QString& sql : db::Connection::pgTextTypeStatements())
            su.execute(sql);
    }
    const auto write = [this](const QString& name, const QByteArray& text) {
        QFile f(home.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    write(QStringLiteral("vqdbpass.txt"), password.toUtf8() + '\n');
    write(QStringLiteral("VQCONN.txt"),
          QStringLiteral("server=127.0.0.1;port=%1;Database=vqstore;||PGSQL||\r\n").arg(cluster->port()).toLocal8Bit());

    // The program builds its tables and works, with one notice of the set-up.
    ProcRun r = program(QStringLiteral("exit-menu"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT exit from the menu"))) << r.log.toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("older than this release")), 1) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("run scripts/pg-setup on the server again"))) << r.log.toStdString();

    // In this process: the desks' role on the store, another desk beside it.
    const EnvKept restore{"VQSTORE_HOME", "VQSTORE_READER_PASSWORD"};
    qputenv("VQSTORE_HOME", home.path().toLocal8Bit());
    qunsetenv("VQSTORE_READER_PASSWORD");
    db::Connection desk;
    desk.open(deskParams(password));
    db::Connection other;
    other.open(deskParams(password));
    const int otherPid = other.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    EXPECT_TRUE(first::serverSetUpNotice(desk).contains(QStringLiteral("still belongs to the desks' role \"VQ\"")));
    EXPECT_TRUE(first::serverSetUpNotice(desk).contains(QStringLiteral("there is no reader role \"VQ_READ\"")));
    // A company of the older set-up, in a schema of the desks' role's.
    desk.execute(QStringLiteral("create schema oldco"));
    desk.execute(QStringLiteral("create table oldco.books (a int)"));
    desk.execute(QStringLiteral("insert into oldco.books values (1)"));

    // Typed SQL that would end or cancel the other desk: refused, with the
    // step to take, whatever the reader's make-up; the other desk lives on.
    const auto typedSqlRunsNothing = [&](const QString& why) {
        for (const QString& sql :
             {QStringLiteral("select pg_terminate_backend(%1)").arg(otherPid),
              QStringLiteral("select pg_cancel_backend(%1)").arg(otherPid),
              QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity where pid <> pg_backend_pid()")}) {
            SCOPED_TRACE((why + QLatin1String(": ") + sql).toStdString());
            db::Recordset rows;
            try {
                common::runReadOnly(sql, desk, rows);
                ADD_FAILURE() << "ran";
            } catch (const vb::Error& e) {
                EXPECT_TRUE(e.description().contains(why)) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QLatin1String("scripts/pg-setup"))) << e.description().toStdString();
            }
            EXPECT_EQ(other.scalar(QStringLiteral("select pg_backend_pid()")).toInt(), otherPid);
        }
    };
    typedSqlRunsNothing(QStringLiteral("this desk has no vqreadpass.txt"));
    qputenv("VQSTORE_READER_PASSWORD", "a guess");
    typedSqlRunsNothing(QStringLiteral("it cannot log in"));
    qunsetenv("VQSTORE_READER_PASSWORD");

    // The set-up again: the database to "VQ_OWNER", the reader and its file, the rights.
    r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("now belongs to \"VQ_OWNER\""))) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("the reader role \"VQ_READ\" is set up"))) << r.log.toStdString();
    EXPECT_TRUE(vqtest::ownersAlone(home.filePath(QStringLiteral("vqreadpass.txt"))));
    EXPECT_EQ(readHome(QStringLiteral("vqdbpass.txt")), password.toUtf8() + '\n');
    EXPECT_EQ(first::serverSetUpNotice(desk), QString());
    {
        db::Connection su;
        su.open(cluster->superParams(QStringLiteral("vqstore")));
        EXPECT_EQ(su.scalar(QStringLiteral("select pg_get_userbyid(datdba) from pg_database where datname = 'vqstore'"))
                      .toString(),
                  QStringLiteral("VQ_OWNER"));
        EXPECT_EQ(su.scalar(QStringLiteral("select tableowner from pg_tables where tablename = 'storebill'")).toString(),
                  QStringLiteral("VQ"));
    }
    try {
        db::ConnectParams elsewhere = deskParams(password);
        elsewhere.database = QStringLiteral("postgres");
        db::Connection c;
        c.open(elsewhere);
        c.execute(QStringLiteral("drop database vqstore"));
        ADD_FAILURE() << "the desks' role dropped the store";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("must be owner"))) << e.description().toStdString();
    }

    // Typed SQL now runs as the reader, which reads the store and the older
    // company, a new company's tables too, and cannot reach the other desk.
    db::Recordset rows;
    common::runReadOnly(QStringLiteral("select current_user, (select count(*) from storebill), "
                                       "(select count(*) from oldco.books)"),
                        desk, rows);
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("VQ_READ"));
    EXPECT_EQ(rows.value(2).toInt(), 1);
    desk.execute(QStringLiteral("create schema newco"));
    desk.execute(QStringLiteral("create table newco.books (a int)"));
    common::runReadOnly(QStringLiteral("select count(*) from newco.books"), desk, rows);
    EXPECT_EQ(rows.value(0).toInt(), 0);
    for (const QString& sql : {QStringLiteral("select pg_terminate_backend(%1)").arg(otherPid),
                               QStringLiteral("select pg_cancel_backend(%1)").arg(otherPid)}) {
        try {
            common::runReadOnly(sql, desk, rows);
            ADD_FAILURE() << sql.toStdString() << " ran";
        } catch (const vb::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("typed SQL may not call pg_"))
                        || e.description().contains(QLatin1String("must be a member")))
                << e.description().toStdString();
        }
        EXPECT_EQ(other.scalar(QStringLiteral("select pg_backend_pid()")).toInt(), otherPid);
    }
    // A reader given the right to signal is no reader.
    cluster->superExecute(QStringLiteral("GRANT pg_signal_backend TO \"VQ_READ\""));
    typedSqlRunsNothing(QStringLiteral("it could end or cancel the desks' sessions"));
    cluster->superExecute(QStringLiteral("REVOKE pg_signal_backend FROM \"VQ_READ\""));
    cluster->superExecute(QStringLiteral("GRANT \"VQ\" TO \"VQ_READ\""));
    typedSqlRunsNothing(QStringLiteral("it could end or cancel the desks' sessions"));
    cluster->superExecute(QStringLiteral("REVOKE \"VQ\" FROM \"VQ_READ\""));

    // Run again, the set-up changes nothing; the program starts without a word.
    r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("now belongs"))) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("is set up;"))) << r.log.toStdString();
    r = program(QStringLiteral("close-window"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(showedMessage(r.log)) << r.log.toStdString();
}

// A server set up by an earlier release's scripts/pg-setup (taken from the
// source's history): the program works on it and each start says once what
// the set-up lacks and the one step; each refusal of typed SQL and of the
// unlocked console names that step. A trigger the desks' role put on the
// ledger meanwhile is named by the new set-up and taken away by the next
// start, which sums the balances afresh; then the start says nothing.
struct EarlierSetUp {
    const char* commit;
    // What the start names as missing.
    std::vector<const char*> missing;
    // The set-up made no console role.
    bool noConsole;
    // How the desks' role puts a trigger of its own on the ledger past the
    // set-up's guard, and how the set-up then names it.
    QStringList plant;
    const char* named;
    const char* guardSaid;
};

class OlderPgSetup : public PgSetup, public ::testing::WithParamInterface<EarlierSetUp> {};

TEST_P(OlderPgSetup, EachStartSaysWhatIsMissingAndTheStepUntilTheSetUpRunsAgain)
{
    const EarlierSetUp& k = GetParam();
    QTemporaryDir old;
    if (!earlierScripts(k.commit, old))
        GTEST_SKIP() << "the source's history does not hold " << k.commit << "'s set-up";
    ProcRun r = setup(old.filePath(QStringLiteral("scripts/pg-setup")));
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    const QString step = QStringLiteral("run scripts/pg-setup on the server again");

    // The program builds its store and says once what the set-up lacks.
    r = program(QStringLiteral("exit-menu"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("AUTOPILOT exit from the menu"))) << r.log.toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("older than this release:")), 1) << r.log.toStdString();
    for (const char* missing : k.missing)
        EXPECT_TRUE(r.log.contains(QString::fromUtf8(missing))) << missing << "\n" << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(step)) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("still belongs to the desks' role"))) << r.log.toStdString();

    // In this process: the desk's role, the passwords from the program folder only.
    const EnvKept restore{"VQSTORE_HOME", "VQSTORE_READER_PASSWORD", "VQSTORE_CONSOLE_PASSWORD"};
    qputenv("VQSTORE_HOME", home.path().toLocal8Bit());
    qunsetenv("VQSTORE_READER_PASSWORD");
    qunsetenv("VQSTORE_CONSOLE_PASSWORD");
    db::Connection desk;
    desk.open(deskParams(QString::fromUtf8(readHome(QStringLiteral("vqdbpass.txt"))).section(QLatin1Char('\n'), 0, 0)));
    EXPECT_TRUE(first::serverSetUpNotice(desk).contains(step));

    // Typed SQL (the locked console, label data, report queries) and the
    // unlocked console: refused, each naming the step, whatever the set-up
    // lacks (the earlier guard alone too).
    {
        db::Recordset rows;
        const struct {
            const char* what;
            std::function<void()> run;
        } refusals[] = {
            {"typed SQL (label data, report queries)", [&] { common::runReadOnly(QStringLiteral("select 1"), desk, rows); }},
            {"the locked console", [&] { console::runStatement(QStringLiteral("select 1"), true, desk, rows); }},
            {"the unlocked console", [&] { console::runStatement(QStringLiteral("select 1"), false, desk, rows); }},
        };
        for (const auto& r : refusals) {
            SCOPED_TRACE(r.what);
            try {
                r.run();
                ADD_FAILURE() << "ran";
            } catch (const vb::Error& e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("Nothing was run"))) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(step)) << e.description().toStdString();
            }
        }
    }

    // The set-up's guard does not refuse it: the desks' role puts a trigger
    // of its own on the ledger, which moves a balance wrongly at each line.
    for (const QString& sql : k.plant)
        desk.execute(sql);
    // As the program's stock writer: the guard's trigger was made by the
    // program, which knows no test writer.
    const db::WriterScope writer(desk, QString::fromLatin1(db::kStockWriter));
    for (const char* no : {"P1", "P2"})
        desk.execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, "
                                    "codefld1) values (?, 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 5, 50, 'B1')"),
                     {QString::fromLatin1(no)});
    EXPECT_EQ(posting::balanceDifferences(desk).size(), 1);

    // This release's set-up: the guard, the console, the rights; the trigger named.
    r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QString::fromLatin1(k.guardSaid))) << r.log.toStdString();
    EXPECT_EQ(r.log.contains(QStringLiteral("the console role \"VQ_CONSOLE\" is set up")), k.noConsole) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("not VQ Store's, on the stock ledger or its balances (made before the "
                                              "guard): %1;").arg(QLatin1String(k.named))))
        << r.log.toStdString();
    EXPECT_EQ(first::serverSetUpNotice(desk), QString());

    // The next start takes the trigger away and sums the balances afresh;
    // the one after it says nothing.
    r = program(QStringLiteral("exit-menu"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("%1 was taken away").arg(QLatin1String(k.named))), 1) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral(": 1 key(s) were summed afresh"))) << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("older than this release"))) << r.log.toStdString();
    EXPECT_EQ(posting::balanceDifferences(desk).size(), 0);
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(desk)), QStringList());
    r = program(QStringLiteral("close-window"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(showedMessage(r.log)) << r.log.toStdString();
    db::Recordset rows;
    common::runReadOnly(QStringLiteral("select current_user"), desk, rows);
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("VQ_READ"));
}

const QStringList kDeskTrigger{
    QStringLiteral("create function desk_note() returns trigger language plpgsql as $f$ begin update StockBalance set "
                   "closing = closing + 5 where icode = new.icode; return null; end $f$"),
    QStringLiteral("create trigger desk_note after insert on StoreBillTr for each row execute function desk_note()")};
// The guard of the set-up before this one reads the function's name alone.
const QStringList kOtherSchemaTrigger{
    QStringLiteral("create schema desk_own"),
    QStringLiteral("create function desk_own.vq_stock_balance_in() returns trigger language plpgsql as $f$ begin update "
                   "public.StockBalance set closing = closing + 5 where icode = new.icode; return null; end $f$"),
    QStringLiteral("create trigger desk_in after insert on StoreBillTr for each row execute function "
                   "desk_own.vq_stock_balance_in()")};
const std::vector<const char*> kNoConsoleNoRightsNoGuard{
    "there is no console role \"VQ_CONSOLE\" (nor its password file vqconsolepass.txt)",
    "the reader role \"VQ_READ\" may still call pg_terminate_backend", "the stock ledger has no guard"};

// fe18b523 and 76bdcd7: the reader role, no console role, no guard;
// 8ba3cb31: the guard that reads a trigger's function by its name.
INSTANTIATE_TEST_SUITE_P(
    EarlierReleases, OlderPgSetup,
    ::testing::Values(
        EarlierSetUp{"fe18b523", kNoConsoleNoRightsNoGuard, true, kDeskTrigger, "trigger desk_note on storebilltr",
                     "created the stock ledger's guard"},
        EarlierSetUp{"76bdcd7", kNoConsoleNoRightsNoGuard, true, kDeskTrigger, "trigger desk_note on storebilltr",
                     "created the stock ledger's guard"},
        EarlierSetUp{"8ba3cb31", {"the stock ledger's guard is an earlier one"}, false, kOtherSchemaTrigger,
                     "trigger desk_in on storebilltr", "brought the stock ledger's guard forward"}),
    [](const ::testing::TestParamInfo<EarlierSetUp>& info) { return std::string("at_") + info.param.commit; });

// The set-up of the release before this one kept the count of the schema's
// changes as one row: a start names it; this release's set-up, run beside
// a session reading it (a nightly dump), takes its locks in short tries,
// names that session and stops within its limit, and run again once the
// session ends brings the count forward; the earlier set-up run after it
// refuses in its own words and changes nothing.
TEST_F(PgSetup, TheSetUpBeforeThisOneIsNamedAndBroughtForwardBesideAReader)
{
    QTemporaryDir old;
    if (!earlierScripts("56079f52", old))
        GTEST_SKIP() << "the source's history does not hold the set-up of 56079f52";
    ProcRun r = setup(old.filePath(QStringLiteral("scripts/pg-setup")));
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    r = program(QStringLiteral("exit-menu"));
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("the count of the schema's changes is an earlier one"))) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("run scripts/pg-setup on the server again"))) << r.log.toStdString();

    db::Connection su;
    su.open(cluster->superParams(QStringLiteral("vqstore")));
    const auto countKind = [&su] {
        return su.scalar(QStringLiteral("select relkind::text from pg_class where oid = 'vq_count.schema_changes'::regclass"))
            .toString();
    };
    ASSERT_EQ(countKind(), QStringLiteral("r"));
    const QString password = QString::fromUtf8(readHome(QStringLiteral("vqdbpass.txt"))).section(QLatin1Char('\n'), 0, 0);
    {
        // A dump's session as the desks' role: the count read in a transaction left open.
        db::Connection reader;
        reader.open(deskParams(password));
        reader.execute(QStringLiteral("set application_name = 'nightly dump'"));
        db::Transaction tx(reader);
        reader.scalar(QStringLiteral("select changes from vq_count.schema_changes"));
        lockWait = QStringLiteral("3");
        r = setup();
        EXPECT_EQ(r.status, 2) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("was not finished: its tables stayed in use past 3 seconds by a session "
                                                  "of the role VQ (application \"nightly dump\")")))
            << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("holding vq_count.schema_changes"))) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("pg_terminate_backend("))) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("pg-setup: waiting for a session of the role VQ"))) << r.log.toStdString();
        EXPECT_FALSE(r.log.contains(QStringLiteral("ERROR:"))) << r.log.toStdString();
        EXPECT_EQ(countKind(), QStringLiteral("r"));

        // A desk starting while the set-up waits for the reader starts and
        // works (the set-up holds no lock of the desk's between its tries);
        // the set-up ends once the reader has.
        lockWait = QStringLiteral("100");
        QProcess waiting;
        startSetup(waiting);
        const ProcRun desk = program(QStringLiteral("close-window"));
        EXPECT_EQ(desk.status, 0) << desk.log.toStdString();
        EXPECT_FALSE(desk.log.contains(QStringLiteral("57014")) || desk.log.contains(QStringLiteral("statement timeout")))
            << desk.log.toStdString();
        tx.rollback();
        r = finish(waiting, 120);
    }
    lockWait.clear();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("brought the count of the schema's changes forward"))) << r.log.toStdString();
    EXPECT_EQ(countKind(), QStringLiteral("v"));
    r = program(QStringLiteral("close-window"));
    EXPECT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_FALSE(showedMessage(r.log)) << r.log.toStdString();
    // The desks' role dumps the whole store, the set-up's log included.
    {
        QProcess dump;
        QProcessEnvironment env = cleanEnv();
        env.insert(QStringLiteral("PGPASSWORD"), password);
        dump.setProcessEnvironment(env);
        dump.start(QStringLiteral("pg_dump"), {QStringLiteral("-w"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                                               QStringLiteral("-p"), QString::number(cluster->port()), QStringLiteral("-U"),
                                               QStringLiteral("VQ"), QStringLiteral("-Fc"), QStringLiteral("-f"),
                                               home.filePath(QStringLiteral("store.dump")), QStringLiteral("vqstore")});
        const ProcRun d = finish(dump, 120);
        EXPECT_EQ(d.status, 0) << d.log.toStdString();
    }

    // Run again beside the same reader, the set-up finds all in place and
    // takes no lock of it.
    {
        db::Connection reader;
        reader.open(deskParams(password));
        db::Transaction tx(reader);
        reader.scalar(QStringLiteral("select count(*) from vq_count.schema_change_log"));
        lockWait = QStringLiteral("3");
        r = setup();
        EXPECT_EQ(r.status, 0) << r.log.toStdString();
        EXPECT_FALSE(r.log.contains(QStringLiteral("waiting for"))) << r.log.toStdString();
        tx.rollback();
        lockWait.clear();
    }

    // The earlier set-up over this one: refused in its words, nothing changed.
    const QString mark = su.scalar(QStringLiteral("select obj_description(evtfoid, 'pg_proc') from pg_event_trigger where "
                                                  "evtname = 'vq_ledger_ddl_guard'"))
                             .toString();
    EXPECT_EQ(mark, first::ledgerGuardMark());
    r = setup(old.filePath(QStringLiteral("scripts/pg-setup")));
    EXPECT_NE(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("was made by the set-up of a later release"))
                && r.log.contains(QStringLiteral("Nothing was changed.")))
        << r.log.toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("psql:"))) << r.log.toStdString();
    EXPECT_EQ(su.scalar(QStringLiteral("select obj_description(evtfoid, 'pg_proc') from pg_event_trigger where evtname = "
                                       "'vq_ledger_ddl_guard'"))
                  .toString(),
              mark);
    EXPECT_EQ(countKind(), QStringLiteral("v"));
}

// The stock ledger's guard names the release whose set-up made it, so that
// no set-up puts an earlier guard in place of a later one's. The set-up of
// the release before this one cannot be mended and lowers this one's: the
// program then says so, and typed SQL and the unlocked console run nothing
// until this release's set-up runs again. This release's set-up refuses a
// later release's guard, naming that release, and changes nothing.
TEST_F(PgSetup, NoSetUpPutsAnEarlierGuardInPlaceOfALaterOne)
{
    QTemporaryDir old;
    if (!earlierScripts("6a0314c3", old))
        GTEST_SKIP() << "the source's history does not hold the set-up of 6a0314c3";
    ProcRun r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    db::Connection su;
    su.open(cluster->superParams(QStringLiteral("vqstore")));
    const auto mark = [&su] {
        return su.scalar(QStringLiteral("select obj_description(evtfoid, 'pg_proc') from pg_event_trigger where evtname "
                                        "= 'vq_ledger_ddl_guard'"))
            .toString();
    };
    EXPECT_EQ(mark(), first::ledgerGuardMark());
    EXPECT_EQ(first::ledgerGuardMark(), QStringLiteral("vq ledger guard %1, set up for store version %2")
                                            .arg(common::kLedgerGuard)
                                            .arg(first::kSchemaVersion));
    r = program(QStringLiteral("exit-menu"));
    ASSERT_EQ(r.status, 0) << r.log.toStdString();

    const EnvKept restore{"VQSTORE_HOME", "VQSTORE_READER_PASSWORD", "VQSTORE_CONSOLE_PASSWORD"};
    qputenv("VQSTORE_HOME", home.path().toLocal8Bit());
    qunsetenv("VQSTORE_READER_PASSWORD");
    qunsetenv("VQSTORE_CONSOLE_PASSWORD");
    db::Connection desk;
    desk.open(deskParams(QString::fromUtf8(readHome(QStringLiteral("vqdbpass.txt"))).section(QLatin1Char('\n'), 0, 0)));
    const QString step = QStringLiteral("run scripts/pg-setup on the server again");
    const auto ranOrRefused = [&](const std::function<void()>& run) {
        try {
            run();
            return QString();
        } catch (const vb::Error& e) {
            return e.description();
        }
    };
    db::Recordset rows;
    su.execute(QStringLiteral("insert into unitmast (code, name) values ('NOS', 'Nos')"));
    const QString unitUpdate = QStringLiteral("update unitmast set name = 'Numbers' where code = 'NOS'");

    // The earlier release's set-up over this one's: it puts its guard back,
    // and stops at its count of the schema's changes (one row, which this
    // release's set-up has made a log), leaving this release's count as it
    // was.
    r = setup(old.filePath(QStringLiteral("scripts/pg-setup")));
    EXPECT_TRUE(r.status == 0 || r.log.contains(QStringLiteral("cannot insert into view \"schema_changes\"")))
        << r.log.toStdString();
    EXPECT_EQ(su.scalar(QStringLiteral("select relkind::text from pg_class where oid = 'vq_count.schema_changes'::regclass"))
                  .toString(),
              QStringLiteral("v"));
    const qlonglong changes = su.scalar(QStringLiteral("select changes from vq_count.schema_changes")).toLongLong();
    EXPECT_NO_THROW(su.execute(QStringLiteral("create table public.zz_after_the_earlier_setup (a int)")));
    EXPECT_GT(su.scalar(QStringLiteral("select changes from vq_count.schema_changes")).toLongLong(), changes);
    su.execute(QStringLiteral("drop table public.zz_after_the_earlier_setup"));
    EXPECT_EQ(mark(), QStringLiteral("vq ledger guard 5"));
    EXPECT_TRUE(first::serverSetUpNotice(desk).contains(QStringLiteral("the stock ledger's guard is an earlier one")))
        << first::serverSetUpNotice(desk).toStdString();
    for (const auto& [what, run] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"the unlocked console", [&] { console::runStatement(unitUpdate, false, desk, rows); }},
             {"the locked console", [&] { console::runStatement(QStringLiteral("select 1"), true, desk, rows); }},
             {"typed SQL", [&] { common::runReadOnly(QStringLiteral("select 1"), desk, rows); }}}) {
        SCOPED_TRACE(what);
        const QString refused = ranOrRefused(run);
        EXPECT_TRUE(refused.contains(QStringLiteral("the stock ledger's guard is an earlier one"))) << refused.toStdString();
        EXPECT_TRUE(refused.contains(QStringLiteral("Nothing was run"))) << refused.toStdString();
        EXPECT_TRUE(refused.contains(step)) << refused.toStdString();
    }
    EXPECT_NE(su.scalar(QStringLiteral("select name from unitmast where code = 'NOS'")).toString(), QStringLiteral("Numbers"));

    // This release's set-up again: its guard back, the console writes.
    r = setup();
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("brought the stock ledger's guard forward"))) << r.log.toStdString();
    EXPECT_EQ(mark(), first::ledgerGuardMark());
    EXPECT_EQ(first::serverSetUpNotice(desk), QString());
    EXPECT_EQ(ranOrRefused([&] { console::runStatement(unitUpdate, false, desk, rows); }), QString());
    EXPECT_EQ(su.scalar(QStringLiteral("select name from unitmast where code = 'NOS'")).toString(), QStringLiteral("Numbers"));

    // A later release's guard, by its mark: refused, that release named,
    // nothing changed (not even the console role's password, which every
    // run gives back).
    su.execute(QStringLiteral("alter role \"VQ_CONSOLE\" password 'changed by hand'"));
    const QString rolesBefore = su.scalar(QStringLiteral("select string_agg(rolname || ':' || coalesce(rolpassword, ''), "
                                                         "',' order by rolname) from pg_authid where rolname like 'VQ%'"))
                                    .toString();
    const struct {
        const char* mark;
        const char* named;
    } later[] = {
        {"vq ledger guard 7, set up for store version 99", "store version 99, ledger guard 7"},
        {"vq ledger guard 9, set up for store version 12", "store version 12, ledger guard 9"},
        {"vq ledger guard 9", "(ledger guard 9)"},
    };
    for (const auto& l : later) {
        SCOPED_TRACE(l.mark);
        su.execute(QStringLiteral("comment on function public.vq_ledger_ddl_guard() is '%1'").arg(QLatin1String(l.mark)));
        r = setup();
        EXPECT_NE(r.status, 0) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("was made by the set-up of a later release")) && r.log.contains(QLatin1String(l.named))
                    && r.log.contains(QStringLiteral("Nothing was changed.")))
            << r.log.toStdString();
        EXPECT_EQ(r.log.count(QStringLiteral("pg-setup:")), 1) << r.log.toStdString();
        EXPECT_EQ(mark(), QLatin1String(l.mark));
        EXPECT_EQ(su.scalar(QStringLiteral("select string_agg(rolname || ':' || coalesce(rolpassword, ''), ',' order by "
                                           "rolname) from pg_authid where rolname like 'VQ%'"))
                      .toString(),
                  rolesBefore);
        // A later guard is no older set-up to this release's program.
        EXPECT_EQ(first::serverSetUpNotice(desk), QString());
    }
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
