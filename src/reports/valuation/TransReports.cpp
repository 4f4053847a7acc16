/*
 * Counts store documents per transaction code and lists the lines of one code bill by bill, then
 * prints that list. Both queries share the date range and user list helpers, which return SQL
 * text; the user list also appends its binds as it goes, so conditions must be added in the order
 * of their placeholders. The detail is built as finished text cells, with total rows in the same
 * list marked "Y" in dStatus. Printing works from those rows alone: it skips the totals, reads the
 * texts back into numbers and dates, and lets the report form its own totals.
 */
#include "reports/valuation/TransReports.h"

#include "common/dataaccess.h"
#include "common/amounts.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Format.h"
#include "reports/PrintReport.h"

#include <utility>

namespace valrep {

namespace {

// A negative zero compares equal to 0, so the test replaces it with a plain zero and no cell can
// show a minus sign before zero.
QString amt(double v)
{
    return common::formatAmount(v == 0 ? 0.0 : v);
}

// Up to 15 significant digits without trailing zeros: 12 gives "12" and 1500.50 gives "1500.5".
QString plain(double v)
{
    return QString::number(v == 0 ? 0.0 : v, 'g', 15);
}

// "?, ?, ?" for the chosen users, their names bound.
QString userList(const QStringList& users, QVariantList& binds)
{
    // Marks and binds grow together, one of each per name. An empty list would give "()", which is
    // not valid SQL, so both callers rule that out first.
    QStringList marks;
    for (const QString& u : users) {
        marks << QStringLiteral("?");
        binds << u;
    }
    return QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The range runs from the first day's midnight up to the next midnight after
// the last day, so a document late on the last day counts.
QString rangeCondition(const QString& column, const QDate& from, const QDate& to)
{
    // The dates go into the text itself and add nothing to the binds. For 1 to 30 April the
    // condition is from 1 April 00:00 up to, but not including, 1 May 00:00.
    return column + QStringLiteral(" >= ") + common::sqlDateTime(QDateTime(from, QTime(0, 0))) + QStringLiteral(" and ")
           + column + QStringLiteral(" < ") + common::sqlDateTime(QDateTime(to.addDays(1), QTime(0, 0)));
}

} // namespace

QString transactionName(const QString& tc)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"DI", "Issue to Department"},  {"PU", "Goods Receipt Notes"},    {"DR", "Receive from Department"},
        {"FI", "Issue to Job Work"},    {"JR", "Receive from Job Work"},  {"SI", "Issue To Store"},
        {"RS", "Received from Store"},  {"PR", "Purchase Return"},        {"IP", "Issue To Indoor Patient"},
        {"RR", "Return from Indoor Patient"},
    };
    // Only the lookup key is trimmed and upper-cased, so " pu " finds "Goods Receipt Notes", while
    // an unknown code returns with its own spaces and case.
    const QString key = tc.trimmed().toUpper();
    for (const auto& [code, name] : kNames)
        if (key == QLatin1String(code))
            return QString::fromLatin1(name);
    return tc;
}

QString checkTransSummary(const TransSummaryParams& p)
{
    // The store is tested before the users, so with both lacking only the store message comes
    // back.
    if (p.store.trimmed().isEmpty())
        return QStringLiteral("Please enter Sotre Name");
    if (!p.allUsers && p.users.isEmpty())
        return QStringLiteral("Please Select atleast one User");
    return QString();
}

QVector<TransSummaryRow> runTransSummary(const TransSummaryParams& p, db::Connection* conn)
{
    QVector<TransSummaryRow> out;
    // A failed check gives an empty result without a message; a caller that wants to show the
    // reason calls checkTransSummary() itself. The check also keeps an empty user list from
    // reaching userList().
    if (!checkTransSummary(p).isEmpty())
        return out;
    QVariantList binds;
    QString sql = QStringLiteral("select tc, count(1) as transCount from StoreBill where ")
                  + rangeCondition(QStringLiteral("storedate"), p.from, p.to);
    if (!p.allUsers)
        sql += QStringLiteral(" and StoreBill.username in ") + userList(p.users, binds);
    sql += QStringLiteral(" and gcode = ? group by tc");
    // The store is bound after the user names because its placeholder comes after theirs in the
    // statement.
    binds << p.store.trimmed();
    db::Recordset rs = common::connectionOr(conn).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    for (; !rs.eof(); rs.moveNext()) {
        TransSummaryRow row;
        row.tc = common::toText(rs.value(0));
        row.name = transactionName(row.tc);
        row.count = plain(common::toDouble(rs.value(1)));
        out.push_back(std::move(row));
    }
    return out;
}

