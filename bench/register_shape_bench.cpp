// The first register window opened on a store its start made (the
// hospital-shaped ledger, a million lines unless VQ_BENCH_LINES says),
// while a desk on a connection of its own reads one item's stock from the
// ledger again and again: the desk's reads beside the window against its
// reads with no window (read_ratio: the slowest beside over the slowest
// alone), and how many statements of the window altered the ledger or
// rewrote it (both 0 when the window changes no table). And the same for
// the window of store version 8, which added the ledger's mark itself at
// its first opening, for comparison; and a start that completes a store
// lacking the mark while the desk reads, and a start that completes a store
// whose balances lost a trigger and differ everywhere (the mend's reads and
// locks beside the desk's). Either engine (VQ_TEST_DB). And eight desks
// reading beside a mending start and beside an upgrade (PostgreSQL).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "reports/registers/salreg.h"
#include "startup/first.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "bench_main.h"
#include "bench_ledger.h"
#include "bench_session.h"
#include "bench_tables.h"

namespace {

struct Store {
    vqbench::BenchSession session;
    Store()
    {
        // The ledger loaded, then made a complete store by a first start.
        vqbench::createStockTables();
        vqbench::fillHospitalLedger(*gDbConnection);
        {
            vqbench::NoStatementLimit unlimited(*gDbConnection);
            first::bootstrapDatabase();
        }
        vqbench::analyzeFill(*gDbConnection);
        gDbConnection->setCommandTimeout(0);
    }
};

std::unique_ptr<Store> gStore;

Store& store()
{
    if (!gStore)
        gStore = std::make_unique<Store>();
    return *gStore;
}

// One item's stock in one store, summed from the ledger as a desk's early
// check of a line does.
const char* const kStockRead = "select coalesce(sum(case when ri = 'R' then qty else -qty end), 0) from StoreBillTr "
                               "where gcode = 'S1' and icode = 'I01250'";

// A desk in a thread of its own, on its own connection, reading the stock
// until stopped; each read timed in ms.
class Desk {
public:
    explicit Desk(const vqtest::TestDatabase& db)
        : Desk(db.params())
    {
    }
    explicit Desk(const db::ConnectParams& p)
        : m_thread([this, p] { run(p); })
    {
        while (!m_ready)
            QThread::msleep(5);
    }
    ~Desk()
    {
        if (m_thread.joinable())
            stop();
    }
    QList<double> stop()
    {
        m_stop = true;
        m_thread.join();
        return m_reads;
    }

private:
    void run(const db::ConnectParams& p)
    {
        auto c = std::make_shared<db::Connection>();
        c->open(p);
        c->setCommandTimeout(0);
        c->scalar(QLatin1String(kStockRead));   // its pages mapped once
        m_ready = true;
        while (!m_stop) {
            QElapsedTimer t;
            t.start();
            c->scalar(QLatin1String(kStockRead));
            m_reads << double(t.nsecsElapsed()) / 1e6;
        }
        c->close();
    }

    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
    QList<double> m_reads;
    std::thread m_thread;
};

double slowest(const QList<double>& v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.cbegin(), v.cend());
}

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

QVariant ledgerFile(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres ? c.scalar(QStringLiteral("select pg_relation_filenode('storebilltr')"))
                                              : QVariant();
}

// The desk reads alone for a moment, then beside open(); reported as above.
void besideADesk(benchmark::State& state, const std::function<void()>& before, const std::function<void()>& open)
{
    Store& s = store();
    db::Connection& c = *gDbConnection;
    for (auto _ : state) {
        state.PauseTiming();
        if (before)
            before();
        QList<double> alone;
        {
            Desk desk(s.session.db);
            QThread::msleep(1500);
            alone = desk.stop();
        }
        const QVariant file = ledgerFile(c);
        int alters = 0;
        static const QRegularExpression ledgerAlter(QStringLiteral(R"(\balter\s+table\s+storebilltr\b)"),
                                                    QRegularExpression::CaseInsensitiveOption);
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (ledgerAlter.match(sql).hasMatch())
                ++alters;
        });
        Desk desk(s.session.db);
        QThread::msleep(300);
        state.ResumeTiming();
        QElapsedTimer window;
        window.start();
        open();
        const double windowMs = double(window.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QThread::msleep(300);
        const QList<double> beside = desk.stop();
        c.setStatementObserver({});
        state.counters["window_ms"] = windowMs;
        state.counters["read_alone_ms"] = median(alone);
        state.counters["read_alone_slowest_ms"] = slowest(alone);
        state.counters["read_beside_slowest_ms"] = slowest(beside);
        state.counters["read_ratio"] = slowest(beside) / std::max(slowest(alone), 0.001);
        state.counters["ledger_alters"] = alters;
        state.counters["ledger_rewritten"] = file == ledgerFile(c) ? 0 : 1;
        state.ResumeTiming();
    }
    state.SetLabel(vqtest::kind().toStdString());
}

void BM_FirstPurchaseRegisterBesideADeskRead(benchmark::State& state)
{
    besideADesk(state, {}, [] {
        gStoreGroup = QStringLiteral("S1");
        auto* f = new salreg;
        f->setKind(QStringLiteral("PU"));
        f->show();
        QCoreApplication::processEvents();
        delete f;
    });
}

