/*
 * Decides which folder holds the store's files, moves an old store into it and sets owner-only
 * modes. The other path functions build on programFolder(), which is worked out again at each
 * call. adoptOldProgramFolder moves the entries first, then rewrites the connection file's paths,
 * then tightens the whole tree.
 */
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QStandardPaths>

#include <sys/stat.h>

namespace sys {

// A relative VQSTORE_HOME is resolved against the current directory at the time of the call. The
// folder is not made here.
QString programFolder()
{
    const QByteArray home = qgetenv("VQSTORE_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("vqstore"));
}

namespace {

// A store: its connection file or a database file.
bool holdsStore(const QString& folder)
{
    // A folder that does not exist lists no entries and so holds no store.
    const QDir dir(folder);
    for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden))
        if (e.compare(QLatin1String("VQCONN.txt"), Qt::CaseInsensitive) == 0 || e.endsWith(QLatin1String(".db")))
            return true;
    return false;
}

// Tries a rename first; when that fails, a file is copied and a folder is remade at the target,
// its entries moved one by one the same way. copied is set but not cleared here, so one flag
// serves a whole run of calls.
bool moveEntry(const QString& from, const QString& to, bool& copied)
{
    if (QDir().rename(from, to))
        return true;
    if (!QFileInfo(from).isDir()) {
        copied = true;
        return QFile::copy(from, to);
    }
    if (!QDir().mkpath(to))
        return false;
    copied = true;
    const QDir dir(from);
    for (const QString& e : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!moveEntry(dir.filePath(e), QDir(to).filePath(e), copied))
            return false;
    return true;
}

} // namespace

QString adoptOldProgramFolder(const QString& oldFolder)
{
    const QString from = QDir(oldFolder).absolutePath();
    const QString to = programFolder();
    // Once a store has moved, holdsStore(to) is true and a later call ends here without touching
    // anything.
    if (from == QDir(to).absolutePath() || !holdsStore(from) || holdsStore(to))
        return QString();
    if (!makePrivateFolder(to))
        return QStringLiteral("The store in %1 could not be moved: the folder %2 cannot be made.")
            .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
    bool copied = false;
    const QDir src(from);
    // The list is read in full before the loop, so renaming entries out of src does not disturb
    // it.
    for (const QString& e : src.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(e);
        // An entry the program folder already has wins; the old one stays where it was.
        if (QFileInfo::exists(target))
            continue;
        if (!moveEntry(src.filePath(e), target, copied))
            return QStringLiteral("The store in %1 could not be moved whole to %2 (%3 failed); the files left in %1 "
                                  "are untouched.")
                .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), e);
    }
    // The connection form writes the database's full path.
    for (const QString& e : QDir(to).entryList(QDir::Files | QDir::Hidden)) {
        if (e.compare(QLatin1String("VQCONN.txt"), Qt::CaseInsensitive) != 0)
            continue;
        QFile f(QDir(to).filePath(e));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray text = f.readAll();
        f.close();
        // The slash at the end keeps the match to whole folder names: with /a/home as the old
        // folder, /a/home/x.db is rewritten but /a/home2/x.db is not.
        const QByteArray fixed = QByteArray(text).replace((from + QLatin1Char('/')).toLocal8Bit(),
                                                          (QDir(to).absolutePath() + QLatin1Char('/')).toLocal8Bit());
        if (fixed != text && f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(fixed);
    }
    // The moved database, its WAL and SHM and the keys were the old folder's
    // modes (often readable by all): they are the owner's alone here.
    tightenFolder(to, true);
    return QStringLiteral("The store kept in %1 (inside the build folder, where deleting the build would delete it) "
                          "has moved to %2, where VQ Store keeps its data from now on.%3")
        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
             copied ? QStringLiteral(" The originals stay in the old folder.") : QString());
}

QString besideProgram(const QString& fileName)
{
    return QDir(programFolder()).filePath(fileName);
}

QString findBesideProgram(const QString& fileName)
{
    QDir dir(programFolder());
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return dir.filePath(fileName);
}

QString outputFolder()
{
    const QString folder = programFolder();
    // A folder not made yet does not count as writable either, so outputs then go to the user's
    // data folder.
    if (QFileInfo(folder).isWritable())
        return folder;
    // An install folder the user may not write to.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (own.isEmpty() || !QDir().mkpath(own))
        return folder;
    return own;
}

QString besideOutputs(const QString& fileName)
{
    return QDir(outputFolder()).filePath(fileName);
}

bool openPrivate(QFileDevice& f, QIODevice::OpenMode mode)
{
    if (!f.open(mode))
        return false;
    // The modes are set before the caller gets to write, so its content does not go in under wider
    // ones.
    if (!f.setPermissions(kPrivateFile)) {
        f.close();
        return false;
    }
    return true;
}

bool makePrivateFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;   // a folder the user named keeps its modes
    if (!QDir().mkpath(path))
        return false;
    // Only the last folder gets these modes; parents made on the way get what the umask leaves,
    // 0700 once keepNewFilesPrivate has run.
    return QFile::setPermissions(path, kPrivateFolder);
}

void makePrivate(const QString& path)
{
    QFile::setPermissions(path, kPrivateFile);
}

namespace {

void tightenEntry(const QFileInfo& e)
{
    if (e.isSymLink())
        return;   // a link's target is not the store's to change
    // A file of 0644 becomes 0600 and one of 0755 becomes 0700, as the owner's execute bit is
    // kept.
    if (e.isDir())
        QFile::setPermissions(e.filePath(), kPrivateFolder);
    else
        QFile::setPermissions(e.filePath(), kPrivateFile | (e.permissions() & QFileDevice::ExeOwner));
}

void tightenTree(const QString& folder)
{
    QFile::setPermissions(folder, kPrivateFolder);
    // Without FollowSymlinks the walk does not enter linked folders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tightenEntry(QFileInfo(it.next()));
}

}  // namespace

void tightenFolder(const QString& folder, bool wholeTree)
{
    if (!QFileInfo(folder).isDir())
        return;
    if (wholeTree) {
        tightenTree(folder);
        return;
    }
    // The store's own files only: a program folder may be a folder the user
    // keeps other things in (VQSTORE_HOME).
    QFile::setPermissions(folder, kPrivateFolder);
    const QStringList store = {QStringLiteral("VQCONN.txt"), QStringLiteral("*.db"), QStringLiteral("*.db-wal"),
                               QStringLiteral("*.db-shm"), QStringLiteral("*.db-journal"), QStringLiteral("*.db-vqcheck"), QStringLiteral("*.db.*"),
                               QStringLiteral("vq*.txt"), QStringLiteral("query.txt"), QStringLiteral("Error.txt"),
                               QStringLiteral("report.*"), QStringLiteral("copyReport.txt"), QStringLiteral("*.prn"),
                               QStringLiteral("*.pdf"), QStringLiteral("key.txt")};
    const QDir dir(folder);
    // These name filters ignore case, so error.txt matches as well; QDir::Files leaves subfolders
    // out.
    for (const QFileInfo& e : dir.entryInfoList(store, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        tightenEntry(e);
    const QString backups = dir.filePath(QStringLiteral("backups"));
    // isDir() follows links, so a link named backups is ruled out separately: tightenTree would
    // change its target's modes.
    if (QFileInfo(backups).isDir() && !QFileInfo(backups).isSymLink())
        tightenTree(backups);
}

// The umask holds for the whole process: a file asked for as 0666 comes out 0600. Existing files
// keep their modes.
void keepNewFilesPrivate()
{
    ::umask(077);
}

} // namespace sys
