#pragma once
// One benchmark's world: a private program folder, scripted dialogs, a fresh
// database of the engine VQ_TEST_DB names, and the globals a save reads.
// Leaving it closes the connection and clears the globals.
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QStringList>

#include <functional>

namespace vqbench {

struct BenchSession {
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    vqtest::TestDatabase db;

    BenchSession()
    {
        common::resetGlobals();
        gDbConnection = db.connect();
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
    BenchSession& operator=(const BenchSession&) = delete;
};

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

} // namespace vqbench
