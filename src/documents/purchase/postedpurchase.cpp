/*
 * Checks, saves, renumbers and looks up purchase bills kept in StoreBill, and works out the duty,
 * batch, expiry and open-order values that go with them. The two writing routines,
 * savePostedPurchase and renumberPurchase, share one shape: the user's right is checked first,
 * then a transaction inside posting::runSave takes the stock locks, then the number lock, then
 * checks the stored data, and only then writes the bill. Refusals and caught vb::Error exceptions
 * both come back to the caller as a message. The current store is read from gStoreGroup and the
 * user from gUserName, so both must be set before a save.
 */
#include "documents/purchase/postedpurchase.h"

#include "platform/ui/TypedDate.h"

#include "posting/stockwriter.h"
#include "posting/approval/posting.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/saverun.h"
#include "posting/stockguard.h"
#include "posting/stockledger.h"
#include "posting/storenumbers.h"
#include "posting/storestock.h"
#include "posting/storevouchers.h"
#include "platform/vb/Rounding.h"

#include <QLocale>
#include <cmath>

namespace purchase {

using namespace grn::rows;

namespace {

// Quantities keep the item decimals of the settings.
double roundedQty(double v)
{
    bool ok = false;
    int dec = common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")).trimmed().toInt(&ok);
    // A setting that is no whole number, or lies outside 0 to 6, counts as 0: with "7" a quantity
    // of 2.5 is rounded to a whole number, not to six places.
    if (!ok || dec < 0 || dec > 6)
        dec = 0;
    return vb::roundHalfUp(v, dec);
}

// The receipt's line, its pack counts at the item decimals of the settings.
itemtr lineRecord(const GrnHeader& h, const GrnLine& l)
{
    itemtr t = grn::receiptLineRecord(h, l);
    // The quantity is never rounded: the stock writer refuses one the
    // decimals do not allow.
    t.qty2 = roundedQty(l.packets);
    t.QtyPerPack = roundedQty(l.qtyPerPack);
    return t;
}

// The header columns of the bill; session, user, status and the cancel
// columns are not the window's to write.
void writeHeader(db::Connection& c, const GrnHeader& h, bool isNew)
{
    grn::writeReceiptHeader(c, QStringLiteral("StoreBill"), grn::receiptHeaderRow(c, h), h, isNew);
}

// A number is taken when a posted bill or a receipt awaiting approval has it.
bool numberTaken(db::Connection& c, const QString& billNo)
{
    // Neither count looks at the tc, so a number used by a receipt is also taken for a return, and
    // the other way round.
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"), {billNo})) > 0
           || common::toDouble(c.scalar(QStringLiteral("select count(*) from VQStore_SBillDoc where billno = ?"),
                                        {billNo}))
                  > 0;
}

// line is an index into doc.lines, counted from 0; -1 stands for a failure that belongs to no
// line, as the header checks report.
CheckFailure failure(const QString& message, int line = -1, const QString& field = QString())
{
    return CheckFailure{message, line, field};
}

} // namespace

bool mayPostPurchaseDirectly(const QString& tc, db::Connection* conn)
{
    // A manager passes before any query is made. For anybody else one matching role on the path of
    // the code is enough.
    if (common::isManagerUser(false))
        return true;
    db::Connection& c = common::connectionOr(conn);
    return common::toDouble(c.scalar(QStringLiteral("select count(*) from Store_Appdeptr p inner join UserInRole u on "
                                                    "u.Rolecode = p.Role where p.Appcode = ? and u.usercode = ?"),
                                     {tc.trimmed().toUpper(), gUserName}))
           > 0;
}

QString directPostingRefusal(const QString& tc)
{
    return isPR(tc) ? QStringLiteral("You need the approval right of Purchase Return to enter or change a return "
                                     "without approval")
                    : QStringLiteral("You need the approval right of Goods Receipt to enter or change a receipt "
                                     "without approval");
}

std::optional<GrnDocument> loadPostedPurchase(const QString& billNo, const QString& tc, db::Connection* conn)
{
    return grn::readGrnTables(grn::DocTables::Posted, billNo, tc, conn);
}

QString firstPostedBill(const QString& tc, const QString& store, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // The order by puts the lowest number first, so reading one row is enough.
    db::Recordset rs = posting::query(
        c, QStringLiteral("select billno from StoreBill where tc = ? and gcode = ? order by billno"), {tc, store});
    return rs.eof() ? QString() : text(rs, "billno").trimmed();
}

QString neighbourBill(const QString& billNo, const QString& tc, const QString& op, const QString& store,
                      db::Connection* conn)
{
    // op is joined into the SQL text below, because a comparison sign cannot be passed as a
    // parameter. Only these two values get that far; anything else answers as if there were no
    // neighbour.
    if (op != QLatin1String("<") && op != QLatin1String(">"))
        return QString();
    db::Connection& c = common::connectionOr(conn);
    const bool before = op == QLatin1String("<");
    // The sort runs away from billNo, which makes the first row the nearest one. With bills 101,
    // 102 and 105, "<" from 105 sorts descending and gives 102, while ">" from 101 sorts ascending
    // and gives 102.
    db::Recordset rs = posting::query(
        c,
        QStringLiteral("select billno from StoreBill where billno ") + op
            + QStringLiteral(" ? and tc = ? and gcode = ? order by billno ")
            + (before ? QStringLiteral("desc") : QStringLiteral("asc")),
        {billNo.trimmed(), tc, store});
    return rs.eof() ? QString() : text(rs, "billno").trimmed();
}

// Stops at the first failure, in the order of the tests. savePostedPurchase does not call this, so
// a caller that wants these rules kept has to run it before the save.
std::optional<CheckFailure> checkPurchaseHeader(const GrnHeader& h)
{
    if (h.acode.trimmed().isEmpty())
        return failure(QStringLiteral("Please enter Supplier code"), -1, QStringLiteral("cno"));
    if (h.saleac.trimmed().isEmpty())
        return failure(QStringLiteral("Please enter Purchase A/C"), -1, QStringLiteral("sac"));
    if (h.name.trimmed().isEmpty())
        return failure(QStringLiteral("Please enter name"), -1, QStringLiteral("cname"));
    // The category is asked for only when there is a tax amount; a bill with staxamt 0 passes
    // without one.
    if (h.staxamt > 0 && h.taxhead.trimmed().isEmpty())
        return failure(QStringLiteral("Please enter sal tax category"), -1, QStringLiteral("tsaletaxcatg"));
    return std::nullopt;
}

std::optional<CheckFailure> checkPurchaseLines(const GrnDocument& doc, bool poRequired)
{
    for (int i = 0; i < doc.lines.size(); ++i) {
        const GrnLine& l = doc.lines[i];
        if (l.isBatch > 0 && l.batch.trimmed().isEmpty())
            return failure(QStringLiteral("Item '") + l.code.trimmed() + QStringLiteral("' requires Batch No"), i,
                           QStringLiteral("batch"));
        if (grn::expiryBeforeDocument(l, doc.h.storeDate, doc.h.tc))
            return failure(QStringLiteral("Expiry date of item '") + l.code.trimmed()
                               + QStringLiteral("' must be greater than or equals to GRN Date"),
                           i, QStringLiteral("expiry"));
    }
    if (poRequired)
        for (int i = 0; i < doc.lines.size(); ++i)
            if (doc.lines[i].poNo.trimmed().isEmpty())
                return failure(QStringLiteral("Item '") + doc.lines[i].code
                                   + QStringLiteral("' requires PURCHASE ORDER No."),
                               i, QStringLiteral("code"));
    return std::nullopt;
}

// On success h carries the final number and the store. On a refusal or failure the caller gets
// back the number it passed in, so a number drawn for a save that did not happen does not stay in
// the document.
SaveResult savePostedPurchase(GrnDocument& doc, bool isNew, const QString& loadedStore, bool poRequired,
                              db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    GrnHeader& h = doc.h;
    SaveResult res;
    // SaveResult starts as Failed; setting Refused here lets each early return below fill in just
    // the message.
    res.outcome = SaveOutcome::Refused;
    if (!mayPostPurchaseDirectly(h.tc, &c)) {
        res.message = directPostingRefusal(h.tc);
        return res;
    }
    if (gStoreGroup.trimmed().isEmpty()) {
        res.message = QStringLiteral("Please first choose Store Group while Login...");
        return res;
    }
    // The store matters only for a change: a new bill has none yet and takes gStoreGroup. Case and
    // outer blanks are ignored, so " main" matches "MAIN".
    if (!isNew && loadedStore.trimmed().compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) != 0) {
        res.message = QStringLiteral("Store Group mismatch");
        return res;
    }
    if (auto f = checkPurchaseLines(doc, poRequired)) {
        res.message = f->message;
        res.failure = f;
        return res;
    }
    // checkPurchaseLines finds nothing wrong with a document that has no lines, so the empty bill
    // needs this test of its own.
    if (doc.lines.isEmpty()) {
        res.message = QStringLiteral("Please enter at least one item");
        return res;
    }
    // The save overwrites h.billno and res as it goes. These two copies let the body below begin
    // from the same state each time it is run, and let the exits put the caller's number back.
    const QString keptNumber = h.billno;
    const SaveResult start = res;
    try {
        return posting::runSave(c, [&]() -> SaveResult {
        res = start;
        h.billno = keptNumber;
        db::Transaction tx(c);
        // The stock locks first, before the number (posting/saverun.h).
        {
            // The stocks to lock come from the lines as they are now and, for a change, also from
            // the stored bill, which may hold items the user has since removed from the lines.
            QStringList items;
            for (const GrnLine& l : doc.lines)
                items << l.code;
            QList<posting::HeldDocument> held;
            if (!isNew)
                held << posting::HeldDocument{h.billno.trimmed(), h.tc};
            posting::lockSaveStocks(c, gStoreGroup, items, held);
        }
        if (isNew) {
            // Drawn under the series lock inside this transaction, after the
            // posted bills and the receipts still awaiting approval.
            if (h.billno.trimmed().isEmpty())
                h.billno = first::getNextGrnDocNo(isPR(h.tc) ? QStringLiteral("PR") : QStringLiteral("GRN"), h.tc,
                                                  gStoreGroup, &c);
            else
                common::lockNumberSeries(QStringLiteral("purchase|") + h.billno.trimmed().toUpper(), &c);
            // A typed number and a drawn one both pass this test, made while the number's lock is
            // held. clearNumber tells the caller to blank the box, although h.billno itself goes
            // back to what was passed in.
            if (!h.billno.trimmed().isEmpty() && numberTaken(c, h.billno.trimmed())) {
                res.message = QStringLiteral("New Sno generated ") + h.billno
                              + QStringLiteral(" already exist in the Table. Please consult your system "
                                               "administrator. Please try changing the series");
                res.clearNumber = true;
                h.billno = keptNumber;
                return res;
            }
        } else {
            // Another desktop may have cancelled it meanwhile.
            common::lockNumberSeries(QStringLiteral("purchase|") + h.billno.trimmed().toUpper(), &c);
            // The bill is read only after its number is locked. renumberPurchase locks under the
            // same "purchase|" key in upper case, so a change and a renumbering of one bill cannot
            // both be past this point at once.
            db::Recordset cur = posting::query(
                c, QStringLiteral("select gcode, billcancel from StoreBill where billno = ? and tc = ?"),
                {h.billno.trimmed(), h.tc});
            if (cur.eof()) {
                res.message = QStringLiteral("Transaction No ") + h.billno.trimmed()
                              + QStringLiteral(" is not in the table");
                return res;
            }
            if (qRound(number(cur, "billcancel")) == 1) {
                res.message = QStringLiteral("This Bill has been canceled, so it can't be edit");
                return res;
            }
            // An empty answer means the bill may still be changed. doc.stamp must be the one that
            // came with the loaded document, since it is what the stored bill is checked against.
            res.message = posting::staleEditRefusal(c, h.billno.trimmed(), h.tc, doc.stamp);
            if (!res.message.isEmpty()) {
                res.outcome = SaveOutcome::Refused;
                return res;
            }
        }
        // Reached with a blank number when the series yields none, as numberTaken is skipped for a
        // blank.
        if (h.billno.trimmed().isEmpty()) {
            res.message = QStringLiteral("Transaction No cannot be left blank");
            h.billno = keptNumber;
            return res;
        }
        // From here on the header, the lines and the voucher all use the trimmed number, so they
        // agree on it.
        h.billno = h.billno.trimmed();
        if (isPR(h.tc)) {
            // Two returns of the same item wait for each other here, so the
            // check below sees the stock as the other left it.
            grn::lockDocumentItems(doc, c);
            // This runs inside the transaction and before the first write to the bill, so a
            // refusal has no rows to undo.
            if (auto f = checkReturnStock(doc, &c)) {
                res.message = f->message;
                res.failure = f;
                h.billno = keptNumber;
                return res;
            }
        }
        writeHeader(c, h, isNew);
        ItemLines lines;
        // The records are built from h only now, when its number is final.
        for (const GrnLine& l : doc.lines)
            lines << lineRecord(h, l);
        // An expiry up to 1 January 1900 counts as not entered, and so does a null date, which Qt
        // sorts before real ones. Lines without a batch, lines with a later expiry, and batches
        // for which no valid receipt expiry is found stay as they are.
        if (isPR(h.tc)) {
            // A batch goes back with the expiry it came in with.
            for (itemtr& t : lines)
                if (!t.codefld1.trimmed().isEmpty() && t.ExpiryDt.date() <= QDate(1900, 1, 1))
                    if (const QDateTime e = posting::receivedExpiry(c, gStoreGroup, t.Icode, t.codefld1); e.isValid())
                        t.ExpiryDt = e;
        }
        // The stock writer replaces the bill's rows and holds the rules: a
        // receipt cut down after its units were issued is refused.
        QString lineTc = h.tc;
        if (lines.isEmpty())
            vqCOMMON::deleteItemVoucher(h.billno, h.tc, QString(), &c);
        else
            vqCOMMON::postItemVoucher(lines, lineTc, &c);
        // The two holds and the voucher are given the bill's number but not its lines, so they
        // have to come after the header and the stock rows are written. They stand before the
        // commit, so an exception from one of them leaves the whole bill uncommitted.
        if (isPR(h.tc))
            posting::holdSupplierReturn(c, h.billno);
        if (!isPR(h.tc))
            posting::holdOrderLinks(c, h.billno, false);
        posting::postStoreBillVoucher(c, h.billno, h.tc);
        tx.commit();
        // Set only after the commit, so a save that fails leaves the store in the caller's header
        // unchanged.
        h.gcode = gStoreGroup;
        res.outcome = SaveOutcome::Saved;
        res.billNo = h.billno;
        return res;
        });
    } catch (const posting::StockRefused& e) {
        // StockRefused has its handler ahead of the one for vb::Error, so a stock rule ends as
        // Refused with the line to go to and is not logged as an error.
        res.outcome = SaveOutcome::Refused;
        res.message = e.description();
        res.failure = refusedLine(e, doc);
        h.billno = keptNumber;
        return res;
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("inside save StoreBill"), false);
        res.outcome = SaveOutcome::Failed;
        // A lost save shows its own description alone; other errors get the prefix and the error
        // number as well.
        res.message = posting::isSaveLost(e) ? e.description()
                                             : QStringLiteral("Error inside saving bill ") + e.description()
                                                   + QStringLiteral(" ") + QString::number(e.number());
        h.billno = keptNumber;
        return res;
    }
}

