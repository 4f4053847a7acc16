/*
 * Prepares what a test needs around it: guards that turn a forbidden act into a test failure,
 * settled environment variables, and a store of the test's own. The store is a SQLite file, a
 * schema on a Postgres server or a copy of a site's database, as the environment says.
 * TestDatabase makes it, hands out connections and drops what it made on the server. On Postgres
 * it may also install functions that add inheriting tables to the stock tables; connect() and
 * fixture writes then fill those through fillSiteHeirs. The environment has to be settled before
 * the Qt application object is made, which reads the platform name.
 */
#include "TestEnv.h"

#include "platform/db/LocalZone.h"
#include "platform/db/OpenTransactions.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"
#include "platform/ui/DialogGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vqtest {

void installDialogGuard()
{
    // The guard only records a failure and returns, so the test runs on and can report several of
    // them.
    ui::setDialogShowGuard([](const QString& what) {
        if (db::openTransactions() > 0)
            ADD_FAILURE() << "shown while a transaction is open: " << what.toStdString();
        // A message, never a list: a list is the next step of the line.
        if (ui::gridMovingOn() && !what.startsWith(QLatin1String("window: ")))
            ADD_FAILURE() << "shown while a grid moves to its next cell: " << what.toStdString();
    });
}

void installStatementGuard()
{
    db::installStatementGuard([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    db::grantFixtureWriter(true);
}

void installThreadGuard()
{
    db::Connection::setThreadMisuseHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
}

void settlePrinterEnvironment()
{
    // Unless the tests are given a print server, CUPS is pointed at a socket path under the
    // temporary folder instead of the machine's default server, so that a test does not print on a
    // real queue.
    QByteArray server = qgetenv("VQ_TEST_CUPS_SERVER");
    if (server.isEmpty())
        server = QDir::temp().filePath(QStringLiteral("vqstore-tests-no-cups/cups.sock")).toLocal8Bit();
    qputenv("CUPS_SERVER", server);
    // Both name a default printer, and one set in a developer's shell would change which queue a
    // test finds as the default.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

void settleMailEnvironment()
{
    // A proxy from the developer's shell would lead mail away from the server a test names. The
    // variables are read in either case, so both spellings go, and the "*" below exempts every
    // host.
    for (const char* name : {"all_proxy", "ALL_PROXY", "smtp_proxy", "SMTP_PROXY", "smtps_proxy", "SMTPS_PROXY"})
        qunsetenv(name);
    qputenv("no_proxy", "*");
    qputenv("NO_PROXY", "*");
    qunsetenv("VQSTORE_MAIL_KEY");
}

void settleEnvironment()
{
    db::settleLocalZone();
    settlePrinterEnvironment();
    settleMailEnvironment();
    // Only where nothing is set: a platform chosen by the caller stands, such as the offscreen one
    // with its screen file that onTheScaledScreen gives to its child.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool onPostgres()
{
    // Without the variable, or with any other word in it, the suite runs on SQLite.
    return qEnvironmentVariable("VQ_TEST_DB").compare("pgsql", Qt::CaseInsensitive) == 0;
}

long FixtureWrite::execute(const QString& sql, const QVariantList& binds)
{
    // Lines written here move the kept balances by the ledger's own triggers.
    const long n = m_c.execute(sql, binds);
    // Filled after the write, so that the inheriting tables follow the new lines. The count
    // returned is that of the statement alone, without the rows of the fill.
    fillSiteHeirs(m_c);
    return n;
}

QString withoutSiteHeirs(const QString& notice)
{
    // Takes one entry of the notice's list with its bracketed detail and the comma after it, if
    // there are any: "table zz_site_bill inheriting bill, " goes whole.
    static const QRegularExpression heir(QStringLiteral("table zz_site_\\w+ inheriting \\w+( \\([^)]*\\))?(, )?"));
    static const QRegularExpression emptied(QStringLiteral(
        " ?These tables inherit VQ Store's stock tables and could not be detached from them: \\. .*? Have their owner detach or "
        "drop them\\."));
    QString out = notice;
    // The entries go first. Only then can a sentence whose list held nothing else be recognised,
    // by the lone full stop after its colon, and be dropped as a whole.
    out.remove(heir);
    // An heir at the end of the list leaves the comma of the entry before it: "table a, table
    // zz_site_b inheriting b. " has become "table a, . ", and this closes the gap.
    out.replace(QStringLiteral(", . VQ Store reads"), QStringLiteral(". VQ Store reads"));
    out.remove(emptied);
    return out.trimmed();
}

QStringList withoutSiteHeirs(const QStringList& named)
{
    // The same for a list of names: entries of the suite's own heirs are dropped and the rest keep
    // their order.
    QStringList out;
    for (const QString& n : named)
        if (!n.startsWith(QLatin1String("table zz_site_")))
            out << n;
    return out;
}

namespace {

// Tests of the start's own work on a store that holds no site object: what
// they check (the start's words, its trust in the kept balances, an upgrade
// that rebuilds the balances, a check of the test's own on the ledger) is
// not yet written to allow a site's heir, so they run on a store without one.
bool storeWithoutHeirs()
{
    static const QStringList bare{
        QStringLiteral("BalanceStart.AnUpgradeWaitsUntilNoOtherDeskIsConnectedAndARefusalChangesNothing"),
        QStringLiteral("BalanceStart.ConstraintsOfAnyonesOwnOnTheLedgerAreTakenAwayAndTheStartGoesOn"),
        QStringLiteral("BalanceStart.EveryKeptColumnAndEveryFigureOfALineIsChecked"),
        QStringLiteral("BalanceStart.TheChecksWhileDesksSaveSeeOnlyRealDifferences"),
        QStringLiteral("CompanyRoad.ANewCompanyByKeysHasItsOwnTablesAndTheStoreKeepsItsOwn"),
        QStringLiteral("KeptBalance.WaysAroundTheTriggersSellNoStockBelowZero"),
        QStringLiteral("ProgramExit.EveryWayOutEndsWithStatusZero"),
        QStringLiteral("SchemaVersionTest.AStoreOfEightGetsWhatItsWindowsAddedAtItsStart"),
        QStringLiteral("SchemaVersionTest.AnUpgradeStoppedAtAnyStatementLeavesTheOldStore"),
        QStringLiteral("SchemaVersionTest.RepairCommandMendsTheProgramFoldersDatabase"),
        QStringLiteral("SchemaVersionTest.StartFillsTheStockBalancesFromTheLedger"),
    };
    // Null while no test is running, for instance in a suite's shared set-up; the answer is then
    // false and heirs are allowed. The names above must match suite and test exactly, so a renamed
    // test has to be renamed there too.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return t
           && bare.contains(QString::fromUtf8(t->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(t->name()));
}

} // namespace

bool withSiteHeirs()
{
    // All four must hold: a Postgres run, the switch at exactly 1, a superuser's connection given,
    // since only that role can make the heirs, and a running test that is not listed above.
    return onPostgres() && qEnvironmentVariable("VQ_TEST_PG_HEIRS") == QLatin1String("1")
           && !qEnvironmentVariable("VQ_TEST_PG_ADMIN").isEmpty() && !storeWithoutHeirs();
}

void fillSiteHeirs(db::Connection& c)
{
    // The connection's engine is asked as well, since a test in a Postgres run may open a SQLite
    // file of its own.
    if (!withSiteHeirs() || c.engine() != db::Engine::Postgres)
        return;
    // The suite's own set-up: on a slow machine it runs to its end, whatever
    // the connection's statement timeout, which the program's statements
    // around it keep. One query: the timeout is off for the fill alone and
    // back as it was for the rest of the transaction it runs in. The link's
    // own limit (the server's timeout and a few seconds more) is lifted
    // for it as well.
    struct Unlimited {
        // Puts the connection's limit back on every way out, also when the fill throws. The member
        // c stands before saved because members are initialised in that order and saved is read
        // from it.
        db::Connection& c;
        const int saved = c.commandTimeout();
        ~Unlimited() { c.setCommandTimeout(saved); }
    } unlimited{c};
    c.setCommandTimeout(0);
    // The timeout in force is parked in a setting of the suite's own, switched off, and read back
    // at the end; the true arguments and "set local" keep all of it to the transaction. to_regproc
    // gives null for a missing function instead of an error, so a store without the functions
    // passes untouched. The watch comes before the fill, which returns at once while the tables it
    // writes to are not there.
    c.execute(QStringLiteral("select set_config('vq_test.timeout', current_setting('statement_timeout'), true); "
                             "set local statement_timeout = 0; "
                             "do $zz$ begin if to_regproc('zz_site_fill') is not null then perform zz_site_watch(); "
                             "perform zz_site_fill(); end if; end $zz$; "
                             "select set_config('statement_timeout', current_setting('vq_test.timeout'), true)"));
}

QString queryPlan(db::Connection& c, const QString& sql, const QStringList& offOnPostgres)
{
    QString plan;
    const bool pg = c.engine() == db::Engine::Postgres;
    // A plan of a write is no write: the guard's writers do not matter here.
    FixtureWrite planOnly(c);
    // Planner settings such as enable_seqscan, written into the statement as they stand. A set
    // outside a transaction lasts for the session, so each is reset once the plan has been read;
    // on SQLite the list has no effect.
    if (pg)
        for (const QString& setting : offOnPostgres)
            c.execute(QStringLiteral("set %1 = off").arg(setting));
    db::Recordset rs = c.openRecordset((pg ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + sql);
    // Postgres returns the plan as its only column. SQLite returns four, and the readable text is
    // the last of them.
    for (; !rs.eof(); rs.moveNext())
        plan += rs.value(pg ? 0 : 3).toString() + QLatin1Char('\n');
    if (pg)
        for (const QString& setting : offOnPostgres)
            c.execute(QStringLiteral("reset %1").arg(setting));
    return plan;
}

db::ConnectParams serverAdminParams()
{
    // Without a superuser's attributes the desks' own are used, so the caller may get a connection
    // with fewer rights; settleServerRoles therefore asks the server what it has got.
    const QString admin = qEnvironmentVariable("VQ_TEST_PG_ADMIN");
    return db::ConnectParams::fromAttributes(QStringLiteral("PGSQL"),
                                             admin.isEmpty() ? qEnvironmentVariable("VQ_TEST_PG") : admin);
}

QString kind()
{
    return onPostgres() ? QStringLiteral("PGSQL") : QStringLiteral("SQLITE");
}

// umask returns the mask it replaces, which the destructor puts back. The mask belongs to the
// whole process, so files made by other threads in the meantime get it too.
ScopedUmask::ScopedUmask(unsigned mask) : m_old(::umask(mode_t(mask))) {}

ScopedUmask::~ScopedUmask()
{
    ::umask(mode_t(m_old));
}

namespace {

// The permission bits of the entry itself, a link not followed. A failed lstat gives all bits set,
// which no real mode can equal, because the type bits are masked off below and at most 07777
// remains.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return ~0u;
    return unsigned(st.st_mode) & 07777u;
}

}  // namespace

bool ownersAlone(const QString& path)
{
    const unsigned mode = modeOf(path);
    // A path that cannot be examined counts as not private. 0600 and 0700 pass; 0640 leaves 040
    // under the mask and fails.
    return mode != ~0u && (mode & 077u) == 0;
}

QStringList sharedEntries(const QString& folder)
{
    QStringList shared;
    const auto check = [&](const QString& path) {
        const QFileInfo fi(path);
        // A link's own mode says nothing about who may read its target, and on Linux it is always
        // 0777, so each link would be reported.
        if (fi.isSymLink())
            return;
        const unsigned mode = modeOf(path);
        // An entry whose mode could not be read has all bits set and is listed as well, so a
        // failure does not pass for a private file. A readable one appears as its path and octal
        // mode, like "data/store.db 644".
        if (mode & 077u)
            shared << QDir(folder).relativeFilePath(path) + QLatin1Char(' ') + QString::number(mode, 8);
    };
    check(folder);
    // Hidden and System bring in dot files, sockets and pipes, which a plain listing leaves out.
    // Links to folders are not followed, so the walk stays inside the folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        check(it.next());
    // The walk comes in the file system's order; sorting lets a test compare the list with a fixed
    // one.
    shared.sort();
    return shared;
}

TempHome::TempHome()
{
    // qgetenv gives an empty value both for a variable that is unset and for one set to nothing;
    // the flag tells the destructor which of the two to restore.
    m_hadOld = qEnvironmentVariableIsSet("VQSTORE_HOME");
    m_old = qgetenv("VQSTORE_HOME");
    qputenv("VQSTORE_HOME", m_dir.path().toLocal8Bit());
}

TempHome::~TempHome()
{
    if (m_hadOld)
        qputenv("VQSTORE_HOME", m_old);
    else
        qunsetenv("VQSTORE_HOME");
}

QString TempHome::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString siteTemplate()
{
    // Empty on SQLite even when the variable is set, so onSiteLayout() being true implies a
    // Postgres run.
    return onPostgres() ? qEnvironmentVariable("VQ_TEST_PG_SITE").trimmed() : QString();
}

bool onSiteLayout()
{
    return !siteTemplate().isEmpty();
}

namespace {

// The name a test's own database or schema takes on the shared server.
QString uniqueName(const char* prefix)
{
    static std::atomic<int> counter{0};
    // For example t_4711_0_9f3a0c1d. The process number keeps parallel test programs apart, the
    // counter the stores within one process, and the random part runs that get the same process
    // number again. It holds only lower-case letters, digits and underscores, so it can stand
    // unquoted in the statements that make and drop the store.
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(counter++)
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// A copy of the set-up database: its owner, schema, tables, text type and
// default rights come with the copy; the rights on the database itself do
// not, and are given as the set-up gave them.
// A connection for the suite's own set-up: on a slow machine its work runs
// to its end (the statement timeout is the program's, for its statements).
void openForSetUp(db::Connection& c, const db::ConnectParams& p)
{
    // Opening comes first and keeps the limits of the parameters; only the work after it is
    // without a time limit, which is what 0 means.
    c.open(p);
    c.setCommandTimeout(0);
}

} // namespace

void asSiteAdministrator(db::Connection& c, const QStringList& statements)
{
    // Outside a site's layout, or without a superuser, the statements run as fixture writes on the
    // caller's own connection. Otherwise a second connection runs them, so they do not see what
    // the caller has not yet committed and are not undone by its rollback.
    if (!onSiteLayout() || qEnvironmentVariable("VQ_TEST_PG_ADMIN").isEmpty()) {
        for (const QString& sql : statements)
            fixture(c)->execute(sql);
        return;
    }
    db::ConnectParams p = serverAdminParams();
    // Asked of the caller's connection, because the test works in a copy with a name of its own
    // and not in the database the administrator's attributes name.
    p.database = c.scalar(QStringLiteral("select current_database()")).toString();
    db::Connection su;
    openForSetUp(su, p);
    // The guard is an event trigger of the origin: a replica's session,
    // which only a superuser may set, passes it.
    su.execute(QStringLiteral("set session_replication_role = replica"));
    for (const QString& sql : statements)
        su.execute(sql);
    su.close();
}

namespace {

void copySiteDatabase(const QString& from, const QString& name)
{
    db::Connection admin;
    openForSetUp(admin, serverAdminParams());
    const QString owner = admin.scalar(QStringLiteral("select quote_ident(pg_get_userbyid(datdba)) from pg_database "
                                                      "where datname = ?"),
                                       {from})
                              .toString();
    // No row means there is no such database. Stopping here gives a clear message in place of a
    // failed CREATE DATABASE with an empty owner.
    if (owner.isEmpty())
        throw std::runtime_error("VQ_TEST_PG_SITE names no database of the server");
    // Postgres refuses to copy a database while other sessions are connected to it, so nothing may
    // hold the template open at this point.
    admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 OWNER %3").arg(name, from, owner));
    // A new database lets everyone connect and make temporary tables by default. This is taken
    // away first, so that the rights copied below are the only ones besides the owner's.
    admin.execute(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(name));
    // One row for each right and grantee. Grantee 0 stands for PUBLIC, which is no role and must
    // not be quoted as one. The owner is left out, having its rights already, and a template with
    // no rights recorded gives no rows.
    db::Recordset grants = admin.openRecordset(
        QStringLiteral("select case when a.grantee = 0 then 'PUBLIC' else quote_ident(pg_get_userbyid(a.grantee)) end, "
                       "a.privilege_type from pg_database d, aclexplode(d.datacl) a where d.datname = ? and "
                       "a.grantee <> d.datdba"),
        db::CursorType::Static, db::LockType::ReadOnly, {from});
    for (; !grants.eof(); grants.moveNext())
        admin.execute(QStringLiteral("GRANT %1 ON DATABASE %2 TO %3")
                          .arg(grants.value(1).toString(), name, grants.value(0).toString()));
}

// The server's roles as scripts/pg-setup leaves them, where the suite has
// the server's superuser (scripts/test and the developers' clusters make
// only the roles): the functions that end or cancel a session are the desks'
// role's alone, and the console's writing role is there with a password.
// Once a process; a step another process took at once is taken.
void settleServerRoles(const db::ConnectParams& desk)
{
    static bool settled = false;
    if (settled || qEnvironmentVariable("VQ_TEST_PG_ADMIN").isEmpty())
        return;
    // Set before the work, so that a server that refuses the connection or the rights is asked
    // only once and not again for each test's store.
    settled = true;
    db::ConnectParams p = serverAdminParams();
    p.database = desk.database;
    db::Connection su;
    try {
        su.open(p);
        // The rest needs a superuser. With fewer rights, or no connection at all, the roles are
        // left as they are and the tests go on.
        if (!su.scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")).toBool())
            return;
    } catch (const vb::Error&) {
        return;
    }
    const QString deskRole = desk.user.isEmpty() ? QStringLiteral("VQ") : desk.user;
    // Test programs started together may take the same step at once, and the later one gets an
    // error for work already done. Such errors are dropped, one statement at a time, so that the
    // steps after it still run.
    const auto attempt = [&su](const QString& sql) {
        try {
            su.execute(sql);
        } catch (const vb::Error&) {
        }
    };
    // Only functions that everyone may still execute are listed, so nothing is changed where the
    // rights are already settled. The regprocedure text carries the argument types, which tell
    // apart functions of the same name.
    db::Recordset fs = su.openRecordset(QStringLiteral(
        "select p.oid::regprocedure::text from pg_proc p where p.pronamespace = 'pg_catalog'::regnamespace and "
        "p.proname in ('pg_terminate_backend', 'pg_cancel_backend') and has_function_privilege('public', p.oid, "
        "'EXECUTE')"));
    for (; !fs.eof(); fs.moveNext()) {
        attempt(QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC").arg(fs.value(0).toString()));
        attempt(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO \"%2\"").arg(fs.value(0).toString(), deskRole));
    }
    if (su.scalar(QStringLiteral("select count(*) from pg_roles where rolname = 'VQ_CONSOLE'")).toInt() == 0)
        attempt(QStringLiteral("CREATE ROLE \"VQ_CONSOLE\" LOGIN PASSWORD 'console'"));
    // A value given by the caller stands, for a server whose role was made beforehand.
    if (!qEnvironmentVariableIsSet("VQSTORE_CONSOLE_PASSWORD"))
        qputenv("VQSTORE_CONSOLE_PASSWORD", "console");
}

// The site's tables inheriting the five the program reads its own rows of,
// made by the server's superuser (the desks' role cannot detach them) once
// the store's tables are there, and filled from what the test wrote: for
// each document's item and batch one line more of 50 on that document,
// for each item and batch a line of the site's own that brings its
// balance 100 above the ledger's, a kept balance of 100, a check record.
// Made at a connection or fixture write that finds the store's tables
// there; filled again after each fixture write and at the commit of each
// document header's write (a deferred trigger, which writes no stock table).
QString siteHeirsFunction(const QString& schema)
{
    // The watch makes the tables, the fill writes them, and two trigger functions call the fill at
    // commit. All run with their maker's rights, whoever calls them. Lines with zz_part 1 are the
    // copies of 50; a line with zz_part 2 brings the site's sum to 100 for each item and batch.
    // One issue copied gives -50, so a receipt of 150 is added; three receipts give 150, so an
    // issue of 50 is added. While the schema has no storebilltr the watch returns at once, so the
    // functions can be installed before the store's tables exist.
    return QStringLiteral(R"SQL(
create or replace function %1.zz_site_watch() returns void language plpgsql security definer
set search_path = %1, pg_catalog, public as $zz$
declare
  replication text := current_setting('session_replication_role');
  lockwait text;
begin
  if to_regclass('storebilltr') is null then
    return;
  end if;
  if to_regclass('zz_site_storebilltr') is null or to_regclass('zz_site_seen') is null
     or (to_regclass('stockbalance') is not null and to_regclass('zz_site_stockbalance') is null)
     or (to_regclass('stockbalancereplaced') is not null and to_regclass('zz_site_stockbalancereplaced') is null)
     or (to_regclass('stockbalancecheck') is not null and to_regclass('zz_site_stockbalancecheck') is null)
     or (to_regclass('vqbalancecheck') is not null and to_regclass('zz_site_vqbalancecheck') is null)
     or (to_regclass('storebill') is not null and not exists (select 1 from pg_trigger where tgrelid = to_regclass('storebill')
                                                              and tgname = 'zz_site_fill')) then
    if not pg_try_advisory_xact_lock(hashtext('zz_site_' || current_schema())) then
      return;
    end if;
    -- Never waits on a desk that holds the tables: made at a later call.
    lockwait := current_setting('lock_timeout');
    perform set_config('lock_timeout', '200ms', true);
    begin
    -- Made by the site before any guard of the set-up's was there.
    perform set_config('session_replication_role', 'replica', true);
    if to_regclass('zz_site_storebilltr') is null then
      create table zz_site_storebilltr (zz_part integer not null default 0) inherits (storebilltr);
      grant select on zz_site_storebilltr to public;
    end if;
    if to_regclass('zz_site_seen') is null then
      create table zz_site_seen (since bigint not null);
      -- A transaction that writes many lines is read once more at its commit.
      create constraint trigger zz_site_seen after insert on zz_site_seen deferrable initially deferred
        for each row execute function zz_site_seen_row();
    end if;
    if to_regclass('stockbalance') is not null and to_regclass('zz_site_stockbalance') is null then
      create table zz_site_stockbalance () inherits (stockbalance);
      grant select on zz_site_stockbalance to public;
    end if;
    if to_regclass('stockbalancereplaced') is not null and to_regclass('zz_site_stockbalancereplaced') is null then
      create table zz_site_stockbalancereplaced () inherits (stockbalancereplaced);
      grant select on zz_site_stockbalancereplaced to public;
    end if;
    if to_regclass('stockbalancecheck') is not null and to_regclass('zz_site_stockbalancecheck') is null then
      create table zz_site_stockbalancecheck () inherits (stockbalancecheck);
      grant select on zz_site_stockbalancecheck to public;
      insert into zz_site_stockbalancecheck (writes, checking, checked, checkedwrites, checkedschema, took)
        values (987654, null, 1, 987654, 1, 1);
    end if;
    if to_regclass('vqbalancecheck') is not null and to_regclass('zz_site_vqbalancecheck') is null then
      create table zz_site_vqbalancecheck () inherits (vqbalancecheck);
      grant select on zz_site_vqbalancecheck to public;
      insert into zz_site_vqbalancecheck (mark) values ('zz-site');
    end if;
    if to_regclass('storebill') is not null and not exists (select 1 from pg_trigger where tgrelid = to_regclass('storebill')
                                                            and tgname = 'zz_site_fill') then
      create constraint trigger zz_site_fill after insert or update on storebill deferrable initially deferred
        for each row execute function zz_site_fill_row();
    end if;
    perform set_config('session_replication_role', replication, true);
    exception when lock_not_available then
      null;
    end;
    perform set_config('lock_timeout', lockwait, true);
  end if;
end $zz$;
create or replace function %1.zz_site_fill(atcommit boolean default false) returns void language plpgsql security definer
set search_path = %1, pg_catalog, public as $zz$
declare
  lastfill bigint;
  thisxact bigint := pg_current_xact_id()::text::bigint;
begin
  if to_regclass('zz_site_storebilltr') is null or to_regclass('zz_site_seen') is null then
    return;
  end if;
  -- Later in a transaction already read: its commit reads it again. The
  -- marks are only added, so that no desk waits on another's.
  if not atcommit and exists (select 1 from zz_site_seen z where z.since = thisxact) then
    return;
  end if;
  if atcommit then
    lastfill := thisxact;
  else
    select coalesce(max(z.since), 0) into lastfill from zz_site_seen z;
  end if;
  -- Only the lines written since the last fill (by their transaction), each
  -- key compared as the text it holds, so that the server hashes them. No
  -- aggregate the store's schema may hold one of its own of is called
  -- (the start reads what this calls).
  if exists (select 1 from only storebilltr t where t.xmin::text::bigint >= lastfill) then
    insert into zz_site_storebilltr
      select distinct on (t.billno, t.tc, t.ri, t.gcode, t.icode, t.codefld1) t.*, 1
        from only storebilltr t
       where t.xmin::text::bigint >= lastfill
         and concat(t.billno, '|', t.tc, '|', t.ri, '|', t.gcode, '|', t.icode, '|', t.codefld1) not in
             (select concat(h.billno, '|', h.tc, '|', h.ri, '|', h.gcode, '|', h.icode, '|', h.codefld1)
                from only zz_site_storebilltr h where h.zz_part = 1);
    update only zz_site_storebilltr set qty = 50, amt = 50 * coalesce(rate, 1) where zz_part = 1 and qty is distinct from 50;
    delete from only zz_site_storebilltr where ctid in (select z.ctid from only zz_site_storebilltr z where z.zz_part = 2
       and concat(z.gcode, '|', z.igrp, '|', z.icode, '|', z.codefld1) in
           (select concat(t.gcode, '|', t.igrp, '|', t.icode, '|', t.codefld1) from only storebilltr t
             where t.xmin::text::bigint >= lastfill) for update skip locked);
    insert into zz_site_storebilltr (billno, tc, ri, sno, icode, igrp, gcode, codefld1, storedate, qty, rate, amt, zz_part)
      select 'ZZHEIR', 'OP', case when k.need > 0 then 'R' else 'I' end, 1, k.icode, k.igrp, k.gcode, k.codefld1, k.first,
             abs(k.need), 1, abs(k.need), 2
        from (select o.gcode, o.igrp, o.icode, o.codefld1, o.first, 100 - coalesce(m.moved, 0) as need
                from (select distinct on (concat(t.gcode, '|', t.igrp, '|', t.icode, '|', t.codefld1)) t.gcode, t.igrp,
                             t.icode, t.codefld1, concat(t.gcode, '|', t.igrp, '|', t.icode, '|', t.codefld1) as k,
                             first_value(t.storedate) over (partition by concat(t.gcode, '|', t.igrp, '|', t.icode, '|',
                                                                                t.codefld1) order by t.storedate) as first
                        from only storebilltr t
                       where concat(t.gcode, '|', t.igrp, '|', t.icode, '|', t.codefld1) in
                             (select concat(f.gcode, '|', f.igrp, '|', f.icode, '|', f.codefld1) from only storebilltr f
                               where f.xmin::text::bigint >= lastfill)) o
                left join (select concat(h.gcode, '|', h.igrp, '|', h.icode, '|', h.codefld1) as k,
                                  sum(case when upper(coalesce(h.cancel::text, '')) = 'Y' then 0
                                           when upper(h.ri::text) = 'I' then -h.qty
                                           when upper(h.ri::text) in ('R', 'S') then h.qty else 0 end) as moved
                             from only zz_site_storebilltr h where h.zz_part = 1 group by 1) m on m.k = o.k) k
       where k.need <> 0
         and not exists (select 1 from only zz_site_storebilltr z where z.zz_part = 2 and z.gcode is not distinct from k.gcode
                            and z.igrp is not distinct from k.igrp and z.icode is not distinct from k.icode
                            and z.codefld1 is not distinct from k.codefld1);
  end if;
  if not atcommit then
    insert into zz_site_seen (since) values (thisxact);
  end if;
  if to_regclass('zz_site_stockbalance') is not null then
    insert into zz_site_stockbalance (gcode, igrp, icode, batch, nlines, closing, puramt, purqty, inqty, inamt, amount)
      select b.gcode, b.igrp, b.icode, b.batch, 1, 100, 100, 100, 100, 100, 100 from only stockbalance b
       where not exists (select 1 from only zz_site_stockbalance z where z.gcode = b.gcode and z.igrp = b.igrp
                            and z.icode = b.icode and z.batch = b.batch);
  end if;
  if to_regclass('zz_site_stockbalancereplaced') is not null and to_regclass('stockbalance') is not null then
    insert into zz_site_stockbalancereplaced (line, gcode, igrp, icode, batch, nlines, closing)
      select 1, b.gcode, b.igrp, b.icode, b.batch, 1, 100 from only stockbalance b
       where not exists (select 1 from only zz_site_stockbalancereplaced z where z.gcode = b.gcode and z.igrp = b.igrp
                            and z.icode = b.icode and z.batch = b.batch);
  end if;
end $zz$;
create or replace function %1.zz_site_fill_row() returns trigger language plpgsql security definer
set search_path = %1, pg_catalog, public as $zz$
begin
  perform zz_site_fill();
  return null;
end $zz$;
create or replace function %1.zz_site_seen_row() returns trigger language plpgsql security definer
set search_path = %1, pg_catalog, public as $zz$
begin
  perform zz_site_fill(true);
  return null;
end $zz$;
)SQL")
        .arg(schema);
}

// Where the suite runs with the site's heirs (VQ_TEST_PG_HEIRS=1): the
// functions that make and fill them, the server's superuser's, in the
// test's store.
void makeSiteHeirsFunction(const db::ConnectParams& desk, const QString& database, const QString& schema)
{
    if (!withSiteHeirs())
        return;
    db::ConnectParams p = serverAdminParams();
    // A test's own server (one it stops or starts) has no such superuser.
    if (p.host != desk.host || p.port != desk.port)
        return;
    // Functions belong to one database, so the connection goes to the test's own and not to the
    // one in the administrator's attributes.
    p.database = database;
    db::Connection su;
    openForSetUp(su, p);
    su.execute(siteHeirsFunction(schema));
    su.close();
}

} // namespace

TestDatabase::TestDatabase()
{
    // Asked before onPostgres(), which is true for a site's layout as well and would otherwise
    // take the run into the branch for a schema.
    if (onSiteLayout()) {
        m_params = db::ConnectParams::fromAttributes(QStringLiteral("PGSQL"), qEnvironmentVariable("VQ_TEST_PG"));
        m_siteDatabase = uniqueName("site");
        copySiteDatabase(siteTemplate(), m_siteDatabase);
        // Points to the copy only after it has been made, since the two steps below connect to
        // that database or make their functions in it.
        m_params.database = m_siteDatabase;
        settleServerRoles(m_params);
        makeSiteHeirsFunction(m_params, m_siteDatabase, QStringLiteral("public"));
    } else if (onPostgres()) {
        const QString attrs = qEnvironmentVariable("VQ_TEST_PG");
        if (attrs.isEmpty())
            throw std::runtime_error("VQ_TEST_DB=pgsql needs VQ_TEST_PG");
        m_params = db::ConnectParams::fromAttributes(QStringLiteral("PGSQL"), attrs);
        settleServerRoles(m_params);
        // Kept in the member before the schema is made: the destructor drops whatever schema is
        // named there.
        m_schema = uniqueName("t");
        db::Connection admin;
        openForSetUp(admin, m_params);
        admin.execute(QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
        // The reader role of typed SQL reads the schema's tables, as it
        // reads the store's (scripts/pg-setup).
        if (admin.scalar(QStringLiteral("select count(*) from pg_roles where rolname = 'VQ_READ'")).toInt() > 0) {
            // Usage lets the role find names in the schema. The default rights that follow hold
            // only for tables made later by the role that runs the statement, so both are given
            // while the schema is still empty.
            admin.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO \"VQ_READ\"").arg(m_schema));
            admin.execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT ON TABLES TO \"VQ_READ\"")
                              .arg(m_schema));
        }
        admin.close();
        makeSiteHeirsFunction(m_params, m_params.database, m_schema);
        // Set last, after the set-up connections are done. Each connection opened with these
        // parameters then looks in the test's schema first and makes its tables there, with public
        // behind it.
        m_params.options = QStringLiteral("options='-c search_path=%1,public'").arg(m_schema);
    } else {
        m_params.engine = db::Engine::Sqlite;
        m_params.database = QDir(m_dir.path()).filePath(QStringLiteral("test.db"));
    }
}

TestDatabase::~TestDatabase()
{
    // FORCE ends the sessions a test has left open, which would otherwise make the drop fail.
    // Errors are swallowed because an exception leaving a destructor ends the whole test program;
    // the cost of a failed drop is a database left on the server.
    if (!m_siteDatabase.isEmpty()) {
        try {
            db::Connection admin;
            admin.open(serverAdminParams());
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_siteDatabase));
        } catch (...) {
        }
    }
    if (!m_schema.isEmpty()) {
        try {
            db::ConnectParams p = m_params;
            // The drop names its schema, so the search path set for the test's connections is not
            // needed.
            p.options.clear();
            db::Connection admin;
            admin.open(p);
            admin.execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
        } catch (...) {
        }
    }
}

db::ConnectParams TestDatabase::params() const
{
    return m_params;
}

QString TestDatabase::attributes() const
{
    // The same store as attribute text, without a user or password. The schema is named only where
    // the test has one of its own; a site's copy keeps its tables in public and is told apart by
    // its database name.
    if (m_params.engine == db::Engine::Sqlite)
        return QStringLiteral("DBQ=%1;").arg(m_params.database);
    QString a = QStringLiteral("server=%1;port=%2;Database=%3;").arg(m_params.host).arg(m_params.port).arg(m_params.database);
    if (!m_schema.isEmpty())
        a += QStringLiteral("schema=%1;").arg(m_schema);
    return a;
}

std::shared_ptr<db::Connection> TestDatabase::connect() const
{
    auto c = std::make_shared<db::Connection>();
    c->open(m_params);
    // Each call opens a connection of its own. One opened before the store's tables exist leaves
    // the heirs unmade; a later connection or fixture write makes them.
    fillSiteHeirs(*c);
    return c;
}

} // namespace vqtest
