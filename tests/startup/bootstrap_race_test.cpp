// Many workstations starting at once on one new database, a start while
// another program holds a write transaction, and desks reading beside a
// start that changes the store. The racing programs are real processes
// (copies of this test program), each with its own program folder,
// connection file and connection, as workstations have.
#include "StartupFixture.h"

#include "startup/first.h"
#include "startup/schema_version.h"
#include "startup/seeding.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"

#include "RaceProcess.h"
#include "db_contents.h"
#include "desks_beside.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>

namespace {

constexpr int kPrograms = 4;
constexpr int kDesks = 8;

} // namespace

class BootstrapRace : public StartupTest {};

// One workstation; runs only when the race test starts it. It starts the
// program as a user does (connection file, bootstrap, main window) and says
// whether it started and what it showed.
TEST_F(BootstrapRace, ProgramStartsWhenStartedByTheRaceTest)
{
    const QByteArray connLine = qgetenv("VQ_RACE_CONNLINE");
    if (connLine.isEmpty())
        GTEST_SKIP() << "started by BootstrapRace only";
    writeConnFile(connLine);
    vqtest::announceReadyAndWaitForGo();
    bool started = false;
    try {
        started = first::Main();
    } catch (const std::exception& e) {
        std::printf("MESSAGE raised: %s\n", e.what());
    }
    std::printf("STARTED %d\n", started ? 1 : 0);
    for (const QString& m : script().messages())
        std::printf("MESSAGE %s\n", qPrintable(QString(m).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    closeMainWindow();
}

TEST_F(BootstrapRace, FourProgramsStartingTogetherOnANewDatabase)
{
    const vqtest::TestDatabase shared;
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("VQ_RACE_CONNLINE"), QString::fromLocal8Bit(connLineFor(shared)));
    vqtest::RaceGroup programs;
    ASSERT_TRUE(programs.start(kPrograms, shared.params(), home->file(QStringLiteral("go")),
                               QStringLiteral("BootstrapRace.ProgramStartsWhenStartedByTheRaceTest"),
                               [&](int) { return extra; }));
    ASSERT_TRUE(programs.go());
    ASSERT_TRUE(programs.finish());
    for (int i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE("program " + std::to_string(i + 1));
        const std::string log = programs[i].log();
        EXPECT_EQ(programs[i].exitCode(), 0) << log;
        EXPECT_EQ(programs[i].linesAfter("STARTED ").join(QLatin1Char(' ')).toStdString(), "1") << log;
        EXPECT_EQ(programs[i].linesAfter("MESSAGE ").join(QLatin1Char('\n')).toStdString(), "");
    }

    // The same start alone on another new database is the reference.
    const vqtest::TestDatabase clean;
    writeConnFile(connLineFor(clean));
    ASSERT_TRUE(first::Main()) << script().messages().join(QLatin1Char('\n')).toStdString();
    closeMainWindow();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('\n')).toStdString();
    const QStringList want = contentsOf(*gDbConnection);
    gDbConnection->close();

    const QStringList got = contentsOf(*shared.connect());
    EXPECT_TRUE(got == want) << differences(got, want);
}

// Eight programs starting together on a complete store read it side by
// side: none is refused and the store is left whole. With a kept balance
// wrong, one of them mends it and says so, and the others find it mended.
TEST_F(BootstrapRace, EightProgramsStartingTogetherOnACompleteStore)
{
    const vqtest::TestDatabase shared;
    // Made complete by a program's whole start (its default layouts too).
    writeConnFile(connLineFor(shared));
    ASSERT_TRUE(first::Main()) << script().messages().join(QLatin1Char('\n')).toStdString();
    closeMainWindow();
    vqtest::fixture(*gDbConnection)
        ->execute(QStringLiteral(
            "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
            "('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 5, 50, 'B1'), "
            "('P2', 'PU', 'R', 'I2', 'G1', 'S2', '2026-04-03 10:00:00', 1, 3, '')"));
    const QStringList before = contentsOf(*gDbConnection);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("VQ_RACE_CONNLINE"), QString::fromLocal8Bit(connLineFor(shared)));
    const struct {
        const char* name;
        QString planted;
    } cases[] = {
        {"nothing to mend", {}},
        {"a kept balance wrong", QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.planted.isEmpty())
            vqtest::fixture(*gDbConnection)->execute(c.planted);
        vqtest::RaceGroup programs;
        ASSERT_TRUE(programs.start(kDesks, shared.params(), home->file(QStringLiteral("go")),
                                   QStringLiteral("BootstrapRace.ProgramStartsWhenStartedByTheRaceTest"),
                                   [&](int) { return extra; }));
        ASSERT_TRUE(programs.go());
        ASSERT_TRUE(programs.finish());
        int mended = 0;
        for (int i = 0; i < programs.size(); ++i) {
            SCOPED_TRACE("program " + std::to_string(i + 1));
            const std::string log = programs[i].log();
            EXPECT_EQ(programs[i].exitCode(), 0) << log;
            EXPECT_EQ(programs[i].linesAfter("STARTED ").join(QLatin1Char(' ')).toStdString(), "1") << log;
            const QString said = vqtest::withoutSiteHeirs(programs[i].linesAfter("MESSAGE ").join(QLatin1Char('\n')));
            if (said.contains(QStringLiteral(": 1 key(s) were summed afresh from the lines.")))
                ++mended;
            else
                EXPECT_EQ(said.toStdString(), "");
        }
        EXPECT_EQ(mended, c.planted.isEmpty() ? 0 : 1);
        EXPECT_EQ(posting::balanceDifferences(*gDbConnection).size(), 0);
        // The record of the check aside: a mend forgets it, and a site's
        // heir keeps it from being written again.
        const auto whole = [](QStringList rows) {
            rows.removeIf([](const QString& r) { return r.startsWith(QLatin1String("vqbalancecheck(")); });
            return rows;
        };
        const QStringList after = whole(contentsOf(*gDbConnection));
        EXPECT_TRUE(after == whole(before)) << differences(after, whole(before));
    }
}

