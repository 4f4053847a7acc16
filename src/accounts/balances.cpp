/*
 * Rewrites stored balances from the lines they derive from: opening vouchers from the ledger
 * master, master balances from accounts, item quantities from billtr. An opening refresh commits
 * its vouchers first and then runs the ledger refresh, which sums them with the other lines. The
 * ledger refresh is a chain of separate transactions in which later steps read what earlier ones
 * wrote, so their order matters. Two read-only lookups at the end answer quantity and rate
 * questions from the bill lines. Everything here uses the shared gDbConnection, except where a
 * caller passes its own connection.
 */
#include "accounts/balances.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "controls/msgform.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/billbase.h"
#include "posting/billlines.h"
#include "posting/signs.h"
#include "posting/vouchers.h"

#include <QLabel>
#include <functional>
#include <memory>

namespace cmnform {

namespace {

// The caller owns the window and closes it when done; if an error unwinds the caller first, the
// unique_ptr destroys it.
std::unique_ptr<common::msgform> showProgress()
{
    auto f = std::make_unique<common::msgform>();
    f->setWindowTitle(QStringLiteral("Working...."));
    f->show();
    return f;
}

// Runs one step of the refresh; a failing step is undone alone.
void step(db::Connection& c, const std::function<void()>& work)
{
    // The transaction lives inside the try block, so it has ended before the handler runs and the
    // next step can open its own. An exception that is not a vb::Error still reaches the caller.
    try {
        db::Transaction tx(c);
        work();
        tx.commit();
    } catch (const vb::Error&) {
        // The refresh goes on with its next step.
    }
}

// An empty table counts as finished, which also avoids dividing by zero. The division drops the
// fraction: 1 of 3 gives 33. The qint64 parameters keep done * 100 from overflowing an int on
// large tables.
QString percentText(qint64 done, qint64 all)
{
    return QString::number(all > 0 ? done * 100 / all : 100) + QStringLiteral("% done ");
}

} // namespace

void refreshOpeningBalances(const QString& masterTable, bool alsoItemsAndBills)
{
    // The table name is joined into the SQL text, where a bind parameter cannot stand, so it has
    // to be checked before any statement is built.
    common::checkIdentifier(masterTable);
    db::Connection& c = *gDbConnection;
    auto progress = showProgress();
    {
        db::Transaction tx(c);
        // The delete shares the transaction with the inserts below, so a failure halfway brings
        // the old vouchers back. An account whose opbal is now zero, negative or null loses its
        // voucher and gets no new one.
        c.execute(QStringLiteral("delete from accounts where tc='OP' "));
        const QString difference = common::getTuningValue(QStringLiteral("sygnopbalac"), QStringLiteral("DIFFOPBA"));
        db::Recordset rs = c.openRecordset(QStringLiteral("select * from ") + masterTable
                                           + QStringLiteral(" where opbal > 0"));
        for (; !rs.eof(); rs.moveNext()) {
            const QString acode = common::toText(rs.value(QStringLiteral("code")));
            const QVariant dc = rs.value(QStringLiteral("opbaldc"));
            // Case and surrounding blanks are ignored, so "c " counts as credit. Any other mark, a
            // blank one included, becomes debit.
            const QString side = common::toText(dc).trimmed().toUpper() == QLatin1String("C") ? QStringLiteral("C")
                                                                                                : QStringLiteral("D");
            // Drawn once per master row and shared by both lines of the pair, which ties them
            // together as one voucher.
            const QString code = common::newOpeningVoucherCode();
            progress->setWindowTitle(QStringLiteral("Refreshing Balance for ") + acode);
            progress->refresh();
            auto line = [&](const QString& account, const QString& drcr) {
                voucher v;
                v.acode = account;
                v.active = QStringLiteral("Y");
                v.amt = std::abs(common::toDouble(rs.value(QStringLiteral("opbal"))));
                // A blank bill number filled to the configured length, since an opening balance
                // belongs to no bill.
                v.billno = QString(gBillNoLength, QLatin1Char(' '));
                v.desc = QStringLiteral("Opening Balance");
                v.drcr = drcr;
                v.tc = QStringLiteral("OP");
                v.vcode = code;
                // Day and month are equal, so the text reads as the same date in either order.
                v.vdate = QStringLiteral("01/01/1900");
                return v;
            };
            // Both lines carry the same amount on opposite sides, so the voucher balances. An
            // opbal of 500 marked C gives C 500 on the account and D 500 on the difference
            // account.
            VoucherLines lines{line(acode, side), line(difference, side == QLatin1String("C") ? QStringLiteral("D")
                                                                                              : QStringLiteral("C"))};
            // Passing this connection lets the lines be saved under the transaction opened above.
            common::saveVouchers(lines, {}, QString(), QString(), QStringLiteral("CLIENT"), &c);
        }
        rs.close();
        tx.commit();
    }
    progress->close();
    // Runs after the commit because each step of the ledger refresh opens its own transaction, and
    // because the balances summed there must include the new opening lines. A step failing there
    // no longer undoes the vouchers.
    refreshLedgerMaster(masterTable, alsoItemsAndBills);
}

void refreshLedgerMaster(const QString& masterTable, bool alsoItemsAndBills)
{
    common::checkIdentifier(masterTable);
    db::Connection& c = *gDbConnection;
    auto progress = showProgress();
    progress->Label1->setText(QStringLiteral(" Updation of groups in ledger master in progress"));
    // Comes before the step that copies sgrp into accounts, which would otherwise spread the old
    // sub-groups. A group with a blank subgrp is passed over, so its ledgers keep the sgrp they
    // have.
    step(c, [&] {
        db::Recordset g = c.openRecordset(QStringLiteral("select * from pgroup"));
        const int all = g.recordCount();
        int done = 0;
        for (; !g.eof(); g.moveNext()) {
            const QString sub = common::toText(g.value(QStringLiteral("subgrp")));
            if (!sub.trimmed().isEmpty())
                c.execute(QStringLiteral("update ") + masterTable + QStringLiteral(" set sgrp=? where grp =?"),
                          {sub, common::toText(g.value(QStringLiteral("code")))});
            progress->Label2->setText(percentText(++done, all));
        }
    });

    progress->Label1->setText(QStringLiteral(" Updation of closing balance in ledger master in progress"));
    step(c, [&] {
        // Clearing all rows first leaves 0 on accounts that have no lines, since the loop below
        // visits just the codes found in accounts. If the step fails, the clearing is undone too
        // and the old balances stay.
        c.execute(QStringLiteral("update ") + masterTable + QStringLiteral(" set balance=0,tmpbal=0"));
        db::Recordset rs = c.openRecordset(QStringLiteral("select acode,amt,drcr from accounts order by acode "));
        const int all = rs.recordCount();
        int read = 0;
        const QString update = QStringLiteral("update ") + masterTable + QStringLiteral(" set balance=? where code = ?");
        while (!rs.eof()) {
            // Codes are compared trimmed and in upper case, so "a1" and "A1 " following each other
            // add into one sum. The inner loop relies on the query's order by acode to bring an
            // account's lines together.
            const QString run = common::toText(rs.value(0)).trimmed().toUpper();
            double sum = 0;
            while (!rs.eof() && common::toText(rs.value(0)).trimmed().toUpper() == run) {
                // drcrSign turns the side into a sign, so one signed sum holds the balance: lines
                // of 100 and 30 on opposite sides leave 70 in size, on the side of the 100.
                sum += common::toDouble(rs.value(1)) * common::drcrSign(rs.value(2));
                rs.moveNext();
                ++read;
            }
            c.execute(update, {sum, run});
            progress->Label2->setText(percentText(read, all));
        }
    });

    // The master is the source for both group columns: whatever the voucher lines held before is
    // overwritten, account by account.
    step(c, [&] {
        db::Recordset m = c.openRecordset(QStringLiteral("select * from ") + masterTable);
        const int all = m.recordCount();
        int done = 0;
        for (; !m.eof(); m.moveNext()) {
            c.execute(QStringLiteral("update accounts set grp=?,SGRP=?  where ACODE =?"),
                      {common::toText(m.value(QStringLiteral("grp"))), common::toText(m.value(QStringLiteral("sgrp"))),
                       common::toText(m.value(QStringLiteral("code")))});
            progress->Label2->setText(percentText(++done, all));
        }
    });

    // Declared outside the step so that the message can be shown once the step's transaction is
    // over; an open dialog then holds no transaction.
    QString missing;
    step(c, [&] {
        db::Recordset rs = c.openRecordset(QStringLiteral("select distinct(acode) from accounts where   not exists "
                                                          "(Select code from ")
                                           + masterTable + QStringLiteral(" where  ") + masterTable
                                           + QStringLiteral(".code=accounts.acode )"));
        for (; !rs.eof(); rs.moveNext())
            missing += QStringLiteral("\r\n") + common::toText(rs.value(0));
    });
    if (!missing.isEmpty())
        ui::dialogs().msgBox(QStringLiteral("Following clients doesnot exist in MASTER.THIS MAY AFFECT YOUR TRIAL "
                                            "BALANCE, PLEASE  CONTACT YOUR DEALER")
                                 + missing,
                             ui::MsgButtons::OK);
    progress->close();

    // The items and the bill names are separate steps, so a failure in one leaves the other's
    // result in place. The earlier window is closed by now because the item update shows its own.
    if (alsoItemsAndBills) {
        step(c, [&] { updateItemClosingBalances(true, QDate(2099, 1, 1), &c, true); });
        step(c, [&] {
            // max(name) makes the subquery yield a single value even if a code occurs twice in the
            // master. A bill whose acode has no master row gets a null name.
            c.execute(QStringLiteral(" update bill set name=(select max(name) from ") + masterTable
                      + QStringLiteral(" where ") + masterTable + QStringLiteral(".code=bill.acode) "));
        });
    }
}

// Errors are not caught here. When called from the ledger refresh, they unwind to its step, which
// undoes the work on the same connection.
void updateItemClosingBalances(bool current, const QDate& date, db::Connection* conn, bool showProgressWindow)
{
    db::Connection& c = common::connectionOr(conn);
    std::unique_ptr<common::msgform> progress;
    if (showProgressWindow) {
        progress = showProgress();
        progress->Label1->setText(QStringLiteral("Updating Item closing balance in master "));
    }
    // The callback is passed even when no window was asked for, so it has to test progress before
    // using it.
    common::rebuildItemBalances(current, date, c, [&](int done, int all) {
        if (progress) {
            progress->Label2->setText(percentText(done, all));
            progress->refresh();
        }
    });
    if (progress)
        progress->close();
}

} // namespace cmnform

