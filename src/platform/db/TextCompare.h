#pragma once
// Text comparison as the original's databases compare: without regard to case
// and blind to trailing blanks. Used by the SQLite collation and by the
// in-memory Filter, Sort and Find of recordsets, so both agree.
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

} // namespace db
