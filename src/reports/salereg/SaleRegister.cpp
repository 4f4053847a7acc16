#include "reports/salereg/SaleRegister.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "posting/signs.h"
#include "posting/sqlwriter.h"
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"
#include "reports/salereg/PartReading.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace salereg {

namespace {

// Trimmed and in capitals: the text itself, with nothing copied, when it is
// so already (the usual bill number, code or account).
QString upperTrim(const QString& s)
{
    bool plain = s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace());
    for (const QChar ch : s)
        if (!plain || ch.unicode() >= 0x80 || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))) {
            plain = false;
            break;
        }
    return plain ? s : s.trimmed().toUpper();
}

QString saleDay(const QDateTime& d)
{
    return vb::format(d, QStringLiteral("dd/MMM/yyyy"));
}

QString amount(double x, bool blankForZero = false)
{
    return common::formatAmount(x, 2, false, !blankForZero);
}

bool isAmountCol(int c)
{
    return c == cAmtBefore || c == cConcession || c == cAmount || (c >= cHead1 && c <= cCredit) || c >= kFirstTaxCol;
}

const QDateTime kZeroDate(QDate(1899, 12, 30), QTime(0, 0));

} // namespace

QString headCaption(const QString& code, db::Connection& c)
{
    return common::getFieldByCode(code.trimmed(), QStringLiteral("billhdma"), &c, QStringLiteral("name"));
}

void updateBillAcodeWiseAmt(QList<AccountAmount>& coll, double amt, QString& acode)
{
    if (acode.trimmed().isEmpty())
        acode = QStringLiteral("Miscelleneous");
    const QString k = upperTrim(acode);
    for (AccountAmount& a : coll)
        if (upperTrim(a.dcode) == k) {
            a.BILLAMT += amt;
            return;
        }
    coll.push_back({acode, amt});
}

QString AmountBreakup(bool credit, const QList<AccountAmount>& coll, db::Connection& c)
{
    QStringList parts;
    for (const AccountAmount& a : coll) {
        if (posting::toMinorUnits(a.BILLAMT, posting::currencyDecimals()) == 0)
            continue;
        parts << common::getFieldByCode(a.dcode, QStringLiteral("client"), &c) + QLatin1Char(' ') + amount(a.BILLAMT);
    }
    return (credit ? QStringLiteral("Credit Sale Breakup: ") : QStringLiteral("Cash Sale Breakup: "))
           + parts.join(QStringLiteral(", "));
}

namespace {
// The bills' own values, one row each, apart from their lines summed per
// rate: the lines' statement stays narrow, which is most of the time saved.
struct Head {
    QString partyName, acode, patno;
    bool credit = false;
    double gross = 0, disc = 0, gtot = 0, amt = 0, ramt = 0, stax = 0, heads[4] = {0, 0, 0, 0};
    QDateTime date;
};

// A bill's number and code, trimmed and in capitals.
using BillKey = QPair<QString, QString>;

BillKey billKey(const QVariant& billno, const QVariant& tc)
{
    return {upperTrim(billno.toString()), upperTrim(tc.toString())};
}

// Stands in the statements for the period's condition of one read.
const QString kPeriod = QStringLiteral("@PERIOD@");
} // namespace

struct SaleRegisterRun::State {
    SaleRegisterParams p;
    SaleRegister reg;
    QString dateCol, headSql, lineSql;
    QVariantList headBinds, lineBinds;
    bool sliced = false;               // date-wise: read a part of the period at a time
    reports::DayParts parts;           // the part still to read
    bool finished = false;
    QString mode;
    QVector<double> rates;             // rate of pair n
    QVector<double> grand;
    QHash<QString, QString> names;
    QHash<qint64, QString> texts;
    QHash<QDate, QString> dayTexts;
    QHash<QString, int> accountAt[2];   // cash, credit: an account's place in its breakup

    // As updateBillAcodeWiseAmt(), the account found by its place rather
    // than a walk of the breakup.
    void addToAccount(bool credit, double amt, const QString& code)
    {
        QList<AccountAmount>& coll = credit ? reg.creditAccounts : reg.cashAccounts;
        const QString acode = code.trimmed().isEmpty() ? QStringLiteral("Miscelleneous") : code;
        const QString k = upperTrim(acode);
        QHash<QString, int>& at = accountAt[credit ? 1 : 0];
        const auto it = at.constFind(k);
        if (it != at.constEnd()) {
            coll[*it].BILLAMT += amt;
            return;
        }
        at.insert(k, int(coll.size()));
        coll.push_back({acode, amt});
    }

