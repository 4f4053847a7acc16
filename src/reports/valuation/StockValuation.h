#pragma once
// Stock valuation of the billing base's items as of a date by one of six
// rate bases: net quantity from the bill lines, rate by the basis (the
// master's purchase price, marked "*", when the basis gives none; the average
// rate is with tax, and so is the master's standing in for it), value and
// totals; a typed "Ask Rate" stored in the item master; the printed form.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace db { class Connection; }

namespace valrep {

// The bases in list order, as the parameters form offers them.
QStringList rateBases();

struct ValuationParams {
    QDate asOf;
    QString basis = QStringLiteral("Last Purchase");
    QString grp;          // blank: every group
    bool showZero = false;
    int qtyDecimals = 0;  // syimdecimal
    int rateDecimals = 2; // SYimrtdecim
};

enum ValCol { vGroup, vCode, vName, vQty, vSelRate, vMasterRate, vRate, vValue, vRst, kValCols };

struct ValRow {
    QVector<QString> cells = QVector<QString>(kValCols);
};

struct Valuation {
    ValuationParams params;
    QVector<ValRow> rows;
    double totalValue = 0;
    double totalQty = 0;
    QString totalValueText = QStringLiteral("0.00");
    QString totalQtyText = QStringLiteral("0");
};

// The statement and its binds; an unknown basis gives an empty text.
QString valuationSql(const ValuationParams& p, QVariantList& binds, db::Connection* conn = nullptr);
// Runs the statement and values the rows. An unknown basis gives no rows.
// Database errors reach the caller.
Valuation runValuation(const ValuationParams& p, db::Connection* conn = nullptr);

// A rate typed in "Ask Rate": the row's rate, value and the totals change,
// and the item's orate is written in one transaction. Refused (false, with
// the message, nothing changed) for a user without the right.
bool commitAskRate(Valuation& v, int row, double rate, db::Connection* conn = nullptr);

QString valuationCaption(int col);
int valuationWidth(int col);

struct ValuationPrintWidths {
    int rst = 7, code = 10, name = 25, balance = 12, rate = 10, amount = 14;
};
// Prints the item rows grouped by item group; false (after the message)
// when there is none.
bool printValuation(int outputType, const Valuation& v, const ValuationPrintWidths& w, bool unit = false);

} // namespace valrep
