#pragma once
// Fresh program folder and database with the globals the column lists read.
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

class SchemaDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        home.emplace();
        tdb.emplace();
        dialogs.emplace();
        gDbConnection = tdb->connect();
        gDbType = vqtest::kind();
        gBillNoLength = 10;
        gErrorLogFile = home->file(QStringLiteral("Error.txt"));
    }
    void TearDown() override
    {
        dialogs.reset();
        if (gDbConnection)
            gDbConnection->close();
        common::resetGlobals();
        tdb.reset();
        home.reset();
    }

    db::Connection& conn() { return *gDbConnection; }
    QStringList shown() { return (*dialogs)->messages(); }
    // Column names of a table as the catalog gives them, lower case.
    QStringList columnNames(const QString& table)
    {
        QStringList out;
        for (const auto& c : conn().columns(table))
            out << c.name.toLower();
        return out;
    }

    std::optional<vqtest::TempHome> home;
    std::optional<vqtest::TestDatabase> tdb;
    std::optional<ui::ScriptedDialogsScope> dialogs;
};

// Names of the columns of "name,definition" texts, lower case, first
// occurrence kept.
inline QStringList specNames(const QStringList& specs)
{
    QStringList out;
    for (const QString& s : specs) {
        const QString n = s.section(QLatin1Char(','), 0, 0).trimmed().toLower();
        if (!out.contains(n))
            out << n;
    }
    return out;
}