    SaleGridRow newRow() const
    {
        SaleGridRow r;
        r.cells.resize(reg.cols);
        return r;
    }

    QString partyName(const QString& code, db::Connection& c)
    {
        auto it = names.find(upperTrim(code));
        if (it == names.end())
            it = names.insert(upperTrim(code), common::getFieldByCode(code, QStringLiteral("client"), &c));
        return *it;
    }

    // Amount texts by value in paise: a register repeats the same amounts
    // many times, and formatting is much of its work.
    QString amountText(double v, bool blankForZero)
    {
        return minorText(posting::toMinorUnits(v, 2), blankForZero);
    }

    QString minorText(qint64 minor, bool blankForZero)
    {
        if (minor == 0 && blankForZero)
            return QString();
        auto it = texts.find(minor);
        if (it == texts.end())
            it = texts.insert(minor, amount(double(minor) / 100.0));
        return *it;
    }

    SaleGridRow sumRow(const QString& first, const QVector<double>& sums, int colour)
    {
        SaleGridRow r = newRow();
        r.cells[cDate] = first;
        for (int col = 1; col < reg.cols; ++col)
            if (isAmountCol(col) && (col < kFirstTaxCol || !reg.rows[0].cells[col].isEmpty()))
                r.cells[col] = amountText(sums[col], false);
        r.cells[cMarker] = QStringLiteral("Y");
        r.backColor = colour;
        return r;
    }

    int taxColumn(double rate, QVector<SaleGridRow>& pending)
    {
        for (int i = 0; i < rates.size(); ++i)
            if (posting::toMinorUnits(rates[i], 4) == posting::toMinorUnits(rate, 4))
                return kFirstTaxCol + 2 * i;
        const int col = kFirstTaxCol + 2 * int(rates.size());
        rates << rate;
        reg.cols += 2;
        for (SaleGridRow& r : reg.rows)
            r.cells.resize(reg.cols);
        for (SaleGridRow& r : pending)
            r.cells.resize(reg.cols);
        grand.resize(reg.cols);
        reg.rows[1].cells[col] = vb::cstr(rate);
        reg.rows[0].cells[col] = QStringLiteral("tamt(") + vb::cstr(rate) + QStringLiteral("%)");
        reg.rows[0].cells[col + 1] = QStringLiteral("Tax");
        // Days already summed show the new rate as nothing sold at it.
        for (int i = 2; i < reg.rows.size(); ++i)
            if (!reg.rows[i].cells[cMarker].trimmed().isEmpty()) {
                reg.rows[i].cells[col] = amountText(0, false);
                reg.rows[i].cells[col + 1] = amountText(0, false);
            }
        return col;
    }

    // The names of the accounts of bills without a party name, a few
    // hundred to a statement rather than one statement an account; an
    // account not found is left to partyName().
    void nameAccounts(db::Connection& c, const QHash<BillKey, Head>& headers)
    {
        QStringList codes;
        QSet<QString> asked;
        for (const Head& h : headers) {
            const QString k = upperTrim(h.acode);
            if (h.partyName.trimmed().isEmpty() && !k.isEmpty() && !names.contains(k) && !asked.contains(k)) {
                asked.insert(k);
                codes << h.acode.trimmed();
            }
        }
        for (int i = 0; i < codes.size(); i += 500) {
            const QStringList part = codes.mid(i, 500);
            QStringList marks;
            QVariantList binds;
            for (const QString& code : part) {
                marks << QStringLiteral("?");
                binds << code;
            }
            const auto rows = common::openCursor(
                QStringLiteral("select code, name from client where code in (%1)").arg(marks.join(QLatin1Char(','))), binds, &c);
            while (rows->next()) {
                const QString k = upperTrim(common::toText(rows->value(0)));
                const QVariant name = rows->value(1);
                if (asked.contains(k) && !names.contains(k))
                    names.insert(k, name.isNull() || !name.isValid() ? QString() : name.toString());
            }
        }
    }

