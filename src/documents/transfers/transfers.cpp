/*
 * Reads and saves stock transfers between stores, choosing between the pending and the posted
 * tables by a posted flag. Both saves take the same path: the typed quantities are tested, then a
 * body run by posting::runSave opens a transaction, takes the stock locks, settles the number,
 * rechecks an edited document, checks an issue's stock and writes header and lines. A refusal sets
 * a message and leaves that body before the commit, while a raised vb::Error is turned into a
 * result by saveFailed. The loaders supply the stamp and stored rows that a later edit hands back.
 * The login store and user come from the globals gStoreGroup and gUserName.
 */
#include "documents/transfers/transfers.h"

#include "posting/stockcheck.h"
#include "posting/approval/approval.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "documents/grn/grndocument.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/saverun.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/storenumbers.h"
#include "posting/storestock.h"
#include "platform/vb/Rounding.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace transfers {

namespace {

// Codes are compared and bound in this form, so "si " typed in a window still matches "SI".
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

using posting::query;

QString text(const db::Recordset& rs, const char* column)
{
    return common::toText(rs.value(QString::fromLatin1(column))).trimmed();
}

double number(const db::Recordset& rs, const char* column)
{
    return common::toDouble(rs.value(QString::fromLatin1(column)));
}

// Header and line tables form a pair: give headTable and lineTable the same flag, or a header is
// matched with lines of the other set.
QString headTable(bool posted)
{
    return posted ? QStringLiteral("StoreBill") : QStringLiteral("VQStore_SBillDoc");
}

QString lineTable(bool posted)
{
    return posted ? QStringLiteral("StoreBillTr") : QStringLiteral("VQStore_SbillDoctr");
}

// The one rounding rule behind quantities, line amounts and totals; changing it moves all three
// together.
double roundTo(double v, int places)
{
    return vb::roundHalfUp(v, places);
}

// A number counts as used when either table holds it, under whatever code: the query does not
// filter on tc, so a number taken by an issue is refused for a receipt too.
bool usedNumber(db::Connection& c, const QString& billNo)
{
    for (const char* table : {"StoreBill", "VQStore_SBillDoc"})
        if (common::toDouble(c.scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)
                                          + QStringLiteral(" where billno = ?"),
                                      {billNo}))
            > 0)
            return true;
    return false;
}

// The items of an issue locked in a fixed order, so two desktops issuing the
// last units of one item cannot both pass the check.
QStringList itemsOf(const QList<TransferLine>& lines)
{
    // Codes go out in line order, repeats included. The saves pass lists from counted(), so blank
    // codes are already gone.
    QStringList items;
    for (const TransferLine& l : lines)
        items << l.code;
    return items;
}

void lockItems(const QList<TransferLine>& lines, db::Connection& c)
{
    posting::lockStockItems(c, gStoreGroup, itemsOf(lines));
}

// A save's first locks: the stock of its items and of what the document
// held, before its number (posting/saverun.h).
void lockSaveStocks(const QList<TransferLine>& lines, const QList<posting::HeldDocument>& held, db::Connection& c)
{
    posting::lockSaveStocks(c, gStoreGroup, itemsOf(lines), held);
}

// The quantity rule on what was typed, before anything is rounded: a
// quantity with more decimals than allowed is refused, never rounded.
QString quantityRefusalOf(const QList<TransferLine>& lines)
{
    for (const TransferLine& l : lines) {
        // A line without a code is skipped because counted() drops it as well; a stray quantity on
        // an empty row must not block the save.
        if (l.code.trimmed().isEmpty())
            continue;
        const QString m = posting::quantityRefusal(l.code, l.qty, qtyDecimals(), true);
        if (!m.isEmpty())
            return m;
    }
    return QString();
}

// Builds the lines that are really saved: rows without a code are dropped and amt is worked out
// afresh from quantity and rate, so an amount sent by the window has no effect.
QList<TransferLine> counted(const QList<TransferLine>& lines)
{
    QList<TransferLine> out;
    for (TransferLine l : lines) {
        if (l.code.trimmed().isEmpty())
            continue;
        l.qty = roundQty(l.qty);
        l.amt = lineAmount(l.qty, l.rate);
        out << l;
    }
    return out;
}

