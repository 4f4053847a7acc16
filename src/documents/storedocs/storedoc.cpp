/*
 * Turns a document code into a DocKind and uses it to load, check and save store documents, kept
 * as a StoreBill header with StoreBillTr lines. The flags of the kind steer the work: issue turns
 * on the stock check, fromStore ties a receipt to one earlier issue, and ledgerParty changes where
 * the party's name is kept. A save runs as one transaction, in the order stock locks, number,
 * checks, header, item voucher, commit. The check offered ahead of a save and the one inside it
 * group the lines by the same rule, so they count stock alike.
 */
#include "documents/storedocs/storedoc.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "documents/storedocs/docgrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/stockcheck.h"
#include "posting/sqlwriter.h"
#include "posting/saverun.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/storenumbers.h"
#include "posting/storestock.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace storedocs {

namespace {

// The form in which codes and batches are compared: " ab1 " and "AB1" give the same key, so lines
// typed differently still meet in one group.
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

using posting::query;

// A group of lines that draw on one stock: an item's batch or the item.
struct StockGroup {
    // Position in the caller's line list, not among the groups; a shortage is reported against it.
    int firstLine = -1;
    QString code;
    QString batch;
    bool batchWise = false;
    double qty = 0;
};

// Adds up the lines that share a stock, in the order the stocks first appear. Checked one by one,
// two lines of 6 would each pass against a stock of 10; as one group they ask for 12 and fail.
QList<StockGroup> stockGroups(const QList<DocLine>& lines)
{
    QList<StockGroup> groups;
    QMap<QString, int> index;
    for (int i = 0; i < lines.size(); ++i) {
        const DocLine& l = lines.at(i);
        // A line without a code, or with a zero or negative quantity, takes no stock and forms no
        // group.
        if (l.code.trimmed().isEmpty() || l.qty <= 0)
            continue;
        // The separator character keeps item and batch apart: without it item "A1" batch "2" and
        // item "A" batch "12" would share a key. An item not kept by batch gets "*", so its lines
        // fall together whatever batch text they carry.
        const QString k = key(l.code) + QLatin1Char('\x1f') + (l.batchWise ? key(l.batch) : QStringLiteral("*"));
        auto it = index.find(k);
        if (it == index.end()) {
            // The map holds a position rather than a pointer, because a later append can move the
            // groups in memory. The size is taken before the append, so it is the index the new
            // group will get.
            index.insert(k, int(groups.size()));
            groups.append({i, l.code.trimmed(), l.batch.trimmed(), l.batchWise, l.qty});
        } else {
            // Later lines add quantity alone; the group keeps the line number and spelling of its
            // first line.
            groups[*it].qty += l.qty;
        }
    }
    return groups;
}

// The groups of an edited document that take more than the document held
// already: a line kept as it was takes nothing new, and what a change takes
// is held day by day by the posting core.
QList<StockGroup> groupsTakingMore(const QList<StockGroup>& groups, const DocKind& kind, const QString& billNo,
                                   db::Connection& c)
{
    // What the stored document took, by the same keys that stockGroups uses. It must be read
    // before the new lines are posted, or the document would be compared with itself.
    QMap<QString, double> held;
    db::Recordset rs = query(c,
                             QStringLiteral("select icode, codefld1, sum(qty) from StoreBillTr where billno = ? and tc = ? "
                                            "group by icode, codefld1"),
                             {billNo.trimmed(), kind.tc});
    for (; !rs.eof(); rs.moveNext()) {
        const QString item = key(common::toText(rs.value(0)));
        const double qty = common::toDouble(rs.value(2));
        // A stored row is counted under its batch and again under "*", since the query does not
        // tell whether the item is kept by batch. Batches B1 with 4 and B2 with 3 give B1 4, B2 3
        // and "*" 7, and the group looks up the one that fits it.
        held[item + QLatin1Char('\x1f') + key(common::toText(rs.value(1)))] += qty;
        held[item + QLatin1Char('\x1f') + QStringLiteral("*")] += qty;
    }
    QList<StockGroup> out;
    for (const StockGroup& g : groups) {
        const QString k = key(g.code) + QLatin1Char('\x1f') + (g.batchWise ? key(g.batch) : QStringLiteral("*"));
        // Compared in whole thousandths, so that 0.1 + 0.2 against a stored 0.3 is 300 against 300
        // and not an increase. A stock the document did not hold counts as 0. The group goes on
        // with its full new quantity: held 5 and now 8 passes on 8, not 3.
        if (std::round(g.qty * 1000.0) > std::round(held.value(k) * 1000.0))
            out << g;
    }
    return out;
}

// The early check over the groups (posting::findStockShortage); the
// shortage names the first line of its group.
std::optional<StockShortage> shortageIn(const QList<StockGroup>& groups, const DocKind& kind, const QString& billNo,
                                        const QDate& date, db::Connection& c)
{
    // Built in the order of the groups with none left out, because the shortage comes back as a
    // position in this list.
    QList<posting::StockWant> wants;
    for (const StockGroup& g : groups)
        wants << posting::StockWant{g.code, g.batch, g.batchWise, g.qty};
    std::optional<StockShortage> s = posting::findStockShortage(c, gStoreGroup, date, wants, billNo, kind.tc);
    if (s)
        s->line = groups.at(s->line).firstLine;
    return s;
}

// The party name a ledger party's header keeps: a name past the column's
// width is refused with a word, never cut.
QString partyNameFor(const DocHeader& h)
{
    return common::fittedText(h.partyName.trimmed(), 50, QStringLiteral("NAME"));
}

} // namespace

