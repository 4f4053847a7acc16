/*
 * Builds the pending purchase order list and prints it. One grouped query reads ordered quantities
 * from Ordertr, a second reads received quantities from StoreBillTr, and the second is merged into
 * the rows of the first by vendor, order and item. Both queries share one range text and one bind
 * list, so their placeholders have to stay in the same order. The print half reads no orders
 * itself: it copies the rows it is given into an in-memory recordset and hands that to the report
 * writer. Rows and criteria should come from the same request, because sorting, grouping and
 * headings all follow vendorWise.
 */
#include "documents/indents/pendingorders.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"

namespace indents {

namespace {

// Codes are compared trimmed and in upper case, so "ab1 " on a receipt meets "AB1" on an order.
// Both sides of a comparison have to pass through here.
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

// The setting is text and counts only as a whole number from 0 to 6: "3" gives 3, while "7", "-1"
// or "x" all fall back to 0.
int quantityDecimals()
{
    bool ok = false;
    const int d = common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")).trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 6 ? d : 0;
}

} // namespace

// Gives one row per item, order and vendor with order lines in the period, fully received ones
// included, since the balance filters nothing here. Receipts are limited to the same period, so
// one dated after c.to does not lower the balance.
QList<PendingOrderRow> pendingOrderRows(const PendingOrderCriteria& c)
{
    db::Connection& conn = *gDbConnection;
    // %1 is filled with the order number column, which is billno in Ordertr but orderno in
    // StoreBillTr.
    const QString codeOrder = c.vendorWise ? QStringLiteral("acode, %1, icode") : QStringLiteral("icode, %1, acode");
    QString range;
    QVariantList rangeBinds;
    const QString rangeCol = c.vendorWise ? QStringLiteral("acode") : QStringLiteral("icode");
    // The column name comes from fixed text and the value is bound. Condition and bind are added
    // together, so an open end leaves neither a placeholder nor a value behind.
    if (!c.rangeFrom.trimmed().isEmpty()) {
        range += QStringLiteral(" and t.") + rangeCol + QStringLiteral(" >= ?");
        rangeBinds << c.rangeFrom.trimmed();
    }
    if (!c.rangeTo.trimmed().isEmpty()) {
        range += QStringLiteral(" and t.") + rangeCol + QStringLiteral(" <= ?");
        rangeBinds << c.rangeTo.trimmed();
    }
    // Both end days count in full: 1 to 31 March runs from 00:00:00 on the 1st to 23:59:59 on the
    // 31st.
    const QVariant lo = conn.toBindValue(QDateTime(c.from, QTime(0, 0)));
    const QVariant hi = conn.toBindValue(QDateTime(c.to, QTime(23, 59, 59)));
    // Binds are positional. With a range V1 to V9 the order is V1, V9, start, end, store, matching
    // the range text placed ahead of the date and store conditions in both queries.
    QVariantList binds = rangeBinds;
    binds << lo << hi << c.store.trimmed();
    // An item entered twice on one order becomes one row: 10 at rate 5 and 20 at rate 6 give
    // quantity 30 at rate 6, the higher rate. The outer joins keep lines whose item or vendor has
    // no master record.
    db::Recordset o = conn.openRecordset(
        QStringLiteral("select t.acode, t.billno, t.icode, max(m.name) as name, max(t.storedate) as odate, "
                       "max(cl.name) as cname, max(t.rate) as rate, sum(t.qty) as qty from (Ordertr t left outer join "
                       "MediMast m on m.code = t.icode) left outer join CLIENT cl on cl.code = t.acode where t.tc = 'PE'")
            + range
            + QStringLiteral(" and t.storedate >= ? and t.storedate <= ? and t.gcode = ? group by t.icode, t.billno, "
                             "t.acode order by ")
            + codeOrder.arg(QStringLiteral("billno")),
        db::CursorType::Static, db::LockType::ReadOnly, binds);
    QList<PendingOrderRow> rows;
    for (; !o.eof(); o.moveNext()) {
        PendingOrderRow r;
        r.acode = common::toText(o.value(QStringLiteral("acode"))).trimmed();
        r.vendorName = common::toText(o.value(QStringLiteral("cname"))).trimmed();
        r.icode = common::toText(o.value(QStringLiteral("icode"))).trimmed();
        r.itemName = common::toText(o.value(QStringLiteral("name"))).trimmed();
        r.orderNo = common::toText(o.value(QStringLiteral("billno"))).trimmed();
        r.orderDate = o.value(QStringLiteral("odate")).toDateTime().date();
        r.ordered = common::toDouble(o.value(QStringLiteral("qty")));
        r.rate = common::toDouble(o.value(QStringLiteral("rate")));
        rows << r;
    }
    // The grouping matches the order query, but by the order number the receipt line names, not
    // the receipt's own number.
    db::Recordset g = conn.openRecordset(
        QStringLiteral("select t.acode, t.orderno, t.icode, sum(t.qty) as qty from StoreBillTr t where t.tc = 'PU'") + range
            + QStringLiteral(" and t.storedate >= ? and t.storedate <= ? and t.gcode = ? group by t.acode, t.orderno, "
                             "t.icode order by ")
            + codeOrder.arg(QStringLiteral("orderno")),
        db::CursorType::Static, db::LockType::ReadOnly, binds);
    for (; !g.eof(); g.moveNext()) {
        const QString a = key(common::toText(g.value(QStringLiteral("acode"))));
        const QString no = key(common::toText(g.value(QStringLiteral("orderno"))));
        const QString i = key(common::toText(g.value(QStringLiteral("icode"))));
        // A receipt whose order has no row, for instance one ordered before c.from, matches
        // nothing and is passed over. Rows without a receipt keep received 0 and anyReceived
        // false, which tells them from rows whose receipts add up to 0.
        for (PendingOrderRow& r : rows) {
            if (key(r.acode) == a && key(r.orderNo) == no && key(r.icode) == i) {
                r.received = common::toDouble(g.value(QStringLiteral("qty")));
                r.anyReceived = true;
                break;
            }
        }
    }
    return rows;
}

bool printPendingOrders(int outputType, const QList<PendingOrderRow>& rows, const PendingOrderCriteria& c,
                        const PendingOrderWidths& w)
{
    if (rows.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
        return false;
    }
    // The fields are defined before the recordset is opened, and the text sizes here are the
    // lengths the values are cut to below. Change a size in both places.
    db::Recordset rs;
    rs.appendField(QStringLiteral("icode"), db::FieldType::VarWChar, 12);
    rs.appendField(QStringLiteral("iname"), db::FieldType::VarWChar, 50);
    rs.appendField(QStringLiteral("acode"), db::FieldType::VarWChar, 12);
    rs.appendField(QStringLiteral("vname"), db::FieldType::VarWChar, 50);
    rs.appendField(QStringLiteral("podate"), db::FieldType::Date);
    rs.appendField(QStringLiteral("pono"), db::FieldType::VarWChar, 12);
    rs.appendField(QStringLiteral("oqty"), db::FieldType::Double);
    rs.appendField(QStringLiteral("pqty"), db::FieldType::Double);
    rs.appendField(QStringLiteral("rate"), db::FieldType::Double);
    rs.openInMemory();
    for (const PendingOrderRow& r : rows) {
        rs.addNew();
        rs.setValue(QStringLiteral("icode"), r.icode.left(12));
        rs.setValue(QStringLiteral("iname"), r.itemName.left(50));
        rs.setValue(QStringLiteral("acode"), r.acode.left(12));
        rs.setValue(QStringLiteral("vname"), r.vendorName.left(50));
        rs.setValue(QStringLiteral("podate"), QDateTime(r.orderDate, QTime(0, 0)));
        rs.setValue(QStringLiteral("pono"), r.orderNo.left(12));
        rs.setValue(QStringLiteral("oqty"), r.ordered);
        // The pending figure is worked out per row at this point: 30 ordered and 12 received
        // prints 18.
        rs.setValue(QStringLiteral("pqty"), r.balance());
        rs.setValue(QStringLiteral("rate"), r.rate);
        rs.update();
    }
    // Adding rows leaves the cursor on the last one, so it goes back to the start before the
    // report reads the set.
    rs.moveFirst();

    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Pending Purchase Order Report On Store ") + c.storeName + QStringLiteral(" from ")
                    + c.from.toString(QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" to ")
                    + c.to.toString(QStringLiteral("dd/MMM/yyyy"));
    QString second = c.vendorWise ? QStringLiteral("Vendor Wise Report") : QStringLiteral("Item Wise Report");
    // Only the wording depends on allInRange. The rows were already narrowed by rangeFrom and
    // rangeTo when they were read.
    if (c.allInRange) {
        second += c.vendorWise ? QStringLiteral(" that includes All Vendors") : QStringLiteral(" that includes All Items");
    } else {
        second += c.vendorWise ? QStringLiteral(" that includes Vendors ") : QStringLiteral(" that includes Items ");
        if (!c.rangeFrom.trimmed().isEmpty())
            second += QStringLiteral(" from ") + c.rangeFrom.trimmed();
        if (!c.rangeTo.trimmed().isEmpty())
            second += QStringLiteral(" to ") + c.rangeTo.trimmed();
    }
    def.repohd[1] = second;
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.showgt = true;
    def.startPage = 1;

    const int qtyDecimals = quantityDecimals();
    reports::PrintColumnOptions plain;
    // The group field has to be the leading sort column of the rows, otherwise one vendor or item
    // would be split over several groups.
    plain.grpfl = c.vendorWise ? QStringLiteral("acode") : QStringLiteral("icode");
    reports::PrintColumnOptions qty = plain;
    qty.showzero = false;
    qty.DECIMALPLACES = qtyDecimals;
    reports::ColumnList cols;
    // The grouped party or item leads the line. The vendor-wise layout prints no vendor code,
    // though acode stays in the recordset for grouping.
    if (c.vendorWise) {
        common::addPrintColumn(cols, QStringLiteral("Vendor Name"), QStringLiteral("vname"), w.vname, plain);
        common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("icode"), w.icode, plain);
        common::addPrintColumn(cols, QStringLiteral("Item Name"), QStringLiteral("iname"), w.iname, plain);
    } else {
        common::addPrintColumn(cols, QStringLiteral("Item Name"), QStringLiteral("iname"), w.iname, plain);
        common::addPrintColumn(cols, QStringLiteral("VCode"), QStringLiteral("acode"), w.acode, plain);
        common::addPrintColumn(cols, QStringLiteral("Vendor Name"), QStringLiteral("vname"), w.vname, plain);
    }
    common::addPrintColumn(cols, QStringLiteral("PO Date"), QStringLiteral("podate"), w.podate, plain);
    common::addPrintColumn(cols, QStringLiteral("PO Number"), QStringLiteral("pono"), w.ponum, plain);
    common::addPrintColumn(cols, QStringLiteral("Order  Qty"), QStringLiteral("oqty"), w.oqty, qty);
    common::addPrintColumn(cols, QStringLiteral("Pending Qty"), QStringLiteral("pqty"), w.pqty, qty);
    common::addPrintColumn(cols, QStringLiteral("Rate"), QStringLiteral("rate"), w.rate, plain);
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace indents
