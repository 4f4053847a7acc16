#pragma once
// Shared fixture of the data access tests: the database fixture with the
// query log in the program folder.
#include "db_fixture.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QStringDecoder>
#include <functional>
#include <gtest/gtest.h>

namespace datest {

inline QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QStringDecoder("windows-1252").decode(f.readAll());
}

// Runs f and returns the vb::Error it raised (number -1 when none).
inline vb::Error raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e;
    }
    return vb::Error(-1, QStringLiteral("no error"));
}

class DataAccessTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gQueryLogFile = QStringLiteral("query.txt");
    }

    QString errorLog() const { return readText(home.file(QStringLiteral("Error.txt"))); }
    QString queryLog() const { return readText(home.file(QStringLiteral("query.txt"))); }
    // A table made by the table builder, so its text compares as the program's do.
    void makeTable(const QString& table, const QStringList& cols) { common::createOrAlterTable(cols, table); }
    void loadSettings(const QList<common::syprop>& rows)
    {
        gSettings.clear();
        for (const auto& r : rows)
            gSettings.add(r);
    }
    void makeSystun()
    {
        makeTable(QStringLiteral("systun"),
                  {QStringLiteral("code,code varchar(12) null"), QStringLiteral("descr,descr varchar(60) null"),
                   QStringLiteral("value,value varchar(60) null"), QStringLiteral("Type,Type char(1) null"),
                   QStringLiteral("pos,pos float null"), QStringLiteral("remarks,remarks varchar(60) null")});
    }
};

} // namespace datest
