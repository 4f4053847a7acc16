#pragma once
// Conflicts between transactions that the engine ends one of: a deadlock
// it broke, or a serialization failure. The transaction that lost is rolled
// back whole and may simply be run again; a save does so (posting/saverun.h)
// rather than show the clerk a database error.
#include <QSqlError>
#include <QtGlobal>

namespace db {

// How many statements run on this thread have lost such a conflict. A
// routine that reads it before and after a failed transaction knows whether
// the failure was one (whatever error a caller made of it on the way up).
quint64 conflictsLost();

// Whether the error is one (PostgreSQL's 40P01 and 40001).
bool isLostConflict(const QSqlError& e);

namespace detail {
// Counts the error when it is one; every statement failure passes here.
void noteConflict(const QSqlError& e);
} // namespace detail

} // namespace db
