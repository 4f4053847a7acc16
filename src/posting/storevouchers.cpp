/*
 * Turns a stored StoreBill header into debit and credit lines and hands them to the common voucher
 * writer. storeBillVoucher only reads and builds, so its lines can be tested before anything is
 * saved. postStoreBillVoucher builds them, checks their accounts against CLIENT and saves, or
 * removes the stored voucher when no line results. postMissingStoreVouchers runs the same path
 * over bills without rows in accounts, but tests each one first so that a bill with a bad account
 * or unequal sides is listed and not raised. Stored rows are found by bill number and tc
 * throughout.
 */
#include "posting/storevouchers.h"

#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "common/vouchercode.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/vouchers.h"

#include <QLocale>
#include <QSet>
#include <cmath>
#include <optional>

namespace posting {

// Helpers of this file (a namespace of their own: the folder builds as one unit).
namespace storebill {

const QString kSource = QStringLiteral("posting.storeBillVoucher");

QString code(const QString& tc)
{
    return tc.trimmed().toUpper();
}

// The amount goes through whole minor units and back, so that later sums carry no digits below the
// currency's decimals: with two decimals 117.534 becomes 11753 units and then 117.53.
double roundMoney(double v)
{
    const int dec = currencyDecimals();
    return double(toMinorUnits(v, dec)) / std::pow(10.0, dec);
}

// Anything but an exact "D" gives "D", so the side must come in trimmed and in upper case.
QString otherSide(const QString& side)
{
    return side == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
}

QString text(const db::Recordset& rs, const char* column)
{
    return common::toText(rs.value(QString::fromLatin1(column))).trimmed();
}

double number(const db::Recordset& rs, const char* column)
{
    return common::toDouble(rs.value(QString::fromLatin1(column)));
}

// The ledger of a tax category (STAX.SLCODE); blank when it names none.
QString taxLedger(db::Connection& c, const QString& taxHead)
{
    // A blank tax head gives a blank account, which firstOf passes over in favour of its next
    // candidate.
    if (taxHead.trimmed().isEmpty())
        return QString();
    return common::toText(c.scalar(QStringLiteral("select SLCODE from STAX where code = ?"), {taxHead.trimmed()}))
        .trimmed();
}

// The order of the codes is their priority: {" ", "PUR1"} gives "PUR1". The result is blank only
// when all of them are, and unknownAccount then reports a line without an account.
QString firstOf(std::initializer_list<QString> codes)
{
    for (const QString& c : codes)
        if (!c.trimmed().isEmpty())
            return c.trimmed();
    return QString();
}

} // namespace storebill

bool storeBillPostsVoucher(const QString& tc)
{
    const QString t = storebill::code(tc);
    return t == QLatin1String("PU") || t == QLatin1String("PR") || t == QLatin1String("SA") || t == QLatin1String("SR");
}

VoucherLines storeBillVoucher(db::Connection& c, const QString& billNo, const QString& tc)
{
    VoucherLines out;
    const QString t = storebill::code(tc);
    // No lines can mean a code that posts nothing, a header that is not stored, or amounts that
    // all round to zero; the result does not tell them apart.
    if (!storeBillPostsVoucher(t))
        return out;
    db::Recordset h = query(c, QStringLiteral("select * from StoreBill where billno = ? and tc = ?"), {billNo, tc});
    if (h.eof())
        return out;
    const QString party = storebill::text(h, "acode");
    // The column saleac holds the bill's trading account in both directions: the sales account for
    // SA and SR, the purchase account for PU and PR.
    const QString main = storebill::text(h, "saleac");
    const QString narration = storebill::text(h, "billdesc");
    const QDate date = common::toDate(h.value(QStringLiteral("StoreDate")), common::zeroDate()).date();
    const bool purchase = t == QLatin1String("PU") || t == QLatin1String("PR");
    // One code serves every leg, because saveVouchers refuses lines with differing codes. Sales
    // use the bill number itself.
    const QString vcode = purchase ? cmnform::getVoucherCode(tc, billNo, date, &c).trimmed() : billNo.trimmed();
    // The C locale keeps the month names English whatever the machine's language; saveVouchers
    // reads this text back into a date.
    const QString vdate = QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");

    // A leg of a negative amount is the same leg on the other side.
    auto leg = [&](const QString& account, const QString& side, double amount, const QString& contra) {
        // Rounding comes before the test for zero, so that a residue such as 0.001 at two decimals
        // adds no line.
        amount = storebill::roundMoney(amount);
        if (amount == 0)
            return;
        voucher v;
        v.acode = account;
        // A sale's Roundup of -0.40, asked for on "C", becomes 0.40 on "D", so amt is never
        // negative in a built line.
        v.drcr = amount < 0 ? storebill::otherSide(side) : side;
        v.amt = std::fabs(amount);
        v.CACODE = contra;
        v.vcode = vcode;
        v.billno = billNo.trimmed();
        v.refno = billNo.trimmed();
        v.tc = tc;
        v.vdate = vdate;
        v.desc = narration;
        v.ismod = QStringLiteral("A");
        v.active = QStringLiteral("Y");
        out << v;
    };

    const QString tax = storebill::taxLedger(c, storebill::text(h, "taxhead"));
    if (purchase) {
        // The supplier is owed the net amount; the goods, the charges and
        // whatever the tax heads leave of it go to the purchase account.
        const QString goodsSide = t == QLatin1String("PU") ? QStringLiteral("D") : QStringLiteral("C");
        // Each figure is rounded before the subtraction, so that the purchase leg is the exact
        // remainder and the sides agree by construction. A net of 118.00 with tax 12.00, excise
        // 5.00 and cess 1.00 leaves 100.00 for the purchase account.
        const double net = storebill::roundMoney(storebill::number(h, "ramt"));
        const double taxAmt = storebill::roundMoney(storebill::number(h, "staxamt"));
        const double excise = storebill::roundMoney(storebill::number(h, "exduty"));
        const double cess = storebill::roundMoney(storebill::number(h, "educess"));
        const QString exciseAc = storebill::firstOf({common::getTuningValue(QStringLiteral("sylmpuex")), main});
        // Cess without an account of its own follows the excise, which in turn falls back to the
        // purchase account.
        const QString cessAc = storebill::firstOf({common::getTuningValue(QStringLiteral("sylmpucs")), exciseAc});
        leg(party, storebill::otherSide(goodsSide), net, main);
        leg(main, goodsSide, net - taxAmt - excise - cess, party);
        leg(storebill::firstOf({tax, common::getTuningValue(QStringLiteral("sylmpustax")), main}), goodsSide, taxAmt, party);
        leg(exciseAc, goodsSide, excise, party);
        leg(cessAc, goodsSide, cess, party);
    } else {
        // The counter's four legs: party, sales, tax and round-off.
        const QString partySide = t == QLatin1String("SA") ? QStringLiteral("D") : QStringLiteral("C");
        const QString salesSide = storebill::otherSide(partySide);
        // None of the legs here is a remainder: each comes from its own column, so they balance
        // only when ramt equals amt + staxamt + Roundup, as in 118.00 = 99.60 + 17.93 + 0.47.
        leg(main, salesSide, storebill::number(h, "amt"), party);
        leg(party, partySide, storebill::number(h, "ramt"), main);
        // A category without a ledger of its own keeps its tax with the sales.
        leg(storebill::firstOf({tax, main}), salesSide, storebill::number(h, "staxamt"), party);
        // The ledger "RO" has to exist only for bills with a round-off, since a zero amount adds
        // no line to be checked.
        leg(QStringLiteral("RO"), salesSide, storebill::number(h, "Roundup"), party);
    }
    return out;
}

namespace storebill {

// The first account of the lines that the ledger master does not hold (an
// empty text for a line without one).
std::optional<QString> unknownAccount(db::Connection& c, const VoucherLines& lines)
{
    // Every account of the lines in one read.
    QSet<QString> asked;
    QVariantList codes;
    for (const voucher& v : lines) {
        const QString key = v.acode.trimmed().toUpper();
        if (!key.isEmpty() && !asked.contains(key)) {
            asked.insert(key);
            codes << v.acode.trimmed();
        }
    }
    QSet<QString> there;
    if (!codes.isEmpty())
        for (db::Recordset rs = query(c, QStringLiteral("select code from CLIENT where ")
                                             + equalsAny(QStringLiteral("code"), int(codes.size())),
                                      codes);
             !rs.eof(); rs.moveNext())
            there.insert(common::toText(rs.value(0)).trimmed().toUpper());
    // This pass follows the order of the lines, so the account reported is the first bad one in
    // the voucher, not the first the database left out.
    for (const voucher& v : lines) {
        const QString key = v.acode.trimmed().toUpper();
        if (key.isEmpty() || !there.contains(key))
            return v.acode.trimmed();
    }
    return std::nullopt;
}

// Whether the lines' debits equal their credits to the currency's decimals.
bool balanced(const VoucherLines& lines)
{
    // Whole minor units add up without floating-point drift: D 118.00 against C 100.00 and C 18.00
    // gives 11800 - 10000 - 1800 = 0.
    qint64 net = 0;
    for (const voucher& v : lines)
        net += (v.drcr == QLatin1String("D") ? 1 : -1) * toMinorUnits(v.amt, currencyDecimals());
    return net == 0;
}

QString unknownAccountText(const QString& account)
{
    return account.isEmpty() ? QStringLiteral("a voucher line has no account")
                             : QStringLiteral("the ledger code ") + account + QStringLiteral(" does not exist in ledgers");
}

} // namespace storebill

void postStoreBillVoucher(db::Connection& c, const QString& billNo, const QString& tc)
{
    if (!storeBillPostsVoucher(tc))
        return;
    // Not const, because saveVouchers normalises the sides and fills blank descriptions in the
    // list it is given.
    VoucherLines lines = storeBillVoucher(c, billNo, tc);
    if (lines.isEmpty()) {
        // A bill brought down to nothing keeps no voucher.
        removeStoreBillVoucher(c, billNo, tc);
        return;
    }
    // Told in the bill's own words before the writer sees the lines.
    if (const auto unknown = storebill::unknownAccount(c, lines))
        throw vb::Error(common::errVoucher,
                        QStringLiteral("Voucher of ") + billNo.trimmed() + QStringLiteral(" not saved: ")
                            + storebill::unknownAccountText(*unknown),
                        storebill::kSource);
    // With the bill number given, the writer finds the old rows by billno and tc, so saving a bill
    // again replaces its voucher and does not add a second one.
    common::saveVouchers(lines, {}, billNo.trimmed(), tc, QStringLiteral("CLIENT"), &c);
}

void removeStoreBillVoucher(db::Connection& c, const QString& billNo, const QString& tc)
{
    // The bill number also fills the voucher code's place, but a bill number that is not blank
    // makes the match go by billno and tc. Purchases are therefore found as well, though their
    // voucher code comes from getVoucherCode. A voucher that is not stored counts as removed; a
    // refused delete, as for a locked account, is raised so that the caller cannot go on as if it
    // were gone.
    if (!common::deleteVoucher(billNo.trimmed(), tc, billNo.trimmed(), QStringLiteral("CLIENT"), QStringLiteral("code"),
                               QStringLiteral("Balance"), &c))
        throw vb::Error(common::errVoucher,
                        QStringLiteral("The voucher of ") + billNo.trimmed() + QStringLiteral(" could not be removed"),
                        storebill::kSource);
}

MissingVouchers postMissingStoreVouchers(db::Connection& c)
{
    MissingVouchers result;
    db::Transaction tx(c);
    db::Recordset rs = query(c, QStringLiteral("select billno, tc from StoreBill h where tc in ('PU', 'PR', 'SA', 'SR') "
                                               "and (billcancel is null or billcancel <> 1) and not exists (select 1 "
                                               "from accounts a where a.billno = h.billno and a.tc = h.tc) "
                                               "order by StoreDate, billno"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString billNo = common::toText(rs.value(0)).trimmed();
        const QString tc = common::toText(rs.value(1)).trimmed();
        const VoucherLines lines = storeBillVoucher(c, billNo, tc);
        if (lines.isEmpty())
            continue;
        // Tested before posting because postStoreBillVoucher would throw for such a bill and end
        // the run for all the others.
        if (const auto unknown = storebill::unknownAccount(c, lines)) {
            result.skipped << tc + QLatin1Char(' ') + billNo + QStringLiteral(": ") + storebill::unknownAccountText(*unknown);
            continue;
        }
        // The same comparison in minor units that saveVouchers makes, done early so that the bill
        // is named and the loop goes on.
        if (!storebill::balanced(lines)) {
            result.skipped << tc + QLatin1Char(' ') + billNo + QStringLiteral(": its amounts do not add up to its net amount");
            continue;
        }
        postStoreBillVoucher(c, billNo, tc);
        ++result.posted;
    }
    // An exception out of the loop, for instance over a lock date, never reaches this line, so the
    // vouchers of the run are committed together or not at all.
    tx.commit();
    return result;
}

} // namespace posting
