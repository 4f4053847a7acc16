#include "accounts/weeklyledger.h"

#include "accounts/ledger.h"
#include "accounts/ledgerview.h"
#include "accounts/mdledger.h"
#include "accounts/worktables.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/launchers.h"

#include <QDate>
#include <QLabel>

namespace cmnform {

QString monthName(int month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QList<LedgerWeek> weeklyTotals(db::Recordset& rs, const QString& subGroup)
{
    QList<LedgerWeek> out;
    if (!rs.isOpen() || rs.recordCount() == 0)
        return out;
    const QString sg = subGroup.trimmed().toUpper();
    const double sign = (sg == QLatin1String("LIAB") || sg == QLatin1String("SALE")) ? -1.0 : 1.0;
    const int dateCol = rs.fieldIndex(QStringLiteral("vdate"));
    const int amtCol = rs.fieldIndex(QStringLiteral("amt"));
    const int sideCol = rs.fieldIndex(QStringLiteral("drcr"));
    static const char* const ranges[] = {"1-7 ", "8-14", "15-21", "22-31"};
    double weeks[4] = {0, 0, 0, 0};
    int runMonth = 0;
    int runYear = 0;
    auto flush = [&] {
        const QString name = monthName(runMonth);
        for (int w = 0; w < 4; ++w) {
            // Compared at paise, so entries that cancel out leave no row.
            if (qRound64(weeks[w] * 100.0) != 0)
                out << LedgerWeek{QString::fromLatin1(ranges[w]) + name, sign * weeks[w]};
            weeks[w] = 0;
        }
    };
    const QDateTime zero = common::zeroDate();
    rs.moveFirst();
    {
        const QDate first = common::toDate(rs.value(dateCol), zero).date();
        runMonth = first.month();
        runYear = first.year();
    }
    for (; !rs.eof(); rs.moveNext()) {
        const QDate d = common::toDate(rs.value(dateCol), zero).date();
        if (d.month() != runMonth || d.year() != runYear) {
            flush();
            runMonth = d.month();
            runYear = d.year();
        }
        const double amt = common::toDouble(rs.value(amtCol));
        const bool debit = common::toText(rs.value(sideCol)) == QLatin1String("D");
        const int day = d.day();
        const int w = day <= 7 ? 0 : day <= 14 ? 1 : day <= 21 ? 2 : 3;
        weeks[w] += debit ? amt : -amt;
    }
    flush();
    return out;
}

void writeWeeklyTotals(const QList<LedgerWeek>& weeks, db::Connection& c)
{
    ensureAccountTable(c);
    db::Transaction tx(c);
    c.execute(QStringLiteral("delete from tmpaccount"));
    for (const LedgerWeek& w : weeks)
        c.execute(QStringLiteral("insert into tmpaccount (wtype, amt) values (?, ?)"), {w.wtype, w.amt});
    tx.commit();
}

} // namespace cmnform

// ---------------------------------------------------------------- Ledger

namespace cmnform {

namespace {

const QDate kWeeklyFrom(1900, 1, 1);
const QDate kWeeklyTo(2099, 1, 1);

} // namespace

mdledger* Ledger::showWeeklyLedger()
{
    db::Connection& c = *gDbConnection;
    buildLedgerTable(m_rs, ACCNO, kWeeklyFrom, kWeeklyTo, QStringLiteral("ASC"), types.condition(), false, false, showmultent, 1,
                     &c);
    const QList<LedgerWeek> weeks = weeklyTotals(m_rs, m_subGroup);
    m_rs.close();
    writeWeeklyTotals(weeks, c);
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select * from tmpaccount "), db::CursorType::Static,
                          db::LockType::ReadOnly, &c);
    if (rs.recordCount() == 0)
        return nullptr;
    auto* m = new mdledger;
    m->weekly = true;
    m->ACCNO = ACCNO;
    m->acode = ACCNO;
    m->Rs = std::move(rs);
    m->Label1->setText(QStringLiteral("WEEKLY LEDGER OF ") + ACCNO);
    if (auto* l = m->findChild<QLabel*>(QStringLiteral("Label2")))
        l->setText(QStringLiteral("WEEK DATE"));
    session::showScreen(m);
    return m;
}

void Ledger::XYZ()
{
    db::Connection& c = *gDbConnection;
    ensureAccountTable(c);
    c.execute(QStringLiteral("delete  from tmpaccount"));
    buildLedgerTable(m_rs, ACCNO, kWeeklyFrom, kWeeklyTo, QStringLiteral("ASC"), types.condition(), true, false, showmultent, 1,
                     &c);
    if (m_rs.recordCount() == 0) {
        m_rs.close();
        return;
    }
    const bool negate = m_subGroup == QLatin1String("LIAB") || m_subGroup == QLatin1String("SALE");
    db::Transaction tx(c);
    // The month number goes into sno: a date column cannot hold it on every engine.
    for (m_rs.moveFirst(); !m_rs.eof(); m_rs.moveNext()) {
        const int month = qRound(common::toDouble(m_rs.value(QStringLiteral("date1"))));
        const double balance = common::toDouble(m_rs.value(QStringLiteral("balance")));
        if (negate)
            c.execute(QStringLiteral("insert into tmpaccount (sno, amt) values (?, ?)"), {month, -balance});
        else
            c.execute(QStringLiteral("insert into tmpaccount (sno, debit, credit, amt) values (?, ?, ?, ?)"),
                      {month, common::toDouble(m_rs.value(QStringLiteral("debit"))),
                       common::toDouble(m_rs.value(QStringLiteral("Credit"))), balance});
    }
    tx.commit();
    m_rs.close();
}

} // namespace cmnform
