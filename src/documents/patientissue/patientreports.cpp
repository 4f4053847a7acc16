/*
 * Builds the grid rows of the two patient reports from the database and turns such rows back into
 * printed pages. The row builders store their cells as text, and the print functions parse that
 * text into typed in-memory records, so the formatting and parsing helpers have to agree with each
 * other. Both print functions then set up columns and a heading and finish in printRows. Printing
 * runs no query: it works from the rows it is given, so these must be built first.
 */
#include "documents/patientissue/patientreports.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "reports/PrintReport.h"

#include <QLocale>

namespace patientissue {

namespace {

// Writes the form that dateOf reads back. The C locale fixes English month names such as Mar
// whatever language the machine uses, and an invalid date becomes 30/Dec/1899, not an empty cell.
QString dateText(const QDateTime& d)
{
    return QLocale::c().toString(d.isValid() ? d.date() : QDate(1899, 12, 30), QStringLiteral("dd/MMM/yyyy"));
}

// Text that does not parse, blank text included, gives 30/Dec/1899 at midnight. A cell that may
// rightly be blank goes through expiryOf instead.
QDateTime dateOf(const QString& text)
{
    const QDate d = QLocale::c().toDate(text.trimmed(), QStringLiteral("dd/MMM/yyyy"));
    return QDateTime(d.isValid() ? d : QDate(1899, 12, 30), QTime(0, 0));
}

// A line without an expiry stores the zero date (or 01/01/1900): it shows
// and prints none.
QString expiryText(const QDateTime& d)
{
    return d.isValid() && d.date() > QDate(1900, 1, 1) ? dateText(d) : QString();
}

// Blank text becomes a null value; dateOf would turn it into the zero date and the record would
// hold an expiry the line does not have.
QVariant expiryOf(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(dateOf(text));
}

// Gives the amounts of both grids one format, which num must be able to read back for sums and
// printing.
QString amountText(double v)
{
    return common::formatAmount(v, 2, false, true, 0, false, true, 2);
}

QString plain(double v)
{
    return common::toText(v + 0.0);
}

// Totals and printed records take their numbers from the cells through this, so they follow the
// figures as shown in the grid.
double num(const QString& s)
{
    return common::amountFromText(s.trimmed());
}

// Form for comparing codes and document numbers: "a12 " and "A12" count as the same. The cells
// themselves keep their upper and lower case.
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

// An empty group leaves the column ungrouped. In a grouped report every column is given the same
// group field.
void column(reports::ColumnList& cols, const QString& caption, const QString& field, int width, bool total,
            const QString& group = QString())
{
    reports::PrintColumnOptions o;
    o.total = total;
    o.grpfl = group;
    common::addPrintColumn(cols, caption, field, width, o);
}

// The printed rows of a report, held in memory: the fields in their order.
struct MemoryField {
    const char* name;
    db::FieldType type;
    // Length of a text field; the date and number fields leave it at 0.
    int size = 0;
};

db::Recordset memoryRows(std::initializer_list<MemoryField> fields)
{
    db::Recordset rs;
    for (const MemoryField& f : fields)
        rs.appendField(QString::fromLatin1(f.name), f.type, f.size);
    rs.openInMemory();
    return rs;
}

// Values go in by position, not by name, so their order must match the field list given to
// memoryRows. Swapping two entries in only one of the lists would put data under the wrong field.
void addRow(db::Recordset& rs, const QVariantList& values)
{
    rs.addNew();
    for (int i = 0; i < values.size(); ++i)
        rs.setValue(i, values[i]);
    rs.update();
}

// The grid's report: one run of pages without page numbers, long texts
// wrapped, the grand total at the end.
void printRows(int outputKind, reports::ColumnList& cols, db::Recordset& rs, reports::ReportDefinition& def)
{
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    common::printReport(outputKind, cols, rs, def);
}

} // namespace

// Works in two passes: the first turns the query into lines, the second copies them out and adds
// the totals. With quantities 2 and 3 on bill 5 and a return of 1 on document 6, the quantity
// cells read 2, 3, TOTAL 5, -1, TOTAL -1, GRAND TOTAL 4.
QList<GridRow> patientBillRows(const QString& patno, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The conditions on StoreBill drop lines without a matching header, although the join is an
    // outer one. The bound values follow the order of the question marks, and the loop reads the
    // fields by their position in the select list, so a change there must be carried into the
    // rs.value numbers.
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select StoreBillTr.storedate as dt, StoreBillTr.billno as bno, StoreBillTr.descr, "
                       "StoreBillTr.codefld1, StoreBillTr.expdt, StoreBillTr.rate, StoreBillTr.qty, StoreBillTr.amt, "
                       "StoreBillTr.tc from StoreBillTr left outer join StoreBill on StoreBillTr.billno = "
                       "StoreBill.billno and StoreBillTr.tc = StoreBill.tc where StoreBillTr.tc in ('IP', 'RR') and "
                       "StoreBill.patno = ? and StoreBill.gcode = ? order by StoreBillTr.billno, StoreBillTr.sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {patno.trimmed(), gStoreGroup});
    QList<GridRow> lines;
    for (; !rs.eof(); rs.moveNext()) {
        // Returns count against issues: an RR line with quantity 3 and amount 30 becomes -3 and
        // -30, so that plain addition gives the net totals. The rate keeps its sign.
        const double sign = key(common::toText(rs.value(8))) == QLatin1String("RR") ? -1 : 1;
        GridRow r(billColCount);
        r[bDate] = dateText(rs.value(0).toDateTime());
        r[bBillNo] = common::toText(rs.value(1)).trimmed();
        r[bDesc] = common::toText(rs.value(2)).trimmed();
        r[bBatch] = common::toText(rs.value(3)).trimmed();
        r[bExpiry] = expiryText(rs.value(4).toDateTime());
        // The rate the line was charged at: its amount is quantity times it.
        r[bRate] = common::formatRate(common::toDouble(rs.value(5)));
        r[bQty] = plain(sign * common::toDouble(rs.value(6)));
        r[bAmount] = amountText(sign * common::toDouble(rs.value(7)));
        lines << r;
    }
    // Without this a patient with no lines would get a lone GRAND TOTAL row.
    if (lines.isEmpty())
        return {};
    QList<GridRow> out;
    double grandQty = 0, grandAmt = 0;
    for (int i = 0; i < lines.size();) {
        // Relies on the query's order by billno, which puts the lines of a document next to each
        // other. The inner loop takes at least line i itself, so j ends beyond i and the outer
        // loop moves on.
        const QString doc = key(lines[i][bBillNo]);
        double q = 0, a = 0;
        int j = i;
        for (; j < lines.size() && key(lines[j][bBillNo]) == doc; ++j) {
            q += num(lines[j][bQty]);
            a += num(lines[j][bAmount]);
            out << lines[j];
        }
        // The date and number of the document's first line are repeated here because the summary
        // print takes its whole record from this row.
        GridRow t(billColCount);
        t[bDate] = lines[i][bDate];
        t[bBillNo] = lines[i][bBillNo];
        t[bDesc] = QStringLiteral("TOTAL");
        t[bQty] = plain(q);
        t[bAmount] = amountText(a);
        t[bKind] = QStringLiteral("Y");
        out << t;
        // Adds up the totals as formatted, so the grand total agrees with the TOTAL rows above it.
        grandQty += num(t[bQty]);
        grandAmt += num(t[bAmount]);
        i = j;
    }
    // Has no date and its own kind, so neither form of the printed report picks it up as data.
    GridRow g(billColCount);
    g[bDesc] = QStringLiteral("GRAND TOTAL");
    g[bQty] = plain(grandQty);
    g[bAmount] = amountText(grandAmt);
    g[bKind] = QStringLiteral("Z");
    out << g;
    return out;
}

// The same rows serve both forms: the summary prints the "Y" rows and the detail prints the lines.
// The widths in w apply to the detail only; the summary has fixed ones.
bool printPatientBill(int outputKind, const QList<GridRow>& rows, bool summary, const PatientBillHeading& heading,
                      const PatientBillWidths& w)
{
    db::Recordset rs;
    reports::ColumnList cols;
    if (summary) {
        rs = memoryRows({{"sdate", db::FieldType::Date},
                         {"sipdno", db::FieldType::VarChar, 20},
                         {"totqty", db::FieldType::Double},
                         {"totamt", db::FieldType::Double}});
        for (const GridRow& r : rows)
            if (r.value(bKind).trimmed() == QLatin1String("Y"))
                addRow(rs, {dateOf(r[bDate]), r[bBillNo], num(r[bQty]), num(r[bAmount])});
        column(cols, QStringLiteral("SNo"), QStringLiteral("(SNo)"), 4, false);
        column(cols, QStringLiteral("Bill Date"), QStringLiteral("sdate"), 20, false);
        column(cols, QStringLiteral("Bill No."), QStringLiteral("sipdno"), 21, false);
        column(cols, QStringLiteral("Quantity"), QStringLiteral("totqty"), 15, true);
        column(cols, QStringLiteral("Amount"), QStringLiteral("totamt"), 20, true);
    } else {
        rs = memoryRows({{"bdate", db::FieldType::Date},
                         {"ipdno", db::FieldType::VarChar, 20},
                         {"bdescr", db::FieldType::VarChar, 200},
                         {"batchno", db::FieldType::VarChar, 20},
                         {"edate", db::FieldType::Date},
                         {"brate", db::FieldType::Double},
                         {"bqty", db::FieldType::Double},
                         {"bamt", db::FieldType::Double}});
        // A TOTAL row also has a date, so the test for a blank kind is what keeps it out. If it
        // were let in, the totalled columns would count each document twice.
        for (const GridRow& r : rows)
            if (!r.value(bDate).trimmed().isEmpty() && r.value(bKind).trimmed().isEmpty())
                addRow(rs, {dateOf(r[bDate]), r[bBillNo], r[bDesc], r[bBatch], expiryOf(r[bExpiry]), num(r[bRate]),
                            num(r[bQty]), num(r[bAmount])});
        // Here ipdno holds the bill number, so the detail is grouped by document and needs no
        // column for the number.
        const QString g = QStringLiteral("ipdno");
        column(cols, QStringLiteral("Date"), QStringLiteral("bdate"), w.date, false, g);
        column(cols, QStringLiteral("Description"), QStringLiteral("bdescr"), w.desc, false, g);
        column(cols, QStringLiteral("Batch No"), QStringLiteral("batchno"), w.batch, false, g);
        column(cols, QStringLiteral("Exp Date"), QStringLiteral("edate"), w.edate, false, g);
        column(cols, QStringLiteral("Rate"), QStringLiteral("brate"), w.rate, false, g);
        column(cols, QStringLiteral("Qty"), QStringLiteral("bqty"), w.qty, true, g);
        column(cols, QStringLiteral("Amount"), QStringLiteral("bamt"), w.amt, true, g);
    }
    // Checked on the records, not on the rows, since rows of the wrong kind alone also leave
    // nothing to print.
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
        return false;
    }
    rs.moveFirst();
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("       IPD No.  :  ") + heading.patno + QString(15, QLatin1Char(' '))
                    + QStringLiteral("  Patient Name :  ") + heading.patname;
    def.repohd[1] = QStringLiteral("       Panel  :  ") + heading.panel + QString(15, QLatin1Char(' '))
                    + QStringLiteral("  Room Name :  ") + heading.room;
    printRows(outputKind, cols, rs, def);
    return true;
}

