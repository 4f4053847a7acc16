/*
 * Turns a bill into double-entry voucher lines and stores them. postBill is the way in: it reads
 * the account settings, gets the voucher code, has buildBillVoucher make the lines in memory,
 * saves them, and then runs the credit note and the cash voucher. Those two update the bill's own
 * row, so that row must be written before posting starts. A credit note number drawn on the way
 * goes back into the BillDoc for the caller. The writes use the connection handed in, so they fall
 * under whatever transaction the caller holds on it.
 */
#include "billing/billposting.h"

#include "billing/billrecords.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/vouchercode.h"
#include "common/docnumbers.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "posting/vouchers.h"

#include <QLocale>
#include <cmath>

namespace billing {

namespace {

// The note number after the given one. Past the last number of its width
// (C9999) the number grows a digit (C10000) rather than wrapping to C0000.
QString nextNoteNumber(const QString& top)
{
    const QString next = common::incrementCode(top).trimmed();
    qsizetype start = next.size();
    while (start > 0 && next.at(start - 1) >= QLatin1Char('0') && next.at(start - 1) <= QLatin1Char('9'))
        --start;
    const QString tail = next.mid(start);
    // A tail of nothing but zeros is read as a wrapped number: for C0000 start stops at 1, and the
    // 1 goes in between C and 0000. C0100 holds another digit and passes unchanged.
    if (!tail.isEmpty() && tail.count(QLatin1Char('0')) == tail.size())
        return next.left(start) + QLatin1Char('1') + tail;
    return next;
}

// The opposite side; anything that is not exactly D answers D.
QString other(const QString& side)
{
    return side == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
}

// The side of a bill type's line: party, sales, tax.
QString sideOf(const QString& tc, const char* sa, const char* pu, const char* sr, const char* pr)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("SA"))
        return QString::fromLatin1(sa);
    if (t == QLatin1String("PU"))
        return QString::fromLatin1(pu);
    if (t == QLatin1String("SR"))
        return QString::fromLatin1(sr);
    // The purchase return is the fall-through, so an unknown type would take its side too.
    // postBill lets only the four posting types through.
    return QString::fromLatin1(pr);
}

// Rounds to as many decimals as the currency has, not necessarily two, by going through minor
// units: with two decimals 12.5 becomes 1250 and then 12.5 again.
double round2(double v)
{
    const int dec = posting::currencyDecimals();
    return double(posting::toMinorUnits(v, dec)) / std::pow(10.0, dec);
}

} // namespace

bool postsToAccounts(const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    return t == QLatin1String("SA") || t == QLatin1String("PU") || t == QLatin1String("SR") || t == QLatin1String("PR");
}

PostingAccounts postingAccounts(const QString& tc)
{
    PostingAccounts a;
    const QString t = tc.trimmed().toUpper();
    a.perAccount = common::getTuningValue(QStringLiteral("syimsapuac"), QStringLiteral("N")).trimmed().toUpper()
                   == QLatin1String("Y");
    const bool salesSide = t == QLatin1String("SA") || t == QLatin1String("SR");
    // Posting per account forces the detailed voucher for every bill type; the second setting
    // counts only for sales and sale returns. Otherwise the voucher is a plain party and sales
    // pair.
    a.detailed = a.perAccount
                 || (salesSide && common::isYes(common::getTuningValue(QStringLiteral("syisdiffvc"), QStringLiteral("Y"))));
    a.salesTax = common::getTuningValue(QStringLiteral("sylmpustax")).trimmed();
    a.excise = common::getTuningValue(QStringLiteral("sylmpuex")).trimmed();
    a.cess = common::getTuningValue(QStringLiteral("sylmpucs")).trimmed();
    if (a.cess.isEmpty())
        a.cess = a.excise;
    a.supplierPurchase = common::getTuningValue(QStringLiteral("syissuppac")).trimmed();
    return a;
}

