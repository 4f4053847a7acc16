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
};

// The company register's file beside the program: the companies (each one
// database) this workstation runs on.
inline const QString kCompanyRegisterFile = QStringLiteral("ADMIN.db");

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

// A consistent copy of the open SQLite database by SQLite's online backup,
// however busy other desks are, into a new folder of dir (backupDirectory()
// when blank) named by the date and time, with the key files beside it. The
// copy is checked (PRAGMA integrity_check) before it counts as written. The
// company register goes with it as companies/ADMIN.db, and each company's
// database and every other SQLite database at the top of the program folder
// (the store's own while a company is run) into a folder of its own,
// companies/1/, 2/, ..., each copied and checked the same way;
// companies/manifest.json names the program folder, the store's path and
// each database's path with the SHA-256 of its copy. A database
// that cannot be kept (a company whose file is missing) is named in
// problems and the rest is kept. Raises a Refusal, and leaves no
// half-written backup, when nothing can be kept; on PostgreSQL the refusal
// says how the server's database is backed up.
BackupResult backupDatabase(const QString& dir = QString());

} // namespace common
