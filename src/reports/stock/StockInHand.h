#pragma once
// Stock in hand of a store as on a date: the closing balance of every item,
// its effective rate (by the rule of ValuedRate.h) and the value, with group
// totals or a grand total; and its printed form, read from the finished rows.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace db { class Connection; }

namespace stockrep {

enum class HandOrder { None, GroupCode, GroupName, Code, Name };

struct HandParams {
    QString store;
    QDate asOn;
    bool showZero = false;
    HandOrder order = HandOrder::None;
};

// Fixed positions of the columns after the four key columns.
enum HandCol { hClBal = 4, hLPRate, hIRate, hPurAmt, hOIAmt, hPurQty, hERate, hValuation, hRateMark, hStatus,
               kHandCols };

// Where the four key columns sit for the order.
struct HandKeys {
    int grpCode, grpName, iCode, iName;
};
HandKeys handKeys(HandOrder order);

// leadingKeys, when given, is told how many sort keys stand before the
// report's columns in each row.
QString stockInHandSql(const HandParams& p, QVariantList& binds, db::Connection* conn = nullptr,
                       int* leadingKeys = nullptr);

struct HandRow {
    QVector<QString> cells = QVector<QString>(kHandCols);
    int colour = -1;
};

struct HandReport {
    HandParams params;
    HandKeys keys{0, 1, 2, 3};
    QVector<QString> headings = QVector<QString>(kHandCols);
    QVector<int> widths = QVector<int>(kHandCols);
    QVector<HandRow> rows;
};

// The first message that stops a Show, or an empty text.
QString checkHandParams(const HandParams& p);
// Runs the statement and builds rates, values and totals; no rows gives an
// empty report. Database errors reach the caller.
HandReport runStockInHand(const HandParams& p, db::Connection* conn = nullptr);

struct HandPrintWidths {
    int code = 15, name = 25, clbal = 12, erate = 12, valuation = 15, grpName = 15;
};
// Prints the item rows; false (after the message) when there is none.
bool printStockInHand(int outputType, const HandReport& r, const HandPrintWidths& w, const QString& storeName);

} // namespace stockrep
