#pragma once
// The table builder (create a table, or add the columns it lacks) and the
// database-kind tests through which every dialect decision is taken.
#include <QHash>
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

// Creates the table from the column texts ("name,definition") or
// adds the listed columns it lacks; never changes or drops a column. Reports
// a failure itself and never raises.
void createOrAlterTable(const QStringList& columns, const QString& table, db::Connection* conn = nullptr,
                        bool asAccess = false, bool temporary = false);

// While alive, createOrAlterTable on this connection takes the tables and
// their columns from one catalog read made here, instead of probing each
// table, and keeps that copy current as it creates tables and adds columns.
// A table the copy lacks is still looked up before it is created. Where the
// engine offers no single catalog query (ODBC) the builder probes as usual.
// Scopes do not nest: an inner scope is inactive.
class CatalogScope {
public:
    explicit CatalogScope(db::Connection& conn);
    ~CatalogScope();
    CatalogScope(const CatalogScope&) = delete;
    CatalogScope& operator=(const CatalogScope&) = delete;

    bool active() const { return m_active; }
    db::Connection& connection() const { return m_conn; }
    // Upper-case table name -> upper-case column names.
    QHash<QString, QStringList>& tables() { return m_tables; }

private:
    db::Connection& m_conn;
    bool m_active = false;
    QHash<QString, QStringList> m_tables;
};

// A work table private to the connection's session (a temporary table that
// hides a shared table of the same name), created when the session lacks it;
// another user's rows are never seen or emptied. Raises on failure.
void createSessionTable(const QStringList& columns, const QString& table, db::Connection* conn = nullptr);

// A column definition rewritten for the kind. SQLITE and PGSQL need the
// connection for their text column types.
QString rewriteDefinition(const QString& definition, const QString& kind, bool asAccess = false,
                          db::Connection* conn = nullptr);
// The sizes of the bounded text columns of "name,definition" texts.
QList<int> textWidthsOf(const QStringList& columns);
// The create statement the builder runs for a missing table.
QString createTableStatement(const QStringList& columns, const QString& table, const QString& kind,
                             bool asAccess = false, bool temporary = false, db::Connection* conn = nullptr);

} // namespace common
