#pragma once
#include <QFileDevice>
#include <QString>

namespace sys {
// The folder "beside the program": VQSTORE_HOME when set, else the user's
// data folder of the program ($XDG_DATA_HOME/vqstore), never inside a build
// tree. Connection file, database, keys, logs and outputs live here.
QString programFolder();
// Moves a store from the folder an older version used by default (build/home
// beside the executable's folder) into the program folder, once: only while
// the program folder holds no store of its own. Entries are renamed, or copied
// where a rename cannot cross file systems (the originals then stay); an
// SQLite path of the connection file that pointed into the old folder is
// pointed at the new one. Returns what it did for the user, or an empty text.
QString adoptOldProgramFolder(const QString& oldFolder);
// programFolder() joined with a file name.
QString besideProgram(const QString& fileName);
// Finds a file in the program folder without regard to the case of its name;
// returns the path of the existing file, or the path with the given name.
QString findBesideProgram(const QString& fileName);
// Where outputs the user opens or mails go (Report.pdf): the program folder
// when it can be written, else the user's own data folder of the program.
QString outputFolder();
// outputFolder() joined with a file name.
QString besideOutputs(const QString& fileName);

// The store's files are their owner's alone: every file the program writes
// is 0600, every folder 0700, whatever the umask.
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateFile | QFileDevice::ExeOwner;
// Opens f (a QFile or a QSaveFile) and makes it 0600, an existing file too.
bool openPrivate(QFileDevice& f, QIODevice::OpenMode mode);
// Makes the folder (and the missing ones above it), 0700; an existing one
// is left as it is.
bool makePrivateFolder(const QString& path);
// Makes a file written by a library (a PDF writer) 0600.
void makePrivate(const QString& path);
// The folder 0700 and the store's files in it 0600 (connection file,
// database with its WAL and SHM, keys, logs, outputs) and backups/ 0700 with
// all it holds: an existing store tightened at start. wholeTree tightens
// everything all the way down (a moved store, all of it the store's).
void tightenFolder(const QString& folder, bool wholeTree = false);
// What the process itself creates from now on (SQLite's WAL and SHM, the
// temporary files of libraries) is its owner's alone: umask 077.
void keepNewFilesPrivate();
}
