/*
 * Works out, saves, reloads, cancels and prints cash sale bills and cash sale returns, both held
 * in a SaleBill and told apart by isReturn(). The rows with an item code feed computeTotals for
 * the money and needs for the quantities. saveBill recomputes the totals, checks the bill, then
 * inside one transaction takes locks and a number, writes header and item lines and posts the
 * vouchers. loadBill reads the stored header and lines back, and cancelBill undoes the posting
 * under a transaction of its own. Returns hang on the sale bill number in their lines:
 * returnableQty and returnableLines net them against the sales by that number, item and batch.
 */
#include "documents/cashsale/cashbill.h"

#include "platform/ui/FigureBox.h"
#include "posting/stockcheck.h"
#include "posting/approval/cancellation.h"
#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/VbError.h"
#include "posting/itemtr.h"
#include "posting/saverun.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/sqlwriter.h"
#include "posting/storenumbers.h"
#include "posting/storevouchers.h"
#include "posting/voucher.h"
#include "posting/yearvouchers.h"
#include "session/launchers.h"

#include <QMap>
#include <QRegularExpression>
#include <cmath>

namespace cashsale {

namespace {

// The caller's connection wins over the global one, so a caller can run these functions on a
// connection it already holds. With neither there, error 91 is thrown; saveBill and cancelBill
// call this ahead of their try blocks, so that error reaches their caller instead of becoming a
// plain false.
db::Connection& connectionOr(db::Connection* conn)
{
    if (conn)
        return *conn;
    if (!gDbConnection)
        throw vb::Error(91, QStringLiteral("No database connection"), QStringLiteral("cashsale"));
    return *gDbConnection;
}

void info(const QString& text, ui::MsgIcon icon = ui::MsgIcon::Information)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, icon);
}

// Rounds a half up, unlike vb::round, which takes a half to the even neighbour. Line amounts and
// comparisons use this one, the net and its round-off the other, so swapping them moves totals
// that end on an exact half.
double round2(double x) { return vb::roundHalfUp(x, 2); }

// Amounts are compared at the currency's two decimals.
bool above(double a, double b) { return round2(a) - round2(b) > 0.001; }

