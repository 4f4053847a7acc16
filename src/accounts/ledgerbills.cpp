/*
 * Builds the text shown under one ledger entry from its bill number and code: sale lines, a
 * columned bill, a group name and transport details. The switches are read from the tuning
 * settings into LedgerBillOptions, and the constructor adds the decimals. entryText is the way in
 * and joins the parts in that order. The columned print goes through the work table tmpbillprn,
 * which columned fills and heads then reads, so the fill has to come first. The object remembers
 * between entries that the table was made and which font the columns need.
 */
#include "accounts/ledgerbills.h"

#include "accounts/billprinttable.h"
#include "accounts/ledgerlookups.h"
#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/vouchercode.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

#include <QDateTime>

namespace cmnform {

namespace {

const QString kBillCrLf = QStringLiteral("\r\n");

int decimalsSetting(const char* code, QStringList* used = nullptr)
{
    return qRound(common::toDouble(common::getTuningValue(QString::fromLatin1(code), QString(), used)));
}

// A number as the sale lines show it: plain, no grouping, no fixed decimals.
QString billNumberText(double value)
{
    return vb::numberText(value);
}

// Leading and trailing blanks only: a text of line breaks is not empty.
QString trimBlanks(const QString& text)
{
    // The second loop stops at from, so a text of blanks alone ends with both marks equal and
    // gives an empty text.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace

LedgerBillOptions LedgerBillOptions::read(QStringList* used)
{
    // The second text is the default handed on with the setting's code: amounts and both discount
    // switches have Y, the others N or blank.
    auto tun = [used](const char* code, const char* def) {
        return common::getTuningValue(QString::fromLatin1(code), QString::fromLatin1(def), used);
    };
    LedgerBillOptions o;
    o.columned = tun("sylmpralldt", "").trimmed().toUpper() == QLatin1String("Y");
    o.saleLines = tun("sylmprsale", "N").toUpper() == QLatin1String("Y");
    o.qty2 = common::isYes(tun("syIMBALFL2", ""));
    o.qty2Caption = tun("syimblfl2ca", "");
    o.groupNames = common::isYes(tun("Slmitmgpnm", "N"));
    o.transport = common::isYes(tun("Slmtrnsprt", "N"));
    o.amounts = common::isYes(tun("Slmamtpitm", "Y"));
    o.discAmount = common::isYes(tun("isitemsdisc", "Y"));
    o.discPercent = common::isYes(tun("isitdiscPer", "Y"));
    return o;
}

LedgerBillDetails::LedgerBillDetails(const LedgerBillOptions& options, GroupNames groupNames)
    : m_o(options), m_groups(std::move(groupNames))
{
    // Quantities take 3 decimals or none, rates 2, 3 or none. A setting of 2 thus gives 0 for
    // quantities but 2 for rates.
    m_qtyDecimals = decimalsSetting("SYimdecimal") == 3 ? 3 : 0;
    const int rate = decimalsSetting("SYimrtdecim");
    m_rateDecimals = rate == 2 || rate == 3 ? rate : 0;
    m_qty2Decimals = decimalsSetting("syimdecqty2") == 3 ? 3 : 0;
}

// Lines, totals and heads share these format flags; decimals and width alone differ from call to
// call.
QString LedgerBillDetails::number(double value, int decimals, int width) const
{
    return common::formatAmount(value, 2, false, true, width, false, true, decimals);
}

// A blank counter drops the plain sale lines but not the other parts. The closing line break is
// added whatever the options are, so with all of them off the result is one line break, not an
// empty text.
QString LedgerBillDetails::entryText(const QString& billno, const QString& tc, const QString& counter)
{
    QString text;
    if (!counter.trimmed().isEmpty())
        text += saleLines(billno, tc);
    if (m_o.columned)
        text += columned(billno, tc);

    QString working;
    // Without a groupNames function the caption is still written, with a blank name.
    if (m_o.groupNames)
        working = kBillCrLf + QStringLiteral("Group Name : ") + (m_groups ? m_groups(billno, tc) : QString()).trimmed()
                  + kBillCrLf;
    // The group name moves into text before working is reused for the transport details; otherwise
    // it would be lost.
    if (m_o.transport) {
        text += working + kBillCrLf;
        working = transportText(billno, tc);
    }
    return text + working + kBillCrLf;
}

// Gives a blank text when the option is off or the code is not a bill's. A line named Soap,
// quantity 2, rate 5, amount 10 becomes the name on one line and "Qty ::2  @5    =10 " on the
// next.
QString LedgerBillDetails::saleLines(const QString& billno, const QString& tc) const
{
    if (!m_o.saleLines || !isBillTc(tc))
        return {};
    QList<common::salecls> lines;
    common::loadBillLines(lines, billno, tc);
    QString text;
    for (const common::salecls& l : lines) {
        text += kBillCrLf + l.Name + kBillCrLf;
        if (m_o.qty2)
            text += m_o.qty2Caption + QLatin1Char('=') + billNumberText(l.qty2) + QStringLiteral("  ");
        text += QStringLiteral("Qty ::") + billNumberText(l.QTY) + QStringLiteral("  @") + billNumberText(l.Rate)
                + QStringLiteral("    =") + billNumberText(l.amt) + QLatin1Char(' ');
    }
    return text;
}

QString LedgerBillDetails::columned(const QString& billno, const QString& tc)
{
    const QString code = tc.trimmed().toUpper();
    // The table is made once per object and filled anew for every bill.
    if (!m_printTableMade) {
        createBillPrintTable();
        m_printTableMade = true;
    }
    fillBillPrintTable(billno.trimmed().toUpper(), code);
    const double grandTotal = common::toDouble(
        common::getFieldWhere(QStringLiteral("Billno"), billno, QStringLiteral("Bill"), QStringLiteral("ramt"),
                              QStringLiteral("tc"), code));
    if (!isBillTc(tc))
        return {};
    // The columns are lined up with blanks, so they need a fixed-width font.
    m_font = QStringLiteral("Courier New");

    const bool discColumn = m_o.discAmount || m_o.discPercent;
    QList<common::salecls> lines;
    common::loadBillLines(lines, billno, tc);
    QString text;
    double sumQty2 = 0, sumQty = 0, sumAmt = 0, sumDisc = 0;
    for (const common::salecls& l : lines) {
        const int count = common::countLines(l.Name);
        for (int k = 1; k <= count; ++k) {
            const QString part = common::getLine(l.Name, k);
            // The figures stand beside the first line of a name; its further lines are printed
            // alone.
            if (k > 1) {
                text += kBillCrLf + common::padL(part, 30);
                continue;
            }
            QString line = kBillCrLf + common::padL(part, 30) + QLatin1Char(' ');
            // Seven blanks replace caption (3), equals sign and number (3), so the later columns
            // keep their place.
            line += m_o.qty2 ? common::padL(m_o.qty2Caption, 3) + QLatin1Char('=') + number(l.qty2, m_qty2Decimals, 3)
                             : common::spaces(7);
            line += QLatin1Char(' ') + number(l.QTY, m_qtyDecimals, 6) + QLatin1Char(' ')
                    + number(l.Rate, m_rateDecimals, 8);
            if (discColumn) {
                line += QLatin1Char(' ');
                // With both discounts switched on the percent is shown. Each case fills 7 places,
                // also the blank one for zero or less.
                const double shown = m_o.discPercent ? l.discper : l.discamt;
                if (shown <= 0)
                    line += common::spaces(7);
                else if (m_o.discPercent)
                    line += number(l.discper, 2, 5) + QStringLiteral("% ");
                else
                    line += number(l.discamt, 0, 5) + QStringLiteral("  ");
            } else {
                line += QLatin1Char(' ');
            }
            if (m_o.amounts)
                line += number(l.amt, 2, 8);
            text += line;
        }
        // Summed outside the loop over name lines, or a name of three lines would count three
        // times.
        sumQty2 += l.qty2;
        sumQty += l.QTY;
        sumAmt += l.amt;
        sumDisc += l.discamt;
    }

    // The columns before the amount take 54 places, or 61 with the discount column. The nine
    // dashes cover the blank before the amount and its 8 places.
    const QString rule =
        common::spaces(discColumn ? 61 : 54) + (m_o.amounts ? QStringLiteral("---------") : QString());
    // One total line for both prints, so its amount stands under the line
    // amounts also when the discount column is shown.
    QString total;
    if (m_o.amounts) {
        total = common::padL(QStringLiteral("Total   "), 30) + QLatin1Char(' ');
        total += m_o.qty2 ? common::padL(m_o.qty2Caption, 3) + QLatin1Char('=') + number(sumQty2, m_qty2Decimals, 3)
                          : common::spaces(7);
        total += QLatin1Char(' ') + number(sumQty, m_qtyDecimals, 6) + QLatin1Char(' ');
        // Both forms end at the same place: 46 places, then 3 + 11 + 1 + 9 or 14 + 10, make 70,
        // where a line's amount ends too (62 + 8). Without a discount column it is 46 + 7 + 10 =
        // 63.
        if (discColumn && m_o.qty2 && !m_o.discPercent)
            total += common::spaces(3) + common::padR(number(sumDisc, 0, 6), 11) + QLatin1Char(' ')
                     + number(sumAmt, 2, 9);
        else
            total += common::spaces(discColumn ? 14 : 7) + number(sumAmt, 2, 10);
    }
    text += kBillCrLf + rule + kBillCrLf + total + kBillCrLf + rule + kBillCrLf;

    const QString headText = heads(grandTotal);
    // With amounts off the heads are bare line breaks, which trimBlanks keeps, so they are still
    // added.
    if (!trimBlanks(headText).isEmpty())
        text += headText + kBillCrLf;
    return text;
}

// Reads the rows columned has just filled, in pos order. When no row has an amount the text is
// blank, grand total included. With amounts off, two heads give five line breaks: one each and
// three for the total.
QString LedgerBillDetails::heads(double grandTotal) const
{
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select *  from tmpbillprn order by pos"),
                                                    db::CursorType::Static, db::LockType::ReadOnly);
    QString text;
    bool any = false;
    for (; !rs.eof(); rs.moveNext()) {
        const double amount = common::toDouble(rs.value(QStringLiteral("amtval")));
        if (amount == 0)
            continue;
        any = true;
        text += kBillCrLf;
        if (!m_o.amounts)
            continue;
        const double percent = common::toDouble(rs.value(QStringLiteral("amtp")));
        QString sign;
        // STAX is tested first, so such a row shows its percent in brackets, or nothing for zero,
        // whatever its Cr. A D row with 5 percent shows "5% (-)".
        if (common::toText(rs.value(QStringLiteral("hcode"))).trimmed().toUpper() == QLatin1String("STAX"))
            sign = percent != 0 ? QLatin1Char('(') + number(percent, 2, 5) + QStringLiteral("%)") : QString();
        else if (common::toText(rs.value(QStringLiteral("Cr"))).toUpper() == QLatin1String("D"))
            sign = billNumberText(percent) + QStringLiteral("% (-)");
        else
            sign = QStringLiteral(" (+)");
        text += common::spaces(35) + common::padR(common::toText(rs.value(QStringLiteral("name"))), 10)
                + common::padR(sign, 7) + common::padR(number(amount, 2, 8), 11);
    }
    if (!any)
        return text;
    const auto line = [this](const QString& content) { return kBillCrLf + (m_o.amounts ? content : QString()); };
    // 52 is 35 + 10 + 7, the places before a head's amount, so the dashes stand under the amounts.
    text += line(common::spaces(52) + common::padR(QStringLiteral("-----------"), 11));
    text += line(common::spaces(35) + common::padR(QStringLiteral("G. Total"), 10) + common::spaces(7)
                 + common::padR(number(grandTotal, 2, 8), 11));
    text += line(common::spaces(52) + common::padR(QStringLiteral("==========="), 11));
    return text;
}

// Uses the first transport record; when there is none, a default one takes its place.
QString LedgerBillDetails::transportText(const QString& billno, const QString& tc) const
{
    QList<common::leddet> all;
    common::loadTransportDetails(all, billno, tc);
    const common::leddet d = all.isEmpty() ? common::leddet() : all.first();
    QString working;
    if (!d.pvt.trimmed().isEmpty())
        working += kBillCrLf + QStringLiteral("Private Mark    ") + d.pvt.trimmed() + QLatin1Char(' ') + kBillCrLf;
    // Working is put inside the new text, so the private mark stays above the transport name.
    if (!d.trans.trimmed().isEmpty())
        working = kBillCrLf + working + d.trans.trimmed() + QLatin1Char(' ');
    if (!d.gr.trimmed().isEmpty()) {
        working += QStringLiteral("  GR No. ") + d.gr.trimmed() + QLatin1Char(' ');
        // The date needs a GR number beside it and must be later than 1 January 1990; that day
        // itself is left out.
        if (d.grdate.isValid() && d.grdate > QDate(1990, 1, 1))
            working += QStringLiteral(" dtd. ")
                       + vb::format(QDateTime(d.grdate, QTime(0, 0)), QStringLiteral("Short Date")) + QLatin1Char(' ');
        working += kBillCrLf;
    }
    if (!d.grto.trimmed().isEmpty())
        working += QStringLiteral(" GR To. ") + d.grto;
    return working;
}

} // namespace cmnform
