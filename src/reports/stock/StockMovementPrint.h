#pragma once
// The printed stock movement: the data rows of the finished report matrix
// (never a new query) copied into an in-memory table and handed to the
// report writer with the columns, headings and grouping of the report.
#include "reports/stock/StockMovement.h"

#include <QString>

namespace db { class Recordset; }

namespace stockrep {

// Printed widths in characters; 0 leaves a column out.
struct SummPrintWidths {
    int code = 12, group = 12, name = 15;
    int opening = 12, received = 12, issued = 12, closing = 12;
    int batch = 0, expiry = 0, mrp = 0, rate = 0;
    int openingValue = 0, receivedValue = 0, issuedValue = 0, closingValue = 0;
    int effectiveRate = 0, taxp = 0, lastRate = 0;
};

struct SummPrintOptions {
    SummPrintWidths widths;
    bool noSubGrouping = false;     // "Don't show Sub Grouping for Batch Wise"
    QString storeName;              // shown after "Store : "
    QString groupName;              // shown after "Group : "
    QString departmentName;         // with the department code of the parameters
    QString headFootCode = QStringLiteral("SM");   // header and footer lines kept by F7
};

// Fills rs (in memory) with the report's data rows.
void fillPrintTable(const SummReport& r, db::Recordset& rs);

// Sends the report to an output of the report writer (0/2 graphic, 1 text,
// 3 text preview, 4 HTML, 100 grid viewer).
void printStockMovement(int outputType, const SummReport& r, const SummPrintOptions& o);

} // namespace stockrep
