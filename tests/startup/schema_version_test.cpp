// The schema version a database keeps: an older database is brought forward
// once and the start says so; a newer one is refused, unchanged.
#include "StartupFixture.h"

#include "startup/first.h"
#include "startup/keys_triggers.h"
#include "startup/schema_version.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"

#include "db_contents.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

#include <QThread>
#include <atomic>
#include <thread>

namespace {

// The new database of an earlier release, as that release's program made it
// (schema, counters, settings, default rows): version 1, the release before
// versions were kept, unless told.
void loadPreviousRelease(db::Connection& c, int version = 1)
{
    QFile f(QStringLiteral(VQ_TEST_SOURCE_DIR) + QStringLiteral("/golden/schema_v%1_sqlite.sql").arg(version));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    char* error = nullptr;
    const int rc = sqlite3_exec(c.sqliteHandle(), f.readAll().constData(), nullptr, nullptr, &error);
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}


// The program's start on the test's store, as a desk connects to it.
bool startOn(const vqtest::TestDatabase& db)
{
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    return first::bootstrapDatabase();
}

} // namespace

class SchemaVersionTest : public StartupTest {};

TEST_F(SchemaVersionTest, PreviousReleaseDatabaseIsBroughtForwardOnce)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "the kept database is an SQLite file; the server case is the next test";
    // The reference: a database this program makes new, started the same way.
    const vqtest::TestDatabase clean;
    writeConnFile(connLineFor(clean));
    ASSERT_TRUE(first::Main()) << script().messages().join(QLatin1Char('\n')).toStdString();
    closeMainWindow();
    const QStringList fresh = contentsOf(*gDbConnection);
    const QStringList freshObjects = ownObjectsOf(*gDbConnection);
    gDbConnection->close();
    common::resetGlobals();
    script().clearRecords();

    // The release before versions were kept, two releases that kept one,
    // and the release before this one.
    for (const int version : {1, 3, 6}) {
        SCOPED_TRACE(version);
        common::resetGlobals();
        script().clearRecords();
        const vqtest::TestDatabase old;
        loadPreviousRelease(*old.connect(), version);
        writeConnFile(connLineFor(old));
        ASSERT_TRUE(first::Main()) << script().messages().join(QLatin1Char('\n')).toStdString();
        closeMainWindow();
        EXPECT_EQ(script().messages(), QStringList{first::schemaForwardNotice(version)});
        EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
        // The same tables, columns and default rows as the database made new.
        const QStringList upgraded = contentsOf(*gDbConnection);
        EXPECT_TRUE(upgraded == fresh) << differences(upgraded, fresh);
        // Its triggers as this release makes them, from that start on.
        const QStringList objects = ownObjectsOf(*gDbConnection);
        EXPECT_TRUE(objects == freshObjects) << differences(objects, freshObjects);

        // The next start finds it current and says nothing.
        common::resetGlobals();
        script().clearRecords();
        ASSERT_TRUE(first::Main());
        closeMainWindow();
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('\n')).toStdString();
        gDbConnection->close();
    }
}

TEST_F(SchemaVersionTest, DatabaseWithoutAVersionIsBroughtForward)
{
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
    EXPECT_EQ(first::schemaBroughtForwardFrom(), 0);   // a new database is no upgrade
    gDbConnection->execute(QStringLiteral("drop table VQSchemaVersion"));
    EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), 1);
    gDbConnection->close();

    common::resetGlobals();
    writeConnFile(connLineFor(db));
    ASSERT_TRUE(first::Main()) << script().messages().join(QLatin1Char('\n')).toStdString();
    closeMainWindow();
    EXPECT_EQ(script().messages(), QStringList{first::schemaForwardNotice(1)});
    EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
}

TEST_F(SchemaVersionTest, NewerDatabaseIsRefusedAndLeftAsItIs)
{
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    const int newer = first::kSchemaVersion + 1;
    gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(newer));
    // A table the newer program no longer has: an older program must not put it back.
    gDbConnection->execute(QStringLiteral("drop table tagmemo"));
    const QStringList before = contentsOf(*gDbConnection);
    gDbConnection->close();

    common::resetGlobals();
    writeConnFile(connLineFor(db));
    EXPECT_FALSE(first::Main());
    EXPECT_EQ(first::mainWindow(), nullptr);
    const QStringList shown = script().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("schema version %1").arg(newer))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("schema version %1").arg(first::kSchemaVersion))) << shown[0].toStdString();
    const QStringList after = contentsOf(*db.connect());
    EXPECT_TRUE(after == before) << differences(after, before);
}

