#pragma once
// Triggers and rules that others put on the stock ledger, its balances, the
// items' balances or a table inheriting them run inside every save and can
// move a balance wrongly, save after save: the start takes them away, sums
// the balances afresh and says what it took.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace first {

// The tables whose triggers and rules are the program's alone.
QStringList ledgerTables();

// The triggers and rules on those tables of conn's store (its schema on
// PostgreSQL) that the program did not make, each as "trigger NAME on TABLE"
// or "rule NAME on TABLE"; empty on a store that has none (or no ledger).
QStringList foreignLedgerObjects(db::Connection& conn);

// What the last call of takeAwayForeignLedgerObjects did.
struct ForeignLedgerObjects {
    QStringList takenAway;
    QStringList kept;   // could not be dropped (with the server's answer)
    bool summed = false;
};

// Drops the foreign objects found and, when any was found and `sumAfresh`,
// sums the balances afresh from the lines (the repair of what differs);
// returns the keys that mended. Reads the catalog alone, and takes no lock,
// when there is nothing to take away.
int takeAwayForeignLedgerObjects(db::Connection& conn, bool sumAfresh);
const ForeignLedgerObjects& lastForeignLedgerObjects();

// The words of the start's notice for what the last start took away; empty
// when it found nothing.
QString foreignLedgerNotice();

} // namespace first
