#pragma once
// The table builder (create a table, or add the columns it lacks) and the
// database-kind tests through which every dialect decision is taken.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace common {

// Kind tests; callers pass gDbType.
bool isAccess(const QString& kind);
bool isSqlServer(const QString& kind);
bool isOracle(const QString& kind);
bool isMySql(const QString& kind);
bool isSqlite(const QString& kind);
bool isPgsql(const QString& kind);
// The kinds that take the server branch (transactions, server date,
// identity, slow-statement record): SQL Server and our two engines.
bool takesServerBranch(const QString& kind);

// Creates the table from the column specifications ("name,definition") or
// adds the listed columns it lacks; never changes or drops a column. Reports
// a failure itself and never raises.
void createOrAlterTable(const QStringList& columns, const QString& table, db::Connection* conn = nullptr,
                        bool asAccess = false, bool temporary = false);

// A column definition rewritten for the kind. SQLITE and PGSQL need the
// connection for their text column types.
QString rewriteDefinition(const QString& definition, const QString& kind, bool asAccess = false,
                          db::Connection* conn = nullptr);
// The create statement the builder runs for a missing table.
QString createTableStatement(const QStringList& columns, const QString& table, const QString& kind,
                             bool asAccess = false, bool temporary = false, db::Connection* conn = nullptr);

} // namespace common
