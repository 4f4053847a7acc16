#pragma once
// One benchmark's world: a private program folder, scripted dialogs, a fresh
// database of the engine VQ_TEST_DB names, and the globals a save reads.
// Leaving it closes the connection and clears the globals.
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/ui/ScriptedDialogs.h"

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

} // namespace vqbench