// Turns screen lines into voucher records. Direction and code come from h.tc, not from the
// normalised code the saves work with, so the caller must fill h.tc properly.
ItemLines records(const TransferHeader& h, const QString& billNo, const QList<TransferLine>& lines)
{
    ItemLines out;
    for (const TransferLine& l : lines) {
        itemtr t;
        // The stored row goes in first and the edited fields are set over it. In the reverse order
        // the old values would replace what the user has just changed.
        vqCOMMON::takeStoredLine(t, l.stored);
        t.acode = h.otherStore.trimmed();
        t.gcode = gStoreGroup;
        t.billno = billNo;
        t.Icode = l.code.trimmed();
        t.codefld1 = l.batch.trimmed();
        // The time of day is dropped, and a line without a valid expiry gets the zero date instead
        // of an invalid QDateTime.
        t.ExpiryDt = l.expiry.isValid() ? QDateTime(l.expiry.date(), QTime(0, 0)) : vb::zeroDateTime();
        t.idate = QDateTime(h.date, QTime(0, 0));
        t.QTY = l.qty;
        t.Rate = l.rate;
        t.amt = l.amt;
        t.TaxP = l.taxP;
        t.igrp = l.group.trimmed();
        t.IndentNo = l.indentNo.trimmed();
        t.tc = h.tc;
        t.ri = riOf(h.tc);
        out << t;
    }
    return out;
}

// Adds amounts that are already rounded, so the header agrees with its lines. The final rounding
// removes binary residue: 0.1 + 0.2 adds up to slightly more than 0.3 and comes back as 0.3. No
// lines give 0.
double total(const QList<TransferLine>& lines)
{
    double sum = 0;
    for (const TransferLine& l : lines)
        sum += l.amt;
    return roundAmount(sum);
}

} // namespace

QString riOf(const QString& tc)
{
    return key(tc) == QLatin1String("SI") ? QStringLiteral("I") : QStringLiteral("R");
}

int qtyDecimals()
{
    // The setting is cut to a whole number and held within 0 to 6: 2.9 gives 2, 9 gives 6 and -1
    // gives 0.
    return std::clamp(int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))),
                      0, 6);
}

double roundQty(double qty)
{
    return roundTo(qty, qtyDecimals());
}

double roundAmount(double amount)
{
    return roundTo(amount, 2);
}

double lineAmount(double qty, double rate)
{
    // The quantity is rounded before it is multiplied, so the amount fits the quantity that is
    // stored. With 3 units at 0.125 the product 0.375 becomes 0.38.
    return roundAmount(roundQty(qty) * rate);
}

QString nextTransferNo(const QString& tc, db::Connection* conn)
{
    const QString code = key(tc);
    // The caller's connection is passed on so that the number is drawn inside the caller's
    // transaction.
    return first::getNextGrnDocNo(code, code, gStoreGroup, conn);
}

double pendingIssueQty(const QString& item, const QString& batch, bool byBatch, const QString& store,
                       const QString& leaveOutBill, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The join to the header is there for its status and cancel flags, which decide whether the
    // lines still hold stock. A null flag counts as 0, so such a document is treated as pending
    // and not cancelled.
    QString sql = QStringLiteral("select sum(l.qty) from VQStore_SbillDoctr l inner join VQStore_SBillDoc h on "
                                 "h.billno = l.billno and h.tc = l.tc where l.tc = 'SI' and l.RI = 'I' and "
                                 "coalesce(h.status, 0) = 0 and coalesce(h.billcancel, 0) = 0 and l.gcode = ? and "
                                 "l.icode = ? and l.billno <> ?");
    // With no document to leave out, one space is bound. On a database that treats an empty string
    // as null, "billno <> ?" would otherwise be true for no row and the held quantity would
    // vanish.
    QVariantList binds{store, item.trimmed(), leaveOutBill.trimmed().isEmpty() ? QStringLiteral(" ") : leaveOutBill.trimmed()};
    // Without the batch filter the quantities of all batches of the item are added together, which
    // is what an item not kept by batch needs.
    if (byBatch) {
        sql += QStringLiteral(" and l.codefld1 = ?");
        binds << batch.trimmed();
    }
    return common::toDouble(c.scalar(sql, binds));
}

