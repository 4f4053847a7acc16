/*
 * Builds a new PDF path from the stem, the time, the process id and a counter, and moves to the
 * next count while a file of that name exists.
 */
#include "prints/pdf/outputname.h"

#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace pdf {

QString uniqueOutputPath(const QString& stem)
{
    // Lives as long as the process, so two calls within one millisecond still differ.
    static int count = 0;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (;;) {
        const QString path = sys::besideOutputs(QStringLiteral("%1-%2-%3-%4.pdf")
                                                    .arg(stem, stamp)
                                                    .arg(QCoreApplication::applicationPid())
                                                    .arg(++count));
        if (!QFileInfo::exists(path))
            return path;
    }
}

}  // namespace pdf
