#include "accounts/ledgerlines.h"

#include "accounts/ledger.h"
#include "accounts/ledgerview.h"
#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace cmnform {

namespace ledgertext {
const QDate kOpenFrom(1900, 1, 1);
const QDate kOpenTo(2099, 1, 1);

QString dayText(const QDate& d)
{
    return QLocale::c().toString(d, QStringLiteral("dd/MMM/yyyy"));
}

QString cellText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : common::toText(v);
}

QString amountText(double amount)
{
    return common::formatAmount(amount, 2);
}
} // namespace ledgertext

QString balanceText(double balance)
{
    const double rounded = std::round(balance * 100.0) / 100.0;
    return ledgertext::amountText(std::fabs(rounded)) + (rounded >= 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
}

void LedgerLines::make(int row, QString* cells)
{
    const size_t n = size_t(row - firstRow);
    if (row < firstRow || n >= lines.size())
        return;
    // As setting a blank cell does: an empty text leaves it blank.
    const auto put = [](QString& cell, QStringView t) {
        if (!t.isEmpty())
            cell = t.toString();
    };
    const Line& l = lines[n];
    if (!dayMade || l.day != madeDay) {
        dayMade = true;
        madeDay = l.day;
        madeDayText = l.day == ledgertext::kOpenFrom ? QString() : ledgertext::dayText(l.day).toUpper();
    }
    if (!madeDayText.isEmpty())
        cells[0] = madeDayText;
    if (l.debit != 0)
        cells[1] = ledgertext::amountText(l.debit);
    if (l.credit != 0)
        cells[2] = ledgertext::amountText(l.credit);
    cells[3] = common::padR(balanceText(l.running), 20);
    put(cells[4], text(n, Narr2));
    const auto party = partyBill.constFind(row);
    put(cells[5], party != partyBill.constEnd() ? QStringView(party.value()) : text(n, Bill));
    put(cells[6], text(n, Narr));
    put(cells[7], text(n, Vcode));
    put(cells[8], text(n, Tc));
    put(cells[9], text(n, Cacode));
    put(cells[10], text(n, Cheque));
    put(cells[11], text(n, Bill));
    if (l.amountIsNumber)
        put(cells[12], common::toText(QVariant(l.amount)));
    else
        put(cells[12], text(n, Amount));
    put(cells[13], text(n, Side));
    for (int k = 0; k < 9; ++k)
        put(cells[14 + k], text(n, Hidden + k));
}


void LedgerLines::append(LedgerLines&& part)
{
    if (lines.empty() && chars.isEmpty()) {
        const int keep = firstRow;
        *this = std::move(part);
        firstRow = keep;
        return;
    }
    const quint32 offset = quint32(chars.size());
    lines.insert(lines.end(), part.lines.begin(), part.lines.end());
    chars.append(part.chars);
    ends.reserve(ends.size() + part.ends.size());
    for (quint32 e : part.ends)
        ends.push_back(e + offset);
    for (auto it = part.partyBill.cbegin(); it != part.partyBill.cend(); ++it)
        partyBill.insert(it.key(), it.value());
}

namespace {

// The netted ledger's rows, read as the lines' cursor is.
struct NettedRows {
    db::Recordset rs;
    bool started = false;
    bool next()
    {
        if (started)
            rs.moveNext();
        started = true;
        return !rs.eof();
    }
    int size() const { return rs.recordCount(); }
    int fieldIndex(const QString& name) const { return rs.fieldIndex(name); }
    QVariant value(int i) const { return i < 0 ? QVariant() : rs.value(i); }
};

// Reads the ledger's rows into part, from grid row firstRow.
template <class Rows>
void readLedgerRows(Rows& rs, int expected, const LedgerPartQuery& q, int firstRow, LedgerPart& part)
{
    using ledgertext::cellText;
    static const QString kCrLf = QStringLiteral("\r\n");
    LedgerLines& lines = part.lines;
    const int iDate = rs.fieldIndex(QStringLiteral("vdate"));
    const int iNarr2 = rs.fieldIndex(QStringLiteral("narr2"));
    const int iNarr = rs.fieldIndex(QStringLiteral("narr"));
    const int iVcode = rs.fieldIndex(QStringLiteral("vcode"));
    const int iTc = rs.fieldIndex(QStringLiteral("tc"));
    const int iCacode = rs.fieldIndex(QStringLiteral("cacode"));
    const int iBill = rs.fieldIndex(QStringLiteral("billno"));
    const int iAmt = rs.fieldIndex(QStringLiteral("amt"));
    const int iDrcr = rs.fieldIndex(QStringLiteral("drcr"));
    const int iChq = rs.fieldIndex(QStringLiteral("chqno"));
    const int iChqdt = rs.fieldIndex(QStringLiteral("chqdt"));
    const int iBank = rs.fieldIndex(QStringLiteral("bank"));
    const int iParty = rs.fieldIndex(QStringLiteral("partybill"));   // when the lines bring it
    static const char* const hidden[] = {"chqno", "chqdt", "bank", "refno", "rectno", "grp", "sgrp", "acode", "active"};
    constexpr int kHidden = int(sizeof(hidden) / sizeof(hidden[0]));
    int iHidden[kHidden];
    for (int k = 0; k < kHidden; ++k)
        iHidden[k] = rs.fieldIndex(QString::fromLatin1(hidden[k]));

    const QDateTime zero = common::zeroDate();
    if (expected > 0)
        lines.reserve(size_t(expected));
    int row = firstRow;
    QString side, tc, chq;
    while (rs.next()) {
        LedgerLines::Line line;
        const QVariant& amtValue = rs.value(iAmt);
        const double amt = common::toDouble(amtValue);
        side = cellText(rs.value(iDrcr));
        const QStringView sideKey = QStringView(side).trimmed();
        if (sideKey == QLatin1String("D"))
            line.debit = amt;
        else if (sideKey == QLatin1String("C"))
            line.credit = amt;
        part.debits += line.debit;
        part.credits += line.credit;
        part.running += line.debit - line.credit;
        line.running = part.running;
        line.day = common::toDate(rs.value(iDate), zero).date();
        lines.lines.push_back(line);
        tc = cellText(rs.value(iTc));
        if (tc == QLatin1String("SR") || tc == QLatin1String("PU")) {
            if (iParty < 0)
                part.partyRows << row;
            else if (QString party = cellText(rs.value(iParty)); !party.trimmed().isEmpty())
                lines.partyBill.insert(row, party);
        }
        lines.add(rs.value(iNarr2));
        lines.add(rs.value(iBill));
        lines.add(rs.value(iNarr));
        lines.add(rs.value(iVcode));
        lines.add(tc);
        lines.add(rs.value(iCacode));
        chq = cellText(rs.value(iChq)).trimmed();
        if (!chq.isEmpty()) {
            const QString utc = tc.trimmed().toUpper();
            QString desc = QStringLiteral("Chq No.") + chq + QStringLiteral(" Dt::") + common::toText(rs.value(iChqdt));
            const QString drawn = common::toText(rs.value(iBank)).trimmed();
            if (!drawn.isEmpty() && !(utc == QLatin1String("BP") && q.bankAccount))
                desc += kCrLf + QStringLiteral("Drawn On::") + drawn;
            if (utc == QLatin1String("BR") && q.bankAccount && !q.showCheque)
                desc.clear();
            lines.add(desc);
        } else {
            lines.add(QStringView());
        }
        if (amtValue.typeId() == QMetaType::Double && !amtValue.isNull()) {
            lines.lines.back().amount = amtValue.toDouble();
            lines.lines.back().amountIsNumber = true;
            lines.add(QStringView());
        } else {
            lines.add(amtValue);
        }
        lines.add(side);
        for (int k = 0; k < kHidden; ++k)
            lines.add(rs.value(iHidden[k]));
        if (++row == firstRow + 64 && expected > 64)
            lines.reserveTexts(size_t(expected));
    }
}

// Bill numbers and codes compare as the database compares them: blind to
// case and to trailing blanks. Made into key, whose room is kept.
void billKey(QString& key, QStringView tc, QStringView billNo)
{
    key.resize(0);
    key.append(tc.trimmed()).append(QLatin1Char('|')).append(billNo.trimmed());
    key = std::move(key).toUpper();
}

// The party's own bill numbers of the part's receipts and sale returns whose
// lines did not bring them, read on the part's link once for the part rather
// than once a row, and met with the rows here: a statement that meets the
// bills with the account's lines in a join let SQLite walk the period's lines
// once for every bill (16 s for a week of a busy supplier's ledger). The
// bills are found by their number key, a few hundred numbers to a statement
// (thousands on SQLite); on PostgreSQL's case-blind text more than that are
// the bills of the period's receipts and returns, found in one statement.
void readPartyBills(db::Connection& c, const LedgerPartQuery& q, const QDate& from, const QDate& to, LedgerPart& part)
{
    if (part.partyRows.isEmpty())
        return;
    const LedgerLines& lines = part.lines;
    QHash<QString, QString> partyBills;
    QString key;
    const auto take = [&](const QString& sql, const QVariantList& binds) {
        const auto pb = common::openCursor(QStringLiteral("select billno, tc, pbillno from bill where tc in ('SR','PU') "
                                                          "and pbillno is not null and ")
                                               + sql,
                                           binds, &c);
        while (pb->next()) {
            const QString pbill = common::toText(pb->value(2));
            if (pbill.trimmed().isEmpty())
                continue;
            billKey(key, common::toText(pb->value(1)), common::toText(pb->value(0)));
            partyBills.insert(key, pbill);
        }
    };
    constexpr qsizetype kFew = 500;
    if (part.partyRows.size() > kFew && c.engine() == db::Engine::Postgres && !c.pgTextKeyed()) {
        // Met by their lower-case text: a hash of plain text, where the type
        // would lower both sides of every comparison.
        take(QStringLiteral("lower(billno::text) in (select lower(ltrim(billno::text)) from accounts")
                 + ledgerWhere(q.account, from, to, q.extraCondition) + QStringLiteral(" and tc in ('SR','PU'))"),
             {});
    } else {
        QVariantList numbers;
        QSet<QStringView> asked;
        for (int row : part.partyRows) {
            const QStringView number = lines.text(size_t(row - lines.firstRow), LedgerLines::Bill).trimmed();
            if (!number.isEmpty() && !asked.contains(number)) {
                asked.insert(number);
                numbers << number.toString();
            }
        }
        const qsizetype chunk = c.engine() == db::Engine::Sqlite ? 10000 : kFew;
        for (qsizetype at = 0; at < numbers.size(); at += chunk) {
            const QVariantList binds = numbers.mid(at, chunk);
            take(QStringLiteral("billno in (%1)").arg(QStringLiteral("?,").repeated(binds.size()).chopped(1)), binds);
        }
    }
    if (partyBills.isEmpty())
        return;
    for (int row : part.partyRows) {
        const size_t line = size_t(row - lines.firstRow);
        billKey(key, lines.text(line, LedgerLines::Tc), lines.text(line, LedgerLines::Bill));
        const auto it = partyBills.constFind(key);
        if (it != partyBills.constEnd())
            part.lines.partyBill.insert(row, it.value());
    }
}

} // namespace

void readLedgerPart(db::Connection& c, const LedgerPartQuery& q, const QDate& from, const QDate& to, int firstRow,
                    LedgerPart& part)
{
    part.lines.firstRow = firstRow;
    if (!q.netted) {
        NettedRows rows{nettedLedger(c, q.account, from, to, QStringLiteral("ASC"), q.extraCondition, 1)};
        readLedgerRows(rows, rows.size(), q, firstRow, part);
        readPartyBills(c, q, from, to, part);
        return;
    }
    QString countSql;
    // Only the columns the window holds: a long ledger is read whole.
    QString columns = QStringLiteral("vdate,narr2,narr,vcode,tc,cacode,billno,amt,drcr,chqno,chqdt,bank,refno,rectno,"
                                     "grp,sgrp,acode,active");
    // A long part's receipts and returns bring the party's bill number with
    // their lines, from the bill that matches as the database compares (the
    // greatest number where a bill was written twice): on SQLite a probe of
    // the bills' number key, on PostgreSQL's case-blind text a hashed join
    // by the lower-case texts, plain text where the type would lower both
    // sides of every comparison.
    QString joins;
    if (q.longPart && c.engine() == db::Engine::Sqlite) {
        columns += QStringLiteral(",case when tc in ('SR','PU') then (select max(p.pbillno) from bill p where p.billno "
                                  "= ltrim(accounts.billno) and p.tc = accounts.tc and p.tc in ('SR','PU') and "
                                  "p.pbillno is not null and trim(p.pbillno) <> '' and trim(accounts.billno) <> '') end "
                                  "as partybill");
    } else if (q.longPart && c.engine() == db::Engine::Postgres && !c.pgTextKeyed()) {
        columns += QStringLiteral(",vq_pb.partybill");
        joins = QStringLiteral("left join (select lower(billno::text) as vq_bk, lower(tc::text) as vq_tk, "
                               "max(pbillno::text) as partybill from bill where tc in ('SR','PU') and pbillno is not "
                               "null and btrim(pbillno::text) <> '' and btrim(billno::text) <> '' group by 1, 2) vq_pb "
                               "on vq_pb.vq_bk = lower(ltrim(accounts.billno::text)) and vq_pb.vq_tk = "
                               "lower(accounts.tc::text) ");
    }
    const QString sql = ledgerQuery(c, q.account, from, to, QStringLiteral("ASC"), q.extraCondition, false, false,
                                    true, 1, &countSql, columns, joins);
    const auto rs = common::openCursor(sql, {}, &c);
    readLedgerRows(*rs, rs->size() >= 0 ? rs->size() : c.scalar(countSql).toInt(), q, firstRow, part);
    readPartyBills(c, q, from, to, part);
}

} // namespace cmnform
