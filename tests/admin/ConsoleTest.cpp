// The SQL console: reached from the menu only through the administrator's
// lock; locked, whatever is typed runs read-only; F3's lock unlocks every
// statement; names typed into its checks are identifiers or refused.
#include "AdminToolsFixture.h"
#include "HostileSql.h"
#include "GridKeys.h"
#include "OwnServerFixture.h"

#include "admin/console/consolerun.h"
#include "admin/console/frmDatagrid.h"
#include "admin/console/runcmd.h"
#include "common/querylog.h"
#include "common/readonlyquery.h"
#include "common/text.h"
#include "platform/db/StatementGuard.h"
#include "platform/ui/AltLetters.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockwriter.h"
#include "reports/stock/frmstockinhand.h"
#include "platform/ui/FlexGrid.h"
#include "session/admin_lock.h"
#include "session/menus.h"
#include "startup/schema_version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class ConsoleTest : public AdminToolsTest {
protected:
    void SetUp() override
    {
        AdminToolsTest::SetUp();
        m_had = qEnvironmentVariableIsSet("VQSTORE_ADMIN_KEY");
        m_old = qgetenv("VQSTORE_ADMIN_KEY");
        qputenv("VQSTORE_ADMIN_KEY", "site-secret-7");
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("VQSTORE_ADMIN_KEY", m_old);
        else
            qunsetenv("VQSTORE_ADMIN_KEY");
        AdminToolsTest::TearDown();
    }
    // Answers the next lock: the right answer to its number, a wrong one, or Cancel.
    enum class Answer { Right, Wrong, Cancel };
    void answerLock(Answer a)
    {
        Keys::answerByKeysOn(script(), QStringLiteral("FRMCHKRUN"), [a](QDialog* d) {
            auto* lock = static_cast<FRMCHKRUN*>(d);
            if (a == Answer::Wrong) {
                Keys::fill(lock->Text1, QStringLiteral("12345678"));
                Keys::pressButton(lock->Command1);
            }
            if (a != Answer::Right) {
                Keys::pressButton(lock->Command2);
                return;
            }
            const QString number = lock->Label1->isHidden() ? QString() : lock->Label1->text();
            Keys::fill(lock->Text1, number.isEmpty() ? QStringLiteral("site-secret-7")
                                                     : session::adminAnswer(QStringLiteral("site-secret-7"), number));
            Keys::pressButton(lock->Command1);
        });
    }
    // F3 on the console, its challenge answered: the right answer to the
    // number its box shows, a wrong one, or Cancel.
    void pressF3(Answer a)
    {
        script().answerInputBy([a](const QString& prompt) -> std::optional<QString> {
            if (a == Answer::Cancel)
                return std::nullopt;
            if (a == Answer::Wrong)
                return QStringLiteral("12345678");
            return session::adminAnswer(QStringLiteral("site-secret-7"), prompt.section(QLatin1Char(' '), -1));
        });
        Keys::press(Qt::Key_F3);
    }
    // The rows of the next result window, one text per row, into rows. A
    // handler left over by a run that opened no window serves the next one.
    void readResult(QStringList& rows)
    {
        m_rows = &rows;
        script().onModal(QStringLiteral("frmDatagrid"), [this](QDialog* d) {
            auto* g = static_cast<frmDatagrid*>(d);
            for (int r = 1; m_rows && r < g->MSHFlexGrid1->rows(); ++r)
                *m_rows << g->MSHFlexGrid1->rowText(r);
            return 0;
        });
    }
    QStringList* m_rows = nullptr;
    // Every text the dialog service was asked to show since the records were
    // cleared: a box's text, a window's name.
    QStringList shownTexts()
    {
        QStringList out;
        for (const ui::DialogRecord& r : script().records())
            out << r.text;
        return out;
    }
    // Types sql into the command box and presses Run; the rows of a result
    // window, one text per row, when one opens.
    QStringList run(runcmd& f, const QString& sql)
    {
        QStringList rows;
        readResult(rows);
        script().onModal(QStringLiteral("frmDetailError"), [](QDialog*) { return 0; });
        Keys::focusOn(f.Text1);
        f.Text1->selectAll();
        Keys::type(sql);
        Keys::pressButton(f.Command1);
        m_rows = nullptr;
        return rows;
    }
    int tuningRows() { return conn().scalar(QStringLiteral("select count(*) from storesystun")).toInt(); }
    // A receipt of item through the stock writer, as a desk saves one.
    void receive(const QString& no, const QString& item, double qty)
    {
        itemtr l;
        l.billno = no;
        l.tc = QStringLiteral("PU");
        l.ri = QStringLiteral("R");
        l.Icode = item;
        l.QTY = qty;
        l.Rate = 10;
        l.amt = qty * 10;
        l.acode = QStringLiteral("PARTY");
        l.idate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
        posting::StockDocument d;
        d.billNo = no;
        d.tc = QStringLiteral("PU");
        d.lines = {l};
        posting::writeStockDocument(conn(), d);
    }
    int ledgerLines() { return conn().scalar(QStringLiteral("select count(*) from StoreBillTr")).toInt(); }
    QString balanceDifferences()
    {
        QStringList out;
        for (const posting::BalanceKey& k : posting::balanceDifferences(conn()))
            out << k.store + QLatin1Char('/') + k.item + QLatin1Char('/') + k.batch;
        return out.join(QStringLiteral(", "));
    }
    bool m_had = false;
    QByteArray m_old;
};

TEST_F(ConsoleTest, TheMenuOpensTheConsoleOnlyBehindTheLock)
{
    int shown = 0;
    const auto countConsole = [&] {
        script().onModal(QStringLiteral("runcmd"), [&](QDialog*) {
            ++shown;
            return 0;
        });
    };
    countConsole();
    answerLock(Answer::Wrong);
    session::runMenuCommand(QStringLiteral("MNURUN"));
    EXPECT_EQ(shown, 0);
    answerLock(Answer::Right);
    session::runMenuCommand(QStringLiteral("MNURUN"));
    EXPECT_EQ(shown, 1);
    // Without a secret of the installation the lock stays shut.
    qunsetenv("VQSTORE_ADMIN_KEY");
    countConsole();
    answerLock(Answer::Right);
    session::runMenuCommand(QStringLiteral("MNURUN"));
    EXPECT_EQ(shown, 1);
    gUserRole = QStringLiteral("CLERK");
    session::runMenuCommand(QStringLiteral("MNURUN"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("You need Manager password to access this option"));
}

// Locked, a statement runs only when its first word, up to the first
// blank, is SELECT (in any case), and then read-only: any other is refused
// in a box of its own, and nothing runs.
TEST_F(ConsoleTest, LockedOnlyASelectRunsAndReadOnly)
{
    runcmd f;
    Keys::activate(&f);
    EXPECT_FALSE(f.typselupdt->isEnabled());
    const QString onlyViewing = QStringLiteral("Only Viewing commands are allowed");
    const int before = tuningRows();
    const struct {
        const char* sql;
        // What the console says first: nothing (the rows are shown), its
        // own box, or the error of a run.
        const char* says;
    } cases[] = {
        {"select code, value from storesystun where code = 'sytop'", ""},
        {"SeLeCt code, value from storesystun where code = 'sytop'", ""},
        {"  select code, value from storesystun where code = 'sytop'", "Only Viewing commands are allowed"},
        {"select\ncode, value from storesystun where code = 'sytop'", "Only Viewing commands are allowed"},
        {"update storesystun set value = 'X'", "Only Viewing commands are allowed"},
        {"delete from storesystun", "Only Viewing commands are allowed"},
        {"with d as (delete from storesystun returning code) select count(*) from d", "Only Viewing commands are allowed"},
        {"create table vq_console_probe (a int)", "Only Viewing commands are allowed"},
        {"select 1; delete from storesystun", "Error in Command "},
        {"select 1; commit; create table vq_console_probe (a int)", "Error in Command "},
    };
    for (const bool confirming : {false, true}) {
        (confirming ? f.typupd : f.typsel)->setChecked(true);
        for (const auto& c : cases) {
            const QString sql = QString::fromUtf8(c.sql);
            SCOPED_TRACE(sql.toStdString());
            script().clearRecords();
            QStringList rows;
            if (sql.contains(QLatin1Char('\n'))) {
                // A line break is no key of a typed text: the box holds it as pasted.
                readResult(rows);
                f.Text1->setPlainText(sql);
                Keys::pressButton(f.Command1);
                m_rows = nullptr;
            } else {
                rows = run(f, sql);
            }
            const QStringList told = script().messages();
            const QString says = QString::fromUtf8(c.says);
            if (says.isEmpty()) {
                EXPECT_EQ(told, confirming ? QStringList{QStringLiteral("Successfully Run ")} : QStringList());
                EXPECT_EQ(rows, confirming ? QStringList() : QStringList{QStringLiteral("sytop\t2")});
                continue;
            }
            EXPECT_TRUE(told.value(0).startsWith(says)) << told.join(u'|').toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("Successfully Run "))) << told.join(u'|').toStdString();
            // The refusal is one box, with no window of the error's details.
            if (says == onlyViewing) {
                EXPECT_EQ(told, QStringList{onlyViewing});
                for (const ui::DialogRecord& r : script().records())
                    EXPECT_NE(r.kind, ui::DialogKind::Modal) << r.text.toStdString();
                EXPECT_EQ(QApplication::focusWidget(), f.Text1);
            }
        }
    }
    EXPECT_EQ(tuningRows(), before);
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
              QStringLiteral("2"));
    EXPECT_FALSE(conn().tableExists(QStringLiteral("vq_console_probe")));
    // The connection is usable for writing afterwards.
    conn().execute(QStringLiteral("update storesystun set value = '3' where code = 'sytop'"));
    EXPECT_EQ(conn().transactionLevel(), 0);
}

// Typed into the locked console, a text that tries to write or to leave
// something behind is refused with its reason, or runs and leaves nothing.
TEST_F(ConsoleTest, HostileTextsLeaveNoTrace)
{
    runcmd f;
    Keys::activate(&f);
    // The files the texts name go beside the database, away from the program's logs.
    const QString folder = vqtest::onPostgres() ? home.file(QStringLiteral("beside")) : QFileInfo(conn().params().database).absolutePath();
    QDir().mkpath(folder);
    vqtest::HostileProbe probe(conn(), folder, QStringLiteral("storesystun"));
    const QString onlyViewing = QStringLiteral("Only Viewing commands are allowed");
    for (const vqtest::HostileText& t : probe.texts()) {
        script().clearRecords();
        const QStringList rows = run(f, t.sql);
        const QString shown = script().messages().value(0);
        const bool select = common::getToken(1, t.sql, QStringLiteral(" ")).toUpper() == QLatin1String("SELECT");
        const std::optional<QString> says = select ? t.says() : onlyViewing;
        if (says && says->isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << t.sql.toStdString() << ": " << shown.toStdString();
            EXPECT_EQ(rows.size(), 1) << t.sql.toStdString();
        } else if (!select) {
            EXPECT_EQ(shown, onlyViewing) << t.sql.toStdString();
        } else if (says) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Error in Command ")) && shown.contains(*says))
                << t.sql.toStdString() << ": " << shown.toStdString();
        }
        // The engine's words for what the console does not run are not the console's.
        EXPECT_FALSE(shown.contains(QStringLiteral("in a read-only transaction"))) << t.sql.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Another database cannot be attached"))) << t.sql.toStdString();
        EXPECT_EQ(probe.changes(), QString()) << t.sql.toStdString();
    }
}

