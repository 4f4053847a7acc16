#pragma once
// Lists over the stock of the login store: items at or below their reorder
// level, batches that expire in a period, and the movement totals of the
// billing base's lines.
#include <QDate>
#include <QString>
#include <QVector>

namespace db { class Connection; }

namespace ledgerrep {

struct ReorderRow {
    QString icode, iname;
    double bQty = 0, reord = 0, maxLevel = 0, minLevel = 0;
};

// Items whose balance in the store up to the end of the day is at most
// their reorder level (strict: below it and with a level above 0), by code.
QVector<ReorderRow> reorderList(const QString& store, const QDate& upTo, bool strict = false,
                                db::Connection* conn = nullptr);

struct ExpiredRow {
    QString group, groupName, icode, iname, batch;
    QDate expiry;        // the chosen expiry
    QString expSt;       // "E1" purchase, "E2" the store's receipts
    double rate = 0;     // the chosen rate
    QString rateSt;      // "R1" purchase, "R2" the store's receipts, "R3" item master
    double qty = 0;      // balance with the item-quantity decimals
    double value = 0;    // rate x shown quantity
    bool total = false;  // group total row
};

struct ExpiredResult {
    bool found = false;              // any batch with stock in the store
    QVector<ExpiredRow> rows;        // batches in the period, a total row after each group
    double grandQty = 0, grandValue = 0;
};

// Batches with stock in the store whose chosen expiry falls in [from, to]
// (whole days) and whose chosen rate is at least minRate.
ExpiredResult expiredItems(const QString& store, const QDate& from, const QDate& to, double minRate,
                           db::Connection* conn = nullptr);

struct MovementTotals {
    bool any = false;    // billtr holds rows
    double received = 0, issued = 0;
};
// Quantities received (RI "R") and issued ("I") on the bill lines dated in [from, to].
MovementTotals movementTotals(const QDateTime& from, const QDateTime& to, db::Connection* conn = nullptr);

} // namespace ledgerrep
