/*
 * Copies a running shop's SQLite databases and its key files into one dated folder, checks the
 * copies, and words the outcome for the user. backupDatabase drives it: storeDatabaseFile first
 * decides which file is the store's own, then that file, the register, the companies and the other
 * databases of the program folder go through copyChecked, and a manifest is written last. One
 * BackupResult is filled along the way: a part that cannot be kept adds a problem and the work
 * goes on, while a Refusal that reaches backupDatabase's outer handler discards the whole folder.
 * Paths are compared in the form canonical gives them. backupMessage then reads the finished
 * result, including labels that KeptDatabases put into it.
 */
#include "common/backup.h"

#include "common/globals.h"
#include "common/refusal.h"
#include "common/settings.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sqlite3.h>

namespace common {

namespace {

// Folders add ExeOwner to this, since a directory without the execute bit cannot be entered even
// by its owner.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// SQLite leaves the handle null when it had no memory to make one, hence the fixed text. The
// message belongs to the handle, so it has to be fetched before the handle is closed.
QString sqliteText(sqlite3* h)
{
    return QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory");
}

// Page by page under one read of the source: the copy is the database as
// one moment saw it, while other connections go on writing.
void onlineCopy(const QString& from, const QString& to)
{
    // Both start null because sqlite3_close_v2 accepts null: the two closes at the end then serve
    // each path, including the one where the destination was never opened. A failed open can still
    // leave a handle that needs closing.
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
        // Set on the source, where other connections may be saving; the copy is this function's
        // alone.
        sqlite3_busy_timeout(src, 30000);
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (!b)
            failure = sqliteText(dst);
        else {
            // A lock held longer than half a minute (a database not in WAL
            // mode under a long save) fails the backup rather than hanging.
            int rc;
            // Counts the busy answers: with a pause of 50 ms after each, 600 of them add 30
            // seconds of sleeping before the loop gives up.
            int waits = 0;
            do {
                // -1 asks for all remaining pages in one step, which is what keeps the copy to a
                // single moment. Copying in smaller portions would release the read lock between
                // steps and let other writers in.
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 600));
            // The finish call releases the backup object, so it must run whatever rc is. It does
            // not report a step that ended in BUSY or LOCKED as an error, so rc is tested as well:
            // anything but SQLITE_DONE means pages are missing.
            if (sqlite3_backup_finish(b) != SQLITE_OK || rc != SQLITE_DONE)
                failure = sqliteText(dst);
        }
    }
    // The failure text is already a QString of its own here, so closing the handles does not take
    // it away. The throw waits until after both closes, or the handles would leak.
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
    // Holds the rows of the check. A sound database answers with the single row "ok"; a damaged
    // one gives a row per problem, and an empty answer differs from "ok" too and so fails.
    QStringList problems;
    try {
        db::Connection c;
        c.open(p);
        {
            // The recordset has a block of its own so that it is gone before the connection is
            // closed.
            db::Recordset rs = c.openRecordset(QStringLiteral("PRAGMA integrity_check"));
            for (; !rs.eof(); rs.moveNext())
                problems << rs.value(0).toString();
        }
        c.close();
    } catch (const vb::Error& e) {
        // A copy that cannot be opened or read counts as a failed check: the error replaces the
        // rows gathered so far and is reported by the same throw.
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
        // The empty file is made first, with its permissions, because SQLite would create it with
        // the process's default ones. SQLite takes a file of zero bytes for a new database, so
        // onlineCopy can fill it. The block closes the file before SQLite opens it. On a throw the
        // unfinished copy stays behind, and the callers remove it.
        QFile f(copy);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(kOwnerOnly))
            throw Refusal(QStringLiteral("The backup could not be written: %1").arg(f.errorString()));
    }
    onlineCopy(source, copy);
    checkCopy(copy);
}

// The form in which paths are compared and used as hash keys: links are resolved, so two names of
// one file become equal. canonicalFilePath gives an empty text for a file that does not exist,
// which would make all missing files look the same; those get their absolute path instead.
QString canonical(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
}