// Builds the settings for a document code, ignoring case and outer spaces. An unknown code gives
// no kind, so the caller must test the result before using it. The department is set as party
// first, and a branch overrides it where the party is something else.
std::optional<DocKind> kindFor(const QString& tc)
{
    const QString code = key(tc);
    DocKind k;
    k.tc = code;
    k.partyTable = QStringLiteral("department");
    k.partyCaption = QStringLiteral("Department");
    // The one branch that sets issue, and so the one kind built here whose lines are checked
    // against stock.
    if (code == QLatin1String("DI")) {
        k.ri = QStringLiteral("I");
        k.prefixColumn = QStringLiteral("DI");
        k.caption = QStringLiteral("Issue to Department...");
        k.numberCaption = QStringLiteral("Issue No");
        k.cancelCaption = QStringLiteral("&Cancel Issue to Department");
        k.issue = true;
        k.printButton = true;
        return k;
    }
    // The party is another store, and fromStore makes the save ask for an issue number, accept
    // that issue once and refuse edits.
    if (code == QLatin1String("RS")) {
        k.ri = QStringLiteral("R");
        k.prefixColumn = QStringLiteral("RS");
        k.partyTable = QStringLiteral("VqStore");
        k.partyCaption = QStringLiteral("From Store");
        k.caption = QStringLiteral("Received from store");
        k.numberCaption = QStringLiteral("Recieve No:");
        k.cancelCaption = QStringLiteral("&Cancel");
        k.printButton = true;
        k.fromStore = true;
        k.savingWord = QStringLiteral("Jobno ");
        k.printRoutine = QStringLiteral("first.printIssueDocument");
        return k;
    }
    // Goods coming back from a department: no stock check and no issue to match, but lines with a
    // batch have their expiry checked on saving.
    if (code == QLatin1String("DR")) {
        k.ri = QStringLiteral("R");
        k.prefixColumn = QStringLiteral("DR");
        k.caption = QStringLiteral("Recieve from Department...");
        k.numberCaption = QStringLiteral("Recieve No");
        k.cancelCaption = QStringLiteral("&Cancel Recieve ");
        return k;
    }
    return std::nullopt;
}

