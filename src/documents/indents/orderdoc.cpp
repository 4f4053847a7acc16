/*
 * Prices, checks, stores and reads back purchase orders, each kept as one DocOrder row with its
 * DocOrdertr lines. A save recomputes the figures, runs the refusals on them, and only then opens
 * the transaction that takes a number or rechecks the status, writes header and lines, and tries
 * the automatic approval. Whatever stops it before the commit leaves the transaction uncommitted.
 * Loading takes the stored figures as they are, apart from line gross and total quantity, which
 * are worked out again. The store and user written come from the globals gStoreGroup and
 * gUserName.
 */
#include "documents/indents/orderdoc.h"

#include "posting/approval/approval.h"
#include "posting/approval/support.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/lookups.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "platform/vb/Rounding.h"

#include <cmath>

namespace indents {

namespace {

using approval::fieldDate;
using approval::fieldNumber;
using approval::fieldText;

double roundTo(double v, int decimals)
{
    return vb::roundHalfUp(v, decimals);
}

void info(const QString& text, ui::MsgIcon icon = ui::MsgIcon::Information)
{
    ui::notice(text, icon);
}

// The table name goes into the statement as text, so callers pass fixed names; only the code is
// bound.
bool exists(db::Connection& c, const QString& table, const QString& code)
{
    return c.scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where code = ?"), {code}).toInt() > 0;
}

// A refusal says why and names the box or the line (0-based) and its cell.
bool refused(const OrderDoc& doc, int rateDecimals, db::Connection& c, common::RefusalPlace& place)
{
    auto onLine = [&place](int i, const OrderLine& l, const char* column) {
        place.line = i;
        place.item = l.icode.trimmed();
        place.column = QString::fromLatin1(column);
    };
    if (gStoreGroup.trimmed().isEmpty()) {
        info(QStringLiteral("Please first choose Store Group while Login..."));
        return true;
    }
    if (doc.acode.trimmed().isEmpty()) {
        info(QStringLiteral("Cannot leave the client field blank"), ui::MsgIcon::Critical);
        place.field = QStringLiteral("txtcno");
        return true;
    }
    if (!exists(c, QStringLiteral("CLIENT"), doc.acode.trimmed())) {
        info(QStringLiteral("Supplier ") + doc.acode.trimmed() + QStringLiteral(" does not exist"));
        place.field = QStringLiteral("txtcno");
        return true;
    }
    // A category the tax master does not hold prices no tax and names no form.
    if (!doc.taxhead.trimmed().isEmpty() && !exists(c, QStringLiteral("STAX"), doc.taxhead.trimmed())) {
        info(QStringLiteral("Please enter a valid sales tax category "));
        place.field = QStringLiteral("tsaletaxcatg");
        return true;
    }
    if (doc.lines.isEmpty()) {
        info(QStringLiteral("A purchase order needs at least one item"));
        return true;
    }
    for (int i = 0; i < doc.lines.size(); ++i) {
        const OrderLine& l = doc.lines.at(i);
        if (!exists(c, QStringLiteral("MediMast"), l.icode.trimmed())) {
            info(QStringLiteral("Item ") + l.icode.trimmed() + QStringLiteral(" does not exist"));
            onLine(i, l, "code");
            return true;
        }
        // Written as "not more than zero" so that a NaN quantity is refused too; a test for qty <=
        // 0 would let it through.
        if (!(l.qty > 0)) {
            info(QStringLiteral("Quantity of item ") + l.icode.trimmed() + QStringLiteral(" must be more than zero"));
            onLine(i, l, "qty");
            return true;
        }
        if (l.isFree && l.rate != 0) {
            info(QStringLiteral("Rate and amount of the free item must be zero"));
            onLine(i, l, "rate");
            return true;
        }
        // One message for the three; the cursor goes to the one at fault.
        const char* wrong = nullptr;
        // The first figure out of range wins, in the order rate, discount, tax: with both discount
        // and tax wrong, the cursor goes to discount. The names must match those orderLineRange
        // knows, or the figure gets the general range.
        for (const auto& [figure, column] : {std::pair{l.rate, "rate"}, std::pair{l.discp, "discount"},
                                             std::pair{l.taxp, "tax"}})
            if (!wrong && !ui::rangeRefusal(figure, orderLineRange(QLatin1String(column), rateDecimals)).isEmpty())
                wrong = column;
        if (wrong) {
            info(QStringLiteral("Rate, discount or tax of item ") + l.icode.trimmed() + QStringLiteral(" is not valid"));
            onLine(i, l, wrong);
            return true;
        }
        // A rate with more decimals than the store's rates keep would be
        // shown rounded while the order priced and kept it whole. A rate the
        // order held before the setting was lowered stays as it was.
        if (!l.rateHeld && !ui::figureRefusal(QString::number(l.rate, 'f', 10), orderLineRange(QStringLiteral("rate"), rateDecimals))
                 .isEmpty()) {
            info(QStringLiteral("Rate of item %1 cannot have more than %2 decimal places")
                     .arg(l.icode.trimmed())
                     .arg(rateDecimals));
            onLine(i, l, "rate");
            return true;
        }
    }
    // The number rule of every save: finite, within the columns, the
    // item decimals.
    ItemLines lines;
    // The line's net goes in as the amount, as that is the figure stored in DocOrdertr; gross is
    // not stored.
    for (const OrderLine& l : doc.lines) {
        itemtr t;
        t.Icode = l.icode;
        t.QTY = l.qty;
        t.Rate = l.rate;
        t.Discp = l.discp;
        t.TaxP = l.taxp;
        t.amt = l.net;
        lines << t;
    }
    // These two checks throw instead of returning. saveOrder calls this function outside its try
    // block, so the refusal is caught here and turned into the same message, place and true as the
    // others.
    try {
        posting::requireLineNumbers(lines);
        posting::requireAmount(QStringLiteral("The order's amount"), doc.ramt);
    } catch (const common::Refusal& r) {
        info(r.description());
        place = r.place();
        return true;
    }
    return false;
}

// Serves both the insert and the update, so the order number is left out: the insert adds it in
// front, while the update needs it in its where clause. A column added here reaches both
// statements.
posting::Row headerRow(const OrderDoc& doc)
{
    posting::Row r;
    r.add(QStringLiteral("StoreDate"), QDateTime(doc.date, QTime(0, 0)));
    r.add(QStringLiteral("acode"), doc.acode.trimmed());
    r.add(QStringLiteral("name"), doc.name);
    r.add(QStringLiteral("amt"), doc.amt);
    r.add(QStringLiteral("ramt"), doc.ramt);
    r.add(QStringLiteral("dtdeliver"), QDateTime(doc.deliver, QTime(0, 0)));
    r.add(QStringLiteral("tc"), doc.tc);
    // Each save writes the order back as unapproved. The update is reached only after saveOrder
    // has turned away status 1 and 2, and the automatic approval runs after this row is written,
    // so neither result is overwritten.
    r.add(QStringLiteral("poStatus"), 0);
    r.add(QStringLiteral("exduty"), doc.exduty);
    r.add(QStringLiteral("exdutyRT"), doc.exdutyRate);
    r.add(QStringLiteral("exdutyut"), doc.exdutyOn);
    r.add(QStringLiteral("educess"), doc.cess);
    r.add(QStringLiteral("educessRT"), doc.cessRate);
    r.add(QStringLiteral("educessut"), QString());
    r.add(QStringLiteral("taxhead"), doc.taxhead);
    r.add(QStringLiteral("Form"), doc.form);
    r.add(QStringLiteral("staxp"), doc.staxp);
    r.add(QStringLiteral("staxamt"), doc.staxamt);
    r.add(QStringLiteral("packgood"), doc.packgood);
    r.add(QStringLiteral("cartage"), doc.cartage);
    r.add(QStringLiteral("mischarge"), doc.mischarge);
    r.add(QStringLiteral("terms"), doc.terms);
    r.add(QStringLiteral("gcode"), gStoreGroup.trimmed());
    r.addClipped(QStringLiteral("username"), gUserName);
    return r;
}

} // namespace

// Any value other than 1 or 2 reads as unapproved.
QString orderStatusText(int status)
{
    if (status == 1)
        return QStringLiteral("Approved");
    if (status == 2)
        return QStringLiteral("Canceled");
    return QStringLiteral("Unapproved");
}

// rateDecimals matters for "rate" alone. Any column not named here, quantity included, only has to
// be zero or more.
ui::FigureRange orderLineRange(const QString& column, int rateDecimals)
{
    if (column == QLatin1String("discount") || column == QLatin1String("tax"))
        return ui::kPerCent;
    if (column == QLatin1String("rate"))
        return ui::withDecimals(ui::kNotBelowZero, rateDecimals);
    return ui::kNotBelowZero;
}

// For one line of 3 at 12.50 with 10 discount, gross is 37.50 and net 33.75. With taxp 12, staxamt
// is 4.05; with exdutyRate 8 on the amount, exduty is 2.70, and cessRate 2 on that gives cess
// 0.05. Without other charges ramt is 40.55.
void OrderDoc::recompute()
{
    // The totals start from zero because the same document may be recomputed many times.
    amt = 0;
    totalQty = 0;
    double tax = 0;
    for (OrderLine& l : lines) {
        l.gross = roundTo(l.rate * l.qty, 2);
        // With amountsGiven the caller's net, exduty and cess stand, but gross, the totals,
        // staxamt and ramt are still derived from them.
        if (!amountsGiven)
            l.net = roundTo(l.gross - l.gross * l.discp / 100.0, 2);
        amt += l.net;
        totalQty += l.qty;
        // Tax is added up unrounded and rounded once after the loop. Three lines of net 0.10 at 4
        // give 0.012, so 0.01; rounded line by line they would give nothing.
        tax += l.net * l.taxp / 100.0;
    }
    amt = roundTo(amt, 2);
    if (!amountsGiven) {
        // With "QTY" the rate is an amount per unit, otherwise a percentage of amt: rate 5 on 20
        // units worth 1000 gives 100 by quantity and 50 by amount. It needs the finished totals,
        // so it follows the loop.
        exduty = exdutyOn.trimmed().toUpper() == QLatin1String("QTY") ? roundTo(exdutyRate * totalQty, 2)
                                                                      : roundTo(exdutyRate * amt / 100.0, 2);
        cess = roundTo(exduty * cessRate / 100.0, 2);
    }
    staxamt = roundTo(tax, 2);
    ramt = roundTo(amt + exduty + cess + packgood + cartage + mischarge + staxamt, 2);
}

// Any StoreBillTr line naming the order counts, whatever its document code or quantity.
bool isOrderReceived(const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    return c.scalar(QStringLiteral("select count(*) from StoreBillTr where orderno = ?"), {billNo}).toInt() > 0;
}

// The document is changed even when the save is refused: tc is set and the figures are recomputed.
// Returns before the commit keep the default result, Refused; Failed is set only for a vb::Error.
SaveOutcome saveOrder(OrderDoc& doc, bool newEntry, int rateDecimals, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    SaveOutcome out;
    doc.tc = QStringLiteral("PE");
    // Must come before the refusals, which check the net amounts and ramt worked out here.
    doc.recompute();
    if (refused(doc, rateDecimals, c, out.place))
        return out;
    try {
        db::Transaction tx(c);
        if (newEntry) {
            doc.billNo = common::nextStoreDocNumber(QStringLiteral("PO"), doc.tc, gStoreGroup,
                                                    {QStringLiteral("OrderM"), QStringLiteral("DocOrder")}, &c,
                                                    QStringLiteral("billno"));
            if (doc.billNo.trimmed().isEmpty())
                return out;   // the numbering said why
        } else {
            // Another desktop may have approved or cancelled it meanwhile.
            const QVariant st = c.scalar(QStringLiteral("select poStatus from DocOrder where billno = ? and tc = ?"),
                                         {doc.billNo, doc.tc});
            // An invalid value means no row was found for this number and code, so there is
            // nothing to update.
            if (!st.isValid()) {
                info(QStringLiteral("BillNo doesnot exists."));
                return out;
            }
            const int status = int(common::toDouble(st));
            if (status == 2) {
                info(QStringLiteral("This bill has been canceled, so it can't be edited"));
                return out;
            }
            if (status == 1) {
                info(QStringLiteral("Data cannot be saved after approval"));
                return out;
            }
        }
        posting::Row head = headerRow(doc);
        if (newEntry) {
            posting::Row withNo;
            withNo.add(QStringLiteral("billno"), doc.billNo);
            for (int i = 0; i < head.columns().size(); ++i)
                withNo.add(head.columns().at(i), head.values().at(i));
            posting::RowInserter ins(c, QStringLiteral("DocOrder"));
            approval::insertOr1122(ins, withNo);
        } else {
            // Assignments and values are built in one loop so that each value meets its own
            // placeholder; the number and code for the where clause are bound last.
            QStringList sets;
            QVariantList binds;
            for (int i = 0; i < head.columns().size(); ++i) {
                sets << posting::columnSql(head.columns().at(i)) + QStringLiteral(" = ?");
                binds << c.toBindValue(head.values().at(i));
            }
            binds << doc.billNo << doc.tc;
            approval::exec(c, QStringLiteral("update DocOrder set ") + sets.join(QStringLiteral(", "))
                                  + QStringLiteral(" where billno = ? and tc = ?"),
                           binds);
        }
        // An edit replaces the whole set of lines, so an item taken off the order disappears and
        // nothing has to be matched against the old rows.
        approval::exec(c, QStringLiteral("delete from DocOrdertr where billno = ?"), {doc.billNo});
        posting::RowInserter lines(c, QStringLiteral("DocOrdertr"));
        // Numbers the lines from 1 in the order of the list; loadOrder sorts by this column to
        // give the same order back.
        int sno = 1;
        for (const OrderLine& l : doc.lines) {
            posting::Row r;
            r.add(QStringLiteral("billno"), doc.billNo);
            r.add(QStringLiteral("Icode"), l.icode.trimmed());
            r.add(QStringLiteral("acode"), doc.acode.trimmed());
            r.add(QStringLiteral("storedate"), QDateTime(doc.date, QTime(0, 0)));
            r.add(QStringLiteral("descr"), l.descr);
            r.add(QStringLiteral("QTY"), l.qty);
            r.add(QStringLiteral("Rate"), l.rate);
            r.add(QStringLiteral("Discp"), l.discp);
            r.add(QStringLiteral("unit"), l.unit);
            // This column holds the net after discount, not qty times rate, and loadOrder reads it
            // back as net.
            r.add(QStringLiteral("amt"), l.net);
            r.add(QStringLiteral("TaxP"), l.taxp);
            r.add(QStringLiteral("tc"), doc.tc);
            r.add(QStringLiteral("active"), QStringLiteral("Y"));
            r.add(QStringLiteral("cancel"), QStringLiteral("N"));
            r.add(QStringLiteral("gcode"), gStoreGroup.trimmed());
            r.add(QStringLiteral("IndentCode"), l.indentCode);
            r.addClipped(QStringLiteral("username"), gUserName);
            r.add(QStringLiteral("igrp"), l.igrp);
            r.add(QStringLiteral("saleac"), l.saleac.trimmed());
            r.add(QStringLiteral("ISFREE"), l.isFree ? QStringLiteral("Y") : QStringLiteral("N"));
            r.add(QStringLiteral("FREEWITH"), l.freeWith.trimmed());
            r.add(QStringLiteral("sno"), sno++);
            approval::insertOr1122(lines, r);
        }
        // Runs on the same connection before the commit, so it sees the rows just written, and
        // order and approval are committed together.
        out.approved = first::approveAutomaticallyIfNoPath(doc.tc, doc.billNo, &c);
        tx.commit();
        // Set only after the commit, so a failed save leaves the caller's status as it was.
        doc.status = out.approved ? 1 : 0;
        out.result = SaveResult::Saved;
        return out;
    } catch (const vb::Error& e) {
        info(QStringLiteral("Data not save\n") + e.description(), ui::MsgIcon::Critical);
        // The number was assigned to an order that was not stored, so it is taken off the document
        // and a new attempt draws one again. An edited order keeps its number.
        if (newEntry)
            doc.billNo.clear();
        out = SaveOutcome{SaveResult::Failed, false};
        return out;
    }
}

// With "syisidnitm" on, the first line that has an item but no indent number throws, carrying its
// 0-based index: the third line gives 2. Lines without an item code are passed over. It shows no
// message itself, so the caller must catch common::Refusal.
void checkOnlyIndentedItems(const QList<OrderLine>& lines)
{
    if (!common::isYes(vqCOMMON::getTunVal(QStringLiteral("syisidnitm"), QStringLiteral("N"))))
        return;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines.at(i).icode.trimmed().isEmpty() && lines.at(i).indentCode.trimmed().isEmpty())
            throw common::Refusal(QStringLiteral("Only indeneted Items can be issued."), QString(), int(i));
}

