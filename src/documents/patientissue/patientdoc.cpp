/*
 * Reads, checks and writes the issues and returns of an admitted patient, with the lookups and
 * refusal messages that go with them. loadPatientDocument hands out lines with their ids and
 * stored rows, and savePatientDocument needs both back to edit the document. The save takes its
 * locks, reads the admission again, checks the patient's holding or the store's stock, then writes
 * header, bill lines, stock lines and tags in one transaction. Only its commit makes any of that
 * last; a refusal leaves before it. The current store, gStoreGroup, limits holdings, browsing and
 * posting alike.
 */
#include "documents/patientissue/patientdoc.h"

#include "common/amounts.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "documents/storedocs/storedoc.h"
#include "patient/bills/billlines.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/itemtr.h"
#include "posting/saverun.h"
#include "posting/stockguard.h"
#include "posting/sqlwriter.h"
#include "posting/stockledger.h"
#include "posting/storenumbers.h"
#include "platform/vb/Rounding.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace patientissue {

namespace {

// The form in which items, batches and line ids are compared: "ab1 " and "AB1" count as the same.
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

db::Recordset query(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    return c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
}

void tell(const QString& text, ui::MsgIcon icon = ui::MsgIcon::None)
{
    ui::notice(text, icon);
}

// Equal to the nearest thousandth, so 2.9996 matches 3 (both 3000) and 2.999 does not.
bool sameQty(double a, double b)
{
    return std::llround(a * 1000.0) == std::llround(b * 1000.0);
}

// What the patient holds of each item and batch, keyed by item and batch.
QMap<QString, double> holdings(const QString& patno, db::Connection& c)
{
    QMap<QString, double> out;
    // The separator keeps item "A1" with batch "23" apart from item "A12" with batch "3". Adding
    // instead of assigning merges rows that differ only in case, which a case-sensitive database
    // lists separately.
    for (const HeldItem& h : heldItems(patno, &c))
        out[key(h.icode) + QLatin1Char('\x1f') + key(h.batch)] += h.held;
    return out;
}

// The bill line ids of a saved document's stock lines, sorted.
QStringList documentIds(db::Connection& c, const QString& billNo, const QString& tc)
{
    // Upper-cased, without blanks or duplicates, and sorted: savePatientDocument brings the ids
    // read by the screen into the same form and compares the two lists directly.
    QStringList out;
    db::Recordset rs = query(c, QStringLiteral("select VQTRID from StoreBillTr where billno = ? and tc = ?"),
                             {billNo.trimmed(), tc});
    for (; !rs.eof(); rs.moveNext()) {
        const QString id = key(common::toText(rs.value(0)));
        if (!id.isEmpty())
            out << id;
    }
    out.removeDuplicates();
    out.sort();
    return out;
}

} // namespace

int quantityDecimals()
{
    // Without a setting quantities are whole numbers, and a negative setting counts as 0.
    return std::max(0, int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
}

// Goes through the formatted text and back, so the number used in checks and postings is the one
// that text shows, at the decimals set by quantityDecimals.
double roundQuantity(double qty)
{
    return common::amountFromText(common::formatAmount(qty, 2, false, true, 0, false, true, quantityDecimals(), true));
}

QString quantityText(double qty)
{
    return common::toText(roundQuantity(qty));
}

// Drops the zero before the point: 0.5 gives ".50" and -0.25 gives "-.25", where position 1 is
// removed to keep the sign. savePatientDocument also parses this text back to get the amounts it
// stores.
QString lineAmountText(double amount)
{
    QString t = vb::fixedText(amount, 2);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

// Halves go up, towards plus infinity: 2.5 first becomes 2, the difference is exactly 0.5, and 3
// is returned; 3.5 already becomes 4. For negatives, -2.5 gives -2 and -3.5 gives -3.
double MyRound(double val)
{
    const double r = std::nearbyint(val);   // ties to even
    return val - r == 0.5 ? r + 1 : r;
}

// A code that MediMast does not have counts as untagged. Each call is a query of its own.
bool ReqTagGenrate(const QString& itemCode, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from MediMast where code = ? and reqtag = 1"),
                                     {itemCode.trimmed()}))
           > 0;
}

