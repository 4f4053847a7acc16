// Cancellation of store documents and deletion of posted store bills.
#include "posting/approval/cancellation.h"

#include "posting/approval/approval.h"
#include "posting/approval/support.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "common/refusal.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/saverun.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/stockwriter.h"
#include "posting/storevouchers.h"
#include "posting/vouchers.h"

#include <functional>
#include <optional>

namespace {

using approval::exec;

// Refusal text that the bodies below return; runCancellation shows it as an information notice and
// gives the caller false, with no exception.
const QString kAlreadyCanceled = QStringLiteral("This document is already canceled");

// Lets a code such as " rs " count as "RS" in the tests below. It serves those comparisons alone:
// the SQL keys bind tc just as the caller passed it.
QString upper(const QString& s)
{
    return s.trimmed().toUpper();
}

// The frame every cancellation shares: the body returns a refusal (empty when
// it cancelled); a failed statement rolls back what the frame began, shows
// the error's description and raises 1122 "Error in Saving Transaction".
// billNo and tc name the document whose stock rows the body cancels (empty
// when it moves no stock); a transaction of its own lost to another desk is
// run again.
bool runCancellation(db::Connection* conn, bool ownTransaction, const QString& billNo, const QString& tc,
                     const std::function<QString(db::Connection&)>& body)
{
    db::Connection& c = approval::connOr(conn);
    QString refusal;
    // The loop itself sets no limit on attempts: mayRunAgain, given the attempt number, decides
    // when to stop. Since body may run more than once, it must take its state from the database
    // each time and keep nothing from an earlier run.
    for (int attempt = 1;; ++attempt) {
        // Counted anew on each attempt, so that the handlers can tell a conflict lost in this
        // attempt from one lost earlier.
        const quint64 lost = db::conflictsLost();
        try {
            // Declared inside the try block so that it is destroyed before a handler runs. The
            // handlers, and the notices after the loop, therefore work with this frame's own
            // transaction already closed.
            std::optional<db::Transaction> tx;
            if (ownTransaction)
                tx.emplace(c);
            // The stock locks of what the document holds first, as every
            // save takes them (posting/saverun.h).
            posting::lockSaveStocks(c, QString(), {}, {posting::HeldDocument{billNo, tc}});
            // A body must return its refusal before its first write. With the caller's transaction
            // nothing is undone here on a refusal, so writes made before it would stay in that
            // transaction. A refusal found after writing has to be thrown instead, as StockRefused
            // is.
            refusal = body(c);
            if (refusal.isEmpty() && tx)
                tx->commit();
        } catch (const posting::StockRefused& e) {
            // A stock or link rule refused it: in a transaction of its own the
            // refusal is told like any other; the caller's transaction is the
            // caller's to roll back.
            if (!ownTransaction)
                throw;
            // Falls through to the break below, so the text reaches the same notice as a refusal
            // the body returned; nothing was committed on this path.
            refusal = e.description();
        } catch (const vb::Error& e) {
            if (ownTransaction && posting::mayRunAgain(c, lost, attempt))
                continue;
            // Lost to another desk inside the caller's transaction: the
            // caller runs its whole save again.
            if (db::conflictsLost() != lost && c.transactionLevel() > 0)
                throw;
            ui::notice(posting::lostInItsOwnTransaction(c, lost) ? posting::saveLostText() : common::failureText(e));
            // Callers see this one number and text whatever the statement's own error was; the
            // detail is shown only in the notice just before it.
            throw vb::Error(approval::errSave, QStringLiteral("Error in Saving Transaction"), QStringLiteral("cancellation"));
        }
        break;
    }
    // An empty text, null included, means cancelled, which is why the bodies end with a plain
    // QString().
    if (!refusal.isEmpty()) {
        ui::notice(refusal, ui::NoticeKind::Information);
        return false;
    }
    return true;
}

// Who cancelled, when and why: the columns every cancelled header gets.
struct Stamp {
    QDateTime when;
    // May be null; stampHeader then stores an empty text.
    QString reason;
};

// "set ... canceldate = ?, canceluser = ?, cancelreason = ?" with the rest of
// the assignments in front.
long stampHeader(db::Connection& c, const QString& table, const QString& assignments, const Stamp& s,
                 const QString& where, const QVariantList& keys)
{
    // The binds follow the order of the question marks: date, user, reason, then the keys of the
    // where clause. The assignments stand in front of these, so they must hold literals only; a
    // placeholder there would shift every later value by one. They must not be empty either,
    // because a comma follows them. A null QString would be bound as SQL NULL, so it is replaced
    // by an empty text.
    QVariantList binds{c.toBindValue(s.when), gUserName, s.reason.isNull() ? QStringLiteral("") : s.reason};
    binds << keys;
    return exec(c,
                QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments
                    + QStringLiteral(", canceldate = ?, canceluser = ?, cancelreason = ? where ") + where,
                binds);
}

// True when a row of the table, selected by where, carries the cancel flag.
bool anyCanceled(db::Connection& c, const QString& table, const QString& condition, const QString& where,
                 const QVariantList& keys)
{
    // The condition is put in parentheses so that an "or" inside it could not widen the selection
    // beyond the given document. A flag column that is NULL does not satisfy "= 1", so such a row
    // counts as not cancelled.
    return !posting::query(c, QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") + where
                                  + QStringLiteral(" and (") + condition + QLatin1Char(')'),
                           keys)
                .eof();
}

// Its two placeholders fix the order of the keys bound with it: document number first, then
// transaction code.
const QString kByDoc = QStringLiteral("billno = ? and tc = ?");

// Lines: keep qty and amt, then zero them (and the extra assignments).
void cancelLines(db::Connection& c, const QString& table, const QVariantList& keys, const QString& where = kByDoc,
                 const QString& keepExtra = QString(), const QString& zeroExtra = QString())
{
    // Must run before the zeroing statement. A line with qty 5 and amt 250 gets orgqty 5 and
    // orgamt 250 here, then qty 0 and amt 0 below. A second run would copy the zeros over the kept
    // values, which is why callers first make sure that the document is not cancelled yet. Extra
    // assignments are appended as they are, so they begin with a comma.
    exec(c, QStringLiteral("update ") + table + QStringLiteral(" set orgqty = qty, orgamt = amt") + keepExtra
                + QStringLiteral(" where ") + where,
         keys);
    exec(c, QStringLiteral("update ") + table + QStringLiteral(" set qty = 0, amt = 0") + zeroExtra
                + QStringLiteral(" where ") + where,
         keys);
}

// A store document's stock rows kept at zero, through the stock writer.
void cancelStockLines(db::Connection& c, const QString& billNo, const QString& tc, const QString& keepExtra = QString(),
                      const QString& zeroExtra = QString())
{
    // Only the document's key and the kind of change are given, no lines. The keep and zero
    // fragments have the same comma-led form as those of cancelLines. A StockRefused raised by the
    // writer passes up to runCancellation.
    posting::StockDocument d;
    d.billNo = billNo;
    d.tc = tc;
    d.change = posting::StockChange::Cancel;
    d.cancelKeep = keepExtra;
    d.cancelZero = zeroExtra;
    posting::writeStockDocument(c, d);
}

} // namespace

