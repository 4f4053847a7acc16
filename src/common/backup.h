#pragma once
// Backups of the store's database, taken while the program runs.
#include <QString>
#include <QStringList>

namespace common {

struct BackupResult {
    QString folder;         // the backup's own folder, named by date and time
    QString database;       // the database file in it
    QStringList keyFiles;   // the program folder's key files copied beside it
};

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
// copy is checked (PRAGMA integrity_check) before it counts as written.
// Raises a Refusal, and leaves no half-written backup, when it cannot; on
// PostgreSQL the refusal says how the server's database is backed up.
BackupResult backupDatabase(const QString& dir = QString());

} // namespace common
