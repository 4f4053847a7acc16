/*
 * Values the goods a receipt from factory brings in and settles their expiry, just before the bill
 * is written. costProducedLines drives it: productionCost first totals the material, charges and
 * quantity of the whole receipt and finds the expiry ceiling, then producedLineRate prices each
 * line from those totals. The results go back into the caller's document, while the database is
 * only read, through the caller's connection. The store is the login store in gStoreGroup, so that
 * must be set before the call.
 */
#include "documents/production/productioncost.h"

#include "common/globals.h"
#include "common/refusal.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Rounding.h"
#include "posting/sqlwriter.h"
#include "posting/stockguard.h"
#include "posting/storerates.h"

#include <QRegularExpression>

namespace production {

namespace {

// Joined to other conditions with "and", so the outer brackets keep the "or" from widening the
// query. The null test is needed because in SQL null <> 'Y' is not true.
const QString kLive = QStringLiteral("(Cancel is null or Cancel <> 'Y')");
// The grid column a refused expiry puts the cursor in.
const QString kExpiryField = QStringLiteral("ExpiryDt");

// Dates before this are the empty date of the ledger, not an expiry.
bool realExpiry(const QDateTime& d)
{
    // The comparison is strict, so 1 January 1900 itself also counts as no expiry.
    return d.isValid() && d.date() > QDate(1900, 1, 1);
}

QString shown(const QDateTime& d)
{
    return d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The cost per unit of a batch in a store: the rates, without tax, of the
// lines that brought it in at cost (goods receipts, opening stock and
// receipts from factory; the receipt being saved left out), else the item's
// purchase rate. A return or a transfer comes back at an issue's rate (an
// MRP, a rate with tax), which is no cost of the batch.
double batchCost(db::Connection& c, const QString& store, const QString& item, const QString& batch,
                 const QString& receiptNo)
{
    // The sums give an average weighted by quantity: 10 at 5 and 30 at 7 make 260 / 40 = 6.5. The
    // receipt is left out by kind and number together, so a goods receipt bearing the same number
    // still counts.
    db::Recordset rs = posting::query(
        c,
        QStringLiteral("select sum(qty * rate), sum(qty) from StoreBillTr where gcode = ? and icode = ? and "
                       "codefld1 = ? and RI = 'R' and tc in ('PU','OI','FR') and rate > 0 and qty > 0 and ")
            + kLive + QStringLiteral(" and not (tc = 'FR' and billno = ?)"),
        {store, item, batch, receiptNo});
    const double value = rs.eof() ? 0 : common::toDouble(rs.value(0));
    const double qty = rs.eof() ? 0 : common::toDouble(rs.value(1));
    if (qty > 0 && value > 0)
        return value / qty;
    return first::getItemPurchaseRate(item, &c);
}

// The earliest expiry a batch came into the store with; invalid when none.
QDateTime batchExpiry(db::Connection& c, const QString& store, const QString& item, const QString& batch)
{
    // The lower bound keeps empty ledger dates out of min(), where one would hide the batch's real
    // expiries. With no row left min() is null, and the check below turns that into an invalid
    // date.
    const QVariant v = c.scalar(QStringLiteral("select min(expdt) from StoreBillTr where gcode = ? and icode = ? and "
                                               "codefld1 = ? and RI = 'R' and expdt > ? and ")
                                    + kLive,
                                {store, item, batch, QDateTime(QDate(1900, 1, 2), QTime(0, 0))});
    const QDateTime d = common::toDate(v, QDateTime());
    return realExpiry(d) ? d : QDateTime();
}

bool hasItem(const itemtr& l)
{
    return !l.Icode.trimmed().isEmpty();
}

} // namespace

// Compares without regard to case and keeps the first spelling, so "A1, a1;B2" gives A1 and B2. A
// repeat let through would count that issue's material twice in productionCost.
QStringList closedIssueNumbers(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        const QString n = part.trimmed();
        bool seen = false;
        for (const QString& o : out)
            seen = seen || o.compare(n, Qt::CaseInsensitive) == 0;
        if (!seen)
            out << n;
    }
    return out;
}

double issuedBatchCost(db::Connection& c, const QString& store, const QString& item, const QString& batch)
{
    return batchCost(c, store, item, batch, QString());
}

ProducedCost productionCost(const billing::BillDoc& doc, db::Connection& c)
{
    ProducedCost p;
    const QString store = gStoreGroup.trimmed();
    p.issues = closedIssueNumbers(doc.pbillno);
    // Another receipt of the store that closed one of these issues.
    QHash<QString, QString> closedBy;
    // pbillno holds a list in one text, so each receipt's list is split here rather than matched
    // in SQL. The receipt's own number is excluded, or saving an edit would find its issues closed
    // by itself. Keys are upper case to match the lookup below.
    if (!p.issues.isEmpty()) {
        db::Recordset others = posting::query(
            c, QStringLiteral("select billno, pbillno from StoreBill where tc = 'FR' and gcode = ? and billno <> ?"),
            {store, doc.billno.trimmed()});
        for (; !others.eof(); others.moveNext())
            for (const QString& n : closedIssueNumbers(common::toText(others.value(1))))
                closedBy.insert(n.toUpper(), common::toText(others.value(0)).trimmed());
    }
    for (const QString& issue : p.issues) {
        if (c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ? and tc = 'FI' and gcode = ?"),
                     {issue, store})
                .toLongLong()
            == 0)
            throw common::Refusal(QStringLiteral("Issue to factory ") + issue
                                      + QStringLiteral(" is not an issue of this store"),
                                  QStringLiteral("tissue"));
        const QString by = closedBy.value(issue.toUpper());
        if (!by.isEmpty())
            throw common::Refusal(QStringLiteral("Issue to factory ") + issue
                                      + QStringLiteral(" is closed already by receipt ") + by,
                                  QStringLiteral("tissue"));
        db::Recordset lines = posting::query(
            c,
            QStringLiteral("select icode, codefld1, qty, rate, expdt from StoreBillTr where billno = ? and tc = 'FI' "
                           "and RI = 'I' and gcode = ? and ")
                + kLive,
            {issue, store});
        for (; !lines.eof(); lines.moveNext()) {
            const QString item = common::toText(lines.value(0)).trimmed();
            const QString batch = common::toText(lines.value(1)).trimmed();
            const double qty = common::toDouble(lines.value(2));
            const double rate = common::toDouble(lines.value(3));
            // The rate on the issue line comes first, and the batch's cost stands in when there is
            // none. Leaving out this receipt's number keeps an edited receipt from feeding its
            // earlier cost into its new one.
            p.materials += qty * (rate > 0 ? rate : batchCost(c, store, item, batch, doc.billno.trimmed()));
            QDateTime expiry = common::toDate(lines.value(4), QDateTime());
            if (!realExpiry(expiry))
                expiry = batchExpiry(c, store, item, batch);
            if (realExpiry(expiry) && (!p.expiryCeiling.isValid() || expiry < p.expiryCeiling))
                p.expiryCeiling = expiry;
        }
    }
    // Charges are signed: a head on side D lowers the cost, any other side raises it.
    for (const billing::BillHeadRow& h : doc.heads)
        if (h.typ == QLatin1String("N"))
            p.charges += h.drcr.trimmed().toUpper() == QLatin1String("D") ? -h.amount : h.amount;
    for (const itemtr& l : doc.lines)
        if (hasItem(l))
            p.quantity += l.QTY;
    // Material 600 and charges 40 over 80 units give 8 a unit. Without a quantity the rate stays
    // 0, which avoids dividing by zero.
    if (!p.issues.isEmpty() && p.quantity > 0)
        p.rate = (p.materials + p.charges) / p.quantity;
    return p;
}