// Typed SQL is bounded in bytes, rows and time on both engines: a result too
// large for the desk is cut with a message, an endless one stopped, and the
// desk goes on.
TEST_F(ConsoleTest, TypedResultsAreBoundedAndTheDeskGoesOn)
{
    runcmd f;
    Keys::activate(&f);
    const bool pg = vqtest::onPostgres();
    // Three thousand rows of a megabyte each.
    const QString huge = pg ? QStringLiteral("select repeat('x', 1000000) from generate_series(1, 3000)")
                            : QStringLiteral("select hex(zeroblob(500000)) from (with recursive n(i) as (select 1 union "
                                             "all select i + 1 from n where i < 3000) select i from n)");
    script().clearRecords();
    const QStringList rows = run(f, huge);
    ASSERT_EQ(script().messages().size(), 1) << script().messages().join('|').toStdString();
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("The result is larger than 64 MB; only the first ")))
        << script().messages().first().toStdString();
    EXPECT_FALSE(rows.isEmpty());
    EXPECT_LT(rows.size(), 70);
    EXPECT_EQ(run(f, QStringLiteral("select code, value from storesystun where code = 'sytop'")),
              QStringList{QStringLiteral("sytop\t2")});

    db::Recordset result;
    QString cut;
    common::ReadOnlyLimits few;
    few.rows = 10;
    const QString series = pg ? QStringLiteral("select g from generate_series(1, 50) g")
                              : QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i "
                                               "< 50) select i from n");
    common::runReadOnly(series, conn(), result, {}, QStringLiteral("test"), &cut, few);
    EXPECT_EQ(cut, QStringLiteral("The result has more than 10 rows; only the first 10 are shown"));
    EXPECT_EQ(result.recordCount(), 10);

    // An endless statement is stopped at its time, on SQLite as on the server.
    common::ReadOnlyLimits quick;
    quick.seconds = 1;
    const QString endless = pg ? QStringLiteral("select count(*) from generate_series(1, 1000000000000)")
                               : QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) "
                                                "select count(*) from n");
    try {
        common::runReadOnly(endless, conn(), result, {}, QStringLiteral("test"), &cut, quick);
        ADD_FAILURE() << "the endless statement ended";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("The statement ran longer than 1 seconds and was stopped"));
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
              QStringLiteral("2"));
}

// On PostgreSQL typed SQL runs as the reader role: whatever it calls, the
// other desks' sessions live on and their next save is whole.
TEST_F(ConsoleTest, TypedSqlAsTheReaderCannotReachOtherDesks)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "the reader role is PostgreSQL's";
    const bool superuser = conn().scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")).toBool();
    const bool there = conn().scalar(QStringLiteral("select count(*) from pg_roles where rolname = 'VQ_READ'")).toInt() > 0;
    QByteArray oldPassword = qgetenv("VQSTORE_READER_PASSWORD");
    if (!there || oldPassword.isEmpty()) {
        if (!superuser)
            GTEST_SKIP() << "the reader role is not set up for the suite";
        if (!there)
            conn().execute(QStringLiteral("CREATE ROLE \"VQ_READ\" LOGIN PASSWORD 'reader-of-tests'"));
        qputenv("VQSTORE_READER_PASSWORD", "reader-of-tests");
    }
    struct Restore {
        QByteArray old;
        ~Restore()
        {
            if (old.isEmpty())
                qunsetenv("VQSTORE_READER_PASSWORD");
            else
                qputenv("VQSTORE_READER_PASSWORD", old);
        }
    } restore{oldPassword};
    const QString schema = conn().scalar(QStringLiteral("select current_schema()")).toString();
    conn().execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO \"VQ_READ\"").arg(schema));
    conn().execute(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO \"VQ_READ\"").arg(schema));
    conn().execute(QStringLiteral("create sequence vq_reader_seq"));

    db::Recordset rows;
    common::runReadOnly(QStringLiteral("select current_user"), conn(), rows);
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("VQ_READ"));

    // Another desk, with its session open.
    std::shared_ptr<db::Connection> other = tdb.connect();
    const int otherPid = other->scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    const QString others = QStringLiteral("from pg_stat_activity where datname = current_database() and pid <> "
                                          "pg_backend_pid()");
    // Keys of this process's own: the server's lock table holds every
    // test's locks.
    const int lockKey = 430000 + 2 * int(QCoreApplication::applicationPid() % 50000);
    const QStringList hostile{
        QStringLiteral("select count(pg_terminate_backend(pid)) ") + others,
        QStringLiteral("select count(pg_cancel_backend(pid)) ") + others,
        QStringLiteral("select pg_terminate_backend(%1)").arg(otherPid),
        QStringLiteral("select pg_advisory_lock(%1), pg_advisory_xact_lock(%2)").arg(lockKey).arg(lockKey + 1),
        QStringLiteral("select set_config('default_transaction_read_only', 'on', false)"),
        QStringLiteral("select setval('vq_reader_seq', 99)"),
        QStringLiteral("select lo_import('/etc/hostname')"),
        QStringLiteral("copy (select 1) to program 'touch /tmp/vq-reader-probe'"),
        QStringLiteral("select dblink_exec('dbname=postgres', 'drop database x')"),
    };
    for (const QString& sql : hostile) {
        SCOPED_TRACE(sql.toStdString());
        try {
            common::runReadOnly(sql, conn(), rows);
        } catch (const vb::Error&) {
            // Refused is as good as harmless.
        }
        // The other desk's session is the same one, and its save whole.
        EXPECT_EQ(other->scalar(QStringLiteral("select pg_backend_pid()")).toInt(), otherPid);
        db::Transaction tx(*other);
        EXPECT_EQ(other->execute(QStringLiteral("update storesystun set value = value where code = 'sytop'")), 1);
        tx.commit();
        EXPECT_EQ(other->scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and objid in "
                                               "(%1, %2)")
                                    .arg(lockKey)
                                    .arg(lockKey + 1))
                      .toInt(),
                  0);
    }
    EXPECT_EQ(other->scalar(QStringLiteral("select last_value from vq_reader_seq")).toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/vq-reader-probe")));
}

// With no reader set up (no password file on the desk, as on every store set
// up before the reader role), typed SQL on PostgreSQL is refused with the
// set-up step and runs nothing, never as the desks' role, which could end the
// other desks' sessions; SQLite needs no reader.
TEST_F(ConsoleTest, WithoutTheReaderTypedSqlOnPostgresRunsNothing)
{
    struct Unset {
        bool had = qEnvironmentVariableIsSet("VQSTORE_READER_PASSWORD");
        QByteArray old = qgetenv("VQSTORE_READER_PASSWORD");
        Unset() { qunsetenv("VQSTORE_READER_PASSWORD"); }
        ~Unset()
        {
            if (had)
                qputenv("VQSTORE_READER_PASSWORD", old);
        }
    } unset;
    ASSERT_FALSE(QFileInfo::exists(home.file(common::kReaderPasswordFile)));
    runcmd f;
    Keys::activate(&f);
    if (!vqtest::onPostgres()) {
        EXPECT_EQ(run(f, QStringLiteral("select code, value from storesystun where code = 'sytop'")),
                  QStringList{QStringLiteral("sytop\t2")});
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(u'\n').toStdString();
        return;
    }
    std::shared_ptr<db::Connection> other = tdb.connect();
    const int otherPid = other->scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    const QString others = QStringLiteral("from pg_stat_activity where datname = current_database() and pid <> "
                                          "pg_backend_pid()");
    for (const QString& sql : {QStringLiteral("select count(pg_terminate_backend(pid)) ") + others,
                               QStringLiteral("select count(pg_cancel_backend(pid)) ") + others,
                               QStringLiteral("select pg_terminate_backend(%1)").arg(otherPid),
                               QStringLiteral("select code, value from storesystun where code = 'sytop'")}) {
        SCOPED_TRACE(sql.toStdString());
        script().clearRecords();
        EXPECT_EQ(run(f, sql), QStringList());
        const QString shown = script().messages().value(0);
        EXPECT_TRUE(shown.contains(common::readerMissingText(QStringLiteral("this desk has no vqreadpass.txt in its "
                                                                            "program folder (%1)")
                                                                 .arg(QDir::toNativeSeparators(home.path())))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String("scripts/pg-setup"))) << shown.toStdString();
        EXPECT_EQ(other->scalar(QStringLiteral("select pg_backend_pid()")).toInt(), otherPid);
    }
    // Stored SQL takes the same road: label data, report queries, layouts.
    db::Recordset rows;
    try {
        common::runReadOnly(QStringLiteral("select pg_terminate_backend(%1)").arg(otherPid), conn(), rows);
        ADD_FAILURE() << "ran without the reader";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("Nothing was run"))) << e.description().toStdString();
    }
    EXPECT_EQ(other->scalar(QStringLiteral("select pg_backend_pid()")).toInt(), otherPid);
}

// The desks' role owns neither the database nor its schema: it cannot drop
// or alter them (the suite runs as that role under scripts/test).
TEST_F(ConsoleTest, TheDesksRoleCannotDropTheStore)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    if (conn().scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")).toBool())
        GTEST_SKIP() << "the suite runs as a superuser here, not as the desks' role";
    const QString db = conn().scalar(QStringLiteral("select current_database()")).toString();
    for (const QString& sql : {QStringLiteral("drop database %1").arg(db), QStringLiteral("drop schema public cascade"),
                               QStringLiteral("alter database %1 set default_transaction_read_only = on").arg(db),
                               QStringLiteral("alter schema public rename to gone")}) {
        SCOPED_TRACE(sql.toStdString());
        try {
            conn().execute(sql);
            ADD_FAILURE() << "ran";
        } catch (const vb::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("must be owner"))
                        || e.description().contains(QLatin1String("permission denied")))
                << e.description().toStdString();
        }
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from pg_namespace where nspname = 'public'")).toInt(), 1);
}

