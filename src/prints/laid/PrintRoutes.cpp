#include "prints/laid/PrintRoutes.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "prints/laid/LaidData.h"
#include "reports/DocPrintOpeners.h"

namespace laidprints {

namespace {

// Whether the document kind's layout row asks for the laid-out print.
bool winPrint(const QString& layoutCode)
{
    if (layoutCode.isEmpty() || !gDbConnection)
        return false;
    const QVariant v = gDbConnection->scalar(QStringLiteral("select isWinPrint from storepageset where code = ?"),
                                             {layoutCode});
    return common::toDouble(v) == 1;
}

void route(const reports::DocPrintRequest& r, PrintKind kind, const char* opener)
{
    const QString tc = r.tc.trimmed().toUpper();
    QString code = layoutCodeFor(kind, tc);
    if (code.isEmpty())
        code = tc;
    if (winPrint(code) && reports::openDocPrint(QString::fromLatin1(opener), r))
        return;
    ui::dialogs().msgBox(QStringLiteral("The text print of this document is not available in this version"));
}

} // namespace

void registerPrintRoutes()
{
    // The document prints hand a document to its laid-out print when its
    // layout asks for a Windows print; the text prints of these documents
    // register the same names when they come and take over.
    const struct {
        const char* name;
        PrintKind kind;
        const char* opener;
    } routes[] = {
        {"first.printStoreIssueDocument", PrintKind::IssueReceipt, "first.printIssueReceiptCrystal"},
        {"first.printIssueDocument", PrintKind::JobWork, "first.printJobWorkCrystal"},
        {"first.printIndentDocument", PrintKind::Indent, "first.printIndentCrystal"},
    };
    for (const auto& r : routes) {
        const QString name = QString::fromLatin1(r.name);
        if (reports::hasDocPrintOpener(name))
            continue;
        const PrintKind kind = r.kind;
        const char* opener = r.opener;
        reports::registerDocPrintOpener(name, [kind, opener](const reports::DocPrintRequest& req) {
            route(req, kind, opener);
        });
    }
}

} // namespace laidprints