// A NULL column comes back as a null pointer, which fromUtf8 turns into an empty text, so callers
// see NULL, empty and blank alike.
QString text(sqlite3_stmt* st, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col))).trimmed();
}

// rowid is kept so that the path can be rewritten in exactly this row, without relying on CODE
// being unique.
struct RegisterRow {
    qint64 rowid = 0;
    QString code, name, path;
};

// The entries of a register's copy that name an SQLite file; a path under
// the program folder is made relative in the copy as it goes.
QList<RegisterRow> sqliteCompanies(const QString& registerCopy)
{
    // Filled completely before the first update, so the table is not changed while the select is
    // still walking it.
    QList<RegisterRow> rows;
    sqlite3* h = nullptr;
    QString failure;
    if (sqlite3_open_v2(QFile::encodeName(registerCopy).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        failure = sqliteText(h);
    } else {
        // A copy of a database in WAL mode is in WAL mode itself. Leaving that mode keeps the
        // updates below within the one file, which is hashed and kept, with no -wal file beside
        // it.
        sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "select rowid, CODE, NAME, PATH, DSNTYPE from COMPANYS order by CODE", -1, &st,
                               nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString path = text(st, 3);
                const QString kind = text(st, 4);
                // Companies on a server are schemas of its database, backed up with it.
                if (path.isEmpty() || (!kind.isEmpty() && kind.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) != 0))
                    continue;
                rows.append({sqlite3_column_int64(st, 0), text(st, 1), text(st, 2), path});
            }
        } else if (!QString::fromUtf8(sqlite3_errmsg(h)).contains(QLatin1String("no such table"))) {
            // Reached for errors other than a missing table; a register without COMPANYS simply
            // lists no companies.
            failure = sqliteText(h);
        }
        sqlite3_finalize(st);
        for (RegisterRow& r : rows) {
            // Resolving the path and shortening it again also tidies it. With the program in
            // /opt/shop, "/opt/shop/data/a.db" and "./data/a.db" both become "data/a.db", while
            // "/srv/a.db" stays as it is and is skipped below.
            const QString rel = companyRegisterPath(companyFileOf(r.path));
            if (rel == r.path)
                continue;
            if (sqlite3_prepare_v2(h, "update COMPANYS set PATH = ? where rowid = ?", -1, &st, nullptr) == SQLITE_OK) {
                const QByteArray utf8 = rel.toUtf8();
                sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(st, 2, r.rowid);
                // The row follows only when the register's copy was really changed, so the path
                // that goes into the manifest is the one the copied register holds.
                if (sqlite3_step(st) == SQLITE_DONE)
                    r.path = rel;
            }
            sqlite3_finalize(st);
        }
    }
    sqlite3_close_v2(h);
    if (!failure.isEmpty())
        throw Refusal(QStringLiteral("The company register could not be read: %1").arg(failure));
    return rows;
}

// The register's SQLite companies by their files, and the store's path it
// keeps; read only. False when the register cannot be read.
bool readRegister(const QString& file, QHash<QString, QString>* companies, QString* storePath, QString* failure)
{
    sqlite3* h = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(h, 30000);
        sqlite3_stmt* st = nullptr;
        // The table names are read first so that a table that is not there (its output stays
        // untouched) can be told from a register that cannot be read. They are compared in upper
        // case because SQLite's table names ignore case.
        const QByteArray tables = "select upper(name) from sqlite_master where type = 'table'";
        QStringList have;
        ok = sqlite3_prepare_v2(h, tables.constData(), -1, &st, nullptr) == SQLITE_OK;
        while (ok && sqlite3_step(st) == SQLITE_ROW)
            have << text(st, 0);
        sqlite3_finalize(st);
        if (ok && have.contains(QLatin1String("COMPANYS"))) {
            ok = sqlite3_prepare_v2(h, "select CODE, NAME, PATH, DSNTYPE from COMPANYS", -1, &st, nullptr) == SQLITE_OK;
            while (ok && sqlite3_step(st) == SQLITE_ROW) {
                const QString path = text(st, 2);
                const QString kind = text(st, 3);
                // The same choice as in sqliteCompanies: a blank DSNTYPE counts as SQLite, and a
                // row without a path names no file.
                if (path.isEmpty() || (!kind.isEmpty() && kind.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) != 0))
                    continue;
                const QString name = text(st, 1);
                // Keyed by the real file, so the caller can ask whether a given database belongs
                // to a company. When two rows name one file, the later row's label stays. The
                // label is "C1 (North)", or "C1" when the name is blank.
                companies->insert(canonical(companyFileOf(path)),
                                  name.isEmpty() ? text(st, 0) : QStringLiteral("%1 (%2)").arg(text(st, 0), name));
            }
            sqlite3_finalize(st);
        }
        if (ok && have.contains(kStoreRecordTable.toUpper())) {
            ok = sqlite3_prepare_v2(h, "select PATH from STOREDB", -1, &st, nullptr) == SQLITE_OK;
            if (ok && sqlite3_step(st) == SQLITE_ROW)
                *storePath = text(st, 0);
            sqlite3_finalize(st);
        }
    }
    // Read before the close, as the text lives in the handle. The outputs may be partly filled
    // when false is returned, so the caller should not use them then.
    if (!ok)
        *failure = sqliteText(h);
    sqlite3_close_v2(h);
    return ok;
}