// message is written only when the answer is false; after a success it still holds whatever the
// caller had in it.
bool renumberPurchase(const QString& oldNo, const QString& newNo, const QString& tc, QString& message,
                      db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString from = oldNo.trimmed();
    const QString to = newNo.trimmed();
    if (!mayPostPurchaseDirectly(tc, &c)) {
        message = directPostingRefusal(tc);
        return false;
    }
    if (to.isEmpty()) {
        message = QStringLiteral("Please enter Billno ");
        return false;
    }
    try {
        return posting::runSave(c, [&]() -> bool {
        db::Transaction tx(c);
        // The stock locks of what the bill holds first (posting/saverun.h),
        // then both numbers in one statement, in one order whatever the
        // direction.
        posting::lockSaveStocks(c, QString(), {}, {posting::HeldDocument{from, tc}});
        // Locking the new number as well keeps a new bill from being saved under it between the
        // test below and the commit.
        common::lockNumberSeries(
            QStringList{QStringLiteral("purchase|") + to.toUpper(), QStringLiteral("purchase|") + from.toUpper()}, &c);
        db::Recordset cur = posting::query(
            c, QStringLiteral("select gcode, billcancel from StoreBill where billno = ? and tc = ?"), {from, tc});
        if (cur.eof()) {
            message = QStringLiteral("Transaction No ") + from + QStringLiteral(" is not in the table");
            return false;
        }
        if (qRound(number(cur, "billcancel")) == 1) {
            message = QStringLiteral("This Bill has been canceled, so it can't be edit");
            return false;
        }
        // The store is taken from the stored row here, whereas savePostedPurchase relies on the
        // loadedStore its caller hands in.
        if (text(cur, "gcode").trimmed().compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) != 0) {
            message = QStringLiteral("Store Group mismatch");
            return false;
        }
        // Giving a bill its own number again is refused here too, because the bill itself is
        // counted.
        if (numberTaken(c, to)) {
            message = QStringLiteral("Sorry this number already exists");
            return false;
        }
        // This has to come before the update of accounts, which looks for the new number in billno
        // with the old one still in refno. Moving 101 to 205, it finds billno 205 with refno 101
        // and sets refno to 205; a refno that names something else is left alone.
        grn::renumberPostedBill(c, from, to, tc);
        // The voucher names the bill it came from.
        c.execute(QStringLiteral("update accounts set refno = ? where billno = ? and tc = ? and refno = ?"),
                  {to, to, tc, from});
        tx.commit();
        return true;
        });
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("inside renumber StoreBill"), false);
        message = posting::isSaveLost(e) ? e.description()
                                         : QStringLiteral("Error inside saving bill ") + e.description()
                                               + QStringLiteral(" ") + QString::number(e.number());
        return false;
    }
}

