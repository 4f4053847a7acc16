// How long saving a 50-line document takes: its stock ledger rows, its bill
// lines with the item balances and its voucher, in one transaction, saved
// again over itself as an edited document is, on the hospital-shaped ledger
// (a million lines unless VQ_BENCH_LINES says) copied to the bill lines too,
// with the program's indexes. Runs on the engine of VQ_TEST_DB like the
// tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "posting/stockbalance.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/billlines.h"
#include "posting/stockledger.h"
#include "posting/vouchers.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_ledger.h"
#include "bench_saves.h"
#include "bench_session.h"
#include "bench_tables.h"

#include "platform/db/SqliteStatement.h"

#include <QSqlQuery>

#include <atomic>
#include <thread>
#include <QSqlRecord>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

struct World {
    vqbench::BenchSession session;
    World()
    {
        vqbench::fillPostingStore(*gDbConnection);
    }
};

std::unique_ptr<World> gWorld;

// The wall time of each save, for the slow ones a mean hides (a save that
// copies the log back into the file): the 99th percentile and the slowest.
class SaveTimes {
public:
    void start() { m_began = std::chrono::steady_clock::now(); }
    void stop()
    {
        m_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_began).count());
    }
    void report(benchmark::State& state)
    {
        if (m_ms.empty())
            return;
        std::sort(m_ms.begin(), m_ms.end());
        state.counters["p99_ms"] = m_ms[std::min(m_ms.size() - 1, m_ms.size() * 99 / 100)];
        state.counters["slowest_ms"] = m_ms.back();
    }

private:
    std::chrono::steady_clock::time_point m_began;
    std::vector<double> m_ms;
};

void BM_Save50LineDocument(benchmark::State& state)
{
    if (!gWorld)
        gWorld = std::make_unique<World>();

    ItemLines doc = vqbench::postingLines("SI0000001");
    // The batches are received first: the stock check refuses an issue from an empty store.
    ItemLines receipt = vqbench::postingLines("PU0000001", true);
    {
        db::Transaction tx(*gDbConnection);
        QString tc;
        vqCOMMON::postItemVoucher(receipt, tc);
        tx.commit();
    }
    SaveTimes times;
    for (auto _ : state) {
        times.start();
        vqbench::savePosting(doc, "SI001");
        times.stop();
    }
    times.report(state);
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_Save50LineDocument)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The bare: the rows the save writes (its ledger lines, bill lines and
// voucher lines, as the save left them) deleted and written again by plain
// statements prepared once, in one transaction, the ledger's triggers
// moving the balances as they do for the save; none of the save's reads
// and checks; a one-row insert run per row.
struct BareTable {
    QString name;
    QStringList columns;
    QList<QVariantList> rows;
};

void BM_Save50LineBare(benchmark::State& state)
{
    // On PostgreSQL these plain statements are no floor yet (the delete's
    // bound texts against the ledger's text type, the triggers' plans): only
    // SQLite's is measured.
    if (vqtest::onPostgres()) {
        state.SkipWithError("the bare runs on SQLite only");
        return;
    }
    if (!gWorld)
        gWorld = std::make_unique<World>();
    db::Connection& c = *gDbConnection;
    ItemLines doc = vqbench::postingLines("SI0000001");
    {
        ItemLines receipt = vqbench::postingLines("PU0000001", true);
        db::Transaction tx(c);
        QString tc;
        vqCOMMON::postItemVoucher(receipt, tc);
        tx.commit();
    }
    vqbench::savePosting(doc, "SI001");
    QList<BareTable> tables;
    for (const char* name : {"StoreBillTr", "billtr", "accounts"}) {
        BareTable t{QString::fromLatin1(name), {}, {}};
        QSqlQuery q(c.database());
        q.prepare(QStringLiteral("select * from %1 where billno = ? and tc = ?").arg(t.name));
        q.addBindValue(QStringLiteral("SI0000001"));
        q.addBindValue(QStringLiteral("SI"));
        if (!q.exec())
            continue;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            t.columns << rec.fieldName(i);
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < rec.count(); ++i)
                row << q.value(i);
            t.rows << row;
        }
        if (!t.rows.isEmpty())
            tables << t;
    }
    const auto insertSql = [](const BareTable& t) {
        QStringList cols, marks;
        for (const QString& col : t.columns) {
            cols << QLatin1Char('"') + col + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        return QStringLiteral("insert into %1 (%2) values (%3)").arg(t.name, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    };
    std::vector<std::unique_ptr<db::SqliteStatement>> inserts, deletes;
    for (const BareTable& t : tables) {
        deletes.push_back(std::make_unique<db::SqliteStatement>(
            c, QStringLiteral("delete from %1 where billno = ? and tc = ?").arg(t.name)));
        inserts.push_back(std::make_unique<db::SqliteStatement>(c, insertSql(t)));
    }
    const QVariantList key{QStringLiteral("SI0000001"), QStringLiteral("SI")};
    std::int64_t written = 0;
    QSqlQuery tx(c.database());
    SaveTimes times;
    for (auto _ : state) {
        times.start();
        tx.exec(QStringLiteral("begin immediate"));
        for (std::size_t i = 0; i < std::size_t(tables.size()); ++i) {
            const BareTable& t = tables.at(qsizetype(i));
            deletes[i]->run(key);
            for (const QVariantList& row : t.rows)
                inserts[i]->run(row);
            written += t.rows.size();
        }
        if (!tx.exec(QStringLiteral("commit")))
            state.SkipWithError("commit failed");
        times.stop();
    }
    times.report(state);
    state.counters["rows"] = double(written) / double(std::max<std::int64_t>(1, state.iterations()));
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_Save50LineBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}

// A writer that leaves SQLite's write lock free only for a moment between
// its transactions (80 ms held, 2 ms free, as a mend between its batches),
// and a desk's one-row write beside it with a one-second limit: how often
// the desk gets in, and how long it waits. SQLite only.
void BM_WriterBesideABriefLockHolder(benchmark::State& state)
{
    vqbench::BenchSession s;
    if (vqtest::onPostgres()) {
        state.SkipWithError("SQLite's one writer at a time");
        return;
    }
    gDbConnection->execute(QStringLiteral("CREATE TABLE items (code varchar(10) NOT NULL PRIMARY KEY, qty int)"));
    gDbConnection->execute(QStringLiteral("INSERT INTO items (code, qty) VALUES ('A1', 0)"));
    std::atomic<bool> done{false};
    std::atomic<int> held{0};
    std::thread holder([&] {
        auto other = s.db.connect();
        other->setCommandTimeout(30);
        while (!done) {
            other->beginTrans();
            other->execute(QStringLiteral("UPDATE items SET qty = qty + 1"));
            ++held;
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
            other->commitTrans();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        other->close();
    });
    while (held == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gDbConnection->setCommandTimeout(1);
    long in = 0, refused = 0;
    for (auto _ : state) {
        try {
            gDbConnection->execute(QStringLiteral("UPDATE items SET code = code"));
            ++in;
        } catch (const vb::Error&) {
            ++refused;
        }
    }
    done = true;
    holder.join();
    gDbConnection->setCommandTimeout(0);
    state.counters["got_in"] = double(in);
    state.counters["refused"] = double(refused);
}
BENCHMARK(BM_WriterBesideABriefLockHolder)->Unit(benchmark::kMillisecond)->Iterations(50);