namespace cmnform {

// Builds the result from separate sums, adding receipts and subtracting issues. For lines other
// than PO, receipts of 10, issues of 4 and X lines of 2 give 6, or 8 with withConsignment.
double getItemQtyBefore(const QString& icode, const QDateTime& date, bool exactTime, const QString& account,
                        bool bySaleAccount, bool withConsignment)
{
    db::Connection& c = *gDbConnection;
    const QDateTime dayCut(date.date(), QTime(23, 59));
    // Seconds are dropped and the comparison is strict: for 14:35:50 the cut is 14:35:00, so a
    // line at 14:34:59 counts and one at 14:35:00 does not.
    const QDateTime exactCut(date.date(), QTime(date.time().hour(), date.time().minute()));
    const QDateTime cut = exactTime ? exactCut : dayCut;
    const QString d = common::quoteName(QStringLiteral("date"));
    auto sum = [&](const QString& sql, const QVariantList& binds) {
        return common::toDouble(c.scalar(sql, binds));
    };
    // Ends in "and " so that each use can append its own conditions. The first two placeholders
    // are item and account, and the date comes last, which fixes the order of the binds.
    const QString own = QStringLiteral("select sum(qty) from billtr where icode = ? and acode = ? and ");
    double q = sum(own + QStringLiteral("RI = 'R' and tc = 'PO' and ") + d + QStringLiteral(" < ?"), {icode, account, dayCut});
    q -= sum(own + QStringLiteral("RI in ('I','X') and tc = 'PO' and ") + d + QStringLiteral(" < ?"),
             {icode, account, dayCut});
    if (bySaleAccount) {
        // The sale account is held on the bill, so the lines are joined to it by number and
        // transaction code together; the number alone could match bills of another code. The date
        // tested is the bill's too.
        const QString joined = QStringLiteral("select sum(billtr.qty) from billtr inner join bill on bill.billno = "
                                              "billtr.billno and bill.tc = billtr.tc where billtr.icode = ? and "
                                              "bill.saleac = ? and ");
        q += sum(joined + QStringLiteral("billtr.RI in ('R','S') and billtr.cancel <> 'Y' and bill.") + d
                     + QStringLiteral(" < ?"),
                 {icode, account, cut});
        q -= sum(joined + QStringLiteral("billtr.RI in ('I','O') and billtr.cancel <> 'Y' and bill.") + d
                     + QStringLiteral(" < ?"),
                 {icode, account, cut});
        if (withConsignment)
            q += sum(joined + QStringLiteral("billtr.RI = 'X' and bill.") + d + QStringLiteral(" < ?"),
                     {icode, account, exactCut});
    } else {
        q += sum(own + QStringLiteral("RI in ('R','S') and cancel <> 'Y' and ") + d + QStringLiteral(" < ?"),
                 {icode, account, cut});
        q -= sum(own + QStringLiteral("RI = 'I' and cancel <> 'Y' and ") + d + QStringLiteral(" < ?"),
                 {icode, account, cut});
        if (withConsignment)
            q += sum(QStringLiteral("select sum(billtr.qty) from billtr inner join bill on bill.billno = billtr.billno "
                                    "and bill.tc = billtr.tc where billtr.icode = ? and bill.saleac = ? and "
                                    "billtr.RI = 'X' and bill.")
                         + d + QStringLiteral(" < ?"),
                     {icode, account, exactCut});
    }
    return q;
}

// Sorts the matching lines newest first and reads just the first row, with the bill number
// deciding between lines of the same moment. A return of 0 can therefore mean no line or a stored
// rate of 0.
double getLastItemRate(const QString& icode, const QString& tc)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select Rate from billtr where icode = ? and tc = ? order by ") + common::quoteName("date")
            + QStringLiteral(" desc, billno desc"),
        db::CursorType::Static, db::LockType::ReadOnly, {icode, tc});
    return rs.eof() ? 0.0 : common::toDouble(rs.value(0));
}

} // namespace cmnform