    // The bills of [from, to) (the whole selection when not sliced), in
    // grid order with a subtotal row after each day.
    int readPart(db::Connection& c, const QDateTime& from, const QDateTime& to);
};

SaleRegisterRun::SaleRegisterRun(const SaleRegisterParams& p, db::Connection& c)
    : m(std::make_unique<State>())
{
    State& s = *m;
    s.p = p;
    SaleRegister& reg = s.reg;
    s.dateCol = QStringLiteral("b.") + common::quoteName(QStringLiteral("StoreDate"));
    const QString& dateCol = s.dateCol;

    // Conditions: every typed text is bound, never pasted into the statement.
    // Bills of every store are listed, cancelled ones with what they hold.
    QStringList where;
    QVariantList binds;
    if (!p.account.trimmed().isEmpty()) {
        where << QStringLiteral("b.saleac = ?");
        binds << p.account.trimmed();
    }
    if (p.include == SaleRegisterParams::Sale)
        where << QStringLiteral("b.tc = 'SA'");
    else if (p.include == SaleRegisterParams::Return)
        where << QStringLiteral("b.tc in ('SR')");
    if (!p.patNo.trimmed().isEmpty()) {
        where << QStringLiteral("b.PatNo = ?");
        binds << p.patNo.trimmed();
    }
    if (!p.billWise) {
        if (p.timeShow) {
            const QDateTime start(p.fromTime.date(), QTime(p.fromTime.time().hour(), p.fromTime.time().minute()));
            const QDateTime end(p.toTime.date(), QTime(p.toTime.time().hour(), p.toTime.time().minute()));
            reg.periodStart = start;
            reg.periodEnd = end;
            // The end minute counts whole.
            s.parts.next = start;
            s.parts.end = end.addSecs(60);
        } else {
            reg.periodStart = QDateTime(p.from, QTime(0, 0));
            reg.periodEnd = QDateTime(p.to, QTime(23, 59));
            // The last day counts whole, its last minute included.
            s.parts.next = reg.periodStart;
            s.parts.end = QDateTime(p.to.addDays(1), QTime(0, 0));
        }
        where << kPeriod;
        s.sliced = true;
        reg.periodSet = true;
    } else {
        where << QStringLiteral("b.billno >= ? and b.billno <= ?");
        binds << p.fromBill.trimmed() << p.toBill.trimmed();
    }
    // The lines' statement needs only the period; the bills' statement holds
    // every condition, and lines of bills it left out are skipped.
    QStringList lineWhere{where.last()};
    QVariantList lineBinds;
    if (p.billWise)
        lineBinds << binds[binds.size() - 2] << binds.last();
    if (p.type == SaleRegisterParams::Cash)
        where << QStringLiteral("(b.BILLTYPE is null or b.BILLTYPE <> 'R')");
    else if (p.type == SaleRegisterParams::Credit)
        where << QStringLiteral("b.BILLTYPE = 'R'");
    // The codes go in as escaped literals: the line statement reuses the condition with binds of its own.
    where << common::buildInCondition(p.kinds, false, true, QStringLiteral("b.tc"));
    // The lines of the register's own kinds only: a store's period holds
    // every other document kind too.
    lineWhere << where.last();
    if (p.include == SaleRegisterParams::Sale)
        lineWhere << QStringLiteral("b.tc = 'SA'");
    else if (p.include == SaleRegisterParams::Return)
        lineWhere << QStringLiteral("b.tc in ('SR')");
    if (p.mrd == SaleRegisterParams::WithMrd)
        where << common::sqlTrimmedLength(QStringLiteral("b.patno")) + QStringLiteral(" > 0");
    else if (p.mrd == SaleRegisterParams::WithoutMrd)
        where << common::sqlTrimmedLength(QStringLiteral("b.patno")) + QStringLiteral(" = 0");

    QString headCols;
    QVariantList headBinds;
    for (int i = 0; i < 4; ++i) {
        if (p.heads[i].trimmed().isEmpty()) {
            headCols += QStringLiteral("' ' as Addhead%1, ").arg(i + 1);
        } else {
            headCols += QStringLiteral("(select max(h.amtval) from StoreBillHd h where h.billno = b.billno and h.tc = b.tc "
                                       "and h.hcode = ?) as Addhead%1, ")
                            .arg(i + 1);
            headBinds << p.heads[i].trimmed();
        }
    }
    s.headSql = QStringLiteral("select b.billno, b.tc, %1, b.BillGrossAmt, b.BillDiscount, b.partyname, b.acode, b.gtot, "
                               "b.amt, b.ramt, b.patno, b.staxamt, b.billtype, %2 from StoreBill b where %3")
                    .arg(dateCol, headCols.chopped(2), where.join(QStringLiteral(" and ")));
    s.headBinds = headBinds + binds;
    if (p.byUser) {
        lineWhere << QStringLiteral("tr.username = ?");
        lineBinds << p.user.trimmed();
    }
    // Ordered by the bill time, which keeps each bill's rows together and
    // sorts far quicker than a day text; the bills of a day are put in
    // number order below. The rate comes last, so rates are met alike on
    // every engine.
    // PostgreSQL's case-blind text hashes and sorts through lower() on every
    // call: there a bill's rows are grouped by the case-blind form of its
    // number and code as plain text, computed once a line (the number is the
    // bills' key, so the groups are the same), in the order's own order, so
    // one sorting serves both, as on SQLite.
    const bool pg = c.engine() == db::Engine::Postgres;
    const bool keyed = pg && c.pgTextKeyed();
    const auto plainText = [pg](const QString& col) { return pg ? col + QStringLiteral("::text") : col; };
    const auto orderKey = [pg, keyed](const QString& col) {
        if (!pg)
            return col;
        return (keyed ? QStringLiteral("public.vqtext_key(%1::text)") : QStringLiteral("lower(%1::text)")).arg(col);
    };
    const QString billCol = plainText(QStringLiteral("b.billno")), tcCol = plainText(QStringLiteral("b.tc"));
    const QString billOrder = orderKey(QStringLiteral("b.billno")), tcOrder = orderKey(QStringLiteral("b.tc"));
    const QString lineOrder = p.orderByBill ? QStringLiteral("%1, %2, tr.taxp").arg(billOrder, tcOrder)
                                            : QStringLiteral("%1, %2, tr.taxp").arg(tcOrder, billOrder);
    const QString lineGroups = dateCol + QStringLiteral(", ") + lineOrder;
    // A group is one bill: its number and code as stored, whatever the case.
    const QString billOut = pg ? QStringLiteral("min(%1)").arg(billCol) : billCol;
    const QString tcOut = pg ? QStringLiteral("min(%1)").arg(tcCol) : tcCol;
    s.lineSql =
        QStringLiteral("select %5, %6, tr.taxp, max(tr.username), sum(tr.amt), sum(tr.rate * tr.qty * %2 / 100), "
                       "sum(tr.rate * tr.qty) from StoreBillTr tr inner join StoreBill b on tr.billno = b.billno and "
                       "tr.tc = b.tc where %3 group by %7 order by %1, %4")
            .arg(dateCol, common::sqlIsNull(QStringLiteral("tr.Discp"), QStringLiteral("0")),
                 lineWhere.join(QStringLiteral(" and ")), lineOrder, billOut, tcOut, lineGroups);
    s.lineBinds = lineBinds;

    // Captions and the rate row.
    reg.rows << s.newRow() << s.newRow();
    static const char* const kCaptions[] = {"Date", "Billno", "Patient Name", "MRD No", "Amt Bfr Concession",
                                            "Concession", "Amount", "Cash or Credit"};
    for (int i = 0; i < 8; ++i)
        reg.rows[0].cells[i] = QString::fromLatin1(kCaptions[i]);
    for (int i = 0; i < 4; ++i)
        if (!p.heads[i].trimmed().isEmpty())
            reg.rows[0].cells[cHead1 + i] = headCaption(p.heads[i], c);
    static const char* const kCaptions2[] = {"STaxamt", "Net amt", "Cash", "Credit", "Sale A/c", "Ledger", "", "User"};
    for (int i = 0; i < 8; ++i)
        reg.rows[0].cells[cSTax + i] = QString::fromLatin1(kCaptions2[i]);
    s.mode = upperTrim(p.amountMode);
    s.grand.resize(reg.cols);
}