// Empty when the header row is missing; a header without lines still gives a document, with an
// empty list. rateHeld and amountsGiven are not stored in the tables and are not set here.
std::optional<OrderDoc> loadOrder(const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    db::Recordset h = posting::query(c, QStringLiteral("select * from DocOrder where billno = ?"), {billNo});
    if (h.eof())
        return std::nullopt;
    OrderDoc d;
    d.billNo = fieldText(h, QStringLiteral("billno")).trimmed();
    d.tc = fieldText(h, QStringLiteral("tc")).trimmed();
    d.acode = fieldText(h, QStringLiteral("acode")).trimmed();
    d.name = fieldText(h, QStringLiteral("name")).trimmed();
    d.date = fieldDate(h, QStringLiteral("StoreDate")).date();
    d.deliver = fieldDate(h, QStringLiteral("dtdeliver")).date();
    d.amt = fieldNumber(h, QStringLiteral("amt"));
    d.ramt = fieldNumber(h, QStringLiteral("ramt"));
    d.exduty = fieldNumber(h, QStringLiteral("exduty"));
    d.exdutyRate = fieldNumber(h, QStringLiteral("exdutyRT"));
    d.exdutyOn = fieldText(h, QStringLiteral("exdutyut")).trimmed();
    d.cess = fieldNumber(h, QStringLiteral("educess"));
    d.cessRate = fieldNumber(h, QStringLiteral("educessRT"));
    d.taxhead = fieldText(h, QStringLiteral("taxhead")).trimmed();
    d.form = fieldText(h, QStringLiteral("Form")).trimmed();
    d.staxp = fieldNumber(h, QStringLiteral("staxp"));
    d.staxamt = fieldNumber(h, QStringLiteral("staxamt"));
    d.packgood = fieldNumber(h, QStringLiteral("packgood"));
    d.cartage = fieldNumber(h, QStringLiteral("cartage"));
    d.mischarge = fieldNumber(h, QStringLiteral("mischarge"));
    d.terms = fieldText(h, QStringLiteral("terms")).trimmed();
    d.status = int(fieldNumber(h, QStringLiteral("poStatus")));
    d.store = fieldText(h, QStringLiteral("gcode")).trimmed();
    d.userName = fieldText(h, QStringLiteral("username")).trimmed();
    db::Recordset l = posting::query(c, QStringLiteral("select * from DocOrdertr where billno = ? order by sno"), {billNo});
    for (; !l.eof(); l.moveNext()) {
        OrderLine line;
        line.icode = fieldText(l, QStringLiteral("icode")).trimmed();
        line.descr = fieldText(l, QStringLiteral("descr")).trimmed();
        line.unit = fieldText(l, QStringLiteral("unit")).trimmed();
        line.igrp = fieldText(l, QStringLiteral("igrp")).trimmed();
        line.indentCode = fieldText(l, QStringLiteral("IndentCode")).trimmed();
        line.saleac = fieldText(l, QStringLiteral("saleac")).trimmed();
        line.isFree = common::isYes(fieldText(l, QStringLiteral("ISFREE")));
        line.freeWith = fieldText(l, QStringLiteral("FREEWITH")).trimmed();
        line.qty = fieldNumber(l, QStringLiteral("qty"));
        line.rate = fieldNumber(l, QStringLiteral("rate"));
        line.discp = fieldNumber(l, QStringLiteral("discp"));
        line.taxp = fieldNumber(l, QStringLiteral("taxp"));
        // Gross has no column of its own, so it is worked out again, while net stays as stored: 3
        // at 12.50 with amt 33.75 gives gross 37.50 and net 33.75.
        line.gross = roundTo(line.qty * line.rate, 2);
        line.net = fieldNumber(l, QStringLiteral("amt"));
        // The total quantity is not read from the header, so it is added up from the lines.
        d.totalQty += line.qty;
        d.lines << line;
    }
    return d;
}