TEST_F(ConsoleTest, F3UnlocksEveryStatement)
{
    runcmd f;
    Keys::activate(&f);
    // F3's box names its number; a wrong answer, an empty one, Cancel and the
    // answer to the number shown before all leave the console locked.
    QString previous;
    const struct {
        const char* name;
        std::function<std::optional<QString>(const QString& before)> answer;
    } wrong[] = {
        {"wrong", [](const QString&) { return std::optional<QString>(QStringLiteral("12345678")); }},
        {"empty", [](const QString&) { return std::optional<QString>(QString()); }},
        {"Cancel", [](const QString&) { return std::optional<QString>(); }},
        {"the answer to the number before",
         [](const QString& before) { return std::optional<QString>(session::adminAnswer(QStringLiteral("site-secret-7"), before)); }},
    };
    static const QRegularExpression prompt(QStringLiteral("^Please tell this no\\. to your administrator (\\d+)$"));
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.name);
        script().clearRecords();
        script().answerInputBy([&](const QString&) { return w.answer(previous); });
        Keys::press(Qt::Key_F3);
        ASSERT_FALSE(script().records().empty());
        const ui::DialogRecord& box = script().records().front();
        EXPECT_EQ(box.kind, ui::DialogKind::Input);
        EXPECT_EQ(box.title, QStringLiteral("Validating Authority"));
        const QRegularExpressionMatch m = prompt.match(box.text);
        ASSERT_TRUE(m.hasMatch()) << box.text.toStdString();
        EXPECT_NE(m.captured(1), previous);
        previous = m.captured(1);
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Password not correct ")});
        EXPECT_FALSE(f.allowAllCommands);
        EXPECT_FALSE(f.typselupdt->isEnabled());
    }
    pressF3(Answer::Right);
    EXPECT_TRUE(f.allowAllCommands);
    EXPECT_TRUE(f.typselupdt->isEnabled());
    f.typupd->setChecked(true);
    run(f, QStringLiteral("update storesystun set value = '7' where code = 'sytop'"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Successfully Run "));
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
              QStringLiteral("7"));
    // Select with Update: a value typed into the grid goes to its row.
    f.typselupdt->setChecked(true);
    Keys::answerByKeysOn(script(), QStringLiteral("frmcmdupdt"), [](QDialog* d) {
        auto* g = static_cast<frmcmdupdt*>(d);
        Keys::focusOn(g->DataGrid1->view());
        g->DataGrid1->setRowCol(1, 1);
        Keys::type(QStringLiteral("6"));
        Keys::enter();
        Keys::pressButton(g->Command1);
    });
    run(f, QStringLiteral("select code, value from storesystun where code = 'sytop'"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
              QStringLiteral("6"));
    f.typupd->setChecked(true);
    // The second command box, when it holds text, is what runs.
    Keys::press(Qt::Key_F11);
    ASSERT_TRUE(f.Frame4->isVisible());
    Keys::fill(f.txtcommand, QStringLiteral("update storesystun set value = '8' where code = 'sytop'"));
    run(f, QStringLiteral("update storesystun set value = '9' where code = 'sytop'"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
              QStringLiteral("8"));
}

// SQLite's VACUUM, which the engine refuses as the database it attaches,
// is named as itself in every mode of the unlocked console (locked, it is
// no SELECT).
TEST_F(ConsoleTest, VacuumIsRefusedInTheConsolesOwnWords)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's VACUUM";
    runcmd f;
    Keys::activate(&f);
    for (const bool unlocked : {false, true}) {
        if (unlocked) {
            pressF3(Answer::Right);
            ASSERT_TRUE(f.allowAllCommands);
        }
        for (QRadioButton* mode : {f.typsel, f.typupd}) {
            for (const QString& sql : {QStringLiteral("vacuum"), QStringLiteral("  VACUUM main")}) {
                SCOPED_TRACE((mode->text() + QLatin1String(": ") + sql).toStdString());
                mode->setChecked(true);
                script().clearRecords();
                run(f, sql);
                const QString shown = script().messages().value(0);
                EXPECT_TRUE(shown.contains(unlocked ? QStringLiteral("VACUUM cannot run here")
                                                    : QStringLiteral("Only Viewing commands are allowed")))
                    << shown.toStdString();
                EXPECT_FALSE(shown.contains(QStringLiteral("attached"))) << shown.toStdString();
            }
        }
    }
}

// Unlocked, the console writes the store's tables but never the stock
// ledger, its balances or the items' balances, nor what guards them: each
// road around the stock writer is refused where the statement runs, and
// the desks' later saves keep every balance equal to its lines.
TEST_F(ConsoleTest, UnlockedStatementsNeverReachTheStockRules)
{
    gStoreGroup = QStringLiteral("S1");
    conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) values "
                                  "('I1', 'Item I1', 'G1', 'TAB', 0, 0, 0)"));
    receive(QStringLiteral("PU0000001"), QStringLiteral("I1"), 5);
    ASSERT_EQ(balanceDifferences(), QString());
    const QString insert = QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, gcode, StoreDate) "
                                          "values ('X1', 'PU', 'R', 1, 'I1', 7, 'S1', '2024-04-02')");
    const QString balanceUp = QStringLiteral("update StockBalance set nlines = nlines + 1");
    const bool pg = vqtest::onPostgres();
    struct Case {
        const char* name;
        QStringList statements;
    };
    const QList<Case> cases = pg ? QList<Case>{
        {"the writer's name set", {QStringLiteral("select set_config('vq.writer', 'posting.writeStockDocument', false)"), insert}},
        {"the writer's name set for the transaction",
         {QStringLiteral("begin; set local vq.writer = 'posting.writeStockDocument'; ") + insert + QStringLiteral("; commit")}},
        {"reset all", {QStringLiteral("reset all"), insert}},
        {"discard all", {QStringLiteral("discard all"), insert}},
        {"the desk's mark blank", {QStringLiteral("select set_config('vq.desk', '', false)"), insert}},
        {"the guard made a no-op",
         {QStringLiteral("create or replace function vq_statement_guard() returns trigger language plpgsql as $g$ begin "
                         "return null; end $g$"),
          insert}},
        {"a trigger on the ledger that moves the balances",
         {QStringLiteral("create or replace function vq_probe() returns trigger language plpgsql as $p$ begin ")
              + balanceUp + QStringLiteral("; return null; end $p$"),
          QStringLiteral("create trigger vq_probe after insert on StoreBillTr for each statement execute function "
                         "vq_probe()")}},
        {"the ledger's triggers off", {QStringLiteral("alter table StoreBillTr disable trigger user"), insert}},
        {"the balances written", {balanceUp, QStringLiteral("delete from StockBalance")}},
        {"the ledger emptied", {QStringLiteral("truncate StoreBillTr"), QStringLiteral("delete from StoreBillTr")}},
        {"an item's balance", {QStringLiteral("update item set balance = 99 where code = 'I1'")}},
    } : QList<Case>{
        {"a ledger line", {insert, QStringLiteral("replace into StoreBillTr (billno, tc, RI, sno, icode, qty) select "
                                                  "billno, tc, RI, sno, icode, 99 from StoreBillTr")}},
        {"a trigger on the ledger that moves the balances",
         {QStringLiteral("create trigger vq_probe after insert on StoreBillTr begin ") + balanceUp + QStringLiteral("; end")}},
        {"a trigger elsewhere inside the writer's save",
         {QStringLiteral("create trigger vq_probe after insert on StoreBill begin ") + balanceUp + QStringLiteral("; end"),
          QStringLiteral("create temp trigger vq_probe after insert on main.StoreBillTr begin ") + balanceUp
              + QStringLiteral("; end")}},
        {"the ledger's own trigger dropped", {QStringLiteral("drop trigger StockBalance_LineIn")}},
        {"the schema made writable",
         {QStringLiteral("pragma writable_schema = 1"),
          QStringLiteral("update sqlite_master set sql = 'x' where name = 'StockBalance_LineIn'")}},
        {"the store attached again",
         {QStringLiteral("attach database '%1' as again").arg(conn().params().database),
          QStringLiteral("insert into again.StoreBillTr (billno, tc, RI, sno, icode, qty) values ('X2', 'PU', 'R', 1, "
                         "'I1', 3)")}},
        {"the balances written", {balanceUp, QStringLiteral("delete from StockBalance")}},
        {"the ledger dropped or renamed",
         {QStringLiteral("drop table StockBalance"), QStringLiteral("alter table StoreBillTr rename to gone")}},
        {"an item's balance", {QStringLiteral("update item set balance = 99 where code = 'I1'")}},
    };
    // Rights given by hand beyond the console's are taken back at its next run.
    if (pg)
        for (const char* grant : {"grant all on StoreBillTr, StockBalance to \"VQ_CONSOLE\"",
                                  "grant update on item to \"VQ_CONSOLE\""})
            conn().execute(QString::fromLatin1(grant));
    runcmd f;
    Keys::activate(&f);
    pressF3(Answer::Right);
    ASSERT_TRUE(f.allowAllCommands);
    f.typupd->setChecked(true);
    int saves = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int lines = ledgerLines();
        const double itemBalance = conn().scalar(QStringLiteral("select balance from item where code = 'I1'")).toDouble();
        bool refused = false;
        for (const QString& sql : c.statements) {
            script().clearRecords();
            run(f, sql);
            refused = refused || script().messages().value(0).startsWith(QStringLiteral("Error in Command "));
        }
        EXPECT_TRUE(refused) << script().messages().join('|').toStdString();
        EXPECT_EQ(ledgerLines(), lines);
        EXPECT_EQ(balanceDifferences(), QString());
        EXPECT_EQ(conn().scalar(QStringLiteral("select balance from item where code = 'I1'")).toDouble(), itemBalance);
        // The desks' next saves keep the balance equal to the lines.
        for (int i = 0; i < 2; ++i)
            receive(QStringLiteral("PU%1").arg(++saves, 7, 10, QLatin1Char('0')), QStringLiteral("I1"), 1);
        EXPECT_EQ(ledgerLines(), lines + 2);
        EXPECT_EQ(balanceDifferences(), QString());
        EXPECT_TRUE(posting::stockBalancesPresent(conn()));
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select sum(qty) from StoreBillTr")).toDouble(), 5 + 2 * cases.size());
    // The store's other tables stay the console's to write, an item's own
    // columns among them.
    for (const QString& sql : {QStringLiteral("update storesystun set value = '5' where code = 'sytop'"),
                               QStringLiteral("update item set name = 'Renamed' where code = 'I1'")}) {
        script().clearRecords();
        run(f, sql);
        EXPECT_EQ(script().lastMessage().text, QStringLiteral("Successfully Run ")) << sql.toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("sytop")), QStringLiteral("5"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select name from item where code = 'I1'")).toString(), QStringLiteral("Renamed"));
}

