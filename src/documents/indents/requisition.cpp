/*
 * Works out, item by item, what a store might requisition, and prints the result. requisitionRows
 * reads the stock lines up to the end of the chosen day, then the indents up to the same moment,
 * and joins the two in memory by item code. The order matters: the first pass parks the issued
 * quantity in the pending field, the second turns it into what is still pending, and the criteria
 * then run on the finished figures. printRequisition takes the rows as given, copies them into an
 * in-memory recordset and hands that to the report writer, with no query or filter of its own.
 */
#include "documents/indents/requisition.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "posting/stockledger.h"
#include "reports/PrintReport.h"
#include "platform/vb/Rounding.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace indents {

namespace {

// Falls back to 0 decimals when the setting is not a whole number from 0 to 6. A value out of
// range is not clamped: "3" gives 3, but "7" gives 0, not 6.
int quantityDecimals()
{
    bool ok = false;
    const int d = common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")).trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 6 ? d : 0;
}

// The form in which both passes look an item up, so " ab1" from an indent meets "AB1" from the
// stock lines. The row itself keeps the code as read, trimmed.
QString key(const QString& code)
{
    return code.trimmed().toUpper();
}

} // namespace

// Rows come from the stock query and the indent query, so an item with neither in this store does
// not appear, even if it has a reorder level. The reorder level is read with the stock lines; an
// item only indented keeps 0 there and drops out when hideZeroReorder is set.
QList<RequisitionRow> requisitionRows(const QString& store, const QDate& asOn, RequisitionCriteria criteria,
                                      bool hideZeroReorder)
{
    db::Connection& c = *gDbConnection;
    // The last second of the day, so that lines stamped with a time during asOn still count. Both
    // queries use the same bound.
    const QVariant bound = c.toBindValue(QDateTime(asOn, QTime(23, 59, 59)));
    // Last month: its whole first and last day.
    const QDate firstOfMonth(asOn.year(), asOn.month(), 1);
    // Counting back from the first of the month keeps clear of short months and crosses the year.
    // For 15 March 2024 the range is 1 February 00:00:00 to 29 February 23:59:59; for a day in
    // January it is the December before.
    const QDate prevFirst = firstOfMonth.addMonths(-1);
    const QVariant monthFrom = c.toBindValue(QDateTime(prevFirst, QTime(0, 0)));
    const QVariant monthTo = c.toBindValue(QDateTime(firstOfMonth.addDays(-1), QTime(23, 59, 59)));
    const QString sign = vqCOMMON::getStockSignSql();
    // The last purchase: the receipts (PU) of the item on its latest receipt
    // day in the store up to the bound; of several that day the largest of
    // each figure.
    const QString lastDay = QStringLiteral("(select max(p.storedate) from StoreBillTr p where p.icode = StoreBillTr.icode "
                                           "and p.gcode = ? and p.tc = 'PU' and p.storedate <= ?)");
    // The tail of a subselect whose opening "(select max(...)" is written where it is used; the
    // last parenthesis here closes it. Each use brings three placeholders, in the order store,
    // store, bound.
    const QString onLastDay = QStringLiteral(" from StoreBillTr q where q.icode = StoreBillTr.icode and q.gcode = ? and "
                                             "q.tc = 'PU' and q.storedate = ")
                              + lastDay + QStringLiteral(")");
    // The values are bound by position and must follow the placeholders through the joined text:
    // three times store, store, bound for quantity, rate and vendor, then store, bound for the
    // last day, store for the reorder level, the two month limits, and store, bound for the outer
    // where. Adding or moving a column means changing the value list at the same place.
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select StoreBillTr.icode, max(MediMast.name) as iname, (select max(q.qty)") + onLastDay
            + QStringLiteral(" as lpq, (select max(q.rate)") + onLastDay + QStringLiteral(" as lpr, (select max(q.acode)")
            + onLastDay + QStringLiteral(" as vender, ") + lastDay + QStringLiteral(" as lpd, sum(StoreBillTr.qty * ") + sign
            + QStringLiteral(") as bqty, coalesce((select max(r.qty) from StoreReorder r where r.icode = StoreBillTr.icode "
                             "and r.gcode = ?), 0) as reord, sum(case when StoreBillTr.tc in ('DI','SI') then "
                             "StoreBillTr.qty else 0 end) as issued, sum(case when StoreBillTr.tc in ('FI','DI','SI','IP') "
                             "and StoreBillTr.storedate >= ? and StoreBillTr.storedate <= ? then StoreBillTr.qty else 0 "
                             "end) as sale from StoreBillTr left outer join MediMast on MediMast.code = StoreBillTr.icode "
                             "where StoreBillTr.gcode = ? and StoreBillTr.storedate <= ? group by StoreBillTr.icode "
                             "order by StoreBillTr.icode"),
        db::CursorType::Static, db::LockType::ReadOnly,
        {store, store, bound, store, store, bound, store, store, bound, store, bound, store, monthFrom, monthTo, store,
         bound});
    QList<RequisitionRow> rows;
    // Holds positions in rows rather than pointers, because the list still grows in the second
    // pass and may move its elements.
    QHash<QString, int> index;
    for (; !rs.eof(); rs.moveNext()) {
        RequisitionRow r;
        r.icode = common::toText(rs.value(QStringLiteral("icode"))).trimmed();
        r.name = common::toText(rs.value(QStringLiteral("iname"))).trimmed();
        r.lastQty = common::toDouble(rs.value(QStringLiteral("lpq")));
        r.lastRate = common::toDouble(rs.value(QStringLiteral("lpr")));
        r.vendor = common::toText(rs.value(QStringLiteral("vender"))).trimmed();
        const QVariant lpd = rs.value(QStringLiteral("lpd"));
        if (!lpd.isNull() && lpd.isValid())
            r.lastDate = common::toDate(lpd, QDateTime()).date();
        r.balance = common::toDouble(rs.value(QStringLiteral("bqty")));
        r.reorder = common::toDouble(rs.value(QStringLiteral("reord")));
        // The issued quantity until an indent of the item says otherwise.
        r.pending = common::toDouble(rs.value(QStringLiteral("issued")));
        r.lastMonthIssue = common::toDouble(rs.value(QStringLiteral("sale")));
        r.hasStock = true;
        index.insert(key(r.icode), int(rows.size()));
        rows << r;
    }
    QSet<QString> indentedItems;
    // The date test on INDENTM also drops indent lines without a header: their BDate is null, and
    // null passes no comparison, in spite of the outer join.
    db::Recordset ind = c.openRecordset(
        QStringLiteral("select INDENTTR.icode, sum(INDENTTR.qty) as indentqty, max(MediMast.name) as itemname from "
                       "INDENTTR left outer join INDENTM on INDENTM.BillNo = INDENTTR.BillNo and INDENTM.tc = INDENTTR.tc "
                       "left outer join MediMast on MediMast.code = INDENTTR.icode where INDENTTR.tc in ('RD','IR') and "
                       "INDENTTR.gcode = ? and INDENTM.BDate <= ? group by INDENTTR.icode"),
        db::CursorType::Static, db::LockType::ReadOnly, {store, bound});
    for (; !ind.eof(); ind.moveNext()) {
        const QString code = common::toText(ind.value(QStringLiteral("icode"))).trimmed();
        auto it = index.constFind(key(code));
        int at;
        if (it == index.constEnd()) {
            // An item without stock lines starts with pending at 0, so the subtraction below
            // leaves the whole indented quantity pending. hasStock stays false.
            RequisitionRow r;
            r.icode = code;
            r.name = common::toText(ind.value(QStringLiteral("itemname"))).trimmed();
            at = int(rows.size());
            index.insert(key(code), at);
            rows << r;
        } else {
            at = *it;
        }
        // Taken after the append above, which could have moved the rows and left an earlier
        // reference dangling.
        RequisitionRow& r = rows[at];
        r.indented = common::toDouble(ind.value(QStringLiteral("indentqty")));
        // Until now pending held the issues. With 10 indented and 4 issued it becomes 6; with 12
        // issued it becomes -2, which is kept and lowers the limit in the criteria below.
        r.pending = r.indented - r.pending;
        indentedItems.insert(key(code));
    }
    // An item nobody indented has nothing pending (its issues are not an indent).
    for (RequisitionRow& r : rows)
        if (!indentedItems.contains(key(r.icode)))
            r.pending = 0;

    QList<RequisitionRow> out;
    // Rows are dropped on a balance strictly above the limit, so a balance equal to it stays in.
    // With reorder 5 and pending 6 the limit is 11: a balance of 11 is listed and 12 is not.
    // Without the pending part the limit is 5.
    for (const RequisitionRow& r : rows) {
        if (criteria == RequisitionCriteria::ReorderAndPendingAboveBalance && r.balance > r.reorder + r.pending)
            continue;
        if (criteria == RequisitionCriteria::ReorderAboveBalance && r.balance > r.reorder)
            continue;
        // A row with nothing but zeros passes both tests above, since 0 is not greater than 0. It
        // is dropped here, except when every item was asked for.
        if (criteria != RequisitionCriteria::All && r.reorder == 0 && r.balance == 0 && r.indented == 0
            && r.pending == 0 && r.lastMonthIssue == 0)
            continue;
        if (hideZeroReorder && r.reorder == 0)
            continue;
        out << r;
    }
    return out;
}

