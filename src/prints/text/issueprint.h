#pragma once
// Text prints of department and job-work documents, and of issues to
// stores and indoor patients with their receipts and returns.
#include <QString>

namespace reports { class PagePrinter; }

namespace textprint {
// Registers "first.printStoreIssueDocument" and "first.printIssueDocument".
void registerIssuePrints();
}  // namespace textprint

namespace first {

// Department issues and receipts (DI, DR) and job work (FI, JR). With
// continueReport the document goes on the caller's report.
void printStoreIssueDocument(QString& billNo, bool preview, bool continueReport, reports::PagePrinter* pagePrinter,
                             const QString& tc, bool firstLayout = true);
// Issues to and receipts from stores (SI, RS), indoor patients (IP, RR),
// job work and the other store documents of the issue family.
void printIssueDocument(QString& billNo, bool preview, bool continueReport, reports::PagePrinter* pagePrinter,
                        const QString& tc, bool firstLayout = true);

}  // namespace first
