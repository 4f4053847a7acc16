#pragma once
// Base of the fixtures that run on a database: a fresh program folder, a
// fresh database on the engine under test as gDbConnection, fresh globals
// with errors logged to the folder's Error.txt, and scripted dialogs.
// Fixtures of other test folders include it as "../common/db_fixture.h".
#include "TestEnv.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace vqtest {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        common::clearPendingError();
        gDbConnection = tdb.connect();
        gDbType = vqtest::kind();
        gErrorLogFile = home.file(QStringLiteral("Error.txt"));
    }
    void TearDown() override
    {
        if (gDbConnection)
            gDbConnection->close();
        common::resetGlobals();
        common::clearPendingError();
    }

    db::Connection& conn() { return *gDbConnection; }
    ui::ScriptedDialogs& script() { return dialogs.script(); }

    vqtest::TempHome home;
    vqtest::TestDatabase tdb;
    ui::ScriptedDialogsScope dialogs;
};

} // namespace vqtest
