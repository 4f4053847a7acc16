#pragma once
// Column lists of the work tables of the ledger routines. Each is made per
// session (common::createSessionTable) so that one user's fill never
// empties or shows another user's rows.
#include <QStringList>

namespace db { class Connection; }

namespace cmnform {

// TMPLEDGER: one netted row per voucher of one account.
QStringList ledgerTableColumns();
// tmpgtrial: one balance row per account group.
QStringList groupTrialColumns();
// tmpaccount: the printed ledger's entries and the weekly totals.
QStringList accountTableColumns();

// Makes sure this session has the table (empty or as the session left it).
void ensureLedgerTable(db::Connection& c);
void ensureGroupTrialTable(db::Connection& c);
void ensureAccountTable(db::Connection& c);

} // namespace cmnform