// The check a window can make ahead of saving. It takes no locks itself, so the answer can be out
// of date by the time of the save, which checks again under locks. It looks at all groups, while
// the save of an edit looks just at those that grew.
std::optional<StockShortage> findStockShortage(const DocKind& kind, const QString& billNo, const QDate& date,
                                               const QList<DocLine>& lines, db::Connection* conn)
{
    if (!kind.issue)
        return std::nullopt;
    return shortageIn(stockGroups(lines), kind, billNo, date, common::connectionOr(conn));
}

// Writes a new document or an edit and reports through SaveResult. ok is set after the commit;
// before that, a refusal returns with a message and the open transaction is dropped uncommitted.
// The number actually used comes back in billNo, since a new document may have had none.
SaveResult saveStoreDocument(const DocKind& kind, const DocHeader& header, const QList<DocLine>& lines, bool isNew,
                             db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    SaveResult result;
    result.billNo = header.billNo.trimmed();
    // A job worker's document names its ledger party, as the production form does.
    if (kind.ledgerParty && header.party.trimmed().isEmpty()) {
        result.message = QStringLiteral("Cannot leave the client field blank");
        result.place.field = kind.partyField;
        return result;
    }
    try {
        posting::runSave(c, [&] {
        // Starts from an empty result, so that if runSave calls the body again, no message,
        // shortage or drawn number is carried over from the pass before.
        result = SaveResult{};
        result.billNo = header.billNo.trimmed();
        db::Transaction tx(c);
        // Any failure below rolls the whole save back, so its statements
        // need no savepoints of their own.
        db::StatementFenceOff unfenced(c);
        // The stock locks first, before the number (posting/saverun.h).
        {
            QStringList items;
            for (const DocLine& l : lines)
                items << l.code;
            // The stored document is named too, since an edit may have dropped or changed items
            // that are no longer among the lines.
            QList<posting::HeldDocument> held;
            if (!isNew)
                held << posting::HeldDocument{result.billNo, kind.tc};
            posting::lockSaveStocks(c, gStoreGroup, items, held);
        }
        // A number is drawn when the header brings none; one typed by the user is kept. An edit
        // without a number is refused just below.
        if (isNew && result.billNo.isEmpty())
            result.billNo = first::getNextStoreBillNo(kind.prefixColumn, kind.tc, gStoreGroup, &c);
        if (result.billNo.isEmpty()) {
            result.message = QStringLiteral("Transaction No cannot be left blank");
            return;
        }
        // Counts the number under all tc values, so one already used by another kind of document
        // is refused as well.
        if (isNew && common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"),
                                               {result.billNo})) > 0) {
            result.message = QStringLiteral("New Sno generated ") + result.billNo
                             + QStringLiteral(" already exist in the Table. Please consult your system administrator. "
                                              "Please try changing the series");
            // The number belongs to another document, so it is not handed back as this one's.
            result.billNo.clear();
            return;
        }
        // The document may have been deleted since it was read. Without this test the header
        // update would match no row and the lines would be posted with no header.
        if (!isNew && common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ? and "
                                                               "tc = ?"),
                                                {result.billNo, kind.tc})) == 0) {
            result.message = QStringLiteral("Transaction No ") + result.billNo + QStringLiteral(" is not in the table");
            return;
        }
        // An edit is written over what its screen read, never over another desk's change.
        if (!isNew) {
            // The stamp must come with the header from the caller: loadHeader does not fill it,
            // and documentStamp reads it. An empty answer lets the edit go on.
            result.message = posting::staleEditRefusal(c, result.billNo, kind.tc, header.stamp);
            if (!result.message.isEmpty())
                return;
        }

        // An issue is received once: the check runs under the issue's lock,
        // so two desktops receiving it at once cannot both pass.
        if (kind.fromStore) {
            if (header.issueNo.trimmed().isEmpty()) {
                result.message = QStringLiteral("Please select the Issue No. to receive");
                // Gives back the number as the caller sent it. One drawn above was not used, and
                // showing it would suggest that a document had been saved.
                result.billNo = header.billNo.trimmed();
                return;
            }
            // The key form makes different spellings of one issue number wait on the same lock.
            // The lock has to come before the question below, or both desks could be told that the
            // issue is still open.
            common::lockNumberSeries(QStringLiteral("RECEIVE|") + key(header.issueNo), &c);
            if (isIssueReceived(header.issueNo, &c)) {
                result.message = QStringLiteral("This Issue No. allready Issued");
                result.billNo = header.billNo.trimmed();
                return;
            }
        }

        // The stock of an issue is checked again here, with its items locked
        // in a fixed order, so two desktops issuing the last units cannot both
        // pass.
        const QList<StockGroup> groups = stockGroups(lines);
        if (kind.issue) {
            QStringList items;
            for (const StockGroup& g : groups)
                items << g.code;
            posting::lockStockItems(c, gStoreGroup, items);
            // A new issue is checked in full, an edit just where it takes more than before.
            // Cutting a line from 10 to 8 therefore goes through here even when the stock has
            // since run short.
            if (auto s = shortageIn(isNew ? groups : groupsTakingMore(groups, kind, result.billNo, c), kind,
                                    result.billNo, header.date, c)) {
                result.shortage = s;
                result.message = shortageMessage(*s);
                // An edit keeps its number, which is already in the table; a new document goes
                // back to what was typed.
                if (isNew)
                    result.billNo = header.billNo.trimmed();
                return;
            }
        }

        // Grows with the lines and goes to the header as amt, ramt and gtot, so the three are
        // equal after a save.
        double gross = 0;
        ItemLines records;
        for (const DocLine& l : lines) {
            if (l.code.trimmed().isEmpty())
                continue;
            // A batch comes back with a real expiry, not one already past;
            // a receipt from store keeps what its issue recorded.
            if (kind.ri == QLatin1String("R") && !kind.fromStore && (l.batchWise || !l.batch.trimmed().isEmpty())) {
                // Reached for goods received from a party other than a store, when the item is
                // kept by batch or a batch was entered. The first line refused ends the save
                // before anything is written.
                result.message = posting::expiryRefusal(l.code, l.expiry, header.date);
                if (!result.message.isEmpty()) {
                    result.billNo = header.billNo.trimmed();
                    return;
                }
            }
            itemtr t;
            // The fields read from the table go in first and the edited ones are set over them.
            // The other way round, the old values would replace what the user changed, while
            // columns the window does not show are kept by this order.
            vqCOMMON::takeStoredLine(t, l.stored);
            t.billno = result.billNo;
            t.tc = kind.tc;
            t.ri = kind.ri;
            t.acode = header.party.trimmed();
            // Set for department documents alone; other kinds keep what the stored line brought.
            if (!kind.fromStore && !kind.ledgerParty)
                t.saleac = header.party.trimmed();
            t.idate = QDateTime(header.date, QTime(0, 0));
            t.Icode = l.code.trimmed();
            if (!kind.fromStore)
                t.desc = l.name;
            t.codefld1 = l.batch.trimmed();
            // A missing expiry is written as the zero date, the same value loadLines gives for
            // one, so loading and saving again does not change it.
            t.ExpiryDt = l.expiry.isValid() ? l.expiry : vb::zeroDateTime();
            t.QTY = l.qty;
            t.Rate = l.rate;
            // Worked out afresh from quantity and rate. The amount in the line as loaded is not
            // used, so the header total is the sum of what is posted.
            t.amt = lineAmount(l.qty, l.rate);
            t.igrp = l.group;
            t.IndentNo = l.indentNo.trimmed();
            t.TaxP = l.taxP;
            gross += t.amt;
            records.append(t);
        }
        // Tested after the loop because rows with a blank code have been dropped by then. An edit
        // whose rows are all blank is refused too and leaves the stored document as it was.
        if (records.isEmpty()) {
            result.message = QStringLiteral("Please enter atleast one item");
            return;
        }

        const QVariant date = c.toBindValue(QDateTime(header.date, QTime(0, 0)));
        if (kind.fromStore) {
            // A receipt from store is written once. The refusal stands before the first write, so
            // the stored receipt is untouched.
            if (!isNew) {
                result.message = QStringLiteral("A receipt from store cannot be edited");
                result.billNo = header.billNo.trimmed();
                return;
            }
            // The issue number stored here is what isIssueReceived and receivableIssues look for,
            // so this row is what marks the issue as received. It goes through fittedText, which
            // refuses a text that is too long, while the user name is simply cut to eight
            // characters.
            c.execute(QStringLiteral("insert into StoreBill (billno, gcode, IssueNo, ACODE, amt, ramt, billdesc, gtot, "
                                     "storedate, tc, RI, username) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {result.billNo, gStoreGroup, common::fittedText(header.issueNo.trimmed(), 10, QStringLiteral("IssueNo")),
                       header.party.trimmed(), gross, gross,
                       header.narration, gross, date, kind.tc, kind.ri, gUserName.left(8)});
        } else if (isNew) {
            c.execute(QStringLiteral("insert into StoreBill (billno, gcode, pbillno, ACODE, amt, ramt, billdesc, gtot, "
                                     "username, storedate, tc, RI) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {result.billNo, gStoreGroup, common::fittedText(header.indentedBy.trimmed(), 20, QStringLiteral("pbillno")), header.party.trimmed(), gross,
                       gross, header.narration, gross, gUserName.left(8), date, kind.tc, kind.ri});
            // The party's name is kept in the header for ledger parties alone, by a second
            // statement in the same transaction.
            if (kind.ledgerParty)
                c.execute(QStringLiteral("update StoreBill set NAME = ? where billno = ? and tc = ?"),
                          {partyNameFor(header), result.billNo, kind.tc});
        } else {
            // Number and tc find the row and do not change. The user name is overwritten, so the
            // header shows who saved last.
            c.execute(QStringLiteral("update StoreBill set gcode = ?, pbillno = ?, ACODE = ?, amt = ?, ramt = ?, "
                                     "billdesc = ?, gtot = ?, username = ?, storedate = ?, RI = ? where billno = ? and "
                                     "tc = ?"),
                      {gStoreGroup, common::fittedText(header.indentedBy.trimmed(), 20, QStringLiteral("pbillno")), header.party.trimmed(), gross, gross,
                       header.narration, gross, gUserName.left(8), date, kind.ri, result.billNo, kind.tc});
            if (kind.ledgerParty)
                c.execute(QStringLiteral("update StoreBill set NAME = ? where billno = ? and tc = ?"),
                          {partyNameFor(header), result.billNo, kind.tc});
        }
        QString tc = kind.tc;
        vqCOMMON::postItemVoucher(records, tc, &c);
        // Still before the commit, so a failure here also undoes the receipt just posted.
        if (kind.fromStore)
            posting::holdIssueLink(c, header.issueNo);
        tx.commit();
        // Logged after the commit, so the log does not name a document that was rolled back.
        common::writeErrorLog(nullptr, 0, QStringLiteral("creatED item voucher ") + result.billNo, false);
        result.ok = true;
        });
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 0, QStringLiteral("inside save bill"), false);
        // A refusal text already set is more exact than the error's own and is kept. The number
        // goes back to the caller's, because one drawn in the failed save was not committed.
        if (result.message.isEmpty())
            result.message = e.description();
        result.place = common::placeOf(e);
        result.billNo = header.billNo.trimmed();
        result.ok = false;
    }
    return result;
}

