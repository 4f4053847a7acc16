#pragma once
// A statement prepared on a SQLite connection's own handle and run with its
// values bound by position. For writers of many rows: the driver names
// every mark of a statement, which SQLite then looks up one by one, so a
// statement of many rows took longer to prepare through it than its rows to
// write.
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

class SqliteStatement {
public:
    // Throws vb::Error (err::DbFailure) with SQLite's description.
    SqliteStatement(Connection& conn, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    // Binds the values to the marks in order (as Connection::toBindValue
    // gives them) and runs the statement to its end.
    void run(const QVariantList& values);
    const QString& sql() const { return m_sql; }
    // The most values one statement may bind on this connection.
    static int maxBinds(Connection& conn);

private:
    [[noreturn]] void fail();
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
};

} // namespace db