// An existing folder is accepted and has its permissions narrowed too. Nothing is reported from
// here; a folder that could not be made shows when a file in it cannot be written.
void makeFolder(const QString& dir)
{
    QDir().mkpath(dir);
    QFile::setPermissions(dir, kOwnerOnly | QFileDevice::ExeOwner);
}

// Empty when the file cannot be opened or read to its end.
QString sha256Of(const QString& file)
{
    QFile f(file);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

// The header is 15 characters and a closing zero byte, hence the explicit length of 16: without it
// QByteArray would stop before the zero and the comparison would never match. An empty file is no
// database by this test.
bool isSqliteFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// The databases beside the store's, into companies/: the register as
// ADMIN.db, each company's database and every other SQLite database at the
// top of the program folder (the store's own vqstore.db while a company is
// run) in a folder of its own, and companies/manifest.json saying where each
// came from (its path as the register has it, relative in the program
// folder) with the SHA-256 of its copy, which the restore checks.
class KeptDatabases {
public:
    // storeCopy is empty when the store's database was not kept. It is then not entered in
    // m_byFile, so a store lying at the top of the program folder is still picked up by
    // keepTheFoldersOthers, as one database among the others. Call keepRegister before
    // keepTheFoldersOthers, and writeManifest last.
    KeptDatabases(const QString& part, const QString& storeDatabase, const QString& storeCopy, BackupResult& r)
        : m_out(QDir(part).filePath(QStringLiteral("companies"))), m_r(r)
    {
        makeFolder(m_out.path());
        if (!storeCopy.isEmpty()) {
            m_storeSha = sha256Of(storeCopy);
            m_doc.insert(QStringLiteral("store"), QJsonObject{{QStringLiteral("path"), companyRegisterPath(storeDatabase)},
                                                              {QStringLiteral("file"), QFileInfo(storeCopy).fileName()},
                                                              {QStringLiteral("sha256"), m_storeSha}});
            // The empty value marks the store's copy, which lies one level above companies/; keep
            // turns it into "store": true instead of a file name.
            m_byFile.insert(canonical(storeDatabase), QString());
        }
    }

    // The database full into a folder of its own once, entry naming the
    // copy; false when it could not be kept.
    bool keep(const QString& full, const QString& label, const QString& what, QJsonObject& entry)
    {
        const QString real = canonical(full);
        // Two register entries may name one file, or a company may point at the store's own. The
        // file is copied once and the later entries refer to that copy, with its hash.
        if (m_byFile.contains(real)) {
            const QString stored = m_byFile.value(real);
            if (stored.isEmpty())
                entry.insert(QStringLiteral("store"), true);
            else
                entry.insert(QStringLiteral("file"), stored);
            entry.insert(QStringLiteral("sha256"), stored.isEmpty() ? m_storeSha : sha256Of(m_out.filePath(stored)));
            return true;
        }
        if (!QFileInfo(full).isFile()) {
            m_r.problems << QStringLiteral("%1 has no database at %2; it was not kept.").arg(what, QDir::toNativeSeparators(full));
            return false;
        }
        // A numbered folder per database lets files of the same name stand side by side: two
        // companies that both use data.db become 1/data.db and 2/data.db.
        const QString dir = QString::number(++m_folders);
        const QString stored = dir + QLatin1Char('/') + QFileInfo(full).fileName();
        makeFolder(m_out.filePath(dir));
        try {
            copyChecked(full, m_out.filePath(stored));
        } catch (const Refusal& e) {
            QDir(m_out.filePath(dir)).removeRecursively();
            // The number is given back, so the next database uses it and the folders stay numbered
            // without gaps.
            --m_folders;
            m_r.problems << QStringLiteral("%1 (%2) was not kept: %3").arg(what, QDir::toNativeSeparators(full), e.description());
            return false;
        }
        m_byFile.insert(real, stored);
        entry.insert(QStringLiteral("file"), stored);
        entry.insert(QStringLiteral("sha256"), sha256Of(m_out.filePath(stored)));
        // backupMessage takes this text apart again by its ending, " (label)", so the form here
        // and the one there must change together.
        m_r.companies << QStringLiteral("%1 (%2)").arg(stored, label);
        return true;
    }

    // The register and the companies it lists.
    void keepRegister()
    {
        const QString reg = sys::besideProgram(kCompanyRegisterFile);
        if (!QFileInfo::exists(reg))
            return;
        try {
            // The companies are then read from this copy, not from the live register, so the list
            // in the manifest matches the register that is kept even if someone edits companies
            // meanwhile.
            copyChecked(reg, m_out.filePath(kCompanyRegisterFile));
        } catch (const Refusal& e) {
            QFile::remove(m_out.filePath(kCompanyRegisterFile));
            m_r.problems << QStringLiteral("The company register %1 was not kept: %2")
                                .arg(QDir::toNativeSeparators(reg), e.description());
            return;
        }
        m_r.companies << kCompanyRegisterFile;
        QJsonArray kept, missing;
        try {
            for (const RegisterRow& row : sqliteCompanies(m_out.filePath(kCompanyRegisterFile))) {
                const QString label = row.name.isEmpty() ? row.path : row.name;
                QJsonObject entry{{QStringLiteral("code"), row.code}, {QStringLiteral("name"), row.name},
                                  {QStringLiteral("path"), row.path}};
                // A company that was not kept still gets its entry, under "missing" and without
                // "file" or "sha256"; the reason is in the result's problems.
                if (keep(companyFileOf(row.path), label, QStringLiteral("The company %1").arg(label), entry))
                    kept.append(entry);
                else
                    missing.append(entry);
            }
        } catch (const Refusal& e) {
            // The register's copy stays although its companies could not be listed; the problem
            // tells the user, and the folder's own databases are still looked at afterwards.
            m_r.problems << e.description();
        }
        m_doc.insert(QStringLiteral("register"), kCompanyRegisterFile);
        // Taken after sqliteCompanies has rewritten paths in the copy. A hash taken right after
        // copying would not match the file that is kept.
        m_doc.insert(QStringLiteral("register_sha256"), sha256Of(m_out.filePath(kCompanyRegisterFile)));
        m_doc.insert(QStringLiteral("companies"), kept);
        m_doc.insert(QStringLiteral("missing"), missing);
    }

    // Every other SQLite database at the top of the program folder, whichever
    // one the connection file names now.
    void keepTheFoldersOthers()
    {
        QJsonArray others;
        const QDir home(sys::programFolder());
        for (const QFileInfo& fi : home.entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name)) {
            // Skips what keepRegister and the constructor have dealt with. A company in this
            // folder whose copy failed is not in m_byFile, so it is tried once more here. The
            // header test comes last because it has to open the file.
            if (fi.fileName() == kCompanyRegisterFile || m_byFile.contains(canonical(fi.filePath())) || !isSqliteFile(fi.filePath()))
                continue;
            QJsonObject entry{{QStringLiteral("path"), fi.fileName()}};
            // The label "beside the program" is what backupMessage looks for; changing it here
            // alone would make the message say that no such database was kept.
            if (keep(fi.filePath(), QStringLiteral("beside the program"),
                     QStringLiteral("The database %1").arg(QDir::toNativeSeparators(fi.filePath())), entry))
                others.append(entry);
        }
        m_doc.insert(QStringLiteral("databases"), others);
    }

    void writeManifest()
    {
        // Tells where the relative paths of the entries started from.
        m_doc.insert(QStringLiteral("folder"), QDir::cleanPath(QDir(sys::programFolder()).absolutePath()));
        QFile manifest(m_out.filePath(QStringLiteral("manifest.json")));
        // Flushed here so that a full disk shows as an error now; when the file is closed by its
        // destructor, a failed write would go unnoticed. A failure is one more problem and does
        // not end the backup.
        if (!sys::openPrivate(manifest, QIODevice::WriteOnly | QIODevice::Truncate)
            || manifest.write(QJsonDocument(m_doc).toJson()) < 0 || !manifest.flush())
            m_r.problems << QStringLiteral("The list of the companies could not be written: %1").arg(manifest.errorString());
    }

private:
    // The companies/ folder. The result next to it is a reference to the caller's own, so that
    // object must outlive this one.
    QDir m_out;
    BackupResult& m_r;
    // version 2: the store is always the store's own database, never the
    // company run; a restore reads older backups by what they hold.
    QJsonObject m_doc{{QStringLiteral("version"), 2},
                      {QStringLiteral("register"), QString()},
                      {QStringLiteral("companies"), QJsonArray()},
                      {QStringLiteral("missing"), QJsonArray()}};
    QHash<QString, QString> m_byFile;   // real path -> the copy under companies/, empty for the store's
    // Computed once in the constructor and reused for each company entry that points at the
    // store's file.
    QString m_storeSha;
    // The number of the last folder made, so the first database goes into 1.
    int m_folders = 0;
};

} // namespace

