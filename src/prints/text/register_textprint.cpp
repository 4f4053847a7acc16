/*
 * Ties document prints to the names they are opened by. The openers made here run inside
 * guardedPrint and take the document number, the preview flag and tc from the request. Where a
 * document has two layouts the user is asked first, and nothing prints without an answer.
 */
#include "prints/text/register_textprint.h"

#include "prints/text/frmprnbill.h"
#include "prints/text/indentprint.h"
#include "prints/text/issueprint.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/DocPrintOpeners.h"

#include <functional>

namespace textprint {

reports::DocPrintOpener guardedPrint(std::function<void(const reports::DocPrintRequest&)> print)
{
    // The lambda keeps its own copy of print, so the opener stays usable after this call returns.
    // Just vb::Error is caught; another exception passes on to whoever called the opener.
    return [print](const reports::DocPrintRequest& r) {
        try {
            print(r);
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(QStringLiteral("The print failed: ") + e.description());
        }
    };
}

void registerTextPrints()
{
    registerReportWindow();
    registerFormatChooser();
    registerReturnPrints();
    registerIndentAndSalePrints();
    registerIssuePrints();
    // A document type with a second layout asks which one prints.
    reports::registerDocPrintOpener(QStringLiteral("first.printPurchaseBill"), guardedPrint([](const reports::DocPrintRequest& r) {
        const std::optional<bool> main = chooseMainLayout(DocKind::PurchaseBill, r.tc);
        if (!main)
            return;
        // The request is const, so the number goes over in a local copy and the request stays as
        // it was.
        QString no = r.docNo;
        first::printPurchaseBill(no, r.preview, false, nullptr, r.tc, *main);
    }));
    reports::registerDocPrintOpener(QStringLiteral("first.printOrderDocument"), guardedPrint([](const reports::DocPrintRequest& r) {
        const std::optional<bool> main = chooseMainLayout(DocKind::Order, r.tc);
        if (!main)
            return;
        QString no = r.docNo;
        QString layout;
        first::printOrderDocument(no, r.preview, false, nullptr, r.tc, *main, QStringLiteral("orderm"),
                                  QStringLiteral("ordertr"), layout);
    }));
    // A purchase order awaiting approval prints from its pending tables.
    reports::registerDocPrintOpener(QStringLiteral("ucPurchaseOrder.printbill"), guardedPrint([](const reports::DocPrintRequest& r) {
        // No question here: the main layout flag is fixed to true, and layout starts as "UP" where
        // the order opener above leaves it empty.
        QString no = r.docNo;
        QString layout = QStringLiteral("UP");
        first::printOrderDocument(no, r.preview, false, nullptr, r.tc, true, QStringLiteral("docorder"),
                                  QStringLiteral("docordertr"), layout);
    }));
}

}  // namespace textprint
