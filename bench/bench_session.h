#pragma once
// One benchmark's world: a private program folder, scripted dialogs, a fresh
// database of the engine VQ_TEST_DB names, and the globals a save reads.
// Leaving it closes the connection and clears the globals.
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "StatementPlans.h"

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench_main.h"

namespace vqbench {

struct BenchSession {
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    vqtest::TestDatabase db;

    BenchSession()
    {
        common::resetGlobals();
        gDbConnection = db.connect();
        // Fills of a million lines and their statistics, and the reports over
        // them, may run longer than a desk's answer limit on a busy machine:
        // the server's own time limit is lifted, and a stopped server is
        // still noticed by the link's watchdog.
        gDbConnection->setCommandTimeout(0);
        gDbType = vqtest::kind();
        gErrorLogFile = home.file("Error.txt");
        gStoreGroup = "S1";
        gUserName = "bench";
    }
    ~BenchSession()
    {
        if (gDbConnection)
            gDbConnection->close();
        common::resetGlobals();
    }
    BenchSession(const BenchSession&) = delete;

    // VQ_BENCH_HOLD names a file: after the fill the database's attributes
    // are written there and the program waits until the file is removed,
    // so the filled database can be looked at from outside.
    void hold() const
    {
        const QString path = qEnvironmentVariable("VQ_BENCH_HOLD");
        if (path.isEmpty())
            return;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(db.attributes().toUtf8() + '\n');
        f.close();
        while (QFile::exists(path))
            QThread::sleep(1);
    }
    BenchSession& operator=(const BenchSession&) = delete;

