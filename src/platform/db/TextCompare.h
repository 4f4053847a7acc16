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
// SQLite: the aggregate every connection has that folds rows of keys into
// sums weighted by a hash of each key (vq_key_sums(store, group, item,
// batch, n, q, a) as the text "n wq wa vq va").
inline constexpr const char* kKeySumsFunction = "vq_key_sums";

} // namespace db
