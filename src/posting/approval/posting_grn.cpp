// Posting of goods receipts and purchase returns, and the stock check of a
// purchase return before its approval.
#include "posting/stockcheck.h"
#include "posting/approval/posting.h"

#include "posting/approval/support.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"
#include "common/refusal.h"
#include "platform/ui/Notices.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/itemtr.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/storestock.h"
#include "posting/storevouchers.h"
#include "platform/ui/Registry.h"

#include <QHash>

namespace first {

namespace {

// A column the record does not have comes back as empty text, not as an error, so a misspelt name
// shows up only as a blank value in the posted row.
QString text(const db::Recordset& rs, const char* column)
{
    return approval::fieldText(rs, QString::fromLatin1(column));
}
// Gives 0 for a column the record lacks, so a test such as staxamt > 0 simply fails for it.
double number(const db::Recordset& rs, const char* column)
{
    return approval::fieldNumber(rs, QString::fromLatin1(column));
}
// Gives the zero date for a missing column and keeps the time of day; a caller that wants the bare
// day passes the result through dayOf.
QDateTime date(const db::Recordset& rs, const char* column)
{
    return approval::fieldDate(rs, QString::fromLatin1(column));
}
using approval::dayOf;

// The checks of the purchase record before it is saved; the first failing
// one shows its message.
bool validPurchase(const db::Recordset& h, const QString& tc)
{
    // Texts are trimmed before the test, so a code made of blanks counts as empty. The tax head is
    // asked for only when there is tax: staxamt 0 without a head passes, staxamt 12.5 without one
    // is refused.
    QString message;
    if (text(h, "acode").trimmed().isEmpty())
        message = QStringLiteral("Client Code is empty");
    else if (text(h, "saleac").trimmed().isEmpty())
        message = QStringLiteral("Purchase A/C is empty ");
    else if (text(h, "Name").trimmed().isEmpty())
        message = QStringLiteral("Client name is empty  ");
    else if (number(h, "staxamt") > 0 && text(h, "taxhead").trimmed().isEmpty())
        message = QStringLiteral(" sal tax category is empty ");
    else if (tc.trimmed().isEmpty())
        message = QStringLiteral("TC is Blank ");
    // An empty message is the only sign that every check passed, so a new check must set a
    // non-empty text to refuse.
    if (message.isEmpty())
        return true;
    ui::notice(message);
    return false;
}

// The save of the purchase record: the StoreBill header and its stock lines.
bool savePurchase(db::Connection& c, const db::Recordset& h, const QString& tc, const QString& billNo,
                  const ItemLines& lines)
{
    // The checks down to the duplicate test run before this function writes anything. Each one
    // shows its own reason and returns false, which approveGrnDocument turns into error 1122.
    if (!validPurchase(h, tc))
        return false;
    // Told through a notice: a message box here would hold the approval's
    // transaction open while the clerk reads it.
    if (gStoreGroup.trimmed().isEmpty()) {
        ui::notice(QStringLiteral("Please first choose Store Group while Login..."), ui::NoticeKind::Information);
        return false;
    }
    if (billNo.trimmed().isEmpty()) {
        ui::notice(QStringLiteral(" Billno is empty"));
        return false;
    }
    // A number is taken only within its own code: 15 already posted as PU stops another PU 15 but
    // not a PR 15.
    if (!posting::query(c, QStringLiteral("select billno from StoreBill where billno = ? and tc = ?"), {billNo, tc})
             .eof()) {
        ui::notice(QStringLiteral("New Sno generated ") + billNo
                             + QStringLiteral(" already exist in the Table. "));
        return false;
    }
    // Header, lines, link checks and voucher stand in one block. A vb::Error from any of them
    // skips the commit, is shown, and becomes false for the caller.
    try {
        db::Transaction tx(c);
        posting::Row r;
        r.add(QStringLiteral("billno"), billNo);
        r.add(QStringLiteral("billcomm"), text(h, "billcomm"));
        // The same value approveGrnDocument puts on every line, so the header and its lines name
        // one store.
        r.add(QStringLiteral("gcode"), text(h, "gcode"));
        r.add(QStringLiteral("billdesc"), text(h, "billdesc"));
        r.add(QStringLiteral("name"), text(h, "Name"));
        r.add(QStringLiteral("acode"), text(h, "acode"));
        r.add(QStringLiteral("StoreDate"), date(h, "StoreDate"));
        r.add(QStringLiteral("gtot"), number(h, "gtot"));
        r.add(QStringLiteral("amt"), number(h, "amt"));
        r.add(QStringLiteral("saleac"), text(h, "saleac"));
        r.add(QStringLiteral("bfrmtype"), text(h, "bfrmtype"));
        r.add(QStringLiteral("gateno"), text(h, "gateno"));
        r.add(QStringLiteral("gentrydt"), date(h, "gentrydt"));
        r.add(QStringLiteral("pbillno"), text(h, "pbillno"));
        r.add(QStringLiteral("bdate"), date(h, "bdate"));
        r.add(QStringLiteral("ORDERNO"), text(h, "ORDERNO"));
        r.add(QStringLiteral("tc"), tc);
        r.add(QStringLiteral("RI"), text(h, "ri"));
        r.add(QStringLiteral("exduty"), number(h, "exduty"));
        r.add(QStringLiteral("exdutyRT"), number(h, "exdutyRT"));
        r.add(QStringLiteral("exdutyut"), text(h, "exdutyut"));
        r.add(QStringLiteral("ramt"), number(h, "ramt"));
        r.add(QStringLiteral("packgood"), number(h, "packgood"));
        r.add(QStringLiteral("cartage"), number(h, "cartage"));
        r.add(QStringLiteral("mischarge"), number(h, "mischarge"));
        r.add(QStringLiteral("sessionid"), text(h, "SessionID"));
        r.add(QStringLiteral("educess"), number(h, "educess"));
        r.add(QStringLiteral("educessRT"), number(h, "educessrt"));
        r.add(QStringLiteral("taxhead"), text(h, "taxhead"));
        r.add(QStringLiteral("Form"), text(h, "Form"));
        r.add(QStringLiteral("staxp"), number(h, "staxp"));
        r.add(QStringLiteral("staxamt"), number(h, "staxamt"));
        r.addClipped(QStringLiteral("username"), text(h, "UserName"));
        // The steps after the lines are handed the bill number and not h or the lines, so header
        // and lines have to be in the tables before those steps run.
        posting::RowInserter(c, QStringLiteral("StoreBill")).insert(r);
        // A document without lines still posts its header. The call gets a copy of the code, so tc
        // stays unchanged for the tests and the voucher below.
        if (!lines.isEmpty()) {
            QString lineTc = tc;
            vqCOMMON::postItemVoucher(lines, lineTc, &c);
        }
        // The code is compared trimmed and in upper case, so " pu" is treated as PU. Standing
        // inside the try, a vb::Error from the order links ends the save before the commit.
        if (tc.trimmed().toUpper() == QLatin1String("PU"))
            posting::holdOrderLinks(c, billNo, false);
        // A return goes back only to a supplier that brought the goods.
        if (tc.trimmed().toUpper() == QLatin1String("PR"))
            posting::holdSupplierReturn(c, billNo);
        // Comes before the commit so that a bill is not committed here when its voucher raises an
        // error.
        posting::postStoreBillVoucher(c, billNo, tc);
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        // The original error number is shown here and goes no further: the caller raises 1122
        // whatever e carried.
        ui::notice(QStringLiteral("Error inside saving bill ") + common::failureText(e) + QLatin1Char(' ')
                             + QString::number(e.number()));
        return false;
    }
}

// The unit tags of a received line's items are the store's, which stands
// above this folder: its routine is reached through the callback registered
// at start-up. Without one, a receipt of an item that needs tags is refused
// rather than posted untagged.
void createReceiptTags(db::Connection& c, const QString& billNo, const QString& tc, const QVariantList& lines,
                       const QVariantList& items)
{
    // A registered routine takes over completely and the reqtag test below is skipped. Its result
    // is not looked at, so it can stop the posting only by raising an error. The connection
    // travels as a void* inside a QVariant, and the receiver has to cast it back to
    // db::Connection*.
    if (const auto tag = ui::callbackRegistry().find(QString::fromLatin1(kReceiptTagsCallback))) {
        (*tag)({billNo, tc, lines, QVariant::fromValue(static_cast<void*>(&c))});
        return;
    }
    // With no items the query below would end in an empty "in ()", which PostgreSQL rejects as a
    // syntax error.
    if (items.isEmpty())
        return;
    // One item with reqtag = 1 is enough to refuse the whole receipt, even if the other items need
    // no tags. This error goes straight to the caller of approveGrnDocument, without the "Purchase
    // could not be saved" notice.
    if (!posting::query(c, QStringLiteral("select code from medimast where reqtag = 1 and code in (")
                               + posting::placeholders(int(items.size())) + QLatin1Char(')'),
                        items)
             .eof())
        throw vb::Error(approval::errSave, QStringLiteral("The unit tags of this receipt cannot be created here"),
                        QStringLiteral("first.approveGrnDocument"));
}

} // namespace

void lockItemStock(const QString& store, const QString& item, db::Connection* conn)
{
    // Store and item are trimmed and put in upper case so that different spellings share one lock:
    // store " m1 " and item "ab7" give "stock|M1|AB7". Code that locks stock in another way must
    // build the same key, or the two will not wait for each other.
    common::lockNumberSeries(QStringLiteral("stock|") + store.trimmed().toUpper() + QLatin1Char('|')
                                 + item.trimmed().toUpper(),
                             conn);
}

void lockItemsStock(const QString& store, const QStringList& items, db::Connection* conn)
{
    // Spellings are evened out before duplicates are removed, because "b2" and "B2 " would
    // otherwise count as two items. The items "b2", "A1", "B2 " become B2, A1, B2, then B2, A1,
    // and are locked as A1, B2.
    QStringList keys;
    for (const QString& item : items)
        keys << item.trimmed().toUpper();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& item : keys)
        lockItemStock(store, item, conn);
}

