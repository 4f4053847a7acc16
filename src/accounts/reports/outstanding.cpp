/*
 * Works out which bills of an account are still unpaid and defines the work table they are printed
 * from. outstandingBills reads the account's ledger twice: the first pass adds up the credits, the
 * second uses that sum up against the debits in ledger order. Bills paid in full stay in the list
 * with a balance of 0, so a caller that wants just the open ones must filter them.
 */
#include "accounts/reports/outstanding.h"

#include "accounts/ledger.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"
#include "posting/billbase.h"

#include <cmath>

namespace cmnform {

QList<OutstandingBill> outstandingBills(const QString& acode)
{
    QList<OutstandingBill> out;
    // The overall balance decides first: rounded to the paisa, an account at zero or in credit has
    // no outstanding bills, and its ledger is not built.
    const double balance = common::getLedgerBalance(acode, QDateTime(openEndDate(), QTime(0, 0)), false, QString());
    if (std::round(balance * 100.0) <= 0)
        return out;
    db::Recordset rs;
    buildLedgerTable(rs, acode, QDate(1900, 1, 1), openEndDate(), QStringLiteral("DESC"), QString(), false, false,
                     false, 1);
    // The credits are the vouchers that net to a credit; a credit line
    // inside a voucher that nets to a debit has already lowered that bill.
    double credit = 0;
    // The whole credit has to be known before the first bill is settled, because a credit may
    // stand later in the ledger than the bill it pays.
    if (rs.recordCount() > 0)
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            if (common::toText(rs.value(QStringLiteral("drcr"))).trimmed().toUpper() != QLatin1String("D"))
                credit += common::toDouble(rs.value(QStringLiteral("amt")));
    if (rs.recordCount() == 0)
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (common::toText(rs.value(QStringLiteral("drcr"))).trimmed().toUpper() != QLatin1String("D"))
            continue;
        OutstandingBill b;
        b.date = common::toDate(rs.value(QStringLiteral("vdate")), common::zeroDate()).date();
        b.amount = common::toDouble(rs.value(QStringLiteral("amt")));
        b.particular = common::toText(rs.value(QStringLiteral("narr2")));
        b.narration = common::toText(rs.value(QStringLiteral("narr")));
        b.vcode = common::toText(rs.value(QStringLiteral("vcode")));
        b.tc = common::toText(rs.value(QStringLiteral("tc")));
        b.billno = common::toText(rs.value(QStringLiteral("billno")));
        b.balance = b.amount;
        // With credits of 1500 and bills of 1000, 800 and 500: the first gives d = -500, so its
        // balance is 0 and 500 of credit remains; the second gives d = 300, which is its balance
        // and ends the credit; the third keeps its full 500.
        if (credit > 0) {
            // Compared to the paisa, so a bill paid exactly shows 0.
            const double d = std::round((b.amount - credit) * 100.0) / 100.0;
            if (d > 0) {
                b.balance = d;
                credit = 0;
            } else {
                b.balance = 0;
                credit = std::fabs(d);
            }
        }
        out << b;
    }
    return out;
}

QStringList outstandingTableColumns()
{
    // Each entry is the column name, a comma, then its SQL definition. The insert in outshow's
    // writeRows uses these names, so a renamed column must change there too.
    return {QStringLiteral("odate,odate datetime null"),      QStringLiteral("addr,addr varchar(4000) null"),
            QStringLiteral("particular,particular varchar(4000) null"), QStringLiteral("narr,narr varchar(4000) null"),
            QStringLiteral("Pnarr,Pnarr varchar(4000) null"), QStringLiteral("code,code char(10) null"),
            QStringLiteral("name,name char(50) null"),        QStringLiteral("debit,debit float null"),
            QStringLiteral("balance,balance float null"),     QStringLiteral("vcode,vcode char(15) null")};
}

} // namespace cmnform