// The releases of schema version 5 know not the shared check's triggers on
// the balances: their start would take them away as anyone else's. A store
// this release has made is at a version they refuse ("made by a newer VQ
// Store", before anything is written), and one such a release left (the
// triggers taken away) is brought forward by this one, saying so, the
// triggers back.
TEST_F(SchemaVersionTest, AStoreWithTheChecksTriggersIsOneTheReleasesWithoutThemRefuse)
{
    constexpr int kReleasesWithoutTheCheck = 5;
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    EXPECT_GT(first::storedSchemaVersion(*gDbConnection), kReleasesWithoutTheCheck);
    if (vqtest::onPostgres())
        return;   // SQLite's triggers
    const auto triggers = [&] {
        return gDbConnection
            ->scalar(QStringLiteral("select count(*) from sqlite_master where type = 'trigger' and name in "
                                    "('StockBalanceCheck_RowIn', 'StockBalanceCheck_RowOut', 'StockBalanceCheck_RowChange')"))
            .toInt();
    };
    EXPECT_EQ(triggers(), 3);
    for (const char* t : {"StockBalanceCheck_RowIn", "StockBalanceCheck_RowOut", "StockBalanceCheck_RowChange"})
        gDbConnection->execute(QStringLiteral("drop trigger %1").arg(QLatin1String(t)));
    gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(kReleasesWithoutTheCheck));
    gDbConnection->forgetColumns();
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(first::schemaBroughtForwardFrom(), kReleasesWithoutTheCheck);
    EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
    EXPECT_EQ(triggers(), 3);
}

// The desks of store version 7 make a truncate of the ledger empty a table
// inheriting its balances too, and put their function back at each of their
// starts (and this release its own at the next): a store this release has
// made, or brought forward, is at a version they refuse, both versions
// named, before anything is written.
TEST_F(SchemaVersionTest, AStoreOfThisReleasesOwnObjectsIsOneTheDesksOfTheReleaseBeforeRefuse)
{
    constexpr int kReleasesTruncatingEveryHeir = 7;
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    for (const bool broughtForward : {false, true}) {
        SCOPED_TRACE(broughtForward);
        if (broughtForward) {
            gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(kReleasesTruncatingEveryHeir));
            ASSERT_TRUE(first::bootstrapDatabase());
            ASSERT_EQ(first::schemaBroughtForwardFrom(), kReleasesTruncatingEveryHeir);
        }
        const QStringList before = contentsOf(*gDbConnection);
        QString refused;
        try {
            first::refuseNewerSchema(*gDbConnection, kReleasesTruncatingEveryHeir);
        } catch (const vb::Error& e) {
            refused = e.description();
        }
        EXPECT_TRUE(refused.contains(QStringLiteral("This database is at schema version %1, made by a newer VQ Store; this "
                                                    "program knows schema version %2 and has changed nothing")
                                         .arg(first::kSchemaVersion)
                                         .arg(kReleasesTruncatingEveryHeir)))
            << refused.toStdString();
        const QStringList after = contentsOf(*gDbConnection);
        EXPECT_TRUE(after == before) << differences(after, before);
    }
}

