#include "documents/purchasereturn/purchasereturn.h"

#include "posting/stockwriter.h"
#include "posting/approval/cancellation.h"
#include "posting/approval/posting.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "documents/grn/grndocument.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "platform/db/Recordset.h"
#include "posting/billbase.h"
#include "posting/saverun.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/storenumbers.h"
#include "posting/vouchers.h"

#include <QStringList>
#include <algorithm>

namespace purchasereturn {

namespace {

const QString kTc = QStringLiteral("PR");

// The lock a typed number is taken under; the posted purchase window takes
// the same, so the two never write one number at once.
void lockNumber(db::Connection& c, const QString& billNo)
{
    common::lockNumberSeries(QStringLiteral("purchase|") + billNo.trimmed().toUpper(), &c);
}

bool returnExists(db::Connection& c, const QString& billNo)
{
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ? and tc = ?"),
                                     {billNo, kTc}))
           > 0;
}

// The kept cash voucher code of a return, when every entry under it is
// this return's own; empty otherwise.
QString ownCashCode(db::Connection& c, const QString& billNo)
{
    const QString code = common::toText(c.scalar(
                                            QStringLiteral("select vcodecash from StoreBill where billno = ? and tc = ?"),
                                            {billNo, kTc}))
                             .trimmed();
    if (code.isEmpty())
        return QString();
    const bool foreign =
        c.scalar(QStringLiteral("select count(*) from accounts where vcode = ? and billno <> ?"), {code, billNo})
            .toLongLong()
        > 0;
    return foreign ? QString() : code;
}

// The lines as the goods receipts' stock check takes them.
grn::GrnDocument stockView(const billing::BillDoc& d)
{
    grn::GrnDocument g;
    g.h.billno = d.billno;
    g.h.tc = kTc;
    g.h.storeDate = d.date;
    for (const itemtr& l : d.lines) {
        if (l.Icode.trimmed().isEmpty())
            continue;
        grn::GrnLine gl;
        gl.code = l.Icode.trimmed();
        gl.batch = l.codefld1.trimmed();
        gl.qty = l.QTY;
        g.lines << gl;
    }
    return g;
}

} // namespace

QString nextReturnNumber(db::Connection* conn)
{
    return first::getNextGrnDocNo(kTc, kTc, gStoreGroup, conn).trimmed();
}

billing::SaveResult savePurchaseReturn(billing::BillDoc& doc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    doc.tc = kTc;
    doc.storeTables = true;
    const QString kept = doc.billno;
    // Never a blank number: the clerk is asked for one.
    if (doc.billno.trimmed().isEmpty())
        return billing::SaveResult::NumberTaken;
    QStringList items;
    for (const itemtr& l : doc.lines)
        if (!l.Icode.trimmed().isEmpty())
            items << l.Icode.trimmed();
    const billing::BillDoc asTyped = doc;
    try {
        return posting::runSave(c, [&]() -> billing::SaveResult {
        doc = asTyped;
        db::Transaction tx(c);
        // The stock locks first, before the number (posting/saverun.h).
        QList<posting::HeldDocument> held;
        if (!doc.isNew)
            held << posting::HeldDocument{doc.billno.trimmed(), kTc};
        posting::lockSaveStocks(c, gStoreGroup, items, held);
        // A number shown from the series takes the series lock before the
        // number's, as every drawing desk does, so none waits on the other's
        // order; one another desk saved meanwhile gives way to the next free
        // number of the series, drawn under that lock.
        if (doc.isNew && doc.numberFromSeries)
            nextReturnNumber(&c);
        for (;;) {
            lockNumber(c, doc.billno);
            if (!doc.isNew || !returnExists(c, doc.billno.trimmed()))
                break;
            const QString next = doc.numberFromSeries ? nextReturnNumber(&c) : QString();
            if (next.isEmpty() || next.compare(doc.billno.trimmed(), Qt::CaseInsensitive) == 0) {
                doc.billno = kept;
                return billing::SaveResult::NumberTaken;
            }
            doc.billno = next;
        }
        // Two returns of the same items wait for each other here, so the
        // check sees the stock as the other one left it.
        first::lockItemsStock(gStoreGroup, items, &c);
        if (auto f = grn::checkReturnStock(stockView(doc), &c)) {
            // Named by its line of the document, counting the lines with an item as the check does.
            int line = -1;
            for (int i = 0, n = -1; i < doc.lines.size() && line < 0; ++i)
                if (!doc.lines.at(i).Icode.trimmed().isEmpty() && ++n == f->line)
                    line = i;
            const itemtr none;
            const itemtr& l = line >= 0 ? doc.lines.at(line) : none;
            throw posting::StockRefused(f->message, line, l.Icode, l.codefld1);
        }
        // A batch goes back with the expiry it came in with.
        for (itemtr& l : doc.lines) {
            if (l.Icode.trimmed().isEmpty() || l.codefld1.trimmed().isEmpty())
                continue;
            if (l.ExpiryDt.isValid() && l.ExpiryDt.date() > QDate(1900, 1, 1))
                continue;
            const QDateTime e = posting::receivedExpiry(c, gStoreGroup, l.Icode, l.codefld1);
            if (e.isValid())
                l.ExpiryDt = e;
        }
        if (billing::writeBill(doc, &c) != billing::SaveResult::Saved)
            throw vb::Error(vb::err::DbFailure, QStringLiteral("The number ") + doc.billno + QStringLiteral(" is in use"),
                            QStringLiteral("purchasereturn"));
        // Each item and batch goes back only to a supplier that brought it.
        posting::holdSupplierReturn(c, doc.billno);
        tx.commit();
        return billing::SaveResult::Saved;
        });
    } catch (...) {
        doc.billno = kept;
        throw;
    }
}