// Ten decimals are written first so that there is always a point, and the pattern then takes only
// the zeros at the end: 12.5000000000 becomes 12.5 and 10.0000000000 becomes 10, the zero before
// the point staying.
QString plain(double x) { return QString::number(x, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

// Builds a map key that ignores case and outer blanks. The separator character keeps the parts
// apart: without it, item A1 with batch 2 and item A with batch 12 would share one key and their
// quantities would be added together.
QString key(const QString& a, const QString& b, const QString& c = {})
{
    return a.trimmed().toUpper() + QLatin1Char('\x1f') + b.trimmed().toUpper() + QLatin1Char('\x1f') + c.trimmed().toUpper();
}

// The result is false whatever is passed, so a check can record the place and leave saveBill in
// one return statement. The place is dropped when the caller gave no SaveProblem to fill.
bool problem(SaveProblem* p, SaveProblem::Field f, int line = -1, const QString& column = {},
             const QString& item = {}, const QString& batch = {})
{
    if (p) {
        p->field = f;
        p->line = line;
        p->column = column;
        p->item = item;
        p->batch = batch;
    }
    return false;
}

// Sold less returned of one sale bill's item and batch (an item without
// batches may have its batch stored as null).
double returnableQty(db::Connection& c, const QString& saleBill, const QString& item, const QString& batchNo)
{
    // A null text would be bound as null and match no row.
    const QString batch = batchNo.trimmed().isEmpty() ? QStringLiteral("") : batchNo.trimmed();
    // The coalesce reads a batch stored as null as an empty text, so both ways of storing no batch
    // are counted for an item without batches.
    const double sold = common::toDouble(
        c.scalar(QStringLiteral("select sum(qty) from StoreBillTr where billno = ? and tc = 'SA' and icode = ? and "
                                "coalesce(codefld1, '') = ?"),
                 {saleBill.trimmed(), item.trimmed(), batch.trimmed()}));
    // Returns are found by salebillno, the sale they refer to, not by their own bill number, so
    // the returns of one sale add up over several return bills.
    const double back = common::toDouble(
        c.scalar(QStringLiteral("select sum(qty) from StoreBillTr where salebillno = ? and tc = 'SR' and icode = ? "
                                "and coalesce(codefld1, '') = ?"),
                 {saleBill.trimmed(), item.trimmed(), batch.trimmed()}));
    // With 10 sold and 4 returned so far, 6 is left. The figure is not held at zero here;
    // checkQuantities does that for its message.
    return sold - back;
}

// One quantity to check, gathered from the bill lines that draw on the same stock or the same
// sale. firstLine is an index into bill.lines, which lets a refusal of the sum point to a row the
// clerk can see.
struct Need {
    QString item, batch, saleBill;
    bool isBatch = false;
    double qty = 0;
    int firstLine = -1;
};

// Quantities of the bill summed per item and batch (sale) or per sale bill,
// item and batch (return), in line order.
QList<Need> needs(const SaleBill& bill)
{
    QList<Need> out;
    // Maps a key to its place in the list, which keeps the list itself in line order instead of
    // the map's sorted order.
    QMap<QString, int> at;
    for (int i = 0; i < bill.lines.size(); ++i) {
        const SaleLine& l = bill.lines[i];
        if (!isLine(l))
            continue;
        // For a sale, the batch counts only when the item is kept by batch; a batch text on
        // another item must not split its stock into two needs. For a return, the sale bill is
        // part of the key, since the limit holds per sale.
        const QString k = bill.isReturn() ? key(l.saleBillNo, l.item, l.batch)
                                          : key(l.item, l.isBatch ? l.batch : QString());
        if (!at.contains(k)) {
            at.insert(k, out.size());
            out << Need{l.item.trimmed(), l.batch.trimmed(), l.saleBillNo.trimmed(), l.isBatch, 0, i};
        }
        out[at.value(k)].qty += l.qty;
    }
    return out;
}

// The stock or returnable checks, before the save for the clerk's comfort;
// a return's run again inside the transaction once its locks are held.
// Returns the index of the failing need, or -1.
int checkQuantities(db::Connection& c, const SaleBill& bill, const QList<Need>& list, QString* message)
{
    if (!bill.isReturn()) {
        // Each need is a stock of its own: every stock read by one statement.
        QList<posting::StockWant> wants;
        // The wants keep the order of the list, because the line handed back with a shortage is
        // used by saveBill as an index into that same list.
        for (const Need& n : list)
            wants << posting::StockWant{n.item, n.batch, n.isBatch, n.qty};
        const auto s = posting::findStockShortage(c, gStoreGroup, bill.date.date(), wants);
        if (!s)
            return -1;
        *message = posting::shortageMessage(*s);
        return s->line;
    }
    for (int i = 0; i < list.size(); ++i) {
        const Need& n = list[i];
        const double left = returnableQty(c, n.saleBill, n.item, n.batch);
        // The comparison is made at two decimals, so binary residue in the sums refuses nothing:
        // with 6 left, a return of 6 passes and one of 6.01 is refused.
        if (above(n.qty, left)) {
            *message = QStringLiteral("Return qty can't be grater than issue qty") + QStringLiteral("\rItem Code = '")
                       + n.item + QStringLiteral("', Sale Bill No = '") + n.saleBill
                       + QStringLiteral("', returnable Qty = ") + plain(std::max(0.0, left));
            return i;
        }
    }
    return -1;
}

// Turns a bill line into the row the stock posting takes. The amounts are copied and not worked
// out, so computeTotals must have run on the bill before.
itemtr toItemtr(const SaleBill& bill, const SaleLine& l)
{
    itemtr t;
    t.billno = bill.billNo;
    t.tc = bill.tc;
    t.ri = bill.ri();
    t.amtaftertax = l.amtAfterTax;
    t.idate = bill.date;
    t.acode = bill.ledger;
    t.Icode = l.item.trimmed();
    t.desc = l.desc;
    t.codefld1 = l.batch.trimmed();
    // A line without an expiry is given the zero date instead of an invalid one; loadBill turns
    // such an early date back into no expiry.
    t.ExpiryDt = l.expiry.isValid() ? l.expiry : vb::zeroDateTime();
    t.QTY = l.qty;
    t.Rate = l.rate;
    t.Discp = l.discp;
    t.amt = l.amt;
    t.TaxP = l.taxp;
    // A return carries the number of the sale it takes back, by which returnableQty and
    // returnableLines find it later. Packet figures are filled for a sale only.
    if (bill.isReturn()) {
        t.salebillno = l.saleBillNo.trimmed();
    } else {
        t.qty2 = l.packets;
        t.QtyPerPack = l.qtyPerPack;
    }
    return t;
}

// With "syacyearcopy" Y the voucher is also handed to the hospital's
// year-wise accounts tables; the ledgers read only accounts.
bool copiesToYearTables()
{
    // Asked by both saveBill and cancelBill, so that the copy written with a bill is also the copy
    // removed with it. N is handed over as the fallback.
    return common::isYes(common::getTuningValue(QStringLiteral("syacyearcopy"), QStringLiteral("N")));
}

// Through the one writer of rows, which holds every text to its column's
// width on both engines: an over-long name or reference is refused with the
// column and its width named, where SQLite alone would have kept it.
void insertHeader(db::Connection& c, const SaleBill& bill)
{
    posting::Row r;
    r.addText(QStringLiteral("billno"), bill.billNo);
    r.addText(QStringLiteral("gcode"), gStoreGroup);
    r.addText(QStringLiteral("acode"), bill.ledger.trimmed());
    r.addText(QStringLiteral("name"), bill.ledgerName);
    r.add(QStringLiteral("StoreDate"), bill.date);
    r.addText(QStringLiteral("billdesc"), bill.narration);
    // gtot and amt both hold the amount after discount and before tax; the figure with tax and
    // round-off goes to ramt. loadBill reads amount from amt and net from ramt, so the two must
    // stay apart.
    r.add(QStringLiteral("gtot"), bill.amount);
    r.add(QStringLiteral("amt"), bill.amount);
    r.addText(QStringLiteral("saleac"), bill.saleAc.trimmed());
    r.addText(QStringLiteral("patno"), bill.patNo);
    r.addText(QStringLiteral("Pcode"), bill.pcode);
    r.addText(QStringLiteral("partyname"), bill.patName);
    r.addText(QStringLiteral("tc"), bill.tc);
    r.addText(QStringLiteral("RI"), bill.ri());
    r.add(QStringLiteral("ramt"), bill.net);
    r.addText(QStringLiteral("taxhead"), bill.taxHead.trimmed());
    r.addText(QStringLiteral("Form"), bill.form);
    r.add(QStringLiteral("staxp"), bill.taxPerc);
    // computeTotals leaves tax, gross and discount as unrounded sums, so they are brought to two
    // decimals here, as they are stored.
    r.add(QStringLiteral("staxamt"), round2(bill.taxAmt));
    r.addText(QStringLiteral("RefNo"), bill.refNo);
    r.add(QStringLiteral("BillGrossAmt"), round2(bill.gross));
    r.add(QStringLiteral("BillDiscount"), round2(bill.discount));
    r.add(QStringLiteral("Roundup"), round2(bill.roundOff));
    r.addClipped(QStringLiteral("username"), bill.user);
    r.addText(QStringLiteral("BILLTYPE"), bill.billType);
    // Written as 0 on each new bill; loadBill takes the value 1 as cancelled.
    r.add(QStringLiteral("billcancel"), 0);
    posting::RowInserter(c, QStringLiteral("StoreBill")).insert(r);
}

} // namespace

// A row without an item code is an empty grid row. The totals, the checks and the save skip it by
// this one test, so a row cannot count in one of them and be missing from another.
bool isLine(const SaleLine& l) { return !l.item.trimmed().isEmpty(); }

void computeTotals(SaleBill& bill)
{
    // The sums start from zero on each call, so the function can be run again and again on the
    // same bill, as spreadDiscount and saveBill do.
    bill.gross = bill.discount = bill.amount = bill.taxAmt = 0;
    for (SaleLine& l : bill.lines) {
        if (!isLine(l))
            continue;
        const double g = l.qty * l.rate;
        const double d = g * l.discp / 100;
        bill.gross += g;
        bill.discount += d;
        // The line amount is rounded before it is taxed and summed, so the bill amount is exactly
        // the sum of the line amounts shown. The tax stays unrounded per line and is rounded once,
        // on the bill's sum.
        l.amt = round2(g - d);
        // On a sale, a tax per cent of zero or below adds no tax; on a return the per cent is
        // applied as it stands.
        const double t = l.taxp > 0 || bill.isReturn() ? l.amt * l.taxp / 100 : 0;
        l.amtAfterTax = l.amt + t;
        bill.amount += l.amt;
        bill.taxAmt += t;
    }
    bill.amount = round2(bill.amount);
    // The net and its round-off round a half to the even neighbour.
    const double t = vb::round(bill.amount + round2(bill.taxAmt), 2);
    // The round-off is what takes the taxed amount to a whole figure, and it can be negative:
    // 94.50 goes to the even 94 with a round-off of -0.50, while 95.50 goes to 96 with 0.50.
    bill.roundOff = round2(vb::round(t, 0) - t);
    bill.net = round2(t + bill.roundOff);
}

// Spreads a discount given as an amount over the lines by setting their discount per cent, then
// lets computeTotals work out the bill. Three lines of 100 each with a discount of 10 get 3.33,
// 3.33 and 3.34. On refusal a message is shown, false is returned and the per cents stay as they
// were.
bool spreadDiscount(SaleBill& bill, double discount)
{
    computeTotals(bill);
    double sum = 0;
    int last = -1;
    // Only lines with a value above zero take part. This keeps the divisions below free of a zero
    // divisor, and remembers the last such line, which is to take the rounding remainder.
    for (int i = 0; i < bill.lines.size(); ++i)
        if (isLine(bill.lines[i]) && bill.lines[i].qty * bill.lines[i].rate > 0) {
            sum += bill.lines[i].qty * bill.lines[i].rate;
            last = i;
        }
    // The last condition refuses a discount on a bill with no line to carry it, even one so small
    // that it rounds to 0.00 and passes the comparison before it. A discount of 0 on an empty bill
    // is accepted and changes nothing.
    if (discount < 0 || above(discount, sum) || (last < 0 && discount > 0)) {
        info(QStringLiteral("The discount must lie between 0 and the bill amount ") + common::formatAmount(sum));
        return false;
    }
    // The amount is the bill's whole discount: each line's share is in
    // proportion to its Qty x Rate and replaces what it had, so the discount
    // can be raised, lowered or taken off.
    double given = 0;
    for (int i = 0; i < bill.lines.size(); ++i) {
        SaleLine& l = bill.lines[i];
        const double g = l.qty * l.rate;
        if (!isLine(l) || g <= 0)
            continue;
        // The last line gets what the others left over, so the shares add up to the discount asked
        // for. Rounding it like the rest would give 9.99 for a discount of 10 over three equal
        // lines.
        const double share = i == last ? round2(discount - given) : round2(g / sum * discount);
        given += share;
        // The per cent is kept unrounded, so that computeTotals arrives at the same share again. A
        // share of 3.33 on a line of 70 is about 4.757 per cent; cut to 4.76 it would give 3.332.
        l.discp = share * 100 / g;
    }
    computeTotals(bill);
    return true;
}

// Saves a new bill and returns true once it is committed; bill then carries its number, user and
// fresh totals. The checks that need no lock come first, then the transaction. On false the clerk
// has been told by message where a check here failed, and problemOut, if given, names the field to
// go to.
bool saveBill(SaleBill& bill, SaveProblem* problemOut, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    // Cleared at the start so that a place from an earlier attempt does not linger. Some refusals,
    // such as a bill already saved, return false without setting a place.
    if (problemOut)
        *problemOut = SaveProblem{};
    if (bill.ledger.trimmed().isEmpty()) {
        info(QStringLiteral("Please enter Ledger Account"), ui::MsgIcon::None);
        return problem(problemOut, SaveProblem::Ledger);
    }
    if (bill.saleAc.trimmed().isEmpty()) {
        info(QStringLiteral("Please enter Sales A/c"), ui::MsgIcon::None);
        return problem(problemOut, SaveProblem::SaleAc);
    }
    if (bill.refNo.trimmed().isEmpty()) {
        info(QStringLiteral("Please enter Refrence No"), ui::MsgIcon::None);
        return problem(problemOut, SaveProblem::RefNo);
    }
    // The totals are worked out anew from the lines, so the header cannot store figures that the
    // caller left stale. It has to come before the tax check, which asks whether any tax arose.
    computeTotals(bill);
    if (bill.taxAmt > 0 && bill.taxHead.trimmed().isEmpty()) {
        info(QStringLiteral("Please enter a valid sales tax category "), ui::MsgIcon::None);
        return problem(problemOut, SaveProblem::TaxHead);
    }
    bool any = false;
    for (const SaleLine& l : bill.lines)
        any = any || isLine(l);
    if (!any) {
        info(QStringLiteral("Please enter atleast one item"), ui::MsgIcon::Critical);
        return problem(problemOut, SaveProblem::Grid);
    }
    for (int i = 0; i < bill.lines.size(); ++i) {
        const SaleLine& l = bill.lines[i];
        if (!isLine(l))
            continue;
        const QString code = l.item.trimmed();
        // Figures that are no number would pass the comparisons below.
        if (!std::isfinite(l.qty) || !std::isfinite(l.rate)) {
            info(std::isfinite(l.qty) ? QStringLiteral("Rate of item '") + code
                                            + QStringLiteral("' must be a number not below zero")
                                      : posting::quantityRefusal(code, l.qty, -1, false));
            return problem(problemOut, SaveProblem::Grid, i, std::isfinite(l.qty) ? QStringLiteral("rate")
                                                                                   : QStringLiteral("qty"));
        }
        // More decimals than the setting allows is refused, never stored beside a rounded amount.
        if (const QString m = posting::quantityRefusal(code, l.qty, posting::quantityDecimals(), false); !m.isEmpty()) {
            info(m);
            return problem(problemOut, SaveProblem::Grid, i, QStringLiteral("qty"), l.item, l.batch);
        }
        // A negative quantity, rate or amount would turn a sale into a receipt.
        if (l.qty < 0 || l.rate < 0 || !ui::rangeRefusal(l.discp, ui::kPerCent).isEmpty()) {
            info(QStringLiteral("Item '") + code
                     + QStringLiteral("': quantity and rate cannot be negative and the discount must lie between 0 and 100"));
            // The cursor goes to the figure refused: the quantity, the rate or the discount.
            const QString column = l.qty < 0    ? QStringLiteral("qty")
                                   : l.rate < 0 ? QStringLiteral("rate")
                                                : QStringLiteral("discount");
            return problem(problemOut, SaveProblem::Grid, i, column, l.item, l.batch);
        }
        // The batch and expiry rules below are for goods going out. A return is held to its sale
        // bill by checkQuantities instead, so expired goods can be taken back.
        if (bill.isReturn())
            continue;
        if (l.isBatch && l.batch.trimmed().isEmpty()) {
            info(QStringLiteral("Item '") + code + QStringLiteral("' requires Batch No"));
            return problem(problemOut, SaveProblem::Grid, i, QStringLiteral("batch"), l.item, l.batch);
        }
        // An item kept by batch but without an expiry gets the zero date, which lies before the
        // bill date, and is refused; an item without batch or expiry passes. Goods expiring on the
        // day of the bill may still be sold.
        const QDateTime expiry = l.expiry.isValid() ? l.expiry : vb::zeroDateTime();
        if ((l.expiry.isValid() || l.isBatch) && expiry.date() < bill.date.date()) {
            info(QStringLiteral("Expiry date of item '") + code
                 + QStringLiteral("' must be greater than or equals to specified date"));
            return problem(problemOut, SaveProblem::Grid, i, QStringLiteral("expiry"), l.item, l.batch);
        }
    }
    const QList<Need> list = needs(bill);
    QString message;
    if (!bill.isReturn()) {
        const int bad = checkQuantities(c, bill, list, &message);
        if (bad >= 0) {
            info(message);
            return problem(problemOut, SaveProblem::Grid, list[bad].firstLine, QStringLiteral("qty"), list[bad].item,
                           list[bad].batch);
        }
    }
    if (!first::checkStoreGroupChosen(true))
        return false;
    if (bill.isReturn()) {
        const int bad = checkQuantities(c, bill, list, &message);
        if (bad >= 0) {
            info(message);
            return problem(problemOut, SaveProblem::Grid, list[bad].firstLine, QStringLiteral("qty"), list[bad].item,
                           list[bad].batch);
        }
    }

    // The number is given to the bill inside the transaction, so the one it came with is kept to
    // be put back when the save fails. Left in place, an unsaved bill would look numbered.
    const QString oldNo = bill.billNo;
    try {
        const bool saved = posting::runSave(c, [&]() -> bool {
        // Should runSave run this body again, the new run starts from the number the bill came
        // with, not from one drawn in a run that was rolled back.
        bill.billNo = oldNo;
        db::Transaction tx(c);
        // Any failure below rolls the whole save back, so its statements
        // need no savepoints of their own.
        db::StatementFenceOff unfenced(c);
        // A return is checked against what its sale bills sold, which no
        // other rule holds: every counter taking an item back waits here for
        // the others, so the check below sees the returns as they are at
        // commit. A sale's stock is held by the stock-line writer, which
        // locks the same items once the lines are written.
        // The stock locks first, before the number (posting/saverun.h).
        {
            QStringList items;
            for (const Need& n : list)
                items << n.item;
            posting::lockSaveStocks(c, gStoreGroup, items);
        }
        // A bill saved once keeps its number: a second save of it (a repeated
        // command) is refused rather than made into a second bill.
        if (!oldNo.trimmed().isEmpty()
            && c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ? and tc = ?"),
                        {oldNo.trimmed(), bill.tc})
                       .toLongLong()
                   > 0) {
            // Rolled back before the message is shown, so no locks are held while the box waits
            // for the clerk. The refusals below keep the same order.
            tx.rollback();
            info(QStringLiteral("Bill ") + oldNo.trimmed() + QStringLiteral(" is already saved; it is not saved again"));
            return false;
        }
        // Another counter may have saved a return of the same sale since the first check. With 6
        // left and two counters each returning 4, both pass the first check, but the second to get
        // the locks finds 2 left here and is refused.
        if (bill.isReturn() && checkQuantities(c, bill, list, &message) >= 0) {
            tx.rollback();
            info(message);
            return problem(problemOut, SaveProblem::Grid);
        }
        // The number is drawn on the transaction's own connection and after the locks. Sales and
        // returns ask with different prefixes, CS and CR.
        bill.billNo = first::getNextStoreBillNo(bill.isReturn() ? QStringLiteral("CR") : QStringLiteral("CS"), bill.tc,
                                                gStoreGroup, &c);
        if (bill.billNo.trimmed().isEmpty()) {
            tx.rollback();
            info(QStringLiteral("Transaction No cannot be left blank"), ui::MsgIcon::None);
            bill.billNo = oldNo;
            return false;
        }
        // The check is given a copy, so the number on the bill stays as drawn whatever the call
        // does with its argument.
        QString probe = bill.billNo;
        if (!common::isValueAbsent(QStringLiteral("S"), probe, QStringLiteral("BILLNO"), QStringLiteral("StoreBill"), {},
                                   &c)) {
            tx.rollback();
            info(QStringLiteral("New Sno generated ") + bill.billNo
                 + QStringLiteral(" already eist in the Table. Please consult your system administrator. Please try "
                                  "changing the series"));
            bill.billNo = oldNo;
            return false;
        }
        // Set before the header is written, which stores it; the lines of the year-wise voucher
        // take it from here too.
        bill.user = gUserName;
        insertHeader(c, bill);
        ItemLines lines;
        for (const SaleLine& l : bill.lines)
            if (isLine(l))
                lines << toItemtr(bill, l);
        QString tc = bill.tc;
        vqCOMMON::postItemVoucher(lines, tc, &c);
        // The voucher is built from the bill number and type alone, so header and item lines are
        // written first, on the same connection.
        posting::postStoreBillVoucher(c, bill.billNo, bill.tc);
        if (copiesToYearTables()) {
            VoucherLines v = posting::storeBillVoucher(c, bill.billNo, bill.tc);
            // An empty result from saveVoucher counts as failure. The throw leaves the transaction
            // uncommitted, so stock, header and accounts are undone together with the voucher.
            for (voucher& l : v)
                l.UserName = bill.user;
            if (vqCOMMON::saveVoucher(1, bill.billNo, v, {}, QStringLiteral("CLIENT"), false, gUserName, false, 0,
                                      false, &c)
                    .isEmpty())
                throw vb::Error(1122, QStringLiteral("Error in Voucher Posting "), QStringLiteral("cashsale::saveBill"));
        }
        tx.commit();
        return true;
        });
        if (!saved)
            return false;
    } catch (const posting::StockRefused& e) {
        // A rule of the stock writer: its own words are the message; the
        // cursor goes to the quantity of the line it names.
        info(e.description());
        bill.billNo = oldNo;
        // The stock writer names an item and batch and not a grid row, so the line stays -1 and
        // the caller has to find the row by these two.
        return problem(problemOut, SaveProblem::Grid, -1, QStringLiteral("qty"), e.place().item, e.place().batch);
    } catch (const posting::SaveLostToOtherDesks& e) {
        info(e.description());
        bill.billNo = oldNo;
        return false;
    } catch (const vb::Error& e) {
        common::writeErrorLog(nullptr, 1, QStringLiteral("inside save StoreBill: ") + e.description(), false);
        info(QStringLiteral("Error inside saving bill ") + e.description() + QLatin1Char(' ')
                 + QString::number(e.number()),
             ui::MsgIcon::None);
        bill.billNo = oldNo;
        return false;
    }
    return true;
}

