#pragma once
// The rows of one account's ledger and the balances of the trial balance,
// read from the voucher lines of accounts. A balance is debits less
// credits. Dates bound whole days: a to-date or as-on date takes every line
// of that day. Extra conditions, order columns and code lists are program
// texts (built by the calling forms), never text typed by a user.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace db { class Connection; class Recordset; }

namespace cmnform {

// The transaction codes a ledger is narrowed to (its F3 choice); not
// narrowed: every code. Windows hand it on as codes, never as SQL.
struct TypeFilter {
    bool narrowed = false;
    QStringList codes;
    // Narrowed again to the chosen codes: those in both (the chosen alone
    // when not narrowed yet).
    TypeFilter narrowedTo(const QStringList& chosen) const;
    // The condition on the voucher lines, each code escaped and quoted;
    // blank when not narrowed, and true of no line when narrowed to none.
    QString condition() const;
    bool operator==(const TypeFilter&) const = default;
};

// " where ..." of the account's lines in the period, with the extra condition.
QString ledgerWhere(const QString& acode, const QDate& from, const QDate& to, const QString& extra);

// The columns of a detail ledger row, in their order.
QString ledgerDetailColumns();

// Opens rs (closed first) on one account's ledger from `from` to `to`:
// monthly: one row per month number (date1, balance, debit, Credit);
// else daily: one row per day of the month (date1, balance);
// else every line (showAll), or one row per voucher with its lines netted
// (nettedLedger).
// orderMode 1 puts the bill number into the order; direction ("ASC",
// "DESC") applies to the last order column.
void buildLedgerTable(db::Recordset& rs, const QString& acode, const QDate& from, const QDate& to,
                      const QString& direction, const QString& extraCondition, bool monthly, bool daily,
                      bool showAll, long orderMode, db::Connection* conn = nullptr);
// The query buildLedgerTable opens (for the netted ledger: the lines it
// nets, every detail column), for a reader that streams the rows instead;
// countSql, when given, receives a query of the number of its rows.
// columns, when given, are the detail columns the reader wants of every
// line (of those of ledgerDetailColumns); joins, a join of the lines to a
// table of at most one row a line.
QString ledgerQuery(db::Connection& c, const QString& acode, const QDate& from, const QDate& to,
                    const QString& direction, const QString& extraCondition, bool monthly, bool daily, bool showAll,
                    long orderMode, QString* countSql = nullptr, const QString& columns = QString(),
                    const QString& joins = QString());

// One row per voucher of the account's lines in the period, with every
// detail column: a voucher's neighbouring lines netted (the side and size
// of their net, the largest line's narrations), in the ledger's order, held
// in memory.
db::Recordset nettedLedger(db::Connection& c, const QString& acode, const QDate& from, const QDate& to,
                           const QString& direction, const QString& extraCondition, long orderMode);

// Sum of the signed amounts up to the as-on date of the accounts whose
// master row has grp = group; 0 when there are none.
double getGroupBalance(const QString& group, const QDate& asOn, const QString& extraCondition,
                       db::Connection* conn = nullptr);

// Opens rs on acode, name, closbal, GRP: one row per account with lines up
// to the as-on date. An order column "GRP" becomes "client.grp" (also in
// the caller's variable).
void openTrialBalanceRecordset(db::Recordset& rs, const QDate& asOn, bool showZero, const QString& group,
                               const QString& subGroup, QString& orderColumn, const QString& orderDirection,
                               const QString& codeList, const QString& extraCondition,
                               db::Connection* conn = nullptr);

// Sum of the account's credit amounts up to the as-on date; 0 when none.
double getAccountCreditTotal(const QString& acode, const QDate& asOn, db::Connection* conn = nullptr);

// Fills this session's tmpgtrial with every group's balance and opens rs on
// it. Zero balances are left out only for the open date 01/01/2099; a
// group given lists the groups under it.
void buildGroupTrialTable(db::Recordset& rs, const QString& group, const QDate& asOn, bool showZero,
                          const QString& orderColumn, const QString& orderDirection, const QString& extraCondition,
                          db::Connection* conn = nullptr);

// The long part of it, which may run on a link of its own: every group's
// balance as on the date, by the group's code in capitals.
QHash<QString, double> groupTrialBalances(const QDate& asOn, const QString& extraCondition, db::Connection* conn = nullptr);
// The rest, on the session's own link: the work table filled from those
// balances and rs opened on it.
void fillGroupTrialTable(db::Recordset& rs, const QHash<QString, double>& balances, const QString& group,
                         const QDate& asOn, bool showZero, const QString& orderColumn, const QString& orderDirection,
                         db::Connection* conn = nullptr);

// The date that stands for "no as-on date" (now).
inline QDate openEndDate()
{
    return QDate(2099, 1, 1);
}

} // namespace cmnform
