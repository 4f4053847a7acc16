/*
 * Works out proposed rates by trying sources in order of preference, in most cases a purchase
 * figure from StoreBillTr or VendorItemRate first and the item master MediMast after it. A rate of
 * zero or less counts as no rate and sends the search on to the next source. The valuation of an
 * issue is the exception: it takes its balance from getItemBalanceToDate, rebuilds which receipts
 * make up that balance, and prices the quantity from them. Its receipt query and that balance must
 * keep the same store, cut-off and left-out document, or the two no longer describe the same
 * stock.
 */
#include "posting/storerates.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/Rounding.h"
#include "posting/lookups.h"
#include "posting/storestock.h"

#include <QVariantList>
#include <cmath>
#include <vector>

namespace first {

namespace {

// Quantities are compared to six places, never as exact doubles.
int compareQty(double a, double b)
{
    // Rounding the difference keeps binary residue out of the comparison: 0.1 + 0.2 against 0.3
    // gives 0, not 1. A difference of 0.0000004 also counts as equal.
    const double d = vb::round(a - b, 6);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

db::Recordset query(db::Connection& c, const QString& sql, const QVariantList& binds)
{
    return c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
}

double vendorRate(db::Connection& c, const QString& item, const QString& account)
{
    db::Recordset rs = query(c, QStringLiteral("select rate from VendorItemRate where acode = ? and icode = ?"),
                             {account, item});
    return rs.eof() ? 0.0 : common::toDouble(rs.value(0));
}

// Vendor rate, else prate, else the item-master column named by `last`.
double vendorOrMaster(const QString& item, const QString& account, const char* last, db::Connection* conn)
{
    // `last` must name a column of the select below, so "rate", "prate" or "mrp". With no vendor
    // rate, prate 0, mrp 12 and rate 10, getPurchaseRate gives 12 and getOrderItemRate gives 10.
    db::Connection& c = common::connectionOr(conn);
    const double vendor = vendorRate(c, item, account);
    if (vendor > 0)
        return vendor;
    db::Recordset rs = query(c, QStringLiteral("select rate, prate, mrp from MediMast where code = ?"), {item});
    if (rs.eof())
        return vendor;
    const double prate = common::toDouble(rs.value(QStringLiteral("prate")));
    return prate > 0 ? prate : common::toDouble(rs.value(QString::fromLatin1(last)));
}

// Starts with " and", so it goes after an existing where condition and before any group by or
// order by.
const QString kPurchases = QStringLiteral(" and tc in ('PU','OI')");

} // namespace

double getLastSupplierRate(const QString& item, bool& found, const QString&, const QString& supplier,
                           db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = query(c,
                             QStringLiteral("select rate from StoreBillTr where icode = ? and acode = ?") + kPurchases
                                 + QStringLiteral(" order by storedate, billno"),
                             {item, supplier});
    // Tells whether a purchase exists, not whether its rate is above zero: a purchase at rate 0
    // gives 0 with found true.
    found = !rs.eof();
    if (!found)
        return 0;
    // The rows run from oldest to newest, so the last one is the latest purchase.
    rs.moveLast();
    return common::toDouble(rs.value(0));
}

double getPurchaseRate(const QString& item, const QString& account, db::Connection* conn)
{
    return vendorOrMaster(item, account, "mrp", conn);
}

double getOrderItemRate(const QString& item, const QString& account, db::Connection* conn)
{
    return vendorOrMaster(item, account, "rate", conn);
}

double getBatchPurchaseValue(const QString& item, bool& found, const QString&, const QString& batch,
                             db::Connection* conn)
{
    // Divides the taxed value of the batch by its quantity. A line of 10 at rate 5 with amt 0 and
    // taxp 12 is worth 10 * 5 * 1.12 = 56, which gives 5.6 a unit. The 100.0 keeps the tax share a
    // fraction even if taxp is a whole number.
    db::Connection& c = common::connectionOr(conn);
    // A row stored without its amount (opening stock was written so) is
    // valued by its own quantity and rate.
    const QString value = QStringLiteral("select sum((case when coalesce(amt, 0) = 0 then qty * coalesce(rate, 0) "
                                         "else amt end) * (1 + coalesce(taxp, 0) / 100.0)) as amt, sum(qty) as qty "
                                         "from StoreBillTr where icode = ? and codefld1 = ?");
    // The group by matters although one batch is asked for: without it the sums would return a row
    // even when nothing matched, eof would be false, and the production receipts would not be
    // tried.
    db::Recordset rs = query(c, value + kPurchases + QStringLiteral(" group by codefld1"), {item, batch});
    // A batch made here has no purchase: its receipt from production gives its cost.
    if (rs.eof())
        rs = query(c, value + QStringLiteral(" and tc in ('FR','JR') group by codefld1"), {item, batch});
    found = !rs.eof();
    if (!found)
        return 0;
    const double qty = common::toDouble(rs.value(1));
    // Purchases that sum to no quantity have no cost per unit.
    if (compareQty(qty, 0) == 0) {
        found = false;
        return 0;
    }
    return common::toDouble(rs.value(0)) / qty;
}

QString issueRateSettingKey(const QString& tc)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("SI"), QStringLiteral("syiRinStor")}, {QStringLiteral("DI"), QStringLiteral("syiRinDep")},
        {QStringLiteral("II"), QStringLiteral("syiRinStoI")}, {QStringLiteral("ID"), QStringLiteral("syiRinDepI")},
        {QStringLiteral("FI"), QStringLiteral("syiRinIsJ")},  {QStringLiteral("DR"), QStringLiteral("syiRinRFD")},
        {QStringLiteral("JR"), QStringLiteral("syiRinreJ")},
    };
    // The code is trimmed and put in upper case first, so " si " finds the entry of SI.
    return keys.value(tc.trimmed().toUpper());
}

