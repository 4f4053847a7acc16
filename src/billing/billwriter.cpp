/*
 * Saves one bill and reads it back: a header row, head rows, item lines and, where due, the
 * accounts posting. writeBill settles the number under the series lock and checks the amounts,
 * then runs header, lines, heads and posting in one transaction, each step relying on the number
 * fixed before it. readBill goes the other way and fills a BillDoc so that a later writeBill
 * updates it. Order types are handed to the order writer and reader at the entry points. The
 * document's storeTables flag picks the store tables or the bill tables, so it must be set before
 * either call. Head rows and shared header columns are public here so that orders can use the same
 * code.
 */
#include "billing/billwriter.h"

#include "billing/billposting.h"
#include "billing/orderwriter.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "posting/billlines.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"

namespace billing {

// Gives a percentage only when the DISC head is marked as one. A discount entered as a plain
// amount answers 0 here, and its amount reaches the header through discamt instead.
double BillDoc::discountPercent() const
{
    const BillHeadRow* d = head(QStringLiteral("DISC"));
    return d && d->perc ? d->percent : 0;
}

// The comparison is exact, case included, and the first match wins. readBillHeads upper-cases the
// codes it loads, so heads read from the database are found by upper-case names. The pointer looks
// into heads: it goes stale once that list is changed, and is null when the code is absent.
const BillHeadRow* BillDoc::head(const QString& code) const
{
    for (const BillHeadRow& h : heads)
        if (h.code == code)
            return &h;
    return nullptr;
}

QString billRi(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("SA") || t == QLatin1String("PR") || t == QLatin1String("CS"))
        return QStringLiteral("I");
    if (t == QLatin1String("PU") || t == QLatin1String("SR") || t == QLatin1String("CG"))
        return QStringLiteral("R");
    if (t == QLatin1String("OS"))
        return QStringLiteral("X");
    // The production documents kept on the bill design: material issued
    // out, product received in.
    if (t == QLatin1String("FI") || t == QLatin1String("IA"))
        return QStringLiteral("I");
    if (t == QLatin1String("FR") || t == QLatin1String("JR"))
        return QStringLiteral("R");
    return QString();
}