// Covers the issues of all stores and leaves returns out, unlike the patient bill. The outer joins
// keep a line whose store, item or patient is not found; the name is then blank. When summarized,
// item, rate and quantity stay empty.
QList<GridRow> issuedItemRows(const QDate& from, const QDate& to, bool summary, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select StoreBill.billno, VqStore.name as storename, StoreBill.acode, StoreBillTr.qty, "
                       "StoreBillTr.rate, StoreBillTr.amt, StoreBill.patno, StoreBill.ramt, MediMast.name as iname, "
                       "StoreBill.storedate, patient.name as patname from ((((StoreBillTr inner join StoreBill on "
                       "StoreBillTr.billno = StoreBill.billno and StoreBillTr.tc = StoreBill.tc) left outer join VqStore "
                       "on StoreBill.gcode = VqStore.code) left outer join MediMast on StoreBillTr.icode = MediMast.code) "
                       "left outer join bills on StoreBill.patno = bills.patno) left outer join patient on bills.pcode = "
                       "patient.code where StoreBill.tc = 'IP' and StoreBill.storedate >= ? and StoreBill.storedate <= ? "
                       "order by StoreBill.billno, StoreBillTr.sno"),
        db::CursorType::Static, db::LockType::ReadOnly,
        {c.toBindValue(QDateTime(from, QTime(0, 0))), c.toBindValue(QDateTime(to, QTime(23, 59)))});
    QList<GridRow> out;
    QString lastDoc;
    for (; !rs.eof(); rs.moveNext()) {
        const QString doc = common::toText(rs.value(0)).trimmed();
        // Later lines of a document are added to its row: amounts 100, 50 and 25 take the cell
        // from 100 to 150 to 175. This needs the order by billno. lastDoc starts empty and would
        // match a blank first number, so the isEmpty test keeps last() from running on an empty
        // list.
        if (summary && !out.isEmpty() && key(doc) == lastDoc) {
            GridRow& r = out.last();
            r[iAmount] = amountText(num(r[iAmount]) + common::toDouble(rs.value(5)));
            continue;
        }
        GridRow r(issueColCount);
        r[iBillNo] = doc;
        r[iStore] = common::toText(rs.value(1)).trimmed();
        r[iLedger] = common::toText(rs.value(2)).trimmed();
        r[iPatNo] = common::toText(rs.value(6)).trimmed();
        r[iPatName] = common::toText(rs.value(10)).trimmed();
        if (!summary) {
            r[iItem] = common::toText(rs.value(8)).trimmed();
            r[iRate] = common::formatRate(common::toDouble(rs.value(4)));
            r[iQty] = plain(common::toDouble(rs.value(3)));
        }
        r[iAmount] = amountText(common::toDouble(rs.value(5)));
        // The document's net amount stands on its first line only, so the
        // printed totals count it once.
        if (key(doc) != lastDoc)
            r[iNet] = amountText(common::toDouble(rs.value(7)));
        r[iDate] = dateText(rs.value(9).toDateTime());
        out << r;
        // Set only after the net amount has been decided; any earlier and each line would look
        // like a repeat, leaving the net cell empty.
        lastDoc = key(doc);
    }
    return out;
}

