#include "posting/stockwriter.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/VbError.h"
#include "posting/signs.h"
#include "posting/siterefusal.h"
#include "posting/stockguard.h"

#include <optional>

#include <QHash>
#include <QSet>

namespace posting {

namespace {

struct ItemInfo {
    QString igrp;
    QString unit;
};

// Group and unit of every item of the lines, in one read, which also tells
// the stock guard which of them keep their stock by batch.
QHash<QString, ItemInfo> readItems(db::Connection& c, const ItemLines& lines, BatchWiseItems& batchWise)
{
    QSet<QString> seen;
    QVariantList codes;
    for (const itemtr& l : lines) {
        const QString key = l.Icode.trimmed().toUpper();
        if (!seen.contains(key)) {
            seen.insert(key);
            codes << l.Icode;
        }
    }
    QHash<QString, ItemInfo> out;
    if (codes.isEmpty())
        return out;
    db::Recordset rs = query(
        c, QStringLiteral("select code, igrp, unit, isbatch from MediMast where ")
               + equalsAny(QStringLiteral("code"), int(codes.size())),
        codes);
    for (const QString& key : seen)
        batchWise.insert(key, false);
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = common::toText(rs.value(0)).trimmed().toUpper();
        if (!out.contains(key))
            out.insert(key, ItemInfo{common::toText(rs.value(1)), common::toText(rs.value(2))});
        if (common::toDouble(rs.value(3)) > 0)
            batchWise.insert(key, true);
    }
    return out;
}

// Texts a document leaves unset are written blank, never NULL, so lookups
// that compare with '' find the line on every engine.
Row ledgerRow(const itemtr& l, const QString& tc, int sno, const ItemInfo& item)
{
    Row r;
    r.addText(QStringLiteral("icode"), l.Icode);
    r.addText(QStringLiteral("gcode"), l.gcode.trimmed().isEmpty() ? gStoreGroup : l.gcode);
    r.addText(QStringLiteral("IndentCode"), l.IndentNo);
    r.addText(QStringLiteral("BILLNO"), l.billno);
    r.addText(QStringLiteral("acode"), l.acode);
    r.add(QStringLiteral("storeDate"), l.idate);
    r.addText(QStringLiteral("descr"), l.desc);
    r.add(QStringLiteral("rate"), l.Rate);
    r.add(QStringLiteral("qty"), l.QTY);
    r.add(QStringLiteral("qty2"), l.qty2);
    r.add(QStringLiteral("qty3"), l.qty3);
    r.add(QStringLiteral("QtyPerPack"), l.QtyPerPack);
    r.addText(QStringLiteral("TypePack"), l.TYPEPACK);
    r.add(QStringLiteral("amt"), l.amt);
    r.add(QStringLiteral("disc"), l.disc);
    r.addText(QStringLiteral("RI"), l.ri);
    r.add(QStringLiteral("discp"), l.Discp);
    r.add(QStringLiteral("addp"), l.addp);
    r.addText(QStringLiteral("tc"), tc);
    r.addText(QStringLiteral("saleac"), l.saleac);
    r.add(QStringLiteral("TAXP"), l.TaxP);
    r.add(QStringLiteral("mrp"), l.MRP);
    r.add(QStringLiteral("amtaftertax"), l.amtaftertax);
    r.addText(QStringLiteral("Salebillno"), l.salebillno);
    r.addText(QStringLiteral("codefld1"), l.codefld1);
    r.addText(QStringLiteral("narr"), l.narr);
    r.addText(QStringLiteral("Cancel"), l.cancitem);
    r.addClipped(QStringLiteral("Username"), gUserName);
    r.add(QStringLiteral("sno"), sno);
    r.add(QStringLiteral("expdt"), l.ExpiryDt);
    r.addText(QStringLiteral("VQTRID"), l.vqtrid);
    if (!l.vchrType.trimmed().isEmpty())
        r.add(QStringLiteral("vchrtype"), l.vchrType);
    if (l.OrgAmt > 0)
        r.add(QStringLiteral("orgamt"), l.OrgAmt);
    if (l.OrgQty > 0)
        r.add(QStringLiteral("orgqty"), l.OrgQty);
    r.addText(QStringLiteral("igrp"), item.igrp);
    r.addText(QStringLiteral("unit"), item.unit);
    r.addText(QStringLiteral("orderno"), l.ORDERNO);
    if (!l.purcbillno.trimmed().isEmpty())
        r.add(QStringLiteral("purcbillno"), l.purcbillno);
    return r;
}


QString normalCode(const QString& tc)
{
    return tc.trimmed().toUpper();
}

// The rows of the document: the condition and its bound values.
QString documentWhere(const StockDocument& d, QVariantList& binds)
{
    if (!d.itemCode.trimmed().isEmpty()) {
        binds << d.itemCode.trimmed() << d.tc.trimmed();
        QString w = QStringLiteral("icode = ? and tc = ?");
        if (!d.store.trimmed().isEmpty()) {
            w += QStringLiteral(" and gcode = ?");
            binds << d.store.trimmed();
        }
        return w;
    }
    binds << d.billNo.trimmed() << d.tc.trimmed();
    return QStringLiteral("billno = ? and tc = ?");
}

// What the document holds, per stock and day; opening rows of one store
// only that store's.
StockMoves heldMoves(db::Connection& c, const StockDocument& d, BatchWiseItems& batchWise)
{
    StockMoves m = documentMoves(c, d.billNo, d.tc, d.itemCode, &batchWise);
    if (!d.itemCode.trimmed().isEmpty() && !d.store.trimmed().isEmpty()) {
        const QString store = d.store.trimmed().toUpper();
        for (auto it = m.begin(); it != m.end();)
            it = it.key().store == store ? std::next(it) : m.erase(it);
    }
    return m;
}

// What lines add to each stock, per day (the sign of their RI).
StockMoves linesMoves(const ItemLines& lines, const BatchWiseItems& batchWise)
{
    StockMoves out;
    for (const itemtr& l : lines) {
        if (l.cancitem.trimmed().toUpper() == QLatin1String("Y"))
            continue;
        StockKey k;
        k.store = (l.gcode.trimmed().isEmpty() ? gStoreGroup : l.gcode).trimmed().toUpper();
        k.item = l.Icode.trimmed().toUpper();
        const QString batch = l.codefld1.trimmed().toUpper();
        k.batchWise = batchWise.value(k.item) && !batch.isEmpty();
        k.batch = k.batchWise ? batch : QStringLiteral("*");
        const QDate day = l.idate.date().isValid() ? l.idate.date() : QDate(1900, 1, 1);
        out[k][day] += l.QTY * common::riSign(l.ri);
    }
    return out;
}

} // namespace