namespace vqCOMMON {

bool cancelStoreBill(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                     db::Connection* conn)
{
    // The document's key is passed here so that its stock locks are held before the body reads or
    // changes anything.
    return runCancellation(conn, ownTransaction, billNo, tc, [&](db::Connection& c) -> QString {
        const QVariantList keys{billNo, tc};
        if (anyCanceled(c, QStringLiteral("StoreBill"), QStringLiteral("billcancel = 1"), kByDoc, keys))
            return kAlreadyCanceled;
        // One stamp serves both the posted header and the pending twin, so the two show the same
        // time and reason.
        const Stamp s{common::getServerDate(&c), reason};
        const bool rs = upper(tc) == QLatin1String("RS");
        // Amounts are kept before stampHeader zeroes them: amt 1200 becomes orgamt 1200, then amt
        // 0. For RS the issue number moves to CancelIssueNo and IssueNo is emptied; the copy
        // stands first in the list so that it takes the old number.
        exec(c, QStringLiteral("update StoreBill set orgamt = amt, orgramt = ramt")
                    + (rs ? QStringLiteral(", CancelIssueNo = IssueNo, IssueNo = ''") : QString()) + QStringLiteral(" where ") + kByDoc,
             keys);
        stampHeader(c, QStringLiteral("StoreBill"),
                    QStringLiteral("billcancel = 1, amt = 0, ramt = 0") + (rs ? QStringLiteral(", IssueNo = ''") : QString()),
                    s, kByDoc, keys);
        // Cancelling a receipt gives its stock back: what was issued from it
        // since must still be there.
        cancelStockLines(c, billNo, tc);
        // The bill heads follow the same two steps; in the reverse order orgamtval would receive
        // 0.
        exec(c, QStringLiteral("update StoreBillHd set orgamtval = amtval where ") + kByDoc, keys);
        exec(c, QStringLiteral("update StoreBillHd set amtval = 0 where ") + kByDoc, keys);
        // The pending twin may have been cancelled already, and its kept values must then survive.
        // The null test is needed because "billcancel <> 1" is not true for a NULL flag, and such
        // a row would be left out.
        exec(c, QStringLiteral("update VQStore_SBillDoc set orgamt = amt, orgramt = ramt, CancelIssueNo = IssueNo where ")
                    + kByDoc + QStringLiteral(" and (billcancel is null or billcancel <> 1)"),
             keys);
        // Runs after the keep step above and is skipped as a whole, lines included, when the twin
        // already carries the flag; otherwise cancelLines would overwrite orgqty and orgamt with
        // zeros.
        if (!anyCanceled(c, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("billcancel = 1"), kByDoc, keys)) {
            stampHeader(c, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("billcancel = 1, amt = 0, ramt = 0"), s,
                        kByDoc, keys);
            cancelLines(c, QStringLiteral("VQStore_SbillDoctr"), keys);
        }
        // A receipt's or return's voucher goes with it, its amounts out of the balances.
        if (posting::storeBillPostsVoucher(tc))
            posting::removeStoreBillVoucher(c, billNo, tc);
        return QString();
    });
}

} // namespace vqCOMMON