namespace {

// The lock name has to come out the same however the type was typed, hence the trim and
// upper-casing: "sa " and "SA" both lock BILLSA. Two spellings with two locks would let two desks
// pass the number test together.
QString seriesKey(const QString& tc)
{
    return QStringLiteral("BILL") + tc.trimmed().toUpper();
}

// The table name is joined into SQL text, so it comes from these two constants and not from user
// input. headsTable makes the same choice, which keeps a header and its heads in the same pair of
// tables.
QString headerTable(const BillDoc& d)
{
    return d.storeTables ? QStringLiteral("StoreBill") : QStringLiteral("bill");
}

QString headsTable(const BillDoc& d)
{
    return d.storeTables ? QStringLiteral("StoreBillHd") : QStringLiteral("billhd");
}

// The key is number and type together, so an SA bill 101 doesn't block a PU bill 101. The answer
// holds until the insert only while the series lock is held, which is why writeBill takes the lock
// first.
bool billExists(db::Connection& c, const BillDoc& d)
{
    return !c.scalar(QStringLiteral("select billno from ") + headerTable(d) + QStringLiteral(" where billno = ? and tc = ?"),
                     {d.billno, d.tc})
                .isNull();
}

// A text literal with its quotes doubled (the update builder takes a where text).
QString lit(const QString& v)
{
    return QLatin1Char('\'') + common::sqlEscape(v) + QLatin1Char('\'');
}

// A date column's value: the zero date stands for "no date".
QVariant storedDate(const QDate& d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(vb::zeroDateTime());
}

// What a stored date reads back as: nothing on or before 1 January 1900.
QDate readDate(const QVariant& v)
{
    // The first day that counts as real is 2 January 1900. An unreadable value falls back to the
    // zero date and so also comes out as no date.
    const QDate d = common::toDate(v, vb::zeroDateTime()).date();
    return d.isValid() && d > QDate(1900, 1, 1) ? d : QDate();
}

// A row's fields by name; a field its table lacks reads as empty.
class RowFields {
public:
    // Borrows the recordset and reads whichever row it stands on, so one RowFields serves a whole
    // moveNext loop. It must not outlive the recordset.
    explicit RowFields(db::Recordset& rs) : rs_(rs) {}
    QString text(const char* f) const { return has(f) ? common::toText(rs_.value(QString::fromLatin1(f))) : QString(); }
    double num(const char* f) const { return has(f) ? common::toDouble(rs_.value(QString::fromLatin1(f))) : 0.0; }
    // A stored date, the zero date when the table has none.
    QDateTime dateTime(const char* f) const
    {
        return has(f) ? common::toDate(rs_.value(QString::fromLatin1(f)), vb::zeroDateTime()) : vb::zeroDateTime();
    }
    // A stored date as the forms show it.
    QDate day(const char* f) const { return has(f) ? readDate(rs_.value(QString::fromLatin1(f))) : QDate(); }

private:
    bool has(const char* f) const { return rs_.hasField(QString::fromLatin1(f)); }
    db::Recordset& rs_;
};

// Builds the header in two layers: the columns shared with orders first, then the bill's own.
// Nothing reaches the database until writeHeadRow at the end, so a column that is not added here
// is absent from the statement, and an update leaves its stored value alone.
void writeHeader(const BillDoc& d, db::Connection& c)
{
    common::UpdateColumns cols;
    addSharedHeadColumns(d, cols);
    auto add = [&](const char* name, const QVariant& v) { common::addUpdateColumn(cols, QString::fromLatin1(name), v); };
    if (d.storeTables)
        add("gcode", gStoreGroup);
    add(d.storeTables ? "StoreDate" : "Date", storedDayText(d.date) + QStringLiteral(" 00:00"));
    add("gateno", d.gateNo);
    add("gentrydt", storedDate(d.gateEntryDate));
    add("bdate", storedDate(d.partyBillDate));
    add("ORDERNO", d.orderNo);
    add("orderdate", storedDayText(d.orderDate));
    add("GIRNO", d.girNo);
    add("girdate", storedDayText(d.girDate));
    add("vehicleno", d.vehicleNo);
    add("TRANSPORT", d.transport);
    add("PVTMARK", d.pvtMark);
    add("wt", d.weight);
    const QString ri = billRi(d.tc);
    // For a type billRi doesn't know, the column is left out rather than written blank.
    if (!ri.isEmpty())
        add("RI", ri);
    const BillDoc::ExciseDetails& x = d.excise;
    add("pmcode", x.mcode);
    // Fixed-width fields padded to their 20 characters; a longer text is
    // refused by the builder, never cut.
    add("Pinvno", x.invno.leftJustified(20));
    add("tmdate", storedDate(x.invdate));
    add("pqty", x.qty);
    add("pdutyrt", x.dutyRate);
    add("pdutyut", x.dutyPerUnit);
    add("pexduty", x.duty);
    add("paccesse", x.assessable);
    add("prg23d", x.rg23d.leftJustified(20));
    add("prg23dent", x.rg23dEntry);
    add("pdesc", x.goods.leftJustified(20));
    add("pident", x.marks.leftJustified(20));
    add("ptarriff", x.tariff.leftJustified(20));
    add("pcessrate", x.cessRate);
    add("pcessamt", x.cessAmt);
    // The supplier's name decides for the whole group: with a blank name the address, despatch and
    // destination columns are left out too, even when they hold text.
    if (!d.supplName.trimmed().isEmpty()) {
        add("SUPPLNAME", d.supplName);
        add("ADD1", d.add1);
        add("ADD2", d.add2);
        add("ADD3", d.add3);
        add("DESPTHRU", d.despThru);
        add("DESTINATION", d.destination);
    }
    if (d.programType == QLatin1String("QYNOTA"))
        add("ISmember", QString());
    writeHeadRow(headerTable(d), d, cols, c);
}

// Stamps the document's keys onto each line, then replaces d.lines with the result and saves it.
// It changes the caller's document, and needs the final bill number, so it must run after
// writeBill has settled that.
void writeLines(BillDoc& d, db::Connection& c)
{
    const QString ri = billRi(d.tc);
    const QString sale = d.tc.trimmed().toUpper();
    QDateTime day(d.date, QTime(0, 0));
    ItemLines lines;
    for (itemtr l : d.lines) {
        // Where codes are required, a line without one is dropped from the document as well as
        // from the table. Where they aren't, such a line is saved like the others.
        if (d.codeRequired && l.Icode.trimmed().isEmpty())
            continue;
        l.billno = d.billno;
        l.acode = d.acode;
        l.idate = day;
        l.tc = d.tc;
        // A line keeps its own account when it has one; only a blank one takes the document's.
        if (l.saleac.trimmed().isEmpty())
            l.saleac = d.saleac;
        l.ri = ri;
        if (sale == QLatin1String("PU"))
            l.prvbillno.clear();
        // On a challan-based sale, a line that names its challan is marked O in place of the
        // sale's usual I. In the same bill a line with an empty chlno keeps I, so the mark is per
        // line and can differ from the header's RI. The general mark must be set first for this to
        // override it.
        if (sale == QLatin1String("SA") && d.challanBase && !l.chlno.trimmed().isEmpty())
            l.ri = QStringLiteral("O");
        l.narr = d.narration;
        lines << l;
    }
    // From here on the document holds the filtered, stamped lines. postBill is handed this same
    // document later, so it works from what was saved and not from what was typed.
    d.lines = lines;
    QString tc = d.tc;
    if (d.storeTables) {
        // The stock ledger: its writer holds the stock rules.
        // Rows taken out give their stock up: the writer holds what was issued since.
        if (lines.isEmpty())
            vqCOMMON::deleteItemVoucher(d.billno, d.tc, QString(), &c);
        else
            vqCOMMON::postItemVoucher(d.lines, tc, &c);
        return;
    }
    // A bill whose lines were all removed has nothing to save, so its stored rows are deleted
    // explicitly; otherwise the old lines would remain under the bill's number.
    if (lines.isEmpty()) {
        common::deleteBillLines(d.billno, d.tc, QString(), &c);
        return;
    }
    common::saveBillLines(d.lines, {}, tc, QStringLiteral("Y"), &c);
}

} // namespace