// A database whose ledger has no kept balances (made at version 2, or
// loaded around the program) gets them at start, in the bootstrap's write:
// equal to its lines.
TEST_F(SchemaVersionTest, StartFillsTheStockBalancesFromTheLedger)
{
    // What the start says: balances it built where there were none to
    // disagree, or balances that did not agree with the lines.
    const QString built = QStringLiteral("were built from the ledger's lines: 2 key(s).");
    const QString mended = QStringLiteral("did not agree with the ledger's lines");
    const struct Case {
        const char* name;
        const char* undo;
        int forwardFrom;
        bool built;
    } cases[] = {
        {"version 2, no balances", "drop table StockBalance", 2, true},
        {"balances emptied by a load", "delete from StockBalance", 0, false},
        {"version 4, balances without their latest date", "alter table StockBalance drop column lastdate", 4, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase db;
        ASSERT_TRUE(startOn(db));
        vqtest::fixture(*gDbConnection)
            ->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) "
                                     "values ('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 5, 50, 'B1'), "
                                     "('I1', 'DI', 'I', 'I1', 'G1', 'S1', '2026-04-02 10:00:00', 2, 0, 'B1'), "
                                     "('P2', 'PU', 'R', 'I2', 'G1', 'S2', '2026-04-03 10:00:00', 1, 3, '')"));
        // SQLite drops no column its triggers or indexes name: version 4's
        // named none.
        if (QByteArray(k.undo).contains("drop column") && gDbConnection->engine() == db::Engine::Sqlite) {
            QStringList triggers;
            for (db::Cursor t(*gDbConnection, QStringLiteral("select name from sqlite_master where type = 'trigger' and "
                                                              "name like 'StockBalance%'"));
                 t.next();)
                triggers << t.value(0).toString();
            for (const QString& t : triggers)
                vqtest::fixture(*gDbConnection)->execute(QStringLiteral("drop trigger %1").arg(t));
            vqtest::fixture(*gDbConnection)->execute(QStringLiteral("drop index StockBalance_LastDate"));
        }
        // A site's table inheriting the balances goes with them.
        const QString undo = QString::fromLatin1(k.undo);
        vqtest::fixture(*gDbConnection)
            ->execute(vqtest::onPostgres() && undo.startsWith(QLatin1String("drop table ")) ? undo + QStringLiteral(" cascade")
                                                                                            : undo);
        if (k.forwardFrom)
            gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(k.forwardFrom));
        gDbConnection->forgetColumns();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(first::schemaBroughtForwardFrom(), k.forwardFrom);
        EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
        EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from StockBalance")).toInt(), 2);
        EXPECT_TRUE(posting::balanceDifferences(*gDbConnection).isEmpty());
        const QString notice = first::stockBalanceNotice();
        EXPECT_EQ(notice.contains(built), k.built) << notice.toStdString();
        EXPECT_EQ(notice.contains(mended), !k.built) << notice.toStdString();
        gDbConnection->close();
        common::resetGlobals();
    }
}

// `--repair-stock-balances`: the program folder's database, opened as a
// start opens it, gets its wrong balance rows mended.
TEST_F(SchemaVersionTest, RepairCommandMendsTheProgramFoldersDatabase)
{
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    vqtest::fixture(*gDbConnection)
        ->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt) "
                                 "values ('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 5, 50)"));
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("update StockBalance set closing = 99"));
    gDbConnection->close();
    common::resetGlobals();
    writeConnFile(connLineFor(db));
    QString said;
    EXPECT_EQ(first::repairStockBalancesCommand(&said), 0);
    EXPECT_TRUE(said.endsWith(QStringLiteral(": 1 row(s) mended."))) << said.toStdString();
    EXPECT_TRUE(posting::balanceDifferences(*gDbConnection).isEmpty());
    EXPECT_DOUBLE_EQ(gDbConnection->scalar(QStringLiteral("select closing from StockBalance")).toDouble(), 5);
    // Checked again once mended: the saves take the kept rows from here on.
    EXPECT_TRUE(posting::keptBalancesServe(*gDbConnection));
    // Emptied around the program: the start sums them afresh, and the
    // command counts what that start mended.
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("delete from StockBalance"));
    gDbConnection->close();
    common::resetGlobals();
    EXPECT_EQ(first::repairStockBalancesCommand(&said), 0);
    EXPECT_TRUE(said.endsWith(QStringLiteral(": 1 row(s) mended."))) << said.toStdString();
    EXPECT_TRUE(posting::balanceDifferences(*gDbConnection).isEmpty());
}

