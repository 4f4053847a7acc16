#include "common/unfinishedrestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace common {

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
    QFile f(journal);
    if (f.open(QIODevice::ReadOnly)) {
        const QJsonObject j = QJsonDocument::fromJson(f.read(1 << 20)).object();
        backup = j.value(QStringLiteral("backup")).toString();
        begun = j.value(QStringLiteral("begun")).toString();
    }
    const QString shown = QDir::toNativeSeparators(folder);
    QString what = QStringLiteral("a restore into %1").arg(shown);
    if (!backup.isEmpty())
        what += QStringLiteral(" of the backup %1").arg(QDir::toNativeSeparators(backup));
    if (!begun.isEmpty())
        what += QStringLiteral(", begun %1,").arg(begun);
    return QStringLiteral("VQ Store cannot start: %1 was stopped before it finished (%2 is there), so the databases "
                          "of the folder may be of different days. Run scripts/restore -f %3: it finishes that "
                          "restore or puts back everything it changed, and says which. Then start VQ Store again.")
        .arg(what, QDir::toNativeSeparators(journal), shown);
}

} // namespace common
