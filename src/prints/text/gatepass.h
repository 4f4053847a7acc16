#pragma once
// The gate pass block that issue and indent prints add after their last
// page, and the work table of bill lines for the laid-out bills.
#include <QString>

namespace reports { class PagePrinter; }

namespace BillMod {

// Adds the gate pass of a posted document to a report already started on
// the page printer. The document is read from its own header table (by
// number and transaction code); the heading and closing lines come from the
// first gatepass row. Nothing is printed when there is no such row.
void printGatePass(const QString& billNo, int width, double quantity, bool preview, reports::PagePrinter* printer,
                   const QString& headerTable = QStringLiteral("storebill"), const QString& tc = QString());

// A bill-line work table of this session under a name of its own; the
// caller drops it (reports::WorkTableGuard) when done.
QString createTempBillTable();
// Empties the table and writes one row per line of the line query (a select
// built by the program, never from typed text), rate and amount scaled by
// the percentage.
void fillTempBillLines(const QString& table, const QString& lineQuery, double percentage);

}  // namespace BillMod
