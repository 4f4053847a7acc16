/*
 * Builds a StockDocument from a voucher's lines, or from its keys alone, and hands it to
 * posting::writeStockDocument, which does the ledger deletes, inserts and stock checks. What the
 * two voucher functions decide is which rows the change covers: rows are matched by item code when
 * itemCode is set, otherwise by bill number. A line loaded from the ledger passes through
 * takeStoredLine before its document is posted again, so its stored columns travel with it.
 * getStockSignSql touches no data; it returns SQL text for queries that sum the ledger.
 */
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
#include "posting/stockwriter.h"

#include <QHash>
#include <QSet>

namespace vqCOMMON {

namespace {

} // namespace

bool postItemVoucher(const ItemLines& given, QString& tc, db::Connection* conn)
{
    if (given.isEmpty())
        throw vb::Error(vb::err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                        QStringLiteral("vqCOMMON"));
    // Only the first line supplies the bill number and code for the whole document: a later line
    // with another tc is still stored under this one.
    const itemtr& first = given.first();
    tc = first.tc;
    db::Connection& c = common::connectionOr(conn);
    try {
        // Made before the transaction so that its statements are freed
        // after a failed save has been rolled back.
        posting::RowInserter inserter(c, QStringLiteral("StoreBillTr"));
        db::Transaction tx(c);
        posting::StockDocument d;
        d.billNo = first.billno;
        d.tc = tc;
        // With itemCode set, the writer deletes by icode and tc and ignores the bill number, so
        // the item's earlier rows of this code go even if they carry another number.
        if (tc == QLatin1String("CO") || tc == QLatin1String("IO"))
            d.itemCode = first.Icode;
        // "OI" adds opening rows beside the item's others.
        if (tc == QLatin1String("OI"))
            d.change = posting::StockChange::Add;
        // The writer works on the document's own list, filling blank codes and batch expiries
        // there; the caller's lines don't receive those changes.
        d.lines = given;
        d.inserter = &inserter;
        posting::writeStockDocument(c, d);
        tx.commit();
        return true;
    } catch (const common::Refusal&) {
        // A refusal already carries words for the user, so it skips the log and the general text
        // below.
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

// Call this before setting what the window holds, because it overwrites members such as MRP and
// Discp. Quantity, rate, date, RI and batch are not among the members filled here.
void takeStoredLine(itemtr& t, const QVariantMap& stored)
{
    // The writer later passes this map to the inserter, which keeps the columns no member writes.
    t.stored = stored;
    // An absent or NULL column leaves the member as it was, so a default set beforehand survives.
    // The lookup is case-sensitive, hence the lower-case names.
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
    // The mark must come along: the stock rule skips a line marked "Y" when it adds up what the
    // lines move.
    text("cancel", t.cancitem);
}

bool deleteItemVoucher(const QString& billNo, const QString& tc, const QString& itemCode, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    posting::StockDocument d;
    d.tc = tc;
    // A removal carries no lines, so the writer deletes the matched rows, inserts nothing and then
    // checks the stock left behind.
    d.change = posting::StockChange::Remove;
    if (tc == QLatin1String("OI") || tc == QLatin1String("IO")) {
        if (itemCode.trimmed().isEmpty()) {
            ui::notice(QStringLiteral("Item Code and Tc not proper in Deletion. Item Code is [") + itemCode
                                     + QStringLiteral("] and tc is [") + tc
                                     + QStringLiteral("]. Please Contact your Vendor"));
            return false;
        }
        d.itemCode = itemCode;
        // For "IO" the store stays empty, which leaves the gcode condition out of the delete.
        if (tc == QLatin1String("OI"))
            d.store = gStoreGroup;
        posting::writeStockDocument(c, d);
        return true;
    }
    // Both keys are needed here, since together they form the whole delete condition.
    if (tc.trimmed().isEmpty() || billNo.trimmed().isEmpty()) {
        ui::notice(QStringLiteral("Billno and Tc not proper in Deletion. Billno is [") + billNo
                                 + QStringLiteral("] and tc is [") + tc + QStringLiteral("]. Please Contact your Vendor"));
        return false;
    }
    d.billNo = billNo;
    posting::writeStockDocument(c, d);
    return true;
}

QString getStockSignSql(const QString& direction)
{
    using common::sqlIif;
    const QString d = direction.trimmed().toUpper();
    // Only the known directions reach the dialect, whose own expression wins when it has one; an
    // unknown direction falls through to the empty text at the end.
    if (d.isEmpty() || d == QLatin1String("R") || d == QLatin1String("I")) {
        const QString own = common::dialect().stockSign(d);
        if (!own.isEmpty())
            return own;
    }
    // NULL is tested first because NULL <> 'Y' is not true in SQL, and an unmarked row would
    // otherwise count as cancelled.
    const QString cancel = sqlIif(QStringLiteral("storebilltr.cancel is null"), QStringLiteral("1"),
                                  sqlIif(QStringLiteral("StoreBillTr.cancel<>'Y' "), QStringLiteral("1"),
                                         QStringLiteral("0")));
    // One factor per case, multiplied. An uncancelled 'I' row gives 1 * 1 * -1 * 1 * 1 * 1 * 1 =
    // -1, so a quantity of 5 counts -5; an 'X' row has a 0 among its factors and counts nothing.
    if (d.isEmpty()) {
        QString s = QStringLiteral("( ") + cancel;
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='R'"), QStringLiteral("1"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='I'"), QStringLiteral("-1"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='S'"), QStringLiteral("1"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='X'"), QStringLiteral("0"), QStringLiteral("1"));
        s += QStringLiteral(" * ") + sqlIif(QStringLiteral("StoreBillTr.RI='O'"), QStringLiteral("0"), QStringLiteral("1"));
        // A NULL or unlisted RI passes the factors above as 1; this last one brings it to 0.
        s += QStringLiteral(" * ")
             + sqlIif(QStringLiteral("StoreBillTr.RI in ('S','X','R','I','O') "), QStringLiteral("1"), QStringLiteral("0"));
        return s + QStringLiteral(" ) ");
    }
    if (d == QLatin1String("R"))
        return QStringLiteral("( ") + cancel + QStringLiteral(" * ")
               + sqlIif(QStringLiteral("StoreBillTr.RI in ('S','R') "), QStringLiteral("1"), QStringLiteral("0"))
               + QStringLiteral(" ) ");
    // Issues count +1 here, unlike in the full sign: 5 issued adds 5, so a caller wanting a
    // balance must subtract this sum.
    if (d == QLatin1String("I"))
        return QStringLiteral("( ") + cancel + QStringLiteral(" * ")
               + sqlIif(QStringLiteral("StoreBillTr.RI in ('I') "), QStringLiteral("1"), QStringLiteral("0"))
               + QStringLiteral(" ) ");
    return QString();
}

} // namespace vqCOMMON