// Uses the C locale so that month names are English whatever the desk's regional settings: 5 April
// 2024 gives "05/Apr/2024" everywhere.
QString storedDayText(const QDate& d)
{
    return d.isValid() ? QLocale::c().toString(d, QStringLiteral("dd/MMM/yyyy")) : QString();
}

// Only collects columns; the caller adds its own and passes the set to writeHeadRow. Columns tied
// to something the form may not show are added conditionally.
void addSharedHeadColumns(const BillDoc& d, common::UpdateColumns& cols)
{
    auto add = [&](const char* name, const QVariant& v) { common::addUpdateColumn(cols, QString::fromLatin1(name), v); };
    add("billno", d.billno);
    add("billcomm", d.comments);
    add("billdesc", d.narration);
    add("name", d.name);
    add("acode", d.acode);
    add("gtot", d.gtot);
    add("amt", d.amt);
    add("ramt", d.ramt);
    add("saleac", d.saleac);
    add("bfrmtype", QString());
    add("challanno", d.challanNo);
    add("challandate", storedDayText(d.challanDate));
    // A form that doesn't show the payment mode can't know it, so billtype is left out and an
    // update keeps the stored one. pbillno further down follows the same rule.
    if (d.paymentModeShown)
        add("billtype", d.cash ? QStringLiteral("C") : QStringLiteral("R"));
    // The discount is stored twice: as a head row like the others, and here in the header. discp
    // is filled only for a percentage discount, discamt for both kinds.
    if (const BillHeadRow* disc = d.head(QStringLiteral("DISC"))) {
        if (disc->perc)
            add("discp", disc->percent);
        add("discamt", disc->amount);
    }
    if (d.pbillnoShown)
        add("pbillno", d.pbillno);
    add("tc", d.tc);
    add("exduty", d.exduty);
    add("exdutyRT", d.exdutyRate);
    add("exdutyut", d.exdutyOn);
    add("educess", d.educess);
    add("educessRT", d.educessRate);
    add("taxhead", d.taxhead);
    add("Form", d.formType);
    add("staxp", d.staxp);
    add("staxamt", d.staxamt);
}

// isNew alone chooses between insert and update. The update finds its row by the document's
// present number and type, so changing either on a saved document would look for a row under the
// new key.
void writeHeadRow(const QString& table, const BillDoc& d, common::UpdateColumns& cols, db::Connection& c)
{
    if (d.isNew)
        common::updateTable(table, QStringLiteral("I"), cols, QString(), &c);
    else
        common::updateTable(table, QStringLiteral("U"), cols,
                            QStringLiteral("billno = ") + lit(d.billno) + QStringLiteral(" and tc = ") + lit(d.tc), &c);
}