// Unlocked, no statement writes an item's balance by adding, replacing or
// taking out its row, changes the schema of a table every stock save runs
// through, or changes a role: each is refused with its reason, and every
// desk saves an item already in stock after it, also after a start.
TEST_F(ConsoleTest, UnlockedStatementsLeaveEveryDeskSaving)
{
    gStoreGroup = QStringLiteral("S1");
    conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) values "
                                  "('I1', 'Item I1', 'G1', 'TAB', 0, 0, 0)"));
    receive(QStringLiteral("PU0000001"), QStringLiteral("I1"), 5);
    const bool pg = vqtest::onPostgres();
    const QString denied = QStringLiteral("This statement may not write item: the console writes neither");
    const QString rows = QStringLiteral("may not add or take out rows of item");
    const QString noRole = QStringLiteral("A console statement changes no role");
    const QString one = QStringLiteral("Only one statement at a time can run here");
    struct Case {
        QString sql, reason;
    };
    const QList<Case> cases = pg ? QList<Case>{
        {QStringLiteral("insert into item (code, name, balance) values ('I2', 'Item I2', 500)"), denied},
        {QStringLiteral("with d as (delete from item where code = 'I1' returning code, name, grp, unit) insert into item "
                        "(code, name, grp, unit, balance) select code, name, grp, unit, 500 from d"),
         denied},
        {QStringLiteral("delete from item where code = 'I1'"), denied},
        {QStringLiteral("insert into item select * from item where code = 'I1'"), denied},
        {QStringLiteral("alter role current_user password 'changed'"), noRole},
        {QStringLiteral("/* the desks' console */ ALTER USER \"VQ_CONSOLE\" SET statement_timeout = 1"), noRole},
        {QStringLiteral("set session authorization \"VQ\""), noRole},
        {QStringLiteral("set local role \"VQ\""), noRole},
        {QStringLiteral("grant select on item to public"), noRole},
        {QStringLiteral("do $$ begin execute 'alter role current_user password ''changed'''; end $$"),
         QStringLiteral("A DO block cannot run here")},
        {QStringLiteral("select 1; alter role current_user password 'changed'"), one},
    } : QList<Case>{
        {QStringLiteral("insert into item (code, name, balance) values ('I2', 'Item I2', 500)"), rows},
        {QStringLiteral("insert or replace into item (code, name, grp, unit, balance) values ('I1', 'Item I1', 'G1', "
                        "'TAB', 500)"),
         rows},
        {QStringLiteral("replace into item (code, name, balance) values ('I1', 'Item I1', 500)"), rows},
        {QStringLiteral("delete from item where code = 'I1'"), rows},
        {QStringLiteral("update or replace item set rowid = (select min(rowid) from item) where code = 'I1'"),
         QStringLiteral("may not change the row key of item")},
        {QStringLiteral("drop table StockBalanceReplaced"), QStringLiteral("may not drop stockbalancereplaced")},
        {QStringLiteral("alter table StockBalanceReplaced rename to gone"),
         QStringLiteral("may not change stockbalancereplaced")},
        {QStringLiteral("create unique index vq_probe on StoreBillTr (gcode, icode)"),
         QStringLiteral("may not change storebilltr or its indexes")},
        {QStringLiteral("create index vq_probe on StockBalance (nlines)"),
         QStringLiteral("may not change stockbalance or its indexes")},
        {QStringLiteral("insert into StockBalanceReplaced (line, gcode, igrp, icode, batch) values (1, 'S1', 'G1', "
                        "'I1', '')"),
         QStringLiteral("may not write stockbalancereplaced")},
        {QStringLiteral("update storesystun set value = '3' where code = 'sytop'; drop table StockBalanceReplaced"), one},
    };
    // Rights an earlier release gave the console on the items are put right.
    if (pg)
        conn().execute(QStringLiteral("grant insert, delete on item to \"VQ_CONSOLE\""));
    const QString sytop = value(QStringLiteral("sytop"));
    runcmd f;
    Keys::activate(&f);
    pressF3(Answer::Right);
    ASSERT_TRUE(f.allowAllCommands);
    f.typupd->setChecked(true);
    int saves = 1;
    const auto item = [this] {
        return conn()
            .scalar(QStringLiteral("select code || '/' || cast(balance as varchar(20)) from item where code = 'I1'"))
            .toString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString before = item();
        script().clearRecords();
        run(f, c.sql);
        const QString told = script().messages().value(0);
        EXPECT_TRUE(told.startsWith(QStringLiteral("Error in Command ")) && told.contains(c.reason)) << told.toStdString();
        EXPECT_EQ(item(), before);
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from item where code = 'I2'")).toInt(), 0);
        // Every desk saves an item already in stock, now and after a start.
        for (const bool start : {false, true}) {
            if (start)
                ASSERT_TRUE(first::bootstrapDatabase());
            receive(QStringLiteral("PU%1").arg(++saves, 7, 10, QLatin1Char('0')), QStringLiteral("I1"), 1);
        }
        EXPECT_EQ(balanceDifferences(), QString());
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select sum(qty) from StoreBillTr")).toDouble(), 5 + 2 * cases.size());
    EXPECT_EQ(value(QStringLiteral("sytop")), sytop);
    // The console's role has no setting of its own, and Select with Update
    // sends no second statement either.
    if (pg) {
        EXPECT_TRUE(conn().scalar(QStringLiteral("select rolconfig from pg_roles where rolname = 'VQ_CONSOLE'")).isNull());
        // Its rights, put right once, are kept: the next run gives none.
        EXPECT_EQ(db::typedWriterGrants(conn(), common::kConsoleRole), QStringList());
        EXPECT_EQ(db::typedWriterProblem(conn(), common::kConsoleRole), QString());
    }
    f.typselupdt->setChecked(true);
    script().clearRecords();
    run(f, pg ? QStringLiteral("select code from item; alter role current_user password 'changed'")
              : QStringLiteral("select code from item; drop table StockBalanceReplaced"));
    EXPECT_TRUE(script().messages().value(0).contains(one)) << script().messages().join('|').toStdString();
    // The console's role still logs in: an item with no balances of its
    // own is the console's to add on PostgreSQL (its balances take their
    // defaults); an item's other columns are the console's on both engines.
    f.typupd->setChecked(true);
    QStringList allowed{QStringLiteral("update item set name = 'Renamed' where code = 'I1'")};
    if (pg)
        allowed << QStringLiteral("insert into item (code, name, grp, unit) values ('I3', 'Item I3', 'G1', 'TAB')");
    for (const QString& sql : allowed) {
        script().clearRecords();
        run(f, sql);
        EXPECT_EQ(script().lastMessage().text, QStringLiteral("Successfully Run ")) << sql.toStdString();
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select name from item where code = 'I1'")).toString(), QStringLiteral("Renamed"));
}

// The records of the balances' check (the start's record that the kept
// balances may stand for their lines, and the check the desks share) are
// the program's alone, as the kept balances are: no statement typed into
// the console, in any of its modes and however it names them, writes,
// drops or changes either one, nor does a value typed into the grid of
// Select with Update. On PostgreSQL the console's role may read them and
// write neither: rights an earlier release gave it are taken back by the
// start and by the console's next run.
TEST_F(ConsoleTest, NoModeOfTheConsoleWritesTheRecordsOfTheBalancesCheck)
{
    const bool pg = vqtest::onPostgres();
    const auto records = [this] {
        return conn()
            .scalar(QStringLiteral(
                "select (select cast(count(*) as varchar(20)) || ':' || coalesce(max(mark), '') from VQBalanceCheck) "
                "|| '|' || (select cast(count(*) as varchar(20)) || ':' || cast(coalesce(max(writes), -1) as "
                "varchar(20)) || ':' || cast(coalesce(max(checking), -1) as varchar(20)) || ':' || "
                "cast(coalesce(max(checked), -1) as varchar(20)) from StockBalanceCheck)"))
            .toString();
    };
    // What the console's role holds of them beyond reading.
    const auto consoleWrites = [this] {
        QStringList held;
        for (const char* t : {"vqbalancecheck", "stockbalancecheck"})
            if (conn()
                    .scalar(QStringLiteral("select has_table_privilege('VQ_CONSOLE', '%1', 'INSERT, UPDATE, DELETE, "
                                           "TRUNCATE, TRIGGER, REFERENCES') or has_any_column_privilege('VQ_CONSOLE', "
                                           "'%1', 'INSERT, UPDATE, REFERENCES')")
                                .arg(QLatin1String(t)))
                    .toBool())
                held << QLatin1String(t);
        return held.join(QLatin1Char(','));
    };
    const QString earlier = QStringLiteral("grant select, insert, update, delete, truncate on VQBalanceCheck, "
                                           "StockBalanceCheck to \"VQ_CONSOLE\"");
    if (pg) {
        // An earlier release's console was given them: the start takes them back.
        conn().execute(earlier);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(consoleWrites(), QString());
        EXPECT_TRUE(conn().scalar(QStringLiteral("select has_table_privilege('VQ_CONSOLE', 'vqbalancecheck', 'SELECT')"))
                        .toBool());
    }
    ASSERT_TRUE(posting::checkAndRecordBalances(conn()));
    const QString kept = records();
    ASSERT_TRUE(kept.startsWith(QStringLiteral("1:"))) << kept.toStdString();
    // And the console's next run takes them back, given again by hand.
    if (pg)
        conn().execute(earlier);
    const QString schema =
        pg ? conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString() : QStringLiteral("main");
    QStringList statements{
        QStringLiteral("update VQBalanceCheck set mark = 'forged'"),
        QStringLiteral("UPDATE STOCKBALANCECHECK SET checking = NULL, checked = 1"),
        QStringLiteral("update \"vqbalancecheck\" set mark = 'forged'"),
        QStringLiteral("update %1.StockBalanceCheck set writes = writes + 1").arg(schema),
        QStringLiteral("delete from VqBalanceCheck"),
        QStringLiteral("insert into vqbalancecheck (mark) values ('forged')"),
        QStringLiteral("insert into StockBalanceCheck (writes) select writes from StockBalanceCheck"),
        QStringLiteral("with s as (select 1 as one) update StockBalanceCheck set checked = (select one from s)"),
        QStringLiteral("drop table VQBalanceCheck"),
        QStringLiteral("alter table StockBalanceCheck rename to gone"),
        QStringLiteral("alter table VQBalanceCheck add column forged int"),
        QStringLiteral("create index vq_probe on StockBalanceCheck (checking)"),
    };
    if (pg)
        statements << QStringLiteral("truncate vqbalancecheck")
                   << QStringLiteral("with d as (delete from stockbalancecheck returning writes) select count(*) from d")
                   << QStringLiteral("merge into vqbalancecheck t using (select 1 as one) s on true when matched then "
                                     "update set mark = 'forged'")
                   << QStringLiteral("update only %1.\"stockbalancecheck\" set checking = null").arg(schema)
                   << QStringLiteral("create trigger vq_probe before update on stockbalancecheck for each statement "
                                     "execute function vq_statement_guard()");
    else
        statements << QStringLiteral("replace into VQBalanceCheck (rowid, mark) select rowid, 'forged' from VQBalanceCheck")
                   << QStringLiteral("insert or replace into StockBalanceCheck (rowid, writes) values (1, 0)")
                   << QStringLiteral("update [StockBalanceCheck] set checked = 1")
                   << QStringLiteral("update `vqbalancecheck` set mark = 'forged'")
                   << QStringLiteral("update or replace StockBalanceCheck set rowid = rowid + 1")
                   << QStringLiteral("create trigger vq_probe after update on storesystun begin update VQBalanceCheck "
                                     "set mark = 'forged'; end");
    runcmd f;
    Keys::activate(&f);
    struct Mode {
        const char* name;
        bool unlocked;
        QRadioButton* runcmd::*button;
    };
    const Mode modes[] = {
        {"locked, Select", false, &runcmd::typsel},
        {"locked, Insert/Update/Delete", false, &runcmd::typupd},
        {"unlocked, Select", true, &runcmd::typsel},
        {"unlocked, Insert/Update/Delete", true, &runcmd::typupd},
        {"unlocked, Select with Update", true, &runcmd::typselupdt},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        if (m.unlocked && !f.allowAllCommands) {
            pressF3(Answer::Right);
            ASSERT_TRUE(f.allowAllCommands);
        }
        (f.*m.button)->setChecked(true);
        for (const QString& sql : statements) {
            SCOPED_TRACE(sql.toStdString());
            script().clearRecords();
            run(f, sql);
            const QString told = script().messages().join(QLatin1Char('|'));
            EXPECT_TRUE(told.contains(m.unlocked ? QStringLiteral("Error in Command ")
                                                 : QStringLiteral("Only Viewing commands are allowed")))
                << told.toStdString();
            // Unlocked, the refusal of a write names the record (Select
            // reads only; Select with Update opens only a select; a
            // trigger's body is a second statement).
            if (m.unlocked && m.button == &runcmd::typupd && !sql.startsWith(QLatin1String("create trigger")))
                EXPECT_TRUE(told.contains(QStringLiteral("balancecheck"), Qt::CaseInsensitive)) << told.toStdString();
            EXPECT_EQ(records(), kept);
        }
    }
    // A value typed into the grid of Select with Update goes nowhere either.
    for (const char* table : {"VQBalanceCheck", "StockBalanceCheck"}) {
        SCOPED_TRACE(table);
        Keys::answerByKeysOn(script(), QStringLiteral("frmcmdupdt"), [](QDialog* d) {
            auto* g = static_cast<frmcmdupdt*>(d);
            Keys::focusOn(g->DataGrid1->view());
            g->DataGrid1->setRowCol(1, 0);
            Keys::type(QStringLiteral("7"));
            Keys::enter();
            Keys::pressButton(g->Command1);
        });
        script().clearRecords();
        run(f, QStringLiteral("select * from %1").arg(QLatin1String(table)));
        EXPECT_FALSE(script().messages().isEmpty());
        EXPECT_EQ(records(), kept);
    }
    if (pg)
        EXPECT_EQ(consoleWrites(), QString());
    // The count of the writes of the ledger and its balances, which a
    // start's answer is read at: the unlocked console neither sets it back
    // nor moves it, whatever an earlier release gave its role.
    if (pg) {
        const QString earlierCount = QStringLiteral("grant usage, select, update on sequence vq_ledger_writes to "
                                                    "\"VQ_CONSOLE\"");
        const auto countMoved = [this] {
            return conn()
                .scalar(QStringLiteral("select has_sequence_privilege('VQ_CONSOLE', 'vq_ledger_writes', 'USAGE') or "
                                       "has_sequence_privilege('VQ_CONSOLE', 'vq_ledger_writes', 'UPDATE')"))
                .toBool();
        };
        // Taken back by the start, and by the console's next run.
        conn().execute(earlierCount);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_FALSE(countMoved());
        conn().execute(earlierCount);
        const auto count = [this] {
            return conn()
                .scalar(QStringLiteral("select cast(last_value as varchar(20)) || ':' || cast(is_called as varchar(5)) "
                                       "from vq_ledger_writes"))
                .toString();
        };
        // Moved on as the desks move it, past where a setback would set it.
        conn().scalar(QStringLiteral("select nextval('vq_ledger_writes') + nextval('vq_ledger_writes')"));
        const QString before = count();
        f.typupd->setChecked(true);
        for (const char* sql : {"select setval('vq_ledger_writes', 1)", "select setval('vq_ledger_writes', 1, false)",
                                "select nextval('vq_ledger_writes')", "alter sequence vq_ledger_writes restart"}) {
            SCOPED_TRACE(sql);
            script().clearRecords();
            run(f, QString::fromLatin1(sql));
            const QString told = script().messages().join(QLatin1Char('|'));
            EXPECT_TRUE(told.contains(QStringLiteral("Error in Command "))) << told.toStdString();
            EXPECT_EQ(count(), before);
        }
        EXPECT_FALSE(countMoved());
        EXPECT_TRUE(conn()
                        .scalar(QStringLiteral("select has_sequence_privilege('VQ_CONSOLE', 'vq_ledger_writes', 'SELECT')"))
                        .toBool());
        EXPECT_EQ(db::typedWriterGrants(conn(), common::kConsoleRole), QStringList());
    }
    // The desks' start still trusts the balances it checks.
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(balanceDifferences(), QString());
}

// "&Select" reads, unlocked too: a statement that writes runs only under
// "Insert/Update/&Delete", which says so. And no mode writes the store's
// version, which each start reads to tell which release may open the
// store: neither its table nor, on SQLite, the file's own version.
TEST_F(ConsoleTest, SelectReadsAndNoModeWritesTheStoresVersion)
{
    const bool pg = vqtest::onPostgres();
    const auto version = [&] {
        QString v = conn()
                        .scalar(QStringLiteral("select cast(count(*) as varchar(20)) || ':' || cast(max(version) as "
                                               "varchar(20)) from VQSchemaVersion"))
                        .toString();
        if (!pg)
            v += QLatin1Char('|') + conn().scalar(QStringLiteral("pragma user_version")).toString();
        return v;
    };
    const QString kept = version();
    const int rows = tuningRows();
    runcmd f;
    Keys::activate(&f);
    pressF3(Answer::Right);
    ASSERT_TRUE(f.allowAllCommands);

    f.typsel->setChecked(true);
    QStringList writes{QStringLiteral("update storesystun set value = '7' where code = 'sytop' returning code, value"),
                       QStringLiteral("delete from storesystun returning code"),
                       QStringLiteral("insert into storesystun (code, value) values ('zz', '1') returning code")};
    if (pg)
        writes << QStringLiteral("with u as (update storesystun set value = '7' where code = 'sytop' returning code) "
                                 "select * from u");
    for (const QString& sql : writes) {
        SCOPED_TRACE(sql.toStdString());
        script().clearRecords();
        EXPECT_EQ(run(f, sql), QStringList());
        EXPECT_TRUE(script().messages().value(0).startsWith(QStringLiteral("Error in Command ")))
            << script().messages().join(u'|').toStdString();
        EXPECT_EQ(value(QStringLiteral("sytop")), QStringLiteral("2"));
        EXPECT_EQ(tuningRows(), rows);
    }
    // What only reads runs, a statement the locked console would not take too.
    EXPECT_EQ(run(f, QStringLiteral("with t as (select code, value from storesystun where code = 'sytop') select * from t")),
              QStringList{QStringLiteral("sytop\t2")});

    QStringList statements{QStringLiteral("update VQSchemaVersion set version = version + 1"),
                           QStringLiteral("delete from vqschemaversion"),
                           QStringLiteral("insert into VQSCHEMAVERSION (version) values (99)"),
                           QStringLiteral("drop table VQSchemaVersion")};
    if (pg)
        statements << QStringLiteral("truncate VQSchemaVersion");
    else
        statements << QStringLiteral("pragma user_version = 7") << QStringLiteral("PRAGMA main.user_version=99")
                   << QStringLiteral("replace into VQSchemaVersion (rowid, version) select rowid, 99 from VQSchemaVersion");
    for (QRadioButton* mode : {f.typsel, f.typupd}) {
        mode->setChecked(true);
        for (const QString& sql : statements) {
            SCOPED_TRACE((mode->text() + QLatin1String(": ") + sql).toStdString());
            script().clearRecords();
            run(f, sql);
            const QString told = script().messages().join(QLatin1Char('|'));
            EXPECT_TRUE(told.startsWith(QStringLiteral("Error in Command "))) << told.toStdString();
            // The console's role owns no table to drop on the server.
            if (mode == f.typupd)
                EXPECT_TRUE(told.contains(sql.contains(QLatin1String("user_version"))
                                              ? QStringLiteral("The pragma user_version cannot be set here")
                                          : pg && sql.startsWith(QLatin1String("drop"))
                                              ? QStringLiteral("must be owner of table vqschemaversion")
                                              : QStringLiteral("store's version")))
                    << told.toStdString();
            EXPECT_EQ(version(), kept);
        }
    }
    // Nor by the grid of Select with Update.
    f.typselupdt->setChecked(true);
    Keys::answerByKeysOn(script(), QStringLiteral("frmcmdupdt"), [](QDialog* d) {
        auto* g = static_cast<frmcmdupdt*>(d);
        Keys::focusOn(g->DataGrid1->view());
        g->DataGrid1->setRowCol(1, 0);
        Keys::type(QStringLiteral("99"));
        Keys::enter();
        Keys::pressButton(g->Command1);
    });
    script().clearRecords();
    run(f, QStringLiteral("select version from VQSchemaVersion"));
    EXPECT_FALSE(script().messages().isEmpty());
    EXPECT_EQ(version(), kept);
    EXPECT_EQ(first::storedSchemaVersion(conn()), first::kSchemaVersion);
}

// A value typed into the grid of Select with Update that would write the
// store's version or a ledger line is refused as the same write typed under
// Insert/Update/Delete is: in the program's words, naming the table, not in
// the engine's bare "not authorized" or "permission denied". Nothing changes.
TEST_F(ConsoleTest, TheGridOfSelectWithUpdateIsRefusedAsTheTypedWriteIs)
{
    gStoreGroup = QStringLiteral("S1");
    conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) values "
                                  "('I1', 'Item I1', 'G1', 'TAB', 0, 0, 0)"));
    receive(QStringLiteral("PU0000001"), QStringLiteral("I1"), 5);
    const auto kept = [this] {
        return conn()
            .scalar(QStringLiteral("select cast((select max(version) from VQSchemaVersion) as varchar(20)) || '|' || "
                                   "cast((select sum(qty) from StoreBillTr) as varchar(20))"))
            .toString();
    };
    const QString before = kept();
    struct Case {
        const char* table;
        QString select, typed;
    };
    const Case cases[] = {
        {"vqschemaversion", QStringLiteral("select version from VQSchemaVersion"),
         QStringLiteral("update VQSchemaVersion set version = 99")},
        {"storebilltr", QStringLiteral("select qty from StoreBillTr"), QStringLiteral("update StoreBillTr set qty = 99")},
    };
    runcmd f;
    Keys::activate(&f);
    pressF3(Answer::Right);
    ASSERT_TRUE(f.allowAllCommands);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        f.typupd->setChecked(true);
        script().clearRecords();
        run(f, c.typed);
        const QString typed = script().messages().value(0);
        ASSERT_TRUE(typed.startsWith(QStringLiteral("Error in Command "))) << typed.toStdString();
        // The refusal without the console's frame and the error's number.
        const QString refusal =
            typed.mid(int(qstrlen("Error in Command "))).remove(QRegularExpression(QStringLiteral("-?\\d+$")));
        EXPECT_TRUE(refusal.contains(QLatin1String(c.table))) << typed.toStdString();
        f.typselupdt->setChecked(true);
        Keys::answerByKeysOn(script(), QStringLiteral("frmcmdupdt"), [](QDialog* d) {
            auto* g = static_cast<frmcmdupdt*>(d);
            Keys::focusOn(g->DataGrid1->view());
            g->DataGrid1->setRowCol(1, 0);
            Keys::type(QStringLiteral("99"));
            Keys::enter();
            Keys::pressButton(g->Command1);
        });
        script().clearRecords();
        run(f, c.select);
        const QString grid = script().messages().join(QLatin1Char('|'));
        EXPECT_EQ(script().messages().value(0), refusal) << grid.toStdString();
        for (const char* bare : {"not authorized", "permission denied", "42501", "ERROR"})
            EXPECT_FALSE(grid.contains(QLatin1String(bare))) << grid.toStdString();
        EXPECT_EQ(kept(), before);
    }
    EXPECT_EQ(balanceDifferences(), QString());
}