// Reports the first clash found, or an empty text when there is none. Blank rows are skipped, but
// a blank batch is compared like any other, so the same item twice without a batch is a duplicate.
QString duplicateLineMessage(const QList<PatientLine>& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].code.trimmed().isEmpty())
            continue;
        for (int j = 0; j < lines.size(); ++j)
            if (j != i && !lines[j].code.trimmed().isEmpty() && key(lines[i].code) == key(lines[j].code)
                && key(lines[i].batch) == key(lines[j].batch))
                return QStringLiteral("Items ") + lines[i].code.trimmed() + QStringLiteral(" with batch ")
                       + lines[i].batch.trimmed() + QStringLiteral(" already exists");
    }
    return {};
}

// A tagged item needs one tag per unit for its own item and batch: quantity 3 with two matching
// tags gives a message naming 2 and 3. Items that need no tags are passed over, and an empty text
// means all lines agree.
QString tagCountMessage(const QList<PatientLine>& lines, const TagItems& tags, db::Connection* conn)
{
    for (const PatientLine& l : lines) {
        if (l.code.trimmed().isEmpty() || !ReqTagGenrate(l.code, conn))
            continue;
        const double q = roundQuantity(l.qty);
        int n = 0;
        for (const clsTagItem& t : tags)
            if (key(t.Icode) == key(l.code) && key(t.BatchNo) == key(l.batch))
                ++n;
        if (!sameQty(n, q))
            return QStringLiteral("No of tags selected for items ") + l.code.trimmed() + QStringLiteral(" is ")
                   + QString::number(n) + QStringLiteral("   and QTY in the grid is ") + common::toText(q);
    }
    return {};
}

// An unknown number comes back with found still unset and the other fields empty, which
// admissionRefusal alone cannot tell from an open admission.
Admission readAdmission(const QString& patno, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = query(c, QStringLiteral("select Locked, Discharge, cancel from bills where patno = ?"), {patno.trimmed()});
    Admission a;
    if (rs.eof())
        return a;
    a.found = true;
    a.locked = common::toText(rs.value(0)).trimmed();
    a.discharge = common::toText(rs.value(1)).trimmed().toUpper();
    a.cancelled = common::toText(rs.value(2)).trimmed().toUpper() == QLatin1String("Y");
    return a;
}

// codeCondition narrows the check of a typed number, listCondition the list offered. The list's
// query ends in "where", so listCondition must be a complete condition and not empty.
QString lookupIpdNo(const QString& typed, const QString& codeCondition, const QString& listCondition)
{
    common::LookupArgs a;
    a.value = typed;
    a.codeColumn = QStringLiteral("Patno");
    a.table = QStringLiteral("Bills");
    a.extraCondition = codeCondition;
    // The alias quoted keeps its spelling as the list's caption on every engine.
    a.listQuery = QStringLiteral("select Patno, Patient.Name as \"PatientName\" from Bills left outer join Patient on "
                                 "Bills.pcode = Patient.code where ")
                  + listCondition;
    a.order = QStringLiteral("Patno");
    a.orders = QStringLiteral("Patno`Patient.Name||PatientName");
    a.caption = QStringLiteral("Search for IPD No. ");
    return common::lookupCode(a);
}

// Locked comes before discharged and discharged before cancelled; only the first that applies is
// named. An empty text also comes back for a number that does not exist, so callers who need the
// admission must check found themselves.
QString admissionRefusal(const QString& patno, db::Connection* conn)
{
    const Admission a = readAdmission(patno, conn);
    if (!a.locked.isEmpty())
        return QStringLiteral("This IPD NO is currently locked by ") + a.locked;
    if (a.discharge == QLatin1String("Y"))
        return QStringLiteral("This IPD NO is already dischraged ");
    if (a.cancelled)
        return QStringLiteral("This IPD NO has been canceled");
    return {};
}

// The inner join means a bill without its patient row yields nothing, just like an unknown number.
std::optional<PatientInfo> patientInfo(const QString& patno, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = query(c,
                             QStringLiteral("select patient.name, bills.Admission from bills inner join patient on "
                                            "bills.pcode = patient.code where bills.patno = ?"),
                             {patno.trimmed()});
    if (rs.eof())
        return std::nullopt;
    PatientInfo p;
    p.name = common::toText(rs.value(0)).trimmed();
    const QVariant adm = rs.value(1);
    p.admission = adm.isNull() ? QString() : common::toText(adm);
    p.room = vqCOMMON::getPatientRoom(patno.trimmed(), &c).trimmed();
    return p;
}