// Replaces all head rows: the old ones are deleted, then the present ones inserted, so heads
// removed by the user vanish without being tracked. The caller's transaction has to cover both
// halves, or a failure between them would leave the bill without heads.
void writeBillHeads(const BillDoc& d, db::Connection& c, const QString& table, const QString& ri)
{
    c.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where billno = ? and tc = ?"), {d.billno, d.tc});
    posting::RowInserter ins(c, table);
    auto row = [&](const QString& code, const QString& value, const QString& drcr, const QString& type, double amtval,
                   double amtp) {
        posting::Row r;
        r.add(QStringLiteral("billno"), d.billno);
        r.add(QStringLiteral("hcode"), code);
        // An empty value is stored as one space, so the column doesn't receive an empty string.
        r.add(QStringLiteral("value"), value.isEmpty() ? QStringLiteral(" ") : value);
        r.add(QStringLiteral("drcr"), drcr);
        r.add(QStringLiteral("Type"), type);
        r.add(QStringLiteral("tc"), d.tc);
        r.add(QStringLiteral("RI"), ri);
        r.add(QStringLiteral("amtval"), amtval);
        r.add(QStringLiteral("amtp"), amtp);
        ins.insert(r);
    };
    for (const BillHeadRow& h : d.heads) {
        const bool amount = h.typ == QLatin1String("N");
        // Only type N heads carry numbers; for the others the text in value is all there is, and
        // amtval and amtp are 0. A type N head of 50 entered as a plain amount stores 50 and 0;
        // entered as 5 percent it stores 50 and 5.
        row(h.code, h.valueText, h.drcr, h.typ, amount ? h.amount : 0, amount && h.perc ? h.percent : 0);
    }
    const QString blank = QStringLiteral(" ");
    const QString credit = QStringLiteral("C");
    const QString amount = QStringLiteral("N");
    auto num = [](double v) { return common::toText(QVariant(v)); };
    // The frame flags decide which fixed rows exist, not the amounts: a shown frame with zero duty
    // still writes its rows. readBillHeads depends on this to learn which frames were in use.
    if (d.exciseFrameShown) {
        row(QStringLiteral("EXDUTYUT"), d.exdutyOn, credit, credit, 0, 0);
        row(QStringLiteral("EXDUTYRT"), num(d.exdutyRate), blank, amount, 0, 0);
        row(QStringLiteral("EXDUTY"), num(d.exduty), credit, amount, d.exduty, 0);
    }
    if (d.staxFrameShown) {
        // This row carries both figures: a tax of 120 at 4 percent puts 120 in amtval and 4 in
        // amtp. The excise and cess rates have rows of their own instead.
        row(QStringLiteral("STAX"), num(d.staxamt), credit, amount, d.staxamt, d.staxp);
        row(QStringLiteral("aform"), d.formType, blank, credit, 0, 0);
    }
    // The excise flag is tested a second time so that the cess rows follow the sales-tax rows.
    if (d.exciseFrameShown) {
        row(QStringLiteral("EDUCESSRT"), num(d.educessRate), blank, amount, 0, 0);
        row(QStringLiteral("EDUCESS"), num(d.educess), credit, amount, d.educess, 0);
    }
}

namespace {

void writeHeads(const BillDoc& d, db::Connection& c)
{
    writeBillHeads(d, c, headsTable(d), billRi(d.tc));
}

// The rows the writer adds after the bill's own heads; they come back
// through the header columns.
bool isFixedTaxRow(const QString& code)
{
    // Codes must arrive trimmed and in upper case, as readBillHeads passes them; the writer's
    // "aform" matches AFORM only that way. A code added to writeBillHeads' fixed rows belongs here
    // too, or it would come back as one of the bill's own heads and be written twice at the next
    // save.
    static const QStringList fixed{"EXDUTYUT", "EXDUTYRT", "EXDUTY", "STAX", "AFORM", "EDUCESSRT", "EDUCESS"};
    return fixed.contains(code);
}

// Decides whether posting happens with this save. Unless the sylmcrvch setting is Y, which it
// isn't by default, the bill posts at once. With Y, the sales account's REQSALEV decides, and only
// N holds the posting back.
bool postsNow(const BillDoc& d, db::Connection& c)
{
    if (common::getTuningValue(QStringLiteral("sylmcrvch"), QStringLiteral("N")).trimmed().toUpper()
        != QLatin1String("Y"))
        return true;
    const QVariant v = c.scalar(QStringLiteral("select REQSALEV from client where code = ?"), {d.saleac});
    return common::toText(v).trimmed().toUpper() != QLatin1String("N");
}

} // namespace

