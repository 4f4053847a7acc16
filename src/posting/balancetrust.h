#pragma once
// Whether the kept stock balances may stand for their lines. The ledger's
// triggers keep them, but a trigger switched off and on again with lines
// written between, made again under a condition, fired only for replicas or
// given a body that moves nothing leaves them wrong while the triggers look
// in place. So the kept rows are trusted only while nothing that keeps them
// can have changed since a start's check found them equal to their lines:
// every start whose check finds them right (or that has summed afresh the
// keys that differ) records the mark of the schema it saw before checking,
// and the stock rule, the early check and the
// stock reports read the kept rows only while the schema's mark is still
// the one recorded; otherwise they read the lines, and the next start
// checks and mends.
//
// The mark: on SQLite the schema version, which every CREATE and DROP
// moves; on PostgreSQL the count of the database's schema changes that
// scripts/pg-setup's event triggers keep in vq_count.schema_changes (every
// statement that changes anything but a session's temporary objects adds
// one, whatever role runs it; the desks' role can only read it). A store
// without that count (one not laid out by scripts/pg-setup) is marked by
// the catalog's rows of what keeps the balances (the ledger's and the
// balances' tables, their triggers and those triggers' functions, rules,
// policies, tables inheriting them), each with the transaction that last
// wrote it, so that one switched off and on again is a change too; a
// writer of the balances made elsewhere is not seen there, only by the
// next start. A data-only load of the balances changes no schema: the
// README's road for a load says what to do.
#include <QString>

namespace db { class Connection; }

namespace posting {

// The table that holds the record: the mark a start's check found the
// balances right at.
inline constexpr const char* kBalanceTrustTable = "VQBalanceCheck";

// The schema's mark now; empty where none can be had. Makes the record's
// table first where it is missing (a change of the schema itself).
QString schemaMark(db::Connection& c);

// A check that began with the schema at mark found the balances equal to
// their lines: recorded (nothing when mark is empty).
void recordBalancesChecked(db::Connection& c, const QString& mark);

// Nothing trusts the kept rows until a start has checked them again.
void forgetBalancesChecked(db::Connection& c);

// The kept rows may stand for their lines now: the record's mark is the
// schema's (and, when given, the index of that name is there). Asked where
// it is used, never kept: on PostgreSQL one short read (which mark the store
// has is learnt once per link), on SQLite two; false where there is no
// record or no mark.
bool keptBalancesTrusted(db::Connection& c, const char* index = nullptr);

// The check as a start makes it, for a store the program did not start on
// (a benchmark's, a test's): the mark read, the balances compared with
// their lines, and where they agree with the ledger's triggers in place,
// the mark recorded. False where they differ (the record is forgotten).
bool checkAndRecordBalances(db::Connection& c);

} // namespace posting