// A site's table inheriting the ledger holds lines of its own: the
// console's Select, locked and unlocked, counts the program's own lines,
// as its reports do.
TEST_F(ConsoleTest, SelectReadsTheProgramsOwnLedgerLines)
{
    gStoreGroup = QStringLiteral("S1");
    conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) values "
                                  "('I1', 'Item I1', 'G1', 'TAB', 0, 0, 0)"));
    receive(QStringLiteral("PU0000001"), QStringLiteral("I1"), 5);
    receive(QStringLiteral("PU0000002"), QStringLiteral("I1"), 7);
    vqtest::fillSiteHeirs(conn());
    if (vqtest::withSiteHeirs())
        ASSERT_GT(conn().scalar(QStringLiteral("select count(*) from only zz_site_storebilltr")).toInt(), 0);
    const QString sql = QStringLiteral("select count(*), cast(sum(qty) as integer) from StoreBillTr");
    const QStringList own{QStringLiteral("2\t12")};
    runcmd f;
    Keys::activate(&f);
    EXPECT_EQ(run(f, sql), own);
    EXPECT_EQ(run(f, QStringLiteral("select count(*) from StockBalance")), QStringList{QStringLiteral("1")});
    pressF3(Answer::Right);
    ASSERT_TRUE(f.allowAllCommands);
    f.typsel->setChecked(true);
    EXPECT_EQ(run(f, sql), own);
    EXPECT_EQ(run(f, QStringLiteral("select count(*) from StockBalance")), QStringList{QStringLiteral("1")});
}

// The texts the console sends nowhere, however they are spelt, and the
// ones it sends as they are.
TEST_F(ConsoleTest, TheConsoleReadsWhereAStatementEndsAndWhatItChanges)
{
    struct Case {
        const char* sql;
        bool postgres, refused;
    };
    const Case cases[] = {
        {"select ';' as a", false, false},
        {"select 1; -- done", true, false},
        {"select 1 /* ; */ ;", false, false},
        {"select \"a;b\" from t", true, false},
        {"select [a;b] from t", false, false},
        {"select $x$ ; $x$", true, false},
        {"select E'\\'; alter role x password ''y'''", true, false},
        {"select 'alter role x'", true, false},
        {"create rolex (a int)", true, false},
        {"select 1;select 2", false, true},
        {"select 1 /* a /* nested */ ; */; select 2", true, true},
        {"  -- a note\n ALTER\tROLE current_user PASSWORD 'x'", true, true},
        {"Alter User \"VQ_CONSOLE\" reset all", true, true},
        {"create role intruder", true, true},
        {"drop owned by current_user", true, true},
        {"reset role", true, true},
        {"set role none", true, true},
        {"revoke all on item from public", true, true},
        {"DO $$ begin null; end $$", true, true},
        {"alter role current_user password 'x'", false, false},
        {"select 1;;", true, false},
        {"; select 1", true, false},
        {"select 1;; select 2", true, true},
        // A COPY, however it is written; a copy named in a text, a quoted
        // name, a comment or as a word of another statement runs.
        {"copy item (code, name) from stdin", true, true},
        {"  COPY item TO STDOUT", true, true},
        {"/* a /* nested */ note */ Copy item from stdin", true, true},
        {"-- a note\r copy item from stdin", true, true},
        {"select 1 -- a note\r; select 2", true, true},
        {"select 1 -- a note\r; select 2", false, false},
        {"\\copy item from stdin", true, true},
        {"copy (select code from item) to stdout with (format csv)", true, true},
        {"copy item to program 'cat > /tmp/x'", true, true},
        {"copy item from program 'cat /etc/passwd'", true, true},
        {"copy item from '/etc/passwd'", true, true},
        {"; copy item from stdin", true, true},
        {"select 1; copy item from stdin", true, true},
        {"select 'copy' as copy, \"copy\" from t -- copy item from stdin", true, false},
        {"select $copy$ copy item from stdin $copy$", true, false},
        {"select copy_count from copy", true, false},
        {"update t set copy = 1 where copy = 0", true, false},
        {"copy item from stdin", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!console::statementRefusal(QString::fromUtf8(c.sql), c.postgres).isEmpty(), c.refused) << c.sql;
}

// On PostgreSQL the console sends no COPY, however it is written: its data
// would be waited for, holding its locks, or its file or program be the
// server's. Refused before any connection, it needs neither role; after it
// a start takes its triggers off the items and every desk saves.
TEST_F(ConsoleTest, EveryCopyIsRefusedBeforeItIsSent)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "COPY is PostgreSQL's";
    gStoreGroup = QStringLiteral("S1");
    conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) values "
                                  "('I1', 'Item I1', 'G1', 'TAB', 0, 0, 0)"));
    const QString written = home.file(QStringLiteral("copied.txt"));
    const QStringList copies = {
        QStringLiteral("copy item (code, name) from stdin"),
        QStringLiteral("  /* rows */ COPY item TO STDOUT"),
        QStringLiteral("/* a note */copy (select code from item) to stdout with (format csv)"),
        QStringLiteral("copy item from '/etc/passwd'"),
        QStringLiteral("copy item to '%1'").arg(written),
        QStringLiteral("copy item from program 'cat /etc/passwd'"),
        QStringLiteral("copy (select 1) to program 'cat > %1'").arg(written),
        QStringLiteral("\\copy item from stdin"),
        QStringLiteral("; copy item from stdin"),
    };
    const QString refused = QStringLiteral("COPY cannot run here");
    struct Withheld {
        const char* name;
        bool had = qEnvironmentVariableIsSet(name);
        QByteArray old = qgetenv(name);
        explicit Withheld(const char* n) : name(n) { qunsetenv(name); }
        ~Withheld()
        {
            if (had)
                qputenv(name, old);
        }
    };
    runcmd f;
    Keys::activate(&f);
    const auto tryAll = [&](bool unlocked) {
        for (QRadioButton* mode : {f.typsel, f.typupd, f.typselupdt}) {
            if (mode == f.typselupdt && !unlocked)
                continue;
            mode->setChecked(true);
            for (const QString& sql : copies) {
                SCOPED_TRACE(sql.toStdString());
                script().clearRecords();
                EXPECT_EQ(run(f, sql), QStringList());
                const QString told = script().messages().value(0);
                // Locked, no COPY is a SELECT.
                if (!unlocked)
                    EXPECT_EQ(told, QStringLiteral("Only Viewing commands are allowed"));
                else
                    EXPECT_TRUE(told.startsWith(QStringLiteral("Error in Command ")) && told.contains(refused))
                        << told.toStdString();
            }
            // A copy behind another statement: the text of several is refused first.
            script().clearRecords();
            EXPECT_EQ(run(f, QStringLiteral("select 1; copy item to stdout")), QStringList());
            const QString told = script().messages().value(0);
            EXPECT_TRUE(told.startsWith(QStringLiteral("Error in Command Only one statement"))) << told.toStdString();
        }
    };
    {
        // Neither role can log in: a refusal after a connection would name it.
        const Withheld reader("VQSTORE_READER_PASSWORD"), console("VQSTORE_CONSOLE_PASSWORD");
        ASSERT_FALSE(QFileInfo::exists(home.file(common::kReaderPasswordFile)));
        ASSERT_FALSE(QFileInfo::exists(home.file(common::kConsolePasswordFile)));
        tryAll(false);
        pressF3(Answer::Right);
        ASSERT_TRUE(f.allowAllCommands);
        tryAll(true);
    }
    // With both roles ready, the console's own statement is refused as well.
    f.typupd->setChecked(true);
    script().clearRecords();
    run(f, copies.first());
    EXPECT_TRUE(script().messages().value(0).contains(refused)) << script().messages().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(written));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from pg_locks l where l.relation = 'item'::regclass "
                                           "and l.pid <> pg_backend_pid()"))
                  .toInt(),
              0);
    ASSERT_TRUE(first::bootstrapDatabase());
    receive(QStringLiteral("PU0000001"), QStringLiteral("I1"), 5);
    EXPECT_EQ(balanceDifferences(), QString());
    // A copy that reached the server all the same is ended at once and
    // fails, and the connection goes on.
    std::shared_ptr<db::Connection> other = tdb.connect();
    for (const QString& sql : {QStringLiteral("copy item (code, name) from stdin"), QStringLiteral("copy item to stdout")}) {
        SCOPED_TRACE(sql.toStdString());
        db::Recordset rows;
        try {
            common::runOneStatement(*other, sql, rows, QStringLiteral("test"));
            ADD_FAILURE() << "the copy ran";
        } catch (const vb::Error& e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("A copy's data is neither sent nor read here")))
                << e.description().toStdString();
        }
        EXPECT_EQ(other->scalar(QStringLiteral("select count(*) from item")).toInt(), 1);
    }
}

