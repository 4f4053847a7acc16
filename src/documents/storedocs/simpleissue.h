#pragma once
// Plain issues of items to an account (tc HI): a numbered header in
// StoreBill and item, batch and quantity lines in StoreBillTr, where the
// window reads them back. No rates, no store of their own, no approval.
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace storedocs {

struct SimpleIssueLine {
    QString code;
    QString batch;
    double qty = 0;
};

struct SimpleIssue {
    QString billNo;
    QString tc = QStringLiteral("HI");
    QString ri = QStringLiteral("I");
    QString account;
    QDate date;
    QString orderNo;
};

// The number proposed for a new issue: the highest of the tc raised by one
// (prefix and width kept), "S00001" for the first.
QString proposeSimpleIssueNo(const QString& tc, db::Connection* conn = nullptr);

// Writes header and lines in one transaction; a new issue whose number is
// taken (under any tc, the number being the table's key) is refused with
// "This sno already exists". Empty on success, else the message shown.
QString saveSimpleIssue(const SimpleIssue& doc, const QList<SimpleIssueLine>& lines, bool isNew,
                        db::Connection* conn = nullptr);

// Removes the header and the lines of the issue in one transaction.
void deleteSimpleIssue(const QString& billNo, const QString& tc, db::Connection* conn = nullptr);

} // namespace storedocs
