/*
 * Checks, saves and loads indents, the requests raised by one store on another store or on a
 * department. Each indent is kept as a pair of records under one number, a raising half (II or ID)
 * and a receiving half (IR or RD), each with its own header and its own copy of the lines.
 * saveIndent sets the code, recomputes the amounts and runs the checks, then numbers and writes
 * both halves in one transaction and tries the automatic approval for store indents. Unposted
 * store indents live in the _DOCUMENT tables, everything else in INDENTM and INDENTTR. loadIndent
 * reads back one half, chosen by its code.
 */
#include "documents/indents/indentdoc.h"

#include "posting/approval/approval.h"
#include "posting/approval/support.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/storenumbers.h"
#include "platform/vb/Rounding.h"

#include <cmath>

namespace indents {

namespace {

using approval::fieldDate;
using approval::fieldNumber;
using approval::fieldText;

// Money is rounded to two places, halves upwards.
double round2(double v)
{
    return vb::roundHalfUp(v, 2);
}

// True for either half of a store-to-store indent, whatever the case or outer spaces: " ir "
// counts. Any other code is treated as a department indent.
bool isStoreIndent(const QString& tc)
{
    const QString code = tc.trimmed().toUpper();
    return code == QLatin1String("II") || code == QLatin1String("IR");
}

// Table of the headers. II not posted gives INDENTM_DOCUMENT and II posted gives INDENTM; a
// department code gives INDENTM either way.
QString headTable(const QString& tc, bool posted)
{
    return isStoreIndent(tc) && !posted ? QStringLiteral("INDENTM_DOCUMENT") : QStringLiteral("INDENTM");
}

// Follows the same rule as headTable, and must go on doing so, or headers and lines of one indent
// would land in different sets of tables.
QString lineTable(const QString& tc, bool posted)
{
    return isStoreIndent(tc) && !posted ? QStringLiteral("INDENTTR_DOCUMENT") : QStringLiteral("INDENTTR");
}

void info(const QString& text)
{
    ui::notice(text, ui::NoticeKind::Information);
}

// The checks a save makes before it writes anything: the first refusal
// told, with the box or line it names; nullopt when the save may go on.
std::optional<common::RefusalPlace> refused(const IndentDoc& doc, db::Connection& c)
{
    const auto refuse = [&doc](const QString& text, const QString& field = {}, int line = -1,
                               const QString& column = {}) {
        info(text);
        common::RefusalPlace p;
        p.field = field;
        p.line = line;
        p.column = column;
        if (line >= 0 && line < doc.lines.size())
            p.item = doc.lines.at(line).icode;
        return std::optional<common::RefusalPlace>(p);
    };
    const QString to = QStringLiteral("txtIndTo");
    if (gStoreGroup.trimmed().isEmpty())
        return refuse(QStringLiteral("Please first choose Store Group while Login..."));
    if (doc.indTo.trimmed().isEmpty())
        return refuse(QStringLiteral("Indent To cannot be left blank"), to);
    if (doc.lines.isEmpty())
        return refuse(QStringLiteral("Atleast one item must be entered."), QString(), 0);
    // A store indent must name another, existing store, compared without regard to case. A
    // department indent is looked up in Department instead, further down.
    if (isStoreIndent(doc.tc)) {
        if (doc.indTo.trimmed().compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("A store cannot raise an indent on itself"), to);
        if (c.scalar(QStringLiteral("select count(*) from VqStore where code = ?"), {doc.indTo.trimmed()}).toInt() == 0)
            return refuse(QStringLiteral("Store ") + doc.indTo.trimmed() + QStringLiteral(" does not exist"), to);
    }
    if (!isStoreIndent(doc.tc)
        && c.scalar(QStringLiteral("select count(*) from Department where code = ?"), {doc.indTo.trimmed()}).toInt() == 0)
        return refuse(QStringLiteral("Department ") + doc.indTo.trimmed() + QStringLiteral(" does not exist"), to);
    // Lines are checked in order and the first bad one ends the save, with its index and column
    // handed back.
    for (int i = 0; i < doc.lines.size(); ++i) {
        const IndentLine& l = doc.lines.at(i);
        if (c.scalar(QStringLiteral("select count(*) from MediMast where code = ?"), {l.icode.trimmed()}).toInt() == 0)
            return refuse(QStringLiteral("Item ") + l.icode.trimmed() + QStringLiteral(" does not exist"), QString(), i,
                          QStringLiteral("code"));
        // Written as a negated test so that a quantity that is not a number is refused along with
        // zero and negative ones. A rate of zero passes the next check.
        if (!(l.qty > 0))
            return refuse(QStringLiteral("Quantity of item ") + l.icode.trimmed() + QStringLiteral(" must be more than zero"),
                          QString(), i, QStringLiteral("qty"));
        if (l.rate < 0)
            return refuse(QStringLiteral("Rate of item ") + l.icode.trimmed() + QStringLiteral(" cannot be below zero"),
                          QString(), i, QStringLiteral("rate"));
    }
    return std::nullopt;
}

struct RowSide {
    QString tc;
    QString gcode;
    QString other;
    QString ri;
};

// Writes one half's header, as a new row or over the existing one. doc.total() adds up the stored
// line amounts, so recompute must have run before.
void writeHeader(db::Connection& c, const QString& table, const IndentDoc& doc, const RowSide& side, bool insert)
{
    posting::Row r;
    r.add(QStringLiteral("BillNo"), doc.billNo);
    r.add(QStringLiteral("bdate"), QDateTime(doc.date, QTime(0, 0)));
    r.add(QStringLiteral("IndTo"), side.other);
    r.add(QStringLiteral("IndBy"), doc.indBy);
    r.add(QStringLiteral("gcode"), side.gcode);
    r.add(QStringLiteral("TC"), side.tc);
    r.addClipped(QStringLiteral("UserId"), gUserName);
    r.add(QStringLiteral("patno"), doc.patNo);
    r.add(QStringLiteral("indentdesc"), doc.narration);
    // A store indent goes back to status 0 on each save; the automatic approval comes after the
    // headers are written. Department indents leave the column out.
    if (isStoreIndent(doc.tc))
        r.add(QStringLiteral("indentStatus"), 0);
    r.add(QStringLiteral("ramt"), doc.total());
    if (insert) {
        posting::RowInserter ins(c, table);
        approval::insertOr1122(ins, r);
        return;
    }
    QStringList sets;
    QVariantList binds;
    // Starts at 1 to leave out BillNo, which is the key in the where clause; it must therefore
    // stay the first column added above. The binds follow the placeholders: the set values first,
    // then number and code.
    for (int i = 1; i < r.columns().size(); ++i) {
        sets << posting::columnSql(r.columns().at(i)) + QStringLiteral(" = ?");
        binds << c.toBindValue(r.values().at(i));
    }
    binds << doc.billNo << side.tc;
    approval::exec(c, QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                          + QStringLiteral(" where BillNo = ? and tc = ?"),
                   binds);
}

} // namespace

// Amount of each line from quantity and rate: 3 at 1.255 is 3.765 before rounding to two places.
// Whatever amount the line held is overwritten.
void IndentDoc::recompute()
{
    for (IndentLine& l : lines)
        l.amt = round2(l.qty * l.rate);
}

// Adds the line amounts as already rounded, so the total agrees with the lines shown: three lines
// of 0.333 at rate 1 hold 0.33 each and total 0.99, where the raw products would round to 1.00.
double IndentDoc::total() const
{
    double t = 0;
    for (const IndentLine& l : lines)
        t += l.amt;
    return round2(t);
}

// Code of the receiving half: IR for a store indent, RD for a department one. Given IR or RD it
// returns the same code, not the raising one.
QString twinCode(const QString& tc)
{
    return isStoreIndent(tc) ? QStringLiteral("IR") : QStringLiteral("RD");
}

// True when some issue line with a quantity still refers to this number. The null test on cancel
// is needed because in SQL a comparison of null with 'Y' is not true, and lines never marked would
// drop out of the count.
bool isIndentIssued(const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    // A cancelled issue keeps its lines with nothing on them: it no longer
    // holds the indent.
    return c.scalar(QStringLiteral("select count(*) from StoreBillTr where IndentCode = ? and qty <> 0 and "
                                   "(cancel is null or cancel <> 'Y')"),
                    {billNo})
               .toInt()
           > 0;
}

// Saves a new or changed indent. The caller's document is changed on the way: code, amounts,
// number and status are all set here. A refusal returns before anything is written, with the
// reason already shown to the user.
SaveOutcome saveIndent(IndentDoc& doc, bool newEntry, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    SaveOutcome out;
    // Either half's code is turned into the raising one, so a document carrying IR is saved as II
    // with IR as its twin. The checks and the table choice below rely on this.
    doc.tc = isStoreIndent(doc.tc) ? QStringLiteral("II") : QStringLiteral("ID");
    doc.recompute();
    if (const auto place = refused(doc, c)) {
        out.place = *place;
        return out;
    }
    const QString raise = doc.tc;
    const QString twin = twinCode(raise);
    const QString heads = headTable(raise, false);
    const QString lines = lineTable(raise, false);
    try {
        // The state checks, the number, both headers, the lines and the approval share this
        // transaction, so a pair is never committed half written. The early returns below leave
        // without reaching the single commit.
        db::Transaction tx(c);
        if (newEntry) {
            doc.billNo = common::nextStoreDocNumber(raise == QLatin1String("II") ? QStringLiteral("II")
                                                                                   : QStringLiteral("RD"),
                                                    raise, gStoreGroup,
                                                    {QStringLiteral("INDENTM"), QStringLiteral("INDENTM_DOCUMENT")}, &c);
            // Looks for the number under any code, so either half of an existing indent is enough
            // to refuse it. The number is taken off the document again, which leaves it unnumbered
            // as before.
            if (!doc.billNo.trimmed().isEmpty()
                && c.scalar(QStringLiteral("select count(*) from ") + heads + QStringLiteral(" where BillNo = ?"),
                            {doc.billNo})
                           .toInt()
                       > 0) {
                ui::notice(QStringLiteral("New Sno generated ") + doc.billNo
                                     + QStringLiteral(" already exist in the Table. Please consult your system "
                                                      "administrator. Please try changing the series"));
                doc.billNo.clear();
                return out;
            }
        }
        if (doc.billNo.trimmed().isEmpty()) {
            ui::notice(QStringLiteral("Transaction No cannot be left blank"));
            return out;
        }
        if (!newEntry) {
            // Another desktop may have approved, cancelled or issued against it meanwhile.
            db::Recordset h = posting::query(c, QStringLiteral("select indentStatus, billcancel from ") + heads
                                                    + QStringLiteral(" where BillNo = ? and tc = ?"),
                                             {doc.billNo, raise});
            if (h.eof()) {
                info(QStringLiteral("BillNo doesnot exists."));
                return out;
            }
            // Status 2 counts as cancelled just like the billcancel flag; loadIndent reads the two
            // the same way.
            if (int(fieldNumber(h, QStringLiteral("billcancel"))) == 1
                || int(fieldNumber(h, QStringLiteral("indentStatus"))) == 2) {
                ui::notice(QStringLiteral("This Indent has been canceled, so it can't be edit"));
                return out;
            }
            // Status 1 closes a store indent to changes. It is the value that a successful
            // automatic approval puts into doc.status below.
            if (isStoreIndent(raise) && int(fieldNumber(h, QStringLiteral("indentStatus"))) == 1) {
                ui::notice(QStringLiteral("Data cannot be saved after approval"));
                return out;
            }
            if (isIndentIssued(doc.billNo, &c)) {
                ui::notice(QStringLiteral("Item(s) of this Indent have been issued.\nSo,it cannot be modified."), ui::NoticeKind::Warning);
                return out;
            }
        }
        const QString login = gStoreGroup.trimmed();
        const QString to = doc.indTo.trimmed();
        // For login store A and target B, the raising half is II with gcode A and other party B,
        // and the receiving half is IR with gcode B and other party A. For a department D the
        // parties are not swapped: ID and RD both hold gcode A and other party D.
        const RowSide raising{raise, login, to, QStringLiteral("I")};
        const RowSide receiving = isStoreIndent(raise) ? RowSide{twin, to, login, QStringLiteral("R")}
                                                       : RowSide{twin, login, to, QStringLiteral("R")};
        writeHeader(c, heads, doc, raising, newEntry);
        writeHeader(c, heads, doc, receiving, newEntry);
        // Only this pair's lines are replaced.
        approval::exec(c, QStringLiteral("delete from ") + lines + QStringLiteral(" where BillNo = ? and tc in (?, ?)"),
                       {doc.billNo, raise, twin});
        posting::RowInserter ins(c, lines);
        int sno = 1;
        // Each line is stored once per half under the same Sno: two lines make four rows, numbered
        // 1, 1, 2, 2. The counter moves on after both halves, so the pair stays matched line by
        // line.
        for (const IndentLine& l : doc.lines) {
            for (const RowSide* side : {&raising, &receiving}) {
                posting::Row r;
                r.add(QStringLiteral("Sno"), sno);
                r.add(QStringLiteral("BillNo"), doc.billNo);
                r.add(QStringLiteral("icode"), l.icode.trimmed());
                r.add(QStringLiteral("gcode"), side->gcode);
                r.add(QStringLiteral("acode"), side->other);
                r.add(QStringLiteral("qty"), l.qty);
                r.add(QStringLiteral("rate"), l.rate);
                r.add(QStringLiteral("amt"), l.amt);
                r.add(QStringLiteral("RI"), side->ri);
                r.add(QStringLiteral("tc"), side->tc);
                approval::insertOr1122(ins, r);
            }
            ++sno;
        }
        // Runs on the same connection and before the commit, so the approval sees the rows just
        // written and stands or falls with them.
        if (isStoreIndent(raise))
            out.approved = first::approveAutomaticallyIfNoPath(raise, doc.billNo, &c);
        tx.commit();
        // Set after the commit, so the document in memory shows approval once it is really stored.
        doc.status = out.approved ? 1 : 0;
        out.result = SaveResult::Saved;
        return out;
    } catch (const vb::Error& e) {
        ui::notice(QStringLiteral("Error is Savind data \n") + e.description(), ui::NoticeKind::Error);
        // A new document loses the number it was given, so the next try draws one afresh; an
        // edited document keeps its own. The approved flag is reset as well, because the error may
        // have come after it was set.
        if (newEntry)
            doc.billNo.clear();
        out.result = SaveResult::Failed;
        out.approved = false;
        return out;
    }
}

// Reads one half of an indent. The code is used as given, unlike in saveIndent, so asking for IR
// gives the receiving view: store holds the receiving store and indTo the one that raised it. No
// matching header gives nullopt.
std::optional<IndentDoc> loadIndent(const QString& billNo, const QString& tc, bool posted, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    const QString heads = headTable(tc, posted);
    const QString lines = lineTable(tc, posted);
    db::Recordset h = posting::query(c, QStringLiteral("select * from ") + heads + QStringLiteral(" where BillNo = ? and tc = ?"),
                                     {billNo, tc});
    if (h.eof())
        return std::nullopt;
    IndentDoc doc;
    doc.tc = tc;
    doc.billNo = fieldText(h, QStringLiteral("BillNo")).trimmed();
    doc.date = fieldDate(h, QStringLiteral("bdate")).date();
    doc.indTo = fieldText(h, QStringLiteral("IndTo")).trimmed();
    doc.indBy = fieldText(h, QStringLiteral("IndBy")).trimmed();
    doc.patNo = fieldText(h, QStringLiteral("patno")).trimmed();
    doc.narration = fieldText(h, QStringLiteral("indentdesc"));
    doc.store = fieldText(h, QStringLiteral("gcode")).trimmed();
    doc.status = int(fieldNumber(h, QStringLiteral("indentStatus")));
    // Either mark makes the document cancelled, the flag or status 2, which is the same test that
    // saveIndent applies before an edit.
    doc.cancelled = int(fieldNumber(h, QStringLiteral("billcancel"))) == 1 || doc.status == 2;
    // The outer join keeps a line whose item is no longer in MediMast, where an inner join would
    // drop it from the document. Ordering by SNo brings the lines back in the order they were
    // entered, and their amounts are taken as stored.
    db::Recordset l = posting::query(c,
                                     QStringLiteral("select t.icode, t.qty, t.rate, t.amt, m.name as itemname from ") + lines
                                         + QStringLiteral(" t left outer join MediMast m on m.code = t.icode "
                                                          "where t.BillNo = ? and t.tc = ? order by t.SNo"),
                                     {billNo, tc});
    for (; !l.eof(); l.moveNext()) {
        IndentLine line;
        line.icode = fieldText(l, QStringLiteral("icode")).trimmed();
        line.name = fieldText(l, QStringLiteral("itemname")).trimmed();
        line.qty = fieldNumber(l, QStringLiteral("qty"));
        line.rate = fieldNumber(l, QStringLiteral("rate"));
        line.amt = fieldNumber(l, QStringLiteral("amt"));
        doc.lines << line;
    }
    return doc;
}

} // namespace indents