std::optional<Shortage> findShortage(const QString& tc, const QString& billNo, const QDate& date,
                                     const QList<TransferLine>& lines, db::Connection* conn)
{
    // Other codes, such as a receipt, take nothing out of this store, so they have no shortage to
    // look for.
    if (key(tc) != QLatin1String("SI"))
        return std::nullopt;
    db::Connection& c = common::connectionOr(conn);
    // Quantities are rounded here as well, because a caller may pass lines that have not been
    // through counted().
    QList<posting::StockWant> wants;
    for (const TransferLine& l : lines)
        wants << posting::StockWant{l.code, l.batch, l.batchWise, roundQty(l.qty)};
    // What other pending issues hold is not there to give.
    return posting::findStockShortage(c, gStoreGroup, date, wants, billNo, key(tc), [&](const posting::StockWant& w) {
        return pendingIssueQty(w.code, w.batch, w.batchWise, gStoreGroup, billNo, &c);
    });
}

bool mayPostIssueDirectly(db::Connection* conn)
{
    // A manager passes without a query. For anyone else a single matching role on the approval
    // path is enough.
    if (common::isManagerUser(false))
        return true;
    db::Connection& c = common::connectionOr(conn);
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from Store_Appdeptr p inner join UserInRole u on "
                                                    "u.Rolecode = p.Role where p.Appcode = 'SI' and u.usercode = ?"),
                                     {gUserName}))
           > 0;
}

namespace {

// A new document's number, drawn when none was typed; false with the
// message when it is used already or blank.
bool takeNumber(SaveResult& r, const QString& tc, bool isNew, db::Connection& c)
{
    // Runs inside the saving transaction, after the stock locks. A typed number is kept; the
    // series is asked only when the field was blank.
    if (isNew && r.billNo.isEmpty())
        r.billNo = nextTransferNo(tc, &c);
    // A drawn number is tested just like a typed one, since a document may already carry it, for
    // instance when the series starts too low.
    if (isNew && !r.billNo.isEmpty() && usedNumber(c, r.billNo)) {
        r.message = QStringLiteral("New Sno generated ") + r.billNo
                    + QStringLiteral(" already exist in the Table. Please consult your system administrator. Please "
                                     "try changing the series");
        // The refused number is cleared so that the result does not hand it back to the window as
        // the document's number.
        r.billNo.clear();
        return false;
    }
    // Reached by an edit that came without a number, or by a new document when the series gave
    // none.
    if (r.billNo.isEmpty()) {
        r.message = QStringLiteral("Transaction No cannot be left blank");
        return false;
    }
    return true;
}

// An issue's stock, checked with its items locked; false with the shortage
// when a line takes more than the store holds.
bool stockHolds(SaveResult& r, const QString& tc, const TransferHeader& header, const QList<TransferLine>& lines,
                db::Connection& c)
{
    lockItems(lines, c);
    if (auto s = findShortage(tc, r.billNo, header.date, lines, &c)) {
        r.shortage = s;
        r.message = shortageMessage(*s);
        return false;
    }
    return true;
}

// A save that raised: nothing is saved; the reason and its place for the
// window, and a new document's typed number back.
void saveFailed(SaveResult& r, const vb::Error& e, const TransferHeader& header, bool isNew)
{
    common::logCaughtError(e, 0, QStringLiteral("inside save bill"), false);
    // A refusal text set before the error was raised is kept, because it tells the user more than
    // the error that followed.
    if (r.message.isEmpty())
        r.message = e.description();
    r.place = common::placeOf(e);
    r.ok = false;
    // Approval may already have been noted when a later step or the commit raised, so the flag has
    // to be taken back with the rest.
    r.approved = false;
    // A number drawn in the failed run must not stay in the result. The typed number returns, or
    // blank, and then the next attempt draws again.
    if (isNew)
        r.billNo = header.billNo.trimmed();
}

} // namespace

