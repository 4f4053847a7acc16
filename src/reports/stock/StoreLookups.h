#pragma once
// The small store look-ups and lists: items with their department, an item's
// balance per godown, the cancelled documents of a store and the indents a
// purchase order took in; with the printed forms of the last two.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Connection; }

namespace stockrep {

struct ServiceRow {
    QString code, name, department;
};
// Items whose code and name hold the fragments (blank: any), by name.
QVector<ServiceRow> searchServices(const QString& codeLike, const QString& nameLike);

struct GodownRow {
    QString code, name;
    double balance = 0;
};
// The item's signed balance per godown up to asOn 23:59; with allGodowns
// every godown of the master not listed yet follows, by name, at 0.
QVector<GodownRow> godownBalances(const QString& icode, const QDate& asOn, bool allGodowns);

struct CancelKind {
    const char* caption;
    const char* tc;
    bool indent;   // IndentM and its bdate, else StoreBill and storedate
};
const QVector<CancelKind>& cancelKinds();

struct CancelRow {
    QString billno;
    QDateTime entryDate;
    double originalAmount = 0;
    QString user;
    QDateTime cancelDate;
    QString reason;
};
// Cancelled documents of the store and kind whose entry (or cancellation)
// day lies from `from` to `to`, both days whole.
QVector<CancelRow> cancelledDocuments(const QString& store, int kind, const QDate& from, const QDate& to,
                                      bool byCancelDate);

struct CancelPrintWidths {
    double billno = 0, billDate = 0, amount = 0, user = 0, cancelDate = 0, reason = 0;
};
// False (after "Data not found") when there is no row.
bool printCancellations(int outputType, const QVector<CancelRow>& rows, const CancelPrintWidths& w,
                        const QString& kindCaption, const QString& storeName, const QString& storeCode,
                        const QString& basisLine);

struct IndentRow {
    QString billno;
    QDateTime date;
    QString department;
    QString patno;
    QString patient;
    QString remark;
};
// The indents ("II", "ID") of the store whose numbers the order's lines carry.
QVector<IndentRow> indentsOfOrder(const QString& store, const QString& order);

struct IndentPrintWidths {
    double sno = 0, indentNo = 0, date = 0, department = 0, ipdNo = 0, patient = 0, remark = 0;
};
bool printIndentsOfOrder(int outputType, const QVector<IndentRow>& rows, const IndentPrintWidths& w,
                         const QString& order);

} // namespace stockrep