// Fills bill from the stored rows and returns false when there is no such number of that type. The
// totals are taken as stored, not worked out again, so a reprint shows what was saved.
bool loadBill(const QString& billNo, const QString& tc, SaleBill& bill, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    db::Recordset h = c.openRecordset(QStringLiteral("select * from StoreBill where billno = ? and tc = ?"),
                                      db::CursorType::Static, db::LockType::ReadOnly, {billNo.trimmed(), tc});
    if (h.eof())
        return false;
    auto s = [&](const char* f) { return common::toText(h.value(QString::fromLatin1(f))).trimmed(); };
    auto d = [&](const char* f) { return common::toDouble(h.value(QString::fromLatin1(f))); };
    // Emptied only after the header was found: a failed lookup leaves the caller's bill untouched,
    // and a successful one keeps no lines or patient of the bill shown before.
    bill = SaleBill{};
    bill.tc = tc;
    bill.billNo = s("billno");
    bill.ledger = s("acode");
    bill.ledgerName = s("name");
    bill.saleAc = s("saleac");
    bill.refNo = s("RefNo");
    bill.patNo = s("patno");
    bill.pcode = s("Pcode");
    bill.patName = s("partyname");
    bill.taxHead = s("taxhead");
    bill.form = s("Form");
    bill.narration = common::toText(h.value(QStringLiteral("billdesc")));
    // A bill stored without a type is read as type C.
    bill.billType = s("BILLTYPE").isEmpty() ? QStringLiteral("C") : s("BILLTYPE");
    bill.user = s("username");
    bill.date = h.value(QStringLiteral("StoreDate")).toDateTime();
    bill.taxPerc = d("staxp");
    bill.gross = d("BillGrossAmt");
    bill.discount = d("BillDiscount");
    bill.amount = d("amt");
    bill.taxAmt = d("staxamt");
    bill.roundOff = d("Roundup");
    bill.net = d("ramt");
    bill.cancelled = d("billcancel") == 1;
    db::Recordset p = c.openRecordset(QStringLiteral("select age, sex from patient where code = ?"),
                                      db::CursorType::Static, db::LockType::ReadOnly, {bill.pcode});
    // A missing patient row is no error: the bill still loads, with the name kept in its own
    // header, and patientFound tells whether age and sex were read.
    if (!p.eof()) {
        bill.patientFound = true;
        bill.patientAge = common::toDouble(p.value(0));
        bill.patientSex = common::toText(p.value(1)).trimmed();
    }
    // The left join keeps a line whose item is no longer in the item master; it then comes back
    // with an empty description.
    db::Recordset r = c.openRecordset(
        QStringLiteral("select t.*, m.name as itemname, m.IsBatch as itembatch from StoreBillTr t left join MediMast m "
                       "on m.code = t.icode where t.billno = ? and t.tc = ? order by t.sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {bill.billNo, tc});
    for (; !r.eof(); r.moveNext()) {
        SaleLine l;
        l.item = common::toText(r.value(QStringLiteral("icode"))).trimmed();
        l.desc = common::toText(r.value(QStringLiteral("itemname"))).trimmed();
        l.batch = common::toText(r.value(QStringLiteral("codefld1"))).trimmed();
        const QDateTime e = r.value(QStringLiteral("expdt")).toDateTime();
        // An expiry on or before 1 January 1980 is read as none, which covers the zero date that
        // toItemtr gives a line without one.
        l.expiry = e.isValid() && e.date() > QDate(1980, 1, 1) ? e : QDateTime();
        l.isBatch = common::toDouble(r.value(QStringLiteral("itembatch"))) > 0;
        l.qty = common::toDouble(r.value(QStringLiteral("qty")));
        l.packets = common::toDouble(r.value(QStringLiteral("qty2")));
        l.qtyPerPack = common::toDouble(r.value(QStringLiteral("QtyPerPack")));
        l.rate = common::toDouble(r.value(QStringLiteral("rate")));
        l.discp = common::toDouble(r.value(QStringLiteral("Discp")));
        l.amt = common::toDouble(r.value(QStringLiteral("amt")));
        l.taxp = common::toDouble(r.value(QStringLiteral("TaxP")));
        l.amtAfterTax = common::toDouble(r.value(QStringLiteral("amtaftertax")));
        l.saleBillNo = common::toText(r.value(QStringLiteral("salebillno"))).trimmed();
        bill.lines << l;
    }
    return true;
}

// Cancelled bills are in the list as well, since the query does not look at billcancel.
QStringList billNumbers(const QString& tc, const QString& store, db::Connection* conn)
{
    db::Recordset r = connectionOr(conn).openRecordset(
        QStringLiteral("select billno from StoreBill where tc = ? and gcode = ? order by billno"), db::CursorType::Static,
        db::LockType::ReadOnly, {tc, store});
    QStringList out;
    for (; !r.eof(); r.moveNext())
        out << common::toText(r.value(0)).trimmed();
    return out;
}

// Lists the sale lines of one patient with the quantity still open in balQty. It reads the sales
// first, then takes the earlier returns off them. Lines already returned in full stay in the list
// with a balance of 0, so the caller must look at balQty.
QList<SaleLine> returnableLines(const QString& pcode, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    QList<SaleLine> out;
    db::Recordset r = c.openRecordset(
        QStringLiteral("select t.billno, t.icode, t.codefld1, t.expdt, t.qty, t.rate, t.Discp, t.amt, t.TaxP, m.name "
                       "from StoreBillTr t join StoreBill b on b.billno = t.billno and b.tc = t.tc left join MediMast m "
                       "on m.code = t.icode where b.Pcode = ? and t.tc = 'SA' order by t.billno, t.sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {pcode.trimmed()});
    // Holds the index of the first line of each sale bill, item and batch, the one that earlier
    // returns are taken from.
    QMap<QString, int> first;
    for (; !r.eof(); r.moveNext()) {
        SaleLine l;
        l.saleBillNo = common::toText(r.value(0)).trimmed();
        l.item = common::toText(r.value(1)).trimmed();
        l.batch = common::toText(r.value(2)).trimmed();
        const QDateTime e = r.value(3).toDateTime();
        l.expiry = e.isValid() && e.date() >= QDate(1980, 1, 1) ? e : QDateTime();
        l.qty = common::toDouble(r.value(4));
        l.rate = common::toDouble(r.value(5));
        l.discp = common::toDouble(r.value(6));
        l.amt = common::toDouble(r.value(7));
        l.taxp = common::toDouble(r.value(8));
        l.desc = common::toText(r.value(9)).trimmed();
        l.balQty = l.qty;
        const QString k = key(l.saleBillNo, l.item, l.batch);
        if (!first.contains(k))
            first.insert(k, out.size());
        out << l;
    }
    // Earlier returns come off the first line of their sale, item and batch.
    db::Recordset b = c.openRecordset(
        QStringLiteral("select t.salebillno, t.icode, t.codefld1, t.qty from StoreBillTr t join StoreBill h on "
                       "h.billno = t.billno and h.tc = t.tc where h.Pcode = ? and t.tc = 'SR'"),
        db::CursorType::Static, db::LockType::ReadOnly, {pcode.trimmed()});
    for (; !b.eof(); b.moveNext()) {
        const QString k = key(common::toText(b.value(0)), common::toText(b.value(1)), common::toText(b.value(2)));
        // A sale with two lines of 5 and 3 of the same batch and 2 returned gives balances of 3
        // and 3. A return that matches none of the listed sales is passed over.
        if (first.contains(k))
            out[first.value(k)].balQty -= common::toDouble(b.value(3));
    }
    return out;
}

// Cancels the bill with its voucher and, where the setting asks for it, the year-wise copy, as one
// transaction. An early return or an error leaves it uncommitted, so nothing is half cancelled.
// Errors go to the log without a message here; the caller learns of them only by the false.
bool cancelBill(const QString& billNo, const QString& tc, const QString& reason, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    try {
        db::Transaction tx(c);
        // The date is read before the cancellation, since deleteVoucher needs it to remove the
        // year-wise copy.
        const QDateTime date =
            c.scalar(QStringLiteral("select StoreDate from StoreBill where billno = ? and tc = ?"), {billNo, tc})
                .toDateTime();
        // The sale's voucher in accounts goes with it.
        if (!first::cancelSaleReceipt(billNo, tc, reason, false, &c))
            return false;
        // So does the copy handed to the year's accounts tables.
        if (copiesToYearTables())
            vqCOMMON::deleteVoucher(billNo, date, false, false, 1, true, &c);
        tx.commit();
    } catch (const vb::Error& e) {
        common::writeErrorLog(nullptr, 1, QStringLiteral("cancel cash sale: ") + e.description(), false);
        return false;
    }
    return true;
}

// Lays the bill out as plain text for a fixed-width font. It takes the figures as they stand in
// bill, so totals must be worked out or loaded before.
QString billText(const SaleBill& bill)
{
    QStringList out;
    out << (bill.isReturn() ? QStringLiteral("CASH SALE RETURN") : QStringLiteral("CASH SALE"));
    out << QStringLiteral("Bill No: %1   Date: %2").arg(bill.billNo, bill.date.toString(QStringLiteral("dd/MMM/yyyy")));
    out << QStringLiteral("Patient: %1 %2   Reg No: %3").arg(bill.pcode, bill.patName, bill.patNo);
    if (bill.cancelled)
        out << QStringLiteral("This bill is canceled");
    // Negative widths align to the left, positive ones to the right. The widths are those of the
    // rows below and have to be changed in both places; the description is cut to its 24
    // characters so that the figures stay in their columns.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(QStringLiteral("Code"), -10)
               .arg(QStringLiteral("Description"), -24)
               .arg(QStringLiteral("Batch"), -10)
               .arg(QStringLiteral("Qty"), 8)
               .arg(QStringLiteral("Rate"), 10)
               .arg(QStringLiteral("Amount"), 12);
    for (const SaleLine& l : bill.lines)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(l.item, -10)
                   .arg(l.desc.left(24), -24)
                   .arg(l.batch, -10)
                   .arg(plain(l.qty), 8)
                   .arg(common::formatAmount(l.rate), 10)
                   .arg(common::formatAmount(l.amt), 12);
    out << QStringLiteral("Gross: %1  Discount: %2  Tax: %3  Round off: %4")
               .arg(common::formatAmount(bill.gross), common::formatAmount(bill.discount),
                    common::formatAmount(bill.taxAmt), common::formatAmount(bill.roundOff));
    out << QStringLiteral("Net Amount: %1").arg(common::formatAmount(bill.net));
    return out.join(QLatin1Char('\n'));
}

} // namespace cashsale