    // VQ_BENCH_REUSE_SCHEMA names the schema of a PostgreSQL store that
    // another program filled and holds (VQ_BENCH_HOLD): the link reads that
    // store instead, so that two builds are timed over one fill. False
    // (nothing changed) when not named or not on PostgreSQL.
    bool reuseHeldSchema() const
    {
        const QString schema = qEnvironmentVariable("VQ_BENCH_REUSE_SCHEMA");
        if (schema.isEmpty() || !gDbConnection || gDbConnection->engine() != db::Engine::Postgres)
            return false;
        for (const QChar ch : schema)
            if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
                qFatal("VQ_BENCH_REUSE_SCHEMA: not a schema name: %s", qPrintable(schema));
        db::ConnectParams p = db.params();
        p.options = QStringLiteral("options='-c search_path=%1,public'").arg(schema);
        auto c = std::make_shared<db::Connection>();
        c->open(p);
        if (c->scalar(QStringLiteral("select count(*) from pg_namespace where nspname = ?"), {schema}).toInt() != 1)
            qFatal("VQ_BENCH_REUSE_SCHEMA: no schema %s", qPrintable(schema));
        gDbConnection->close();
        gDbConnection = c;
        gDbConnection->setCommandTimeout(0);
        return true;
    }
};

// With VQ_BENCH_EXPLAIN set, run is run once more untimed (after its warm
// run) with every
// statement it sends recorded, and each is shown with its values and, where
// it reads rows, its plan as PostgreSQL ran it (explain analyze): where a
// report's time goes beside its bare.
template <typename Run>
void explainSent(Run run)
{
    if (qEnvironmentVariable("VQ_BENCH_EXPLAIN").isEmpty() || !gDbConnection)
        return;
    db::Connection& c = *gDbConnection;
    std::vector<vqtest::SentStatement> sent;
    {
        vqtest::StatementLog log(c);
        run();
        sent = log.sent();
    }
    for (const vqtest::SentStatement& s : sent) {
        const QString sql = vqtest::inlinedStatement(c, s);
        fprintf(stderr, "-- statement\n%s\n", qPrintable(sql));
        const QString head = sql.trimmed().left(6).toLower();
        if (c.engine() != db::Engine::Postgres || (head != QLatin1String("select") && !head.startsWith(QLatin1String("with "))))
            continue;
        db::Recordset plan = c.openRecordset(QStringLiteral("explain (analyze, buffers) ") + sql);
        for (; !plan.eof(); plan.moveNext())
            fprintf(stderr, "   %s\n", qPrintable(plan.value(0).toString()));
    }
}

// Runs once untimed, then as timed, counting the rows run returns. A
// connection's first read of a table's pages costs more than its next ones
// (each server process maps the shared pages it touches), which would
// otherwise fall on whichever of a report and its bare SQL runs first.
template <typename Run>
void timeWarm(benchmark::State& state, Run run)
{
    run();
    explainSent(run);
    for (auto _ : state)
        state.counters["rows"] = double(run());
}

// The settings a long report runs with (no compiling of statements, room to
// sort and hash in memory), kept on the connection, so that the bare
// statements run as the reports do and the reports' own settings change
// nothing.
inline void reportSettings(db::Connection& c)
{
    if (c.engine() == db::Engine::Postgres) {
        c.execute(QStringLiteral("set jit = off"));
        c.execute(QStringLiteral("set work_mem = '64MB'"));
    } else if (c.engine() == db::Engine::Sqlite) {
        c.execute(QStringLiteral("pragma cache_size = -65536"));
    }
}

// How many ledger lines the large benchmarks fill: VQ_BENCH_LINES, else a million.
inline int benchLines()
{
    const int n = qEnvironmentVariableIntValue("VQ_BENCH_LINES");
    return n > 0 ? n : 1000000;
}

// Inserts count rows: insertHead ("insert into T (...) values ") followed by
// the texts row(i) gives, 500 to a statement and perTx to a transaction.
inline void insertRows(db::Connection& c, const QString& insertHead, int count, const std::function<QString(int)>& row,
                       int perTx = 10000)
{
    for (int base = 0; base < count; base += perTx) {
        db::Transaction tx(c);
        QStringList rows;
        for (int i = base; i < base + perTx && i < count; ++i) {
            rows << row(i);
            if (rows.size() == 500) {
                c.execute(insertHead + rows.join(','));
                rows.clear();
            }
        }
        if (!rows.isEmpty())
            c.execute(insertHead + rows.join(','));
        tx.commit();
    }
}

// The million-line store ledger of the stock report benchmarks: 20 item
// groups, 20,000 items and lines over five stores, two receipts to one
// issue, one line every 30 seconds from April 2023. withParties adds 20
// departments and puts group and department on each line.
inline void fillStockLedger(db::Connection& c, bool withParties)
{
    insertRows(c, QStringLiteral("insert into igroup (code, name) values "), 20,
               [](int g) { return QStringLiteral("('G%1', 'GROUP %1')").arg(g); });
    if (withParties)
        insertRows(c, QStringLiteral("insert into department (code, name) values "), 20,
                   [](int g) { return QStringLiteral("('D%1', 'DEPT %1')").arg(g); });
    insertRows(c, QStringLiteral("insert into MediMast (code, name, igrp, prate, rate, mrp, taxp) values "), 20000,
               [](int i) {
                   return QStringLiteral("('I%1','ITEM %1','G%2',%3,%4,%5,5)")
                       .arg(i)
                       .arg(i % 20)
                       .arg(1 + i % 50)
                       .arg(2 + i % 50)
                       .arg(3 + i % 50);
               });
    const QDateTime start(QDate(2023, 4, 1), QTime(9, 0));
    const QString head = withParties
                             ? QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, igrp, gcode, storedate, "
                                              "cancel, qty, qty2, qty3, rate, amt, taxp, codefld1, acode, sno) values ")
                             : QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, cancel, "
                                              "qty, qty2, qty3, rate, amt, taxp, codefld1, sno) values ");
    insertRows(c, head, benchLines(), [&](int i) {
        const bool issue = i % 3 == 2;
        const int qty = 1 + i % 7;
        const int rate = 1 + i % 13;
        const QString group = withParties ? QStringLiteral("'G%1',").arg((i % 20000) % 20) : QString();
        const QString party = withParties ? QStringLiteral("'D%1',").arg(i % 20) : QString();
        return QStringLiteral("('B%1','%2','%3','I%4',%5'S%6','%7','N',%8,0,0,%9,%10,5,'BT%11',%12%13)")
            .arg(i / 10)
            .arg(issue ? "DI" : "PU", issue ? "I" : "R")
            .arg(i % 20000)
            .arg(group)
            .arg((i / 20000) % 5 + 1)
            .arg(start.addSecs(qint64(i) * 30).toString("yyyy-MM-dd HH:mm:ss"))
            .arg(qty)
            .arg(rate)
            .arg(qty * rate)
            .arg(i % 4)
            .arg(party)
            .arg(i % 10 + 1);
    });
    c.execute(QStringLiteral("analyze"));
}

// Runs the benchmarks, then lets their shared world go while the application
// and its SQL drivers still exist: the connection first, then the world, then
// the globals.
template <class World>
int runBenchmarksWith(int argc, char** argv, std::unique_ptr<World>& world)
{
    return runBenchmarks(argc, argv, [&world] {
        if (gDbConnection)
            gDbConnection->close();
        gDbConnection.reset();
        world.reset();
        common::resetGlobals();
    });
}

} // namespace vqbench
