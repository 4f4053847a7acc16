#pragma once
// Vouchers of the billing base in the table accounts, with the running
// balance of every ledger account in its ledger table (CLIENT.balance: a
// debit row adds its amount, a credit row subtracts it).
#include "posting/voucher.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace common {

// The error number of a refused or failed voucher.
inline constexpr long errVoucher = 1024;

// Saves one voucher: the lines must share one voucher code, transaction code
// and active status, name known accounts with sides "D"/"C", and balance
// (debits equal credits once rounded to the currency's decimals). A refusal
// shows its message and raises vb::Error 1024; so does any failure, after
// the message "Error in voucher posting ..." and the error log. The stored
// voucher (by billNo and tc, or by the voucher code when billNo is blank)
// leaves the balances and is replaced by the lines whose amount is not 0.
// Runs in the caller's transaction or its own: a failure writes nothing.
// False only for a blank voucher code without billNo (nothing written).
// extraColumns: "column`value" texts added to every row.
bool saveVouchers(VoucherLines& lines, const QStringList& extraColumns, const QString& billNo, const QString& tc,
                  const QString& ledgerTable = QStringLiteral("CLIENT"), db::Connection* conn = nullptr);

// Removes a stored voucher (by billNo and tc, or by voucherCode when billNo
// is blank, and tc when given) after moving its amounts back out of the
// ledger balances. False, with a message and nothing changed, for a blank
// voucher code in code mode or, with lock dates on, a locked account.
bool deleteVoucher(const QString& voucherCode, const QString& tc, const QString& billNo,
                   const QString& ledgerTable = QStringLiteral("CLIENT"),
                   const QString& keyColumn = QStringLiteral("code"),
                   const QString& balanceColumn = QStringLiteral("Balance"), db::Connection* conn = nullptr);

// The next code of the opening-voucher series "OP000001", ...
QString newOpeningVoucherCode(const QString& tc = QString());

// The latest voucher date as "dd/MMM/yyyy"; today when there is none after
// 01/01/1900.
QString lastVoucherDate(db::Connection* conn = nullptr);

// With lock dates on (setting "sylmclosing"), false after a message when the
// account is locked at the date, or when a stored row of the same voucher
// lies before its own account's lock date; otherwise true.
bool checkClientLock(const QString& accountCode, const QString& billNo, const QString& tc, const QString& voucherCode,
                     const QDateTime& date, db::Connection* conn = nullptr);

// The account's latest CLIENTLOCK date at 23:59 (the day is locked up to
// its end); 01/01/1800 23:59 when the account has no lock.
QDateTime getClientLockDate(const QString& accountCode, db::Connection* conn = nullptr);

} // namespace common
