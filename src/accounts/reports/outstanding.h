#pragma once
// The outstanding bills of one party account: every voucher whose lines on
// the account net to a debit is a bill; the vouchers that net to a credit
// are set off against the bills oldest first.
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace cmnform {

struct OutstandingBill {
    QDate date;
    double amount = 0;    // the bill's net debit
    double balance = 0;   // what the credits leave of it
    QString particular;   // narr2
    QString narration;    // narr
    QString vcode;
    QString tc;
    QString billno;
};

// The bills of the account in ledger order (date, bill number, voucher
// code); none when the account's balance is not above zero. A credit is
// counted once: a voucher's own credit lines only lower its bill.
QList<OutstandingBill> outstandingBills(const QString& acode);

// The columns of the outstanding work table.
QStringList outstandingTableColumns();

} // namespace cmnform
