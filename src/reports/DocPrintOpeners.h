#pragma once

#include <QString>

#include <functional>

namespace reports {

// One document handed to a print: the text prints hand a document over to
// its laid-out print by name when the document's layout asks for a
// Windows print, and the document forms reach the prints the same way.
struct DocPrintRequest {
    QString docNo;
    QString tc;
    bool preview = true;
    QString copyCaption{};
    int format = 0;
    // Sale bills: the bill type that picks the print ("S", "D", "W"; blank:
    // the setting).
    QString billType{};
};

using DocPrintOpener = std::function<void(const DocPrintRequest&)>;

// Later registrations of a name replace earlier ones.
void registerDocPrintOpener(const QString& name, DocPrintOpener opener);

bool hasDocPrintOpener(const QString& name);

// Runs the opener of the name; false when none is registered, so the caller
// can tell the user the print is not available.
bool openDocPrint(const QString& name, const DocPrintRequest& request);

} // namespace reports