QList<HeldItem> heldItems(const QString& patno, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // One row per item and batch over this store's issues and returns together. There is no filter
    // on the balance, so a batch returned in full is still listed with 0. Rate and expiry are the
    // highest in the group: a batch issued at 10 and later at 12 shows 12. The outer join keeps
    // lines whose item is gone from MediMast, without a name.
    db::Recordset rs = query(c,
                             QStringLiteral("select StoreBillTr.icode, max(MediMast.name) as iname, StoreBillTr.codefld1, "
                                            "sum(StoreBillTr.qty * ")
                                 + vqCOMMON::getStockSignSql()
                                 + QStringLiteral(") as balqty, max(StoreBillTr.rate) as rate, max(StoreBillTr.expdt) as "
                                                  "edate from (StoreBillTr inner join StoreBill on StoreBillTr.billno = "
                                                  "StoreBill.billno and StoreBillTr.tc = StoreBill.tc) left outer join "
                                                  "MediMast on MediMast.code = StoreBillTr.icode where StoreBill.patno = ? "
                                                  "and StoreBill.gcode = ? and StoreBill.tc in ('IP', 'RR') group by StoreBillTr.icode, "
                                                  "StoreBillTr.codefld1 order by StoreBillTr.icode, StoreBillTr.codefld1"),
                             {patno.trimmed(), gStoreGroup});
    QList<HeldItem> out;
    for (; !rs.eof(); rs.moveNext()) {
        HeldItem h;
        h.icode = common::toText(rs.value(0)).trimmed();
        h.name = common::toText(rs.value(1)).trimmed();
        h.batch = common::toText(rs.value(2)).trimmed();
        // The sum is signed from the store's side, where an issue is minus: 10 issued and 3
        // returned sum to -7, so the patient holds 7. Adding 0.0 turns the negative zero of a
        // settled batch into a plain 0.
        h.held = -common::toDouble(rs.value(3)) + 0.0;
        h.rate = common::toDouble(rs.value(4));
        const QDateTime e = rs.value(5).toDateTime();
        h.expiry = e.isValid() ? e : vb::zeroDateTime();
        out.append(h);
    }
    return out;
}