// Prints every numbered row as it stands, without merging, so summary must have the value the rows
// were built with. The two dates only go into the heading and filter nothing.
bool printIssuedItems(int outputKind, const QList<GridRow>& rows, bool summary, const QDate& from, const QDate& to,
                      const IssuedItemWidths& w)
{
    // The field order differs from the grid's, and addRow below follows this one. amt is the item
    // amount, ramt the net amount, iamt the item rate and iqty the quantity.
    db::Recordset rs = memoryRows({{"billno", db::FieldType::VarChar, 50},
                                   {"store", db::FieldType::VarChar, 255},
                                   {"acode", db::FieldType::VarChar, 50},
                                   {"patno", db::FieldType::VarChar, 50},
                                   {"iname", db::FieldType::VarChar, 255},
                                   {"amt", db::FieldType::Double},
                                   {"ramt", db::FieldType::Double},
                                   {"iamt", db::FieldType::Double},
                                   {"iqty", db::FieldType::Double},
                                   {"storedate", db::FieldType::Date},
                                   {"patname", db::FieldType::VarChar, 255}});
    for (const GridRow& r : rows)
        if (!r.value(iBillNo).trimmed().isEmpty())
            addRow(rs, {r[iBillNo], r[iStore], r[iLedger], r[iPatNo], r[iItem], num(r[iAmount]), num(r[iNet]),
                        num(r[iRate]), num(r[iQty]), dateOf(r[iDate]), r[iPatName]});
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Data not found"));
        return false;
    }
    reports::ReportDefinition def;
    QString group;
    // The detail names the document, patient, date and ledger in the group caption, so these are
    // not columns there. Sorting on the number keeps the lines of a group together.
    if (!summary) {
        rs.setSort(QStringLiteral("billno"));
        group = QStringLiteral("Billno");
        def.GRPCAP = QStringLiteral("{[.Billno]|r_trim} ({[.patno]|r_trim} {[.patname]|r_trim} "
                                    "{[.storedate]@'dd/MMM/yy'|r_mydateformat} {[.acode]|r_trim} )");
    }
    // Comes after the sort, which can change which record is first.
    rs.moveFirst();
    reports::ColumnList cols;
    if (summary)
        column(cols, QStringLiteral("Billno"), QStringLiteral("billno"), w.billNo, false, group);
    else {
        column(cols, QStringLiteral("Item"), QStringLiteral("iname"), w.item, false, group);
        column(cols, QStringLiteral("Item Rate"), QStringLiteral("iamt"), w.irate, true, group);
        column(cols, QStringLiteral("Item Qty"), QStringLiteral("iqty"), w.iqty, false, group);
    }
    if (summary) {
        column(cols, QStringLiteral("Store"), QStringLiteral("store"), w.store, false, group);
        column(cols, QStringLiteral("Storedate"), QStringLiteral("storedate"), w.storeDate, false, group);
        column(cols, QStringLiteral("Ledger"), QStringLiteral("acode"), w.acode, false, group);
        column(cols, QStringLiteral("Patno"), QStringLiteral("patno"), w.patno, false, group);
        column(cols, QStringLiteral("Patient Name"), QStringLiteral("patname"), w.patname, false, group);
    }
    column(cols, QStringLiteral("Item Amount"), QStringLiteral("amt"), w.amt, true, group);
    column(cols, QStringLiteral("Net amount"), QStringLiteral("ramt"), w.ramt, true, group);
    def.repohd[0] = (summary ? QStringLiteral("Summarize ") : QStringLiteral("Detail "))
                    + QStringLiteral("Issue To Indoor Patient Report Date From ")
                    + QLocale::c().toString(from, QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" To ")
                    + QLocale::c().toString(to, QStringLiteral("dd/MM/yyyy"));
    printRows(outputKind, cols, rs, def);
    return true;
}

} // namespace patientissue