// Without a series the document type names the number sequence. The search looks at the bill table
// only, filtered by type. To be sure the number is still free at the insert, call it while holding
// the series lock, as writeBill does.
QString nextBillNumber(const QString& tc, const QString& series, db::Connection* conn)
{
    if (isOrderTc(tc))
        return nextOrderNumber(tc, series, conn);
    db::Connection& c = common::connectionOr(conn);
    const QString name = series.trimmed().isEmpty() ? tc.trimmed() : series.trimmed();
    return common::nextNumberOfSeries(name, series, {{QStringLiteral("bill"), QStringLiteral("billno"),
                                                      QStringLiteral("tc = ?"), {tc}}},
                                      QString(), &c)
        .trimmed();
}

// May change the document: a new number, a cleared narration, filtered lines. After Saved the
// caller must therefore show d.billno and not the number it passed in.
SaveResult writeBill(BillDoc& d, db::Connection* conn)
{
    if (isOrderTc(d.tc))
        return writeOrder(d, conn);
    db::Connection& c = common::connectionOr(conn);
    db::Transaction tx(c);
    // One taker at a time per bill type: the number test and the insert
    // below see every bill saved before.
    common::lockNumberSeries(seriesKey(d.tc), &c);
    // Two desks may both have been offered 101. The first saves it; the second, waiting for the
    // lock, now finds it taken and draws 102 if its number came from the series. A number typed by
    // the user is not swapped silently: NumberTaken goes back and the user decides.
    if (d.isNew && billExists(c, d)) {
        // The series read here is the bill table's: a store document's own
        // series is drawn by its save routine, never here.
        if (!d.numberFromSeries || d.storeTables)
            return SaveResult::NumberTaken;
        const QString next = nextBillNumber(d.tc, d.series, &c);
        if (next.isEmpty())
            return SaveResult::NumberTaken;
        d.billno = next;
    }
    // A bill is never written under a blank number.
    if (d.billno.trimmed().isEmpty())
        return SaveResult::NumberTaken;
    // A narration of blanks alone is made empty before the header and lines are written, since
    // both store it.
    if (d.narration.trimmed().isEmpty())
        d.narration = QString();
    // Rates, quantities and amounts as the posting core holds them; the
    // counter's sales and returns keep their own decimals.
    const QString code = d.tc.trimmed().toUpper();
    posting::requireLineNumbers(d.lines, code != QLatin1String("SA") && code != QLatin1String("SR"));
    // The three totals are checked before the first row is written, each under a name that can be
    // shown to the user.
    for (const auto& [what, value] : {std::pair{"Gross amount", d.gtot}, std::pair{"Amount", d.amt},
                                      std::pair{"Net amount", d.ramt}})
        posting::requireAmount(QString::fromLatin1(what), value);
    writeHeader(d, c);
    common::writeErrorLog(nullptr, 1, QStringLiteral("saved in ") + headerTable(d) + QLatin1Char(' ') + d.billno, false);
    writeLines(d, c);
    writeHeads(d, c);
    // Posting comes last but inside the transaction, so a posting that fails takes the bill and
    // its lines with it. Both conditions must hold: the type posts at all, and nothing defers it.
    if (postsToAccounts(d.tc) && postsNow(d, c))
        postBill(d, c);
    tx.commit();
    // Cleared only after the commit. If a step raises, the document still counts as new and a
    // retry inserts instead of updating a row that isn't there.
    d.isNew = false;
    return SaveResult::Saved;
}