// False means nothing was printed because there were no rows; true means the report was handed to
// the writer. The criteria do not filter here, they choose the second heading line, so the caller
// must pass the same value it gave requisitionRows.
bool printRequisition(int outputType, const QList<RequisitionRow>& rows, const QDate& asOn,
                      RequisitionCriteria criteria, const RequisitionWidths& w)
{
    if (rows.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
        return false;
    }
    const int qtyDecimals = quantityDecimals();
    db::Recordset rs;
    // The field names are what the print columns below refer to; a name changed here must change
    // there too. The structure is complete before the set is opened.
    rs.appendField(QStringLiteral("icode"), db::FieldType::VarWChar, 15);
    rs.appendField(QStringLiteral("iname"), db::FieldType::VarWChar, 200);
    rs.appendField(QStringLiteral("lpq"), db::FieldType::Double);
    rs.appendField(QStringLiteral("lpr"), db::FieldType::Double);
    rs.appendField(QStringLiteral("lpd"), db::FieldType::Date);
    rs.appendField(QStringLiteral("vender"), db::FieldType::VarWChar, 200);
    rs.appendField(QStringLiteral("bal"), db::FieldType::Double);
    rs.appendField(QStringLiteral("rorder"), db::FieldType::Double);
    rs.appendField(QStringLiteral("pindent"), db::FieldType::Double);
    rs.appendField(QStringLiteral("LMSale"), db::FieldType::Double);
    rs.appendField(QStringLiteral("po"), db::FieldType::VarWChar, 10);
    rs.openInMemory();
    for (const RequisitionRow& r : rows) {
        rs.addNew();
        // Text is cut to the width its field was declared with above, 15 for the code and 200 for
        // the names.
        rs.setValue(QStringLiteral("icode"), r.icode.left(15));
        rs.setValue(QStringLiteral("iname"), r.name.left(200));
        // Rounded to the store's quantity decimals before it reaches the report: with 2 decimals
        // 2.346 becomes 2.35. The other figures go in unrounded.
        rs.setValue(QStringLiteral("lpq"), vb::fixedText(r.lastQty, qtyDecimals).toDouble());
        rs.setValue(QStringLiteral("lpr"), r.lastRate);
        // Without a goods receipt the field is left unset, so no made-up date gets into the set.
        if (r.lastDate.isValid())
            rs.setValue(QStringLiteral("lpd"), QDateTime(r.lastDate, QTime(0, 0)));
        rs.setValue(QStringLiteral("vender"), r.vendor.left(200));
        rs.setValue(QStringLiteral("bal"), r.balance);
        rs.setValue(QStringLiteral("rorder"), r.reorder);
        rs.setValue(QStringLiteral("pindent"), r.pending);
        rs.setValue(QStringLiteral("LMSale"), r.lastMonthIssue);
        rs.setValue(QStringLiteral("po"), QStringLiteral(" "));
        rs.update();
    }
    // Adding rows leaves the set away from its start, and the report should begin with the first
    // item.
    rs.moveFirst();

    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Report indicating Items With Their Balances, Reorder Level And Pending Indent As On : ")
                    + QLocale(QLocale::English).toString(asOn, QStringLiteral("dd/MMM/yyyy"));
    switch (criteria) {
    case RequisitionCriteria::All: def.repohd[1] = QStringLiteral("All Items Are Included"); break;
    case RequisitionCriteria::ReorderAboveBalance:
        def.repohd[1] = QStringLiteral(" Items with Reorder Level Greater than their Balances are included");
        break;
    case RequisitionCriteria::ReorderAndPendingAboveBalance:
        def.repohd[1] =
            QStringLiteral(" Item with Sum of Reorder level and Pending Indent is greater than their Balances are included");
        break;
    }
    def.repfoot[0] = QStringLiteral("P.O : It is place where Senior Management people can approv Purchase Order");
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.showgt = true;
    def.startPage = 1;

    reports::PrintColumnOptions plain;
    reports::PrintColumnOptions qty;
    qty.DECIMALPLACES = qtyDecimals;
    reports::PrintColumnOptions total;
    total.total = true;
    reports::ColumnList cols;
    // "(SNo)" is not a field of the recordset, and its width is fixed here instead of coming from
    // the widths passed in.
    common::addPrintColumn(cols, QStringLiteral("SNo"), QStringLiteral("(SNo)"), 4, plain);
    common::addPrintColumn(cols, QStringLiteral("Icode"), QStringLiteral("icode"), w.icode, plain);
    common::addPrintColumn(cols, QStringLiteral("Item Name"), QStringLiteral("iname"), w.iname, plain);
    common::addPrintColumn(cols, QStringLiteral("Last Purchase Qty"), QStringLiteral("lpq"), w.lpq, qty);
    common::addPrintColumn(cols, QStringLiteral("Last Purchase Rate"), QStringLiteral("lpr"), w.lpr, plain);
    common::addPrintColumn(cols, QStringLiteral("Last Purchase Date"), QStringLiteral("lpd"), w.lpd, plain);
    common::addPrintColumn(cols, QStringLiteral("Vender"), QStringLiteral("vender"), w.vendor, plain);
    common::addPrintColumn(cols, QStringLiteral("Balances"), QStringLiteral("bal"), w.bal, total);
    common::addPrintColumn(cols, QStringLiteral("Reorder Level"), QStringLiteral("rorder"), w.reorder, total);
    common::addPrintColumn(cols, QStringLiteral("Pending Indent"), QStringLiteral("pindent"), w.pindent, total);
    common::addPrintColumn(cols, QStringLiteral("Previous Issues"), QStringLiteral("LMSale"), w.lmsale, plain);
    common::addPrintColumn(cols, QStringLiteral("P.O"), QStringLiteral("po"), w.po, plain);
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace indents