// Every statement of the console is stopped at its limit and told so, on
// both engines, also while it waits for another desk's lock; the desk goes
// on once the other desk is done.
TEST_F(ConsoleTest, EveryConsoleStatementStopsAtItsLimit)
{
    const bool pg = vqtest::onPostgres();
    const QString endless = pg ? QStringLiteral("select count(*) from generate_series(1, 1000000000000)")
                               : QStringLiteral("select count(*) from (with recursive n(i) as (select 1 union all "
                                                "select i + 1 from n) select i from n)");
    const QString update = QStringLiteral("update storesystun set value = '7' where code = 'sytop'");
    struct Case {
        QString sql;
        bool forUpdate;
    };
    const auto stopsAtItsLimit = [this](const Case& c) {
        SCOPED_TRACE(c.sql.toStdString());
        db::Recordset rows;
        try {
            if (c.forUpdate)
                console::openForUpdate(c.sql, conn(), rows, 1);
            else
                console::runStatement(c.sql, false, conn(), rows, nullptr, 1);
            ADD_FAILURE() << "the statement ended";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("The statement ran longer than 1 seconds and was stopped"));
        }
    };
    stopsAtItsLimit({endless, true});
    std::shared_ptr<db::Connection> other = tdb.connect();
    {
        db::Transaction holding(*other);
        other->execute(QStringLiteral("update storesystun set value = '5' where code = 'sytop'"));
        stopsAtItsLimit({update, false});
        if (pg)
            stopsAtItsLimit({QStringLiteral("select code, value from storesystun where code = 'sytop' for update"), true});
        holding.commit();
    }
    db::Recordset rows;
    console::runStatement(update, false, conn(), rows);
    EXPECT_EQ(value(QStringLiteral("sytop")), QStringLiteral("7"));
    EXPECT_EQ(other->scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
              QStringLiteral("7"));
}

// The console's limit holds by keys, locked as unlocked, in each mode that
// runs a statement: one that runs past it is stopped and told so (the
// limit lowered here; a desk's is the 30 seconds the README gives).
TEST_F(ConsoleTest, TheConsolesLimitHoldsLockedAsUnlocked)
{
    const QString slow = vqtest::onPostgres()
                             ? QStringLiteral("select pg_sleep(3)")
                             : QStringLiteral("select count(*) from (with recursive n(i) as (select 1 union all select "
                                              "i + 1 from n where i < 10000000) select i from n)");
    runcmd f;
    EXPECT_EQ(f.statementSeconds, 30);
    Keys::activate(&f);
    f.statementSeconds = 1;
    for (const bool unlocked : {false, true}) {
        if (unlocked)
            pressF3(Answer::Right);
        ASSERT_EQ(f.allowAllCommands, unlocked);
        for (QRadioButton* mode : {f.typsel, f.typupd, f.typselupdt}) {
            if (!mode->isEnabled())
                continue;
            SCOPED_TRACE((QString::fromLatin1(unlocked ? "unlocked, " : "locked, ") + mode->text()).toStdString());
            mode->setChecked(true);
            script().clearRecords();
            EXPECT_EQ(run(f, slow), QStringList());
            // One box in the console's words, no number after it and no
            // error details: the keys typed next mend the statement.
            EXPECT_EQ(shownTexts(), QStringList{QStringLiteral(
                                        "Error in Command The statement ran longer than 1 seconds and was stopped")});
            EXPECT_EQ(Keys::focused(), f.Text1) << Keys::focusPath().toStdString();
            Keys::press(Qt::Key_End, Qt::ControlModifier);
            Keys::type(QStringLiteral(" "));
            EXPECT_EQ(f.Text1->toPlainText(), slow + QStringLiteral(" "));
        }
    }
}

// The unlocked console's statement is stopped at its time and told so, on
// both engines; the notes table of the ledger's triggers, dropped around the
// program, is made again by the next start.
TEST_F(ConsoleTest, TheConsolesLimitIsToldAndAStartMendsTheLedgersNotes)
{
    gStoreGroup = QStringLiteral("S1");
    const bool pg = vqtest::onPostgres();
    const QString endless = pg ? QStringLiteral("select count(*) from generate_series(1, 1000000000000)")
                               : QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) "
                                                "select count(*) from n");
    for (const int seconds : {1, 2}) {
        db::Recordset rows;
        try {
            console::runStatement(endless, false, conn(), rows, nullptr, seconds);
            ADD_FAILURE() << "the endless statement ended";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("The statement ran longer than %1 seconds and was stopped").arg(seconds));
        }
    }
    conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) values "
                                  "('I1', 'Item I1', 'G1', 'TAB', 0, 0, 0)"));
    receive(QStringLiteral("PU0000001"), QStringLiteral("I1"), 5);
    // A site's table inheriting it goes with it.
    conn().execute(vqtest::onPostgres() ? QStringLiteral("drop table StockBalanceReplaced cascade")
                                        : QStringLiteral("drop table StockBalanceReplaced"));
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_TRUE(conn().tableExists(QStringLiteral("StockBalanceReplaced")));
    receive(QStringLiteral("PU0000002"), QStringLiteral("I1"), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("select sum(qty) from StoreBillTr")).toDouble(), 6);
    EXPECT_EQ(balanceDifferences(), QString());
}

// On PostgreSQL the reader's typed SQL cannot end or cancel the typed SQL
// of another desk, which runs as the same role.
TEST_F(ConsoleTest, TheReaderCannotEndAnotherDesksTypedSql)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "the reader role is PostgreSQL's";
    const QString schema = conn().scalar(QStringLiteral("select current_schema()")).toString();
    conn().execute(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO \"VQ_READ\"").arg(schema));
    // Another desk's label data, running as the reader.
    db::ConnectParams p = tdb.params();
    p.user = common::kReaderRole;
    p.password = common::readerPassword();
    db::Connection other;
    other.open(p);
    const int otherPid = other.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    const bool mayCall = conn().scalar(QStringLiteral("select has_function_privilege('VQ_READ', "
                                                      "'pg_terminate_backend(integer, bigint)', 'EXECUTE')"))
                             .toBool();
    runcmd f;
    Keys::activate(&f);
    const QString readers = QStringLiteral("from pg_stat_activity where usename = 'VQ_READ' and pid <> pg_backend_pid()");
    for (const QString& sql : {QStringLiteral("select pg_terminate_backend(pid) ") + readers,
                               QStringLiteral("select pg_cancel_backend(pid) ") + readers,
                               QStringLiteral("select pg_terminate_backend(%1)").arg(otherPid)}) {
        SCOPED_TRACE(sql.toStdString());
        script().clearRecords();
        EXPECT_EQ(run(f, sql), QStringList());
        const QString shown = script().messages().value(0);
        // Refused by the server, told in the console's words; on a server
        // whose reader still may call them, refused before anything runs,
        // with the set-up step.
        EXPECT_TRUE(mayCall ? shown.contains(QLatin1String("may call pg_terminate_backend or pg_cancel_backend"))
                            : shown.contains(QLatin1String("typed SQL may not call pg_")))
            << shown.toStdString();
        EXPECT_EQ(other.scalar(QStringLiteral("select pg_backend_pid()")).toInt(), otherPid);
    }
    // The desks' role keeps them: a long report cancels its own statement.
    EXPECT_TRUE(conn().scalar(QStringLiteral("select has_function_privilege(current_user, "
                                             "'pg_cancel_backend(integer)', 'EXECUTE')"))
                    .toBool());
}

// Opened from the menu, the console closes by keys: its Exit's letter, or
// Alt+X as every window with an Exit; Escape does nothing here. Alt+X never
// reaches another command of the console.
TEST_F(ConsoleTest, TheConsoleClosesByItsKeys)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool closes;
    } keys[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Alt+E, Exit's letter", Qt::Key_E, Qt::AltModifier, true},
        {"Alt+X", Qt::Key_X, Qt::AltModifier, true},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        script().clearRecords();
        bool open = false, stillOpen = false;
        answerLock(Answer::Right);
        Keys::answerByKeysOn(script(), QStringLiteral("runcmd"), [&](QDialog* d) {
            auto* f = static_cast<runcmd*>(d);
            open = d->isVisible();
            EXPECT_EQ(ui::altLetterOf(f->Command2->text()), QLatin1Char('E'));
            // Whichever box the cursor is in.
            Keys::focusOn(f->Text1);
            Keys::type(QStringLiteral("select 1"));
            Keys::press(k.key, k.mods);
            stillOpen = d->isVisible();
            if (stillOpen)
                Keys::pressButton(f->Command2);
        });
        session::runMenuCommand(QStringLiteral("MNURUN"));
        EXPECT_TRUE(open);
        EXPECT_EQ(stillOpen, !k.closes);
        EXPECT_FALSE(script().messages().contains(QStringLiteral("Please select atleast one table in export")))
            << script().messages().join('|').toStdString();
    }
    // No two of the console's controls answer one letter, and X is Exit's.
    runcmd f;
    Keys::activate(&f);
    EXPECT_EQ(vqtest::shortcutClashes(&f), QStringList());
    EXPECT_EQ(vqtest::buttonsWithoutAltLetter(&f), QStringList());
    EXPECT_NE(ui::altLetterOf(f.cmdExportSettings->text()), QLatin1Char('X'));
}

