#include "posting/stockledger.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "common/refusal.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"

#include <QHash>
#include <QSet>

namespace vqCOMMON {

namespace {

struct ItemInfo {
    QString igrp;
    QString unit;
};

// Group and unit of every item of the lines, in one read, which also tells
// the stock guard which of them keep their stock by batch.
QHash<QString, ItemInfo> readItems(db::Connection& c, const ItemLines& lines, posting::BatchWiseItems& batchWise)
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
    db::Recordset rs = posting::query(
        c, QStringLiteral("select code, igrp, unit, isbatch from MediMast where ")
               + posting::equalsAny(QStringLiteral("code"), int(codes.size())),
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
posting::Row ledgerRow(const itemtr& l, const QString& tc, int sno, const ItemInfo& item)
{
    posting::Row r;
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

} // namespace

bool postItemVoucher(const ItemLines& given, QString& tc, db::Connection* conn)
{
    ItemLines lines = given;
    if (lines.isEmpty())
        throw vb::Error(vb::err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                        QStringLiteral("vqCOMMON"));
    const itemtr& first = lines.first();
    const QString billNo = first.billno;
    tc = first.tc;
    db::Connection& c = common::connectionOr(conn);
    try {
        // Made before the transaction so that its statements are freed
        // after a failed save has been rolled back.
        posting::RowInserter inserter(c, QStringLiteral("StoreBillTr"));
        db::Transaction tx(c);
        // Any failure below rolls the whole posting back: its statements need
        // no savepoints of their own (a round trip each on a server).
        db::StatementFenceOff unfenced(c);
        posting::requireLineQuantities(lines);
        posting::takeBatchExpiries(c, lines);
        const bool byItem = tc == QLatin1String("CO") || tc == QLatin1String("IO");
        const bool replaces = byItem || tc != QLatin1String("OI");
        const QString itemKey = byItem ? first.Icode : QString();
        if (lines.size() > 32767)
            throw vb::Error(vb::err::Overflow, QStringLiteral("Overflow"), QStringLiteral("vqCOMMON"));
        posting::BatchWiseItems batchWise;
        const QHash<QString, ItemInfo> items = readItems(c, lines, batchWise);
        // What the document held before, so that the stock it gives up by
        // the change can be held to the rule once the new rows are in.
        const posting::StockMoves before = replaces ? posting::documentMoves(c, billNo, tc, itemKey, &batchWise)
                                                    : posting::StockMoves{};
        if (byItem)
            c.execute(QStringLiteral("delete from StoreBillTr where icode = ? and tc = ?"), {first.Icode, tc});
        else if (replaces)
            c.execute(QStringLiteral("delete from StoreBillTr where billno = ? and tc = ?"), {billNo, tc});

        int sno = 0;
        QList<posting::Row> rows;
        for (const itemtr& l : lines) {
            ++sno;
            const ItemInfo item = items.value(l.Icode.trimmed().toUpper());
            rows << ledgerRow(l, tc, sno, item);
            // A loaded line keeps the columns no member above writes.
            inserter.keepInto(rows.last(), l.stored);
        }
        inserter.insertAll(rows);
        // "OI" adds opening rows beside the item's others: no document to compare.
        if (replaces)
            posting::holdStock(c, before, posting::documentMoves(c, billNo, tc, itemKey, &batchWise));
        tx.commit();
        return true;
    } catch (const common::Refusal&) {
        throw;
    } catch (const vb::Error& e) {
        // A lost link keeps its own words: the clerk must know to save again.
        if (db::Connection::linkLostError(e))
            throw;
        // The failing statement goes to the error log, never to the clerk.
        common::logCaughtError(e, 1, QStringLiteral("Error in ITEM voucher posting "), false);
        throw vb::Error(common::errQuery, QStringLiteral("Error in Saving Store Entry: ") + common::failureText(e));
    }
}

void takeStoredLine(itemtr& t, const QVariantMap& stored)
{
    t.stored = stored;
    const auto text = [&](const char* c, QString& into) {
        const auto it = stored.constFind(QLatin1String(c));
        if (it != stored.constEnd() && !it->isNull())
            into = common::toText(*it);
    };
    const auto num = [&](const char* c, double& into) {
        const auto it = stored.constFind(QLatin1String(c));
        if (it != stored.constEnd() && !it->isNull())
            into = common::toDouble(*it);
    };
    num("mrp", t.MRP);
    num("amtaftertax", t.amtaftertax);
    num("addp", t.addp);
    num("disc", t.disc);
    num("discp", t.Discp);
    num("orgamt", t.OrgAmt);
    num("orgqty", t.OrgQty);
    num("qty2", t.qty2);
    num("qty3", t.qty3);
    num("qtyperpack", t.QtyPerPack);
    num("taxp", t.TaxP);
    text("narr", t.narr);
    text("orderno", t.ORDERNO);
    text("purcbillno", t.purcbillno);
    text("salebillno", t.salebillno);
    text("typepack", t.TYPEPACK);
    text("vchrtype", t.vchrType);
    text("vqtrid", t.vqtrid);
    text("saleac", t.saleac);
    text("descr", t.desc);
    text("indentcode", t.IndentNo);
    text("cancel", t.cancitem);
}

bool deleteItemVoucher(const QString& billNo, const QString& tc, const QString& itemCode, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    if (tc == QLatin1String("OI") || tc == QLatin1String("IO")) {
        if (itemCode.trimmed().isEmpty()) {
            ui::notice(QStringLiteral("Item Code and Tc not proper in Deletion. Item Code is [") + itemCode
                                     + QStringLiteral("] and tc is [") + tc
                                     + QStringLiteral("]. Please Contact your Vendor"));
            return false;
        }
        if (tc == QLatin1String("OI"))
            common::executeSql(QStringLiteral("delete from StoreBillTr where icode = '") + common::sqlEscape(itemCode)
                                   + QStringLiteral("' and tc = 'OI' and gcode = '") + common::sqlEscape(gStoreGroup)
                                   + QStringLiteral("'"),
                               &c);
        else
            common::executeSql(QStringLiteral("delete from StoreBillTr where icode = '") + common::sqlEscape(itemCode)
                                   + QStringLiteral("' and tc = 'IO'"),
                               &c);
        return true;
    }
    if (tc.trimmed().isEmpty() || billNo.trimmed().isEmpty()) {
        ui::notice(QStringLiteral("Billno and Tc not proper in Deletion. Billno is [") + billNo
                                 + QStringLiteral("] and tc is [") + tc + QStringLiteral("]. Please Contact your Vendor"));
        return false;
    }
    common::executeSql(QStringLiteral("delete from StoreBillTr where billno = '") + common::sqlEscape(billNo)
                           + QStringLiteral("' and tc = '") + common::sqlEscape(tc) + QStringLiteral("'"),
                       &c);
    return true;
}

QString getStockSignSql(const QString& direction)
{
    using common::sqlIif;
    const QString d = direction.trimmed().toUpper();
    if (d.isEmpty() || d == QLatin1String("R") || d == QLatin1String("I")) {
        const QString own = common::dialect().stockSign(d);
        if (!own.isEmpty())
            return own;
    }
    const QString cancel = sqlIif(QStringLiteral("storebilltr.cancel is null"), QStringLiteral("1"),
                                  sqlIif(QStringLiteral("StoreBillTr.cancel<>'Y' "), QStringLiteral("1"),
                                         QStringLiteral("0")));
    if (d.isEmpty()) {
        QString s = QStringLiteral("( ") + cancel;
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='R'"), QStringLiteral("1"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='I'"), QStringLiteral("-1"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='S'"), QStringLiteral("1"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='X'"), QStringLiteral("0"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='O'"), QStringLiteral("0"), QStringLiteral("1"));
        s += QStringLiteral(" * ")
             + sqlIif(QStringLiteral("StoreBillTr.RI in ('S','X','R','I','O') "), QStringLiteral("1"), QStringLiteral("0"));
        return s + QStringLiteral(" ) ");
    }
    if (d == QLatin1String("R"))
        return QStringLiteral("( ") + cancel + QStringLiteral(" * ")
               + sqlIif(QStringLiteral("StoreBillTr.RI in ('S','R') "), QStringLiteral("1"), QStringLiteral("0"))
               + QStringLiteral(" ) ");
    if (d == QLatin1String("I"))
        return QStringLiteral("( ") + cancel + QStringLiteral(" * ")
               + sqlIif(QStringLiteral("StoreBillTr.RI in ('I') "), QStringLiteral("1"), QStringLiteral("0"))
               + QStringLiteral(" ) ");
    return QString();
}

} // namespace vqCOMMON
