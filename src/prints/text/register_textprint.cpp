#include "prints/text/register_textprint.h"

#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "reports/DocPrintOpeners.h"

namespace textprint {

void registerTextPrints()
{
    registerReportWindow();
    reports::registerDocPrintOpener(QStringLiteral("first.printPurchaseBill"), [](const reports::DocPrintRequest& r) {
        QString no = r.docNo;
        first::printPurchaseBill(no, r.preview, false, nullptr, r.tc, true);
    });
    reports::registerDocPrintOpener(QStringLiteral("first.printOrderDocument"), [](const reports::DocPrintRequest& r) {
        QString no = r.docNo;
        QString layout;
        first::printOrderDocument(no, r.preview, false, nullptr, r.tc, true, QStringLiteral("orderm"),
                                  QStringLiteral("ordertr"), layout);
    });
    // A purchase order awaiting approval prints from its pending tables.
    reports::registerDocPrintOpener(QStringLiteral("ucPurchaseOrder.printbill"), [](const reports::DocPrintRequest& r) {
        QString no = r.docNo;
        QString layout = QStringLiteral("UP");
        first::printOrderDocument(no, r.preview, false, nullptr, r.tc, true, QStringLiteral("docorder"),
                                  QStringLiteral("docordertr"), layout);
    });
}

}  // namespace textprint
