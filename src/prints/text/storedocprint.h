#pragma once
// The store document text print: one engine driven by a document profile
// (header table, line table, the routines where the members differ) and the
// layout row of the document (storepageset and its billpos columns).
#include <QString>

namespace reports { class PagePrinter; }

namespace textprint {

enum class DocKind { Order, PurchaseBill, PurchaseReturn, PendingGrn };

struct DocProfile {
    DocKind kind = DocKind::Order;
    QString headerTable;
    QString lineTable;
    // Issue and indent prints: the layout's gate pass ("Y") follows the
    // document on the same report.
    bool gatePass = false;
};

struct PrintCall {
    QString billNo;
    QString tc;
    bool preview = false;
    // A page printer of the caller: the document goes on its report, which
    // the caller ends.
    reports::PagePrinter* givenPrinter = nullptr;
    bool mainLayout = true;
    QString layoutCode;          // order print: chosen when blank, written back
    int forcedPrintStyle = -1;   // this job only: the compressed-print answer
};

// The call of a document print as the print routines take it: a given
// printer only when useGivenPrinter.
PrintCall makePrintCall(const QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                        const QString& tc, bool mainLayout = true);

// Runs the whole print. False when it stopped with a message (or handed the
// document to its laid-out print).
bool runStoreDocPrint(const DocProfile& profile, PrintCall& call);

class repwin;
// The report window that the last preview left on screen (tests read it).
repwin* lastPreviewWindow();

}  // namespace textprint

namespace first {

void printOrderDocument(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                        const QString& tc, bool mainLayout, const QString& headerTable, const QString& lineTable,
                        QString& layoutCode);
void printPurchaseBill(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                       const QString& tc, bool mainLayout = true);
// A posted purchase return (and the other store bills of its layouts).
void printPurchaseReturn(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                         const QString& tc, bool mainLayout = true);
// A goods receipt or purchase return awaiting approval.
void printGrnDocument(QString& billNo, bool preview, bool useGivenPrinter, reports::PagePrinter* givenPrinter,
                      const QString& tc);

}  // namespace first
