#pragma once
// What a store should requisition: per item, its last purchase, balance,
// reorder level, what departments and stores indented on the store and what
// is still pending of it, and last month's issues; narrowed by criteria and
// printed through the report writer with a blank column for the order.
#include <QDate>
#include <QList>
#include <QString>

namespace indents {

enum class RequisitionCriteria { All = 0, ReorderAboveBalance = 1, ReorderAndPendingAboveBalance = 2 };

struct RequisitionRow {
    QString icode;
    QString name;
    double lastQty = 0;
    double lastRate = 0;
    QString vendor;
    QDate lastDate;          // null without a goods receipt
    double balance = 0;
    double reorder = 0;
    double pending = 0;      // indented less issued
    double lastMonthIssue = 0;
    double indented = 0;
    bool hasStock = false;   // false for an item only indented
};

// Items with stock lines in the store up to the end of asOn (by code), then
// items only indented, in the order of the indent query; then the criteria.
QList<RequisitionRow> requisitionRows(const QString& store, const QDate& asOn, RequisitionCriteria criteria,
                                      bool hideZeroReorder);

// Printed widths in characters; 0 leaves a column out ("SNo" always prints).
struct RequisitionWidths {
    int icode = 10, iname = 20, lpq = 8, lpr = 10, lpd = 11, vendor = 20, bal = 8, reorder = 8, pindent = 8,
        lmsale = 8, po = 6;
};

// An empty list says "Report Failed ! make sure that data Grid is Not Blank"
// and prints nothing (false).
bool printRequisition(int outputType, const QList<RequisitionRow>& rows, const QDate& asOn,
                      RequisitionCriteria criteria, const RequisitionWidths& widths = {});

} // namespace indents
