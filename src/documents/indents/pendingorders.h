#pragma once
// What is still to be received on approved purchase orders: per order, item
// and vendor, the ordered quantity, the quantity received on posted goods
// receipts of the same store, vendor and order, and the balance; and its
// print through the report writer.
#include <QDate>
#include <QList>
#include <QString>

namespace indents {

struct PendingOrderCriteria {
    QDate from;
    QDate to;
    QString store;
    bool vendorWise = false;
    // A blank end is open; the range applies to items, or to vendors when
    // vendorWise.
    QString rangeFrom;
    QString rangeTo;
    // "All" ticked: the heading says all; unticked, it names the range
    // (even a range open at both ends).
    bool allInRange = true;
    QString storeName;   // for the heading
};

struct PendingOrderRow {
    QString acode;
    QString vendorName;
    QString icode;
    QString itemName;
    QString orderNo;
    QDate orderDate;
    double ordered = 0;
    double received = 0;
    bool anyReceived = false;
    double rate = 0;
    double balance() const { return ordered - received; }
};

// Sorted by item, order and vendor (by vendor, order and item when vendorWise).
QList<PendingOrderRow> pendingOrderRows(const PendingOrderCriteria& c);

// Printed widths in characters of the report columns; 0 leaves one out.
struct PendingOrderWidths {
    int icode = 10, iname = 14, acode = 9, vname = 14, podate = 12, ponum = 10, oqty = 7, pqty = 7, rate = 7;
};

// Hands the rows to the report writer with the output type; an empty list
// says "Report Failed ! make sure that data Grid is Not Blank" and prints
// nothing (false).
bool printPendingOrders(int outputType, const QList<PendingOrderRow>& rows, const PendingOrderCriteria& c,
                        const PendingOrderWidths& widths = {});

} // namespace indents
