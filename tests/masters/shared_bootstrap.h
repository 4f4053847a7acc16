#pragma once
// One bootstrap per test program on SQLite: the first test's new database is
// kept as a template and every later test starts from a copy of it, which the
// bootstrap finds complete and only reads. PostgreSQL builds each one.
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "startup/first.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace vqtest {

inline bool bootstrapShared(const TestDatabase& tdb)
{
    if (onPostgres())
        return first::bootstrapDatabase();
    static QTemporaryDir dir;
    const QString templ = dir.filePath(QStringLiteral("template.db"));
    if (!QFileInfo::exists(templ)) {
        if (!first::bootstrapDatabase())
            return false;
        const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(templ) + "'";
        return sqlite3_exec(gDbConnection->sqliteHandle(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    gDbConnection->close();
    const QString file = tdb.params().database;
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    if (!QFile::copy(templ, file))
        return false;
    gDbConnection = tdb.connect();
    return first::bootstrapDatabase();
}

} // namespace vqtest