// The window of store version 8 added the ledger's mark at its first
// opening, through the table builder, as a column of the width's domain.
void BM_EarlierWindowAddingTheMarkBesideADeskRead(benchmark::State& state)
{
    besideADesk(
        state,
        [] {
            vqbench::NoStatementLimit unlimited(*gDbConnection);
            gDbConnection->execute(QStringLiteral("alter table StoreBillTr drop column active"));
        },
        [] {
            common::createOrAlterTable({QStringLiteral("active,active char(1) null")}, QStringLiteral("StoreBillTr"),
                                       gDbConnection.get());
        });
}

// A store of this release lacking the mark (a column dropped by hand) gets
// it from the next start, which completes the store while the desks work:
// the column comes last, as a change of the catalog alone.
void BM_StartAddingTheMarkBesideADeskRead(benchmark::State& state)
{
    besideADesk(
        state,
        [] {
            vqbench::NoStatementLimit unlimited(*gDbConnection);
            gDbConnection->execute(QStringLiteral("alter table StoreBillTr drop column active"));
        },
        [] {
            vqbench::NoStatementLimit unlimited(*gDbConnection);
            first::bootstrapDatabase();
        });
}

// A start that completes a store whose ledger lost a trigger of its
// balances (dropped by hand) and whose every kept row is wrong: the start
// makes the trigger again holding the ledger alone, and the balances are
// summed afresh while the desk reads.
void BM_MendingStartBesideADeskRead(benchmark::State& state)
{
    besideADesk(
        state,
        [] {
            vqbench::NoStatementLimit unlimited(*gDbConnection);
            gDbConnection->execute(gDbConnection->engine() == db::Engine::Postgres
                                       ? QStringLiteral("drop trigger StockBalance_LineIn on StoreBillTr")
                                       : QStringLiteral("drop trigger StockBalance_LineIn"));
            gDbConnection->execute(QStringLiteral("update StockBalance set closing = closing + 1"));
        },
        [] {
            vqbench::NoStatementLimit unlimited(*gDbConnection);
            first::bootstrapDatabase();
        });
}

// Eight desks reading beside a start that changes the store: one that mends
// a store whose ledger lost a balance trigger and whose kept rows all differ
// (desks of the store's role), or (upgrade:8) the upgrade of a version-8
// store in the same state (readers of the reports' role: an upgrade lets no
// desk of the store's role stay connected). PostgreSQL; the slowest read of
// any desk beside the start, and the slowest of any alone.
void BM_StartBesideEightDeskReads(benchmark::State& state)
{
    Store& s = store();
    db::Connection& c = *gDbConnection;
    const int version = int(state.range(0));
    if (c.engine() != db::Engine::Postgres || qEnvironmentVariable("VQSTORE_READER_PASSWORD").isEmpty()) {
        state.SkipWithError("PostgreSQL, with the reader role's password (VQSTORE_READER_PASSWORD)");
        return;
    }
    db::ConnectParams p = s.session.db.params();
    if (version > 0) {
        c.execute(QStringLiteral("grant select on all tables in schema %1 to \"VQ_READ\"")
                      .arg(c.scalar(QStringLiteral("select current_schema()")).toString()));
        p.user = QStringLiteral("VQ_READ");
        p.password = qEnvironmentVariable("VQSTORE_READER_PASSWORD");
    }
    const auto eight = [&] {
        std::vector<std::unique_ptr<Desk>> desks;
        for (int i = 0; i < 8; ++i)
            desks.push_back(std::make_unique<Desk>(p));
        return desks;
    };
    const auto slowestOf = [](std::vector<std::unique_ptr<Desk>>& desks) {
        double most = 0;
        int reads = 0;
        for (auto& d : desks) {
            const QList<double> r = d->stop();
            most = std::max(most, slowest(r));
            reads += int(r.size());
        }
        return std::pair{most, reads};
    };
    for (auto _ : state) {
        state.PauseTiming();
        {
            vqbench::NoStatementLimit unlimited(c);
            c.execute(QStringLiteral("drop trigger StockBalance_LineIn on StoreBillTr"));
            c.execute(QStringLiteral("update StockBalance set closing = closing + 1"));
            if (version > 0)
                c.execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(version));
        }
        double alone = 0;
        {
            auto desks = eight();
            QThread::msleep(1500);
            alone = slowestOf(desks).first;
        }
        auto desks = eight();
        QThread::msleep(300);
        state.ResumeTiming();
        QElapsedTimer started;
        started.start();
        {
            vqbench::NoStatementLimit unlimited(c);
            first::bootstrapDatabase();
        }
        const double startMs = double(started.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QThread::msleep(300);
        const auto [beside, reads] = slowestOf(desks);
        state.counters["start_ms"] = startMs;
        state.counters["read_alone_slowest_ms"] = alone;
        state.counters["read_beside_slowest_ms"] = beside;
        state.counters["reads_beside"] = reads;
        state.ResumeTiming();
    }
    state.SetLabel(vqtest::kind().toStdString());
}

BENCHMARK(BM_FirstPurchaseRegisterBesideADeskRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EarlierWindowAddingTheMarkBesideADeskRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartAddingTheMarkBesideADeskRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MendingStartBesideADeskRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartBesideEightDeskReads)->ArgName("upgrade")->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gStore);
}
