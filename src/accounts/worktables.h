#pragma once
// Column lists of the work tables of the ledger routines. Each is made per
// session (common::createSessionTable) so that one user's fill never
// empties or shows another user's rows.
#include <QStringList>

namespace db { class Connection; }

namespace cmnform {

// tmpgtrial: one balance row per account group.
QStringList groupTrialColumns();
// tmpaccount: the printed ledger's entries and the weekly totals.
QStringList accountTableColumns();

// Makes sure this session has the table (empty or as the session left it).
void ensureGroupTrialTable(db::Connection& c);
void ensureAccountTable(db::Connection& c);

} // namespace cmnform
