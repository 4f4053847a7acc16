// The start's balance tests' shared store, fixture and helpers.
#pragma once

#include "PgSetupStore.h"
#include "StartupFixture.h"
#include "db_contents.h"
#include "desks_beside.h"

#include "startup/first.h"
#include "startup/ledger_objects.h"
#include "startup/schema_version.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StatementGuard.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"

#include "posting/saverun.h"
#include "posting/stockcheck.h"
#include "posting/stockguard.h"
#include "posting/stockwriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>


namespace balancestart {


inline const QString kLines = QStringLiteral(
    "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
    "('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 5, 50, 'B1'), "
    "('I1', 'DI', 'I', 'I1', 'G1', 'S1', '2026-04-02 10:00:00', 2, 0, 'B1'), "
    "('P2', 'PU', 'R', 'I2', 'G1', 'S2', '2026-04-03 10:00:00', 1, 3, '')");
// One more line of a key the ledger has (store S1, item I1, batch B1).
inline const QString kOneMore = QStringLiteral(
    "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
    "('P3', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-05 10:00:00', 4, 40, 'B1')");

// A connection of the server's superuser to the test's own schema.
using heldledger::superuserOn;

class BalanceStart : public StartupTest {
protected:
    void start()
    {
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
    }
    db::Connection& conn() { return *gDbConnection; }
    void write(const QString& sql, const QVariantList& binds = {}) { vqtest::fixture(conn())->execute(sql, binds); }
    // A case's own new store, started, with the ledger's lines.
    void startOn(const vqtest::TestDatabase& fresh)
    {
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
    }

    vqtest::TestDatabase db;
};

// Runs sql with the ledger's triggers out of the way: on SQLite the
// trigger dropped and put back as it was; on PostgreSQL in a replica
// session (the server's superuser: the desks' role may not start one).
inline std::function<void(db::Connection&, const vqtest::TestDatabase&)> aroundTriggers(const QString& sql)
{
    return [sql](db::Connection& c, const vqtest::TestDatabase& d) {
        if (vqtest::onPostgres()) {
            auto su = superuserOn(d);
            su->execute(QStringLiteral("set session_replication_role = replica"));
            vqtest::fixture(*su)->execute(sql);
            su->close();
            return;
        }
        const QString trigger =
            c.scalar(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = 'StockBalance_LineChange'"))
                .toString();
        ASSERT_FALSE(trigger.isEmpty());
        vqtest::fixture(c)->execute(QStringLiteral("drop trigger StockBalance_LineChange"));
        vqtest::fixture(c)->execute(sql);
        vqtest::fixture(c)->execute(trigger);
    };
}

struct Case {
    const char* name;
    bool postgres;
    // Run before the statement, then a start (a unique key the triggers must know).
    QString before;
    std::function<void(db::Connection&, const vqtest::TestDatabase&)> statement;
    int mendedKeys;   // 0: the balances hold at once
};


// Runs the statements as someone would with the sqlite3 tool, beside the program.
inline void withSqliteTool(const vqtest::TestDatabase& d, const QStringList& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {d.params().database, sql.join(QStringLiteral("; "))});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// Runs sql as the server's superuser outside the set-up's guard (a replica
// session fires no event trigger): as made before the guard was there.
inline void beforeTheGuard(const vqtest::TestDatabase& d, const QStringList& sql)
{
    auto su = superuserOn(d);
    su->execute(QStringLiteral("set session_replication_role = replica"));
    for (const QString& s : sql)
        su->execute(s);
    su->close();
}

} // namespace balancestart
