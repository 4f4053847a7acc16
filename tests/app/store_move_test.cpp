// A store that began on SQLite moves to a new PostgreSQL database by
// scripts/sqlite-to-pg: a month of documents arrives whole, and the program
// reads the same stock of every batch and the same balance of every account
// on both sides. Run as a superuser into a database set up as scripts/pg-setup
// makes it, the move leaves every table the desks' role's.
#include "PgSetupStore.h"
#include "TestEnv.h"

#include "admin/mail/mailsettings.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/storestock.h"
#include "startup/first.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList kItems = {QStringLiteral("ITEM1"), QStringLiteral("ITEM2"), QStringLiteral("ITEM3")};
const QStringList kBatches = {QStringLiteral("B1"), QStringLiteral("B2")};
const QStringList kAccounts = {QStringLiteral("TSUPP"), QStringLiteral("TPURC"), QStringLiteral("TBANK")};

// Thirty days of receipts, issues (one line of each cancelled) and their
// vouchers, written as the documents leave them.
void writeMonth(db::Connection& c)
{
    c.execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    for (const QString& a : kAccounts)
        c.execute(QStringLiteral("insert into CLIENT (code, name, balance) values (?, ?, 0)"),
                  {a, a == QLatin1String("TSUPP") ? QStringLiteral("O'Brien Traders") : a});
    db::Transaction tx(c);
    for (int day = 0; day < 30; ++day) {
        const QDateTime when(QDate(2026, 11, 1).addDays(day), QTime(10, 30));
        const QString grn = QStringLiteral("GR%1").arg(day, 4, 10, QLatin1Char('0'));
        const QString issue = QStringLiteral("IS%1").arg(day, 4, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode, acode, amt, storedate) values (?, 'PU', 'CS', 'TSUPP', ?, ?)"),
                  {grn, 100.25 + day, when});
        c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode, storedate) values (?, 'SI', 'CS', ?)"), {issue, when});
        int sno = 0;
        for (const QString& item : kItems)
            for (const QString& batch : kBatches) {
                ++sno;
                const double in = 10 + (day * 7 + sno) % 13 + 0.125;
                vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, rate, gcode, storedate, "
                                         "expdt) values (?, 'PU', 'R', ?, ?, ?, ?, 2.5, 'CS', ?, ?)"),
                          {grn, sno, item, batch, in, when, QDateTime(QDate(2028, 1, 31), QTime(0, 0))});
                vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, gcode, storedate, cancel) "
                                         "values (?, 'SI', 'I', ?, ?, ?, ?, 'CS', ?, ?)"),
                          {issue, sno, item, batch, in / 2, when, sno == 1 ? QStringLiteral("Y") : QVariant()});
            }
        const double amt = 100.25 + day;
        for (const auto& [code, drcr] : {std::pair{"TPURC", "D"}, std::pair{"TSUPP", "C"}}) {
            c.execute(QStringLiteral("insert into accounts (drcr, billno, acode, amt, vdate, vcode, tc, active, narr) "
                                     "values (?, ?, ?, ?, ?, ?, 'PU', 'Y', ?)"),
                      {QString::fromLatin1(drcr), grn, QString::fromLatin1(code), amt, when, QStringLiteral("V") + grn,
                       QStringLiteral("Goods received, bill of 'O'Brien' \\ %1").arg(day)});
            c.execute(QStringLiteral("update CLIENT set balance = balance + ? where code = ?"),
                      {QLatin1String(drcr) == QLatin1String("D") ? amt : -amt, QString::fromLatin1(code)});
        }
    }
    tx.commit();
}

// What the program reads: the stock of every batch through its stock
// routine, and every account's balance in the master.
QStringList figures(db::Connection& c)
{
    QStringList out;
    const QDateTime end(QDate(2026, 12, 31), QTime(23, 59));
    for (const QString& item : kItems)
        for (const QString& batch : kBatches) {
            first::StockLimits only;
            only.extraCondition = QStringLiteral("codefld1 = '%1'").arg(batch);
            out << QStringLiteral("%1 %2 %3").arg(item, batch).arg(first::getItemStock(item, QStringLiteral("CS"), end, false,
                                                                                          nullptr, nullptr, only, false, &c),
                                                                   0, 'f', 3);
        }
    for (const QString& a : kAccounts)
        out << QStringLiteral("%1 %2").arg(a).arg(
            c.scalar(QStringLiteral("select balance from CLIENT where code = ?"), {a}).toDouble(), 0, 'f', 2);
    out << c.scalar(QStringLiteral("select narr from accounts where vcode = 'VGR0007' and drcr = 'D'")).toString();
    out << c.scalar(QStringLiteral("select name from CLIENT where code = 'TSUPP'")).toString();
    return out;
}

// Builds the database as the program's first start does.
void bootstrap(const db::ConnectParams& p)
{
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(p);
    gDbType = p.engine == db::Engine::Postgres ? QStringLiteral("PGSQL") : QStringLiteral("SQLITE");
    ASSERT_TRUE(first::bootstrapDatabase());
}

struct ScriptRun {
    int status = -1;
    QString log;
};

ScriptRun moveStore(const QString& file, const QString& conninfo)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQTEXT_EXTENSION"), QStringLiteral(VQ_TEXT_EXTENSION));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQ_SOURCE_DIR "/scripts/sqlite-to-pg"), {QStringLiteral("-s"), file, conninfo});
    ScriptRun r;
    if (p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
}

