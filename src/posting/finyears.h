#pragma once
// Financial years of the hospital's accounts: a date's year number, the
// start of a numbered year, and the names of the year's tables and ledger
// balance column. Year 1 begins in 2004 (suffix "0405"); the names go on in
// the same pattern for every later year.
#include <QDateTime>
#include <QString>

namespace db { class Connection; }

namespace vqCOMMON {

// The error number of every failure of the year-wise vouchers.
inline constexpr long errYearVoucher = 1122;

// "Apr", or the month of "sysfMonth" (as typed) when "sychkmonth" is yes; a
// value that is no month name shows a message and gives "Apr".
QString getFinYearStartMonth();
// 1, or "sysFdayfn" rounded when "sychkdayfn" is yes.
int getFinYearStartDay();
// The year number that holds the date: worked out from the start month and
// day, or read from ERP_Financial_Year_Setting when "syfdatabse" is yes
// (error 1122 when no row holds the date). Dates before 2004's start give 0
// or less.
int getFinYearNo(const QDateTime& date, db::Connection* conn = nullptr);
// The first day of year n (any n), or the sdate of its ERP_Financial_Year_Setting row.
QDateTime getFinYearStart(int n, db::Connection* conn = nullptr);

// "0405" for year 1, "2526" for year 22; empty for n < 1.
QString finYearSuffix(int n);

// Year names. A year below 1 shows "Wrong Financial Year Selected." and gives
// an empty name.
QString getAccountsTableName(int n);          // Accounts0405, Accounts (year 2), Accounts0607, ...
QString getAccountsMastTableName(int n);      // AccountsMast0405, AccountsMast, ...
QString getBalanceColumnName(int n);          // Bal0405, Balance, Bal0607, ...
QString getErpAccountsTableName(int n);
QString getErpAccountsDocTableName(int n);
QString getErpAccountsDocMastTableName(int n);
QString getErpBankCashPaymentTableName(int n);
QString getErpBankCashPaymentDocTableName(int n);
QString getErpBillByBillTableName(int n);
QString getErpBillByBillDocTableName(int n);
QString getErpCostCenterDocRefTableName(int n);
QString getErpCostCenterRefTableName(int n);
QString getErpAccountsMastTableName(int n);

// The history table of an accounts table: the trimmed name and "_history".
QString getHistoryTableName(const QString& tableName);

} // namespace vqCOMMON