void approveGrnDocument(const QString& tc, const QString& billNo, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    db::Recordset h = posting::query(c, QStringLiteral("select * from VQStore_SBillDoc where billno = ? and tc = ?"),
                                     {billNo, tc});
    // Raised before anything is written and without a notice, so the message reaches the user only
    // if the caller shows it.
    if (h.eof())
        throw vb::Error(approval::errSave, QStringLiteral("Document ") + billNo.trimmed()
                                               + QStringLiteral(" is not waiting for approval"),
                        QStringLiteral("first.approveGrnDocument"));
    // The document's own store, whoever approves it.
    const QString store = text(h, "gcode");
    // The order by sno carries through to both lists below, so the stock lines and the tag lines
    // follow the document's own order.
    db::Recordset rs = posting::query(c, QStringLiteral("select * from VQStore_SbillDoctr where billno = ? and tc = ? "
                                                        "order by sno"),
                                      {billNo, tc});
    ItemLines lines;
    QVariantList tagLines;
    QVariantList tagItems;
    for (; !rs.eof(); rs.moveNext()) {
        itemtr l;
        l.tc = tc;
        l.ri = text(rs, "ri");
        l.saleac = text(rs, "saleac");
        l.idate = dayOf(date(rs, "StoreDate"));
        l.acode = text(rs, "acode");
        l.Icode = text(rs, "Icode");
        l.desc = text(rs, "descr");
        l.codefld1 = text(rs, "codefld1");
        l.ExpiryDt = date(rs, "expdt");
        l.QTY = number(rs, "QTY");
        l.Rate = number(rs, "Rate");
        l.Discp = number(rs, "Discp");
        l.amt = number(rs, "amt");
        l.MRP = number(rs, "MRP");
        l.TaxP = number(rs, "TaxP");
        l.ORDERNO = text(rs, "ORDERNO");
        l.TYPEPACK = text(rs, "TYPEPACK");
        l.qty2 = number(rs, "qty2");
        l.QtyPerPack = number(rs, "QtyPerPack");
        l.billno = billNo;
        // Taken from the pending header, not from a gcode on the line's row.
        l.gcode = store;
        lines << l;
        // Every line goes to the tag routine, but tagItems holds each item once: two lines of A1
        // give two tag lines and one code to look up.
        tagLines << QVariant(QVariantList{l.Icode, l.codefld1, l.QTY, l.idate.date()});
        if (!tagItems.contains(l.Icode))
            tagItems << l.Icode;
    }
    // The tags come before the save and use the same connection. If the save is then refused, the
    // error raised below lets the caller's rollback undo them as well.
    if (tc.trimmed().toUpper() == QLatin1String("PU"))
        createReceiptTags(c, billNo, tc, tagLines, tagItems);
    // By now savePurchase has shown the particular reason, and this adds the general message. The
    // error is needed because a plain return would look like a finished approval to the caller.
    if (!savePurchase(c, h, tc, billNo, lines)) {
        ui::notice(QStringLiteral("Purchase could not be saved"));
        throw vb::Error(approval::errSave, QStringLiteral("Purchase could not be saved"),
                        QStringLiteral("first.approveGrnDocument"));
    }
}

