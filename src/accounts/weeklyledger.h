#pragma once
// The weekly view of an account's ledger: its whole history summed into four
// fixed parts of each calendar month (days 1-7, 8-14, 15-21, 22-31), written
// to this session's tmpaccount and shown in the period window.
#include <QList>
#include <QString>

namespace db { class Connection; class Recordset; }

namespace cmnform {

struct LedgerWeek {
    QString wtype;   // "1-7 January", "8-14January", ...
    double amt = 0;
};

// The name of month 1..12 ("January"); blank for any other number.
QString monthName(int month);

// The weeks of rs (vdate, amt, drcr, read in the recordset's order from its
// first row): a run is the entries of one month of one year, so March 2013
// and March 2014 are two runs. An entry adds its amount for drcr "D" and
// takes it off for anything else; a week totalling 0 gives no row. For the
// sub-groups LIAB and SALE the totals change sign.
QList<LedgerWeek> weeklyTotals(db::Recordset& rs, const QString& subGroup);

// Empties this session's tmpaccount and writes the weeks into it (wtype,
// amt), in one transaction.
void writeWeeklyTotals(const QList<LedgerWeek>& weeks, db::Connection& c);

} // namespace cmnform