SaleRegisterRun::~SaleRegisterRun() = default;

int SaleRegisterRun::State::readPart(db::Connection& c, const QDateTime& from, const QDateTime& to)
{
    const QString period = sliced ? QStringLiteral("%1 >= %2 and %1 < %3")
                                        .arg(dateCol, common::sqlDateTime(from), common::sqlDateTime(to))
                                  : QString();
    auto forPart = [&](QString sql) { return sliced ? sql.replace(kPeriod, period) : sql; };
    QHash<BillKey, Head> headers;
    {
        // Read once, front to back: the rows go straight into the table of
        // bills, with no copy of the result held beside it.
        const auto h = common::openCursor(forPart(headSql), headBinds, &c);
        if (h->size() > 0)
            headers.reserve(h->size());
        while (h->next()) {
            Head x;
            x.date = h->value(2).toDateTime();
            x.gross = common::toDouble(h->value(3));
            x.disc = common::toDouble(h->value(4));
            x.partyName = common::toText(h->value(5));
            x.acode = common::toText(h->value(6));
            x.gtot = common::toDouble(h->value(7));
            x.amt = common::toDouble(h->value(8));
            x.ramt = common::toDouble(h->value(9));
            x.patno = common::toText(h->value(10));
            x.stax = common::toDouble(h->value(11));
            x.credit = upperTrim(common::toText(h->value(12))) == QLatin1String("R");
            for (int i = 0; i < 4; ++i)
                x.heads[i] = common::toDouble(h->value(13 + i));
            headers.insert(billKey(h->value(0), h->value(1)), x);
        }
    }
    if (headers.isEmpty())
        return 0;
    nameAccounts(c, headers);
    const auto lines = common::openCursor(forPart(lineSql), lineBinds, &c);
    bool more = lines->next();
    enum { rBill, rTc, rTaxp, rUser, rTrAmt, rTrDisc, rItemGross };

    QVector<SaleGridRow> bills;
    QVector<QVector<double>> values;    // the numbers of the amount cells, per bill
    QVector<QPair<qint64, QString>> sortKeys;   // day, then code and number
    while (more) {
        const QVariant billValue = lines->value(rBill), tcValue = lines->value(rTc);
        const BillKey key = billKey(billValue, tcValue);
        const auto found = headers.constFind(key);
        if (found == headers.constEnd()) {
            more = lines->next();
            continue;
        }
        const QString& tc = key.second;
        const Head& h = *found;
        const double sign = -common::tcSign(tc);
        const bool credit = h.credit;
        SaleGridRow row = newRow();
        QVector<double> num(reg.cols, 0.0);
        auto set = [&](int col, double v, bool blankForZero = false) {
            const qint64 minor = posting::toMinorUnits(v, 2);
            num[col] = double(minor) / 100.0;
            row.cells[col] = minorText(minor, blankForZero);
        };
        // The bill's own cells, once.
        row.cells[cBillNo] = billValue.toString().trimmed();
        const QDate billDay = h.date.isValid() ? h.date.date() : kZeroDate.date();
        auto dayIt = dayTexts.find(billDay);
        if (dayIt == dayTexts.end())
            dayIt = dayTexts.insert(billDay, saleDay(QDateTime(billDay, QTime(0, 0))));
        row.cells[cDate] = *dayIt;
        row.cells[cName] = h.partyName.trimmed().isEmpty() ? partyName(h.acode, c) : h.partyName;
        row.cells[cMrd] = h.patno;
        if (p.useBillGross) {
            set(cAmtBefore, sign * h.gross);
            set(cConcession, sign * h.disc, true);
        }
        if (mode == QLatin1String("BEFORE"))
            set(cAmount, sign * h.gtot);
        else if (mode == QLatin1String("AFTER"))
            set(cAmount, sign * h.amt);
        row.cells[cCashCredit] = credit ? QStringLiteral("Credit") : QStringLiteral("Cash");
        for (int i = 0; i < 4; ++i)
            set(cHead1 + i, sign * h.heads[i], true);
        set(cSTax, sign * h.stax, true);
        set(cNet, sign * h.ramt);
        set(credit ? cCredit : cCash, sign * h.ramt);
        row.cells[cSaleAc] = tc == QLatin1String("SA") ? QStringLiteral(" Sale") : QStringLiteral("Sale Return");
        row.cells[cLedger] = h.acode;
        (tc == QLatin1String("SA") ? (credit ? reg.creditSale : reg.cashSale)
                                   : (credit ? reg.creditReturn : reg.cashReturn)) += h.ramt;
        addToAccount(credit, sign * h.ramt, h.acode);
        // Its lines, one result row per tax rate.
        double gross = 0, disc = 0;
        while (more && ((lines->value(rBill) == billValue && lines->value(rTc) == tcValue)
                         || billKey(lines->value(rBill), lines->value(rTc)) == key)) {
            gross += sign * common::toDouble(lines->value(rItemGross));
            disc += sign * common::toDouble(lines->value(rTrDisc));
            row.cells[cUser] = common::toText(lines->value(rUser));
            const double rate = common::toDouble(lines->value(rTaxp));
            const int k = taxColumn(rate, bills);
            if (row.cells.size() != reg.cols) {
                row.cells.resize(reg.cols);
                num.resize(reg.cols);
            }
            // The tax of a rate is its lines' taxes rounded once, by the rule
            // the bill's own tax is rounded with, so the register and the bill
            // agree to the paisa.
            const double taxable = sign * common::toDouble(lines->value(rTrAmt));
            set(k, num[k] + taxable);
            set(k + 1, num[k + 1] + vb::roundHalfUp(rate * taxable / 100, 2));
            more = lines->next();
        }
        if (!p.useBillGross) {
            set(cAmtBefore, gross);
            set(cConcession, disc, true);
        }
        bills << row;
        values << num;
        const QString &k1 = key.first, &k2 = key.second;
        sortKeys.push_back({billDay.toJulianDay(), p.orderByBill ? k1 + QLatin1Char('|') + k2 : k2 + QLatin1Char('|') + k1});
        ++reg.billCount;
    }
    // The bills of each day in code and number order (or number and code),
    // a subtotal row after each day's bills.
    QVector<int> order(bills.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sortKeys[a] < sortKeys[b]; });
    for (QVector<double>& v : values)
        v.resize(reg.cols);
    for (int i = 0; i < order.size();) {
        const QString day = bills[order[i]].cells[cDate];
        QVector<double> sums(reg.cols, 0.0);
        for (; i < order.size() && bills[order[i]].cells[cDate] == day; ++i) {
            const int b = order[i];
            if (!p.summary) {
                bills[b].cells.resize(reg.cols);
                reg.rows << bills[b];
            }
            for (int col = 0; col < reg.cols; ++col) {
                sums[col] += values[b][col];
                grand[col] += values[b][col];
            }
        }
        reg.rows << sumRow(day, sums, 65535);
    }
    return int(bills.size());
}

