#pragma once
// Transaction summary (documents of a store counted by transaction code over
// a date range, for all or chosen users) and transaction detail (the lines
// of one code, bill by bill, with bill totals and a grand total), and the
// printed form of the detail, read from its finished rows.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Connection; }

namespace valrep {

// The name of a transaction code; an unknown code comes back as passed.
QString transactionName(const QString& tc);

struct TransSummaryParams {
    QString store;
    QDate from;
    QDate to;
    bool allUsers = true;
    QStringList users;
};

struct TransSummaryRow {
    QString name;
    QString count;
    QString tc;
};

// The first message that stops a count, or an empty text.
QString checkTransSummary(const TransSummaryParams& p);
// Every header row of the store in the range counts, cancelled ones too; the
// to date counts to its end. Database errors reach the caller.
QVector<TransSummaryRow> runTransSummary(const TransSummaryParams& p, db::Connection* conn = nullptr);

struct TransDetailParams {
    QString tc;
    QString tName;
    QString store;   // blank: every store
    QDate from;
    QDate to;
    bool allUsers = true;
    QStringList users;
};

enum DetailCol { dSno, dBillNo, dDate, dClient, dNetAmt, dItemCode, dItemName, dQty, dRate, dAmount, dStatus, dTaxAmt,
                 kDetailCols };

struct DetailRow {
    QVector<QString> cells = QVector<QString>(kDetailCols);
    int colour = -1;   // 65535 bill total, 65280 grand total
};

struct TransDetail {
    TransDetailParams params;
    QVector<DetailRow> rows;   // lines, bill totals and the grand total
};

// One row per posted line, its own tax percentage on it. With chosen users
// and none chosen, nothing is listed.
TransDetail runTransDetail(const TransDetailParams& p, db::Connection* conn = nullptr);

struct DetailPrintWidths {
    int itemCode = 10, itemName = 25, qty = 10, rate = 10, amount = 10, taxAmt = 10;
};
// Prints the line rows; false (after the message) when there is none.
bool printTransDetail(int outputType, const TransDetail& d, const DetailPrintWidths& w);

} // namespace valrep
