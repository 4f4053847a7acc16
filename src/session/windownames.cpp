/*
 * Adds the factories of a window table to the forms registry, the first row of a key winning.
 */
#include "session/windownames.h"

#include "platform/ui/Registry.h"

#include <QSet>
#include <QString>

namespace session {

void registerWindows(const QList<WindowName>& rows)
{
    QSet<QString> done;
    for (const WindowName& w : rows) {
        const QString key = QString::fromLatin1(w.key);
        // Compared in lower case, so "frmA" and "FRMA" are one key.
        if (done.contains(key.toLower()))
            continue;
        done.insert(key.toLower());
        ui::formRegistry().add(key, w.make);
    }
}

} // namespace session
