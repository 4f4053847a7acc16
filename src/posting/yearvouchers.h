#pragma once
// Vouchers of the cash sale and its return in the hospital's year-wise
// accounts tables (Accounts<suffix>, AccountsMast<suffix>, the ledger's
// balance column of the year, and the history table). A database that lacks
// the year's tables or balance column gets them on first use, inside the
// saving transaction; existing tables are left as they are.
#include "posting/voucher.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace VQaccounts {

// Copies the stored rows of a voucher into the history table of tableName,
// with the server time, the reason ("E" for mode 2, "D" for mode 3, else
// blank) and gSessionId. Rows by linkNo, else by billNo and tc, else by
// voucherCode and tc. Raises on failure; runs in the caller's transaction.
void saveVoucherHistory(int mode, const QString& voucherCode, const QString& tc, const QString& billNo,
                        const QString& tableName, const QString& linkNo, db::Connection* conn = nullptr);

} // namespace VQaccounts

namespace vqCOMMON {

// Creates what year n lacks: accounts, voucher master and history tables,
// and the ledger table's balance column. extraColumns name further text
// columns of a newly created accounts table.
void ensureYearTables(db::Connection& c, int year, const QString& ledgerTable = QStringLiteral("CLIENT"),
                      const QStringList& extraColumns = {});

// The lines as one text for messages: per line a line break, then account,
// date, amount, side and " TC=" code.
QString describeVoucherLines(const VoucherLines& lines);

// Saves the lines as one voucher under linkNo in the accounts table of the
// year of their date (or openingYear, dated 01/01/1900, for an opening
// voucher). mode 1 new, 2/3 changed, 4 either. Stored rows of the link
// number are reversed out of the ledger, copied to history ("E") and
// replaced unless keepExisting. Debits and credits must agree once rounded
// to the currency's decimals. Returns linkNo; an empty text, with a message
// and nothing written, when the lines mix active statuses. Every other
// failure is raised as vb::Error 1122 "Error in Voucher Posting ..." and
// leaves the database as it was.
QString saveVoucher(int mode, const QString& linkNo, VoucherLines& lines, const QStringList& extraColumns = {},
                    const QString& ledgerTable = QStringLiteral("CLIENT"), bool saveZeroLines = false,
                    const QString& userName = {}, bool isOpening = false, int openingYear = 0,
                    bool keepExisting = false, db::Connection* conn = nullptr);

// Removes the voucher of linkNo from the year of voucherDate (openingYear
// first, then the date's year, for an opening voucher). With
// reverseBalances its rows go to history ("D") and their amounts back out
// of CLIENT; the rows are deleted, or zeroed with ismod "E" when
// "syvqacmrdl" asks and the deletion is not forced. With "syslinktalvo" on,
// the voucher first leaves the linked accounting system's ten tables. False,
// with a message, for a blank linkNo. Failures raise vb::Error 1122 and
// leave the database as it was.
bool deleteVoucher(const QString& linkNo, const QDateTime& voucherDate, bool forceDelete = false,
                   bool isOpening = false, int openingYear = 1, bool reverseBalances = true,
                   db::Connection* conn = nullptr);

// Deletes the voucher from the linked accounting system's ten year tables.
// A blank code or a missing table raises vb::Error 1122 before anything is
// deleted.
bool deleteTalvoVoucher(const QString& voucherCode, const QDateTime& voucherDate, bool isOpening = false,
                        int openingYear = 1, db::Connection* conn = nullptr);

} // namespace vqCOMMON
