// Posting of approved indents, purchase orders and store transfers.
#include "posting/approval/approval.h"
#include "posting/approval/posting.h"
#include "posting/approval/support.h"

#include "common/docnumbers.h"
#include "common/globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/stockwriter.h"

#include <QDate>

namespace first {

namespace {

using approval::dayOf;
using approval::fieldDate;
using approval::fieldNumber;
using approval::fieldText;

// The target name is given only where the posted column is spelt differently. A source column
// missing from the record is still written, as empty text.
void copyText(posting::Row& r, const db::Recordset& rs, const char* from, const char* to = nullptr)
{
    r.add(QString::fromLatin1(to ? to : from), fieldText(rs, QString::fromLatin1(from)));
}
// Works like copyText, except that a missing source column is written as 0.
void copyNumber(posting::Row& r, const db::Recordset& rs, const char* from, const char* to = nullptr)
{
    r.add(QString::fromLatin1(to ? to : from), fieldNumber(rs, QString::fromLatin1(from)));
}

} // namespace

void approveIndentDocument(const QString& /*tc*/, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    // The number picks the table: 1 and 2 are the pending header and lines, 3 and 4 the posted
    // ones. approveOrderDocument uses 5 to 8 in the same pattern.
    const QString pendingHead = getDocumentTableName(1);
    const QString pendingLines = getDocumentTableName(2);
    const QString head = getDocumentTableName(3);
    const QString lines = getDocumentTableName(4);
    // Must run before the header is read: the select below then returns indentStatus as 1, and
    // that value is copied into the posted header. Read first, the posted row would carry the old
    // status.
    approval::exec(c, QStringLiteral("update ") + pendingHead + QStringLiteral(" set indentStatus = 1 where billno = ?"),
                   {billNo});
    db::Recordset h = posting::query(c, QStringLiteral("select * from ") + pendingHead + QStringLiteral(" where billno = ?"),
                                     {billNo});
    bool saved = false;
    // The select goes by number alone, so it can return several headers with different codes. Each
    // one is posted with its own lines.
    for (; !h.eof(); h.moveNext()) {
        // The code comes from the pending row because the one passed in is ignored. It ties the
        // header to its lines in the statements below.
        const QString tc = fieldText(h, QStringLiteral("tc"));
        posting::Row r;
        r.add(QStringLiteral("BillNo"), billNo);
        r.add(QStringLiteral("bdate"), fieldDate(h, QStringLiteral("bdate")));
        copyText(r, h, "IndTo");
        copyText(r, h, "IndBy");
        copyText(r, h, "gcode");
        r.add(QStringLiteral("TC"), tc);
        copyText(r, h, "userid", "UserId");
        copyText(r, h, "patno");
        copyText(r, h, "indentdesc");
        copyNumber(r, h, "ramt");
        r.add(QStringLiteral("indentStatus"), int(fieldNumber(h, QStringLiteral("indentStatus"))));
        posting::RowInserter heads(c, head);
        approval::insertOr1122(heads, r);

        // Clears lines already posted under this number and code, so that the copy below does not
        // add a second set beside them.
        approval::exec(c, QStringLiteral("delete from ") + lines + QStringLiteral(" where BillNo = ? and tc = ?"),
                       {billNo, tc});
        // Matching on the code as well keeps the lines of two headers that share a number apart.
        db::Recordset l = posting::query(c, QStringLiteral("select * from ") + pendingLines
                                                + QStringLiteral(" where billno = ? and tc = ? order by sno"),
                                         {billNo, tc});
        posting::RowInserter lineRows(c, lines);
        for (; !l.eof(); l.moveNext()) {
            posting::Row lr;
            lr.add(QStringLiteral("Sno"), int(fieldNumber(l, QStringLiteral("Sno"))));
            lr.add(QStringLiteral("BillNo"), fieldText(l, QStringLiteral("billno")));
            copyText(lr, l, "icode");
            // An indent line keeps the store of its own pending row; an order line, by contrast,
            // takes the store of its header.
            copyText(lr, l, "gcode");
            copyText(lr, l, "acode");
            copyNumber(lr, l, "qty");
            copyNumber(lr, l, "rate");
            copyNumber(lr, l, "amt");
            copyText(lr, l, "RI");
            copyText(lr, l, "tc");
            approval::insertOr1122(lineRows, lr);
        }
        saved = true;
    }
    // A failed insert has already raised its own error, so saved is still false here only when no
    // pending header was found. In that case the status update above changed no row either.
    if (!saved) {
        ui::notice(QStringLiteral("Indent could not be saved"));
        throw vb::Error(approval::errSave, QStringLiteral("Indent could not be saved"),
                        QStringLiteral("first.approveIndentDocument"));
    }
}

void approveOrderDocument(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    db::Recordset h = posting::query(c, QStringLiteral("select * from ") + getDocumentTableName(5)
                                            + QStringLiteral(" where billno = ? and tc = ?"),
                                     {billNo, tc});
    // Leaves before any write, so poStatus is not touched either.
    if (h.eof())
        return;
    // The order keeps the store it was entered in.
    QString store = fieldText(h, QStringLiteral("gcode"));
    // The store group of the session stands in only when the header's store is blank. The result
    // goes to the header and to every line, so the two agree.
    if (store.trimmed().isEmpty())
        store = gStoreGroup;
    posting::Row r;
    r.add(QStringLiteral("billno"), billNo);
    // Both dates of the header lose their time of day: 17:45 on a given day is stored as 00:00 of
    // that day.
    r.add(QStringLiteral("StoreDate"), dayOf(fieldDate(h, QStringLiteral("StoreDate"))));
    copyText(r, h, "acode");
    copyText(r, h, "Name", "name");
    copyNumber(r, h, "amt");
    copyNumber(r, h, "ramt");
    r.add(QStringLiteral("dtdeliver"), dayOf(fieldDate(h, QStringLiteral("dtdeliver"))));
    r.add(QStringLiteral("tc"), tc);
    copyNumber(r, h, "exduty");
    copyNumber(r, h, "exdutyRT");
    copyText(r, h, "exdutyut");
    copyNumber(r, h, "educess");
    copyNumber(r, h, "educessrt", "educessRT");
    copyText(r, h, "taxhead");
    copyText(r, h, "Form");
    copyNumber(r, h, "staxp");
    copyNumber(r, h, "staxamt");
    copyNumber(r, h, "packgood");
    copyNumber(r, h, "cartage");
    copyNumber(r, h, "mischarge");
    r.add(QStringLiteral("terms"), fieldText(h, QStringLiteral("terms")).trimmed());
    r.add(QStringLiteral("gcode"), store);
    // The posted header carries the current gUserName, while the lines below keep the user name of
    // their pending rows.
    r.addClipped(QStringLiteral("username"), gUserName);
    posting::RowInserter heads(c, getDocumentTableName(7));
    approval::insertOr1122(heads, r);

    // The rows are read in no fixed order. The sno copied with each row is what lets a later
    // reader put them back in sequence.
    db::Recordset l = posting::query(c, QStringLiteral("select * from ") + getDocumentTableName(6)
                                            + QStringLiteral(" where billno = ? and tc = ?"),
                                     {billNo, tc});
    posting::RowInserter lineRows(c, getDocumentTableName(8));
    for (; !l.eof(); l.moveNext()) {
        posting::Row lr;
        lr.add(QStringLiteral("billno"), billNo);
        copyText(lr, l, "Icode");
        copyText(lr, l, "acode");
        lr.add(QStringLiteral("StoreDate"), dayOf(fieldDate(l, QStringLiteral("StoreDate"))));
        copyText(lr, l, "descr");
        copyText(lr, l, "active");
        copyText(lr, l, "cancel");
        copyNumber(lr, l, "QTY");
        copyNumber(lr, l, "Rate");
        copyText(lr, l, "unit");
        copyNumber(lr, l, "amt");
        copyNumber(lr, l, "Discp");
        copyNumber(lr, l, "TaxP");
        lr.add(QStringLiteral("tc"), tc);
        copyText(lr, l, "igrp");
        copyText(lr, l, "IndentCode");
        copyText(lr, l, "saleac");
        copyText(lr, l, "ISFREE");
        copyText(lr, l, "FREEWITH");
        // The lines keep the order they were entered in.
        lr.add(QStringLiteral("sno"), int(fieldNumber(l, QStringLiteral("sno"))));
        copyText(lr, l, "UserName", "username");
        // The header's store, with its fallback already applied, rather than a gcode read from the
        // line.
        lr.add(QStringLiteral("gcode"), store);
        approval::insertOr1122(lineRows, lr);
    }
    // Reached only after the header and every line are in, since a failed insert raises 1122
    // first. The order is therefore not marked as posted after a partial copy.
    approval::exec(c, QStringLiteral("update ") + getDocumentTableName(5)
                          + QStringLiteral(" set poStatus = 1 where billno = ?"),
                   {billNo});
}

void approveStoreIssue(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    // The trimmed upper-case form serves the comparisons only; the statements and the posted rows
    // use tc as it was passed in.
    const QString code = tc.trimmed().toUpper();
    // Chooses which lines are posted: SI takes those with RI "I", and any other code takes those
    // with "R". For an RS document the line query therefore asks for RI = 'R' and leaves "I" lines
    // behind.
    const QString ri = code == QLatin1String("SI") ? QStringLiteral("I") : QStringLiteral("R");
    db::Recordset h = posting::query(c, QStringLiteral("select * from VQStore_SBillDoc where billno = ? and tc = ?"),
                                     {billNo, tc});
    // The recordset is never moved on from this row. The same test at the end of the function
    // therefore still means that a header was found, and IssueNo can still be read from it there.
    if (!h.eof()) {
        // The transfer keeps the store it was entered in.
        QString store = fieldText(h, QStringLiteral("gcode"));
        if (store.trimmed().isEmpty())
            store = gStoreGroup;
        posting::Row r;
        r.add(QStringLiteral("billno"), billNo);
        r.add(QStringLiteral("gcode"), store);
        // An issue carries pbillno, a receipt carries IssueNo, and a document with any other code
        // is posted with neither column.
        if (code == QLatin1String("SI"))
            copyText(r, h, "pbillno");
        else if (code == QLatin1String("RS")) {
            // An issue is received once: a second receipt of it waits for the
            // first approval's lock and is then refused.
            const QString issueNo = fieldText(h, QStringLiteral("IssueNo")).trimmed();
            // A receipt with a blank issue number takes no lock and skips the test for an earlier
            // receipt.
            if (!issueNo.isEmpty()) {
                // The lock has to come before the query. A second approver waits here until the
                // first transaction ends, and its query then finds the row the first one
                // committed. Queried first, both could find nothing and both would post. The
                // "RECEIVE|" prefix keeps these keys apart from the "stock|" keys of
                // lockItemStock.
                common::lockNumberSeries(QStringLiteral("RECEIVE|") + issueNo.toUpper(), &c);
                if (!posting::query(c, QStringLiteral("select 1 from StoreBill where tc = 'RS' and IssueNo = ?"), {issueNo})
                         .eof())
                    throw vb::Error(approval::errSave, QStringLiteral("This Issue No. allready Issued"),
                                    QStringLiteral("first.approveStoreIssue"));
            }
            copyText(r, h, "IssueNo", "Issueno");
        }
        copyText(r, h, "acode", "ACODE");
        copyNumber(r, h, "amt");
        copyNumber(r, h, "ramt");
        copyText(r, h, "billdesc");
        r.add(QStringLiteral("storedate"), dayOf(fieldDate(h, QStringLiteral("StoreDate"))));
        r.add(QStringLiteral("tc"), tc);
        copyText(r, h, "UserName", "username");
        posting::RowInserter heads(c, QStringLiteral("StoreBill"));
        approval::insertOr1122(heads, r);

        db::Recordset l = posting::query(c, QStringLiteral("select * from VQStore_SbillDoctr where billno = ? and RI = ? "
                                                           "and tc = ? order by sno"),
                                         {billNo, ri, tc});
        // Expiry dates before this day are not copied. A missing expiry reads as the zero date,
        // which lies before it, so expdt is left out of the row; 1 January 1980 itself is still
        // written.
        const QDate cutoff(1980, 1, 1);
        // The lines as the stock writer holds them to the rules (an issue
        // takes each batch's expiry from the batch's own receipt), and the
        // rows as they are copied from the pending lines.
        posting::StockDocument doc;
        doc.billNo = billNo;
        doc.tc = tc;
        // Each pass adds one entry to doc.lines and one to doc.rows, so the same position in both
        // lists describes the same line. Skipping one of the two would pair a line with the wrong
        // row.
        for (; !l.eof(); l.moveNext()) {
            itemtr t;
            t.Icode = fieldText(l, QStringLiteral("Icode"));
            t.codefld1 = fieldText(l, QStringLiteral("codefld1"));
            // The store of the line's own pending row; the fallback to gStoreGroup above serves
            // the header only.
            t.gcode = fieldText(l, QStringLiteral("gcode"));
            t.ri = ri;
            t.tc = tc;
            t.idate = dayOf(fieldDate(l, QStringLiteral("StoreDate")));
            // Kept as read, whatever the cutoff; only the copied row leaves out an early expiry.
            t.ExpiryDt = fieldDate(l, QStringLiteral("expdt"));
            t.QTY = approval::fieldNumber(l, QStringLiteral("QTY"));
            t.Rate = approval::fieldNumber(l, QStringLiteral("Rate"));
            t.amt = approval::fieldNumber(l, QStringLiteral("amt"));
            // Must be appended before sno is set, because sno is the size of this list. The first
            // line gets 1, and pending numbers 2, 5, 9 are posted as 1, 2, 3.
            doc.lines << t;
            posting::Row lr;
            copyText(lr, l, "acode");
            copyText(lr, l, "gcode");
            lr.add(QStringLiteral("billno"), billNo);
            // Every stock line is numbered in the document's order.
            lr.add(QStringLiteral("sno"), int(doc.lines.size()));
            copyText(lr, l, "codefld1");
            if (t.ExpiryDt.date() >= cutoff)
                lr.add(QStringLiteral("expdt"), dayOf(t.ExpiryDt));
            lr.add(QStringLiteral("storedate"), dayOf(fieldDate(l, QStringLiteral("StoreDate"))));
            copyText(lr, l, "igrp");
            copyText(lr, l, "Icode");
            copyNumber(lr, l, "QTY", "qty");
            copyNumber(lr, l, "Rate", "rate");
            copyNumber(lr, l, "amt");
            copyNumber(lr, l, "TaxP", "taxp");
            copyText(lr, l, "IndentCode");
            copyText(lr, l, "unit");
            lr.add(QStringLiteral("tc"), tc);
            copyText(lr, l, "UserName", "username");
            lr.add(QStringLiteral("RI"), ri);
            doc.rows << lr;
        }
        try {
            // The loop only gathers the lines; this one call hands them all over to be written,
            // after the header is in StoreBill.
            posting::writeStockDocument(c, doc);
        } catch (const common::Refusal&) {
            // Caught ahead of vb::Error so that a refusal reaches the caller with its own type and
            // is not turned into a 1122.
            throw;
        } catch (const vb::Error& e) {
            // Keeps the text of the failure but replaces its number with 1122, as approval::exec
            // and insertOr1122 do.
            throw vb::Error(approval::errSave, e.description(), QStringLiteral("approval"));
        }
    }
    // Stands outside the header test, so without a pending header it runs and changes no row. It
    // has to stay ahead of holdIssueLink, so that this receipt is no longer marked as pending when
    // the link is checked.
    approval::exec(c, QStringLiteral("update VQStore_SBillDoc set Status = 1 where billno = ? and tc = ?"),
                   {billNo, tc});
    // Counted once, as posted, now that the pending twin is marked approved.
    if (!h.eof() && code == QLatin1String("RS"))
        posting::holdIssueLink(c, fieldText(h, QStringLiteral("IssueNo")));
}

} // namespace first