// A store of version 8 gets, at its next start, the columns and tables its
// windows added at their first opening; on a server the ledger is not
// rewritten for its new column. A mark a window of 8 added is left as it is.
TEST_F(SchemaVersionTest, AStoreOfEightGetsWhatItsWindowsAddedAtItsStart)
{
    const bool pg = vqtest::onPostgres();
    const auto typeOf = [](db::Connection& c, const char* table, const char* column) {
        for (const db::ColumnInfo& col : c.columns(QLatin1String(table)))
            if (col.name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return col.typeName;
        return QStringLiteral("(none)");
    };
    for (const bool markAdded : {false, true}) {
        SCOPED_TRACE(markAdded ? "a window of 8 added the mark" : "no mark");
        common::resetGlobals();
        const vqtest::TestDatabase db;
        ASSERT_TRUE(startOn(db));
        db::Connection& c = *gDbConnection;
        // Only the ledger itself: a site's table inheriting it is not ours.
        c.execute(pg ? QStringLiteral("alter table only StoreBillTr drop column active")
                     : QStringLiteral("alter table StoreBillTr drop column active"));
        for (const char* drop : {"alter table item drop column opbal", "alter table item drop column opsrate",
                                 "drop table SalergGrid", "drop table SregGrid"})
            c.execute(QLatin1String(drop));
        if (markAdded)
            common::createOrAlterTable({QStringLiteral("active,active char(1) null")}, QStringLiteral("StoreBillTr"), &c);
        const QString mark = typeOf(c, "StoreBillTr", "active");
        // A ledger with lines: on a server the mark comes without a rewrite.
        vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, gcode, qty) values "
                                                   "('X0', 'XX', 'I1', 'S1', 0)"));
        c.execute(QStringLiteral("update VQSchemaVersion set version = 8"));
        const QVariant file = pg ? c.scalar(QStringLiteral("select pg_relation_filenode('storebilltr')")) : QVariant();
        c.close();

        common::resetGlobals();
        ASSERT_TRUE(startOn(db));
        db::Connection& d = *gDbConnection;
        EXPECT_EQ(first::schemaBroughtForwardFrom(), 8);
        EXPECT_EQ(first::storedSchemaVersion(d), first::kSchemaVersion);
        EXPECT_EQ(typeOf(d, "StoreBillTr", "active"),
                  markAdded ? mark : pg ? QStringLiteral("text") : QStringLiteral("varchar(1)"));
        EXPECT_NE(typeOf(d, "item", "opbal"), QStringLiteral("(none)"));
        EXPECT_NE(typeOf(d, "item", "opsrate"), QStringLiteral("(none)"));
        EXPECT_TRUE(d.tableExists(QStringLiteral("SalergGrid")));
        EXPECT_TRUE(d.tableExists(QStringLiteral("SregGrid")));
        if (pg)
            EXPECT_EQ(d.scalar(QStringLiteral("select pg_relation_filenode('storebilltr')")), file);
        // The mark compares as every text column does.
        vqtest::fixture(d)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, gcode, qty, active) values ('X1', 'XX', 'I1', "
                                 "'S1', 0, 'n')"));
        EXPECT_EQ(d.scalar(QStringLiteral("select count(*) from StoreBillTr where active = 'N'")).toInt(), 1);
        // The next start finds the store complete.
        d.close();
        common::resetGlobals();
        ASSERT_TRUE(startOn(db));
        EXPECT_EQ(first::schemaBroughtForwardFrom(), 0);
        EXPECT_TRUE(first::databaseComplete(*gDbConnection));
        gDbConnection->close();
    }
}