// An empty return means the store's file cannot be told, and *why then says so; why must not be
// null. company may be null; otherwise it ends up naming the running company only when that
// company is the obstacle, which is what backupDatabase builds its advice on. It is not touched
// when the register cannot be read.
QString storeDatabaseFile(const QString& connected, QString* why, QString* company)
{
    const QString reg = sys::besideProgram(kCompanyRegisterFile);
    const QString running = canonical(companyFileOf(connected));
    if (!QFileInfo::exists(reg))
        return running;
    QHash<QString, QString> companies;
    QString recorded, failure;
    if (!readRegister(reg, &companies, &recorded, &failure)) {
        *why = QStringLiteral("The company register %1 cannot be read (%2), so the store's own database cannot be "
                              "told from a company's; the store's database was not kept.")
                   .arg(QDir::toNativeSeparators(reg), failure);
        return QString();
    }
    // The connected file is no company's, so it is the store's own, and the recorded path is not
    // needed.
    if (!companies.contains(running))
        return running;
    // Set ahead of the two refusals below and cleared again once the store has been found.
    if (company)
        *company = companies.value(running);
    if (recorded.isEmpty()) {
        *why = QStringLiteral("No database was kept as the store's own: the connection file names the company %1, and "
                              "the company register records no path of the store's own database (a company Run by an "
                              "earlier release records none).")
                   .arg(companies.value(running));
        return QString();
    }
    // Checked against the companies as well: a record that leads to a company's file would
    // otherwise put that company into the backup as the store.
    const QString store = canonical(companyFileOf(recorded));
    if (companies.contains(store)) {
        *why = QStringLiteral("No database was kept as the store's own: the company register records %1 as the store's "
                              "own database, but it is the file of the company %2.")
                   .arg(QDir::toNativeSeparators(store), companies.value(store));
        return QString();
    }
    if (company)
        company->clear();
    return store;
}