double getIssueRate(const QString& batch, const QString& item, const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString key = issueRateSettingKey(tc);
    // A tc without a setting key is priced by mode 0, the MRP. The setting is cut to a whole
    // number, so 1.9 selects mode 1.
    const int mode = key.isEmpty() ? 0 : int(std::trunc(common::toDouble(vqCOMMON::getTunVal(key, QStringLiteral("N")))));
    const bool hasBatch = !batch.trimmed().isEmpty();
    switch (mode) {
    case 0: {
        if (hasBatch) {
            // A batch bought at several MRPs takes the highest; without one above zero the item
            // master decides.
            const double mrp = common::toDouble(
                c.scalar(QStringLiteral("select max(mrp) as mmrp from StoreBillTr where icode = ? and codefld1 = ?")
                             + kPurchases,
                         {item, batch}));
            if (mrp > 0)
                return mrp;
        }
        return getItemMrpRate(item, conn);
    }
    case 1: {
        if (hasBatch) {
            // The average is weighted by quantity and leaves tax out, unlike
            // getBatchPurchaseValue: amounts of 50 for 10 and 210 for 30 give 260 / 40 = 6.5. This
            // select has no group by, so it returns a row even without purchases; the tests for
            // values above zero are what lead to the item master.
            db::Recordset rs = query(c,
                                     QStringLiteral("select sum(amt) as pamt, sum(qty) as pqty from StoreBillTr "
                                                    "where icode = ? and codefld1 = ?")
                                         + kPurchases,
                                     {item, batch});
            if (!rs.eof()) {
                const double amt = common::toDouble(rs.value(0));
                const double qty = common::toDouble(rs.value(1));
                if (amt > 0 && qty > 0 && amt / qty > 0)
                    return amt / qty;
            }
        }
        return getItemPurchaseRate(item, conn);
    }
    case 2: {
        // Averages the item's purchases over all batches and stores. There is no item-master
        // fallback in this mode: an item without purchases gives 0.
        db::Recordset rs = query(
            c, QStringLiteral("select sum(amt) as aamt, sum(qty) as aqty from StoreBillTr where icode = ?") + kPurchases,
            {item});
        if (rs.eof())
            return 0;
        const double amt = common::toDouble(rs.value(0));
        const double qty = common::toDouble(rs.value(1));
        return amt > 0 && qty > 0 ? amt / qty : 0;
    }
    default:
        return 0;
    }
}

double getItemMrpRate(const QString& item, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = query(c, QStringLiteral("select mrp, rate, prate from MediMast where code = ?"), {item});
    if (rs.eof())
        return 0;
    const double mrp = common::toDouble(rs.value(0));
    // The item's rate stands in when its MRP is not above zero.
    return mrp > 0 ? mrp : common::toDouble(rs.value(1));
}

double getItemPurchaseRate(const QString& item, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    return common::toDouble(c.scalar(QStringLiteral("select prate from MediMast where code = ?"), {item}));
}

double getBatchPurchaseRate(const QString& item, const QString& batch, const QString& store, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Conditions and bound values grow together; a condition added here needs its value at the
    // same position in binds.
    QString sql = QStringLiteral("select rate from StoreBillTr where tc = 'PU' and icode = ? and gcode = ? and "
                                 "(Cancel is null or Cancel <> 'Y')");
    QVariantList binds{item.trimmed(), store.trimmed()};
    if (!batch.trimmed().isEmpty()) {
        sql += QStringLiteral(" and codefld1 = ?");
        binds << batch.trimmed();
    }
    sql += QStringLiteral(" order by storeDate desc, billno desc");
    db::Recordset rs = query(c, sql, binds);
    // Looks at the newest receipt alone. If its rate is zero, the item master's prate is used, not
    // the rate of an older receipt.
    if (!rs.eof() && common::toDouble(rs.value(0)) > 0)
        return common::toDouble(rs.value(0));
    return getItemPurchaseRate(item.trimmed(), &c);
}