bool SaleRegisterRun::readMore(db::Connection& c, int minBills)
{
    State& s = *m;
    if (s.finished)
        return false;
    if (!s.sliced) {
        s.readPart(c, {}, {});
    } else {
        // Parts end at midnight, so each day is read whole; a part is as
        // many days as the bills asked for took so far, the rest of the
        // period when all are asked for.
        int got = 0;
        while (s.parts.more() && got < minBills) {
            const QDateTime to = s.parts.partEnd(minBills == INT_MAX ? INT_MAX : minBills - got);
            const int n = s.readPart(c, s.parts.next, to);
            s.parts.passed(to, n);
            got += n;
        }
        if (s.parts.more())
            return true;
    }
    // The end: two blank rows and the total, the cash and credit totals
    // and their breakups.
    SaleRegister& reg = s.reg;
    for (SaleGridRow& r : reg.rows)
        r.cells.resize(reg.cols);
    s.grand.resize(reg.cols);
    if (!s.p.summary)
        reg.rows << s.newRow() << s.newRow();
    reg.rows << s.sumRow(QStringLiteral("Total"), s.grand, 65280);
    reg.lblsaleSalereturn = QStringLiteral("Cash Sale ") + amount(reg.cashSale) + QStringLiteral(" Cash Sale Return ")
                            + amount(reg.cashReturn) + QStringLiteral("  Total ") + amount(reg.cashSale - reg.cashReturn);
    reg.lblcreditsalereturn = QStringLiteral("Credit Sale ") + amount(reg.creditSale)
                              + QStringLiteral(" Credit Sale Return ") + amount(reg.creditReturn)
                              + QStringLiteral("  Total ") + amount(reg.creditSale - reg.creditReturn);
    reg.lblLedgername = AmountBreakup(false, reg.cashAccounts, c);
    reg.lblLedgerCreditor = AmountBreakup(true, reg.creditAccounts, c);
    s.finished = true;
    return false;
}