// Inverse of companyFileOf for files under the program folder, so that a register still fits after
// the folder has moved. Relative and empty paths come back trimmed, and a path outside the folder
// keeps its spelling.
QString companyRegisterPath(const QString& file)
{
    const QString path = file.trimmed();
    if (path.isEmpty() || QDir::isRelativePath(path))
        return path;
    const QString home = QDir::cleanPath(QDir(sys::programFolder()).absolutePath());
    const QString clean = QDir::cleanPath(path);
    // The slash is part of the test: with /opt/shop as home, /opt/shop2/a.db must not count as
    // inside. The + 1 then drops that slash, so "/opt/shop/a.db" gives "a.db".
    if (clean.startsWith(home + QLatin1Char('/')))
        return clean.mid(home.size() + 1);
    return path;
}

// An absolute path passes through, only cleaned. A blank path names no file, so the readers of the
// register skip those before calling.
QString companyFileOf(const QString& registerPath)
{
    const QString path = registerPath.trimmed();
    return QDir::cleanPath(QDir(sys::programFolder()).absoluteFilePath(path));
}

// Files from this list that are not there are passed over by backupDatabase without being counted
// as a problem.
QStringList backupKeyFileNames()
{
    return {QStringLiteral("VQCONN.txt"), QStringLiteral("vqdbpass.txt"), QStringLiteral("vqreadpass.txt"),
            QStringLiteral("vqconsolepass.txt"), QStringLiteral("vqmailkey.txt"), QStringLiteral("vqadminkey.txt")};
}

