/*
 * Records the approval steps of a document and posts it once its path is complete. saveApprovals
 * does this for steps a user marked: under locks it reads the pending state and the path again,
 * inserts rows into Store_Approval and calls postApprovedDocument when allApproved holds. A
 * document whose code has no rows in Store_Appdeptr goes through approveAutomaticallyIfNoPath,
 * which writes one AUTO row and posts at once. In both cases the approval rows and the posting
 * share one transaction, and the connection in use is passed down to each helper.
 */
#include "posting/approval/approval.h"

#include "posting/approval/posting.h"
#include "posting/approval/support.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "common/refusal.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/saverun.h"
#include "posting/sqlwriter.h"

namespace common {

// A single row for the code is enough; neither its role nor its approval type is looked at.
bool hasApprovalSetup(const QString& appcode, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    return !posting::query(c, QStringLiteral("select appcode from Store_Appdeptr where appcode = ?"), {appcode}).eof();
}

// Writes the row as already approved (Appstate 1) in the name of the current user, with the
// server's date.
void recordAutoApproval(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    posting::RowInserter ins(c, QStringLiteral("Store_Approval"));
    posting::Row r;
    r.add(QStringLiteral("Refno"), billNo);
    r.add(QStringLiteral("tc"), tc);
    r.add(QStringLiteral("Apptype"), QStringLiteral("AUTO"));
    r.add(QStringLiteral("Appstate"), 1);
    r.addClipped(QStringLiteral("Appuser"), gUserName);
    r.add(QStringLiteral("Appdate"), common::getServerDate(&c));
    approval::insertOr1122(ins, r);
}

} // namespace common

namespace first {

// kind counts from 1: 1 gives "INDENTM_DOCUMENT", 8 gives "Ordertr". Any other value shows a
// notice and returns "", so a caller has to test for that before building SQL with the name.
QString getDocumentTableName(int kind)
{
    static const char* const names[] = {"INDENTM_DOCUMENT", "INDENTTR_DOCUMENT", "INDENTM", "INDENTTR",
                                        "DocOrder",         "DocOrdertr",        "OrderM",  "Ordertr"};
    if (kind < 1 || kind > 8) {
        ui::notice(QStringLiteral("Invalid enumeration value"));
        return QString();
    }
    return QString::fromLatin1(names[kind - 1]);
}

// The inner join makes a user's role count only while RoleMaster still has that role.
bool isUserInRole(const QString& user, const QString& role, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    return !posting::query(c,
                           QStringLiteral("select 1 from RoleMaster inner join UserInRole on RoleMaster.code = "
                                          "UserInRole.Rolecode where UserInRole.Rolecode = ? and UserInRole.usercode = ?"),
                           {role, user})
                .eof();
}

// Opens no transaction of its own; both callers in this file hold one, so the posting and the
// status update are committed together. The code is trimmed and upper-cased only to choose the
// branch, while tc is passed on as received. A code outside the branches posts nothing and raises
// nothing.
void postApprovedDocument(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("PU") || code == QLatin1String("PR")) {
        approveGrnDocument(tc, billNo, &c);
        approval::exec(c, QStringLiteral("update VQStore_SBillDoc set status = 1 where billno = ? and tc = ?"),
                       {billNo, tc});
    } else if (code == QLatin1String("II")) {
        approveIndentDocument(tc, billNo, &c);
        approval::exec(c, QStringLiteral("update INDENTM_DOCUMENT set indentStatus = 1 where billno = ? and tc = ?"),
                       {billNo, tc});
    } else if (code == QLatin1String("PE")) {
        approveOrderDocument(tc, billNo, &c);
    } else if (code == QLatin1String("SI") || code == QLatin1String("RS")) {
        approveStoreIssue(tc, billNo, &c);
    }
}

// False means that a path exists and nothing was written, so the document waits for its approvers.
// True means it has been recorded and posted.
bool approveAutomaticallyIfNoPath(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    if (common::hasApprovalSetup(tc, &c))
        return false;
    db::Transaction tx(c);   // a savepoint inside the save's transaction
    common::recordAutoApproval(tc, billNo, &c);
    postApprovedDocument(tc, billNo, &c);
    tx.commit();
    return true;
}

} // namespace first

