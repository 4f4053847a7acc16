#include "common/unfinishedrestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// Whether a path the journal names lies outside the folder (its real path,
// as the restore names it), by its name or through a link on its way: such
// a restore is settled with --full-paths.
bool outsideFolder(const QString& folder, const QString& path)
{
    const QString top = QDir::cleanPath(folder);
    if (!QDir::cleanPath(path).startsWith(top + QLatin1Char('/')))
        return true;
    // The deepest part of the path that is there, as the system resolves it.
    QString there = QDir::cleanPath(path), rest;
    while (!there.isEmpty() && !QFileInfo::exists(there) && !QFileInfo(there).isSymLink()) {
        rest = QLatin1Char('/') + QFileInfo(there).fileName() + rest;
        there = QFileInfo(there).path();
    }
    const QString real = QFileInfo(there).canonicalFilePath();
    return real.isEmpty() || !(real + rest).startsWith(top + QLatin1Char('/'));
}

bool namesOutside(const QString& folder, const QJsonObject& journal)
{
    for (const QJsonValue& v : journal.value(QStringLiteral("files")).toArray()) {
        const QJsonObject e = v.toObject();
        for (const char* key : {"dest", "staged", "before"})
            if (const QString p = e.value(QLatin1String(key)).toString(); !p.isEmpty() && outsideFolder(folder, p))
                return true;
    }
    for (const QJsonValue& v : journal.value(QStringLiteral("dirs")).toArray()) {
        const QString d = QDir::cleanPath(v.toString());
        // The folder and those above it are made for it.
        if (!d.isEmpty() && d != QDir::cleanPath(folder) && !QDir::cleanPath(folder).startsWith(d + QLatin1Char('/'))
            && outsideFolder(folder, d))
            return true;
    }
    return false;
}

// The bytes of a plain file of at most a megabyte (through a link): never a
// device or a pipe, which could hold the start.
QByteArray plainFileBytes(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        QFile f;
        if (f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            bytes = f.read(1 << 20);
    }
    ::close(fd);
    return bytes;
}

} // namespace

QString restoreJournalPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("restore.journal"));
}

QString unfinishedRestoreNotice(const QString& folder)
{
    const QString journal = restoreJournalPath(folder);
    if (!QFileInfo(journal).exists() && !QFileInfo(journal).isSymLink())
        return QString();
    // An unreadable journal is still an unfinished restore: only what it
    // names is left out.
    QString backup, begun;
    bool outside = false;
    const bool linked = QFileInfo(journal).isSymLink();
    const QJsonObject j = QJsonDocument::fromJson(plainFileBytes(journal)).object();
    // What a link leads to is not the restore's journal: it only tells
    // whether the command that settles it, once the journal is put back,
    // needs --full-paths.
    if (!linked) {
        backup = j.value(QStringLiteral("backup")).toString();
        begun = j.value(QStringLiteral("begun")).toString();
    }
    outside = namesOutside(QFileInfo(folder).canonicalFilePath(), j);
    const QString shown = QDir::toNativeSeparators(folder);
    QString what = QStringLiteral("a restore into %1").arg(shown);
    if (!backup.isEmpty())
        what += QStringLiteral(" of the backup %1").arg(QDir::toNativeSeparators(backup));
    if (!begun.isEmpty())
        what += QStringLiteral(", begun %1,").arg(begun);
    return QStringLiteral("VQ Store cannot start: %1 was stopped before it finished (%2 is there), so the databases "
                          "of the folder may be of different days. Run scripts/restore -f %3%4: it finishes that "
                          "restore or puts back everything it changed, and says which. Then start VQ Store again.")
        .arg(what, QDir::toNativeSeparators(journal), shown,
             // It put back files outside the folder: only so is it settled there.
             outside ? QStringLiteral(" --full-paths") : QString());
}

} // namespace common
