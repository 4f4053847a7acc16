/*
 * Loads, changes and deletes approved purchase orders, and passes new ones to the order writer.
 * The order that loadApprovedOrder returns is also the snapshot a form keeps: a later save
 * compares it with the stored rows to notice another desk's change, and compares the stored rows
 * with the typed order to see whether there is anything to write. Save and delete check the user's
 * right before they open a transaction, and commit as their last step, so an earlier return or an
 * exception undoes what they wrote.
 */
#include "documents/orderedit/approvedorder.h"

#include "posting/approval/approval.h"
#include "posting/approval/support.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/errorlog.h"
#include "common/refusal.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/vouchers.h"
#include "session/launchers.h"

#include <cmath>

namespace orderedit {

namespace {

// Bound together with the bill number in the queries on the order tables, so an order of another
// code with the same number is left alone.
const QString kOrderTc = QStringLiteral("PE");

void tell(const QString& text, ui::MsgIcon icon = ui::MsgIcon::Information)
{
    ui::notice(text, icon);
}

// The store group of the approved order; empty text when there is none,
// a null variant when the order is not in OrderM.
QVariant approvedStore(db::Connection& c, const QString& billNo)
{
    db::Recordset h = posting::query(c, QStringLiteral("select gcode from OrderM where billno = ? and tc = ?"),
                                     {billNo, kOrderTc});
    if (h.eof())
        return {};
    // Text makes a valid variant even when it is empty, so isValid() in the callers fails for a
    // missing order and not for an order stored without a group.
    return approval::fieldText(h, QStringLiteral("gcode")).trimmed();
}

// The stored order against the one a form loaded: header amounts, party,
// date and every line in order.
bool sameOrder(const indents::OrderDoc& a, const indents::OrderDoc& b)
{
    // Figures less than half a hundredth apart count as equal, so rounding is not taken for a
    // change: 12.50 against 12.504 is the same, 12.50 against 12.51 is not.
    auto same = [](double x, double y) { return std::fabs(x - y) < 0.005; };
    if (a.acode != b.acode || a.date != b.date || !same(a.ramt, b.ramt) || a.lines.size() != b.lines.size())
        return false;
    // Lines are matched by position, so the same items in another sequence count as a difference.
    // The size test above keeps the index within b.lines.
    for (qsizetype i = 0; i < a.lines.size(); ++i) {
        const indents::OrderLine& x = a.lines.at(i);
        const indents::OrderLine& y = b.lines.at(i);
        if (x.icode != y.icode || !same(x.qty, y.qty) || !same(x.rate, y.rate) || !same(x.discp, y.discp)
            || x.indentCode != y.indentCode || x.isFree != y.isFree)
            return false;
    }
    return true;
}

// Everything a save would write: the header the form shows and every line.
bool unchangedOrder(const indents::OrderDoc& stored, const indents::OrderDoc& typed)
{
    auto same = [](double x, double y) { return std::fabs(x - y) < 0.005; };
    // An order stored without an excise basis shows the first one, "Qty".
    auto basis = [](const QString& on) { return on.trimmed().isEmpty() ? QStringLiteral("Qty") : on.trimmed(); };
    // Has to come first: it establishes that both orders have the same number of lines, which the
    // loop below relies on when it indexes typed by the count of stored.
    if (!sameOrder(stored, typed))
        return false;
    // The typed texts are trimmed because loadApprovedOrder trims the stored ones; terms are
    // loaded untrimmed and compared as they are. A typed order without a valid delivery date is
    // not a change, but a valid date that differs is one.
    if (stored.name != typed.name.trimmed() || stored.taxhead != typed.taxhead.trimmed()
        || stored.form != typed.form.trimmed() || !same(stored.staxp, typed.staxp)
        || basis(stored.exdutyOn) != basis(typed.exdutyOn) || !same(stored.exdutyRate, typed.exdutyRate)
        || !same(stored.cessRate, typed.cessRate) || !same(stored.packgood, typed.packgood)
        || !same(stored.cartage, typed.cartage) || !same(stored.mischarge, typed.mischarge)
        || stored.terms != typed.terms || (typed.deliver.isValid() && stored.deliver != typed.deliver))
        return false;
    for (qsizetype i = 0; i < stored.lines.size(); ++i) {
        const indents::OrderLine& x = stored.lines.at(i);
        const indents::OrderLine& y = typed.lines.at(i);
        if (!same(x.taxp, y.taxp) || x.descr.trimmed() != y.descr.trimmed() || x.saleac != y.saleac.trimmed()
            || x.freeWith != y.freeWith.trimmed())
            return false;
    }
    return true;
}

} // namespace

// The form asks this to find unsaved entry, and the save uses the same test to skip writing, so
// both agree on what counts as a change.
bool orderChanged(const indents::OrderDoc& stored, const indents::OrderDoc& typed)
{
    return !unchangedOrder(stored, typed);
}

bool mayChangeApprovedOrder(bool showMessage, db::Connection* conn)
{
    // A manager passes here without the approval path being read.
    if (common::isManagerUser(false))
        return true;
    db::Connection& c = approval::connOr(conn);
    // Membership in the role of one step is enough, whichever step it is. When the path has no
    // steps the loop never runs, and nobody but a manager may change an order.
    db::Recordset steps = posting::query(c, QStringLiteral("select Role from Store_Appdeptr where appcode = ?"),
                                         {kOrderTc});
    for (; !steps.eof(); steps.moveNext())
        if (first::isUserInRole(gUserName, approval::fieldText(steps, QStringLiteral("Role")).trimmed(), &c))
            return true;
    if (showMessage)
        tell(QStringLiteral("You need the approving role or Manager password to change an approved order"),
             ui::MsgIcon::Exclamation);
    return false;
}

// The trimmed number is used for both queries and returned in the document. A missing header gives
// nullopt, while a header without lines still gives an order, with an empty line list.
std::optional<indents::OrderDoc> loadApprovedOrder(const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    const QString no = billNo.trimmed();
    db::Recordset h = posting::query(c, QStringLiteral("select * from OrderM where billno = ? and tc = ?"), {no, kOrderTc});
    if (h.eof())
        return std::nullopt;
    using approval::fieldText;
    auto num = [](const db::Recordset& rs, const char* col) {
        return approval::fieldNumber(rs, QString::fromLatin1(col));
    };
    indents::OrderDoc d;
    d.billNo = no;
    d.date = approval::fieldDate(h, QStringLiteral("StoreDate")).date();
    d.deliver = approval::fieldDate(h, QStringLiteral("dtdeliver")).date();
    d.acode = fieldText(h, QStringLiteral("acode")).trimmed();
    d.name = fieldText(h, QStringLiteral("name")).trimmed();
    d.exdutyOn = fieldText(h, QStringLiteral("exdutyut")).trimmed();
    d.exdutyRate = num(h, "exdutyRT");
    d.exduty = num(h, "exduty");
    d.cessRate = num(h, "educessRT");
    d.cess = num(h, "educess");
    d.taxhead = fieldText(h, QStringLiteral("taxhead")).trimmed();
    d.form = fieldText(h, QStringLiteral("Form")).trimmed();
    d.staxp = num(h, "staxp");
    d.staxamt = num(h, "staxamt");
    d.packgood = num(h, "packgood");
    d.cartage = num(h, "cartage");
    d.mischarge = num(h, "mischarge");
    d.terms = fieldText(h, QStringLiteral("terms"));
    d.amt = num(h, "amt");
    d.ramt = num(h, "ramt");
    d.store = fieldText(h, QStringLiteral("gcode")).trimmed();
    // Set here and not read from a column: a row in OrderM is itself what makes the order
    // approved.
    d.status = 1;
    // The sequence matters, because sameOrder compares two loaded orders line by line at the same
    // position.
    db::Recordset l = posting::query(c, QStringLiteral("select * from Ordertr where billno = ? and tc = ? order by sno"),
                                     {no, kOrderTc});
    for (; !l.eof(); l.moveNext()) {
        indents::OrderLine ln;
        ln.icode = fieldText(l, QStringLiteral("Icode")).trimmed();
        ln.descr = fieldText(l, QStringLiteral("descr"));
        ln.unit = fieldText(l, QStringLiteral("unit")).trimmed();
        ln.igrp = fieldText(l, QStringLiteral("igrp")).trimmed();
        ln.indentCode = fieldText(l, QStringLiteral("IndentCode")).trimmed();
        ln.saleac = fieldText(l, QStringLiteral("saleac")).trimmed();
        ln.isFree = common::isYes(fieldText(l, QStringLiteral("ISFREE")));
        ln.freeWith = fieldText(l, QStringLiteral("FREEWITH")).trimmed();
        ln.qty = num(l, "QTY");
        ln.rate = num(l, "Rate");
        ln.discp = num(l, "Discp");
        ln.taxp = num(l, "TaxP");
        ln.net = num(l, "amt");
        d.lines << ln;
    }
    return d;
}

indents::SaveOutcome saveApprovedOrder(indents::OrderDoc& doc, int rateDecimals, db::Connection* conn,
                                       const indents::OrderDoc* asLoaded)
{
    db::Connection& c = approval::connOr(conn);
    indents::SaveOutcome out;
    if (!mayChangeApprovedOrder(true, &c))
        return out;
    const QString no = doc.billNo.trimmed();
    try {
        // Runs before the transaction opens, so a list that breaks the rule is refused with no row
        // touched.
        indents::checkOnlyIndentedItems(doc.lines);
        db::Transaction tx(c);
        // Taking the approved mark first holds the order against a second
        // desk (and against an approval or cancellation) until this ends.
        const long taken = approval::exec(
            c, QStringLiteral("update DocOrder set poStatus = 0 where billno = ? and tc = ? and poStatus = 1"),
            {no, kOrderTc});
        const QVariant store = approvedStore(c, no);
        // No row taken means the pending copy is not marked approved; an invalid store means
        // OrderM has no such order. Either one ends the save, and leaving without a commit puts
        // the mark back.
        if (taken != 1 || !store.isValid()) {
            tell(QStringLiteral("Order ") + no + QStringLiteral(" is no longer an approved order"));
            return out;
        }
        // Checks the group stored with the order, not doc.store, so the result does not depend on
        // what the caller filled in.
        if (!first::checkSameStoreGroup(store.toString(), true))
            return out;
        // Read on the transaction's own connection after the mark is taken, so the comparisons
        // below see the very order this save would replace. Without asLoaded the check for another
        // desk is skipped, but the test for no change still runs.
        const std::optional<indents::OrderDoc> now = loadApprovedOrder(no, &c);
        if (asLoaded && (!now || !sameOrder(*now, *asLoaded))) {
            tell(QStringLiteral("Order ") + no
                 + QStringLiteral(" was changed at another desk after it was opened here; open it again"));
            return out;
        }
        // Nothing changed: nothing is written, and the order stays approved
        // (the transaction gives the approved mark back).
        if (now && unchangedOrder(*now, doc)) {
            doc.billNo = no;
            return indents::SaveOutcome{indents::SaveResult::Saved, true};
        }
        // A receipt waiting for approval was checked against the order as
        // it stands.
        if (const QString refusal = posting::orderChangeRefusal(c, no); !refusal.isEmpty())
            throw posting::StockRefused(refusal);
        // The order writer enters the order afresh below, so the old rows go first. A table name
        // cannot be bound as a parameter, hence the fixed list; the number and code are bound.
        for (const char* table : {"orderhd", "Ordertr", "OrderM"})
            approval::exec(c, QStringLiteral("delete from ") + QString::fromLatin1(table)
                                  + QStringLiteral(" where billno = ? and tc = ?"),
                           {no, kOrderTc});
        // The approvals given belong to the order as it was.
        approval::exec(c, QStringLiteral("delete from Store_Approval where tc = ? and Refno = ?"), {kOrderTc, no});
        doc.billNo = no;
        // False marks an order that already exists, where saveNewOrder passes true. Passing &c
        // makes the writer work on the connection that holds the transaction.
        out = indents::saveOrder(doc, false, rateDecimals, &c);
        // Leaving here without a commit brings back the rows and approvals deleted above, so a
        // failed rewrite does not lose the order.
        if (out.result != indents::SaveResult::Saved)
            return out;
        posting::holdOrderReceipts(c, no);
        tx.commit();
        return out;
    } catch (const common::Refusal& e) {
        // The transaction belongs to the try block, so it has already ended, uncommitted, when
        // this message shows. The place goes back to the caller, and the form uses it to put the
        // cursor on the refused field or line.
        tell(e.description(), ui::MsgIcon::Exclamation);
        indents::SaveOutcome refused{indents::SaveResult::Refused, false};
        refused.place = e.place();
        return refused;
    } catch (const vb::Error& e) {
        common::writeErrorLog(nullptr, 1, QStringLiteral("inside save orderm"), false);
        tell(QStringLiteral("Error inside saving orderm ") + e.description() + QLatin1Char(' ')
                 + QString::number(e.number()),
             ui::MsgIcon::Critical);
        return indents::SaveOutcome{indents::SaveResult::Failed, false};
    }
}

// Checks the items before the writer is called, so a refusal leaves nothing entered and carries
// its place back as in saveApprovedOrder.
indents::SaveOutcome saveNewOrder(indents::OrderDoc& doc, int rateDecimals)
{
    try {
        indents::checkOnlyIndentedItems(doc.lines);
    } catch (const common::Refusal& e) {
        tell(e.description(), ui::MsgIcon::Exclamation);
        indents::SaveOutcome refused{indents::SaveResult::Refused, false};
        refused.place = e.place();
        return refused;
    }
    // The document goes in by reference, and the form reads the order's number from it afterwards.
    return indents::saveOrder(doc, true, rateDecimals);
}

bool deleteApprovedOrder(const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    const QString no = billNo.trimmed();
    if (!first::checkStoreGroupChosen(true) || !mayChangeApprovedOrder(true, &c))
        return false;
    try {
        db::Transaction tx(c);
        const QVariant store = approvedStore(c, no);
        if (!store.isValid()) {
            tell(QStringLiteral("Order ") + no + QStringLiteral(" is no longer an approved order"));
            return false;
        }
        if (!first::checkSameStoreGroup(store.toString(), true))
            return false;
        // Goods received against the order keep it: they name it.
        if (const QString refusal = posting::orderCancelRefusal(c, no); !refusal.isEmpty()) {
            tell(refusal, ui::MsgIcon::Exclamation);
            return false;
        }
        approval::exec(c, QStringLiteral("delete from orderhd where billno = ? and tc = ?"), {no, kOrderTc});
        // Works on the same connection, so its deletions stand or fall with the others. When it
        // reports false, the return without a commit also restores the orderhd rows removed just
        // above.
        if (!common::deleteVoucher(QStringLiteral("zzzzzz"), kOrderTc, no, QStringLiteral("CLIENT"),
                                   QStringLiteral("code"), QStringLiteral("Balance"), &c))
            return false;
        approval::exec(c, QStringLiteral("delete from Ordertr where billno = ? and tc = ?"), {no, kOrderTc});
        approval::exec(c, QStringLiteral("delete from OrderM where billno = ? and tc = ?"), {no, kOrderTc});
        // Its pending copy would otherwise still read as approved and could
        // be offered or approved into the order tables again.
        approval::exec(c, QStringLiteral("update DocOrder set poStatus = 2 where billno = ? and tc = ?"), {no, kOrderTc});
        // Its approvals go with it.
        approval::exec(c, QStringLiteral("delete from Store_Approval where tc = ? and Refno = ?"), {kOrderTc, no});
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        // The deletions have been undone by now, and false tells the form that the order still
        // stands.
        tell(QStringLiteral("Error in deleting orderm ") + e.description() + QLatin1Char(' ')
                 + QString::number(e.number()),
             ui::MsgIcon::Critical);
        return false;
    }
}

} // namespace orderedit