SaveResult savePendingTransfer(const TransferHeader& header, const QList<TransferLine>& input, bool isNew,
                               db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    SaveResult r;
    r.billNo = header.billNo.trimmed();
    const QString tc = key(header.tc);
    const QList<TransferLine> lines = counted(input);
    // The raw input is tested, not lines: counted() has already rounded those, so surplus decimals
    // would no longer show.
    r.message = quantityRefusalOf(input);
    if (!r.message.isEmpty())
        return r;
    // Each run of the body begins from this copy. Should runSave run it again, a number drawn or a
    // message set by the earlier run is not carried over.
    const SaveResult start = r;
    try {
        posting::runSave(c, [&] {
        r = start;
        db::Transaction tx(c);
        // The stock locks come before the number is drawn, in the order saveApprovedIssue also
        // keeps; two saves taking them in opposite orders could block each other. No held document
        // is named here, as the edited document is still pending.
        lockSaveStocks(lines, {}, c);
        if (!takeNumber(r, tc, isNew, c))
            return;
        if (!isNew) {
            // Only a document still waiting for approval is written back.
            common::lockNumberSeries(QStringLiteral("approval|") + tc + QLatin1Char('|') + key(r.billNo), &c);
            // The state is read only after the approval lock is held, so whoever takes the same
            // lock cannot approve the document between this test and the commit.
            const approval::DocState state = approval::pendingState(tc, r.billNo, &c);
            if (state != approval::DocState::Pending) {
                r.message = state == approval::DocState::Approved ? QStringLiteral("This document is already approved")
                            : state == approval::DocState::Cancelled ? QStringLiteral("This bill has been canceled, so it can't be edited")
                                                                     : QStringLiteral("Transaction No ") + r.billNo
                                                                           + QStringLiteral(" is not in the table");
                return;
            }
            // header.stamp is the documentStamp taken when the window loaded the document. The
            // pending tables must be named here, because the call without them in
            // saveApprovedIssue deals with a posted document.
            r.message = posting::staleEditRefusal(c, r.billNo, tc, header.stamp, QStringLiteral("VQStore_SBillDoc"),
                                                  QStringLiteral("VQStore_SbillDoctr"));
            if (!r.message.isEmpty())
                return;
        }
        // Also true when rows were entered but none had an item code, since counted() removed
        // them.
        if (lines.isEmpty()) {
            r.message = QStringLiteral("Please enter atleast one item");
            return;
        }
        // The lock on the issue's number comes before the lookup, so two receipts of one issue
        // cannot both find it free. saveApprovedIssue takes the same "RECEIVE|" lock, which keeps
        // an issue from being edited while its receipt is being saved. A receipt without a
        // reference skips this.
        if (tc == QLatin1String("RS") && !header.reference.trimmed().isEmpty()) {
            common::lockNumberSeries(QStringLiteral("RECEIVE|") + key(header.reference), &c);
            if (!receiptOfIssue(header.reference, &c).isEmpty()) {
                r.message = QStringLiteral("This Issue No. allready Issued");
                return;
            }
        }
        if (tc == QLatin1String("SI") && !stockHolds(r, tc, header, lines, c))
            return;
        const double gross = total(lines);
        const QVariant date = c.toBindValue(QDateTime(header.date, QTime(0, 0)));
        // An issue keeps its reference in pbillno, fitted to 20 characters, and a receipt in
        // IssueNo, fitted to 10. loadHeader reads the same columns back, so change both together.
        const QString refColumn = tc == QLatin1String("SI") ? QStringLiteral("pbillno") : QStringLiteral("IssueNo");
        const QString ref = common::fittedText(header.reference.trimmed(), tc == QLatin1String("SI") ? 20 : 10, refColumn);
        // What the table holds decides between insert and update, not isNew. A new document has
        // passed usedNumber and an edited one was found pending, so each normally lands in its own
        // branch.
        const bool exists = common::toDouble(c.scalar(QStringLiteral("select count(*) from VQStore_SBillDoc where "
                                                                     "billno = ?"),
                                                      {r.billNo}))
                            > 0;
        if (!exists)
            c.execute(QStringLiteral("insert into VQStore_SBillDoc (billno, gcode, ") + refColumn
                          + QStringLiteral(", ACODE, amt, ramt, billdesc, storedate, tc, status, billcancel, username, RI) "
                                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
                      {r.billNo, gStoreGroup, ref, header.otherStore.trimmed(), gross, gross,
                       header.narration.isNull() ? QStringLiteral("") : header.narration, date, tc, gUserName.left(8),
                       riOf(tc)});
        else
            c.execute(QStringLiteral("update VQStore_SBillDoc set gcode = ?, ") + refColumn
                          + QStringLiteral(" = ?, ACODE = ?, amt = ?, ramt = ?, billdesc = ?, storedate = ?, status = 0, "
                                           "billcancel = 0, username = ?, RI = ? where billno = ? and tc = ?"),
                      {gStoreGroup, ref, header.otherStore.trimmed(), gross, gross,
                       header.narration.isNull() ? QStringLiteral("") : header.narration, date, gUserName.left(8),
                       riOf(tc), r.billNo, tc});
        QString lineTc = tc;
        first::saveDocumentLines(records(header, r.billNo, lines), lineTc, &c);
        if (tc == QLatin1String("RS"))
            posting::holdIssueLink(c, header.reference);
        // Runs before the commit, so an error while posting also undoes the pending rows written
        // above.
        r.approved = first::approveAutomaticallyIfNoPath(tc, r.billNo, &c);
        tx.commit();
        common::writeErrorLog(nullptr, 0, QStringLiteral("creatED item voucher ") + r.billNo, false);
        // Set only once the commit has gone through; until then the result still reads as not
        // saved.
        r.ok = true;
        });
    } catch (const vb::Error& e) {
        saveFailed(r, e, header, isNew);
    }
    return r;
}

SaveResult saveApprovedIssue(const TransferHeader& header, const QList<TransferLine>& input, bool isNew,
                             db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    SaveResult r;
    r.billNo = header.billNo.trimmed();
    // The code is fixed here for the number, the checks and the header row, but records() takes
    // header.tc for the lines. Callers must therefore pass a header whose tc is SI.
    const QString tc = QStringLiteral("SI");
    const QList<TransferLine> lines = counted(input);
    r.message = quantityRefusalOf(input);
    if (!r.message.isEmpty())
        return r;
    // Tested before any lock is taken or number drawn, so a user without the right holds up
    // nobody.
    if (!mayPostIssueDirectly(&c)) {
        r.message = QStringLiteral("You need the approval right of Issue to Store to post an issue without approval");
        return r;
    }
    const SaveResult start = r;
    try {
        posting::runSave(c, [&] {
        r = start;
        db::Transaction tx(c);
        // An edit also names the posted document, so the stock of its old items is locked. If item
        // A is replaced by item B, A's quantity comes back while B's goes out, and both must stay
        // still.
        lockSaveStocks(lines, isNew ? QList<posting::HeldDocument>{} : QList<posting::HeldDocument>{{r.billNo, tc}}, c);
        if (!takeNumber(r, tc, isNew, c))
            return;
        if (!isNew) {
            // The same lock a receipt takes on its issue in savePendingTransfer. It must come
            // before receiptOfIssue, or a receipt could appear just after the lookup.
            common::lockNumberSeries(QStringLiteral("RECEIVE|") + key(r.billNo), &c);
            const auto h = loadHeader(tc, r.billNo, true, &c);
            if (!h) {
                r.message = QStringLiteral("Transaction No ") + r.billNo + QStringLiteral(" is not in the table");
                return;
            }
            if (h->cancelled == 1) {
                r.message = QStringLiteral("This Bill has been canceled, so it can't be edit");
                return;
            }
            // Once a posted receipt names the issue, its quantities have been taken over by the
            // other store; changing them here would leave the two sides apart.
            const QString receipt = receiptOfIssue(r.billNo, &c);
            if (!receipt.isEmpty()) {
                r.message = QStringLiteral("This issue no has been used in ") + receipt
                            + QStringLiteral(" billno, hence this can't be edit,Please first cancel the received ");
                return;
            }
            r.message = posting::staleEditRefusal(c, r.billNo, tc, header.stamp);
            if (!r.message.isEmpty())
                return;
        }
        if (lines.isEmpty()) {
            r.message = QStringLiteral("Please enter atleast one item");
            return;
        }
        // No test of the code is needed as in savePendingTransfer, because tc is SI throughout.
        if (!stockHolds(r, tc, header, lines, c))
            return;
        const double gross = total(lines);
        const QVariant date = c.toBindValue(QDateTime(header.date, QTime(0, 0)));
        const QString narration = header.narration.isNull() ? QStringLiteral("") : header.narration;
        // isNew can decide here: loadHeader has proved that an edited document exists, and
        // takeNumber has refused a new number already in use.
        if (isNew)
            c.execute(QStringLiteral("insert into StoreBill (billno, gcode, pbillno, ACODE, amt, ramt, billdesc, "
                                     "storedate, tc, username) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {r.billNo, gStoreGroup, common::fittedText(header.reference.trimmed(), 20, QStringLiteral("pbillno")), header.otherStore.trimmed(), gross,
                       gross, narration, date, tc, gUserName.left(8)});
        else
            c.execute(QStringLiteral("update StoreBill set gcode = ?, pbillno = ?, ACODE = ?, amt = ?, ramt = ?, "
                                     "billdesc = ?, storedate = ?, username = ? where billno = ? and tc = ?"),
                      {gStoreGroup, common::fittedText(header.reference.trimmed(), 20, QStringLiteral("pbillno")), header.otherStore.trimmed(), gross, gross,
                       narration, date, gUserName.left(8), r.billNo, tc});
        QString lineTc = tc;
        // The lines are posted in the same transaction as the header, so neither is stored without
        // the other.
        vqCOMMON::postItemVoucher(records(header, r.billNo, lines), lineTc, &c);
        tx.commit();
        common::writeErrorLog(nullptr, 0, QStringLiteral("creatED item voucher ") + r.billNo, false);
        r.ok = true;
        r.approved = true;
        });
    } catch (const vb::Error& e) {
        saveFailed(r, e, header, isNew);
    }
    return r;
}

std::optional<TransferHeader> loadHeader(const QString& tc, const QString& billNo, bool posted, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The store name comes from a subquery with max, so there is one value per header even if a
    // code occurs twice in VqStore, and the header still loads when the code is missing there.
    db::Recordset rs = query(c,
                             QStringLiteral("select h.*, (select max(name) from VqStore where VqStore.code = h.acode) "
                                            "as cname from ")
                                 + headTable(posted) + QStringLiteral(" h where h.billno = ? and h.tc = ?"),
                             {billNo.trimmed(), key(tc)});
    if (rs.eof())
        return std::nullopt;
    TransferHeader h;
    h.tc = key(tc);
    h.billNo = text(rs, "billno");
    h.otherStore = text(rs, "acode");
    h.otherStoreName = text(rs, "cname");
    h.date = rs.value(QStringLiteral("StoreDate")).toDateTime().date();
    // A receipt reads IssueNo and an issue pbillno, whichever table set is used.
    h.reference = (!posted && h.tc == QLatin1String("RS")) || (posted && h.tc == QLatin1String("RS"))
                      ? text(rs, "IssueNo")
                      : text(rs, "pbillno");
    h.narration = common::toText(rs.value(QStringLiteral("billdesc")));
    h.store = text(rs, "gcode");
    // The saves store the first eight characters of the login name, so compare it with a name cut
    // the same way.
    h.userName = text(rs, "username");
    // A posted document reports 1 without its status column being read; only the pending table
    // tells the states apart.
    h.status = posted ? 1 : int(number(rs, "status"));
    h.cancelled = int(number(rs, "billcancel"));
    return h;
}

QString documentStamp(const QString& tc, const QString& billNo, bool posted, db::Connection* conn)
{
    // An edit should be stamped from the table pair it will be saved to, as the save compares the
    // stamp with that pair.
    return posting::documentStamp(common::connectionOr(conn), billNo, key(tc), headTable(posted), lineTable(posted));
}

QList<TransferLine> loadLines(const QString& tc, const QString& billNo, bool posted, const QString& ri,
                              db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The outer join keeps a line whose item is no longer in MediMast; it then loads without name,
    // unit or group. The RI filter matters because a posted issue can also carry "R" rows under
    // its own number.
    db::Recordset rs = query(c,
                             QStringLiteral("select l.*, m.name as itemname, m.unit as itemunit, m.igrp as itemgroup, "
                                            "m.IsBatch as itembatch from ")
                                 + lineTable(posted)
                                 + QStringLiteral(" l left outer join MediMast m on m.code = l.icode where l.billno = ? "
                                                  "and l.RI = ? and l.tc = ? order by l.sno"),
                             {billNo.trimmed(), ri, key(tc)});
    QList<TransferLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        TransferLine l;
        l.code = text(rs, "icode");
        l.name = text(rs, "itemname");
        l.batch = text(rs, "codefld1");
        const QDateTime exp = rs.value(QStringLiteral("expdt")).toDateTime();
        l.expiry = exp.isValid() ? exp : vb::zeroDateTime();
        l.qty = number(rs, "qty");
        l.rate = number(rs, "rate");
        l.amt = number(rs, "amt");
        l.unit = text(rs, "itemunit");
        l.group = text(rs, "itemgroup");
        // The batch flag comes from the item master as it is now, not from the line, so changing
        // the item also affects how older documents are checked.
        l.batchWise = number(rs, "itembatch") > 0;
        l.indentNo = text(rs, "IndentCode");
        l.taxP = number(rs, "TAXP");
        // The joined item columns are named here to keep them out of the stored line, which
        // records() later puts back. Another joined column in the select needs its alias added to
        // this list.
        l.stored = posting::storedRow(rs, {QStringLiteral("itemname"), QStringLiteral("itemunit"),
                                           QStringLiteral("itemgroup"), QStringLiteral("itembatch")});
        out << l;
    }
    return out;
}