// A refusal comes back with ok unset and its message already shown by tell. failedLine counts in
// doc.lines, blank rows included, so the screen can use it as it is; field names a box instead
// when the admission is at fault.
SaveOutcome savePatientDocument(const PatientDoc& doc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Any kind other than the return is saved as an issue.
    const bool isReturn = key(doc.tc) == kReturnTc;
    const QString tc = isReturn ? kReturnTc : kIssueTc;
    const QString ri = isReturn ? QStringLiteral("R") : QStringLiteral("I");
    SaveOutcome out;
    out.billNo = doc.billNo.trimmed();
    // Positions of the filled rows in doc.lines. With row 1 blank among three rows it holds 0 and
    // 2, and later results are mapped back through it to the screen's row.
    QList<int> lineIndex;
    for (int i = 0; i < doc.lines.size(); ++i)
        if (!doc.lines[i].code.trimmed().isEmpty())
            lineIndex << i;

    // Quantities as typed: refused, never rounded, when they break the rule.
    for (int i : lineIndex) {
        // This runs before the transaction opens, so a mistyped quantity takes no lock and draws
        // no number.
        const PatientLine& l = doc.lines[i];
        const QString m = isReturn && l.qty < 0
                              ? QStringLiteral("Return Quantity For ") + l.name.trimmed()
                                    + QStringLiteral(" cannot be negative")
                              : posting::quantityRefusal(l.code, l.qty, quantityDecimals(), true);
        if (!m.isEmpty()) {
            out.message = m;
            out.failedLine = i;
            tell(out.message, ui::MsgIcon::Information);
            return out;
        }
    }

    try {
        posting::runSave(c, [&] {
        // Set back at the start of the body, so that a run by runSave begins with the document's
        // own number and no message or failed line from a run before it.
        out = SaveOutcome{};
        out.billNo = doc.billNo.trimmed();
        // Every return in this body before tx.commit() leaves the writes made so far uncommitted.
        db::Transaction tx(c);
        // The stock locks first, before the number (posting/saverun.h).
        {
            QStringList items;
            for (int i : lineIndex)
                items << doc.lines[i].code;
            QList<posting::HeldDocument> held;
            // An edit also names its saved document: an item taken off the screen is missing from
            // items, yet its stock changes with the edit too.
            if (!doc.isNew)
                held << posting::HeldDocument{out.billNo, tc};
            posting::lockSaveStocks(c, gStoreGroup, items, held);
        }
        // The admission is read inside the save: one cancelled, discharged
        // or locked meanwhile is charged nothing.
        out.message = admissionRefusal(doc.patno, &c);
        // admissionRefusal says nothing about a number that does not exist, so found is tested
        // separately.
        if (out.message.isEmpty() && !readAdmission(doc.patno, &c).found)
            out.message = QStringLiteral("IPD NO ") + doc.patno.trimmed() + QStringLiteral(" is not an admission");
        if (!out.message.isEmpty()) {
            out.field = QStringLiteral("txtIPDNO");
            tell(out.message, ui::MsgIcon::Information);
            return;
        }
        // Numbered like every store document: the store's prefix for the kind
        // and its own series (issues and returns apart).
        if (doc.isNew && out.billNo.isEmpty())
            out.billNo = first::getNextStoreBillNo(isReturn ? QStringLiteral("IIR") : QStringLiteral("IIP"), tc,
                                                   gStoreGroup, &c)
                             .trimmed();
        // Reached by an edit without a number, or when the series gave none.
        if (out.billNo.isEmpty()) {
            out.message = QStringLiteral("Transaction No cannot be left blank");
            tell(out.message);
            out.billNo = doc.billNo.trimmed();
            return;
        }
        // Counts the number under any tc, so a new return is refused a number that an issue
        // already uses. This refusal clears billNo instead of giving back the one that clashed.
        if (doc.isNew && common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"),
                                                   {out.billNo})) > 0) {
            out.message = QStringLiteral("New Sno generated ") + out.billNo
                          + QStringLiteral(" already exist in the Table. Please consult your system administrator. "
                                           "Please try changing the series");
            tell(out.message);
            out.billNo.clear();
            return;
        }
        if (lineIndex.isEmpty()) {
            out.message = QStringLiteral("Please enter atleast one item");
            tell(out.message);
            out.billNo = doc.billNo.trimmed();
            return;
        }
        // An edit is written over the lines its screen read: a line another
        // desk added or removed since then would lose its stock line or
        // keep a charge without one. The lock makes two edits queue.
        QStringList heldIds;
        // The lock's name carries kind and number, so only edits of the same document wait for
        // each other, and the ids are read after it is held. If the screen read T1 and T2 and
        // another desk has since added T3, the lists differ and the edit is refused. heldIds is
        // also handed to saveBillTr further down.
        if (!doc.isNew) {
            common::lockNumberSeries(QStringLiteral("PATIENTDOC|") + tc + QLatin1Char('|') + key(out.billNo), &c);
            heldIds = documentIds(c, out.billNo, tc);
            QStringList read;
            for (const QString& id : doc.previousIds)
                if (!id.trimmed().isEmpty())
                    read << key(id);
            read.removeDuplicates();
            read.sort();
            if (read != heldIds) {
                out.message = QStringLiteral("Transaction ") + out.billNo
                              + QStringLiteral(" has been changed by another user, reload it and make the change again");
                tell(out.message, ui::MsgIcon::Information);
                return;
            }
        }

        // The items are locked in a fixed order before the stock or the
        // patient's holding is read, so two desktops cannot both pass on the
        // last units.
        QStringList items;
        for (int i : lineIndex)
            items << doc.lines[i].code;
        posting::lockStockItems(c, gStoreGroup, items);

        if (isReturn) {
            // A return gives back no more than the patient holds, never less than nothing.
            QMap<QString, double> wanted;
            QMap<QString, int> first;
            for (int i : lineIndex) {
                const PatientLine& l = doc.lines[i];
                const QString k = key(l.code) + QLatin1Char('\x1f') + key(l.batch);
                if (roundQuantity(l.qty) < 0) {
                    out.message = QStringLiteral("Return Quantity For ") + l.name.trimmed()
                                  + QStringLiteral(" cannot be negative");
                    out.failedLine = i;
                    break;
                }
                // Rows of the same item and batch are judged together: 3 and 4 against 5 held make
                // 7 and are refused, though each alone would pass. The message points at the first
                // of those rows.
                wanted[k] += roundQuantity(l.qty);
                if (!first.contains(k))
                    first.insert(k, i);
            }
            if (out.message.isEmpty()) {
                // Read after the locks above. A batch the patient never got from this store has no
                // entry and counts as 0 held, so a return of it is refused.
                const QMap<QString, double> held = holdings(doc.patno, c);
                for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                    if (std::llround(it.value() * 1000.0) > std::llround(held.value(it.key()) * 1000.0)) {
                        const PatientLine& l = doc.lines[first.value(it.key())];
                        out.message = QStringLiteral("Return Quantity For ") + l.name.trimmed()
                                      + QStringLiteral(" is more than Purchased Quantity. So ReEnter The Return Quantity");
                        out.failedLine = first.value(it.key());
                        break;
                    }
            }
        } else {
            storedocs::DocKind kind;
            kind.tc = tc;
            kind.ri = ri;
            kind.issue = true;
            QList<storedocs::DocLine> stockLines;
            for (int i : lineIndex) {
                const PatientLine& l = doc.lines[i];
                storedocs::DocLine d;
                d.code = l.code;
                d.batch = l.batch;
                d.qty = roundQuantity(l.qty);
                d.batchWise = l.batchWise;
                stockLines << d;
            }
            if (auto s = storedocs::findStockShortage(kind, doc.isNew ? QString() : out.billNo, doc.date.date(),
                                                      stockLines, &c)) {
                out.message = storedocs::shortageMessage(*s);
                // The shortage counts in stockLines, which has no blank rows; lineIndex turns it
                // into the document's row, or -1 when it fits none.
                out.failedLine = lineIndex.value(s->line, -1);
            }
        }
        if (!out.message.isEmpty()) {
            tell(out.message, ui::MsgIcon::Information);
            out.billNo = doc.billNo.trimmed();
            return;
        }

        // A line's amount is the one the screen shows, in the currency's
        // decimals, and the bill's the sum of those.
        auto shownAmount = [](const PatientLine& l) {
            // Rounding each line first keeps the total equal to what adding up the visible lines
            // gives: two lines of 1 at 0.333 show .33 each and total .66, where the unrounded sum
            // 0.666 would give .67.
            return common::toDouble(lineAmountText(roundQuantity(l.qty) * l.rate));
        };
        double total = 0;
        for (int i : lineIndex)
            total += shownAmount(doc.lines[i]);
        // Rounded once more because adding decimals in binary can leave a tiny remainder.
        total = common::toDouble(lineAmountText(total));
        const QVariant date = c.toBindValue(doc.date);
        // Decides between update and insert by what the table holds, so an edit whose header row
        // is absent is inserted.
        const bool exists = !doc.isNew
                            && common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = "
                                                                        "? and tc = ?"),
                                                         {out.billNo, tc})) > 0;
        // Held to its column's width on both engines, named when too long.
        const QString refBy = common::fittedText(doc.refBy.trimmed(), 20, QStringLiteral("pbillno"));
        // CreationUser is left out on purpose of the update's column list: an edit changes
        // UserName and keeps who created the document.
        if (exists) {
            c.execute(QStringLiteral("update StoreBill set gcode = ?, StoreDate = ?, acode = ?, saleac = '', "
                                     "UserName = ?, PBillNo = ?, PATNO = ?, amt = ?, ramt = ? where billno = ? and tc = ?"),
                      {gStoreGroup, date, doc.acode.trimmed(), gUserName.left(8), refBy,
                       doc.patno.trimmed(), total, total, out.billNo, tc});
        } else {
            // A new return is credited to the current user as its creator, while an issue takes
            // the creator from the document. Both names are cut to 8 characters.
            c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode, StoreDate, acode, saleac, UserName, "
                                     "CreationUser, PBillNo, PATNO, amt, ramt) values (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?)"),
                      {out.billNo, tc, gStoreGroup, date, doc.acode.trimmed(), gUserName.left(8),
                       (isReturn ? gUserName : doc.creationUser.trimmed()).left(8), refBy,
                       doc.patno.trimmed(), total, total});
        }

        // Ids: a line keeps the one it was saved with; a new line draws one
        // here, inside the transaction, so an undone save gives it back.
        QList<QString> ids;
        // ids runs parallel to lineIndex. The same id goes into the bill line as TRID and the
        // stock line as vqtrid, which ties each charge to its stock movement.
        for (int i : lineIndex) {
            QString id = doc.lines[i].trid.trimmed();
            if (id.isEmpty())
                id = common::getNextNumber(QStringLiteral("TRI"), &c).trimmed();
            ids << id;
        }

        // Only the bill carries the sign. A return of 2 at 15 is billed as quantity -2 and amount
        // -30, while its stock line holds 2 and 30 with ri "R" giving the direction.
        const double sign = isReturn ? -1 : 1;
        QList<vqCOMMON::VQBilltr> bill;
        ItemLines stock;
        for (int n = 0; n < lineIndex.size(); ++n) {
            const PatientLine& l = doc.lines[lineIndex[n]];
            const double qty = roundQuantity(l.qty);
            const double amt = shownAmount(l);
            vqCOMMON::VQBilltr b;
            b.patno = doc.patno.trimmed();
            b.patname = doc.patname;
            b.Icode = l.code.trimmed();
            b.descr = l.name;
            b.QTY = sign * qty;
            b.Rate = l.rate;
            b.amt = sign * amt;
            b.TRID = ids[n];
            b.bdate = b.fromdate = b.todate = b.LastMod = doc.date;
            b.chemsno = out.billNo;
            b.UserName = gUserName;
            b.cancel = QStringLiteral("N");
            b.status = QStringLiteral(" ");
            bill << b;

            itemtr t;
            // Must come before the assignments below: it brings over the line as it was stored,
            // and the document's present values then replace what the screen can change. Done
            // afterwards, it could put old values back.
            vqCOMMON::takeStoredLine(t, l.stored);
            t.billno = out.billNo;
            t.tc = tc;
            t.ri = ri;
            t.acode = doc.acode.trimmed();
            t.idate = doc.date;
            t.Icode = l.code.trimmed();
            t.desc = l.name;
            t.codefld1 = l.batch.trimmed();
            t.ExpiryDt = l.expiry.isValid() ? l.expiry : vb::zeroDateTime();
            t.QTY = qty;
            t.Rate = l.rate;
            t.amt = amt;
            t.Discp = 0;
            t.vqtrid = ids[n];
            // Numbers the filled rows from 1 without gaps; loadPatientDocument sorts by this
            // number, so the lines come back in the order of the screen.
            t.Sno = n + 1;
            stock << t;
        }
        // The bill writer's refusal ends the save: no issue without its charge.
        if (!vqCOMMON::saveBillTr(bill, false, &c, true, heldIds)) {
            // The StoreBill row is already written at this point; leaving without the commit is
            // what takes it back.
            out.message = QStringLiteral("The patient's bill could not be written");
            out.billNo = doc.billNo.trimmed();
            return;
        }
        QString postTc = tc;
        vqCOMMON::postItemVoucher(stock, postTc, &c);
        first::saveTagMovements(doc.tags, tc, out.billNo, doc.tagReason, doc.date.date(), &c);
        tx.commit();
        // Set only after the commit has gone through, so a commit that throws is not reported as
        // saved.
        out.ok = true;
        out.lineIds = ids;
        });
    } catch (const vb::Error& e) {
        // Database and posting errors arrive here as vb::Error; other exceptions pass on to the
        // caller. A lost save brings its own wording, other errors get the general heading. The
        // number goes back to the document's own and the ids are dropped, since none of them was
        // kept.
        common::logCaughtError(e, 0, QStringLiteral("inside patient document save"), false);
        out.message = posting::isSaveLost(e) ? e.description()
                                             : QStringLiteral("Error in saving data") + QLatin1Char('\r') + e.description();
        tell(out.message, ui::MsgIcon::Critical);
        out.billNo = doc.billNo.trimmed();
        out.ok = false;
        out.lineIds.clear();
    }
    return out;
}

