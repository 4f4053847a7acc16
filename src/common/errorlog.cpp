/*
 * Turns a caught error into one line of a log file that only its owner can read. A catch site
 * hands the error to logCaughtError, which parks it in a single slot; writeErrorLog copies it from
 * there, has errorLogLine format it, appends the line through openPrivateLog and empties the slot.
 * A second error parked before the first is written replaces it. When logging is off and the write
 * is not forced, the slot is left as it was, so the error stays pending.
 */
#include "common/errorlog.h"

#include "common/globals.h"
#include "common/secrets.h"
#include "common/settings.h"
#include "common/utility.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Notices.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>

namespace common {

namespace {
std::optional<vb::Error> g_pending;

QString errorLogPath()
{
    // Looked up again for every entry, so a path set later takes effect with the next write.
    return gErrorLogFile.isEmpty() ? sys::besideProgram(QStringLiteral("Error.txt")) : gErrorLogFile;
}

bool loggingOn()
{
    // Before the settings are loaded the switch is not asked at all: only forced entries get
    // through then.
    if (gSettings.isEmpty())
        return false;
    try {
        return isYes(getTuningValue(QStringLiteral("syenablelog"), QStringLiteral("Y")));
    } catch (const vb::Error&) {
        // The setting could not be read: log rather than lose the entry.
        return true;
    }
}
} // namespace

bool openPrivateLog(QFile& file, QIODevice::OpenMode extra)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The mode goes into the open call itself, so a new file never exists with wider rights, not
    // even for a moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | extra, ownerOnly))
        return false;
    const QFileDevice::Permissions others = QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    // The mode given to open counts only for a file it creates; an older file with wider rights is
    // narrowed here. The mask leaves out the ReadUser family, because permissions() may report
    // those flags for a correctly set file too.
    if (file.permissions() & others)
        file.setPermissions(ownerOnly);
    return true;
}

void setPendingError(const vb::Error& e)
{
    g_pending = e;
}

std::optional<vb::Error> pendingError()
{
    return g_pending;
}

void clearPendingError()
{
    g_pending.reset();
}

QString errorLogLine(const std::optional<vb::Error>& e, int level, const QString& text)
{
    const QString source = e ? e->source() : QString();
    const QString number = QString::number(e ? e->number() : 0);
    QString description = e ? e->description() : QString();
    // simplified() folds line breaks and runs of blanks in the detail into single spaces. It is
    // joined on before scrubSecrets runs below, so the detail is scrubbed as well.
    if (e && !e->detail().isEmpty())
        description += QStringLiteral(" (the server said: %1)").arg(e->detail().simplified());
    const QString line = QString::number(e ? e->line() : 0);
    // With error 5 from "common", user USER1 and level 1 the part after the time reads "USER1
    // 1:common | 5 | Bad value |test 0 | ". Without an error the source and description are empty
    // and both numbers are 0.
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1String(" : ")
           + gUserName + QLatin1Char(' ') + QString::number(level) + QLatin1Char(':') + source
           + QLatin1String(" | ") + number + QLatin1String(" | ") + scrubSecrets(description)
           + QLatin1String(" |test ") + line + QLatin1String(" | ") + scrubSecrets(text);
}

void writeErrorLog(QObject* /*control*/, int level, const QString& text, bool force)
{
    if (!force && !loggingOn())
        return;
    // A copy, because the slot is emptied before the failure message below is built from the same
    // error.
    const std::optional<vb::Error> e = g_pending;
    const QString entry = errorLogLine(e, level, text) + QLatin1String("\r\n");
    QFile f(errorLogPath());
    bool ok = openPrivateLog(f);
    if (ok) {
        QStringEncoder enc("windows-1252");
        const QByteArray bytes = enc.encode(entry);
        // Compared in encoded bytes, not in characters of the entry; a failed write returns -1 and
        // so differs too.
        ok = f.write(bytes) == bytes.size();
        f.close();
    }
    // Emptied after a failed write as well, so that an old error is not attached to a later entry.
    g_pending.reset();
    if (!ok) {
        ui::notice(QStringLiteral("Error while writing to logfile [") + QString::number(int(f.error()))
                                 + QLatin1String("] ") + f.errorString() + QLatin1Char(':')
                                 + (e ? e->source() : QString()) + QLatin1String(" | ")
                                 + QString::number(e ? e->number() : 0) + QLatin1String(" | ")
                                 + (e ? scrubSecrets(e->description()) : QString()) + QLatin1String(" | ")
                                 + scrubSecrets(text), ui::NoticeKind::Error);
    }
}

void logCaughtError(const vb::Error& e, int level, const QString& text, bool force)
{
    // Must come first: writeErrorLog takes the error from the slot, not from an argument.
    setPendingError(e);
    writeErrorLog(nullptr, level, text, force);
}

} // namespace common
