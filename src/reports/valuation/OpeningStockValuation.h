#pragma once
// Opening stock valuation of the billing base's items: opening quantity,
// opening rate by a rate basis and value; a typed opening rate stored with
// the item's opening-balance voucher (IB); the printed form.
#include <QDate>
#include <QString>
#include <QVector>

namespace db { class Connection; }

namespace valrep {

struct OpStockParams {
    QString basis;          // compared exactly, as the parameters form offers it
    QDate asOn;             // 01/01/2099 or null: the stored balances
    bool showZero = false;  // list items whose stock balance is zero
    QString order = QStringLiteral("NAME");
    QString orderDir = QStringLiteral("ASC");
    bool threeDecimals = false;
};

enum OpCol { oCode, oName, oQty, oRate, oValue, kOpCols };

struct OpStockRow {
    QVector<QString> cells = QVector<QString>(kOpCols);
};

struct OpStock {
    QVector<OpStockRow> rows;
    double total = 0;
    QString totalText = QStringLiteral("0.00");
};

// Rates by the basis: latest purchase or sale line, the master's sale or
// purchase price, the stored opening rate; any other basis gives 0.
OpStock openingStock(const OpStockParams& p, db::Connection* conn = nullptr);

// The item's latest bill line rate of the transaction code (by date, then
// bill number, both descending); 0 when there is none.
double lastItemRate(const QString& itemCode, const QString& tc, db::Connection* conn = nullptr);

// Stores a typed opening rate and posts the item's opening-balance voucher
// (debit the opening stock account, credit the difference account, or the
// other way for a negative value) in one transaction. Refused with its
// message for a user without the right, for a blank item code, or when the
// voucher is refused: nothing is changed then.
bool commitOpeningRate(const QString& itemCode, double rate, double value, db::Connection* conn = nullptr);

// Prints the item rows; false (after the message) when there is none.
bool printOpeningStock(int outputType, const QVector<OpStockRow>& rows, bool threeDecimals);

} // namespace valrep
