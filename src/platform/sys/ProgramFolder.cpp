#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sys {

QString programFolder()
{
    const QByteArray home = qgetenv("VQSTORE_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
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

} // namespace sys