// A complete database starts with reads only, so a program holding a write
// transaction (a long save on another workstation) does not hold it up.
TEST_F(BootstrapRace, CompleteDatabaseStartsWhileAnotherProgramWrites)
{
    const vqtest::TestDatabase db;
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    ASSERT_TRUE(first::bootstrapDatabase());
    ASSERT_TRUE(first::databaseComplete(*gDbConnection));
    const QStringList before = contentsOf(*gDbConnection);
    gDbConnection->close();

    const auto other = db.connect();
    other->beginTrans();
    other->execute(QStringLiteral("insert into UnitMast (code, name) values ('BOX', 'Box')"));
    other->execute(QStringLiteral("update storesystun set value = value where code = 'sytop'"));

    common::resetGlobals();
    gDbConnection = db.connect();
    gDbType = vqtest::kind();
    gDbConnection->setCommandTimeout(2);   // a write would fail after 2 s, not wait 30
    try {
        EXPECT_TRUE(first::bootstrapDatabase());
    } catch (const vb::Error& e) {
        ADD_FAILURE() << "the start waited for the other program: " << e.description().toStdString();
    }
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(gSettings.isEmpty());
    other->rollbackTrans();
    const QStringList after = contentsOf(*gDbConnection);
    EXPECT_TRUE(after == before) << differences(after, before);
}

// Eight desks reading the ledger and the balances beside a start that mends
// the store (a balance trigger dropped, keys that differ) and beside an
// upgrade of a version-8 store (read by the reports' role: an upgrade lets
// no desk of the store's role stay connected). Asked of the server's locks
// before each of the start's statements: a desk is queued behind the start
// only for the few statements that change the ledger, never for the build
// of everything else, and no desk's read is refused or cancelled.
TEST_F(BootstrapRace, EightDesksReadBesideAStartThatChangesTheStore)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a server's table locks";
    if (qEnvironmentVariable("VQSTORE_READER_PASSWORD").isEmpty())
        GTEST_SKIP() << "the reader role's password (VQSTORE_READER_PASSWORD)";
    struct Case {
        const char* name;
        int version;   // 0: this release's
    };
    for (const Case& k : {Case{"a mending start", 0}, Case{"an upgrade from 8", 8}}) {
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase db;
        common::resetGlobals();
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        vqtest::fixture(*gDbConnection)
            ->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, amt) "
                                     "select 'E' || g, 'PU', 'R', 1, 'I' || (g % 12), 'G1', 'S1', '2026-04-01 10:00:00', 2, 2 "
                                     "from generate_series(1, 600) g"));
        if (k.version > 0)
            gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(k.version));
        heldledger::superuserOn(db)->execute(QStringLiteral("drop trigger StockBalance_LineOut on StoreBillTr"));
        // Lines taken out with the trigger gone: their keys' kept rows differ.
        vqtest::fixture(*gDbConnection)
            ->execute(QStringLiteral("delete from StoreBillTr where billno like 'E%' and icode in ('I1', 'I2', 'I3')"));
        gDbConnection->close();
        const db::ConnectParams r = heldledger::readerOn(db);
        db::Connection look;
        look.open(r);
        heldledger::ReadingDesks desks(k.version > 0 ? r : db.params(), 8);
        ASSERT_EQ(desks.failed(), 0) << desks.failure();
        common::resetGlobals();
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        const QString pids = desks.pids();
        int statements = 0, desksWaiting = 0;
        gDbConnection->setStatementObserver([&](const QString&, const QVariantList&) {
            ++statements;
            if (look.scalar(QStringLiteral("select exists (select 1 from pg_catalog.pg_locks where not granted and "
                                           "relation in (to_regclass('storebilltr'), to_regclass('stockbalance')) and "
                                           "pid = any(?::int[]))"),
                            {pids})
                    .toBool())
                ++desksWaiting;
        });
        const int readsBefore = desks.reads();
        ASSERT_TRUE(first::bootstrapDatabase());
        gDbConnection->setStatementObserver({});
        const int readsBeside = desks.reads() - readsBefore;
        desks.stop();
        EXPECT_EQ(desks.failed(), 0) << desks.failure();
        EXPECT_GT(readsBeside, 8);
        EXPECT_EQ(first::schemaBroughtForwardFrom(), k.version);
        EXPECT_TRUE(posting::stockBalancesInPlace(*gDbConnection));
        EXPECT_TRUE(posting::balancesAddUp(*gDbConnection));
        EXPECT_GT(statements, 250);
        EXPECT_GT(desksWaiting, 0) << "no desk was seen queued behind the start's hold of the ledger";
        EXPECT_LT(desksWaiting, statements / 3)
            << "a desk was queued behind the start at " << desksWaiting << " of its " << statements << " statements";
        look.close();
        gDbConnection->close();
    }
}
