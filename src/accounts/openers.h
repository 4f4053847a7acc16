#pragma once
// Openers of the ledger-type views: each makes a new window of its form,
// sets the form's fields in a fixed order and shows it without waiting.
// Several windows of one form may be open at once. Dates reach the forms as
// text "dd/MMM/yyyy".
#include <QDate>
#include <QString>

class QWidget;

namespace cmnform {

// Ledger of one account ("Ledger"): caption is captionText + code.
QWidget* showAccountLedger(const QString& acode, const QString& name, const QDate& from, const QDate& to,
                           const QString& extraCondition, bool active, const QString& captionText,
                           const QString& clientTable, bool showEveryLine);

// The account ledger as the party and account fields open it on F2.
QWidget* showAccountLedgerOf(const QString& acode);

// Item ledger ("iledger"). A from-date before 01/02/1900 becomes the start
// of the financial year (setting "sylmfnyrst"), also in the caller's variable.
QWidget* showItemLedger(const QString& icode, const QString& name, QDate& from, const QDate& to,
                        const QString& extraCondition, bool secondQty, const QString& godown,
                        const QString& ledgerCode);

// The accounts of one group in the trial-balance form ("tbalance"); nothing
// opens for a group that is not in pgroup. A code list alone then selects
// the accounts.
QWidget* showGroupList(const QString& groupCode, const QString& asOnText, const QString& extraCondition,
                       bool activeOnly, const QString& codeList);

// "dd/MMM/yyyy" with English month names.
QString ledgerDateText(const QDate& date);

} // namespace cmnform
