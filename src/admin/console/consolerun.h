#pragma once
// The statements of the SQL console. Locked, a statement runs in a
// read-only transaction, so whatever it is it cannot change the database;
// unlocked, it runs as typed. Its rows come back as an in-memory recordset.
#include <QString>

namespace db { class Connection; class Recordset; }

namespace console {

// Runs sql on conn. With readOnly the one statement runs inside a read-only
// transaction (PostgreSQL) or with the connection set to read only (SQLite)
// and nothing it does is kept. rows receives what the statement returned
// (no fields when it returned none). Raises the database's error.
void runStatement(const QString& sql, bool readOnly, db::Connection& conn, db::Recordset& rows);

// Every value of column that occurs in more than one row of table, with
// its count, ordered by the value as text (null as an empty text). Both
// names must be identifiers of conn's database (error 5 otherwise).
void duplicateValues(const QString& table, const QString& column, db::Connection& conn, db::Recordset& rows);

// The statement that lists the child values with no master row, from
// checked names (error 5 for a name that is no identifier).
QString missingMasterStatement(const QString& masterTable, const QString& masterField, const QString& childTable,
                               const QString& childField);

} // namespace console