// Reads one header by number and tc, and gives nothing when there is no such document. The stamp
// is not filled here; an edit needs it from documentStamp.
std::optional<DocHeader> loadHeader(const DocKind& kind, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // A table name cannot be bound as a parameter, so it is picked from three fixed words by the
    // kind. max(name) in the query keeps the subquery to one value even if a code occurs twice.
    const QString names = kind.fromStore ? QStringLiteral("VqStore")
                          : kind.ledgerParty ? QStringLiteral("client")
                                             : QStringLiteral("department");
    db::Recordset rs = query(c,
                             QStringLiteral("select StoreBill.*, (select max(name) from ") + names
                                 + QStringLiteral(" where ") + names
                                 + QStringLiteral(".code = StoreBill.acode) as cname from StoreBill where "
                                                  "billno = ? and tc = ?"),
                             {billNo.trimmed(), kind.tc});
    if (rs.eof())
        return std::nullopt;
    DocHeader h;
    h.billNo = common::toText(rs.value(QStringLiteral("billno"))).trimmed();
    h.cancelled = int(common::toDouble(rs.value(QStringLiteral("billcancel"))));
    h.party = common::toText(rs.value(QStringLiteral("acode"))).trimmed();
    // A ledger party shows the name saved with the document, so a later change in the client table
    // does not alter it. Departments and stores show their present name.
    h.partyName = common::toText(rs.value(kind.ledgerParty ? QStringLiteral("Name") : QStringLiteral("cname"))).trimmed();
    h.date = rs.value(QStringLiteral("StoreDate")).toDateTime().date();
    h.indentedBy = common::toText(rs.value(QStringLiteral("pbillno"))).trimmed();
    h.store = common::toText(rs.value(QStringLiteral("gcode"))).trimmed();
    h.narration = common::toText(rs.value(QStringLiteral("billdesc")));
    h.userName = common::toText(rs.value(QStringLiteral("username"))).trimmed();
    h.issueNo = common::toText(rs.value(QStringLiteral("IssueNo"))).trimmed();
    return h;
}