TransDetail runTransDetail(const TransDetailParams& p, db::Connection* conn)
{
    TransDetail d;
    d.params = p;
    // The comparison is exact, without trimming or case folding, and it decides whether the lines
    // carry a tax amount.
    const bool pu = p.tc == QLatin1String("PU");
    // Names come by code through sub-queries, so a master holding a code
    // twice can never repeat a line.
    QVariantList binds;
    // The loop below reads the fields by position, 0 for billno up to 10 for taxp, so a column
    // added in the middle shifts each later index. The join uses both the number and the code, so
    // a line meets only a header of its own code; a header without lines does not appear.
    QString sql = QStringLiteral(
        "select StoreBill.billno, StoreBill.storedate, "
        "(select max(CLIENT.name) from CLIENT where CLIENT.code = StoreBill.acode) as clientname, "
        "StoreBill.ramt, StoreBill.staxamt, StoreBillTr.icode, "
        "(select max(MediMast.name) from MediMast where MediMast.code = StoreBillTr.icode) as itemname, "
        "StoreBillTr.qty, StoreBillTr.rate, StoreBillTr.amt, StoreBillTr.taxp "
        "from StoreBillTr inner join StoreBill on StoreBillTr.billno = StoreBill.billno "
        "and StoreBillTr.tc = StoreBill.tc where ");
    sql += rangeCondition(QStringLiteral("StoreBill.storedate"), p.from, p.to);
    sql += QStringLiteral(" and StoreBill.tc = ?");
    binds << p.tc;
    if (!p.store.trimmed().isEmpty()) {
        sql += QStringLiteral(" and StoreBill.gcode = ?");
        binds << p.store.trimmed();
    }
    // With chosen users but none picked, the statement is still put together but not run, and the
    // result holds just the grand total row with zeros.
    const bool noUsers = !p.allUsers && p.users.isEmpty();
    if (!p.allUsers && !noUsers)
        sql += QStringLiteral(" and StoreBill.username in ") + userList(p.users, binds);
    // Bills are told apart by a change of number from one row to the next, so the lines of a bill
    // must arrive together.
    sql += QStringLiteral(" order by StoreBill.billno, StoreBillTr.sno");

    double billQty = 0, billAmt = 0, billTax = 0, grandQty = 0, grandAmt = 0;
    int serial = 0;
    // Ends a bill: its total row is written first, then its sums go into the grand totals, and
    // only then are they set back to zero. Bills of 100 and 50 thus leave 150 in grandAmt. The
    // row's "Y" status is what keeps it out of the printed form.
    auto closeBill = [&] {
        DetailRow t;
        t.cells[dBillNo] = QStringLiteral("Total");
        t.cells[dQty] = amt(billQty);
        t.cells[dAmount] = amt(billAmt);
        t.cells[dTaxAmt] = amt(billTax);
        t.cells[dStatus] = QStringLiteral("Y");
        t.colour = 65535;
        d.rows.push_back(std::move(t));
        grandQty += billQty;
        grandAmt += billAmt;
        billQty = billAmt = billTax = 0;
    };
    if (!noUsers) {
        db::Recordset rs = common::connectionOr(conn).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
        QString current;
        bool open = false;
        QString billNo, date, client, net;
        for (; !rs.eof(); rs.moveNext()) {
            const QString no = common::toText(rs.value(0));
            // The number is compared trimmed and in upper case, so "ab1 " and "AB1" in a row are
            // one bill, shown as its first line has it. The open flag is needed because a blank
            // first number would equal the empty starting value of current.
            if (!open || no.trimmed().toUpper() != current) {
                if (open)
                    closeBill();
                open = true;
                current = no.trimmed().toUpper();
                ++serial;
                billNo = no;
                // A null date becomes 30/12/1899, the zero day of the VB date type.
                const QDateTime when = rs.value(1).isNull() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                                                            : rs.value(1).toDateTime();
                // printTransDetail() parses this text back with the same dd/MM/yyyy pattern, so
                // the two must change together.
                date = vb::format(QDateTime(when.date(), QTime(0, 0)), QStringLiteral("dd/MM/yyyy"));
                client = common::toText(rs.value(2));
                // The amount is formatted, read back and written plain, which keeps the rounding
                // of the display but drops its trailing zeros.
                net = plain(common::toDouble(amt(common::toDouble(rs.value(3)))));
            }
            // The bill's own values are repeated on each of its lines, so that a row can be
            // printed without looking at its neighbours.
            DetailRow r;
            r.cells[dSno] = QString::number(serial);
            r.cells[dBillNo] = billNo;
            r.cells[dDate] = date;
            r.cells[dClient] = client;
            r.cells[dNetAmt] = net;
            if (pu) {
                // The header's staxamt is taken at the line's taxp percent: 200 at 5 gives 10.
                r.cells[dTaxAmt] = amt(common::toDouble(rs.value(4)) * common::toDouble(rs.value(10)) / 100.0);
                // The bill's tax adds up the amounts as shown, so it agrees with the column above
                // it; quantity and amount are summed from the unrounded values.
                billTax += common::toDouble(r.cells[dTaxAmt]);
            }
            r.cells[dItemCode] = common::toText(rs.value(5));
            r.cells[dItemName] = common::toText(rs.value(6));
            const double qty = common::toDouble(rs.value(7));
            const double lineAmt = common::toDouble(rs.value(9));
            r.cells[dQty] = amt(qty);
            r.cells[dRate] = amt(common::toDouble(rs.value(8)));
            r.cells[dAmount] = amt(lineAmt);
            billQty += qty;
            billAmt += lineAmt;
            d.rows.push_back(std::move(r));
        }
        // The loop closes a bill only when the next one begins, so the last is closed here.
        // Without any rows, open is still false and no bill total is written.
        if (open)
            closeBill();
    }
    // This row is added in every case, so an empty rows list is no test for "nothing found".
    DetailRow g;
    g.cells[dBillNo] = QStringLiteral("Grand Total");
    g.cells[dQty] = amt(grandQty);
    g.cells[dAmount] = amt(grandAmt);
    g.cells[dStatus] = QStringLiteral("Y");
    g.colour = 65280;
    d.rows.push_back(std::move(g));
    return d;
}