bool readPurchaseReturn(const QString& billNo, billing::BillDoc& doc, db::Connection* conn)
{
    doc.storeTables = true;
    return billing::readBill(billNo, kTc, doc, conn);
}

bool deletePurchaseReturn(const QString& billNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    try {
        return posting::runSave(c, [&]() -> bool {
        db::Transaction tx(c);
        // The stock locks of what the return holds first, then its number.
        posting::lockSaveStocks(c, gStoreGroup, {}, {posting::HeldDocument{billNo.trimmed(), kTc}});
        lockNumber(c, billNo);
        const QString cash = ownCashCode(c, billNo);
        if (!cash.isEmpty()
            && !common::deleteVoucher(cash, QString(), QString(), QStringLiteral("CLIENT"), QStringLiteral("code"),
                                      QStringLiteral("Balance"), &c))
            return false;
        // The return's own voucher (its number and code), lines, heads and header.
        if (!first::deleteStoreBill(billNo, kTc, QString(), &c))
            return false;
        tx.commit();
        return true;
        });
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(posting::isSaveLost(e) ? e.description()
                                                    : QStringLiteral("Error in DELETING BILL ENTRIES")
                                                          + QString::number(e.number()) + QStringLiteral("  ")
                                                          + e.description(),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
}

bool renumberPurchaseReturn(const QString& oldNo, const QString& newNo, QString& message, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString from = oldNo.trimmed();
    const QString to = newNo.trimmed();
    if (to.isEmpty()) {
        message = QStringLiteral("Please enter Billno ");
        return false;
    }
    return posting::runSave(c, [&]() -> bool {
    db::Transaction tx(c);
    // The stock locks of what the return holds first (posting/saverun.h),
    // then both numbers in one order whatever the direction, so two
    // renumberings never deadlock.
    posting::lockSaveStocks(c, QString(), {}, {posting::HeldDocument{from, kTc}});
    for (const QString& n : from.toUpper() < to.toUpper() ? QStringList{from, to} : QStringList{to, from})
        lockNumber(c, n);
    if (!returnExists(c, from)) {
        message = QStringLiteral("Transaction No ") + from + QStringLiteral(" is not in the table");
        return false;
    }
    const QVariant store = c.scalar(QStringLiteral("select gcode from StoreBill where billno = ? and tc = ?"), {from, kTc});
    if (common::toText(store).trimmed().compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) != 0) {
        message = QStringLiteral("Store Group mismatch");
        return false;
    }
    if (returnExists(c, to)) {
        message = QStringLiteral("Sorry this number already exists");
        return false;
    }
    const QString cash = ownCashCode(c, from);
    grn::renumberPostedBill(c, from, to, kTc);
    if (!cash.isEmpty())
        c.execute(QStringLiteral("update accounts set billno = ?, refno = ? where vcode = ? and billno = ?"),
                  {to, to, cash, from});
    tx.commit();
    return true;
    });
}

namespace {

// Received less returned per order, item and batch of the login store.
db::Recordset receivedRows(db::Connection& c, const QString& condition, const QVariantList& binds)
{
    return posting::query(
        c,
        QStringLiteral("select orderno, icode, codefld1, sum(case when tc = 'PU' then qty else -qty end) as q, "
                       "max(case when tc = 'PU' then rate else 0 end) as r from StoreBillTr where tc in ('PU', 'PR') "
                       "and gcode = ? and ")
            + condition + QStringLiteral(" group by orderno, icode, codefld1 order by orderno, icode, codefld1"),
        QVariantList{gStoreGroup} + binds);
}

} // namespace

QList<billing::Bills::PendOrder> receivedOrderLines(const QString& orderNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QList<billing::Bills::PendOrder> out;
    db::Recordset rs = receivedRows(c, QStringLiteral("orderno = ?"), {orderNo.trimmed()});
    for (; !rs.eof(); rs.moveNext()) {
        billing::Bills::PendOrder p;
        p.ORDERNO = common::toText(rs.value(0)).trimmed();
        p.Icode = common::toText(rs.value(1)).trimmed();
        p.codefld1 = common::toText(rs.value(2)).trimmed();
        p.QTY = common::toDouble(rs.value(3));
        p.Rate = common::toDouble(rs.value(4));
        if (posting::toMinorUnits(p.QTY, 6) > 0)
            out << p;
    }
    return out;
}

QList<billing::PendingOrderLine> receivedPartyOrders(const QString& acode, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QList<billing::PendingOrderLine> out;
    db::Recordset rs = receivedRows(
        c, QStringLiteral("orderno in (select billno from orderm where tc = 'PE' and ri = 'O' and acode = ?)"),
        {acode.trimmed()});
    for (; !rs.eof(); rs.moveNext()) {
        const QString order = common::toText(rs.value(0)).trimmed();
        const QString item = common::toText(rs.value(1)).trimmed();
        if (out.isEmpty() || out.last().orderNo != order || out.last().icode != item) {
            billing::PendingOrderLine l;
            l.orderNo = order;
            l.icode = item;
            l.iname = common::getFieldByCode(item, QStringLiteral("MediMast")).trimmed();
            out << l;
        }
        billing::PendingOrderLine& l = out.last();
        const double q = common::toDouble(rs.value(3));
        if (q > 0)
            l.ordered += q;
        else
            l.billed -= q;
        l.rate = std::max(l.rate, common::toDouble(rs.value(4)));
    }
    return out;
}

} // namespace purchasereturn
