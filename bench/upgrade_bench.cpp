// Bringing forward a large store made by an earlier release: the time of the
// start that upgrades it (the program folder's database opened as a start
// does, then the balances checked, as `vqstore --repair-stock-balances`),
// and whether the store's figures (row counts and sums of the ledger and its
// documents, the stock of every store, item and batch) are the same before
// and after ("equal" 1).
//
// VQ_BENCH_OLD_STORE names the old store, left as it is: on SQLite a file
// (copied for the run), on PostgreSQL a database of the server VQ_TEST_PG
// names (copied as a template by VQ_TEST_PG_ADMIN's role, then dropped).
// bench/old-store makes one with an earlier release's own program.
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/first.h"
#include "startup/schema_version.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_main.h"
#include "bench_session.h"

namespace {

QStringList figures(db::Connection& c)
{
    const bool pg = c.engine() == db::Engine::Postgres;
    const QString num = pg ? QStringLiteral("::numeric") : QString();
    const QString stock =
        QStringLiteral("select upper(trim(gcode)), upper(trim(icode)), upper(trim(coalesce(codefld1, ''))), "
                       "round(sum(case when upper(RI) in ('R', 'S') then coalesce(qty, 0) when upper(RI) = 'I' "
                       "then -coalesce(qty, 0) else 0 end)%1, 3) from StoreBillTr where cancel is null or cancel <> 'Y' "
                       "group by 1, 2, 3 order by 1, 2, 3")
            .arg(num);
    QStringList out;
    for (const QString& sql :
         {QStringLiteral("select count(*), round(sum(amt)%1, 2), round(sum(qty)%1, 2) from StoreBillTr").arg(num),
          QStringLiteral("select count(*), round(sum(amt)%1, 2) from StoreBill").arg(num),
          QStringLiteral("select count(*) from MediMast"), stock}) {
        db::Recordset rs = c.openRecordset(sql);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << QString::number(rs.value(i).toDouble(), 'f', 3);
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

struct OldCopy {
    db::ConnectParams params;
    QString connLine;
    std::optional<db::Connection> admin;
    QString database;

    explicit OldCopy(const vqtest::TempHome& home)
    {
        const QString old = qEnvironmentVariable("VQ_BENCH_OLD_STORE");
        if (!vqtest::onPostgres()) {
            const QString file = home.file(QStringLiteral("vqstore.db"));
            QFile::remove(file);
            if (!QFile::copy(old, file))
                throw std::runtime_error("cannot copy VQ_BENCH_OLD_STORE");
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            params.engine = db::Engine::Sqlite;
            params.database = file;
            connLine = QStringLiteral("DBQ=%1||SQLITE||\r\n").arg(file);
            return;
        }
        db::ConnectParams su = vqtest::serverAdminParams();
        su.options.clear();
        admin.emplace();
        admin->open(su);
        admin->setCommandTimeout(0);
        database = QStringLiteral("vqupgrade_%1").arg(QCoreApplication::applicationPid());
        admin->execute(QStringLiteral("drop database if exists %1").arg(database));
        admin->execute(QStringLiteral("create database %1 template \"%2\" owner \"VQ_OWNER\"").arg(database, old));
        admin->execute(QStringLiteral("grant connect, temporary, create on database %1 to \"VQ\"").arg(database));
        params = db::ConnectParams::fromAttributes(QStringLiteral("PGSQL"), qEnvironmentVariable("VQ_TEST_PG"));
        params.database = database;
        params.options.clear();
        connLine = QStringLiteral("server=%1;port=%2;Database=%3;uid=VQ;||PGSQL||\r\n")
                       .arg(params.host.isEmpty() ? QStringLiteral("127.0.0.1") : params.host)
                       .arg(params.port > 0 ? params.port : 5432)
                       .arg(database);
    }
    ~OldCopy()
    {
        if (admin)
            admin->execute(QStringLiteral("drop database if exists %1 with (force)").arg(database));
    }
    OldCopy(const OldCopy&) = delete;
    OldCopy& operator=(const OldCopy&) = delete;
};

void BM_UpgradeOldStore(benchmark::State& state)
{
    if (qEnvironmentVariable("VQ_BENCH_OLD_STORE").isEmpty()) {
        state.SkipWithError("VQ_BENCH_OLD_STORE names no old store (see bench/old-store)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        vqtest::TempHome home;
        ui::ScriptedDialogsScope dialogs;
        OldCopy copy(home);
        QStringList before;
        int from = 0;
        {
            db::Connection c;
            c.open(copy.params);
            c.setCommandTimeout(0);
            from = first::storedSchemaVersion(c);
            before = figures(c);
        }
        QFile f(home.file(QStringLiteral("VQCONN.txt")));
        f.open(QIODevice::WriteOnly);
        f.write(copy.connLine.toLocal8Bit());
        f.close();
        common::resetGlobals();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const int rc = first::repairStockBalancesCommand();
        state.counters["upgrade_s"] = double(t.elapsed()) / 1000;
        state.PauseTiming();
        if (rc != 0)
            state.SkipWithError("the upgrade failed");
        db::Connection c;
        c.open(copy.params);
        c.setCommandTimeout(0);
        state.counters["from"] = from;
        state.counters["to"] = first::storedSchemaVersion(c);
        state.counters["equal"] = figures(c) == before ? 1 : 0;
        state.counters["lines"] = c.scalar(QStringLiteral("select count(*) from StoreBillTr")).toDouble();
        c.close();
        if (gDbConnection)
            gDbConnection->close();
        common::resetGlobals();
        state.ResumeTiming();
    }
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_UpgradeOldStore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<int> noWorld;   // each run makes and leaves its own
    return vqbench::runBenchmarksWith(argc, argv, noWorld);
}