double valueIssueFromReceipts(const QString& item, double qty, const QString& leaveOutTc, bool& done, const QString& leaveOutBill,
                              const QDate& docDate, db::Connection* conn, bool* balanceShort)
{
    db::Connection& c = common::connectionOr(conn);
    done = false;
    if (balanceShort)
        *balanceShort = false;
    // Also keeps the division by qty at the end away from zero.
    if (compareQty(qty, 0) <= 0)
        return 0;
    // getItemBalanceToDate counts 23:59 to its end, so this reaches the same midnight as the
    // storedate bound of the receipt query.
    const QDateTime cutoff(docDate, QTime(23, 59));
    const double balance = getItemBalanceToDate(item, leaveOutTc, QString(), cutoff, leaveOutBill, &c);
    if (compareQty(balance, qty) < 0) {
        if (balanceShort)
            *balanceShort = true;
        ui::notice(QStringLiteral("Qty is greater then balance"));
        return 0;
    }

    // Receipts of the login store up to the end of the day, newest first.
    // Cancelled lines are left out as the balance leaves them out.
    QString sql = QStringLiteral("select StoreBillTr.qty, StoreBillTr.rate, StoreBillTr.amt, StoreBillTr.taxp from "
                                 "StoreBillTr left outer join MediMast on StoreBillTr.icode = MediMast.code where "
                                 "StoreBillTr.icode = ? and StoreBillTr.RI = 'R' and StoreBillTr.gcode = ? and "
                                 "(StoreBillTr.cancel is null or StoreBillTr.cancel <> 'Y')");
    QVariantList binds{item, gStoreGroup};
    // Follows the same rule as the balance for the left-out document; otherwise a receipt could be
    // listed that the balance does not contain.
    if (!leaveOutBill.trimmed().isEmpty() && !leaveOutTc.trimmed().isEmpty()) {
        sql += QStringLiteral(" and not (StoreBillTr.billno = ? and StoreBillTr.tc = ?)");
        binds << leaveOutBill << leaveOutTc.trimmed();
    } else if (!leaveOutBill.trimmed().isEmpty()) {
        sql += QStringLiteral(" and not StoreBillTr.billno = ?");
        binds << leaveOutBill;
    }
    sql += QStringLiteral(" and StoreBillTr.storedate < ? order by StoreBillTr.storedate desc, StoreBillTr.billno desc");
    binds << QDateTime(docDate.addDays(1), QTime(0, 0));
    db::Recordset rs = query(c, sql, binds);

    struct Receipt {
        double freeqty;
        double rate;
    };
    std::vector<Receipt> list;
    double remaining = balance;
    for (; !rs.eof() && compareQty(remaining, 0) > 0; rs.moveNext()) {
        const double lineQty = common::toDouble(rs.value(0));
        // A line without quantity adds no stock and would be a zero divisor in the cost below.
        if (compareQty(lineQty, 0) == 0)
            continue;
        // Cost per unit with tax: amt 100, taxp 5 and quantity 10 give 100 * 105 / 100 / 10 =
        // 10.5.
        const double cost = common::toDouble(rs.value(2)) * (common::toDouble(rs.value(3)) + 100) / 100 / lineQty;
        if (compareQty(remaining, lineQty) >= 0) {
            list.push_back({lineQty, cost});
            remaining -= lineQty;
        } else {
            // Just part of this receipt is still in stock; older ones count as used up.
            list.push_back({remaining, cost});
            break;
        }
    }

    // The issue takes the oldest receipts first.
    double left = qty;
    double total = 0;
    // The list was filled newest first, so it is read backwards.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // A receipt smaller than what is left is used whole and the next newer one goes on.
        if (compareQty(it->freeqty, left) < 0 && compareQty(left, 0) > 0) {
            total += it->freeqty * it->rate;
            left -= it->freeqty;
            continue;
        }
        // This receipt covers the rest. The total is divided by the full qty, since it includes
        // the parts priced before.
        total += left * it->rate;
        done = true;
        return total / qty;
    }
    // Reached when the listed receipts do not cover qty, which can happen because the balance also
    // counts S lines while the query reads R lines. done is still false here.
    return 0;
}

} // namespace first