QString neighbourNumber(const QString& tc, const QString& billNo, bool before, bool posted, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The nearest lower number is the highest one below, the nearest higher the lowest one above.
    // From 0000010, with 0000009 and 0000012 on file, going back gives 0000009. Text comparison
    // follows the series because its digits have a fixed width. Cancelled documents are not
    // skipped.
    const QString sql = QStringLiteral("select ") + (before ? QStringLiteral("max") : QStringLiteral("min"))
                        + QStringLiteral("(billno) from ") + headTable(posted) + QStringLiteral(" where billno ")
                        + (before ? QStringLiteral("<") : QStringLiteral(">"))
                        + QStringLiteral(" ? and tc = ? and gcode = ?");
    return common::toText(c.scalar(sql, {billNo.trimmed(), key(tc), gStoreGroup})).trimmed();
}

namespace {

// The store's first or last number of a code.
QString endNumber(const QString& tc, bool posted, bool last, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    return common::toText(c.scalar(QStringLiteral("select ") + (last ? QStringLiteral("max") : QStringLiteral("min"))
                                       + QStringLiteral("(billno) from ") + headTable(posted)
                                       + QStringLiteral(" where tc = ? and gcode = ?"),
                                   {key(tc), gStoreGroup}))
        .trimmed();
}

} // namespace