bool SaleRegisterRun::done() const
{
    return m->finished;
}

const SaleRegister& SaleRegisterRun::result() const
{
    return m->reg;
}

SaleRegister runSaleRegister(const SaleRegisterParams& p, db::Connection& c)
{
    SaleRegisterRun run(p, c);
    while (run.readMore(c, INT_MAX)) {
    }
    return run.result();
}

bool printSaleRegister(int calltype, const SaleRegister& reg, const SaleReportOptions& o, db::Connection& c)
{
    db::Recordset rs;
    struct F {
        const char* name;
        db::FieldType type;
        int size;
        int col;
    };
    static const F kFields[] = {
        {"sno", db::FieldType::Double, 0, -1},       {"BILLNO", db::FieldType::VarChar, 15, cBillNo},
        {"NAME", db::FieldType::VarChar, 155, cName}, {"MRDNO", db::FieldType::VarChar, 20, cMrd},
        {"DT", db::FieldType::Date, 0, cDate},        {"AMTBFRconc", db::FieldType::Double, 0, cAmtBefore},
        {"AMT", db::FieldType::Double, 0, cAmount},   {"CAsh", db::FieldType::Double, 0, cCash},
        {"Credit", db::FieldType::Double, 0, cCredit}, {"billtype", db::FieldType::VarChar, 20, cCashCredit},
        {"Concession", db::FieldType::Double, 0, cConcession}, {"STAXAMT", db::FieldType::Double, 0, cSTax},
        {"HEAD1AMT", db::FieldType::Double, 0, cHead1}, {"HEAD2AMT", db::FieldType::Double, 0, cHead2},
        {"HEAD3AMT", db::FieldType::Double, 0, cHead3}, {"HEAD4AMT", db::FieldType::Double, 0, cHead4},
        {"NETAMT", db::FieldType::Double, 0, cNet},   {"saleac", db::FieldType::VarChar, 50, cSaleAc},
        {"acode", db::FieldType::VarChar, 50, cLedger}, {"username", db::FieldType::VarChar, 50, cUser},
    };
    for (const F& f : kFields)
        rs.appendField(QString::fromLatin1(f.name), f.type, f.size);
    const SaleGridRow& captions = reg.rows[0];
    QVector<int> taxCols;
    for (int col = kFirstTaxCol; col < reg.cols; ++col)
        if (!captions.cells[col].trimmed().isEmpty()) {
            taxCols << col;
            rs.appendField(QStringLiteral("FLD%1").arg(col), db::FieldType::Double);
        }
    rs.openInMemory();
    for (int i = 2; i < reg.rows.size() - 1; ++i) {
        const auto& x = reg.rows[i].cells;
        const bool dayRow = !x[cMarker].trimmed().isEmpty();
        if (o.summary ? !dayRow : (dayRow || x[cBillNo].trimmed().isEmpty()))
            continue;
        rs.addNew();
        int f = 0;
        for (const F& fd : kFields) {
            QVariant v;
            if (fd.col < 0)
                v = double(i);
            else if (fd.type == db::FieldType::Double)
                v = common::toDouble(x[fd.col]);
            else if (fd.type == db::FieldType::Date) {
                const QDate d = QDate::fromString(x[fd.col], QStringLiteral("dd/MMM/yyyy"));
                v = d.isValid() ? QDateTime(d, QTime(0, 0)) : kZeroDate;
            } else {
                QString s = x[fd.col];
                if (fd.col == cSaleAc && o.cashCreditBreakup)
                    s += QLatin1Char('(') + x[cCashCredit].trimmed() + QLatin1Char(')');
                v = s.left(fd.size);
            }
            rs.setValue(f++, v);
        }
        for (int col : taxCols)
            rs.setValue(f++, common::toDouble(x[col]));
        rs.update();
    }
    QString sort, group;
    if (o.summary)
        sort = QStringLiteral(" dt ");
    else if (!o.orderByBill) {
        sort = QStringLiteral(" dt,saleac,billno ");
        group = QStringLiteral("saleac");
    }
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("No Data Found"));
        return false;
    }
    if (!sort.isEmpty())
        rs.setSort(sort.trimmed());
    rs.moveFirst();

    reports::PrintColumnOptions plain;
    plain.grpfl = o.summary ? QString() : QStringLiteral("dt");
    reports::PrintColumnOptions tot = plain;
    tot.total = true;
    reports::ColumnList cols;
    auto add = [&](const QString& caption, const char* field, double width, const reports::PrintColumnOptions& opt) {
        if (width > 0)
            common::addPrintColumn(cols, caption, QString::fromLatin1(field), width, opt);
    };
    if (o.summary) {
        add(QStringLiteral("Date"), "dt", 11, plain);
    } else {
        add(QStringLiteral("Billno"), "billno", o.zu1, plain);
        add(QStringLiteral("Patient Name"), "name", o.zu2, plain);
        add(QStringLiteral("MRD No."), "mrdno", o.zuMrdNo, plain);
    }
    add(QStringLiteral("Amount Before Concession"), "AMTBFRconc", o.zuambef, tot);
    add(QStringLiteral("Concession"), "concession", o.zuConcession, tot);
    add(QStringLiteral("Amount"), "amt", o.zu3, tot);
    add(QStringLiteral("Tax Amt"), "staxamt", o.zu4, tot);
    static const char* const kHeadFields[] = {"head1amt", "head2amt", "head3amt", "head4amt"};
    for (int i = 0; i < 4; ++i)
        if (!o.heads[i].trimmed().isEmpty())
            add(headCaption(o.heads[i], c).trimmed(), kHeadFields[i], o.zuheadamt, tot);
    add(QStringLiteral("Final Bill Amt"), "netamt", o.zu5, tot);
    add(QStringLiteral("Cash"), "CAsh", o.zucash, tot);
    add(QStringLiteral("Credit"), "Credit", o.zucredit, tot);
    add(QStringLiteral("Ledger"), "acode", o.zuLedger, plain);
    add(QStringLiteral("User"), "username", o.zucreateduser, plain);
    for (int col : taxCols) {
        const double width = double(std::lrint((col % 2) ? o.zu7 : o.zu6));
        if (width > 0)
            common::addPrintColumn(cols, captions.cells[col], QStringLiteral("fld%1").arg(col), width, tot);
    }

    reports::ReportDefinition def;
    QString typeWord;
    if (o.type == SaleRegisterParams::Cash)
        typeWord = QStringLiteral(" Cash ");
    else if (o.type == SaleRegisterParams::Credit)
        typeWord = QStringLiteral(" Credit ");
    const QString regWord = o.include == SaleRegisterParams::Return ? QStringLiteral("Sale Return Regsiter from ")
                                                                   : QStringLiteral("Sale Regsiter from ");
    auto general = [](const QDateTime& d) { return vb::cstr(d.isValid() ? d : kZeroDate); };
    def.repohd[0] = typeWord + regWord + QStringLiteral(" From ") + general(o.periodStart) + QStringLiteral(" to ")
                    + general(o.periodEnd);
    if (!o.account.trimmed().isEmpty())
        def.repohd[1] = QStringLiteral(" for Sale A/c ")
                        + common::getFieldByCode(o.account.trimmed(), QStringLiteral("CLIENT"), &c).trimmed();
    if (!o.patNo.trimmed().isEmpty()) {
        def.repohd[2] = QStringLiteral("Registration No : ") + o.patNo;
        def.repohd[3] = QStringLiteral("Patient Name : ") + o.patientName;
    }
    if (o.byUser)
        def.repohd[4] = QStringLiteral("User Name ") + o.user.trimmed();
    def.repfoot[0] = QStringLiteral("tamt(x %) means taxable amount on x%");
    // A leading blank keeps the "C" of "Cash" and "Credit" from being read as
    // the writer's centring mark.
    def.repfoot[1] = QLatin1Char(' ') + reg.lblsaleSalereturn;
    def.repfoot[2] = QLatin1Char(' ') + reg.lblLedgername;
    def.repfoot[3] = QLatin1Char(' ') + reg.lblcreditsalereturn;
    def.repfoot[4] = QLatin1Char(' ') + reg.lblLedgerCreditor;
    def.group = group;
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    def.extralinespace = false;
    def.startPage = 1;
    common::printReport(calltype, cols, rs, def);
    return true;
}

} // namespace salereg
