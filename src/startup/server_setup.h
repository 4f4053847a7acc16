#pragma once
// A PostgreSQL store set up by an older release keeps that release's roles
// and rights after an upgrade: the desks' role cannot mend them itself (only
// scripts/pg-setup, run with a superuser, can), so the start says what it
// found, once, and works on.
#include <QString>

namespace db { class Connection; }

namespace first {

// The mark this release's scripts/pg-setup gives the stock ledger's guard
// (the comment of its function): the guard and the store version of the
// release, so that an earlier release's set-up never puts its guard in
// place of this one's.
QString ledgerGuardMark();

// The notice for the user when the server's set-up of conn's database is
// older than this release's (common::olderSetUp) or this desk has not the
// reader's password; said at each start until scripts/pg-setup runs again;
// empty when all is as scripts/pg-setup leaves it, on SQLite, or for a
// superuser.
QString serverSetUpNotice(db::Connection& conn);

} // namespace first