// Returns nothing when the header is missing; a header without lines still loads, with an empty
// list. The result is marked as not new, so saving it takes the path of an edit.
std::optional<PatientDoc> loadPatientDocument(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset h = query(c, QStringLiteral("select * from StoreBill where billno = ? and tc = ?"),
                            {billNo.trimmed(), key(tc)});
    if (h.eof())
        return std::nullopt;
    PatientDoc d;
    d.tc = key(tc);
    d.isNew = false;
    d.billNo = common::toText(h.value(QStringLiteral("billno"))).trimmed();
    d.patno = common::toText(h.value(QStringLiteral("patno"))).trimmed();
    d.acode = common::toText(h.value(QStringLiteral("acode"))).trimmed();
    const QDateTime dt = h.value(QStringLiteral("StoreDate")).toDateTime();
    d.date = dt.isValid() ? dt : vb::zeroDateTime();
    d.refBy = common::toText(h.value(QStringLiteral("pbillno"))).trimmed();
    d.store = common::toText(h.value(QStringLiteral("gcode"))).trimmed();
    d.creationUser = common::toText(h.value(QStringLiteral("CreationUser"))).trimmed();
    d.userName = common::toText(h.value(QStringLiteral("UserName"))).trimmed();
    // IsBatch comes from the item's present master row, not from the saved line, and the outer
    // join still loads lines whose item is no longer there.
    db::Recordset rs = query(c,
                             QStringLiteral("select StoreBillTr.*, MediMast.IsBatch as itembatch from StoreBillTr left "
                                            "outer join MediMast on StoreBillTr.icode = MediMast.code where billno = ? "
                                            "and tc = ? order by StoreBillTr.sno"),
                             {d.billNo, d.tc});
    for (; !rs.eof(); rs.moveNext()) {
        PatientLine l;
        l.code = common::toText(rs.value(QStringLiteral("icode"))).trimmed();
        l.name = common::toText(rs.value(QStringLiteral("descr"))).trimmed();
        l.batch = common::toText(rs.value(QStringLiteral("codefld1"))).trimmed();
        const QDateTime e = rs.value(QStringLiteral("expdt")).toDateTime();
        l.expiry = e.isValid() ? e : vb::zeroDateTime();
        l.qty = common::toDouble(rs.value(QStringLiteral("qty")));
        l.rate = common::toDouble(rs.value(QStringLiteral("rate")));
        // This id must travel with the line through the screen: savePatientDocument keeps it for
        // the line and compares the whole set with the table to notice another desk's change.
        l.trid = common::toText(rs.value(QStringLiteral("VQTRID"))).trimmed();
        l.batchWise = common::toDouble(rs.value(QStringLiteral("itembatch"))) > 0;
        // The whole row is kept for takeStoredLine at the next save. itembatch is left out because
        // it belongs to MediMast and not to the stock line.
        l.stored = posting::storedRow(rs, {QStringLiteral("itembatch")});
        d.lines << l;
    }
    d.tags = first::loadTagMovements(d.tc, d.billNo, &c);
    // The direction is set from the document's kind: 1 for a return, which brings tags back to the
    // store, and -1 for an issue.
    for (clsTagItem& t : d.tags)
        t.ri = d.tc == kReturnTc ? 1 : -1;
    return d;
}

// The largest number below or the smallest above, within the same kind and store: among 5, 7 and
// 9, going back from 7 gives 5. The comparison is strict, so billNo itself need not exist. At
// either end the query finds null.
QString neighbourNumber(const QString& tc, const QString& billNo, bool before, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString sql = before ? QStringLiteral("select max(billno) from StoreBill where billno < ? and tc = ? and "
                                                "gcode = ?")
                               : QStringLiteral("select min(billno) from StoreBill where billno > ? and tc = ? and "
                                                "gcode = ?");
    return common::toText(c.scalar(sql, {billNo.trimmed(), key(tc), gStoreGroup})).trimmed();
}

// Limited to the kind and the current store like neighbourNumber, so browsing starts in the same
// series it then moves through.
QString firstNumber(const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    return common::toText(c.scalar(QStringLiteral("select min(billno) from StoreBill where tc = ? and gcode = ?"),
                                   {key(tc), gStoreGroup}))
        .trimmed();
}

} // namespace patientissue
