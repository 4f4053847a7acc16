#pragma once
// Text comparison without regard to case and blind to trailing blanks. The
// rule itself is the C routine of src/sqliteext, shared by the SQLite
// collation, the loadable extension for other tools and the in-memory
// Filter, Sort and Find of recordsets, so all of them agree.
#include <QString>
#include <QStringView>

namespace db {

// <0, 0 or >0.
int compareText(QStringView a, QStringView b);
inline bool equalText(QStringView a, QStringView b) { return compareText(a, b) == 0; }

// LIKE with the wildcards * and % (any run of characters), without regard to
// case; trailing blanks of value and pattern are ignored.
bool likeText(QStringView value, QStringView pattern);

// The name of the SQLite collation registered on every connection.
inline constexpr const char* kTextCollation = "VQTEXT";
// SQLite: the aggregate every connection has that compares the ledger's
// lines with the kept balances key by key (vq_key_check(side, store, group,
// item, batch, n, eight figures, date); the differing keys as text).
inline constexpr const char* kKeyCheckFunction = "vq_key_check";
// The same over the ledger's lines alone, reading the kept rows itself at
// its end (one scan of the ledger, no rows passed between the tables).
inline constexpr const char* kKeyCheckLedgerFunction = "vq_key_check_ledger";
// Its tolerance, which the check in SQL shares: a kept figure holds its
// key's sum within kKeyCheckAbsolute plus kKeyCheckRelative of the sum of
// the absolute figures of that key's own lines.
inline constexpr double kKeyCheckAbsolute = 1e-9;
inline constexpr double kKeyCheckRelative = 1.0 / 4398046511104.0; // 2^-42

} // namespace db
