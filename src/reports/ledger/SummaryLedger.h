#pragma once
// Stock ledgers of several items of one store over one period, printed as
// one register: per item an opening row, one row per movement with its
// running balance and a closing row.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db { class Connection; class Recordset; }

namespace ledgerrep {

struct SummaryLedgerRow {
    int sno = 0;
    QString code;
    QVariant issue;      // null on rows that issue nothing
    QVariant receive;
    QVariant bdate;      // null on the closing row
    QString descr;
    double rbal = 0;
    QString itemdesc;
};

// The rows of the register, items in ascending code, lines by date and
// document number. Only the store's lines count; the opening balance is the
// store's stock before the from-date. An item without a line in the period
// gives no rows.
QVector<SummaryLedgerRow> buildSummaryLedger(const QString& store, const QStringList& items, const QDateTime& from,
                                             const QDateTime& to, db::Connection* conn = nullptr);

// The rows as an in-memory recordset (fields SNO, code, iSSUE, RECEIVE,
// BDATE, DESCR, rBAL, unit, itemdesc), private to this run.
void fillSummaryLedger(const QVector<SummaryLedgerRow>& rows, db::Recordset& rs);

} // namespace ledgerrep
