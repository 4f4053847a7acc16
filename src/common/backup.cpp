#include "common/backup.h"

#include "common/globals.h"
#include "common/refusal.h"
#include "common/settings.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace common {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString sqliteText(sqlite3* h)
{
    return QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory");
}

// Page by page under one read of the source: the copy is the database as
// one moment saw it, while other connections go on writing.
void onlineCopy(const QString& from, const QString& to)
{
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    QString failure;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        failure = sqliteText(src);
    else if (sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr)
             != SQLITE_OK)
        failure = sqliteText(dst);
    else {
        sqlite3_busy_timeout(src, 30000);
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (!b)
            failure = sqliteText(dst);
        else {
            // A lock held longer than half a minute (a database not in WAL
            // mode under a long save) fails the backup rather than hanging.
            int rc;
            int waits = 0;
            do {
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 600));
            if (sqlite3_backup_finish(b) != SQLITE_OK || rc != SQLITE_DONE)
                failure = sqliteText(dst);
        }
    }
    sqlite3_close_v2(src);
    sqlite3_close_v2(dst);
    if (!failure.isEmpty())
        throw Refusal(QStringLiteral("The backup could not be written: %1").arg(failure));
}

// The copy opened as the program opens a database (with its text
// collation), checked whole.
void checkCopy(const QString& file)
{
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = file;
    QStringList problems;
    try {
        db::Connection c;
        c.open(p);
        {
            db::Recordset rs = c.openRecordset(QStringLiteral("PRAGMA integrity_check"));
            for (; !rs.eof(); rs.moveNext())
                problems << rs.value(0).toString();
        }
        c.close();
    } catch (const vb::Error& e) {
        problems = {e.description()};
    }
    if (problems != QStringList{QStringLiteral("ok")})
        throw Refusal(QStringLiteral("The backup failed its check and was not kept: %1")
                          .arg(problems.mid(0, 5).join(QStringLiteral("; "))));
}

// A copy of one database file, owner-only from its first byte, checked.
void copyChecked(const QString& source, const QString& copy)
{
    {
        QFile f(copy);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(kOwnerOnly))
            throw Refusal(QStringLiteral("The backup could not be written: %1").arg(f.errorString()));
    }
    onlineCopy(source, copy);
    checkCopy(copy);
}

QString canonical(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
}

} // namespace

QStringList companyDatabaseFiles(const QString& storeDatabase)
{
    QStringList out;
    const QString reg = sys::besideProgram(kCompanyRegisterFile);
    if (!QFileInfo::exists(reg))
        return out;
    const QString own = canonical(storeDatabase);
    if (canonical(reg) != own)
        out << canonical(reg);
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(reg).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(h, 30000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "select PATH, DSNTYPE from COMPANYS", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString path = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).trimmed();
                const QString kind = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).trimmed();
                // Companies on a server are schemas of its database, backed up with it.
                if (path.isEmpty() || (!kind.isEmpty() && kind.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) != 0))
                    continue;
                const QString file = canonical(QDir(sys::programFolder()).absoluteFilePath(path));
                if (QFileInfo(file).isFile() && file != own && !out.contains(file))
                    out << file;
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    return out;
}

QStringList backupKeyFileNames()
{
    return {QStringLiteral("VQCONN.txt"), QStringLiteral("vqdbpass.txt"), QStringLiteral("vqmailkey.txt"),
            QStringLiteral("vqadminkey.txt")};
}

QString backupDirectory()
{
    const QString set = getTuningValue(QStringLiteral("sybakdir")).trimmed();
    const QDir home(sys::programFolder());
    return set.isEmpty() ? home.filePath(QStringLiteral("backups")) : QDir::cleanPath(home.absoluteFilePath(set));
}

BackupResult backupDatabase(const QString& dir)
{
    if (!gDbConnection || gDbConnection->engine() != db::Engine::Sqlite)
        throw Refusal(QStringLiteral("This store's database is on a PostgreSQL server: it is backed up there with "
                                     "pg_dump (scripts/backup on the server, see the README)."));
    const QString source = gDbConnection->params().database;
    const QString parent = dir.trimmed().isEmpty() ? backupDirectory() : dir.trimmed();
    if (!sys::makePrivateFolder(parent))
        throw Refusal(QStringLiteral("The backup folder %1 cannot be made.").arg(QDir::toNativeSeparators(parent)));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = QStringLiteral("vqstore-") + stamp;
    for (int n = 2; QFileInfo::exists(QDir(parent).filePath(name)); ++n)
        name = QStringLiteral("vqstore-%1-%2").arg(stamp).arg(n);

    // Built under a passing name, renamed once whole and checked.
    const QString part = QDir(parent).filePath(name + QStringLiteral(".part"));
    QDir().mkpath(part);
    QFile::setPermissions(part, kOwnerOnly | QFileDevice::ExeOwner);
    BackupResult r;
    try {
        copyChecked(source, QDir(part).filePath(QFileInfo(source).fileName()));
        const QStringList companies = companyDatabaseFiles(source);
        if (!companies.isEmpty()) {
            const QString dir = QDir(part).filePath(QStringLiteral("companies"));
            QDir().mkpath(dir);
            QFile::setPermissions(dir, kOwnerOnly | QFileDevice::ExeOwner);
            for (const QString& file : companies) {
                const QString name = QFileInfo(file).fileName();
                if (r.companies.contains(name))
                    throw Refusal(QStringLiteral("The backup cannot keep two company databases named %1.").arg(name));
                copyChecked(file, QDir(dir).filePath(name));
                r.companies << name;
            }
        }
        for (const QString& key : backupKeyFileNames()) {
            const QString found = sys::findBesideProgram(key);
            if (!QFileInfo::exists(found))
                continue;
            const QString to = QDir(part).filePath(QFileInfo(found).fileName());
            if (!QFile::copy(found, to) || !QFile::setPermissions(to, kOwnerOnly))
                throw Refusal(QStringLiteral("The backup could not copy %1.").arg(QDir::toNativeSeparators(found)));
            r.keyFiles << QFileInfo(found).fileName();
        }
        r.folder = QDir(parent).filePath(name);
        if (!QDir().rename(part, r.folder))
            throw Refusal(QStringLiteral("The backup could not be named %1.").arg(QDir::toNativeSeparators(r.folder)));
        r.database = QDir(r.folder).filePath(QFileInfo(source).fileName());
    } catch (...) {
        QDir(part).removeRecursively();
        throw;
    }
    return r;
}

} // namespace common