namespace approval {

namespace {

// Common form for comparing codes and types, so that " pu" and "PU" are equal here and in the lock
// name.
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

// The kinds whose posting writes their pending lines to the stock ledger.
bool movesStock(const QString& tc)
{
    const QString k = key(tc);
    return k == QLatin1String("PU") || k == QLatin1String("PR") || k == QLatin1String("SI") || k == QLatin1String("RS");
}

} // namespace

// Reads the path first and then lays the approvals already given over it. The outer joins keep a
// step whose type or role has no master row.
QList<Step> loadSteps(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    QList<Step> steps;
    db::Recordset rs = posting::query(
        c,
        QStringLiteral("select Store_Appdeptr.Apptype, Store_Appdeptr.Role, Store_Apptype.name as typename, "
                       "RoleMaster.name as rolename from (Store_Appdeptr left outer join Store_Apptype on "
                       "Store_Apptype.code = Store_Appdeptr.Apptype) left outer join RoleMaster on RoleMaster.code = "
                       "Store_Appdeptr.Role where Store_Appdeptr.Appcode = ?"),
        {tc});
    for (; !rs.eof(); rs.moveNext()) {
        Step s;
        s.apptype = common::toText(rs.value(QStringLiteral("Apptype"))).trimmed();
        s.typeName = common::toText(rs.value(QStringLiteral("typename")));
        s.role = common::toText(rs.value(QStringLiteral("Role"))).trimmed();
        // Without a RoleMaster row the role's code is shown in place of its name.
        s.roleName = rs.value(QStringLiteral("rolename")).isNull() ? s.role
                                                                    : common::toText(rs.value(QStringLiteral("rolename")));
        steps << s;
    }
    db::Recordset given = posting::query(c, QStringLiteral("select * from Store_Approval where tc = ? and Refno = ?"),
                                         {tc, billNo});
    for (; !given.eof(); given.moveNext()) {
        const QString type = key(common::toText(given.value(QStringLiteral("Apptype"))));
        // Each stored row fills the first step of its type that is still free, so two rows of one
        // type fill two such steps in turn. A row that finds no free step is skipped.
        for (Step& s : steps) {
            if (key(s.apptype) != type || s.stored)
                continue;
            s.stored = true;
            s.appstate = int(common::toDouble(given.value(QStringLiteral("Appstate"))));
            // A stored row approves only with Appstate 1; with another value the step is stored
            // but still open.
            s.approved = s.appstate == 1;
            s.user = common::toText(given.value(QStringLiteral("Appuser"))).trimmed();
            s.when = common::toDate(given.value(QStringLiteral("Appdate")), QDateTime());
            s.remark = common::toText(given.value(QStringLiteral("Appdesc")));
            break;
        }
    }
    return steps;
}

// Steps with a blank type are ignored. An empty list, or one with blank types alone, is not
// approved, so a document cannot be posted because its path came back empty.
bool allApproved(const QList<Step>& steps)
{
    bool any = false;
    for (const Step& s : steps) {
        if (s.apptype.trimmed().isEmpty())
            continue;
        any = true;
        if (!s.approved)
            return false;
    }
    return any;
}

// Each query returns the status in column 0 and the cancel flag in column 1, which lets one piece
// of code read them all. For PE the flag is a constant 0, so only status 2 makes such a document
// cancelled.
DocState pendingState(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = connOr(conn);
    const QString code = key(tc);
    QString sql;
    if (code == QLatin1String("PU") || code == QLatin1String("PR") || code == QLatin1String("SI")
        || code == QLatin1String("RS"))
        sql = QStringLiteral("select status, billcancel from VQStore_SBillDoc where billno = ? and tc = ?");
    else if (code == QLatin1String("II"))
        sql = QStringLiteral("select indentStatus, billcancel from INDENTM_DOCUMENT where billno = ? and tc = ?");
    else if (code == QLatin1String("PE"))
        sql = QStringLiteral("select poStatus, 0 from DocOrder where billno = ? and tc = ?");
    else
        return DocState::Pending;   // a code no pending table keeps: nothing to post
    db::Recordset rs = posting::query(c, sql, {billNo, tc});
    if (rs.eof())
        return DocState::Missing;
    const int state = int(common::toDouble(rs.value(0)));
    // Cancelled is tested before approved: status 1 with the cancel flag set gives Cancelled.
    if (int(common::toDouble(rs.value(1))) == 1 || state == 2)
        return DocState::Cancelled;
    return state == 1 ? DocState::Approved : DocState::Pending;
}

// marked holds the steps as the user saw them and serves only as a list of wishes; state, path and
// roles are read again under the lock. Each outcome except the early return for billcancel 1 comes
// with a notice.
SaveOutcome saveApprovals(const QString& tc, const QString& billNo, int billcancel, const QList<Step>& marked,
                          db::Connection* conn)
{
    if (billcancel == 1)
        return SaveOutcome::Nothing;
    // Nothing marked means nothing to write: saying "Saved" would tell the
    // approver the document moved on when it did not.
    bool anyMarked = false;
    // The same three conditions select the rows in the insert loop below; keep the two in step, or
    // a save could report success for marks that the loop skips.
    for (const Step& m : marked)
        if (m.approved && !m.stored && !m.apptype.trimmed().isEmpty())
            anyMarked = true;
    if (!anyMarked) {
        ui::notice(QStringLiteral("Nothing was approved: mark a step \"Y\" in the Approved column first"));
        return SaveOutcome::Nothing;
    }
    db::Connection& c = connOr(conn);
    // Declared outside the lambda because it carries the reason out to the code after runSave. It
    // is cleared on entry so that no reason from an earlier pass remains if the body is run again.
    QString refusal;
    try {
        posting::runSave(c, [&] {
        refusal.clear();
        // Commit is reached only without a refusal. A refusal at the second mark therefore leaves
        // the row of the first one uncommitted too.
        db::Transaction tx(c);
        // The stock locks of what the posting moves first (posting/saverun.h).
        if (movesStock(tc))
            posting::lockPendingStocks(c, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("VQStore_SbillDoctr"),
                                       posting::HeldDocument{billNo.trimmed(), key(tc)});
        // A second approver of the same document waits here until this one ends.
        common::lockNumberSeries(QStringLiteral("approval|") + key(tc) + QLatin1Char('|') + key(billNo), &c);
        // Read only after the lock, so an approver who had to wait sees what the other one
        // committed.
        switch (pendingState(tc, billNo, &c)) {
        case DocState::Missing:
            refusal = QStringLiteral("Document ") + billNo.trimmed() + QStringLiteral(" was not found");
            break;
        case DocState::Cancelled:
            refusal = QStringLiteral("This document is canceled");
            break;
        case DocState::Approved:
            refusal = QStringLiteral("This document is already approved");
            break;
        case DocState::Pending:
            break;
        }
        // Only PR has this stock check, and true from it means that the document may not be
        // approved.
        if (refusal.isEmpty() && key(tc) == QLatin1String("PR") && first::checkApprovalStock(billNo, tc, &c)) {
            refusal = QStringLiteral("Not Approved");   // after the check's own message
        }
        if (refusal.isEmpty()) {
            // Loaded afresh under the lock, because the path or its approvals may have changed
            // since marked was filled.
            QList<Step> steps = loadSteps(tc, billNo, &c);
            posting::RowInserter ins(c, QStringLiteral("Store_Approval"));
            for (const Step& m : marked) {
                if (!m.approved || m.stored || m.apptype.trimmed().isEmpty())
                    continue;
                Step* step = nullptr;
                for (Step& s : steps)
                    if (key(s.apptype) == key(m.apptype))
                        step = &s;
                if (!step) {
                    refusal = QStringLiteral("The approval type ") + m.apptype.trimmed()
                              + QStringLiteral(" is no longer in the approval path");
                    break;
                }
                if (step->stored && step->approved)
                    continue;   // another approver gave this step meanwhile
                // The role comes from the path just loaded, not from the marked step, so a changed
                // role takes effect at once.
                if (!first::isUserInRole(gUserName, step->role, &c)) {
                    refusal = QStringLiteral("You are not in ") + step->role.trimmed() + QStringLiteral(" Role");
                    break;
                }
                posting::Row r;
                r.add(QStringLiteral("Refno"), billNo);
                r.add(QStringLiteral("tc"), tc);
                r.add(QStringLiteral("Apptype"), m.apptype);
                r.add(QStringLiteral("Appstate"), 1);
                r.addClipped(QStringLiteral("Appuser"), gUserName);
                // A date given with the mark is kept; otherwise the server's date is used, not
                // this machine's.
                r.add(QStringLiteral("Appdate"), m.when.isValid() ? m.when : common::getServerDate(&c));
                r.add(QStringLiteral("Appdesc"), m.remark);
                insertOr1122(ins, r);
                // Lets allApproved below count this approval without reading the table again, and
                // makes a second mark for the same step fall under the test above.
                step->stored = step->approved = true;
            }
            if (refusal.isEmpty()) {
                // With steps A and B in the path, saving A alone commits its row and leaves the
                // document pending. Saving B later completes the path and posts the document in
                // that same transaction.
                if (allApproved(steps))
                    first::postApprovedDocument(tc, billNo, &c);
                tx.commit();
            }
        }
        });
    } catch (const vb::Error& e) {
        // A lost save shows its description alone. Other errors show the failure text with the
        // number in brackets, such as "[13]" for a type mismatch.
        ui::notice(posting::isSaveLost(e) ? e.description()
                                          : QStringLiteral("error in saving Data ") + common::failureText(e)
                                                + QLatin1Char('[') + QString::number(e.number()) + QLatin1Char(']'));
        return SaveOutcome::Failed;
    }
    // Shown after runSave has returned, so the lambda's transaction does not stay open while the
    // user reads the notice.
    if (!refusal.isEmpty()) {
        ui::notice(refusal);
        return SaveOutcome::Refused;
    }
    ui::notice(QStringLiteral("Saved successfully"), ui::NoticeKind::Information);
    return SaveOutcome::Saved;
}

} // namespace approval
