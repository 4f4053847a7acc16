/*
 * Sums an item's stock from billtr and an account's balance from accounts, and deletes or
 * renumbers a bill across its tables. The stock sum multiplies each quantity by the signed factor
 * riCondition builds, so the database does the adding and cancelled lines fall out as zero. Both
 * sums take their upper limit from cutOff and compare strictly below it. The two writers put their
 * statements on one connection inside one db::Transaction and commit last, so each refusal returns
 * without a commit.
 */
#include "posting/billbase.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "common/refusal.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/billlines.h"
#include "posting/sqlwriter.h"
#include "posting/vouchers.h"

#include <QStringList>

namespace common {

namespace {

// Null is tested first because null <> 'Y' is unknown in SQL and would fall to the else: a line
// whose cancel was never filled would then count as cancelled.
const QString kCancelFactor = QStringLiteral("(case when billtr.cancel is null then 1 when billtr.cancel <> 'Y' then 1 else 0 end)");

// A test on a null column is unknown and takes the no value, so callers choose no as the answer
// for a missing mark too. Both values are pasted in as SQL text.
QString when(const QString& test, const char* yes, const char* no)
{
    return QStringLiteral("(case when ") + test + QStringLiteral(" then ") + QString::fromLatin1(yes)
           + QStringLiteral(" else ") + QString::fromLatin1(no) + QStringLiteral(" end)");
}

// The limit is exclusive: without keepTime, a row dated at midnight of the day counts and one
// stamped 23:59 does not. With keepTime the seconds are dropped, so 14:35:50 becomes 14:35:00 and
// a row stamped 14:35:00 is already outside.
QDateTime cutOff(const QDateTime& date, bool keepTime)
{
    if (keepTime)
        return QDateTime(date.date(), QTime(date.time().hour(), date.time().minute()));
    return QDateTime(date.date(), QTime(23, 59));
}

bool hasValue(const QString& s)
{
    return !s.trimmed().isEmpty();
}

} // namespace

QString riCondition(const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    // The kinds are multiplied, not chosen between: each factor is 1 unless its own kind matches.
    // An 'I' line gives 1*1*-1*1*1*1*1 = -1 and an 'X' line gives 0 through its own factor. The
    // last factor turns a null or unlisted kind, which passes the others as 1, into 0.
    if (k.isEmpty())
        return QStringLiteral("(") + kCancelFactor + QLatin1Char('*') + when(QStringLiteral("billtr.RI = 'R'"), "1", "1")
               + QLatin1Char('*') + when(QStringLiteral("billtr.RI = 'I'"), "-1", "1") + QLatin1Char('*')
               + when(QStringLiteral("billtr.RI = 'S'"), "1", "1") + QLatin1Char('*')
               + when(QStringLiteral("billtr.RI = 'X'"), "0", "1") + QLatin1Char('*')
               + when(QStringLiteral("billtr.RI = 'O'"), "0", "1") + QLatin1Char('*')
               + when(QStringLiteral("billtr.RI in ('S','X','R','I','O')"), "1", "0") + QLatin1Char(')');
    // 'S' lines count with the receipts here, as they do in the signed factor.
    if (k == QLatin1String("R"))
        return QStringLiteral("(") + kCancelFactor + QLatin1Char('*')
               + when(QStringLiteral("billtr.RI in ('S','R')"), "1", "0") + QLatin1Char(')');
    if (k == QLatin1String("I"))
        return QStringLiteral("(") + kCancelFactor + QLatin1Char('*') + when(QStringLiteral("billtr.RI = 'I'"), "1", "0")
               + QLatin1Char(')');
    // Nothing is reported for an unknown kind; the empty text would leave a broken expression if
    // pasted after a multiplication sign.
    return QString();
}

double getStockQty(const QString& itemCode, const QDateTime& date, double& qty2, double& qty3, const StockQtyArgs& a,
                   db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    QDateTime day = date;
    if (a.previousDay)
        day = day.addDays(-1);
    // Conditions and values grow side by side: the question marks are filled by position, so each
    // condition must add its values in the same order.
    QStringList where{QStringLiteral("icode = ?"), posting::columnSql(QStringLiteral("date")) + QStringLiteral(" < ?")};
    QVariantList binds{itemCode, c.toBindValue(cutOff(day, a.keepTime))};
    auto add = [&](const QString& cond, const QVariantList& values) {
        where << cond;
        binds << values;
    };
    if (hasValue(a.leaveOutBill))
        add(QStringLiteral("not (billno = ? and tc = ?)"), {a.leaveOutBill, a.leaveOutTc});
    // Separate from the account limit below: a second account alone keeps the stock-in-hand filter
    // on, while account switches it off. With both given, a line must match both, so two different
    // codes find nothing.
    if (hasValue(a.secondAccount))
        add(QStringLiteral("acode = ?"), {a.secondAccount});
    if (!hasValue(a.account))
        add(QStringLiteral("(notIncludeinStockHand is null or notIncludeinStockHand = 0)"), {});
    // The first "@#" ends the batch test: with A, "@#", C only codefld1 = A is asked and C is
    // ignored. Only that mark lifts a condition; a blank batch is still compared.
    if (a.batch1.trimmed() != QLatin1String("@#")) {
        if (a.batch2.trimmed() == QLatin1String("@#"))
            add(QStringLiteral("codefld1 = ?"), {a.batch1});
        else if (a.batch3.trimmed() == QLatin1String("@#"))
            add(QStringLiteral("codefld1 = ? and codefld2 = ?"), {a.batch1, a.batch2});
        else
            add(QStringLiteral("codefld1 = ? and codefld2 = ? and codefld3 = ?"), {a.batch1, a.batch2, a.batch3});
    }
    if (hasValue(a.account))
        add(QStringLiteral("acode = ?"), {a.account});
    if (hasValue(a.purchaseBill))
        add(QStringLiteral("purcbillno = ?"), {a.purchaseBill});
    // Added without values, so the text must hold no question mark of its own. The brackets keep
    // an "or" inside it from loosening the other conditions.
    if (hasValue(a.extraCondition))
        add(QStringLiteral("(") + a.extraCondition + QStringLiteral(")"), {});
    if (hasValue(a.godown))
        add(QStringLiteral("godowncode = ?"), {a.godown});
    // The factor names its columns as billtr.cancel and billtr.RI, so the query must read billtr
    // without an alias.
    const QString sign = riCondition(QString());
    db::Recordset rs = posting::query(
        c,
        QStringLiteral("select sum(qty * ") + sign + QStringLiteral(") as sumqty, sum(qty2 * ") + sign
            + QStringLiteral(") as sumqty2, sum(qty3 * ") + sign + QStringLiteral(") as sumqty3 from billtr where ")
            + where.join(QStringLiteral(" and ")),
        binds);
    // The outputs are cleared first because the loop adds to them; whatever the caller had in them
    // is lost. A sum without grouping returns one row even when no line matches, with null sums.
    double q = 0;
    qty2 = 0;
    qty3 = 0;
    for (; !rs.eof(); rs.moveNext()) {
        q += toDouble(rs.value(0));
        qty2 += toDouble(rs.value(1));
        qty3 += toDouble(rs.value(2));
    }
    return q;
}

double getLedgerBalance(const QString& accountCode, const QDateTime& date, bool keepTime,
                        const QString& extraCondition, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    const QString extra = hasValue(extraCondition) ? QStringLiteral(" and (") + extraCondition + QLatin1Char(')')
                                                   : QString();
    auto sum = [&](const char* side) {
        return toDouble(c.scalar(QStringLiteral("select sum(amt) from accounts where acode = ? and drcr = ? and vdate < ?")
                                     + extra,
                                 {accountCode, QString::fromLatin1(side), c.toBindValue(cutOff(date, keepTime))}));
    };
    // Debits of 500 and credits of 200 give 300; an account in credit comes out negative.
    return sum("D") - sum("C");
}

bool deleteBill(const QString& billNo, const QString& tc, QString& voucherCode, db::Connection* conn)
{
    // This writes to the caller's own variable, which keeps the bill number even when the delete
    // is then refused.
    if (voucherCode.isEmpty())
        voucherCode = billNo;
    db::Connection& c = connectionOr(conn);
    try {
        db::Transaction tx(c);
        if (getTuningValue(QStringLiteral("syprogtype")).trimmed().toUpper() == QLatin1String("QYNOTA")) {
            // Read before any delete, while the bill row still exists. A bill with no row here is
            // not refused, and the removal of its vouchers and lines goes on.
            db::Recordset rs = posting::query(c, QStringLiteral("select MARK from bill where billno = ? and tc = ?"),
                                              {billNo, tc});
            if (!rs.eof() && isYes(toText(rs.value(0)))) {
                ui::notice(QStringLiteral("PV FOR THE BILL HAS BEEN CALCULATED, SO YOU CAN'T DELETE THE BILL"), ui::NoticeKind::Warning);
                return false;
            }
        }
        // The connection is handed on so that the voucher's removal belongs to the transaction
        // opened above.
        if (!deleteVoucher(voucherCode, tc, billNo, QStringLiteral("CLIENT"), QStringLiteral("code"),
                           QStringLiteral("Balance"), &c)) {
            ui::notice(QStringLiteral("Sorry this Bill cannot be deleted "));
            return false;
        }
        c.execute(QStringLiteral("delete from bill where billno = ? and tc = ?"), {billNo, tc});
        deleteBillLines(billNo, tc, QString(), &c);
        c.execute(QStringLiteral("delete from billhd where billno = ? and tc = ?"), {billNo, tc});
        if (tc.trimmed().toUpper() == QLatin1String("SA")) {
            // Challans are 'CS' bills that carry the sale's number in OURBILLNO; blanking it
            // releases them, and the challans themselves stay.
            if (isYes(getTuningValue(QStringLiteral("SYISCHBASE"), QStringLiteral("N"))))
                c.execute(QStringLiteral("update bill set OURBILLNO = '' where tc = 'CS' and OURBILLNO = ?"), {billNo});
            if (isYes(getTuningValue(QStringLiteral("SYISSCHEMED"), QStringLiteral("N"))))
                c.execute(QStringLiteral("delete from BILLSCHEME where BILLNO = ? and TC = ?"), {billNo, tc});
        }
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        // By now tx has gone out of scope, since it lives inside the try block. Only vb::Error is
        // turned into false; any other exception passes on to the caller.
        ui::notice(QStringLiteral("Error in DELETING BILL ENTRIES") + QString::number(e.number())
                                 + QStringLiteral("  ") + common::failureText(e) + QStringLiteral("  ") + e.source()
                                 + QStringLiteral(" View Error Log file for more details"), ui::NoticeKind::Error);
        writeErrorLog(nullptr, 1,
                      QStringLiteral("Error in DELETEBILLENTRY") + QString::number(e.number()) + QStringLiteral("  ")
                          + e.description() + QStringLiteral("  ") + e.source(),
                      false);
        return false;
    }
}

bool changeBillNo(const QString& oldBillNo, const QString& newBillNo, const QString& tc, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    // The trimming serves this test only; the number is stored below exactly as given.
    if (newBillNo.trimmed().isEmpty()) {
        ui::notice(QStringLiteral("Sorry  Billno cannot be changed to blank"), ui::NoticeKind::Warning);
        return false;
    }
    db::Transaction tx(c);
    // The number must be free within the same tc only. Renumbering a bill to its own number is
    // refused here as well, because the bill finds itself.
    if (!c.scalar(QStringLiteral("select billno from bill where billno = ? and tc = ?"), {newBillNo, tc}).isNull()) {
        ui::notice(QStringLiteral("Sorry this Billno cannot be changes since already  ") + newBillNo
                                 + QStringLiteral(" is issued "), ui::NoticeKind::Information);
        return false;
    }
    if (c.scalar(QStringLiteral("select billno from bill where billno = ? and tc = ?"), {oldBillNo, tc}).isNull()) {
        ui::notice(QStringLiteral("Sorry this Billno ") + oldBillNo + QStringLiteral(" is not found  "), ui::NoticeKind::Warning);
        return false;
    }
    for (const char* table : {"bill", "billhd", "billtr", "accounts"}) {
        const QString sql = QStringLiteral("update ") + QString::fromLatin1(table)
                            + QStringLiteral(" set billno = ? where billno = ? and tc = ?");
        // Logged before it runs, so if an update fails the log already names the statement.
        writeErrorLog(nullptr, 1, QStringLiteral("query is ") + sql, false);
        c.execute(sql, {newBillNo, oldBillNo, tc});
    }
    // References and challans follow only a bill of their own kind: another
    // bill type may use the same number.
    c.execute(QStringLiteral("update accounts set refno = ? where refno = ? and tc = ?"), {newBillNo, oldBillNo, tc});
    // The challans' own tc is 'CS', not the sale's, so the update above by tc cannot reach them;
    // without this they would still name the old number.
    if (tc.trimmed().toUpper() == QLatin1String("SA"))
        c.execute(QStringLiteral("update bill set OURBILLNO = ? where OURBILLNO = ? and tc = 'CS'"),
                  {newBillNo, oldBillNo});
    tx.commit();
    return true;
}

} // namespace common
