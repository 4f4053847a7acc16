#pragma once
// Text prints of indents and counter sale bills, and the sale bill chooser.
#include <QString>

namespace reports { class PagePrinter; }

namespace first {

// One indent as a text print or preview. With a given page printer the
// indent goes on the caller's report, which the caller ends. isApproved is
// the caller's view; the indent's own status decides when it has one.
void printIndentDocument(const QString& billNo, bool isPreview, reports::PagePrinter* givenPrinter,
                         const QString& tc, bool isApproved);

// A counter sale (SA) or sale return (SR) bill as a text print or preview.
// The layout code is chosen by the transaction code and written back.
void printCashSaleBill(const QString& billNo, QString& layoutCode, bool isPreview, reports::PagePrinter* givenPrinter,
                       const QString& tc);

// The older text print of a sale or order bill (layout "01").
void printOlderSaleBill(const QString& billNo, bool isPreview, reports::PagePrinter* givenPrinter, const QString& tc);

// Hands a sale or order bill to the print of its bill type: "S" the older
// text bill, "D" the purchase-bill text print, "W" the laid-out bill; a
// blank type takes the setting syisbilltype.
void printSaleBill(const QString& billNo, const QString& billType, bool isPreview,
                   reports::PagePrinter* givenPrinter, const QString& tc);

}  // namespace first

namespace textprint {

// Registers the indent, cash-sale and sale bill prints by name.
void registerIndentAndSalePrints();

}  // namespace textprint
