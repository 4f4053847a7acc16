#pragma once
// Stock position of one store: for every item that moved up to the to-date,
// its opening value, what came in and went out in the range and its closing
// value, by item group under head rows, with one total row.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace db { class Connection; }

namespace ledgerrep {

enum class PosValuation { None, SaleRate, PurchaseRate, SaleRateTax, PurchaseRateTax, AverageRate, Amount, Other };

// The list of the valuation box, in order.
const QStringList& valuationNames();
// The valuation named by the box's text (trimmed, any case); Other for any other text.
PosValuation valuationFromText(const QString& text);

struct PosParams {
    QString store;
    QDate from;
    QDate to;
    QString fromItem;        // applies when not blank
    QString toItem;          // applies when not blank
    QString group;           // applies when not empty; compared trimmed
    QString valuation = QStringLiteral("None");
    bool showUnmoved = false; // "Yes": items without movement in the range are shown
};

enum PosCol { pCode, pName, pPrevious, pPurchase, pTotal, pIssued, pCurrent, pGroup, kPosCols };

struct PosRow {
    enum Kind { Head, Item, Total } kind = Item;
    QVector<QString> cells = QVector<QString>(kPosCols);
    bool yellow = false;      // head row of a shown group; item row of negative closing quantity
    double closeQty = 0;
    QVector<double> values = QVector<double>(5);   // columns 2 to 6 as shown
};

struct PosResult {
    QVector<PosRow> rows;     // head, item and the total row, in grid order
    double totRecValue = 0;
    double totIssValue = 0;
    double totCurValue = 0;
    QString lblo, lblr, lbli, lblc;
};

// The run. Database errors reach the caller.
PosResult runStockPosition(const PosParams& p, db::Connection* conn = nullptr);

// Average purchase rate of the item's goods receipts (PU) and item openings
// (IO) in the store, dated from `from` (when not before 1800) up to `to`.
double getpurrate(const QDateTime& to, const QString& item, const QDateTime& from, const QString& store,
                  db::Connection* conn = nullptr);

} // namespace ledgerrep