QList<DocLine> loadLines(const DocKind& kind, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The outer join keeps a line whose item is no longer in MediMast; it then comes without name,
    // unit or group. Ordering by sno gives the lines back in their stored order.
    db::Recordset rs = query(c,
                             QStringLiteral("select StoreBillTr.*, MediMast.name as itemname, MediMast.unit as itemunit, "
                                            "MediMast.isbatch as itembatch, MediMast.igrp as itemgroup from StoreBillTr "
                                            "left outer join MediMast on StoreBillTr.icode = MediMast.code where "
                                            "billno = ? and tc = ?")
                                 + (kind.fromStore ? QStringLiteral(" and StoreBillTr.RI = 'R'") : QString())
                                 + QStringLiteral(" order by StoreBillTr.sno"),
                             {billNo.trimmed(), kind.tc});
    QList<DocLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        DocLine l;
        l.code = common::toText(rs.value(QStringLiteral("icode"))).trimmed();
        l.name = common::toText(rs.value(QStringLiteral("itemname"))).trimmed();
        l.batch = common::toText(rs.value(QStringLiteral("codefld1"))).trimmed();
        const QDateTime exp = rs.value(QStringLiteral("expdt")).toDateTime();
        // An expiry that cannot be read as a date becomes the zero date, so the rest of the code
        // has one value for "none".
        l.expiry = exp.isValid() ? exp : vb::zeroDateTime();
        l.qty = common::toDouble(rs.value(QStringLiteral("qty")));
        l.rate = common::toDouble(rs.value(QStringLiteral("rate")));
        l.amt = common::toDouble(rs.value(QStringLiteral("amt")));
        l.unit = common::toText(rs.value(QStringLiteral("itemunit"))).trimmed();
        l.group = common::toText(rs.value(QStringLiteral("itemgroup"))).trimmed();
        l.batchWise = common::toDouble(rs.value(QStringLiteral("itembatch"))) > 0;
        l.indentNo = common::toText(rs.value(QStringLiteral("IndentCode"))).trimmed();
        l.taxP = common::toDouble(rs.value(QStringLiteral("TAXP")));
        // Keeps the whole table row for the next save, where takeStoredLine puts it under the
        // edited fields. The four joined columns are named so that they stay out, as they belong
        // to the item and not to the line.
        l.stored = posting::storedRow(rs, {QStringLiteral("itemname"), QStringLiteral("itemunit"),
                                           QStringLiteral("itemgroup"), QStringLiteral("itembatch")});
        out.append(l);
    }
    return out;
}

