#pragma once
// The version of the database's schema, kept in the database itself, so
// that a program never writes a database a newer program has changed and an
// older database is brought forward knowingly.
#include <QString>

namespace db { class Connection; }

namespace first {

// The schema this program builds. Databases made before the version was
// kept count as version 1. It moves with every release that changes what
// the program does on the store, so that each older desk refuses a store a
// newer one has opened, before it writes anything. Version 6 adds the
// shared check's row and its triggers on the balances, which the starts of
// version 5 take away as anyone else's. Version 7 reads and writes the
// ledger's own tables only (a table inheriting them is named and detached),
// keeps a site's row security by the set-up's guard, and holds typed
// statements from the store's version: the desks of 6 save by the earlier
// rules and refuse a store of 7. Version 8 empties the program's own
// balances alone on a truncate of the ledger (a table inheriting them keeps
// its rows): the desks of 7 would put their own function back at every
// start, and this release its own at the next. Version 9 makes the tables
// and columns the register, report and settings windows of 8 added when they
// first opened (the ledger's mark among them): the windows of 9 change no
// table, so a store of 8 brought forward has them. Version 10 counts the
// writes of the ledger and its balances on PostgreSQL (a trigger on each):
// the desks of 9 would take them away as anyone else's at every start, and
// this release put them back at the next.
inline constexpr int kSchemaVersion = 10;

// The program's own triggers and the functions they run, as a start makes
// them on a new store (with the indexing command's guards) and the engine's
// catalog gives them back: a fingerprint per engine, and the store version
// that makes them so. A desk puts its own back wherever they differ, at
// every start: a release that changes any of them raises kSchemaVersion
// (every older desk then refuses its store), makes them anew in the upgrade
// to it, and records their fingerprints here with the new version.
struct OwnObjectsRecord {
    int version;
    const char* sqlite;
    const char* postgres;
};
inline constexpr OwnObjectsRecord kOwnObjects{10, "81017226f6b8522290621819b8959c98420d5dc56f9efa23975a73db0b8c08b3",
                                               "ef9442e6dee3fd975e6c6094588cf594533fae3123ec7f5b606112a12c86667f"};

// What the database says of itself: 0 for an empty database (no store table
// yet), 1 for a database of the releases that kept no version, else the
// version it holds.
int storedSchemaVersion(db::Connection& conn);

// Refuses, before anything is written, a database of a newer schema than
// the version known (this program's), with both versions named.
void refuseNewerSchema(db::Connection& conn, int known = kSchemaVersion);

// Records this program's version; run inside the bootstrap's write.
void writeSchemaVersion(db::Connection& conn);

// The version this start found before it brought the database forward, or
// 0 when it found a current or an empty database.
int schemaBroughtForwardFrom();
void setSchemaBroughtForwardFrom(int version);

// The notice a start gives after bringing a database forward.
QString schemaForwardNotice(int from);

} // namespace first