// Refills d.heads and derives the two frame flags from the rows found. Columns are read by
// position, so the select list and the indexes 0 to 5 below must change together.
void readBillHeads(BillDoc& d, db::Connection& c, const QString& table)
{
    d.heads.clear();
    db::Recordset hd = posting::query(
        c, QStringLiteral("select hcode, value, drcr, Type, amtval, amtp from ") + table + QStringLiteral(" where billno = ? and tc = ?"),
        {d.billno, d.tc});
    // Both flags start false, so a bill without the fixed rows comes back with both frames hidden,
    // whatever the document held before.
    d.exciseFrameShown = false;
    d.staxFrameShown = false;
    for (; !hd.eof(); hd.moveNext()) {
        BillHeadRow r;
        r.code = common::toText(hd.value(0)).trimmed().toUpper();
        // One row per frame is enough as a sign: EXDUTY for excise and cess, STAX for sales tax.
        // The others are passed over, since their figures are read from the header.
        if (isFixedTaxRow(r.code)) {
            // Which of the fixed rows were written tells which frames the
            // bill was saved with, so writing it back writes them again.
            if (r.code == QLatin1String("EXDUTY"))
                d.exciseFrameShown = true;
            else if (r.code == QLatin1String("STAX"))
                d.staxFrameShown = true;
            continue;
        }
        r.valueText = common::toText(hd.value(1));
        r.drcr = common::toText(hd.value(2));
        r.typ = common::toText(hd.value(3));
        r.amount = common::toDouble(hd.value(4));
        r.percent = common::toDouble(hd.value(5));
        d.heads << r;
    }
}

QDate readStoredBillDate(const QVariant& v)
{
    return readDate(v);
}

void readSharedHeadFields(db::Recordset& h, BillDoc& d)
{
    // Reads through RowFields, so a table lacking one of these columns yields an empty text, 0 or
    // no date instead of failing.
    const RowFields row(h);
    d.acode = row.text("acode");
    d.name = row.text("name");
    d.saleac = row.text("saleac");
    d.comments = row.text("billcomm");
    d.narration = row.text("billdesc");
    d.gtot = row.num("gtot");
    d.amt = row.num("amt");
    d.ramt = row.num("ramt");
    d.pbillno = row.text("pbillno").trimmed();
    d.staxp = row.num("staxp");
    d.staxamt = row.num("staxamt");
    d.taxhead = row.text("taxhead");
    d.formType = row.text("Form");
    d.exduty = row.num("exduty");
    d.educess = row.num("educess");
    d.exdutyRate = row.num("exdutyRT");
    d.educessRate = row.num("educessRT");
    d.challanNo = row.text("challanno");
    d.challanDate = row.day("challandate");
    // Anything other than C, a blank included, reads as not cash.
    d.cash = row.text("billtype").trimmed().toUpper() == QLatin1String("C");
}

