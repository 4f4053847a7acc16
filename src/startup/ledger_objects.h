#pragma once
// Triggers and rules that others put on the stock ledger, its balances or
// a table inheriting them, or anywhere in the store where they write those
// or the items' balances, run inside every save and can move a balance
// wrongly, save after save; a unique key, a check or a foreign key (either
// way) the program did not make on them refuses saves, moves their rows or
// stops the start's repair. What writes them is read as the engine reads
// it (sql_reading.h): one that only reads them is the site's own. The program's own triggers and functions there, changed
// around it (disabled, made to fire under a condition or only in replica
// sessions, another body), move no balance or a wrong one. The start takes
// the first away, puts the second back as it makes them, sums the balances
// afresh and says what it did.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace first {

// The tables whose triggers and rules are the program's alone.
QStringList ledgerTables();

// The triggers and rules of conn's store (its schema on PostgreSQL) that the
// program did not make and that are on the ledger or its balances or may
// write them or an item's balance columns, and the unique keys on the
// ledger, the balances and Item it did not make, and the checks and
// foreign keys on the ledger and the balances or pointing at them, each as
// "trigger NAME on TABLE", "rule NAME on TABLE", "unique index NAME on
// TABLE" or "constraint NAME on TABLE" (SQLite's balances made with one of
// their own: "constraint NAME on TABLE", "check on TABLE", ..., made anew);
// on PostgreSQL also row security on the tables the program keeps ("policy
// NAME on TABLE", "row security on TABLE"), a table inheriting the ledger or
// its balances ("table NAME inheriting TABLE"), and what the program's
// statements could pick up instead of the server's own: "operator
// SCHEMA.OP(LEFT, RIGHT)", "function NAME(ARGS)", "cast (FROM as TO)";
// empty on a store that has none (or no ledger). A trigger of the site's
// that writes none of them is not among them.
QStringList foreignLedgerObjects(db::Connection& conn);
// The program's own triggers and functions on the ledger that differ from
// what the program makes (compared with its own statements, not with any
// mark kept in the database), as "trigger NAME on TABLE" or "function NAME".
QStringList changedOwnLedgerObjects(db::Connection& conn);

// What the last call of takeAwayForeignLedgerObjects did.
struct ForeignLedgerObjects {
    QStringList takenAway;
    QStringList putBack;   // the program's own, as it makes them
    QStringList kept;   // could not be dropped (with the server's answer)
    QStringList keptUnreached;   // as kept, on a view no save writes now
    QStringList keptComparisons;   // operators, functions, casts: the same
    QStringList keptHeirs;   // tables inheriting the stock tables: the same
    bool summed = false;
};

// Drops the foreign objects found and, with `sumAfresh` (a store of this
// release), puts back the program's own that differ; when it did either
// and `sumAfresh`, sums the balances afresh from the lines (the repair of
// what differs); returns the keys that mended. Reads the catalog alone,
// and takes no lock, when there is nothing to take away or put back.
int takeAwayForeignLedgerObjects(db::Connection& conn, bool sumAfresh);
// Reads only: true where takeAwayForeignLedgerObjects(conn, true) would find
// nothing to take away or put back, tables inheriting the stock tables that
// VQ Store's role does not own aside (what the last call did is forgotten;
// those are named kept).
bool ledgerObjectsAsMade(db::Connection& conn);
// The upgrade of an earlier release's store, in its transaction: the
// program's own triggers and functions on the ledger and its balances (and
// the guards' that differ) made as this release makes them, whatever that
// release left, so that no object of an earlier release outlives the start
// that brings its store forward.
void makeOwnLedgerObjectsAnew(db::Connection& conn);
const ForeignLedgerObjects& lastForeignLedgerObjects();

// The words of the start's notice for what the last start took away; empty
// when it found nothing.
QString foreignLedgerNotice();

} // namespace first
