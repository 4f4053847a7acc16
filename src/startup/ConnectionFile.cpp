/*
 * Finds, reads and replaces the one-line text file that says which database to open. Reading runs
 * from the path lookup through the whole file's bytes to the split fields, with nothing cached
 * between calls. Failures to read or write are thrown as vb::Error.
 */
#include "startup/ConnectionFile.h"

#include "common/text.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace first {

namespace {
constexpr long kFileNotFound = 53;
constexpr long kFileIoError = 75;
const QString kSep = QStringLiteral("||");
} // namespace

QString connectionFilePath()
{
    return sys::findBesideProgram(kConnectionFileName);
}

bool connectionFileExists()
{
    // A folder of this name counts as no file.
    return QFileInfo(connectionFilePath()).isFile();
}

ConnectionFileFields parseConnectionText(const QString& text)
{
    ConnectionFileFields f;
    f.connection = common::getTokenBy(1, text, kSep);
    // Trimming also removes the line end when the kind is the last field: "...||sqlite\r\n" gives
    // "SQLITE", which connectDatabase matches exactly.
    f.kind = common::getTokenBy(2, text, kSep).trimmed().toUpper();
    return f;
}

ConnectionFileFields readConnectionFile()
{
    const QString path = connectionFilePath();
    QFile file(path);
    if (!file.exists())
        throw vb::Error(kFileNotFound, QStringLiteral("The connection file %1 was not found").arg(path),
                        QStringLiteral("readConnectionFile"));
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(kFileIoError,
                        QStringLiteral("The connection file %1 cannot be read: %2").arg(path, file.errorString()),
                        QStringLiteral("readConnectionFile"));
    return parseConnectionText(QString::fromLocal8Bit(file.readAll()));
}

void writeConnectionFile(const QString& path, const QString& line)
{
    // Written to a temporary file and renamed, so a failed write never leaves
    // a half-written connection file behind.
    QSaveFile file(path);
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toLocal8Bit();
    // Only commit() replaces the old file, and it is reached only after a full write; an earlier
    // failure leaves the old settings in place.
    if (!sys::openPrivate(file, QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw vb::Error(kFileIoError,
                        QStringLiteral("The connection settings could not be saved to %1: %2").arg(path, file.errorString()),
                        QStringLiteral("writeConnectionFile"));
}

} // namespace first