QString stockRuleException(StockRule rule, const QString& tc)
{
    const QString t = normalCode(tc);
    if (rule == StockRule::UnexpiredIssue && t == QLatin1String("PR"))
        return QStringLiteral("a purchase return sends expired batches back to their supplier");
    return QString();
}

void holdLineRules(db::Connection& c, ItemLines& lines)
{
    requireLineQuantities(lines);
    takeBatchExpiries(c, lines);
}

namespace {

void writeStock(db::Connection& c, StockDocument& d)
{
    if (d.tc.trimmed().isEmpty()
        || (d.change != StockChange::Add && d.billNo.trimmed().isEmpty() && d.itemCode.trimmed().isEmpty()))
        throw StockRefused(QStringLiteral("Billno and Tc not proper in the stock entry. Billno is [") + d.billNo
                           + QStringLiteral("] and tc is [") + d.tc + QStringLiteral("]"));
    const bool adding = d.change == StockChange::Add;
    const bool replacing = (d.change == StockChange::Replace || adding) && !d.lines.isEmpty();
    if (replacing && !d.rows.isEmpty() && d.rows.size() != d.lines.size())
        throw vb::Error(vb::err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                        QStringLiteral("posting.writeStockDocument"));
    if ((d.change == StockChange::Renumber && d.newBillNo.trimmed().isEmpty())
        || (d.change == StockChange::Redate && !d.newDate.isValid()))
        throw StockRefused(QStringLiteral("The new number or date of the stock entry is not proper. Billno is [")
                           + d.billNo + QStringLiteral("] and tc is [") + d.tc + QStringLiteral("]"));
    if (replacing && d.lines.size() > 32767)
        throw vb::Error(vb::err::Overflow, QStringLiteral("Overflow"), QStringLiteral("posting.writeStockDocument"));
    db::Transaction tx(c);
    // Any failure rolls the whole write back: its statements need no
    // savepoints of their own (a round trip each on a server).
    db::StatementFenceOff unfenced(c);
    db::WriterScope writer(c, QString::fromLatin1(db::kStockWriter));
    // A save reads a few items' lines by their indexes: on a freshly loaded
    // ledger (no page marked all-visible) PostgreSQL plans those sums as
    // parallel scans, whose workers cost more to start than the read. Held
    // to the end of the saving transaction.
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("set local max_parallel_workers_per_gather = 0"));
    for (itemtr& l : d.lines)
        if (l.tc.trimmed().isEmpty())
            l.tc = d.tc;
    if (replacing) {
        QList<QDateTime> sent;
        for (const itemtr& l : d.lines)
            sent << l.ExpiryDt;
        holdLineRules(c, d.lines);
        // Rows the caller built carry the batch's own expiry too.
        if (!d.rows.isEmpty())
            for (int i = 0; i < d.lines.size(); ++i)
                if (d.lines.at(i).ExpiryDt != sent.at(i))
                    d.rows[i].set(QStringLiteral("expdt"), d.lines.at(i).ExpiryDt);
    }
    // The lines' items in one read, which also tells the stock rule which of
    // them keep their stock by batch.
    BatchWiseItems batchWise;
    QHash<QString, ItemInfo> items;
    if (replacing)
        items = readItems(c, d.lines, batchWise);
    // What the document held before: the stock it gives up by the change is
    // held to the rule once the new rows are in. Added rows leave the
    // document's others as they are: the change is the lines alone.
    const StockMoves before = adding ? StockMoves{} : heldMoves(c, d, batchWise);
    QVariantList binds;
    const QString where = documentWhere(d, binds);
    // The ledger's triggers move the kept balances row by row as the lines
    // change: every stock the document touches is taken first, in one order,
    // so two desks' saves of shared items wait instead of deadlocking.
    const bool locked = c.engine() == db::Engine::Postgres;
    if (locked) {
        QList<StockKey> touched = before.keys();
        if (replacing)
            touched += linesMoves(d.lines, batchWise).keys();
        lockStocks(c, touched);
    }
    if (d.change == StockChange::Cancel) {
        c.execute(QStringLiteral("update StoreBillTr set orgqty = qty, orgamt = amt") + d.cancelKeep
                      + QStringLiteral(" where ") + where,
                  binds);
        c.execute(QStringLiteral("update StoreBillTr set qty = 0, amt = 0") + d.cancelZero + QStringLiteral(" where ")
                      + where,
                  binds);
    } else if (d.change == StockChange::Renumber) {
        c.execute(QStringLiteral("update StoreBillTr set billno = ? where ") + where, QVariantList{d.newBillNo} + binds);
        d.billNo = d.newBillNo;
    } else if (d.change == StockChange::Redate) {
        c.execute(QStringLiteral("update StoreBillTr set StoreDate = ? where ") + where,
                  QVariantList{c.toBindValue(d.newDate)} + binds);
    } else if (!adding) {
        c.execute(QStringLiteral("delete from StoreBillTr where ") + where, binds);
    }
    if (replacing) {
        std::optional<RowInserter> own;
        RowInserter& inserter = d.inserter ? *d.inserter : own.emplace(c, QStringLiteral("StoreBillTr"));
        QList<Row> rows = d.rows;
        if (rows.isEmpty()) {
            int sno = 0;
            for (const itemtr& l : d.lines) {
                rows << ledgerRow(l, d.tc, ++sno, items.value(l.Icode.trimmed().toUpper()));
                // A loaded line keeps the columns no member above writes.
                inserter.keepInto(rows.last(), l.stored);
            }
        }
        inserter.insertAll(rows);
    }
    const StockMoves after = adding ? linesMoves(d.lines, batchWise) : heldMoves(c, d, batchWise);
    // Lines written but not read back: row security hides them, and the
    // rule would hold nothing of them.
    if (replacing && !adding && c.engine() == db::Engine::Postgres) {
        const StockMoves written = linesMoves(d.lines, batchWise);
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            if (!after.contains(it.key()) && !hidingRowSecurity(c).isEmpty())
                refuseHiddenStock(c, it.key());
    }
    holdStock(c, before, after, locked);
    tx.commit();
}
} // namespace

void writeStockDocument(db::Connection& c, StockDocument& d)
{
    try {
        writeStock(c, d);
    } catch (const common::Refusal&) {
        throw;
    } catch (const vb::Error& e) {
        // Rolled back by now: the catalog can be read to name what refused it.
        const QString words = siteObjectsRefusal(c, e, true);
        if (words.isEmpty())
            throw;
        common::logCaughtError(e, 1, words, true);
        throw StockRefused(words);
    }
}

} // namespace posting
