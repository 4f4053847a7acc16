#include "prints/laid/PrintRoutes.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "prints/laid/LaidData.h"
#include "reports/DocPrintOpeners.h"

namespace laidprints {

namespace {

// The layout row's Windows-print switch: 1 on, 0 off, -1 no row.
int winPrint(const QString& layoutCode)
{
    if (layoutCode.isEmpty() || !gDbConnection)
        return -1;
    const QVariant v = gDbConnection->scalar(QStringLiteral("select isWinPrint from storepageset where code = ?"),
                                             {layoutCode});
    if (!v.isValid())
        return -1;
    return common::toDouble(v) == 1 ? 1 : 0;
}

// A document without a layout row goes to the laid-out print when that
// print makes its own row from the defaults (goods receipts do).
void route(const reports::DocPrintRequest& r, const QString& layoutCode, const char* opener, bool rowMadeByPrint)
{
    const int win = winPrint(layoutCode);
    if ((win == 1 || (win == -1 && rowMadeByPrint)) && reports::openDocPrint(QString::fromLatin1(opener), r))
        return;
    if (win == -1)
        ui::dialogs().msgBox(QStringLiteral("Please first set the Bill Settings"));
    else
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
            const QString tc = req.tc.trimmed().toUpper();
            // The store and patient issue print sends the kinds that the
            // issue and receipt print knows there, the rest to the job-work print.
            if (kind == PrintKind::JobWork && !layoutCodeFor(PrintKind::IssueReceipt, tc).isEmpty()) {
                route(req, layoutCodeFor(PrintKind::IssueReceipt, tc), "first.printIssueReceiptCrystal", false);
                return;
            }
            const QString code = layoutCodeFor(kind, tc);
            route(req, code.isEmpty() ? tc : code, opener, false);
        });
    }
    // Goods receipts and purchase returns awaiting approval.
    if (!reports::hasDocPrintOpener(QStringLiteral("first.printGrnDocument")))
        reports::registerDocPrintOpener(QStringLiteral("first.printGrnDocument"), [](const reports::DocPrintRequest& req) {
            const QString tc = req.tc.trimmed().toUpper();
            route(req, tc == QLatin1String("PR") ? QStringLiteral("PR") : QStringLiteral("DO"), "first.printGrnCrystal",
                  true);
        });
}

} // namespace laidprints
