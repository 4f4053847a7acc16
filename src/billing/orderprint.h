#pragma once
// The laid-out print of a saved order: header, party, lines and the order's
// own bill heads, built as a report document from the order tables. It
// keeps its rows in memory, so two desks printing at once never meet, and
// writes no file of its own.
#include "platform/reportdoc/ReportDocument.h"

#include <QString>

namespace db { class Connection; }

namespace billing {

// An empty document (no sections) when the order is not saved.
reportdoc::ReportDocument buildOrderReport(const QString& billno, const QString& tc, int pageWidth = 11000,
                                           db::Connection* conn = nullptr);

// The order's bill-head rows as the print shows them, in position order:
// "code|name|drcr|amtp|amtval".
QStringList orderPrintHeads(const QString& billno, const QString& tc, db::Connection* conn = nullptr);

} // namespace billing