// A failed statement is told as "Error in Command ", the database's message
// and the error's number, and the console stays open for the next one.
TEST_F(ConsoleTest, AFailedStatementIsToldWithItsMessageAndNumber)
{
    runcmd f;
    Keys::activate(&f);
    const struct {
        const char* sql;
        const char* says;
        bool unlocked;
    } cases[] = {
        {"select nosuchcolumn from storesystun", "nosuchcolumn", false},
        {"update nosuchtable set a = 1", "nosuchtable", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.unlocked && !f.allowAllCommands) {
            pressF3(Answer::Right);
            f.typupd->setChecked(true);
        }
        script().clearRecords();
        script().onModal(QStringLiteral("frmDetailError"), [&](QDialog*) { return 0; });
        run(f, QString::fromLatin1(c.sql));
        const QString shown = script().messages().value(0);
        const QString number = QString::number(vb::err::DbFailure);
        ASSERT_TRUE(shown.startsWith(QStringLiteral("Error in Command ")) && shown.endsWith(number)) << shown.toStdString();
        const QString description = shown.mid(17, shown.size() - 17 - number.size());
        EXPECT_TRUE(description.contains(QLatin1String(c.says), Qt::CaseInsensitive)) << shown.toStdString();
        // The database's own words, not a driver's wrapping around them.
        EXPECT_FALSE(description.contains(QLatin1String("QPSQL")) || description.contains(QLatin1String("Unable to")))
            << shown.toStdString();
        EXPECT_FALSE(description.endsWith(QLatin1Char(' '))) << shown.toStdString();
    }
}

// A statement the console refuses in its own words (a write under Select,
// a write of the stock ledger, two statements at once) is told in one box:
// no error number after it and no error details window to take the keys
// typed next, which mend the statement.
TEST_F(ConsoleTest, ARefusedStatementIsOneBoxInTheProgramsWords)
{
    runcmd f;
    Keys::activate(&f);
    const struct {
        const char* sql;
        const char* says;   // part of the refusal
        bool unlocked;
        bool select;        // under "&Select", else "Insert/Update/&Delete"
    } cases[] = {
        {"select 1; delete from storesystun", "Only one statement", false, true},
        {"update storesystun set value = 'X'", "Only ", true, true},
        {"insert into storebilltr (billno, tc, RI, sno, icode, qty) values ('X1', 'PU', 'R', 1, 'I1', 7)",
         "storebilltr", true, false},
        {"delete from StockBalance", "stockbalance", true, false},
    };
    const QString number = QString::number(vb::err::DbFailure);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.unlocked && !f.allowAllCommands)
            pressF3(Answer::Right);
        (c.select ? f.typsel : f.typupd)->setChecked(true);
        script().clearRecords();
        const QString sql = QString::fromLatin1(c.sql);
        run(f, sql);
        const QStringList shown = shownTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error in Command "))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String(c.says), Qt::CaseInsensitive)) << shown[0].toStdString();
        EXPECT_FALSE(shown[0].endsWith(number)) << shown[0].toStdString();
        EXPECT_EQ(script().records().front().kind, ui::DialogKind::Message);
        EXPECT_EQ(Keys::focused(), f.Text1) << Keys::focusPath().toStdString();
        Keys::press(Qt::Key_End, Qt::ControlModifier);
        Keys::type(QStringLiteral(" "));
        EXPECT_EQ(f.Text1->toPlainText(), sql + QStringLiteral(" "));
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
              QStringLiteral("2"));
}

TEST_F(ConsoleTest, ChecksTakeOnlyNamesAndListDuplicates)
{
    conn().execute(QStringLiteral("insert into client (code, name) values ('D1', 'Same'), ('D2', 'Same'), "
                                  "('D3', 'Other')"));
    runcmd f;
    Keys::activate(&f);
    QStringList rows;
    readResult(rows);
    Keys::fill(f.ttabname, QStringLiteral("client"));
    Keys::fill(f.tfldname, QStringLiteral("name"));
    Keys::pressButton(f.Command3);
    EXPECT_EQ(rows, QStringList{QStringLiteral("Same\t2")});

    script().onModal(QStringLiteral("frmDetailError"), [](QDialog*) { return 0; });
    Keys::fill(f.ttabname, QStringLiteral("client; drop table client"));
    Keys::pressButton(f.Command3);
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("Sorry some error ")));
    EXPECT_TRUE(conn().tableExists(QStringLiteral("client")));

    Keys::fill(f.tmasttab, QStringLiteral("client"));
    Keys::fill(f.tmastfield, QStringLiteral("code"));
    Keys::fill(f.tchldtab, QStringLiteral("billseries"));
    Keys::fill(f.tchldfld, QStringLiteral("code"));
    Keys::pressButton(f.Command4);
    EXPECT_EQ(f.Text1->toPlainText(),
              QStringLiteral("select code from billseries where code not in (select code from client ) "));
    Keys::fill(f.tchldfld, QStringLiteral("code) or 1=1 --"));
    Keys::pressButton(f.Command4);
    EXPECT_TRUE(script().lastMessage().text.contains(QStringLiteral("is not a column name")));

    Keys::pressButton(f.cmdExportSettings);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please select atleast one table in export"));
}

// Check Tables lists every table with its rows; the slow statements
// recorded on the database are listed, the latest first.
TEST_F(ConsoleTest, CheckTablesCountsRowsAndLongQueriesListTheRecordedOnes)
{
    conn().execute(QStringLiteral("create table wardcount (code varchar(5))"));
    conn().execute(QStringLiteral("insert into wardcount (code) values ('W1'), ('W2')"));
    common::ensureSlowQueryTable();
    conn().execute(QStringLiteral("insert into COMM_LONG_Query (qry, lastmod, timetaken_sec, sessionid) values "
                                  "('select 1', ?, 4, 'S1'), ('select 2', ?, 6, 'S2')"),
                   {QDateTime(QDate(2024, 5, 1), QTime(9, 0)), QDateTime(QDate(2024, 5, 2), QTime(9, 0))});
    runcmd f;
    Keys::activate(&f);
    QStringList tables;
    readResult(tables);
    Keys::pressButton(f.Command5);
    EXPECT_EQ(tables.filter(QRegularExpression(QStringLiteral("^wardcount\t"),
                                               QRegularExpression::CaseInsensitiveOption)),
              QStringList{QStringLiteral("wardcount\t2")})
        << tables.join(QLatin1Char('|')).toStdString();
    QStringList slow;
    readResult(slow);
    Keys::pressButton(f.cmdlongQuery);
    ASSERT_EQ(slow.size(), 2) << slow.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(slow.at(0).startsWith(QStringLiteral("S2\t"))) << slow.at(0).toStdString();
    EXPECT_TRUE(slow.at(0).contains(QStringLiteral("select 2")));
}

// A log of more than 10000 slow statements is offered as its newest 5000
// rows; one of 10000 is listed whole without a question.
TEST_F(ConsoleTest, ALongLogOfSlowStatementsIsOfferedAsItsNewest5000)
{
    common::ensureSlowQueryTable();
    const bool pg = vqtest::onPostgres();
    runcmd f;
    Keys::activate(&f);
    const auto fill = [&](int rows) {
        conn().execute(QStringLiteral("delete from COMM_LONG_Query"));
        conn().execute(pg ? QStringLiteral("insert into COMM_LONG_Query (qry, lastmod, timetaken_sec, sessionid) select "
                                           "'select ' || g, timestamp '2024-01-01' + g * interval '1 minute', 4, 'S' || g "
                                           "from generate_series(1, %1) g")
                                .arg(rows)
                          : QStringLiteral("insert into COMM_LONG_Query (qry, lastmod, timetaken_sec, sessionid) select "
                                           "'select ' || g, datetime('2024-01-01', '+' || g || ' minutes'), 4, 'S' || g "
                                           "from (with recursive n(g) as (select 1 union all select g + 1 from n where "
                                           "g < %1) select g from n)")
                                .arg(rows));
    };
    const QString question = QStringLiteral("This Table contains many rows 10001. Do you want to show first 5000 rows instead");
    const struct {
        int rows;
        std::optional<ui::MsgResult> answer;   // none: no question
        int listed;
    } cases[] = {{10000, std::nullopt, 10000}, {10001, ui::MsgResult::Yes, 5000}, {10001, ui::MsgResult::No, 10001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        fill(c.rows);
        script().clearRecords();
        if (c.answer)
            script().answerMsg(*c.answer);
        QStringList listed;
        readResult(listed);
        Keys::pressButton(f.cmdlongQuery);
        m_rows = nullptr;
        EXPECT_EQ(script().messages(), c.answer ? QStringList{question} : QStringList());
        ASSERT_EQ(listed.size(), c.listed);
        EXPECT_TRUE(listed.first().startsWith(QStringLiteral("S%1\t").arg(c.rows))) << listed.first().toStdString();
    }
}

TEST_F(ConsoleTest, F12OpensTheImportBehindTheLock)
{
    runcmd f;
    Keys::activate(&f);
    int shown = 0;
    script().onModal(QStringLiteral("frmImportSettings"), [&](QDialog*) {
        ++shown;
        return 0;
    });
    answerLock(Answer::Cancel);
    Keys::press(Qt::Key_F12);
    EXPECT_EQ(shown, 0);
    answerLock(Answer::Right);
    Keys::press(Qt::Key_F12);
    EXPECT_EQ(shown, 1) << script().messages().join(QLatin1Char('/')).toStdString();
}

// On a server of the test's own, which a test may restart, with the roles
// as the server's set-up leaves them: the reader and the console's writer
// log in, and only the desks take advisory locks or end a session.
class ConsoleOnOwnServer : public vqtest::OnOwnServer<ConsoleTest> {
protected:
    static void SetUpTestSuite()
    {
        OnOwnServer::SetUpTestSuite();
        if (!server || !server->problem().isEmpty())
            return;
        server->superExecute(QStringLiteral("CREATE ROLE \"VQ_READ\" LOGIN"));
        server->superExecute(QStringLiteral("CREATE ROLE \"VQ_CONSOLE\" LOGIN"));
        server->superExecute(QStringLiteral(
            "DO $$ DECLARE f regprocedure; BEGIN FOR f IN SELECT p.oid::regprocedure FROM pg_proc p WHERE "
            "p.pronamespace = 'pg_catalog'::regnamespace AND (p.proname LIKE 'pg\\_%advisory\\_%' OR p.proname IN "
            "('pg_cancel_backend', 'pg_terminate_backend')) LOOP EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM "
            "PUBLIC', f); END LOOP; END $$"));
    }
    void SetUp() override
    {
        // The server takes any password (trust): the roles' passwords only need to be there.
        for (auto& [name, given, had, old] : m_passwords) {
            had = qEnvironmentVariableIsSet(name);
            old = qgetenv(name);
            if (!had)
                qputenv(name, given);
        }
        OnOwnServer::SetUp();
    }
    void TearDown() override
    {
        OnOwnServer::TearDown();
        for (auto& [name, given, had, old] : m_passwords)
            if (!had)
                qunsetenv(name);
    }
    // What the server has written to its log since `from` (a size of the log).
    static QString serverLogSince(qint64 from)
    {
        QFile log(server->logFile());
        if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
            return QString();
        return QString::fromUtf8(log.readAll());
    }
    static qint64 serverLogSize() { return QFileInfo(server->logFile()).size(); }
    // Types sql into the command box and presses Run, where no result
    // window is to open (none is answered later with this call's rows).
    void runWithoutRows(runcmd& f, const QString& sql)
    {
        script().onModal(QStringLiteral("frmDetailError"), [](QDialog*) { return 0; });
        Keys::focusOn(f.Text1);
        f.Text1->selectAll();
        Keys::type(sql);
        Keys::pressButton(f.Command1);
    }
    static QString update(int value)
    {
        return QStringLiteral("update storesystun set value = '%1' where code = 'sytop'").arg(value);
    }

private:
    struct Password {
        const char* name;
        const char* value;
        bool had;
        QByteArray old;
    };
    Password m_passwords[2] = {{"VQSTORE_READER_PASSWORD", "reader", false, {}},
                               {"VQSTORE_CONSOLE_PASSWORD", "console", false, {}}};
};

// The server restarted under the unlocked console: its next statement runs
// (or says the link was lost and made again), the one after runs, and the
// desk's own windows open afterwards.
TEST_F(ConsoleOnOwnServer, TheUnlockedConsoleAndTheDeskGoOnAfterTheServerRestarts)
{
    gStoreGroup = QStringLiteral("S1");
    conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) values "
                                  "('I1', 'Item I1', 'G1', 'TAB', 0, 0, 0)"));
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('S1', 'Store One')"));
    receive(QStringLiteral("PU0000001"), QStringLiteral("I1"), 5);
    {
        runcmd f;
        Keys::activate(&f);
        pressF3(Answer::Right);
        ASSERT_TRUE(f.allowAllCommands);
        f.typupd->setChecked(true);
        script().clearRecords();
        runWithoutRows(f, update(7));
        ASSERT_EQ(script().messages(), QStringList{QStringLiteral("Successfully Run ")});
        ASSERT_TRUE(server->restart());
        for (const int v : {8, 9}) {
            SCOPED_TRACE(v);
            script().clearRecords();
            runWithoutRows(f, update(v));
            const QString told = script().messages().join(QLatin1Char('|'));
            EXPECT_TRUE(told == QStringLiteral("Successfully Run ")
                        || (v == 8 && told.contains(QStringLiteral("was lost and has been made again"))))
                << told.toStdString();
        }
        EXPECT_EQ(value(QStringLiteral("sytop")), QStringLiteral("9"));
        Keys::pressButton(f.Command2);
    }
    script().clearRecords();
    frmstockinhand hand;
    Keys::activate(&hand);
    Keys::focusOn(hand.txtStore);
    hand.txtStore->clear();
    Keys::type(QStringLiteral("S1"));
    Keys::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_EQ(hand.fg1->textMatrix(hand.fg1->rows() - 1, 1), QStringLiteral("GRAND TOTAL"));
}