// A site's table that inherits the ledger and that the program cannot detach
// holds the ledger's new column back (a column goes to every heir, which
// only their owner may change): the start brings the store forward all the
// same, and the next one does not try again.
TEST_F(SchemaVersionTest, ASiteTableInheritingTheLedgerHoldsItsNewColumnBack)
{
    if (!vqtest::withSiteHeirs())
        GTEST_SKIP() << "a server store with a site's heir";
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    vqtest::fillSiteHeirs(*gDbConnection);
    gDbConnection->execute(QStringLiteral("alter table only StoreBillTr drop column active"));
    gDbConnection->execute(QStringLiteral("alter table item drop column opbal"));
    gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = 8"));
    gDbConnection->close();
    for (const int from : {8, 0}) {
        common::resetGlobals();
        ASSERT_TRUE(startOn(db));
        EXPECT_EQ(first::schemaBroughtForwardFrom(), from);
        EXPECT_EQ(first::storedSchemaVersion(*gDbConnection), first::kSchemaVersion);
        QStringList ledger, items;
        for (const db::ColumnInfo& col : gDbConnection->columns(QStringLiteral("StoreBillTr")))
            ledger << col.name.toLower();
        for (const db::ColumnInfo& col : gDbConnection->columns(QStringLiteral("item")))
            items << col.name.toLower();
        EXPECT_FALSE(ledger.contains(QStringLiteral("active")));
        EXPECT_TRUE(items.contains(QStringLiteral("opbal")));
        // Every start names the column held back and what its owner runs.
        const QString notice = first::stockBalanceNotice();
        EXPECT_TRUE(notice.contains(QStringLiteral("The column active of StoreBillTr was not added"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QRegularExpression(QStringLiteral("run: alter table zz_site_\\w+ no inherit storebilltr"))))
            << notice.toStdString();
        gDbConnection->close();
    }
}

// A reader holding a table the start must give a new column keeps the start
// waiting in short tries (a desk's statement behind it waits no longer than
// one), and the column comes once the reader is done.
TEST_F(SchemaVersionTest, ANewColumnWaitsForALongReaderInShortTries)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a server's table lock";
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    gDbConnection->execute(QStringLiteral("alter table item drop column opsrate"));
    gDbConnection->close();
    common::resetGlobals();
    gDbConnection = db.connect();
    gDbType = vqtest::kind();

    std::atomic<bool> reading{false};
    std::atomic<int> tries{0};
    // The reader lets the table go once the start has tried and been told to
    // wait: the second try is made whatever the machine's speed.
    std::thread reader([&] {
        std::shared_ptr<db::Connection> r = db.connect();
        db::Transaction tx(*r);
        r->scalar(QStringLiteral("select count(*) from item"));
        reading = true;
        for (int waited = 0; tries < 2 && waited < 60000; waited += 10)
            QThread::msleep(10);
        tx.commit();
        r->close();
    });
    while (!reading)
        QThread::msleep(5);
    gDbConnection->setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QLatin1String("set local lock_timeout")))
            ++tries;
    });
    bool started = false;
    QString refusal;
    try {
        started = first::bootstrapDatabase();
    } catch (const vb::Error& e) {
        refusal = e.description();
    }
    gDbConnection->setStatementObserver({});
    reader.join();
    ASSERT_TRUE(started) << refusal.toStdString();
    EXPECT_GT(tries, 1);
    QStringList items;
    for (const db::ColumnInfo& col : gDbConnection->columns(QStringLiteral("item")))
        items << col.name.toLower();
    EXPECT_TRUE(items.contains(QStringLiteral("opsrate")));
    gDbConnection->close();
}

