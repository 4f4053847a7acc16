#pragma once
// The stock card of one item in one store over a period: the opening
// balance, every receipt and issue line with its party and running balance,
// and the closing balance. Serves the item ledger and its stock-view twin.
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Connection; }

namespace ledgerrep {

struct LedgerParams {
    QString item;
    QString store;
    QDate from;
    QDate to;
    QStringList tcCodes;      // only lines of these transaction codes (none: all)
    QString account;          // only lines of this account (blank: all)
    bool stockView = false;   // the twin: its order, columns, and the condition also on the opening
    bool qty2 = false;        // the twin lists qty2 instead of qty
    bool bunit3 = false;      // three decimals for quantities
};

// One line of the ledger with every field either ledger shows.
struct LedgerLine {
    QDate date;
    QString tc, billno, ri, icode, narr, batch, codefld2, store, acode, subcode;
    QString pbillno, billdesc, patno;
    double qty = 0, qty2 = 0, qty3 = 0, rate = 0, effRate = 0;
    QString clientName, departmentName, storeName, subName;
};

struct LedgerResult {
    double openbal = 0;
    QVector<LedgerLine> lines;
    QVector<QVector<QString>> cells;   // grid cells of each line, balance filled in
    QVector<QColor> colours;
    QString obal;                       // opening balance as shown
    QString cbal;                       // closing balance as shown (blank without lines)
};

// Background of a line by its transaction code.
QColor ledgerColour(const QString& tc);
// Quantities as the ledgers show them.
QString ledgerQty(double v, bool bunit3);

// Grid columns of the item ledger (18) and of the stock-view twin (16).
int ledgerCols(bool stockView);
QStringList ledgerHeadings(bool stockView, const QStringList& settingCaptions);

// Reads the opening balance and the lines, builds the cells and runs the
// balance over the shown quantities. Patient numbers become names where the
// hospital's bills know them. Database errors reach the caller.
LedgerResult loadItemLedger(const LedgerParams& p, db::Connection* conn = nullptr);

// Running balance over the received (1) and issued (2) cells into column 3,
// starting at the opening balance; gives the closing balance text.
QString runBalances(QVector<QVector<QString>>& cells, double openbal, bool bunit3);

} // namespace ledgerrep
