#pragma once
// Test environment: a fresh program folder per test, and a fresh database on
// the engine the suite runs on (VQ_TEST_DB=sqlite|pgsql; VQ_TEST_PG holds the
// server's attributes "server=...;port=...;Database=...;uid=...").
#include "platform/db/Connection.h"
#include "platform/db/StatementGuard.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vqtest {

bool onPostgres();

// Fails the running test when a statement writes the stock ledger or the
// item balances outside their writer (platform/db/StatementGuard.h).
// Installed for every test.
void installStatementGuard();

// Fails the running test when a database link is used from another thread
// than the one that opened it (Connection::threadMisuseError), also where
// the code under test catches the error. Installed for every test.
void installThreadGuard();

// A test's own rows of a guarded table: vqtest::fixture(conn)->execute(...)
// runs that one statement as the fixture writer: plain SQL around the stock
// writer, whose lines the ledger's triggers carry into the kept balances.
class FixtureWrite {
public:
    explicit FixtureWrite(db::Connection& c) : m_scope(c, QString::fromLatin1(db::kFixtureWriter)), m_c(c) {}
    FixtureWrite* operator->() { return this; }
    long execute(const QString& sql, const QVariantList& binds = {});

private:
    db::WriterScope m_scope;
    db::Connection& m_c;
};
inline FixtureWrite fixture(db::Connection& c)
{
    return FixtureWrite(c);
}

// PostgreSQL with VQ_TEST_PG_HEIRS=1 (and the server's superuser): every
// test's store gets a table of the superuser's inheriting each of the
// tables the program reads its own rows of (db::ownRowsOnlyTables), which
// the desks' role cannot detach, holding rows that would move every figure
// the test's items and batches show: made at the first connection or
// fixture write that finds the store's tables, filled after each fixture
// write and stock save. A statement that reads a heir moves a figure some
// test checks.
bool withSiteHeirs();
// Makes and fills the heirs from what the store holds now.
void fillSiteHeirs(db::Connection& c);
// The start's words and lists without what they say of those heirs (every
// start names them as tables it could not detach).
QString withoutSiteHeirs(const QString& notice);
QStringList withoutSiteHeirs(const QStringList& named);

// What every test and benchmark program does first in main(), whoever
// starts it (scripts/test, a plain ctest, the executable by hand): the
// printer and mail environment below settled, the local time zone settled,
// widgets offscreen unless QT_QPA_PLATFORM says otherwise.
void settleEnvironment();

// The suite never reaches the machine's printers: CUPS is pointed at a
// socket that does not exist (no printer, no default), unless the suite's
// own printer environment is given (VQ_TEST_CUPS_SERVER). A test that needs
// a printer starts its own CUPS (PrivateCups.h).
void settlePrinterEnvironment();

// The suite never reaches a mail server of the machine's: the program's
// SMTP host and port come from the test's own database, and libcurl would
// send through a proxy the environment names (all_proxy, smtp_proxy,
// smtps_proxy, either case): those are removed and no_proxy is "*". No
// workstation's mail key (VQSTORE_MAIL_KEY) opens a password in a test.
void settleMailEnvironment();

// Fails the running test when a dialog is shown while a transaction is open
// (every other desk would wait on the clerk). Installed for every test.
void installDialogGuard();

// The engine's plan of sql, one line per step (PostgreSQL's EXPLAIN text,
// SQLite's query-plan details). The test tables are small enough to be read
// whole: on PostgreSQL the named planner settings (table scans unless told)
// are off while the plan is made, so it shows whether an index can serve.
QString queryPlan(db::Connection& c, const QString& sql, const QStringList& offOnPostgres = {QStringLiteral("enable_seqscan")});
// PostgreSQL: the server as a role that may make databases (VQ_TEST_PG_ADMIN,
// else VQ_TEST_PG's own): the suite's role is the desks', which may not.
db::ConnectParams serverAdminParams();
// Statements a site's administrator runs on the test's store to make it
// misbehave (a trigger or a check that refuses a save). On the site layout
// they run as the server's superuser with the set-up's ledger guard standing
// aside, as an administrator who means it would (the schema's change count
// still sees them); elsewhere on c.
void asSiteAdministrator(db::Connection& c, const QStringList& statements);
// "SQLITE" or "PGSQL": the database kind text of the engine under test.
QString kind();

// The process's umask for the object's lifetime (022: what a desk's files
// would be made with, readable by all, unless the writer sees to it).
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned m_old;
};
// True when the file or folder exists and gives nothing to group or others.
bool ownersAlone(const QString& path);
// Every entry under folder (itself included) that gives group or others a
// right, "name mode" each (octal), sorted; empty when all are the owner's alone.
QStringList sharedEntries(const QString& folder);

// Sets VQSTORE_HOME to a new temporary folder for its lifetime.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld = false;
};

// PostgreSQL: the database that scripts/pg-setup made for the suite
// (VQ_TEST_PG_SITE), empty; when named, every test's store is a copy of it
// and lives in public as a site's does. Empty when not named.
QString siteTemplate();
bool onSiteLayout();

// A fresh, empty database on the engine under test: a new file on SQLite, a
// new schema on PostgreSQL (dropped in the destructor), or on the site
// layout a new database copied from the set-up one, with the same rights,
// whose store is in public. Connections opened with connect() all see the
// same database.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    db::ConnectParams params() const;
    // Attributes text for the connection file's first field.
    QString attributes() const;
    std::shared_ptr<db::Connection> connect() const;

private:
    QTemporaryDir m_dir;
    QString m_schema;
    QString m_siteDatabase;
    db::ConnectParams m_params;
};

} // namespace vqtest
