#pragma once
// The batch chosen in the batch chooser. A record with an empty BatchNo is
// the answer to Cancel (Expiry 01/01/1900, QTY 0).
#include <QDateTime>
#include <QString>

struct BatchDetail {
    QString BatchNo;            // as shown; a single blank for an item that is not batch-wise
    QDateTime Expiry;           // the zero date when the row has none
    double QTY = 0;             // balance in the store
    double MRP = 0;
    QString ITEMCODE;
    QString itemname;
    double packets = 0;         // not filled by the chooser
    double QtyPerPack = 0;
    bool isItemBatchWise = false;
    double TaxP = 0;            // the outside accounting system's tax percent
};
