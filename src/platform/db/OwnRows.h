#pragma once
// On PostgreSQL a table's rows are read and written with those of every
// table that inherits it, unless the statement says ONLY. A table someone
// made to inherit one of the program's own holds rows the program never
// wrote; its statements read and write the program's own table only.
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// The tables (lower case) whose heirs no statement of the program reaches.
// Set once by the layer that knows them, before the first statement.
void setOwnRowsOnlyTables(const QStringList& tables);
const QStringList& ownRowsOnlyTables();
// A PostgreSQL statement of the program's, typed or stored alike, as it is
// sent: with ONLY before each of those tables (detail::ownRowsOnly).
QString withOwnRowsOnly(const QString& sql);

namespace detail {

// Where each of those tables stands as a table of the statement (read as
// the server reads it): after FROM, JOIN, UPDATE, DELETE's USING, LOCK,
// TRUNCATE, TABLE, MERGE's INTO and USING, after a comma of such a list at
// its own depth, or first inside a parenthesised join, also in the query of
// a DECLARE ... CURSOR FOR; schema-qualified, quoted or U&-quoted alike.
// A name already after ONLY, a column, a function, and what stands in
// literals, comments and bodies are not places; nor are the tables of
// GRANT, ALTER, DROP and the like.
struct OwnRowsPlace {
    qsizetype at = 0;          // the name's first character
    qsizetype starFrom = -1;   // a "*" after the name (the table and its heirs): [starFrom, starTo)
    qsizetype starTo = -1;
};
QList<OwnRowsPlace> ownRowsPlaces(const QString& sql, const QStringList& tables);

// The statement with ONLY before each of those places, and without the
// "*" that would name the heirs (ONLY takes none).
QString ownRowsOnly(const QString& sql, const QStringList& tables);

} // namespace detail
} // namespace db