// A relative setting is taken from the program folder, not from the current directory, which
// depends on how the program was started.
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
    // untold receives the running company's name when the store cannot be told because of it; it
    // leads to the mending advice further down.
    QString why, untold;
    const QString source = storeDatabaseFile(gDbConnection->params().database, &why, &untold);
    const QString parent = dir.trimmed().isEmpty() ? backupDirectory() : dir.trimmed();
    if (!sys::makePrivateFolder(parent))
        throw Refusal(QStringLiteral("The backup folder %1 cannot be made.").arg(QDir::toNativeSeparators(parent)));
    // The stamp counts whole seconds, so a second backup within one second finds its name taken
    // and gets "-2", the next one "-3".
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = QStringLiteral("vqstore-") + stamp;
    for (int n = 2; QFileInfo::exists(QDir(parent).filePath(name)); ++n)
        name = QStringLiteral("vqstore-%1-%2").arg(stamp).arg(n);

    // Built under a passing name, renamed once whole and checked.
    const QString part = QDir(parent).filePath(name + QStringLiteral(".part"));
    QDir().mkpath(part);
    QFile::setPermissions(part, kOwnerOnly | QFileDevice::ExeOwner);
    // Collects what was kept and what was not. Failures of single parts are caught inside the
    // block below, so one bad file does not cost the others.
    BackupResult r;
    try {
        const QString copy = source.isEmpty() ? QString() : QDir(part).filePath(QFileInfo(source).fileName());
        if (source.isEmpty()) {
            r.problems << why;
        } else if (!QFileInfo(source).isFile()) {
            r.problems << QStringLiteral("The store's database %1 does not exist; it was not kept.")
                              .arg(QDir::toNativeSeparators(source));
        } else {
            try {
                copyChecked(source, copy);
                // Set only after the copy has passed its check. Left empty, it tells KeptDatabases
                // below that there is no copy of the store to refer to.
                r.database = copy;
            } catch (const Refusal& e) {
                QFile::remove(copy);
                r.problems << QStringLiteral("The store's database was not kept: %1").arg(e.description());
            }
        }
        KeptDatabases others(part, source, r.database, r);
        others.keepRegister();
        others.keepTheFoldersOthers();
        others.writeManifest();
        for (const QString& key : backupKeyFileNames()) {
            const QString found = sys::findBesideProgram(key);
            if (!QFileInfo::exists(found))
                continue;
            const QString to = QDir(part).filePath(QFileInfo(found).fileName());
            // A copied key file whose permissions could not be narrowed is removed again, as
            // others might be able to read it.
            if (!QFile::copy(found, to) || !QFile::setPermissions(to, kOwnerOnly)) {
                QFile::remove(to);
                r.problems << QStringLiteral("The backup could not copy %1.").arg(QDir::toNativeSeparators(found));
                continue;
            }
            r.keyFiles << QFileInfo(found).fileName();
        }
        // When the register itself was unreadable, untold is empty and no advice is given: running
        // the company again is the remedy for a missing or wrong record only.
        if (source.isEmpty() && !untold.isEmpty())
            r.mend = QStringLiteral("To mend it, once: make VQCONN.txt name the store's own database, start VQ Store on "
                                    "it, then Run the company %1 again (Utilities > Company Register > Run); Run records "
                                    "where the store is, and the next backup keeps it and is complete.")
                         .arg(untold);
        // The manifest alone does not make a backup. The throw goes through the handler below,
        // which removes the folder, and the user gets the gathered problems as the message.
        if (r.database.isEmpty() && r.companies.isEmpty() && r.keyFiles.isEmpty())
            throw Refusal(r.problems.isEmpty() ? QStringLiteral("The backup kept nothing.") : r.problems.join(QLatin1Char('\n')));
        r.folder = QDir(parent).filePath(name);
        if (!QDir().rename(part, r.folder))
            throw Refusal(QStringLiteral("The backup could not be named %1.").arg(QDir::toNativeSeparators(r.folder)));
        // Until now it pointed into the .part folder, which no longer exists under that name after
        // the rename.
        if (!r.database.isEmpty())
            r.database = QDir(r.folder).filePath(QFileInfo(source).fileName());
    } catch (...) {
        // Whatever went wrong, no half-built folder stays behind, and the error goes on to the
        // caller unchanged.
        QDir(part).removeRecursively();
        throw;
    }
    return r;
}

