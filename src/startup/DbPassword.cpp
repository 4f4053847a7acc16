/*
 * Takes both database passwords from one source, the environment or else the file, and never mixes
 * the two. Both values go through registerSecret before the caller gets them. A file that is
 * refused or unreadable ends in vb::Error instead.
 */
#include "startup/DbPassword.h"

#include "common/secrets.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>

namespace first {

DbPasswords loadDbPasswords()
{
    DbPasswords p;
    // One variable is enough to choose the environment: with only VQSTORE_DB_PASSWORD_OLD set,
    // current is empty and the file is not looked at.
    if (qEnvironmentVariableIsSet("VQSTORE_DB_PASSWORD") || qEnvironmentVariableIsSet("VQSTORE_DB_PASSWORD_OLD")) {
        p.current = qEnvironmentVariable("VQSTORE_DB_PASSWORD");
        p.previous = qEnvironmentVariable("VQSTORE_DB_PASSWORD_OLD");
    } else {
        const QString path = sys::findBesideProgram(kPasswordFileName);
        QFile file(path);
        if (file.exists()) {
            const QFileDevice::Permissions perms = file.permissions();
            // Tested before opening, so mode 640 is refused with nothing read.
            if (perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
                throw vb::Error(1122,
                                QStringLiteral("The password file %1 can be read by other users and is not used. "
                                               "Allow only its owner to read it (chmod 600 %1).")
                                    .arg(path),
                                QStringLiteral("loadDbPasswords"));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                throw vb::Error(75, QStringLiteral("The password file %1 cannot be read: %2").arg(path, file.errorString()),
                                QStringLiteral("loadDbPasswords"));
            const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
            // A one-line file gives an empty previous. Blanks are kept, as they count as part of
            // the password.
            auto line = [&lines](int i) {
                QString s = i < lines.size() ? lines.at(i) : QString();
                if (s.endsWith(QLatin1Char('\r')))
                    s.chop(1);
                return s;
            };
            p.current = line(0);
            p.previous = line(1);
        }
    }
    common::registerSecret(p.current);
    common::registerSecret(p.previous);
    return p;
}

} // namespace first