namespace first {

bool cancelSaleReceipt(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                       db::Connection* conn)
{
    return runCancellation(conn, ownTransaction, billNo, tc, [&](db::Connection& c) -> QString {
        const QVariantList keys{billNo, tc};
        if (anyCanceled(c, QStringLiteral("StoreBill"), QStringLiteral("billcancel = 1"), kByDoc, keys))
            return kAlreadyCanceled;
        // Only SA asks this question, and it does so before the first write, so a refusal leaves
        // the bill as it was.
        if (upper(tc) == QLatin1String("SA")) {
            const QString returns = posting::saleCancelRefusal(c, billNo);
            if (!returns.isEmpty())
                return returns;
        }
        const Stamp s{common::getServerDate(&c), reason};
        // These seven kept columns match one for one the seven zeroed in the next statement. An
        // amount added to one list belongs in the other too, or it is either lost or left live.
        exec(c, QStringLiteral("update StoreBill set orgamt = amt, orgramt = ramt, orggtot = gtot, orgstaxamt = staxamt, "
                               "orgbillgrossamt = billgrossamt, orgbilldiscount = billdiscount, orgroundup = roundup "
                               "where ")
                    + kByDoc,
             keys);
        stampHeader(c, QStringLiteral("StoreBill"),
                    QStringLiteral("billcancel = 1, amt = 0, ramt = 0, gtot = 0, staxamt = 0, billgrossamt = 0, "
                                   "billdiscount = 0, roundup = 0"),
                    s, kByDoc, keys);
        // Adds the after-tax amount to the qty and amt that are kept and zeroed for each line.
        cancelStockLines(c, billNo, tc, QStringLiteral(", orgamtaftertax = amtaftertax"),
                         QStringLiteral(", amtaftertax = 0"));
        // The sale's voucher goes with it, its amounts out of the balances.
        if (!common::deleteVoucher(billNo, tc, billNo, QStringLiteral("CLIENT"), QStringLiteral("code"),
                                   QStringLiteral("Balance"), &c))
            throw vb::Error(approval::errSave, QStringLiteral("The voucher of the bill could not be deleted"),
                            QStringLiteral("first.cancelSaleReceipt"));
        return QString();
    });
}

bool cancelUnapprovedReceipt(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                             db::Connection* conn)
{
    // No document is named for the stock locks, since only the pending header and its lines change
    // here.
    return runCancellation(conn, ownTransaction, QString(), QString(), [&](db::Connection& c) -> QString {
        const QVariantList keys{billNo, tc};
        // Read through the frame's connection, and so inside the same transaction as the updates
        // that rely on it.
        const auto state = approval::pendingState(tc, billNo, &c);
        if (state == approval::DocState::Cancelled)
            return kAlreadyCanceled;
        if (state == approval::DocState::Approved)
            return QStringLiteral("This document is already approved");
        exec(c, QStringLiteral("update VQStore_SBillDoc set orgamt = amt, orgramt = ramt, CancelIssueNo = IssueNo where ")
                    + kByDoc,
             keys);
        // Sets status 2 along with the cancel flag. The amounts were copied by the statement
        // before, so this order matters.
        stampHeader(c, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("billcancel = 1, amt = 0, ramt = 0, status = 2"),
                    {common::getServerDate(&c), reason}, kByDoc, keys);
        cancelLines(c, QStringLiteral("VQStore_SbillDoctr"), keys);
        return QString();
    });
}

bool cancelStoreIssue(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                      db::Connection* conn)
{
    return runCancellation(conn, ownTransaction, QString(), QString(), [&](db::Connection& c) -> QString {
        const QVariantList keys{billNo, tc};
        // The cancelled test comes first, so a document that is both cancelled and approved is
        // reported as cancelled.
        if (anyCanceled(c, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("billcancel = 1"), kByDoc, keys))
            return kAlreadyCanceled;
        if (anyCanceled(c, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("status = 1"), kByDoc, keys))
            return QStringLiteral("This document is already approved");
        const bool rs = upper(tc) == QLatin1String("RS");
        // For RS the issue number is set aside and cleared as in cancelStoreBill; for other codes
        // IssueNo stays as it is.
        exec(c, QStringLiteral("update VQStore_SBillDoc set orgamt = amt, orgramt = ramt")
                    + (rs ? QStringLiteral(", CancelIssueNo = IssueNo, IssueNo = ''") : QString()) + QStringLiteral(" where ") + kByDoc,
             keys);
        stampHeader(c, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("billcancel = 1, amt = 0, ramt = 0"),
                    {common::getServerDate(&c), reason}, kByDoc, keys);
        cancelLines(c, QStringLiteral("VQStore_SbillDoctr"), keys);
        return QString();
    });
}

bool cancelIndent(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                  db::Connection* conn)
{
    // An indent is cancelled together with its partner code under the same number: for II the keys
    // become the number, "II" and "IR". The lambda may capture these by reference because
    // runCancellation has finished with it before this function returns.
    QString first, second;
    if (tc == QLatin1String("II")) {
        first = QStringLiteral("II");
        second = QStringLiteral("IR");
    } else if (tc == QLatin1String("ID")) {
        first = QStringLiteral("ID");
        second = QStringLiteral("RD");
    }
    return runCancellation(conn, ownTransaction, QString(), QString(), [&](db::Connection& c) -> QString {
        const QVariantList keys{billNo, first, second};
        const QString where = QStringLiteral("billno = ? and tc in (?, ?)");
        // Kinds 1 and 3 are the headers. Both are tested before either is changed, so a flag in
        // one is enough to refuse the whole cancellation.
        for (int kind : {1, 3})
            if (anyCanceled(c, getDocumentTableName(kind), QStringLiteral("billcancel = 1"), where, keys))
                return kAlreadyCanceled;
        const Stamp s{common::getServerDate(&c), reason};
        for (int kind : {1, 3}) {
            const QString head = getDocumentTableName(kind);
            exec(c, QStringLiteral("update ") + head + QStringLiteral(" set orgramt = ramt where ") + where, keys);
            stampHeader(c, head, QStringLiteral("billcancel = 1, ramt = 0, indentStatus = 2"), s, where, keys);
            // The lines of a header stand one kind higher: 1 has its lines in 2, and 3 in 4.
            cancelLines(c, getDocumentTableName(kind + 1), keys, where);
        }
        return QString();
    });
}

bool cancelPurchaseOrder(const QString& billNo, const QString& tc, const QString& reason, bool ownTransaction,
                         db::Connection* conn)
{
    return runCancellation(conn, ownTransaction, QString(), QString(), [&](db::Connection& c) -> QString {
        const QVariantList keys{billNo, tc};
        // The two headers show a cancellation differently. Only the kind 5 header is given
        // poStatus 2 below; the one of kind 7 is recognised by canceluser, which stampHeader fills
        // in.
        if (anyCanceled(c, getDocumentTableName(5), QStringLiteral("poStatus = 2"), kByDoc, keys)
            || anyCanceled(c, getDocumentTableName(7), QStringLiteral("canceluser is not null"), kByDoc, keys))
            return kAlreadyCanceled;
        // Asked before any amount is moved; whatever text comes back is shown to the user as the
        // refusal.
        const QString received = posting::orderCancelRefusal(c, billNo);
        if (!received.isEmpty())
            return received;
        const Stamp s{common::getServerDate(&c), reason};
        // Shared by both headers. It keeps the same eight amounts that the zero list clears, so
        // the two lists must change together.
        const QString keep = QStringLiteral(" set orgamt = amt, orgramt = ramt, orgstaxamt = staxamt, orgpackgood = "
                                            "packgood, orgcartage = cartage, orgmischarge = mischarge, orgeducess = "
                                            "educess, orgexduty = exduty where ");
        const QString zero = QStringLiteral("staxamt = 0, amt = 0, ramt = 0, packgood = 0, cartage = 0, mischarge = 0, "
                                            "educess = 0, exduty = 0");
        exec(c, QStringLiteral("update ") + getDocumentTableName(5) + keep + kByDoc, keys);
        exec(c, QStringLiteral("update ") + getDocumentTableName(7) + keep + kByDoc, keys);
        stampHeader(c, getDocumentTableName(7), zero, s, kByDoc, keys);
        stampHeader(c, getDocumentTableName(5), zero + QStringLiteral(", poStatus = 2"), s, kByDoc, keys);
        // Kinds 6 and 8 are the order lines. They lose their rate as well: qty 10, rate 12, amt
        // 120 become orgqty 10, orgrate 12, orgamt 120, with zeros in the live columns.
        for (int kind : {6, 8})
            cancelLines(c, getDocumentTableName(kind), keys, kByDoc, QStringLiteral(", orgrate = rate"),
                        QStringLiteral(", rate = 0"));
        return QString();
    });
}

bool deleteStoreBill(const QString& billNo, const QString& tc, const QString& voucherCode, db::Connection* conn,
                     const QString& seriesLock)
{
    db::Connection& c = approval::connOr(conn);
    // An empty voucherCode means that the voucher goes by the bill's own number.
    const QString vcode = voucherCode.isEmpty() ? billNo : voucherCode;
    // Taken once, before the first run, so the handler below notices a conflict lost in any of the
    // runs.
    const quint64 lost = db::conflictsLost();
    try {
        // The whole deletion is one lambda because runSave may run it again. Each run opens its
        // own transaction and takes the locks afresh.
        return posting::runSave(c, [&] {
        db::Transaction tx(c);
        // The stock locks of what the bill holds first, then its series
        // (posting/saverun.h).
        posting::lockSaveStocks(c, QString(), {}, {posting::HeldDocument{billNo, tc}});
        if (!seriesLock.isEmpty())
            common::lockNumberSeries(seriesLock, &c);
        if (!common::deleteVoucher(vcode, tc, billNo, QStringLiteral("CLIENT"), QStringLiteral("code"),
                                   QStringLiteral("Balance"), &c)) {
            // Rolled back before the notice, so the transaction and its locks are not held while
            // the message is on screen.
            tx.rollback();
            ui::notice(QStringLiteral("Sorry this Bill cannot be deleted "));
            return false;
        }
        const QVariantList keys{billNo, tc};
        exec(c, QStringLiteral("delete from StoreBill where ") + kByDoc, keys);
        // Rows taken out give their stock up: the writer holds what was issued since.
        vqCOMMON::deleteItemVoucher(billNo, tc, QString(), &c);
        exec(c, QStringLiteral("delete from StoreBillHd where ") + kByDoc, keys);
        if (tc == QLatin1String("SA")) {
            // With SYISCHBASE on, the CS bills that carry this number in OURBILLNO are kept and
            // only lose the link. A setting that is absent counts as "N" and leaves them alone.
            if (common::isYes(common::getTuningValue(QStringLiteral("SYISCHBASE"), QStringLiteral("N"))))
                exec(c, QStringLiteral("update StoreBill set OURBILLNO = '' where tc = 'CS' and OURBILLNO = ?"), {billNo});
            // Scheme rows are deleted rather than unlinked, and only when SYISSCHEMED is on.
            if (common::isYes(common::getTuningValue(QStringLiteral("SYISSCHEMED"), QStringLiteral("N"))))
                exec(c, QStringLiteral("delete from StoreBILLSCHEME where ") + kByDoc, keys);
        }
        // The only path that commits; an exception from a step above leaves the lambda before it.
        tx.commit();
        return true;
        });
    } catch (const posting::StockRefused& e) {
        ui::notice(common::failureText(e), ui::NoticeKind::Information);
        return false;
    } catch (const vb::Error& e) {
        // Lost to another desk inside the caller's transaction: the caller
        // runs its whole save again.
        if (db::conflictsLost() != lost && c.transactionLevel() > 0)
            throw;
        // Joins number, description and source with double spaces, giving for example "1122  text
        // source". The notice and the error log both use it, so the two can be matched.
        const QString detail = QString::number(e.number()) + QStringLiteral("  ") + e.description()
                               + QStringLiteral("  ") + e.source();
        ui::notice(QStringLiteral("Error in DELETING BILL ENTRIES") + detail
                                 + QStringLiteral(" View Error Log file for more details"), ui::NoticeKind::Error);
        common::writeErrorLog(nullptr, 0, QStringLiteral("Error in DELETEBILLENTRY") + detail, false);
        return false;
    }
}

} // namespace first