QString backupMessage(const BackupResult& b)
{
    // The first sentence is chosen in order: mending advice, then no store copy, then complete,
    // then kept with problems. The advice comes first because the store copy is missing in that
    // case too, and the more general wording would hide it.
    const QString keys = b.keyFiles.isEmpty() ? QStringLiteral("no key files") : b.keyFiles.join(QStringLiteral(", "));
    QString text = !b.mend.isEmpty()
                       ? QStringLiteral("The backup %1 is not complete: it holds no database kept as the store's own.\n"
                                        "Kept beside it: %2.")
                             .arg(QDir::toNativeSeparators(b.folder), keys)
                   : b.database.isEmpty()
                       ? QStringLiteral("The backup %1 holds no copy of the store's database").arg(QDir::toNativeSeparators(b.folder))
                   : b.problems.isEmpty()
                       ? QStringLiteral("The database is backed up, checked and complete:\n%1").arg(QDir::toNativeSeparators(b.database))
                       : QStringLiteral("The database is backed up and checked, but the backup is not complete:\n%1")
                             .arg(QDir::toNativeSeparators(b.database));
    // The text used with mending advice has already named the key files.
    if (b.mend.isEmpty())
        text += QStringLiteral("\nwith %1 beside it.").arg(keys);
    if (!b.companies.isEmpty())
        text += QStringLiteral("\nThe company register and companies, checked too: %1.").arg(b.companies.join(QStringLiteral(", ")));
    // What could be kept is kept; what could not is named.
    if (!b.problems.isEmpty())
        text += QStringLiteral("\nNot kept:\n") + b.problems.join(QLatin1Char('\n'));
    if (!b.mend.isEmpty()) {
        // The databases beside the program are kept each as itself: the
        // store's among them, when it lies there.
        const QString tag = QStringLiteral(" (beside the program)");
        QStringList beside;
        for (const QString& c : b.companies)
            if (c.endsWith(tag)) {
                // "1/shop.db (beside the program)" gives "1/shop.db", shown as "shop.db from
                // beside the program as companies/1/shop.db".
                const QString stored = c.left(c.size() - tag.size());
                beside << QStringLiteral("%1 from beside the program as companies/%2")
                              .arg(stored.mid(stored.indexOf(QLatin1Char('/')) + 1), stored);
            }
        text += beside.isEmpty() ? QStringLiteral("\nNo database beside the program was kept: if the store's own lies "
                                                  "elsewhere (in data/, say), it was not kept at all.")
                                 : QStringLiteral("\nKept as themselves, not as the store's: %1.").arg(beside.join(QStringLiteral(", ")));
        text += QLatin1Char('\n') + b.mend;
    }
    return text + QStringLiteral(" Keep a copy on another disk.");
}

} // namespace common