QString lastNumber(const QString& tc, bool posted, db::Connection* conn)
{
    return endNumber(tc, posted, true, conn);
}

QString firstNumber(const QString& tc, bool posted, db::Connection* conn)
{
    return endNumber(tc, posted, false, conn);
}

QStringList unapprovedNumbers(const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = query(c,
                             QStringLiteral("select billno from VQStore_SBillDoc where coalesce(status, 0) = 0 and "
                                            "coalesce(billcancel, 0) = 0 and tc = ? and gcode = ? order by billno"),
                             {key(tc), gStoreGroup});
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << text(rs, "billno");
    return out;
}

QString receiptOfIssue(const QString& issueNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // min gives one repeatable answer should several receipts name the issue. The saves rely on a
    // blank result meaning that the issue is still free.
    return common::toText(c.scalar(QStringLiteral("select min(billno) from StoreBill where tc = 'RS' and IssueNo = ?"),
                                   {issueNo.trimmed()}))
        .trimmed();
}

QStringList receivableIssues(const QString& fromStore, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The stores are bound from the issue's side: gcode is the store that issued, acode the one it
    // was sent to. When store 02 is logged in and looks at store 01, gcode is 01 and acode is 02.
    db::Recordset rs = query(c,
                             QStringLiteral("select billno from StoreBill where tc = 'SI' and gcode = ? and acode = ? "
                                            "and coalesce(billcancel, 0) = 0 and not exists (select 1 from StoreBill r "
                                            "where r.tc = 'RS' and r.IssueNo = StoreBill.billno) order by billno"),
                             {fromStore.trimmed(), gStoreGroup});
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << text(rs, "billno");
    return out;
}