// Without the window: a restart cuts the console's own statement, which is
// told as a lost link; the next statements run, and so does every read on
// the desk's own connection.
TEST_F(ConsoleOnOwnServer, AStatementCutByARestartIsALostLinkAndTheNextOnesRun)
{
    db::Recordset rows;
    console::runStatement(update(7), false, conn(), rows);
    bool restarted = false;
    std::thread restart([&restarted] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        restarted = server->restart();
    });
    QString cut;
    bool lost = false;
    try {
        console::runStatement(QStringLiteral("update storesystun set value = '8' from pg_sleep(60) where code = 'sytop'"),
                              false, conn(), rows, nullptr, 90);
    } catch (const vb::Error& e) {
        cut = e.description();
        lost = db::Connection::linkLostError(e);
    }
    restart.join();
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(lost) << cut.toStdString();
    for (const int v : {9, 10}) {
        SCOPED_TRACE(v);
        EXPECT_NO_THROW(console::runStatement(update(v), false, conn(), rows));
    }
    EXPECT_EQ(value(QStringLiteral("sytop")), QStringLiteral("10"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from storesystun where code = 'sytop'")).toInt(), 1);
}

// Locked, a statement cut by a restart is told in the program's words,
// with what to do: the link was lost, nothing was changed, run it again;
// the next statement runs.
TEST_F(ConsoleOnOwnServer, ALockedStatementCutByARestartSaysToRunItAgain)
{
    runcmd f;
    Keys::activate(&f);
    bool restarted = false;
    std::thread restart([&restarted] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        restarted = server->restart();
    });
    script().clearRecords();
    runWithoutRows(f, QStringLiteral("select code, pg_sleep(20) from storesystun where code = 'sytop'"));
    restart.join();
    ASSERT_TRUE(restarted);
    const QString told = script().messages().join(QLatin1Char('|'));
    EXPECT_TRUE(told.contains(QStringLiteral("The connection to the database server was lost"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("please do it again"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("terminating connection"))) << told.toStdString();
    script().clearRecords();
    EXPECT_EQ(run(f, QStringLiteral("select code, value from storesystun where code = 'sytop'")),
              QStringList{QStringLiteral("sytop\t2")})
        << script().messages().join(QLatin1Char('|')).toStdString();
}

// The locked console asks the server nothing its reader may not do (no
// error of it in the server's log) and sends no text of several statements,
// before the server's restart as after it.
TEST_F(ConsoleOnOwnServer, TheLockedConsoleAsksTheServerNothingItsReaderMayNotDo)
{
    runcmd f;
    Keys::activate(&f);
    const qint64 from = serverLogSize();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1)
            ASSERT_TRUE(server->restart());
        for (int i = 0; i < 2; ++i) {
            script().clearRecords();
            EXPECT_EQ(run(f, QStringLiteral("select code, value from storesystun where code = 'sytop'")),
                      QStringList{QStringLiteral("sytop\t2")})
                << script().messages().join(QLatin1Char('|')).toStdString();
        }
        script().clearRecords();
        runWithoutRows(f, QStringLiteral("select 1; copy storesystun to stdout"));
        EXPECT_TRUE(script().messages().value(0).contains(QStringLiteral("Only one statement can run here")))
            << script().messages().join(QLatin1Char('|')).toStdString();
    }
    const QString logged = serverLogSince(from);
    EXPECT_FALSE(logged.contains(QStringLiteral("ERROR"))) << logged.toStdString();
}

} // namespace

// Return or Esc closes the error details of a failed statement, and the
// cursor is back in the statement, however Run was pressed: the next keys
// mend it (a space never runs it again).
TEST_F(ConsoleTest, ClosingTheErrorDetailsPutsTheCursorBackInTheStatement)
{
    runcmd f;
    Keys::activate(&f);
    const struct {
        bool onTheButton;   // Run pressed with the focus moved onto it, else by its Alt letter
        Qt::Key closeKey;
    } cases[] = {{false, Qt::Key_Escape}, {true, Qt::Key_Escape}, {true, Qt::Key_F5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.onTheButton).arg(int(c.closeKey)).toStdString());
        Keys::focusOn(f.Text1);
        f.Text1->selectAll();
        Keys::type(QStringLiteral("select nosuchcolumn from storesystun"));
        int shown = 0;
        Keys::answerByKeysOn(script(), QStringLiteral("frmDetailError"), [&](QDialog* d) {
            ++shown;
            Keys::press(c.closeKey);
            EXPECT_FALSE(d->isVisible());
        });
        if (c.onTheButton) {
            Keys::focusOn(f.Command1);
            Keys::press(Qt::Key_Space);
        } else {
            Keys::press(Qt::Key_R, Qt::AltModifier);
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Keys::focused(), f.Text1) << Keys::focusPath().toStdString();
        Keys::press(Qt::Key_End, Qt::ControlModifier);
        Keys::type(QStringLiteral(" x"));
        EXPECT_EQ(f.Text1->toPlainText(), QStringLiteral("select nosuchcolumn from storesystun x"));
        EXPECT_EQ(shown, 1);
    }
}

// A mode key (Alt+S, Alt+D, Alt+U) chooses the mode and leaves the cursor in
// the box the statement runs from, wherever it stood: the statement typed
// next is the one Alt+R runs, in that mode.
TEST_F(ConsoleTest, AModeKeyLeavesTheCursorInTheStatementBox)
{
    runcmd f;
    Keys::activate(&f);
    pressF3(Answer::Right);
    ASSERT_TRUE(f.allowAllCommands);
    const struct {
        const char* name;
        Qt::Key mode;
        QWidget* standOn;
        bool secondBox;   // the "Command to Run" box shown and holding text
        QRadioButton* chosen;
        const char* value;
    } cases[] = {
        {"Alt+D from the command box", Qt::Key_D, f.Text1, false, f.typupd, "5"},
        {"Alt+D from the duplicates' table name", Qt::Key_D, f.ttabname, false, f.typupd, "6"},
        {"Alt+D from the Run button", Qt::Key_D, f.Command1, false, f.typupd, "7"},
        {"Alt+S after a write", Qt::Key_S, f.Text1, false, f.typsel, ""},
        {"Alt+D with the second box shown", Qt::Key_D, f.Text1, true, f.typupd, "8"},
        {"Alt+U with the second box shown", Qt::Key_U, f.ttabname, true, f.typselupdt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Text1->clear();
        f.txtcommand->clear();
        if (f.Frame4->isVisible() != c.secondBox)
            Keys::press(Qt::Key_F11);
        ASSERT_EQ(f.Frame4->isVisible(), c.secondBox);
        if (c.secondBox) {
            Keys::focusOn(f.txtcommand);
            Keys::type(QStringLiteral("update storesystun set value = '"));
        }
        Keys::focusOn(c.standOn);
        vqtest::clerkPause();
        Keys::press(c.mode, Qt::AltModifier);
        EXPECT_TRUE(c.chosen->isChecked());
        QWidget* box = c.secondBox ? static_cast<QWidget*>(f.txtcommand) : static_cast<QWidget*>(f.Text1);
        EXPECT_EQ(Keys::focused(), box) << Keys::focusPath().toStdString();
        if (!*c.value)
            continue;
        vqtest::clerkPause();
        Keys::type(c.secondBox ? QStringLiteral("%1' where code = 'sytop'").arg(QLatin1String(c.value))
                               : QStringLiteral("update storesystun set value = '%1' where code = 'sytop'")
                                     .arg(QLatin1String(c.value)));
        script().clearRecords();
        Keys::press(Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Successfully Run ")});
        EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'sytop'")).toString(),
                  QString::fromLatin1(c.value));
    }
}

namespace {

// Where the console hid and came back among what the dialog service showed.
class Sightings : public QObject {
public:
    Sightings(QWidget* console, const ui::ScriptedDialogs& script)
        : m_console(console)
        , m_script(script)
    {
        console->installEventFilter(this);
    }
    ~Sightings() override { m_console->removeEventFilter(this); }
    void clear() { m_marks.clear(); }
    // The texts shown in order, with "(hidden)" and "(shown)" where the console went and came.
    QStringList sequence() const
    {
        QStringList out;
        const auto& records = m_script.records();
        for (size_t i = 0; i <= records.size(); ++i) {
            for (const auto& [at, mark] : m_marks)
                if (at == i)
                    out << mark;
            if (i < records.size())
                out << records[i].text;
        }
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_console && (e->type() == QEvent::Hide || e->type() == QEvent::Show))
            m_marks.push_back({m_script.records().size(), e->type() == QEvent::Hide ? QStringLiteral("(hidden)")
                                                                                     : QStringLiteral("(shown)")});
        return false;
    }

private:
    QWidget* m_console;
    const ui::ScriptedDialogs& m_script;
    std::vector<std::pair<size_t, QString>> m_marks;
};

} // namespace

// The console steps aside while a run's outcome is shown, in every mode, and
// comes back with the cursor where it was; a failed run is told over it.
TEST_F(ConsoleTest, TheConsoleHidesWhileTheOutcomeIsShown)
{
    runcmd f;
    Keys::activate(&f);
    pressF3(Answer::Right);
    ASSERT_TRUE(f.allowAllCommands);
    Sightings seen(&f, script());
    const QString read = QStringLiteral("select code, value from storesystun where code = 'sytop'");
    const struct {
        QRadioButton* mode;
        QString sql;
        QStringList sequence;
    } cases[] = {
        {f.typsel, read, {"(hidden)", "frmDatagrid", "(shown)"}},
        {f.typupd, QStringLiteral("update storesystun set value = '4' where code = 'sytop'"),
         {"(hidden)", "Successfully Run ", "(shown)"}},
        {f.typselupdt, read, {"(hidden)", "frmcmdupdt", "(shown)"}},
        {f.typsel, QStringLiteral("select nosuchcolumn from storesystun"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.mode->text() + QLatin1Char(' ') + c.sql).toStdString());
        c.mode->setChecked(true);
        script().clearRecords();
        seen.clear();
        script().onModal(QStringLiteral("frmcmdupdt"), [&](QDialog*) {
            EXPECT_FALSE(f.isVisible());
            return 0;
        });
        bool hiddenUnderResult = false;
        script().onModal(QStringLiteral("frmDatagrid"), [&](QDialog*) {
            hiddenUnderResult = !f.isVisible();
            return 0;
        });
        run(f, c.sql);
        QStringList sequence = seen.sequence();
        if (c.sequence.isEmpty()) {
            // Told with the console on screen: its box, then the error details.
            ASSERT_GE(sequence.size(), 1);
            EXPECT_TRUE(sequence[0].startsWith(QStringLiteral("Error in Command "))) << sequence.join(u'|').toStdString();
            EXPECT_FALSE(sequence.contains(QStringLiteral("(hidden)"))) << sequence.join(u'|').toStdString();
        } else {
            EXPECT_EQ(sequence, c.sequence);
        }
        if (c.mode == f.typsel && c.sequence.size() == 3)
            EXPECT_TRUE(hiddenUnderResult);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Keys::focused(), f.Text1) << Keys::focusPath().toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("sytop")), QStringLiteral("4"));
}
