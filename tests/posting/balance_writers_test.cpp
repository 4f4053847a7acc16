// Plain SQL writers of the ledger (a script, an import, another program) at
// once: eight connections, each running two-statement transactions over
// the same items, lines written in any order. The ledger's triggers move
// the kept balances in one order of keys, so the writers wait for each
// other and none is ended to break a deadlock on the balance rows; the
// balances equal the lines after.
#include "posting_fixture.h"

#include "posting/stockbalance.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace postingtest;

namespace {

constexpr int kWriters = 8;
constexpr int kTransactions = 60;

// What the second statement of a transaction does with the lines the first
// one wrote.
enum class Then { Change, Cancel, TakeOut };

struct Tally {
    std::atomic<int> deadlocks{0};
    std::atomic<int> failures{0};
    QStringList texts;
};

// One writer on a connection of its own, as a script would open it (no
// desk's session: nothing of the program's runs on it).
void writeLines(const db::ConnectParams& p, int writer, Then then, Tally& tally, std::mutex& m)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(p.host);
        d.setPort(p.port);
        d.setDatabaseName(p.database);
        d.setUserName(p.user);
        d.setPassword(p.password);
        // Named as the program names its sessions of this schema, so another
        // schema's upgrade on the shared test server does not wait for it.
        d.setConnectOptions(db::Connection::driverOptions(p));
        if (!d.open()) {
            ++tally.failures;
            std::lock_guard lock(m);
            tally.texts << d.lastError().text();
            return;
        }
        QSqlQuery q(d);
        QRandomGenerator r(quint32(7 + writer));
        for (int t = 0; t < kTransactions; ++t) {
            const QString bill = QStringLiteral("W%1-%2").arg(writer).arg(t);
            QStringList rows;
            const int n = 2 + int(r.bounded(3));
            for (int i = 0; i < n; ++i)
                rows << QStringLiteral("('%1', 'SI', 'I', %2, 'I%3', 'S1', 'G1', 1, '2024-04-01')")
                            .arg(bill)
                            .arg(i + 1)
                            .arg(1 + r.bounded(6));
            const QString second =
                then == Then::Change
                    ? QStringLiteral("update StoreBillTr set qty = qty + 1 where billno = '%1'").arg(bill)
                : then == Then::Cancel
                    ? QStringLiteral("update StoreBillTr set orgqty = qty, qty = 0, cancel = 'Y' where billno = '%1'").arg(bill)
                    : QStringLiteral("delete from StoreBillTr where billno = '%1'").arg(bill);
            d.transaction();
            const bool ok = q.exec(QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, gcode, igrp, "
                                                  "qty, storedate) values ")
                                   + rows.join(QStringLiteral(", ")))
                            && q.exec(second);
            if (ok && d.commit())
                continue;
            const QSqlError e = q.lastError().isValid() ? q.lastError() : d.lastError();
            d.rollback();
            if (e.nativeErrorCode() == QLatin1String("40P01")) {
                ++tally.deadlocks;
            } else {
                ++tally.failures;
                std::lock_guard lock(m);
                tally.texts << e.text();
            }
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

class BalanceWriters : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (!vqtest::onPostgres())
            GTEST_SKIP() << "SQLite takes one writer at a time";
        posting::repairStockBalances(conn());
    }
};

} // namespace

TEST_F(BalanceWriters, TwoStatementWritersAtOnceWaitAndNeverDeadlockOnTheBalances)
{
    for (const Then then : {Then::Change, Then::Cancel, Then::TakeOut}) {
        SCOPED_TRACE(int(then));
        Tally tally;
        std::mutex m;
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back(writeLines, tdb.params(), w, then, std::ref(tally), std::ref(m));
        for (std::thread& t : writers)
            t.join();
        EXPECT_EQ(tally.deadlocks.load(), 0);
        EXPECT_EQ(tally.failures.load(), 0) << tally.texts.join(QLatin1Char('\n')).toStdString();

        const posting::Balances lines = posting::ledgerSums(conn(), QString(), {});
        const posting::Balances kept = posting::storedBalances(conn());
        EXPECT_EQ(kept.size(), lines.size());
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            EXPECT_TRUE(kept.contains(it.key()) && kept.value(it.key()).sameAs(*it)) << it.key().item.toStdString();
    }
}