QList<TransferLine> issueLinesForReceipt(const QString& issueNo, db::Connection* conn)
{
    QList<TransferLine> out = loadLines(QStringLiteral("SI"), issueNo, true, QStringLiteral("I"), conn);
    for (TransferLine& l : out) {
        // A date before 1910 is taken as no expiry: 1 January 1900, for example, becomes the zero
        // date.
        if (l.expiry.date() < QDate(1910, 1, 1))
            l.expiry = vb::zeroDateTime();
        // The indent number of the issue line is replaced by the issue's own number, so a receipt
        // line points back to the issue it came from.
        l.indentNo = issueNo.trimmed();
        l.batchWise = false;   // the receipt's lines carry no batch flag
        l.stored.clear();      // a new document: nothing of the issue's rows to keep
    }
    return out;
}

bool issueHasReceiptLines(const QString& issueNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Counts the rows that issueLinesForReceipt leaves out, since it loads direction "I" only.
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBillTr where billno = ? and RI = 'R' and "
                                                    "tc = 'SI'"),
                                     {issueNo.trimmed()}))
           > 0;
}

QList<PendingIndent> pendingStoreIndents(const QString& otherStore, const QString& leaveOutBill, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString leaveOut = leaveOutBill.trimmed().isEmpty() ? QStringLiteral(" ") : leaveOutBill.trimmed();
    // Issued and held quantities are subqueries because joining those rows would repeat each
    // indent line and inflate sum(i.qty). The six values are bound by position, so keep their
    // order in step with the question marks.
    db::Recordset rs = query(
        c,
        QStringLiteral(
            "select i.icode, max(m.name) as iname, i.BillNo as indentno, sum(i.qty) as iqty, "
            "(select coalesce(sum(s.qty), 0) from StoreBillTr s where s.icode = i.icode and s.gcode = ? and s.tc = 'SI' "
            "and s.RI = 'I' and s.IndentCode = i.BillNo and s.billno <> ?) as issued, "
            "(select coalesce(sum(p.qty), 0) from VQStore_SbillDoctr p inner join VQStore_SBillDoc h on h.billno = "
            "p.billno and h.tc = p.tc where p.icode = i.icode and p.gcode = ? and p.tc = 'SI' and p.RI = 'I' and "
            "p.IndentCode = i.BillNo and p.billno <> ? and coalesce(h.status, 0) = 0 and coalesce(h.billcancel, 0) = 0) "
            "as held "
            "from INDENTTR i left outer join MediMast m on m.code = i.icode where i.gcode = ? and i.acode = ? and "
            "i.tc = 'IR' group by i.icode, i.BillNo order by i.BillNo, i.icode"),
        {gStoreGroup, leaveOut, gStoreGroup, leaveOut, gStoreGroup, otherStore.trimmed()});
    QList<PendingIndent> out;
    for (; !rs.eof(); rs.moveNext()) {
        PendingIndent p;
        p.icode = text(rs, "icode");
        p.name = text(rs, "iname");
        p.indent = text(rs, "indentno");
        // With 10 indented, 4 issued and 3 held by pending issues, 3 are still to be issued.
        // Issuing more than was indented makes this negative.
        p.pendingQty = number(rs, "iqty") - number(rs, "issued") - number(rs, "held");
        // The rounded value decides whether the row is listed, which drops fully issued rows and
        // tiny remainders: in whole units 0.4 rounds to 0 and is left out. The quantity handed
        // back stays unrounded.
        if (roundQty(p.pendingQty) > 0)
            out << p;
    }
    return out;
}

} // namespace transfers
