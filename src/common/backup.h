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
};

// The company register's file beside the program: the companies (each one
// database) this workstation runs on.
inline const QString kCompanyRegisterFile = QStringLiteral("ADMIN.db");

// The company register and the SQLite databases of the companies it lists
// that exist, other than the store's own database (one absolute path each).
QStringList companyDatabaseFiles(const QString& storeDatabase);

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
// company register and each company's database go with it, into the
// backup's folder companies/, each copied and checked the same way.
// Raises a Refusal, and leaves no half-written backup, when it cannot; on
// PostgreSQL the refusal says how the server's database is backed up.
BackupResult backupDatabase(const QString& dir = QString());

} // namespace common
