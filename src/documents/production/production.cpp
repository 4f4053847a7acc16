#include "documents/production/production.h"

#include "billing/billwriter.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "common/text.h"
#include "common/vouchercode.h"
#include "documents/production/productioncost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/approval/cancellation.h"
#include "posting/saverun.h"
#include "posting/vouchers.h"

namespace production {

namespace {

QString normalKind(const QString& tc)
{
    return tc.trimmed().toUpper();
}

// The lock every taker of a kind's numbers holds while it tests and writes
// one, the same the bill writer takes for the kind; a deletion takes it too.
QString kindLock(const QString& tc)
{
    return QStringLiteral("BILL") + normalKind(tc);
}

void lockKind(db::Connection& c, const QString& tc)
{
    common::lockNumberSeries(kindLock(tc), &c);
}

} // namespace

bool isProductionKind(const QString& tc)
{
    const QString t = normalKind(tc);
    return t == QLatin1String("FI") || t == QLatin1String("FR") || t == QLatin1String("IA")
           || t == QLatin1String("JR");
}

QString productionRi(const QString& tc)
{
    return isProductionKind(tc) ? billing::billRi(tc) : QString();
}

QString nextProductionNumber(const QString& tc, const QString& series, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QString sql = QStringLiteral("select max(billno) from StoreBill where tc = ?");
    QVariantList binds{normalKind(tc)};
    if (!series.trimmed().isEmpty()) {
        sql += QStringLiteral(" and billno like ? escape '!'");
        QString prefix = series.trimmed();
        prefix.replace(QLatin1Char('!'), QStringLiteral("!!"))
            .replace(QLatin1Char('%'), QStringLiteral("!%"))
            .replace(QLatin1Char('_'), QStringLiteral("!_"));
        binds << prefix + QLatin1Char('%');
    }
    const QString last = common::toText(c.scalar(sql, binds)).trimmed();
    if (last.isEmpty())
        return QString();
    // Another kind numbering in the same series may hold the next one.
    QString next = common::incrementCode(last);
    for (int guard = 0; guard < 1000
                        && c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"), {next}).toLongLong() > 0;
         ++guard)
        next = common::incrementCode(next);
    return next;
}

VoucherLines jobWorkVoucher(const billing::BillDoc& doc, const QString& vcode)
{
    VoucherLines out;
    const QString vdate = doc.date.toString(QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");
    auto line = [&](const QString& acode, const QString& drcr, double amt, const QString& desc, const QString& contra) {
        voucher v;
        v.acode = acode.trimmed();
        v.billno = doc.billno;
        v.vdate = vdate;
        v.active = QStringLiteral("Y");
        v.amt = amt;
        v.drcr = drcr;
        v.desc = desc;
        v.CACODE = contra.trimmed();
        v.tc = normalKind(doc.tc);
        v.vcode = vcode;
        out << v;
    };
    line(doc.acode, QStringLiteral("C"), doc.ramt, doc.narration, doc.saleac);
    out.last().grp = QString();
    line(doc.saleac, QStringLiteral("D"), doc.amt, doc.billno + QStringLiteral("  ") + doc.narration, doc.acode);
    for (const billing::BillHeadRow& h : doc.heads) {
        if (h.typ != QLatin1String("N") || h.vcode.trimmed().isEmpty())
            continue;
        if (h.drcr != QLatin1String("D") && h.drcr != QLatin1String("C"))
            continue;
        const double v = h.amount;
        const QString other = h.drcr == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
        const QString side = v > 0 ? h.drcr : other;
        line(h.vcode, side, qAbs(v), doc.billno,
             side == QLatin1String("C") ? doc.saleac : doc.acode);
    }
    return out;
}

SaveOutcome saveProduction(billing::BillDoc& doc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    doc.tc = normalKind(doc.tc);
    if (!isProductionKind(doc.tc))
        throw common::Refusal(QStringLiteral("Not a production document: ") + doc.tc);
    if (doc.billno.trimmed().isEmpty())
        throw common::Refusal(QStringLiteral("Cannot leave the Bill No. field blank"), QStringLiteral("bno"));
    // The stock moves in the login store; without one nothing can be held.
    if (gStoreGroup.trimmed().isEmpty())
        throw common::Refusal(QStringLiteral("Please first choose Store Group while Login..."));
    doc.storeTables = true;
    doc.numberFromSeries = false;
    const QString ri = productionRi(doc.tc);
    for (itemtr& l : doc.lines) {
        l.ri = ri;
        if (ri == QLatin1String("I"))
            l.sitem = l.Icode;
    }
    const billing::BillDoc sent = doc;
    return posting::runSave(c, [&] {
    doc = sent;
    db::Transaction tx(c);
    // The stock locks first, before the number (posting/saverun.h).
    {
        QStringList items;
        for (const itemtr& l : doc.lines)
            items << l.Icode;
        QList<posting::HeldDocument> held;
        if (!doc.isNew)
            held << posting::HeldDocument{doc.billno.trimmed(), doc.tc};
        posting::lockSaveStocks(c, gStoreGroup, items, held);
    }
    lockKind(c, doc.tc);
    if (!doc.isNew) {
        // An edit stays in the store the document moved its stock in.
        const QString store = productionStore(doc.billno, doc.tc, &c);
        if (!store.isEmpty() && store.compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) != 0)
            throw common::Refusal(QStringLiteral("Store Group mismatch"));
    }
    // The store's documents share one number space (the header's key), and
    // other kinds may number in the same series: the number's own lock.
    if (doc.isNew)
        common::lockDocumentNumber(doc.billno, &c);
    if (doc.isNew
        && c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"), {doc.billno.trimmed()})
                   .toLongLong()
               > 0)
        return SaveOutcome::NumberTaken;
    // A receipt from factory: its batches take their expiry and cost from what went into them.
    if (doc.tc == QLatin1String("FR"))
        costProducedLines(doc, c);
    if (billing::writeBill(doc, &c) != billing::SaveResult::Saved)
        return SaveOutcome::NumberTaken;
    if (doc.tc == QLatin1String("JR")) {
        const QString vcode = cmnform::getVoucherCode(doc.tc, doc.billno, doc.date, &c);
        VoucherLines lines = jobWorkVoucher(doc, vcode);
        common::saveVouchers(lines, {}, doc.billno, doc.tc, QStringLiteral("CLIENT"), &c);
    }
    tx.commit();
    return SaveOutcome::Saved;
    });
}

bool readProduction(const QString& billNo, const QString& tc, billing::BillDoc& doc, db::Connection* conn)
{
    doc.storeTables = true;
    return billing::readBill(billNo, normalKind(tc), doc, conn);
}

QString productionStore(const QString& billNo, const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    return common::toText(c.scalar(QStringLiteral("select gcode from StoreBill where billno = ? and tc = ?"),
                                   {billNo.trimmed(), normalKind(tc)}))
        .trimmed();
}

bool deleteProduction(const QString& billNo, const QString& tc, db::Connection* conn)
{
    // The kind's lock after the stock locks, as its saves take them; the
    // deletion's transaction is its own, so one lost to another desk runs
    // again.
    return first::deleteStoreBill(billNo.trimmed(), normalKind(tc), QString(), &common::connectionOr(conn),
                                  kindLock(tc));
}

} // namespace production