// An upgrade that dies at any statement (the desk killed, the link lost)
// leaves the store as the older program left it, on both engines; the next
// start brings it forward whole.
TEST_F(SchemaVersionTest, AnUpgradeStoppedAtAnyStatementLeavesTheOldStore)
{
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    const QStringList made = ownObjectsOf(*gDbConnection);
    // The store as the previous version left it: a table, an index and the
    // ledger's balance triggers it did not have, and its version.
    const bool pg = vqtest::onPostgres();
    gDbConnection->execute(QStringLiteral("drop table DefOrderTerm"));
    gDbConnection->execute(QStringLiteral("drop index if exists StockBalance_Store"));
    for (const char* t : {"StockBalance_LineIn", "StockBalance_LineOut", "StockBalance_LineChange", "StockBalance_Truncate"})
        gDbConnection->execute(QStringLiteral("drop trigger if exists %1").arg(QLatin1String(t))
                               + (pg ? QStringLiteral(" on StoreBillTr") : QString()));
    gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(first::kSchemaVersion - 1));
    gDbConnection->close();
    const QStringList old = contentsOf(*db.connect());

    bool completed = false;
    for (int stopAt = 1; !completed && stopAt < 100000; stopAt *= 2) {
        SCOPED_TRACE(stopAt);
        common::resetGlobals();
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        int run = 0;
        gDbConnection->setStatementObserver([&](const QString&, const QVariantList&) {
            if (++run >= stopAt)
                throw vb::Error(vb::err::DbFailure, QStringLiteral("the desk was stopped here"), QStringLiteral("test"));
        });
        bool started = false;
        QString refusal;
        try {
            started = first::bootstrapDatabase();
        } catch (const vb::Error& e) {
            refusal = e.description();
        }
        gDbConnection->setStatementObserver({});
        gDbConnection->close();
        const std::shared_ptr<db::Connection> other = db.connect();
        // Stopped after the upgrade's commit (in the start's later checks):
        // the store is brought forward whole, and the next start goes on.
        if (run >= stopAt && first::storedSchemaVersion(*other) == first::kSchemaVersion) {
            common::resetGlobals();
            gDbConnection = db.connect();
            gDbType = vqtest::kind();
            started = first::bootstrapDatabase();
            EXPECT_EQ(first::schemaBroughtForwardFrom(), 0);
            gDbConnection->close();
            run = 0;
        }
        if (run < stopAt) {
            ASSERT_TRUE(started) << refusal.toStdString();
            completed = true;
            EXPECT_EQ(first::storedSchemaVersion(*other), first::kSchemaVersion);
            EXPECT_TRUE(posting::stockBalancesPresent(*other));
            EXPECT_TRUE(other->tableExists(QStringLiteral("DefOrderTerm")));
            const QStringList objects = ownObjectsOf(*other);
            EXPECT_TRUE(objects == made) << differences(objects, made);
            continue;
        }
        EXPECT_EQ(first::storedSchemaVersion(*other), first::kSchemaVersion - 1);
        EXPECT_FALSE(other->tableExists(QStringLiteral("DefOrderTerm")));
        EXPECT_FALSE(posting::stockBalancesPresent(*other));
        const QStringList now = contentsOf(*other);
        EXPECT_TRUE(now == old) << differences(now, old);
    }
    EXPECT_TRUE(completed);
}

// The statement guard's triggers are made at start on a store that lacks
// them (one made before the guard, or by a program without it).
TEST_F(SchemaVersionTest, AStartMakesTheGuardsTriggersWhereTheyAreMissing)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's guard is the connection's own authorizer";
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    for (const char* t : {"storebilltr", "stockbalance", "item"})
        gDbConnection->execute(QStringLiteral("drop trigger if exists vq_statement_guard on %1").arg(QLatin1String(t)));
    ASSERT_FALSE(db::statementGuardTriggersPresent(*gDbConnection));
    gDbConnection->close();
    common::resetGlobals();
    ASSERT_TRUE(startOn(db));
    EXPECT_TRUE(db::statementGuardTriggersPresent(*gDbConnection));
}

// The program's own triggers and functions are those its store version
// records: a change of any of them without a new store version would have
// the desks of the two releases each put their own back at every start.
TEST_F(SchemaVersionTest, TheProgramsOwnObjectsAreThoseItsStoreVersionRecords)
{
    const vqtest::TestDatabase db;
    ASSERT_TRUE(startOn(db));
    first::createStoreBillTriggers();
    const QStringList own = ownObjectsOf(*gDbConnection);
    ASSERT_FALSE(own.isEmpty());
    const QString found =
        QString::fromLatin1(QCryptographicHash::hash(own.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex());
    const bool pg = vqtest::onPostgres();
    const QString recorded = QLatin1String(pg ? first::kOwnObjects.postgres : first::kOwnObjects.sqlite);
    EXPECT_TRUE(found == recorded && first::kOwnObjects.version == first::kSchemaVersion)
        << "VQ Store's own triggers and functions on " << (pg ? "PostgreSQL" : "SQLite") << " (fingerprint "
        << found.toStdString() << ") are not those recorded for store version " << first::kOwnObjects.version << " ("
        << recorded.toStdString() << "), or that is not the store version this program builds ("
        << first::kSchemaVersion
        << "). Where they changed, raise first::kSchemaVersion, so that the desks of the release before refuse the "
           "store instead of putting their own back at every start, make them anew in the upgrade to it, and record "
           "the new fingerprints of both engines with it in first::kOwnObjects (src/startup/schema_version.h). Now:\n"
        << own.join(QLatin1Char('\n')).toStdString();
}
