/*
 * Builds each administration test's world in a fixed order: globals are reset, the connection
 * opened and scripted dialogs put in place before the bootstrap runs, then the connection file is
 * written and the forms registered.
 */
#pragma once
// A program folder and a database the program's own bootstrap made, on the
// engine under test, with scripted dialogs; the administration windows known
// by name.
#include "TestEnv.h"

#include "admin/company/register_company.h"
#include "admin/messages/register_messages.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/ConnectionFile.h"
#include "startup/first.h"

#include <gtest/gtest.h>
#include <optional>

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        gDbConnection = tdb.connect();
        gDbType = vqtest::kind();
        commonvars::initGlobals();
        dialogs.emplace();
        ASSERT_TRUE(first::bootstrapDatabase());
        first::writeConnectionFile(first::connectionFilePath(),
                                   tdb.attributes() + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||"));
        messages::registerMessageForms();
        company::registerCompanyForms();
        // Drops anything the dialogs recorded during the bootstrap, so a test sees only its own
        // messages.
        script().clearRecords();
    }
    void TearDown() override
    {
        dialogs.reset();
        gSettings.clear();
        gDbConnection.reset();
        common::resetGlobals();
    }
    // Usable only between SetUp and TearDown, because the optional it dereferences is empty
    // outside them.
    ui::ScriptedDialogs& script() { return dialogs->script(); }

    vqtest::TempHome home;
    vqtest::TestDatabase tdb;
    std::optional<ui::ScriptedDialogsScope> dialogs;
};
