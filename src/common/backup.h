#pragma once
// Backups of the store's database, taken while the program runs.
#include <QString>
#include <QStringList>

namespace common {

struct BackupResult {
    QString folder;         // the backup's own folder, named by date and time
    QString database;       // the database file in it
    QStringList keyFiles;   // the program folder's key files copied beside it
    QStringList companies;  // the company register and the companies' databases, in companies/
    QStringList problems;   // what could not be kept (the rest is kept); empty when whole
    QString mend;           // the one step after which the next backup is complete, when there is one
};

// The company register's file beside the program: the companies (each one
// database) this workstation runs on.
inline const QString kCompanyRegisterFile = QStringLiteral("ADMIN.db");

// The register's table that keeps the store's own database file (column
// PATH, one row), so that a backup finds the store while the connection
// file names a company.
inline const QString kStoreRecordTable = QStringLiteral("STOREDB");

// The store's own SQLite database: connected (the file the connection file
// names) when it is no company of the register, else the file the register
// keeps as the store's. Empty, with why saying so, when it cannot be told;
// a company's file is never the answer.
// company: the company run, when it is the register that cannot say which
// file is the store's (the step that mends it names it).
QString storeDatabaseFile(const QString& connected, QString* why, QString* company = nullptr);

// The register's form of a company's database file: relative to the
// program folder when it lies in it (so that a store moved or restored
// elsewhere opens its own files), else the path as given.
QString companyRegisterPath(const QString& file);
// The file a register path names: a relative one is in the program folder.
QString companyFileOf(const QString& registerPath);

// The key files of the program folder that a backup keeps beside the
// database: without them a restored store cannot read its mail password,
// open the administrator lock or reach its server.
QStringList backupKeyFileNames();

// Where a backup goes: the "BAckup Directory" setting (sybakdir) when set,
// relative to the program folder, else the folder "backups" in it.
QString backupDirectory();

// A consistent copy of the store's own SQLite database (storeDatabaseFile of
// the open one) by SQLite's online backup,
// however busy other desks are, into a new folder of dir (backupDirectory()
// when blank) named by the date and time, with the key files beside it. The
// copy is checked (PRAGMA integrity_check) before it counts as written. The
// company register goes with it as companies/ADMIN.db, and each company's
// database (the one run now among them) and every other SQLite database at
// the top of the program folder into a folder of its own,
// companies/1/, 2/, ..., each copied and checked the same way;
// companies/manifest.json names the program folder, the store's path and
// each database's path with the SHA-256 of its copy. A database
// that cannot be kept (a company whose file is missing, a store that cannot
// be found) is named in problems and the rest is kept. Raises a Refusal, and leaves no
// half-written backup, when nothing can be kept; on PostgreSQL the refusal
// says how the server's database is backed up.
BackupResult backupDatabase(const QString& dir = QString());

// What a backup holds and what it does not, for the manager who took it:
// the store's copy, the key files, the register and companies, what was not
// kept and the step that mends it.
QString backupMessage(const BackupResult& b);

} // namespace common
