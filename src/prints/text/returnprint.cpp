// Purchase returns and pending goods receipts on the store document text
// print: the closing pieces of a return and the routines the forms call.
#include "prints/text/register_textprint.h"
#include "prints/text/textcells.h"
#include "prints/text/storedocprint.h"
#include "prints/text/storedocprint_p.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/DocPrintOpeners.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QLocale>
#include <functional>

namespace textprint {

namespace detail {

namespace {

// Used for figures inside a sentence, where no column width applies; amounts in the right-hand
// column go through money() with a width instead.
QString plainNumber(double v)
{
    return common::toText(v);
}

}  // namespace

void Engine::returnBillHeads(int W, int A)
{
    const QString SB = gPrnSB;
    const QString EB = gPrnEB;
    for (const PrintedHead& billHead : printedHeads(call.billNo, call.tc)) {
        const double v = billHead.amount;
        QString line;
        if (billHead.isSalesTax()) {
            // A zero percentage leaves the mark empty, but its 8 places are still padded out
            // below, so the amount does not move.
            const double pct = billHead.percent;
            const QString mark = pct != 0 ? QStringLiteral("(") + money(pct, 5) + QStringLiteral("%)") : QString();
            line = prefix + SB + reports::literal(common::padL(inputTaxText, 30))
                   + reports::literal(common::padR(taxCaption, W - 38)) + EB + common::padR(mark, 8) + money(v, A)
                   + suffix;
        } else {
            // Only the mark tells a deduction from an addition; the amount is printed with the
            // sign it is stored with.
            const QString mark = billHead.deducts() ? QStringLiteral(" (-)") : QStringLiteral(" (+)");
            line = prefix + SB + reports::literal(common::padR(billHead.name, W - 8)) + EB + common::padR(mark, 8)
                   + money(v, A) + suffix;
        }
        print(line, true);
    }
}

// Closes the return in one of two ways: without a discount percentage a single Amount taken from
// ramt, otherwise the early payment offer worked out from amt. The rules start after W - 3 places
// and run for A + 4, so with W = 60 and A = 12 they cover places 58 to 73 around an amount in
// places 61 to 72.
void Engine::returnDiscountBlock(int W, int A)
{
    const QString SB = gPrnSB;
    const QString EB = gPrnEB;
    const QString dashes = common::replicate(QStringLiteral("-"), A + 4);
    const QString equals = common::replicate(QStringLiteral("="), A + 4);
    const double discper = header.num(QStringLiteral("discper"));
    if (discper == 0) {
        print(prefix + common::padL(QStringLiteral(" "), W - 3) + dashes + suffix, true);
        print(prefix + SB + common::padR(QStringLiteral(" Amount"), W - 8) + EB + common::spaces(8)
                  + money(header.num(QStringLiteral("ramt")), A) + suffix,
              true);
        print(prefix + common::padL(QStringLiteral(" "), W - 3) + equals + suffix, true);
        return;
    }
    // The cash discount the supplier allows for payment within the period.
    const double amt = header.num(QStringLiteral("amt"));
    // An amt of 10000 with discper 2 gives a discount of 200 and a net of 9800.
    const double discount = amt * discper / 100;
    const double net = amt - amt * discper / 100;
    // Without a valid store date the count starts from the zero date, so addDays() still has a
    // valid day to work on. A store date of 01/04/2026 with a discperiod of 30 gives 01/May/2026.
    QDate from = storeDate.isValid() ? storeDate : QDate(1899, 12, 30);
    const QDate due = from.addDays(qint64(header.num(QStringLiteral("discperiod"))));
    const QString dueText = QLocale(QLocale::English).toString(due, QStringLiteral("dd/MMM/yyyy"));
    print(prefix + common::padL(QStringLiteral("If payment of this bill is made on or before "), W - 3) + dashes
              + suffix,
          true);
    // The text part again adds up to W: 45 for the date, W - 53 for the caption and 8 blanks.
    print(prefix + common::padL(QStringLiteral("date ") + dueText + QStringLiteral(" by Cash/DD"), 45) + SB
              + common::padR(QStringLiteral("Net Amount"), W - 53) + EB + common::spaces(8) + money(amt, A) + suffix,
          true);
    // payableAt is text from a setting, so the whole cell is marked literal before the line goes
    // through the evaluator.
    print(prefix
              + reports::literal(common::padL(QStringLiteral("Payable at ") + payableAt
                                                  + QStringLiteral(" Cash discount of Rs.") + plainNumber(discount),
                                              W - 3))
              + equals + suffix,
          true);
    print(prefix + common::padL(QStringLiteral("is applicable ie. Net Payable is Rs.") + plainNumber(net), W - 3)
              + suffix,
          true);
    print(common::padL(QString(), pageWidth), true);
}

}  // namespace detail

// Forms reach these prints by the registered name alone, so a name changed here must change in
// each openDocPrint() call that uses it.
void registerReturnPrints()
{
    reports::registerDocPrintOpener(QStringLiteral("first.printPurchaseReturn"),
                                    guardedPrint([](const reports::DocPrintRequest& r) {
                                        // The print routine takes the number by non-const
                                        // reference while the request is const, hence the local
                                        // copy.
                                        QString no = r.docNo;
                                        // No printer is handed over, so the engine makes its own.
                                        // The last argument asks for the main layout, which
                                        // chooseLayoutCode() ignores when tc is CS or PR.
                                        first::printPurchaseReturn(no, r.preview, false, nullptr, r.tc, true);
                                    }));
    // The goods receipt entry previews and prints its pending documents here;
    // a Windows-print layout sends them on to the laid-out receipt print.
    reports::registerDocPrintOpener(QStringLiteral("first.printGrnDocument"),
                                    guardedPrint([](const reports::DocPrintRequest& r) {
                                        QString no = r.docNo;
                                        // No main layout flag is needed: for a pending document
                                        // chooseLayoutCode() looks at tc alone.
                                        first::printGrnDocument(no, r.preview, false, nullptr, r.tc);
                                    }));
}

}  // namespace textprint