// The party line is placed first and fixes the sides: sales, sales tax, excise and cess stand
// opposite it. Lines of amount 0 can be among the result. The one database read is the ledger of
// the sales tax code, and the only error raised here is a head with an amount but no ledger.
VoucherLines buildBillVoucher(const BillDoc& d, const PostingAccounts& acc, const QString& vcode, db::Connection& c)
{
    VoucherLines out;
    const QString tc = d.tc.trimmed().toUpper();
    const QString narration = d.narration.trimmed().isEmpty() ? d.billno : d.narration;
    const QString vdate = QLocale::c().toString(d.date, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");
    auto line = [&](const QString& account, const QString& side, double amount, const QString& desc,
                    const QString& contra) {
        voucher v;
        v.acode = account;
        v.drcr = side;
        v.amt = amount;
        v.vcode = vcode;
        v.billno = d.billno;
        v.tc = d.tc;
        v.vdate = vdate;
        v.desc = desc;
        v.CACODE = contra;
        v.active = QStringLiteral("Y");
        return v;
    };
    const QString partySide = sideOf(tc, "D", "C", "C", "D");
    const QString salesSide = other(partySide);
    voucher party = line(d.acode, partySide, d.ramt, narration, d.saleac);
    party.grp = QString();
    if (d.billWise) {
        // One party line per adjusted reference; the whole-amount line stays
        // at 0 and is not stored.
        for (const auto& [ref, amount] : d.adjustments) {
            voucher copy = party;
            copy.amt = amount;
            // The match ignores case. An empty ownRef matches nothing, so a blank reference is
            // kept as it is.
            copy.refno = !d.ownRef.isEmpty() && ref.compare(d.ownRef, Qt::CaseInsensitive) == 0 ? d.billno : ref;
            out << copy;
        }
        party.amt = 0;
    }
    out << party;

    // Set by the head loop when a head's ledger is the freight account, and used by the freight
    // pair at the end.
    double freight = 0;
    if (!acc.detailed) {
        // Both lines carry the final bill amount, so heads and taxes are already inside it and get
        // no lines of their own.
        out << line(d.saleac, salesSide, d.ramt, narration, d.acode);
    } else {
        QString salesContra = d.saleac;
        if (acc.perAccount) {
            // The discount, percentage or fixed, is spread over the sale
            // accounts in proportion to their amounts, so the voucher balances.
            const BillHeadRow* disc = d.head(QStringLiteral("DISC"));
            // The share of the gross that is left after the discount: 10 percent gives 0.9, and a
            // fixed 50 on a gross of 1000 gives 0.95. A zero gross keeps the factor at 1 instead
            // of dividing by it.
            double factor = 1;
            if (disc && disc->perc)
                factor = (100 - disc->percent) / 100;
            else if (disc && d.gtot != 0)
                factor = (d.gtot - disc->amount) / d.gtot;
            SaleAccounts sums;
            for (const itemtr& l : d.lines)
                varcollsale(sums, l.saleac.trimmed().isEmpty() ? d.saleac : l.saleac, l.amt * factor);
            // The last account takes what is left of the rounded total, so rounding each share
            // can't unbalance the voucher. With two decimals, three accounts of 33.33 less 10
            // percent are 29.997 each; the target is 89.99, the first two are written as 30.00 and
            // the last as 29.99.
            double target = 0, written = 0;
            for (const itemtr& l : d.lines)
                target += l.amt;
            target = round2(target * factor);
            for (qsizetype i = 1; i <= sums.count(); ++i) {
                const itemsaleac& e = sums.item(i);
                double amount = i == sums.count() ? round2(target - written) : round2(e.amt);
                written += amount;
                out << line(e.saleac, salesSide, amount, d.billno + QStringLiteral("  ") + narration, d.acode);
                // After the loop this is the last sale account, which then serves as the contra
                // account of head lines on the party's side.
                salesContra = e.saleac;
            }
        } else {
            // The amount after the discount, so here too the discount needs no line of its own.
            out << line(d.saleac, salesSide, d.amt, narration, d.acode);
        }
        // DISC is skipped because the sales lines are already reduced by it; a line for it would
        // count the discount twice. Text heads and heads without a valid side don't post.
        for (const BillHeadRow& h : d.heads) {
            if (h.typ != QLatin1String("N") || (h.drcr != QLatin1String("D") && h.drcr != QLatin1String("C"))
                || h.code == QLatin1String("DISC"))
                continue;
            const double a = h.amount;
            if (a != 0 && h.vcode.trimmed().isEmpty())
                throw vb::Error(common::errVoucher,
                                QStringLiteral("No Ledger Accounty defined for ") + h.nam, QStringLiteral("Bills"));
            // The test for a blank freight code keeps a head without a ledger from being taken for
            // the freight head.
            if (!d.freightCode.trimmed().isEmpty()
                && h.vcode.trimmed().toUpper() == d.freightCode.trimmed().toUpper())
                freight = a;
            QString side;
            // The round-off follows its sign and not its own side setting: on a sale, +0.40 raises
            // the party's debit and is credited, while -0.40 is debited.
            if (h.code == QLatin1String("RO") && d.roundOff) {
                side = a > 0 ? other(partySide) : partySide;
            } else {
                // A head's side is set as for a sale, a negative amount turns it over, and
                // purchases and sale returns turn it once more. A C head of 50 is credited on a
                // sale and debited on a purchase; at -50 it is the other way round. The line
                // itself takes the absolute amount, so the side alone carries the sign.
                side = a > 0 ? h.drcr : other(h.drcr);
                if (tc == QLatin1String("SR") || tc == QLatin1String("PU"))
                    side = other(side);
            }
            out << line(h.vcode, side, std::fabs(a), d.billno, side != partySide ? d.acode : salesContra);
        }
        const QString taxSide = sideOf(tc, "C", "D", "D", "C");
        const QString taxContra = taxSide != partySide ? d.acode : d.saleac;
        if (d.staxFlag && d.staxamt > 0) {
            QString account;
            // Sales types take the ledger of the bill's tax code. Purchase types use the one
            // account from the settings, or the purchase account when that is blank.
            if (tc == QLatin1String("SA") || tc == QLatin1String("SR"))
                account = common::toText(c.scalar(QStringLiteral("select SLCODE from stax where code = ?"), {d.taxhead}));
            else
                account = acc.salesTax.isEmpty() ? salesContra : acc.salesTax;
            out << line(account, taxSide, d.staxamt, QStringLiteral("Sale Tax for (") + d.billno + QLatin1Char(')'),
                        taxContra);
        }
        // Purchases and their returns post duty and cess whenever the flags are set; sales types
        // do so only with addExcise.
        const bool excise = tc == QLatin1String("PU") || tc == QLatin1String("PR") || d.addExcise;
        if (d.exciseFlag && excise)
            out << line(acc.excise, taxSide, d.exduty, QStringLiteral("Excise for (") + d.billno + QLatin1Char(')'),
                        taxContra);
        if (d.cessFlag && excise)
            out << line(acc.cess, taxSide, d.educess,
                        QStringLiteral("EDU CESS DUTY for (") + d.billno + QLatin1Char(')'), taxContra);
    }
    if (d.supplierLines && tc == QLatin1String("SA")) {
        // The pair moves the bill amount from the sales account to the
        // supplier's purchase account: both lines name an account.
        out << line(acc.supplierPurchase, QStringLiteral("D"), d.ramt, narration, d.saleac);
        out << line(d.saleac, QStringLiteral("C"), d.ramt, narration, acc.supplierPurchase);
    }
    // The freight pair balances in itself. With a C freight head of 50, the debit of 50 offsets
    // the head's credit on the freight account, and the party owes 50 less.
    if (d.autoFreight && tc == QLatin1String("SA")) {
        voucher cr = line(d.acode, QStringLiteral("C"), freight, QString(), QString());
        cr.refno = d.billno;
        voucher dr = line(d.freightCode, QStringLiteral("D"), freight, QString(), QString());
        dr.refno = d.billno;
        out << cr << dr;
    }
    return out;
}

void postBill(BillDoc& d, db::Connection& c)
{
    if (!postsToAccounts(d.tc))
        return;
    const PostingAccounts acc = postingAccounts(d.tc);
    // The bill's own voucher code when it has one, else a new one of the day.
    const QString vcode = cmnform::getVoucherCode(d.tc, d.billno, d.date, &c).trimmed();
    VoucherLines lines = buildBillVoucher(d, acc, vcode, c);
    // This runs before the voucher is saved, so a line without an account stops the bill with
    // nothing of this voucher stored. Lines of amount 0 may lack an account.
    for (const voucher& v : lines)
        if (v.amt != 0 && v.acode.trimmed().isEmpty())
            throw vb::Error(common::errVoucher, QStringLiteral("A voucher line of ") + QString::number(v.amt, 'f', 2)
                                                    + QStringLiteral(" has no account"),
                            QStringLiteral("Bills"));
    common::saveVouchers(lines, {}, d.billno, d.tc, QStringLiteral("CLIENT"), &c);
    postPartyCreditNote(d, c);
    postCashVoucher(d, c);
}

QString postCreditNote(const QString& noteNo, const QString& party, double amount, const QString& billno,
                       const QDate& date, const QString& creditAccount, db::Connection& c)
{
    // The next number is read and used under the lock, so two desks never
    // take the same one.
    common::lockNumberSeries(QStringLiteral("CREDITNOTE"), &c);
    QString number = noteNo.trimmed();
    // A number handed in is used as it stands, without the in-use test below, so a bill posted
    // again keeps its note number.
    if (number.isEmpty()) {
        // The highest number is the greatest among the longest: once C9999
        // is passed, C10000 sorts below it as text.
        const QString len = common::sqlTrimmedLength(QStringLiteral("billno"));
        const QString top =
            common::toText(c.scalar(QStringLiteral("select max(billno) from accounts where tc = 'CN' and ") + len
                                    + QStringLiteral(" = (select max(") + len
                                    + QStringLiteral(") from accounts where tc = 'CN')")))
                .trimmed();
        number = top.isEmpty() ? QStringLiteral("C0001") : nextNoteNumber(top);
        // Never another note's lines: a number in use already stops the save.
        if (c.scalar(QStringLiteral("select count(*) from accounts where tc = 'CN' and billno = ?"), {number})
                .toLongLong()
            > 0)
            throw vb::Error(common::errVoucher,
                            QStringLiteral("The next credit note number ") + number
                                + QStringLiteral(" is in use already; the bill is not saved"),
                            QStringLiteral("Bills"));
    }
    const QString code = common::newVoucherCode(QStringLiteral("CN"), date, &c);
    const QString vdate = QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");
    auto line = [&](const QString& account, const char* side) {
        voucher v;
        v.acode = account;
        v.drcr = QString::fromLatin1(side);
        v.amt = amount;
        v.vcode = code;
        v.billno = number;
        // The note has its own number as billno; refno is what ties it to the bill.
        v.refno = billno;
        v.tc = QStringLiteral("CN");
        v.vdate = vdate;
        v.active = QStringLiteral("Y");
        return v;
    };
    VoucherLines lines{line(party, "C"), line(creditAccount, "D")};
    common::saveVouchers(lines, {}, number, QStringLiteral("CN"), QStringLiteral("CLIENT"), &c);
    return number;
}

void postPartyCreditNote(BillDoc& d, db::Connection& c)
{
    if (!d.autoCreditNote || d.tc.trimmed().toUpper() != QLatin1String("SA"))
        return;
    db::Recordset p = posting::query(
        c, QStringLiteral("select iscredit, creditper, creditac from partystax where code = ?"), {d.acode.trimmed()});
    if (p.eof())
        return;
    // No note is made unless the party's row says yes to credit and names the account to debit.
    const QString account = common::toText(p.value(2)).trimmed();
    if (account.isEmpty() || !common::isYes(common::toText(p.value(0))))
        return;
    // A gross of 1250 at 5 percent is 62.5 and gives a note of 62; 1350 gives 67.5 and a note of
    // 68.
    const double amount = vb::round(d.gtot * common::toDouble(p.value(1)) / 100);
    d.creditNoteNo = postCreditNote(d.creditNoteNo, d.acode, amount, d.billno, d.date, account, c);
    c.execute(QStringLiteral("update bill set CREDITNOTENO = ? where billno = ? and tc = ?"),
              {d.creditNoteNo, d.billno, d.tc});
}

// The order matters: the code kept on the bill row is read first, the voucher under it is removed,
// and only then is a new one saved and its code written back. Reading the code later would leave
// the earlier cash entries standing.
void postCashVoucher(const BillDoc& d, db::Connection& c)
{
    if (!d.paymentModeShown || !postsToAccounts(d.tc))
        return;
    const QString tc = d.tc.trimmed().toUpper();
    const QString table = d.storeTables ? QStringLiteral("StoreBill") : QStringLiteral("bill");
    QString code = common::toText(c.scalar(QStringLiteral("select vcodecash from ") + table
                                               + QStringLiteral(" where billno = ? and tc = ?"),
                                           {d.billno, d.tc}))
                       .trimmed();
    // A kept code whose entries now belong to another document is not this
    // bill's any more: those entries stay and the bill takes a new code.
    if (!code.isEmpty()
        && c.scalar(QStringLiteral("select count(*) from accounts where vcode = ? and billno <> ?"), {code, d.billno})
                   .toLongLong()
               > 0)
        code.clear();
    // The earlier cash voucher goes first; a bill turned to credit keeps
    // the code on its row but has no cash voucher any more.
    if (!code.isEmpty()
        && !common::deleteVoucher(code, QString(), QString(), QStringLiteral("CLIENT"), QStringLiteral("code"),
                                  QStringLiteral("Balance"), &c))
        throw vb::Error(common::errVoucher, QStringLiteral("The cash voucher ") + code + QStringLiteral(" was not removed"),
                        QStringLiteral("Bills"));
    if (!d.cash)
        return;
    // Cash comes in on sales and purchase returns, goes out on purchases and
    // sale returns.
    const bool receipt = tc == QLatin1String("SA") || tc == QLatin1String("PR");
    const QString vtc = receipt ? QStringLiteral("CR") : QStringLiteral("CP");
    // A code that survived the checks above is used again; a new one is drawn only when there is
    // none.
    if (code.isEmpty())
        code = common::newVoucherCode(vtc, d.date, &c);
    const QString narration = d.narration.trimmed().isEmpty() ? d.billno : d.narration;
    const QString vdate = QLocale::c().toString(d.date, QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");
    auto line = [&](const QString& account, const char* side) {
        voucher v;
        v.acode = account;
        v.drcr = QString::fromLatin1(side);
        v.amt = d.ramt;
        v.vcode = code;
        v.billno = d.billno;
        v.refno = d.billno;
        v.tc = vtc;
        v.vdate = vdate;
        v.desc = narration;
        v.active = QStringLiteral("Y");
        return v;
    };
    const QString cash = common::getTuningValue(QStringLiteral("syispaylc")).trimmed();
    // A cash sale of 500 debits cash and credits the party with 500, which settles the party's
    // debit from the bill voucher. A cash purchase has both sides reversed.
    VoucherLines lines{line(cash, receipt ? "D" : "C"), line(d.acode, receipt ? "C" : "D")};
    common::saveVouchers(lines, {}, QString(), QString(), QStringLiteral("CLIENT"), &c);
    // The next posting of this bill finds its cash voucher only through this column.
    c.execute(QStringLiteral("update ") + table + QStringLiteral(" set vcodecash = ? where billno = ? and tc = ?"),
              {code, d.billno, d.tc});
}

} // namespace billing