// To be read when the document is shown and passed back in header.stamp, so that a save can tell
// whether another desk has changed it since.
QString documentStamp(const DocKind& kind, const QString& billNo, db::Connection* conn)
{
    return posting::documentStamp(common::connectionOr(conn), billNo, kind.tc);
}

// Lists what the other store has issued to this one and no receipt has taken yet. If store A
// issued S1 and S2 to this store and a StoreBill row names S1 as its IssueNo, S2 alone is offered.
// The list is a view of the moment; the save asks again under its lock.
QStringList receivableIssues(const QString& fromStore, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = query(c,
                             QStringLiteral("select billno from StoreBill where tc = 'SI' and gcode = ? and acode = ? "
                                            "and not exists (select 1 from StoreBill r where r.IssueNo = "
                                            "StoreBill.billno) order by billno"),
                             {fromStore.trimmed(), gStoreGroup});
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << common::toText(rs.value(0)).trimmed();
    return out;
}

// Looks for the issue number in all StoreBill rows, whatever their tc. By itself the answer holds
// for the moment of asking; saveStoreDocument relies on it because it has locked the issue first.
bool isIssueReceived(const QString& issueNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where IssueNo = ?"),
                                     {issueNo.trimmed()}))
           > 0;
}

// Reads the lines of an issue as the start of a receipt. Unlike loadLines it leaves batchWise and
// stored at their defaults, since the receipt's lines are new rows and not an edit of the issue's.
QList<DocLine> issueLines(const QString& issueNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = query(c,
                             QStringLiteral("select StoreBillTr.*, MediMast.name as itemname, MediMast.unit as itemunit, "
                                            "MediMast.igrp as itemgroup from StoreBillTr left outer join MediMast on "
                                            "StoreBillTr.icode = MediMast.code where billno = ? and tc = 'SI' and "
                                            "RI = 'I' order by StoreBillTr.sno"),
                             {issueNo.trimmed()});
    QList<DocLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        DocLine l;
        l.code = common::toText(rs.value(QStringLiteral("icode"))).trimmed();
        l.name = common::toText(rs.value(QStringLiteral("itemname"))).trimmed();
        l.batch = common::toText(rs.value(QStringLiteral("codefld1"))).trimmed();
        const QDateTime exp = rs.value(QStringLiteral("expdt")).toDateTime();
        // An empty date can arrive as a very early one, such as Visual Basic's zero date of 30
        // December 1899. Dates before 1910 are therefore taken as no expiry.
        l.expiry = exp.isValid() && exp.date() >= QDate(1910, 1, 1) ? exp : vb::zeroDateTime();
        l.qty = common::toDouble(rs.value(QStringLiteral("qty")));
        l.rate = common::toDouble(rs.value(QStringLiteral("rate")));
        l.amt = common::toDouble(rs.value(QStringLiteral("amt")));
        l.taxP = common::toDouble(rs.value(QStringLiteral("TAXP")));
        l.unit = common::toText(rs.value(QStringLiteral("itemunit"))).trimmed();
        l.group = common::toText(rs.value(QStringLiteral("itemgroup"))).trimmed();
        // Ties the line to its issue; the save writes this value into the new line's IndentNo.
        l.indentNo = issueNo.trimmed();
        out.append(l);
    }
    return out;
}

// Finds the next or previous document of the same kind in the current store. Numbers compare as
// text, so the order is right while prefix and width stay the same: "S00009" comes before
// "S00010", but "S100" comes before "S99". At either end the query finds null instead of a number.
QString neighbourNumber(const DocKind& kind, const QString& billNo, bool before, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString sql = before ? QStringLiteral("select max(billno) from StoreBill where billno < ? and tc = ? and "
                                                "gcode = ?")
                               : QStringLiteral("select min(billno) from StoreBill where billno > ? and tc = ? and "
                                                "gcode = ?");
    return common::toText(c.scalar(sql, {billNo.trimmed(), kind.tc, gStoreGroup})).trimmed();
}

} // namespace storedocs
