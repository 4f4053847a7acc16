// The sale bill chooser, and the names by which forms reach the indent,
// cash-sale and sale bill prints.
#include "prints/text/indentprint.h"
#include "prints/text/register_textprint.h"
#include "prints/text/storedocprint.h"

#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/lookups.h"
#include "reports/DocPrintOpeners.h"

#include <functional>

namespace first {

// Picks one of three prints by a one-letter type, the caller's own coming before the setting. The
// comparison is case-sensitive, and a type other than S, W or D ends here without a print or a
// message. A caller's " D" works because billType is trimmed first.
void printSaleBill(const QString& billNo, const QString& billType, bool isPreview, reports::PagePrinter* givenPrinter,
                   const QString& tc)
{
    // The setting's value is taken as stored: "d" or " D" there picks nothing.
    const QString type = billType.trimmed().isEmpty() ? vqCOMMON::getTunVal(QStringLiteral("syisbilltype"))
                                                      : billType.trimmed();
    // Only the W branch uses this request. It has no place for givenPrinter here, so that printer
    // reaches the S branch alone.
    reports::DocPrintRequest req;
    req.docNo = billNo;
    req.tc = tc;
    req.preview = isPreview;
    if (type == QLatin1String("S")) {
        printOlderSaleBill(billNo, isPreview, givenPrinter, tc);
    } else if (type == QLatin1String("W")) {
        // A false result means the request was not taken up, and the user is told so instead of
        // seeing nothing happen.
        if (!reports::openDocPrint(QStringLiteral("cmnform.printBillCrystal"), req))
            ui::dialogs().msgBox(QStringLiteral("The Windows print of this document is not available in this version"));
    } else if (type == QLatin1String("D")) {
        // The purchase-bill layout always opens as a preview.
        QString no = billNo;
        // The arguments false and nullptr make the engine create its own preview window, whatever
        // isPreview and givenPrinter say.
        printPurchaseBill(no, true, false, nullptr, tc, true);
    }
}

}  // namespace first

namespace textprint {

// Ties each print to the name that forms pass to openDocPrint(); the nullptr in each call means
// that no ready printer is supplied.
void registerIndentAndSalePrints()
{
    // format 1: the calling form counts the indent as approved.
    reports::registerDocPrintOpener(QStringLiteral("first.printIndentDocument"),
                                    guardedPrint([](const reports::DocPrintRequest& r) {
                                        first::printIndentDocument(r.docNo.trimmed(), r.preview, nullptr, r.tc.trimmed(),
                                                                   r.format == 1);
                                    }));
    reports::registerDocPrintOpener(QStringLiteral("first.printCashSaleBill"),
                                    guardedPrint([](const reports::DocPrintRequest& r) {
                                        // A blank number ends the request before the print routine
                                        // is called.
                                        if (r.docNo.trimmed().isEmpty())
                                            return;
                                        QString layout = QStringLiteral("CS");
                                        first::printCashSaleBill(r.docNo.trimmed(), layout, r.preview, nullptr,
                                                                 r.tc.trimmed());
                                    }));
    reports::registerDocPrintOpener(QStringLiteral("first.printSaleBill"),
                                    guardedPrint([](const reports::DocPrintRequest& r) {
                                        // An empty billType in the request is allowed:
                                        // printSaleBill() then falls back to the setting.
                                        first::printSaleBill(r.docNo, r.billType, r.preview, nullptr, r.tc);
                                    }));
}

}  // namespace textprint
