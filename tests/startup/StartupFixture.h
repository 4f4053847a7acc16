/*
 * Brackets each start-up test between two clean states: SetUp clears the globals and secrets, sets
 * the two password variables aside and only then builds the folder and dialogs, and TearDown
 * undoes this, closing the global connection before the folder goes. Tests reach the folder and
 * dialogs through the protected members and helpers.
 */
#pragma once
// A fresh program folder, fresh globals and a scripted dialog service for
// every start-up test; no database password in the environment unless the
// test sets one.
#include "TestEnv.h"

#include "common/globals.h"
#include "common/secrets.h"
#include "startup/ConnectionFile.h"

#include "platform/ui/ScriptedDialogs.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        common::clearSecrets();
        saveEnv("VQSTORE_DB_PASSWORD", m_pw);
        saveEnv("VQSTORE_DB_PASSWORD_OLD", m_pwOld);
        home.emplace();
        dialogs.emplace();
    }
    void TearDown() override
    {
        dialogs.reset();
        if (gDbConnection)
            gDbConnection->close();
        common::resetGlobals();
        common::clearSecrets();
        home.reset();
        restoreEnv("VQSTORE_DB_PASSWORD", m_pw);
        restoreEnv("VQSTORE_DB_PASSWORD_OLD", m_pwOld);
    }

    ui::ScriptedDialogs& script() { return dialogs->script(); }

    // A failed open ends only this helper, not the calling test. The file is closed on return, so
    // a start run next reads all the bytes.
    void writeConnFile(const QByteArray& bytes, const QString& name = QStringLiteral("VQCONN.txt"))
    {
        QFile f(home->file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that is missing or can't be opened gives the same empty result as an empty one.
    QByteArray readFile(const QString& name) const
    {
        QFile f(home->file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The connection file for the engine under test.
    QByteArray connLineFor(const vqtest::TestDatabase& db) const
    {
        // Attributes A and kind K give "A||K||" and a CRLF.
        return (db.attributes() + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||\r\n")).toLocal8Bit();
    }

    std::optional<vqtest::TempHome> home;
    std::optional<ui::ScriptedDialogsScope> dialogs;

private:
    struct SavedEnv {
        // Tells an unset variable from one set to empty, so restoreEnv removes the former again.
        bool had = false;
        QByteArray value;
    };
    static void saveEnv(const char* name, SavedEnv& s)
    {
        s.had = qEnvironmentVariableIsSet(name);
        s.value = qgetenv(name);
        qunsetenv(name);
    }
    static void restoreEnv(const char* name, const SavedEnv& s)
    {
        if (s.had)
            qputenv(name, s.value);
        else
            qunsetenv(name);
    }
    SavedEnv m_pw, m_pwOld;
};
