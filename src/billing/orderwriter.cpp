/*
 * Saves, reads, numbers and deletes orders across three tables: orderm for the header, ordertr for
 * the lines and orderhd for the bill heads. Saving and deleting each run in one transaction and
 * take the same number lock before they look at orderm, so that the check and the writes that rest
 * on it are not mixed with those of another desk. A save may change the document it is given: its
 * number, its lines and its new flag. Reading fills the same document from the three tables, with
 * the lines in the order the save numbered them.
 */
#include "billing/orderwriter.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"

namespace billing {

namespace {

// One lock for both order types: the order number alone keys orderm.
const QString kOrderNumberLock = QStringLiteral("ORDERM");

// Looks by number alone, without the order type, so a sale order's number also counts as taken for
// a purchase order.
bool orderSaved(db::Connection& c, const QString& billno)
{
    return !c.scalar(QStringLiteral("select billno from orderm where billno = ?"), {billno}).isNull();
}

// Builds the order's own columns on top of those shared with bills, then hands them to the common
// head writer with orderm as the table. It opens no transaction and relies on the one writeOrder
// holds.
void writeOrderHeader(const BillDoc& d, db::Connection& c)
{
    common::UpdateColumns cols;
    addSharedHeadColumns(d, cols);
    auto add = [&](const char* name, const QVariant& v) { common::addUpdateColumn(cols, QString::fromLatin1(name), v); };
    add("StoreDate", storedDayText(d.date) + QStringLiteral(" 00:00"));
    add("terms", d.terms);
    // Only a purchase order writes a delivery date; for a sale order the column is left out of the
    // write.
    if (d.tc.trimmed().toUpper() == QLatin1String("PE"))
        add("dtdeliver", storedDayText(d.deliveryDate));
    add("RI", QStringLiteral("O"));
    writeHeadRow(QStringLiteral("orderm"), d, cols, c);
}

} // namespace

bool isOrderTc(const QString& tc)
{
    // Blanks around the type and its letter case do not matter here: " so " is an order type too.
    const QString t = tc.trimmed().toUpper();
    return t == QLatin1String("SO") || t == QLatin1String("PE");
}

QString billHeaderTable(const QString& tc)
{
    // Any type other than the two order types falls to the bill table. The table name and the date
    // column from billDateColumn belong together: orderm goes with StoreDate, bill with date.
    return isOrderTc(tc) ? QStringLiteral("orderm") : QStringLiteral("bill");
}

QString billDateColumn(const QString& tc)
{
    return isOrderTc(tc) ? QStringLiteral("StoreDate") : QStringLiteral("date");
}

QString nextOrderNumber(const QString& tc, const QString& series, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Without a series the order type itself names the number series. The condition on tc limits
    // the orderm rows looked at to orders of this type.
    const QString name = series.trimmed().isEmpty() ? tc.trimmed() : series.trimmed();
    return common::nextNumberOfSeries(name, series,
                                      {{QStringLiteral("orderm"), QStringLiteral("billno"), QStringLiteral("tc = ?"),
                                        {tc.trimmed()}}},
                                      QString(), &c)
        .trimmed();
}

void deleteOrderLines(const QString& billno, const QString& tc, db::Connection& c)
{
    c.execute(QStringLiteral("delete from ordertr where billno = ? and tc = ?"), {billno, tc});
}

void saveOrderLines(const ItemLines& lines, db::Connection& c)
{
    // An empty list returns before the delete, so the stored lines stay. A caller that wants them
    // gone must call deleteOrderLines itself, as writeOrder does.
    if (lines.isEmpty())
        return;
    // The first line speaks for the whole list: its billno and tc choose the rows to delete, and
    // its tc is written on each new row. The lines must therefore all belong to one order.
    deleteOrderLines(lines.first().billno, lines.first().tc, c);
    posting::RowInserter ins(c, QStringLiteral("ordertr"));
    QList<posting::Row> rows;
    int sno = 0;
    for (const itemtr& l : lines) {
        posting::Row r;
        r.add(QStringLiteral("icode"), l.Icode);
        r.add(QStringLiteral("BILLNO"), l.billno);
        r.add(QStringLiteral("GCODE"), gStoreGroup);
        r.add(QStringLiteral("acode"), l.acode);
        r.add(QStringLiteral("storeDate"), l.idate);
        r.add(QStringLiteral("descr"), l.desc);
        r.add(QStringLiteral("rate"), l.Rate);
        r.add(QStringLiteral("qty"), l.QTY);
        r.add(QStringLiteral("qty2"), l.qty2);
        r.add(QStringLiteral("qty3"), l.qty3);
        r.add(QStringLiteral("igrp"), l.igrp);
        r.add(QStringLiteral("amt"), l.amt);
        r.add(QStringLiteral("IndentCode"), l.IndentNo);
        r.add(QStringLiteral("disc"), l.disc);
        r.add(QStringLiteral("RI"), l.ri);
        r.add(QStringLiteral("discp"), l.Discp);
        r.add(QStringLiteral("addp"), l.addp);
        r.add(QStringLiteral("tc"), lines.first().tc);
        r.add(QStringLiteral("unit"), l.unit);
        r.add(QStringLiteral("TAXP"), l.TaxP);
        r.add(QStringLiteral("codefld1"), l.codefld1);
        r.add(QStringLiteral("narr"), l.narr);
        r.add(QStringLiteral("active"), QStringLiteral("Y"));
        r.add(QStringLiteral("Cancel"), QStringLiteral("N"));
        r.addClipped(QStringLiteral("Username"), gUserName);
        // Lines are numbered from 1 in list order, whatever number they carried before; readOrder
        // sorts by this column to restore that order.
        r.add(QStringLiteral("sno"), ++sno);
        r.add(QStringLiteral("expdt"), l.ExpiryDt);
        r.add(QStringLiteral("remarks"), l.Remarks);
        r.add(QStringLiteral("qtyperpack"), l.QtyPerPack);
        r.add(QStringLiteral("typepack"), l.TYPEPACK);
        ins.insert(r);
    }
}

SaveResult writeOrder(BillDoc& d, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // A blank account throws before the transaction is opened, whereas number trouble further down
    // is reported through the return value.
    if (d.acode.trimmed().isEmpty())
        throw vb::Error(1122, QStringLiteral("Cannot leave the client field blank"), QStringLiteral("orders"));
    db::Transaction tx(c);
    // The lock comes before the check for a saved number. Taken later, two desks could both find
    // the same number free and both go on to write it.
    common::lockNumberSeries(kOrderNumberLock, &c);
    // The check is for new orders only, as an order being changed is expected to have its row
    // already. A number typed by the user is never replaced: the caller is told it is taken. A
    // number from a series is exchanged for the next one.
    if (d.isNew && orderSaved(c, d.billno)) {
        if (!d.numberFromSeries)
            return SaveResult::NumberTaken;
        const QString next = nextOrderNumber(d.tc, d.series, &c);
        if (next.isEmpty())
            return SaveResult::NumberTaken;
        d.billno = next;
    }
    // An order is never written under a blank number.
    if (d.billno.trimmed().isEmpty())
        return SaveResult::NumberTaken;
    writeOrderHeader(d, c);
    // The error log also serves as a record of progress, so this entry does not mark a failure. It
    // comes after any renumbering and therefore shows the number actually used.
    common::writeErrorLog(nullptr, 1, QStringLiteral("saved in orderm ") + d.billno, false);
    const QDateTime day(d.date, QTime(0, 0));
    const bool sale = d.tc.trimmed().toUpper() == QLatin1String("SO");
    ItemLines lines;
    // Works on a copy of each line and gathers the kept ones in a new list. Lines without an item
    // code are dropped; the others are stamped with the header's number, account, date, type and
    // narration, so the header wins over what a line held.
    for (itemtr l : d.lines) {
        if (l.Icode.trimmed().isEmpty())
            continue;
        l.billno = d.billno;
        l.ORDERNO = d.billno;
        l.acode = d.acode;
        l.idate = day;
        l.tc = d.tc;
        // A line's own sale account is kept; the header's fills in only where the line has none.
        if (l.saleac.trimmed().isEmpty())
            l.saleac = d.saleac;
        l.ri = sale ? QStringLiteral("O") : QString();
        l.narr = d.narration;
        lines << l;
    }
    // The caller's document gets the stamped list back, so after a save it no longer holds the
    // blank lines.
    d.lines = lines;
    // Rates, quantities and amounts as the posting core holds them.
    posting::requireLineNumbers(lines);
    for (const auto& [what, value] : {std::pair{"Gross amount", d.gtot}, std::pair{"Amount", d.amt},
                                      std::pair{"Net amount", d.ramt}})
        posting::requireAmount(QString::fromLatin1(what), value);
    // saveOrderLines does nothing with an empty list, so an order whose lines were all removed
    // needs the delete spelled out, or its old lines would remain.
    if (lines.isEmpty())
        deleteOrderLines(d.billno, d.tc, c);
    else
        saveOrderLines(lines, c);
    common::writeErrorLog(nullptr, 1, QStringLiteral("creating item voucher ") + d.billno, false);
    writeBillHeads(d, c, QStringLiteral("orderhd"), QStringLiteral("O"));
    tx.commit();
    // Cleared only after the commit, so a save that throws earlier leaves the document marked as
    // new and the next try checks the number again.
    d.isNew = false;
    return SaveResult::Saved;
}

bool readOrder(const QString& billno, const QString& tc, BillDoc& d, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset h =
        posting::query(c, QStringLiteral("select * from orderm where billno = ? and tc = ?"), {billno, tc});
    // Returns before the document is touched, so a failed read leaves the caller's values as they
    // were.
    if (h.eof())
        return false;
    d.billno = billno;
    d.tc = tc;
    d.isNew = false;
    readSharedHeadFields(h, d);
    d.date = common::toDate(h.value(QStringLiteral("StoreDate")), vb::zeroDateTime()).date();
    d.terms = common::toText(h.value(QStringLiteral("terms")));
    d.deliveryDate = readStoredBillDate(h.value(QStringLiteral("dtdeliver")));
    readBillHeads(d, c, QStringLiteral("orderhd"));
    // The caller may pass a document that is already filled; without this the lines read below
    // would be added to its old ones.
    d.lines.clear();
    db::Recordset tr = posting::query(
        c, QStringLiteral("select * from ordertr where billno = ? and tc = ? order by sno"), {billno, tc});
    for (; !tr.eof(); tr.moveNext()) {
        auto t = [&](const char* f) { return common::toText(tr.value(QString::fromLatin1(f))); };
        auto n = [&](const char* f) { return common::toDouble(tr.value(QString::fromLatin1(f))); };
        itemtr l;
        l.Icode = t("icode");
        l.desc = t("descr");
        l.Rate = n("rate");
        l.QTY = n("qty");
        l.qty2 = n("qty2");
        l.qty3 = n("qty3");
        l.igrp = t("igrp");
        l.amt = n("amt");
        l.IndentNo = t("indentcode");
        l.disc = n("disc");
        l.ri = t("RI");
        l.Discp = n("discp");
        l.addp = n("addp");
        l.unit = t("unit");
        l.TaxP = n("taxp");
        l.codefld1 = t("codefld1");
        l.narr = t("narr");
        l.Sno = qint16(n("sno"));
        l.ExpiryDt = common::toDate(tr.value(QStringLiteral("expdt")), vb::zeroDateTime());
        l.Remarks = t("remarks");
        l.QtyPerPack = n("qtyperpack");
        l.TYPEPACK = t("typepack");
        l.acode = t("acode");
        l.billno = billno;
        l.tc = tc;
        d.lines << l;
    }
    return true;
}

bool deleteOrder(const QString& billno, const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Transaction tx(c);
    common::lockNumberSeries(kOrderNumberLock, &c);
    // Number and type must both match here, unlike the check when saving, so asking for a sale
    // order never removes a purchase order. Leaving at this point commits nothing.
    if (c.scalar(QStringLiteral("select billno from orderm where billno = ? and tc = ?"), {billno, tc}).isNull())
        return false;
    // Lines refer to their header: they go first.
    deleteOrderLines(billno, tc, c);
    // The heads go before the orderm row, like the lines, and the single commit makes the three
    // deletes take effect together.
    c.execute(QStringLiteral("delete from orderhd where billno = ? and tc = ?"), {billno, tc});
    c.execute(QStringLiteral("delete from orderm where billno = ? and tc = ?"), {billno, tc});
    tx.commit();
    return true;
}

} // namespace billing