double producedLineRate(const ProducedCost& p, const QString& item, db::Connection& c)
{
    if (!p.issues.isEmpty())
        return vb::roundHalfUp(p.rate, 4);
    // Charges of 40 over 80 units add 0.5 to each item's own purchase rate, so 7.25 becomes 7.75.
    const double chargePerUnit = p.quantity > 0 ? p.charges / p.quantity : 0;
    return vb::roundHalfUp(first::getItemPurchaseRate(item.trimmed(), &c) + chargePerUnit, 4);
}

void costProducedLines(billing::BillDoc& doc, db::Connection& c)
{
    // Worked out once before the loop, since the charges are spread over the quantity of all item
    // lines.
    const ProducedCost p = productionCost(doc, c);
    double value = 0;
    // Refusals carry i, the line's place in doc.lines, so lines without an item are skipped but
    // still counted.
    for (int i = 0; i < doc.lines.size(); ++i) {
        itemtr& l = doc.lines[i];
        if (!hasItem(l))
            continue;
        QDateTime expiry = l.ExpiryDt;
        if (!realExpiry(expiry)) {
            if (!p.expiryCeiling.isValid())
                throw common::Refusal(QStringLiteral("Enter the expiry date of item '") + l.Icode.trimmed()
                                          + QStringLiteral("' batch '") + l.codefld1.trimmed() + QLatin1Char('\''),
                                      kExpiryField, i);
            expiry = p.expiryCeiling;
        }
        // An expiry taken from the ceiling is checked against the document date like a typed one.
        const QString refused = posting::expiryRefusal(l.Icode, expiry, doc.date);
        if (!refused.isEmpty())
            throw common::Refusal(refused, kExpiryField, i);
        // Only the days are compared, so an expiry on the ceiling's own day passes whatever the
        // time of day.
        if (p.expiryCeiling.isValid() && expiry.date() > p.expiryCeiling.date())
            throw common::Refusal(QStringLiteral("Expiry date of item '") + l.Icode.trimmed()
                                      + QStringLiteral("' cannot be later than ") + shown(p.expiryCeiling)
                                      + QStringLiteral(", the earliest expiry of the material issued for it"),
                                  kExpiryField, i);
        l.ExpiryDt = QDateTime(expiry.date(), QTime(0, 0));
        l.Rate = producedLineRate(p, l.Icode, c);
        // Sold like a bought batch: at its item's MRP.
        if (!(l.MRP > 0))
            l.MRP = common::toDouble(c.scalar(QStringLiteral("select mrp from MediMast where code = ?"),
                                              {l.Icode.trimmed()}));
        // Uses the rate already rounded to 4 places: 3 at 8.3333 is 24.9999, stored as 25.00.
        l.amt = vb::roundHalfUp(l.QTY * l.Rate, 2);
        // Summing the rounded amounts makes the header totals agree with the lines. The charges
        // are not added again, as the rates already contain them.
        value += l.amt;
    }
    // The receipt is worth what it brings in.
    doc.gtot = doc.amt = doc.ramt = vb::roundHalfUp(value, 2);
}

} // namespace production
