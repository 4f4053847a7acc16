/*
 * Keeps one process-wide table of print handlers under lowercased names, so registering, probing
 * and opening a print all match without regard to case.
 */
#include "reports/DocPrintOpeners.h"

#include <QHash>

namespace reports {

namespace {

QHash<QString, DocPrintOpener>& openers()
{
    static QHash<QString, DocPrintOpener> table;
    return table;
}

} // namespace

void registerDocPrintOpener(const QString& name, DocPrintOpener opener)
{
    openers().insert(name.toLower(), std::move(opener));
}

bool hasDocPrintOpener(const QString& name)
{
    return openers().contains(name.toLower());
}

bool openDocPrint(const QString& name, const DocPrintRequest& request)
{
    const auto it = openers().constFind(name.toLower());
    // An entry holding an empty function is refused too, since calling it would throw.
    if (it == openers().constEnd() || !*it)
        return false;
    (*it)(request);
    return true;
}

} // namespace reports