bool checkApprovalStock(const QString& billNo, const QString& tc, db::Connection* conn)
{
    // Returns before a connection is looked up or a lock taken, so the check costs nothing for a
    // goods receipt.
    if (tc.trimmed().toUpper() != QLatin1String("PR"))
        return false;
    db::Connection& c = approval::connOr(conn);
    QString store = common::toText(
        c.scalar(QStringLiteral("select gcode from VQStore_SBillDoc where billno = ? and tc = ?"), {billNo, tc}));
    // A pending header with a blank store is checked against the store group of the session.
    if (store.trimmed().isEmpty())
        store = gStoreGroup;
    // The outer join keeps a line whose item is not in MediMast. Its IsBatch is Null, which reads
    // as 0, so it is checked as an item without batches; an inner join would drop the line from
    // the check.
    db::Recordset rs = posting::query(
        c,
        QStringLiteral("select VQStore_SbillDoctr.*, IsBatch from VQStore_SbillDoctr left outer join MediMast on "
                       "VQStore_SbillDoctr.icode = MediMast.code where billno = ? and TC = ? order by "
                       "VQStore_SbillDoctr.sno"),
        {billNo, tc});
    // Lock every item first, so two approvals wait rather than deadlock.
    QStringList items;
    for (; !rs.eof(); rs.moveNext())
        items << text(rs, "icode");
    // Has to come before findStockShortage, so that the stock it reads cannot be changed by
    // another holder of these locks before this transaction ends.
    lockItemsStock(store, items, &c);
    // Lines of one item (and batch) draw on the same stock: each line gets
    // what the lines above it left.
    QList<posting::StockWant> wants;
    QDate day;
    // The first pass left the recordset at its end, so it is moved back to the first line for the
    // second pass. The check date is the first valid StoreDate met.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        wants << posting::StockWant{text(rs, "icode"), text(rs, "codefld1"), number(rs, "IsBatch") > 0,
                                    number(rs, "QTY")};
        if (!day.isValid())
            day = date(rs, "StoreDate").date();
    }
    // With 10 in stock and two lines of one item for 6 and 5, the first line leaves 4 and the
    // second is reported as short.
    if (const auto s = posting::findStockShortage(c, store, day, wants, billNo, tc)) {
        ui::notice(posting::shortageMessage(*s), ui::NoticeKind::Information);
        return true;
    }
    return false;
}

} // namespace first
