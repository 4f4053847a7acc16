#pragma once
// The statement guard: a rule checked where statements run, not by reading
// the callers' text. Once installed (every test executable installs it),
// each write of a guarded table by a statement that runs outside the
// writers its entry grants is refused by the engine and reported to the
// handler: on SQLite by the connection's authorizer (at prepare, whatever
// text, variable or helper made the statement), on PostgreSQL by a statement
// trigger on the table that reads the session's writer setting (vq.writer).
//
// The guarded tables and their writers (the one exception table):
// - StoreBillTr, the stock ledger, any insert, update or delete:
//   posting.writeStockDocument;
// - StockBalance, the ledger's kept balances, likewise: the stock writer
//   and posting.repairStockBalances;
// - item, the trade items' balances (balance, balance2, balance3 and
//   their tmpbal copies):
//   posting.itemBalances;
// - both: fixture (a test's own data, written by the test itself), only
//   where the guard was installed for tests.
// The shipped program installs it too. On PostgreSQL it holds the desks'
// sessions (marked vq.desk when they open): a script or a hand correction
// in the database's shell writes around it, and the ledger's own triggers
// carry what it writes into the kept balances. No statement of a desk may
// name vq.writer or vq.desk: only a writer's scope sets them.
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;
class QSqlQuery;

namespace db {

class Connection;

inline constexpr const char* kStockWriter = "posting.writeStockDocument";
inline constexpr const char* kItemBalanceWriter = "posting.itemBalances";
inline constexpr const char* kBalanceRepairWriter = "posting.repairStockBalances";
inline constexpr const char* kFixtureWriter = "fixture";

// Installs the guard for connections opened from now on; onRefusal hears of
// every refused write (a description naming the table and the writer).
// Returns the handler it replaces (empty when none was installed).
using GuardHandler = std::function<void(const QString& what)>;
GuardHandler installStatementGuard(GuardHandler onRefusal);
// Grants the fixture writer its tables: test executables only, never the
// shipped program.
void grantFixtureWriter(bool granted);
bool statementGuardInstalled();

// The writer conn's statements run as now (empty: none).
QString currentWriter(const Connection& conn);

// The writers allowed to write the table (lower-case name); empty when the
// table is not guarded. column: for a table guarded by column, the column
// written (empty: a row inserted or deleted, never guarded there).
QStringList guardedWriters(const QString& table, const QString& column = QString());

// While it lives, the connection's statements run as the named writer (the
// innermost scope counts). On PostgreSQL, with the guard installed, the name
// is set in the session's vq.writer (for the transaction when one is open)
// and put back at the end.
class WriterScope {
public:
    WriterScope(Connection& conn, const QString& writer);
    ~WriterScope();
    WriterScope(const WriterScope&) = delete;
    WriterScope& operator=(const WriterScope&) = delete;

private:
    void setServerWriter(const QString& name);
    Connection& m_conn;
    QString m_outer;
    bool m_local = false;
};

// PostgreSQL: the guard's triggers are on every guarded table of the
// connection's schema (true on other engines, and while no guard is
// installed); made or mended when missing.
bool statementGuardTriggersPresent(Connection& conn);
// PostgreSQL: the statement that makes the guard's trigger function.
QString statementGuardFunctionSql();
void ensureStatementGuardTriggers(Connection& conn);

// Typed statements that may write (the unlocked SQL console) run on a
// connection of their own on which no writer's scope ever opens, and are
// held where they run: whatever they set or call, they never write a
// guarded table, nor change what guards it.
// SQLite: conn's authorizer refuses, whatever the writer, every write of a
// guarded table (of one guarded by column: its guarded columns, and any row
// inserted, replaced or deleted, since the engine does not name an insert's
// columns), a trigger made or dropped anywhere (a trigger runs inside a
// writer's later statements), a stock table (the guarded ones and the
// ledger's notes its triggers write), a record of the balances' check or
// the store's version written, altered, dropped or given or rid of an
// index, another database attached, the schema made writable, the file's
// versions set (schema_version, user_version) and the functions that reach
// past the rows.
void guardTypedWrites(Connection& conn);
// The tables every save of stock runs through (any case): the guarded ones
// and the ledger's notes of the lines a REPLACE takes out, which its
// triggers write (every save fails while it is missing).
bool isStockTable(const QString& table);
// The records of the balances' check (any case): the start's record that
// the kept balances may stand for their lines, and the check the desks
// starting together share. The program writes them; typed statements are
// held from them as from the stock tables.
bool isBalanceCheckRecord(const QString& table);
// The store's version (VQSchemaVersion, any case), which each start reads to
// tell which release may open the store: the program writes it; typed
// statements are held from it as from the records of the balances' check.
bool isStoreVersionRecord(const QString& table);
// Either of the two above.
bool isProgramRecord(const QString& table);
// Why the last statement prepared on a connection of guardTypedWrites was
// refused (empty: it was not).
QString typedWriteRefusal();
// PostgreSQL: the statements that give role, a login of its own, what
// typed writes may do in conn's schema: read every table and sequence,
// write every table but the guarded ones, the records of the balances'
// check and the store's version (of one guarded by column: insert and update only its unguarded
// columns, delete no row), use the sequences but the count of the ledger's writes (read only: set back, it
// would hide writes from the starts after); never a trigger, a truncate or the writing of a view (a view
// writes with its owner's rights). Run by the
// tables' owner (the desks' role); empty when role has all that already.
QStringList typedWriterGrants(Connection& conn, const QString& role);
// PostgreSQL: takes from role every write it holds of the stock ledger,
// its balances, the records of the balances' check and the store's version
// in conn's schema, and any right to move or set the count of the ledger's
// writes (an earlier release gave its console some); run by their owner, it only reads
// where role holds none. True when it took any.
bool takeBackTypedWrites(Connection& conn, const QString& role);
// Reads only: whether takeBackTypedWrites would take any.
bool typedWritesHeld(Connection& conn, const QString& role);
// PostgreSQL: why role could still write around the guard from conn's
// schema (a superuser, a member of the desks' role, one that may make
// objects in a schema of the search path, or that holds a write of a
// guarded table, of a record of the balances' check or of the store's
// version); empty when it
// cannot.
QString typedWriterProblem(Connection& conn, const QString& role);

namespace detail {
// For Connection: a connection just opened (SQLite: the authorizer), a
// statement that may have changed tables run (PostgreSQL: the guard's
// triggers on guarded tables that lack them), and a failed statement's
// database text (PostgreSQL: the trigger's refusal reported).
void guardOpened(Connection& conn);
void guardTablesChanged(Connection& conn, const QString& sql);
void guardFailed(const QString& databaseText);
// SQLite: the trigger inside which the guard refused a write last (empty:
// none, or the statement's own), asked once.
QString guardDeniedIn();
// Refuses a desk's statement that would set the session's writer or mark.
void guardStatement(const QString& sql);
// PostgreSQL: marks a desk's session as the guard's to hold.
void guardSession(QSqlQuery& q);
} // namespace detail

} // namespace db
