#pragma once
// On PostgreSQL a table's rows are read and written with those of every
// table that inherits it, unless the statement says ONLY. A table someone
// made to inherit one of the program's own holds rows the program never
// wrote; its statements read and write the program's own table only.
#include <QString>
#include <QStringList>

namespace db {

// The tables (lower case) whose heirs no statement of the program reaches.
// Set once by the layer that knows them, before the first statement.
void setOwnRowsOnlyTables(const QStringList& tables);
const QStringList& ownRowsOnlyTables();

namespace detail {

// The statement with ONLY before each of those tables where it follows
// FROM, JOIN, UPDATE, USING or LOCK [TABLE] (or a comma of a FROM list). Quoted texts,
// dollar-quoted bodies, comments, a qualified column (table.column) and a
// name already after ONLY stay as they are.
QString ownRowsOnly(const QString& sql, const QStringList& tables);

} // namespace detail
} // namespace db
