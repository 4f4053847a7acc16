// Many workstations starting at once on one new database, and a start while
// another program holds a write transaction. The programs are real processes
// (copies of this test program), each with its own program folder,
// connection file and connection, as workstations have.
#include "StartupFixture.h"

#include "startup/first.h"
#include "startup/seeding.h"

#include "common/globals.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"

#include "RaceProcess.h"
#include "db_contents.h"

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