// The file's journal mode as the file keeps it (read without the program,
// which would set its own).
QString journalMode(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, QStringLiteral("pragma journal_mode")});
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

TEST(StoreMove, AMonthOfDocumentsMovesToPostgresWithEveryStockAndBalanceEqual)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "needs the PostgreSQL server";
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;

    db::ConnectParams lite;
    lite.engine = db::Engine::Sqlite;
    lite.database = home.file(QStringLiteral("vqstore.db"));
    bootstrap(lite);
    writeMonth(*gDbConnection);
    // A table the start on PostgreSQL does not make: the move makes it there.
    mail::MailSettings mailing;
    mailing.port = 587;
    mailing.smtpHost = QStringLiteral("mail.example.org");
    mailing.userName = QStringLiteral("stores@example.org");
    mailing.password = QStringLiteral("Mail 'secret' 9");
    mail::saveMailSettings(mailing);
    const QStringList before = figures(*gDbConnection);
    gDbConnection->close();

    // A new database on the server, built by the program's own first start.
    const db::ConnectParams server =
        db::ConnectParams::fromAttributes(QStringLiteral("PGSQL"), qEnvironmentVariable("VQ_TEST_PG"));
    const QString name = QStringLiteral("vqmove_%1").arg(QCoreApplication::applicationPid());
    // The database as scripts/pg-setup leaves it, built by the desks' role.
    const vqtest::PgSetupStore store(name);
    const db::ConnectParams& admin = store.admin();
    db::ConnectParams target = server;
    target.database = name;
    target.options.clear();
    bootstrap(target);
    ASSERT_EQ(gDbConnection->scalar(QStringLiteral("select current_user")).toString(), QStringLiteral("VQ"));
    // The move copies whole tables, not documents: the statement guard
    // watches the program's own writes, so its triggers go first.
    for (const char* table : {"storebilltr", "item"})
        gDbConnection->execute(QStringLiteral("drop trigger if exists vq_statement_guard on %1").arg(QLatin1String(table)));
    gDbConnection->close();

    const QString conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                 .arg(server.host.isEmpty() ? QStringLiteral("127.0.0.1") : server.host)
                                 .arg(server.port > 0 ? server.port : 5432)
                                 .arg(name, admin.user.isEmpty() ? QStringLiteral("postgres") : admin.user);
    // An old row whose text is wider than its column on the server: listed
    // before anything is copied, and the SQLite file left in its WAL mode.
    const QString longName(60, QLatin1Char('N'));
    {
        db::Connection old;
        old.open(lite);
        old.execute(QStringLiteral("update StoreBill set partyname = ? where billno = 'GR0003'"), {longName});
    }
    ScriptRun r = moveStore(lite.database, conninfo);
    ASSERT_NE(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QRegularExpression(QStringLiteral("storebill\tGR0003\tpartyname\t60\t50"),
                                                  QRegularExpression::CaseInsensitiveOption))) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("nothing has been copied"))) << r.log.toStdString();
    EXPECT_EQ(journalMode(lite.database), QStringLiteral("wal"));
    {
        db::Connection old;
        old.open(lite);
        old.execute(QStringLiteral("update StoreBill set partyname = ? where billno = 'GR0003'"), {longName.left(50)});
    }

    r = moveStore(lite.database, conninfo);
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_EQ(journalMode(lite.database), QStringLiteral("wal"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("row counts equal in every table"))) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QRegularExpression(QStringLiteral(" [1-9][0-9]* stocks \\(store, item, batch\\) and [1-9][0-9]* account "
                                                                 "balances equal"))))
        << r.log.toStdString();

    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(target);
    gDbType = QStringLiteral("PGSQL");
    EXPECT_TRUE(first::databaseComplete(*gDbConnection));
    // The tables copied are vacuumed and analysed before the desks start.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select string_agg(relname, ', ') from pg_stat_user_tables where relname "
                                                   "in ('storebilltr', 'storebill', 'accounts', 'stockbalance') and "
                                                   "schemaname = current_schema() and "
                                                   "(last_vacuum is null or last_analyze is null)"))
                  .toString()
                  .toStdString(),
              "");
    EXPECT_EQ(figures(*gDbConnection).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    const long long documents = gDbConnection->scalar(QStringLiteral("select count(*) from StoreBill")).toLongLong();
    EXPECT_EQ(documents, 60);
    // Every table the desks' role's, as the program makes them, the reader
    // reading each: mail reads and saves its settings as the desks' role.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select string_agg(tablename || ' ' || tableowner, ', ') from pg_tables "
                                                   "where schemaname = 'public' and (tableowner <> 'VQ' or not "
                                                   "has_table_privilege('VQ_READ', format('%I', tablename), 'SELECT'))"))
                  .toString()
                  .toStdString(),
              "");
    std::optional<mail::MailSettings> moved = mail::readMailSettings();
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->smtpHost, mailing.smtpHost);
    EXPECT_EQ(moved->password, mailing.password);
    mailing.smtpHost = QStringLiteral("smtp.example.org");
    mail::saveMailSettings(mailing);
    EXPECT_EQ(mail::readMailSettings()->smtpHost, mailing.smtpHost);

    // Only into a new database: a second run changes nothing.
    r = moveStore(lite.database, conninfo);
    EXPECT_NE(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("already holds documents"))) << r.log.toStdString();
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from StoreBill")).toLongLong(), documents);
    gDbConnection->close();
    gDbConnection.reset();
    common::resetGlobals();
}

} // namespace