// flag 1 takes the last order of the store, 2 the next after pcode, 3 the one before it, 4 the
// first; any other value loads pcode itself without looking at the store. With orders 5, 7 and 9
// and pcode 7, flag 2 gives 9 and flag 3 gives 5.
std::optional<OrderDoc> findOrder(const QString& pcode, int flag, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    QString sql;
    // The store fills the first placeholder; only flags 2 and 3 have a second one, so only they
    // add pcode.
    QVariantList binds{gStoreGroup.trimmed()};
    switch (flag) {
    case 1: sql = QStringLiteral("select max(billno) from DocOrder where gcode = ?"); break;
    case 2: sql = QStringLiteral("select min(billno) from DocOrder where gcode = ? and billno > ?"); binds << pcode; break;
    case 3: sql = QStringLiteral("select max(billno) from DocOrder where gcode = ? and billno < ?"); binds << pcode; break;
    case 4: sql = QStringLiteral("select min(billno) from DocOrder where gcode = ?"); break;
    default: return loadOrder(pcode, &c);
    }
    // max and min over no rows give null, which becomes empty text here. Flags 2 and 3 then tell
    // the user the end is reached, while 1 and 4 return empty without a message.
    const QString found = common::toText(c.scalar(sql, binds)).trimmed();
    if (found.isEmpty()) {
        if (flag == 2)
            ui::notice(QStringLiteral("This is Last record"));
        else if (flag == 3)
            ui::notice(QStringLiteral("This is First record"));
        return std::nullopt;
    }
    return loadOrder(found, &c);
}

} // namespace indents
