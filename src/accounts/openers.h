#pragma once
// Openers of the ledger-type views: each makes a new window of its form,
// hands it its parameters and shows it without waiting. Several windows of
// one form may be open at once. Dates reach the item ledger as text
// "dd/MMM/yyyy"; the account ledger and the trial balance take typed ones.
#include "accounts/ledgerparams.h"
#include "accounts/reports/trialparams.h"

#include <QDate>
#include <QString>

class QWidget;

namespace cmnform {

// A new ledger window ("Ledger") of one account, shown.
QWidget* showAccountLedger(const LedgerParams& params);

// The account ledger as the party and account fields open it on F2.
QWidget* showAccountLedgerOf(const QString& acode);

// Item ledger ("iledger"), only the lines of the account when one is given.
// A from-date before 01/02/1900 becomes the start of the financial year
// (setting "sylmfnyrst"), also in the caller's variable.
QWidget* showItemLedger(const QString& icode, const QString& name, QDate& from, const QDate& to,
                        const QString& account, bool secondQty, const QString& godown,
                        const QString& ledgerCode);

// The trial balance ("tbalance") opened on those parameters.
QWidget* showTrialBalance(const TrialParams& params);

// The accounts of one group in the trial balance, as on the date (null: no
// date chosen); nothing opens for a group that is not in pgroup. Accounts
// given alone then select what is listed.
QWidget* showGroupList(const QString& groupCode, const QDate& asOn, bool activeOnly,
                       const QStringList& accounts = QStringList());

// "dd/MMM/yyyy" with English month names.
QString ledgerDateText(const QDate& date);

} // namespace cmnform