// Set d.storeTables before the call, since it selects the tables here and isn't changed. When no
// header matches, the answer is false and the document is left as it was, apart from what
// readOrder may do for an order type.
bool readBill(const QString& billno, const QString& tc, BillDoc& d, db::Connection* conn)
{
    if (isOrderTc(tc))
        return readOrder(billno, tc, d, conn);
    db::Connection& c = common::connectionOr(conn);
    db::Recordset h = posting::query(
        c, QStringLiteral("select * from ") + headerTable(d) + QStringLiteral(" where billno = ? and tc = ?"), {billno, tc});
    if (h.eof())
        return false;
    const RowFields head(h);
    d.billno = billno;
    d.tc = tc;
    // Makes the next writeBill update this row and skip the test for a taken number.
    d.isNew = false;
    readSharedHeadFields(h, d);
    d.date = common::toDate(h.value(d.storeTables ? QStringLiteral("StoreDate") : QStringLiteral("date")),
                            vb::zeroDateTime())
                 .date();
    const QString basis = head.text("exdutyut").trimmed();
    // Only two spellings come back: blank or "qty" in any case gives Qty, every other text gives
    // Amount.
    d.exdutyOn = basis.isEmpty() || basis.toUpper() == QLatin1String("QTY") ? QStringLiteral("Qty")
                                                                             : QStringLiteral("Amount");
    BillDoc::ExciseDetails& x = d.excise;
    x.mcode = head.text("pmcode").trimmed();
    // The trim takes off the padding that writeHeader adds to reach 20 characters; without it the
    // blanks would show up in the form's fields.
    x.invno = head.text("Pinvno").trimmed();
    x.invdate = head.day("tmdate");
    x.qty = head.num("pqty");
    x.dutyRate = head.num("pdutyrt");
    x.dutyPerUnit = head.num("pdutyut");
    x.duty = head.num("pexduty");
    x.assessable = head.num("paccesse");
    x.rg23d = head.text("prg23d").trimmed();
    x.rg23dEntry = head.text("prg23dent");
    x.goods = head.text("pdesc").trimmed();
    x.marks = head.text("pident").trimmed();
    x.tariff = head.text("ptarriff").trimmed();
    x.cessRate = head.num("pcessrate");
    x.cessAmt = head.num("pcessamt");
    d.orderNo = head.text("ORDERNO");
    d.orderDate = head.day("orderdate");
    d.gateNo = head.text("gateno");
    d.gateEntryDate = head.day("gentrydt");
    d.partyBillDate = head.day("bdate");
    d.girNo = head.text("GIRNO");
    d.girDate = head.day("girdate");
    d.vehicleNo = head.text("vehicleno");
    d.transport = head.text("TRANSPORT");
    d.pvtMark = head.text("PVTMARK");
    d.weight = head.text("wt");
    d.supplName = head.text("SUPPLNAME");
    d.add1 = head.text("ADD1");
    d.add2 = head.text("ADD2");
    d.add3 = head.text("ADD3");
    d.despThru = head.text("DESPTHRU");
    d.destination = head.text("DESTINATION");
    // Read but not among the columns writeHeader collects, so saving the bill again leaves the
    // stored value untouched.
    d.creditNoteNo = head.text("CREDITNOTENO");
    readBillHeads(d, c, headsTable(d));
    d.lines.clear();
    // Every stored field of a line comes back, so that a bill saved again
    // unchanged writes the same rows.
    db::Recordset tr = posting::query(c,
                                      QStringLiteral("select * from ")
                                          + (d.storeTables ? QStringLiteral("StoreBillTr") : QStringLiteral("billtr"))
                                          + QStringLiteral(" where billno = ? and tc = ? order by sno"),
                                      {billno, tc});
    const RowFields line(tr);
    for (; !tr.eof(); tr.moveNext()) {
        itemtr l;
        l.Icode = line.text("icode");
        // The stock ledger keeps a line's description as descr, the bill
        // lines as desc; a table without its own column gives the other.
        l.desc = line.text(d.storeTables && tr.hasField(QStringLiteral("descr")) ? "descr" : "desc");
        l.QTY = line.num("qty");
        l.qty2 = line.num("qty2");
        l.qty3 = line.num("qty3");
        l.Rate = line.num("rate");
        l.amt = line.num("amt");
        l.amtbeforeDiscount = line.num("amtbfrdiscount");
        l.disc = line.num("disc");
        l.Discp = line.num("discp");
        l.addp = line.num("addp");
        l.fld1 = line.text("fld1");
        l.fld2 = line.text("fld2");
        l.fld3 = line.text("fld3");
        l.saleac = line.text("saleac");
        l.subcode = line.text("subcode");
        l.TaxP = line.num("taxp");
        l.codefld1 = line.text("codefld1");
        l.codefld2 = line.text("codefld2");
        l.codefld3 = line.text("codefld3");
        l.narr = line.text("narr");
        // Only N marks a line inactive; a blank or any other value reads as Y.
        l.active = line.text("active").trimmed().toUpper() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("Y");
        l.cancitem = line.text("cancel");
        l.saleman = line.text("saleman");
        l.sitem = line.text("sitem");
        l.manufacturedate = line.dateTime("manfdate");
        l.ExpiryDt = line.dateTime("expdt");
        l.FREEWITH = line.text("freewith");
        l.ISFREE = common::isYes(line.text("isfree"));
        l.warranty = line.text("warranty");
        l.chlno = line.text("chlno");
        l.vchrType = line.text("vchrtype");
        l.scheme = line.text("scheme");
        l.igrp = line.text("igrp");
        l.unit = line.text("unit");
        l.ORDERNO = line.text("orderno");
        l.QtyPerPack = line.num("qtyperpack");
        l.TYPEPACK = line.text("typepack");
        l.purcbillno = line.text("purcbillno");
        l.MRP = line.num("itemmrp");
        l.efsabillno = line.text("efsabillno");
        l.efpubillno = line.text("efpubillno");
        l.ri = line.text("RI");
        l.Sno = qint16(line.num("sno"));
        l.acode = line.text("acode");
        l.idate = line.dateTime("Date");
        l.billno = billno;
        l.tc = tc;
        for (int i = 0; i < tr.fieldCount(); ++i)
            l.stored.insert(tr.fieldInfo(i).name.toLower(), tr.value(i));
        d.lines << l;
    }
    return true;
}

} // namespace billing