// On "QTY" the formula value is ignored: rate 2 and quantity 30 give 60. Otherwise rate 10 on an
// amount of 500 gives 50, or 40 when a formula value of 400 is passed. A formula value of 0 is
// still a value and gives a duty of 0; only a missing one falls back to the amount.
double exciseDuty(const QString& dutyOn, double rate, double sumQty, double sumAmt, std::optional<double> formulaValue)
{
    if (dutyOn.trimmed().toUpper() == QLatin1String("QTY"))
        return rate * sumQty;
    if (formulaValue)
        return *formulaValue * rate / 100.0;
    return rate * sumAmt / 100.0;
}

// The first spelling of a number is the one kept: the cells " A7 ", "", "a7" and "B2" give
// "A7,B2".
QString orderNumberList(const QStringList& cells)
{
    QString list;
    for (const QString& cell : cells) {
        const QString no = cell.trimmed();
        if (no.isEmpty() || list.contains(no, Qt::CaseInsensitive))
            continue;
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += no;
    }
    return list;
}

QList<grn::PendOrder> openOrderLines(const QString& orderNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QList<grn::PendOrder> out;
    // The outer join keeps an order line whose item is not in MediMast; an inner join would drop
    // it from the list without notice.
    db::Recordset rs = posting::query(
        c,
        QStringLiteral("select Ordertr.billno, Ordertr.icode, Ordertr.rate, Ordertr.qty, Ordertr.qty2, "
                       "Ordertr.codefld1, Ordertr.taxp, MediMast.Name as itemname, MediMast.mrp as itemmrp from "
                       "Ordertr left outer join MediMast on Ordertr.icode = MediMast.code where Ordertr.tc = 'PE' and "
                       "Ordertr.billno = ?"),
        {orderNo.trimmed()});
    for (; !rs.eof(); rs.moveNext()) {
        grn::PendOrder p;
        p.Icode = text(rs, "icode").trimmed();
        p.Iname = text(rs, "itemname").trimmed();
        p.ORDERNO = text(rs, "billno").trimmed();
        p.Rate = number(rs, "rate");
        p.codefld1 = text(rs, "codefld1").trimmed();
        p.MRP = number(rs, "itemmrp");
        p.textp = number(rs, "taxp");
        // This is the order's own pack count, not reduced by what has been received; only QTY
        // below is.
        p.packets = number(rs, "qty2");
        // Open: what the order holds less what posted and waiting receipts
        // took, as the save counts it.
        const double ordered = number(rs, "qty");
        const double taken = posting::receivedAgainstOrder(c, orderNo.trimmed(), p.Icode);
        // With 10 ordered and 4 taken the line comes with 6; with 10 or more taken it is left out.
        // A line against which nothing was taken is listed whatever its quantity, even 0.
        p.QTY = ordered - taken;
        if (taken == 0 || p.QTY > 0)
            out << p;
    }
    return out;
}

QString nextAutoBatch(db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString top = common::toText(c.scalar(QStringLiteral("select max(codefld1) from StoreBillTr"))).trimmed();
    if (top.isEmpty())
        return QStringLiteral("B00001");
    return common::incrementCode(top);
}

// text is changed only when a date was read: a blank stays as typed, and a refused entry is left
// for the user to correct.
bool normaliseExpiry(QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    QDate d = grn::expiryDate(t);
    // Typed with other separators or none (30-Jun-2028, 30.06.2028, 30062028).
    if (!d.isValid())
        d = ui::readTypedDate(t).value_or(QDate());
    if (!d.isValid())
        return false;
    // The locale is fixed to English so the month does not follow the language of the desktop:
    // 30062028 becomes 30/Jun/2028 on each machine.
    text = QLocale(QLocale::English).toString(d, QStringLiteral("dd/MMM/yyyy"));
    return true;
}

} // namespace purchase