bool printTransDetail(int outputType, const TransDetail& d, const DetailPrintWidths& w)
{
    const bool pu = d.params.tc == QLatin1String("PU");
    db::Recordset rs;
    // The order of these fields fixes the indexes used with setValue() below, and the print
    // columns and the group caption refer to them by name.
    rs.appendField(QStringLiteral("Billno"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("client"), db::FieldType::VarChar, 200);
    rs.appendField(QStringLiteral("date"), db::FieldType::Date);
    rs.appendField(QStringLiteral("NetAmt"), db::FieldType::Double);
    rs.appendField(QStringLiteral("TaxAmt"), db::FieldType::Double);
    rs.appendField(QStringLiteral("ItemCode"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("ItemName"), db::FieldType::VarChar, 200);
    rs.appendField(QStringLiteral("QTY"), db::FieldType::Double);
    rs.appendField(QStringLiteral("Rate"), db::FieldType::Double);
    rs.appendField(QStringLiteral("Amount"), db::FieldType::Double);
    rs.openInMemory();
    for (const DetailRow& row : d.rows) {
        // Bill totals and the grand total are left out, as the report adds up the columns marked
        // with total itself; printing them as lines would count each amount again.
        if (row.cells[dStatus].trimmed().toUpper() == QLatin1String("Y") || row.cells[dBillNo].trimmed().isEmpty())
            continue;
        rs.addNew();
        rs.setValue(0, row.cells[dBillNo]);
        rs.setValue(1, row.cells[dClient]);
        rs.setValue(2, QDateTime(QDate::fromString(row.cells[dDate], QStringLiteral("dd/MM/yyyy")), QTime(0, 0)));
        rs.setValue(3, common::toDouble(row.cells[dNetAmt]));
        rs.setValue(4, common::toDouble(row.cells[dTaxAmt]));
        rs.setValue(5, row.cells[dItemCode]);
        rs.setValue(6, row.cells[dItemName]);
        rs.setValue(7, common::toDouble(row.cells[dQty]));
        rs.setValue(8, common::toDouble(row.cells[dRate]));
        rs.setValue(9, common::toDouble(row.cells[dAmount]));
        rs.update();
    }
    // A result that holds nothing but total rows also ends here, with the message and no print.
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Not date found"));
        return false;
    }
    rs.moveFirst();
    // Four variants built by copying: every column is grouped by billno, some are totalled, and
    // some leave out zeros. A change to o made here, before the copies, reaches them all.
    reports::PrintColumnOptions o;
    o.grpfl = QStringLiteral("billno");
    reports::PrintColumnOptions t = o;
    t.total = true;
    reports::PrintColumnOptions tNoZero = t;
    tNoZero.showzero = false;
    reports::PrintColumnOptions noZero = o;
    noZero.showzero = false;
    reports::ColumnList cols;
    common::addPrintColumn(cols, QStringLiteral("Item Code"), QStringLiteral("ITEMCODE"), w.itemCode, o);
    common::addPrintColumn(cols, QStringLiteral("Item Name"), QStringLiteral("itemname"), w.itemName, o);
    common::addPrintColumn(cols, QStringLiteral("QTY"), QStringLiteral("Qty"), w.qty, tNoZero);
    common::addPrintColumn(cols, QStringLiteral("Rate"), QStringLiteral("Rate"), w.rate, noZero);
    common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amount"), w.amount, tNoZero);
    if (pu)
        common::addPrintColumn(cols, QStringLiteral("Tax Amount"), QStringLiteral("taxamt"), w.taxAmt, t);
    reports::ReportDefinition def;
    // The heading uses the parameters kept in the result, so it names the range the rows were read
    // for, whatever has been picked since.
    def.repohd[0] = QStringLiteral("From Date ") + vb::format(QDateTime(d.params.from, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"))
                    + QStringLiteral(" To ") + vb::format(QDateTime(d.params.to, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
    def.repohd[1] = d.params.tName + QLatin1Char('(') + d.params.tc.trimmed() + QLatin1Char(')');
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    // The names in square brackets are fields of the record set filled above; a field renamed
    // there must be renamed here as well.
    def.GRPCAP = QStringLiteral("No. {[.billno]|R_trim} {[.Date]@'dd/MMM'|r_mydateformat} {[.Client]|r_trim} ");
    if (pu)
        def.GRPCAP += QStringLiteral(" NetAmount {[.Netamt]} ");
    def.chagePrinterOrientation = 1;
    def.chagePrinterPaperSize = 1;
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace valrep
