#pragma once
// One database connection: SQLite, PostgreSQL or ODBC, with transactions,
// rows affected and a command timeout. Errors are thrown as vb::Error carrying
// the database's own description.
#include "platform/db/FieldType.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QSqlQuery;

struct sqlite3;

namespace db {

class Recordset;

enum class Engine { Sqlite, Postgres, Odbc };

// PostgreSQL: the condition that a relation `c` (pg_class) is the
// connection's own: in the first schema of its search path (current_schema())
// or among its temporary tables. A company's search path goes on to public
// for the text type, and public may hold the store's own tables: those are
// no company's, and a catalog question never answers with them.
inline constexpr const char kPgOwnRelation[] =
    "(c.relnamespace = pg_catalog.pg_my_temp_schema() OR c.relnamespace = "
    "(SELECT own.oid FROM pg_catalog.pg_namespace own WHERE own.nspname = pg_catalog.current_schema()))";

// PostgreSQL: the name a session of this program carries unless the
// connection file gives one: the program, the schema it works in and the
// store version this release builds (first::kSchemaVersion, checked to
// agree), so that an upgrade tells this release's desks of another store
// from every other session, whatever its name begins with.
inline constexpr int kSessionStoreVersion = 10;
QString sessionNameFor(const QString& schema);
// A regular expression (the server's) matching that name for any schema.
QString sessionNamePattern();

enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

// What a connection needs to open. `fromAttributes` reads the ODBC-style
// "name=value;" text of the connection file for the engine of a kind.
struct ConnectParams {
    Engine engine = Engine::Sqlite;
    QString database;      // SQLite: file path; PostgreSQL: database name
    QString host;          // PostgreSQL
    int port = 0;          // PostgreSQL, 0 = default
    QString user;
    QString password;
    QString odbcConnectionString;  // ODBC: passed whole to the driver
    QString options;               // extra driver options (QSqlDatabase::setConnectOptions)

    // attrs: "Name=value;Name=value;..." (names without regard to case).
    // kind "SQLITE": DBQ= or Database= is the file; "PGSQL": server=/host=,
    // port=, Database=/dbname=, uid=, pwd=; other kinds go through ODBC whole.
    // A relative SQLite path is taken beside the program. PostgreSQL's
    // schema= puts that schema first on the search path. Later names win.
    // Throws vb::Error (err::DbFailure) for a schema that is no identifier.
    static ConnectParams fromAttributes(const QString& kind, const QString& attrs);
};

struct ColumnInfo {
    QString name;
    QString typeName;      // as declared / reported by the engine, lower case
    FieldType type = FieldType::Empty;
    int definedSize = 0;   // characters for text, 0 when unbounded or not text
    bool nullable = true;
    int precision = 0;     // numeric/decimal
    int scale = 0;
    int position = 0;      // PostgreSQL: the column's number in its table (attnum)
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws vb::Error (number err::DbFailure) with the driver's description.
    void open(const ConnectParams& params);
    void close();
    bool isOpen() const;

    Engine engine() const { return m_params.engine; }
    const ConnectParams& params() const { return m_params; }
    QSqlDatabase database() const;   // the Qt handle, for code that needs it
    // The engine's own handle on SQLite (null on the others), for code that
    // adds SQL functions to the connection.
    sqlite3* sqliteHandle() const;
    QString connectionName() const { return m_name; }

    // A link is its thread's own: Qt's drivers serve a connection only on
    // the thread that opened it. A use from any other thread (a statement,
    // the catalog, a transaction) throws an error for which
    // threadMisuseError() is true, naming both threads, and tells the
    // handler set here (the test executables fail the test with it, even
    // where a caller swallows the error); it returns the handler it replaces.
    static bool threadMisuseError(const vb::Error& e);
    using ThreadMisuseHandler = std::function<void(const QString& what)>;
    static ThreadMisuseHandler setThreadMisuseHandler(ThreadMisuseHandler handler);

    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);
    // PostgreSQL: a server that stops answering is noticed by a watchdog (see
    // StallGuard.h). A request that has gone without an answer for the
    // answer limit (30 s), whatever the command timeout, is given up as
    // stalled when the server answers neither over the watch link kept
    // beside the link nor a knock: the statement fails with linkLostError()
    // and the link is made again at the next one. A server that answers is
    // working and is never cut off: past the server limit (the command
    // timeout, which the server enforces itself, and five seconds more; 0:
    // no limit) it is asked to end the statement, and the link is given up
    // only when it has not a few seconds later.
    int serverLimit() const;
    int answerLimit() const { return m_answerLimit; }
    void setAnswerLimit(int seconds);
    static constexpr int kDefaultAnswerLimit = 30;
    // The link the watchdog watches (0: none); for the statement runner.
    long long watchedLink() const { return m_link; }

    // Marks work that is expected to run long (a long report, waiting for
    // a lock held by another program's bootstrap). The watchdog gives it the
    // terms of any other work: it runs while the server answers, up to the
    // command timeout.
    class LongRun {
    public:
        explicit LongRun(Connection& c) : m_c(c) { ++m_c.m_longRuns; }
        ~LongRun() { --m_c.m_longRuns; }
        LongRun(const LongRun&) = delete;
        LongRun& operator=(const LongRun&) = delete;

    private:
        Connection& m_c;
    };
    bool inLongRun() const { return m_longRuns > 0; }

    // Runs one statement; values in `binds` fill "?" placeholders.
    // Returns the rows affected (-1 when the engine cannot tell).
    long execute(const QString& sql, const QVariantList& binds = {});

    // A lost link to the server (PostgreSQL: the server restarted, or the
    // network or the server died) is noticed when a statement fails. The
    // link is then opened again at once with the same parameters. A plain
    // read outside a transaction is run once more on the new link; anything
    // else fails with an error for which linkLostError() is true and that
    // tells the user the last action did not complete. Work of a transaction
    // open at the loss is gone: every statement of it fails the same way
    // until the transaction is rolled back or its commit fails. When the
    // server is not back yet, the next statement tries to open the link again.
    bool linkLost() const { return m_linkLost; }
    // Opens the link again in place (same parameters, same object): true
    // when it is up. Used after a loss and by the program's reconnect routine.
    bool restoreLink();
    static bool linkLostError(const vb::Error& e);

    // The connection's own options as passed to the driver: on PostgreSQL
    // the caller's options plus standard_conforming_strings on, TCP
    // keepalives and a user timeout, so that a dead server or network fails
    // a statement within about half a minute instead of freezing the program.
    static QString driverOptions(const ConnectParams& params);

    // Opens a recordset on this connection (see Recordset::open).
    Recordset openRecordset(const QString& sql, CursorType cursor = CursorType::Static,
                            LockType lock = LockType::ReadOnly, const QVariantList& binds = {});

    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});

    // Transactions nest: the outermost begin/commit is real, inner ones are
    // savepoints. rollbackTrans undoes the innermost level.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    int transactionLevel() const { return m_transactionLevel; }

    // On PostgreSQL a statement inside a transaction runs under its own
    // savepoint, so that its failure leaves the transaction usable (as on
    // SQLite). A save that rolls back on any failure needs no such fence and
    // spares its round trips inside a StatementFenceOff scope.
    bool fencesStatements() const { return m_fenceOff == 0; }
    // The statement savepoint of the last fenced statement is released
    // together with the next one's, or by the end of its transaction level.
    // Used by the statement runner only.
    bool statementSavepointOpen() const { return m_statementSavepoint; }
    void setStatementSavepointOpen(bool open) { m_statementSavepoint = open; }

    // Catalog.
    QStringList tableNames();                 // base tables of the current schema
    bool tableExists(const QString& table);   // without regard to case
    // An index of this name (as the engine folds it) of the current schema.
    bool indexExists(const QString& name);
    QList<ColumnInfo> columns(const QString& table);
    QStringList primaryKey(const QString& table);
    // The columns of a table as this connection last read them with
    // columns(), read when not known yet or with refresh; for typing the
    // fields of results, whose own names show when a table has gained a
    // column since. Forgotten when this connection runs a statement that may
    // change a table (anything but reading or writing rows), rolls back or
    // opens its link again; on SQLite also when any program has changed the
    // file's tables since. A table without columns is not kept. On a server
    // a column that another connection changes in place keeps the form read
    // here.
    QList<ColumnInfo> knownColumns(const QString& table, bool refresh = false);
    void forgetColumns() { m_knownColumns.clear(); }

    // Sees every statement this connection runs, with its bound values, before
    // it runs: how a test learns which statements a routine sends.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& binds)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    const StatementObserver& statementObserver() const { return m_observer; }

    // Converts a value for binding on this engine (dates as text on SQLite).
    QVariant toBindValue(const QVariant& v) const;

    // The column type the table builder declares for a text column of `size`
    // characters (0: unbounded memo/text) so that it compares without regard
    // to case and trailing blanks: "varchar(20) COLLATE VQTEXT" on SQLite, a
    // domain over citext on PostgreSQL (created here when missing; vqtext on
    // a database not yet moved from it),
    // plain varchar(n)/text over ODBC.
    QString textColumnType(int size);
    // PostgreSQL, outside a transaction: the text domains of these sizes
    // made where missing, each committed at once, so that a build's long
    // transaction later finds them all and makes none (a domain is the
    // database's, shared by every store in it). Nothing to do elsewhere.
    void prepareTextDomains(const QList<int>& sizes);
    // What the text columns of textColumnType() ignore on this connection.
    bool textIgnoresCase();
    bool textIgnoresTrailingBlanks();

    // PostgreSQL: type oid of the unbounded text type of textColumnType()
    // (0 when not there); used to report field types.
    int pgTextTypeOid();
    // PostgreSQL with the older SQL-function text type (vqtext): its
    // comparisons inline to lower(rtrim(...)), so lookups, groups and sorts
    // go through indexes and expressions on that key. False on citext.
    bool pgTextKeyed();
    // PostgreSQL on citext: trailing blanks are removed from bound text and
    // from compared and written literals before a statement runs.
    bool trimsTrailingBlanks();

    // PostgreSQL: makes sure the text type of textColumnType() is there
    // (citext and its comparisons with plain text), creating it when missing.
    // That takes the database's owner or a superuser: for any other user a
    // missing type fails with an error for which textTypeNeedsSuperuserError()
    // is true. Nothing to do on other engines.
    void ensurePgTextType();
    static bool textTypeNeedsSuperuserError(const vb::Error& e);
    // The statements that create the type, in order, each without ";".
    static QStringList pgTextTypeStatements();

    // Before a statement: refuses work of a transaction lost with the link,
    // and opens a lost link again (throws when it cannot).
    void checkLink();
    // After a failed statement: true when the link itself is gone (PostgreSQL);
    // it is then marked lost and opened again where possible.
    bool noteFailure();
    // mayHaveRun: what was sent may still be carried out (a commit or a
    // write outside a transaction sent to a server that stopped answering,
    // which carries it out when it goes on): the user is told to look
    // before doing it again.
    [[noreturn]] void throwLinkLost(const QString& reason = QString(), bool mayHaveRun = false);
    // The link was given up because the server stopped answering, and has
    // not been made again since.
    bool stalled() const { return m_stalled; }

    // PostgreSQL: a statement with bound values is prepared once per link
    // and text and then only bound and run, one round trip where prepare,
    // run and release took three. A query lent here is lent to no one else
    // until it is given back, finished; a second use of the same text while
    // the first is still being read gets a query of its own. None is kept
    // across a new link, close, or a statement of this connection that may
    // change a table. For the statement runner.
    class PreparedQuery {
    public:
        PreparedQuery(Connection& conn, const QString& sql, int binds);
        ~PreparedQuery();
        PreparedQuery(const PreparedQuery&) = delete;
        PreparedQuery& operator=(const PreparedQuery&) = delete;
        QSqlQuery& query() { return *m_q; }
        // Already prepared for the text on this link.
        bool prepared() const { return m_prepared; }
        void setPrepared() { m_prepared = true; }
        // A failed use: the query is released when given back, not kept.
        void setFailed() { m_failed = true; }

    private:
        Connection& m_conn;
        QString m_key;
        std::unique_ptr<QSqlQuery> m_q;
        quint64 m_link = 0;
        bool m_prepared = false;
        bool m_failed = false;
    };
    // Releases every kept query (each a round trip while the link is up).
    void dropPrepared();
    // Frees a query that may hold a prepared statement. While a PostgreSQL
    // transaction is spoilt by a failed statement the server refuses to free
    // one, so the query is held until the transaction (or its level) has
    // been rolled back, and freed then.
    void releaseQuery(std::unique_ptr<QSqlQuery> q);
    // PostgreSQL: the open transaction is spoilt (a statement failed outside
    // a fence); only a rollback ends it.
    bool transactionSpoilt();

private:
    void applyTimeout();
    void openLink();
    void watch();
    void unwatch();
    // The watchdog cut the link: it is lost, and with it any transaction.
    // Not made again here: a stalled server would keep the attempt waiting.
    void markStalled();
    bool pgVqtextTypeThere();
    bool pgPublicTypeExists(const QString& name);
    QString pgTextDomain(int size) const;
    void makeTextDomain(int size);
    QSqlDatabase db() const;
    void checkThread() const;
    Qt::HANDLE m_thread = nullptr;   // the thread that opened the link
    QHash<QString, QList<ColumnInfo>> m_knownColumns;   // by lower-case table name
    qint64 m_sqliteSchemaVersion = -1;                   // SQLite: the file's schema count they were read at
    struct KeptQuery {
        std::unique_ptr<QSqlQuery> q;
        quint64 used = 0;
    };
    std::unordered_map<QString, KeptQuery> m_kept;   // free prepared queries by bind count and text
    quint64 m_keptUses = 0;
    quint64 m_linkEpoch = 1;            // changes with every link made or given up
    static constexpr int kMaxKept = 100;
    // Queries of links given up: never sent to the server again, they go
    // with the driver at close.
    std::vector<std::unique_ptr<QSqlQuery>> m_spent;
    void spendPrepared();
    // Queries given back while the transaction was spoilt, freed after its rollback.
    std::vector<std::unique_ptr<QSqlQuery>> m_afterRollback;
    void freeAfterRollback();
    bool m_tablesChangedInTx = false;   // kept queries may not match a rollback
    StatementObserver m_observer;
    int m_pgTextMode = 0;      // 0 not checked, 1 vqtext (not yet moved), 2 citext
    int m_pgTextOid = -1;      // -1 not looked up
    int m_pgVqtext = -1;       // public.vqtext there: -1 not looked up, 0 no, 1 yes
    ConnectParams m_params;
    QString m_name;
    int m_commandTimeout = 30;
    int m_answerLimit = kDefaultAnswerLimit;
    int m_longRuns = 0;
    long long m_link = 0;          // watched by the stall watchdog
    int m_transactionLevel = 0;
    int m_fenceOff = 0;            // open StatementFenceOff scopes
    bool m_statementSavepoint = false; // "vq_stmt" held, to be released
    friend class StatementFenceOff;
    friend class GenericPlans;
    bool m_genericPlans = false;   // plan_cache_mode set to generic plans
    bool m_linkLost = false;       // broken and not opened again yet
    bool m_transactionLost = false; // a transaction was open when the link broke
    bool m_stalled = false;        // given up as stalled, not made again yet
    QString m_lostReason;          // the driver's text of the loss
};

// Scope-bound transaction: begins on construction, rolls back in the
// destructor unless committed.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    Connection& m_conn;
    bool m_active = true;
};

// While it lives, statements on the connection run without their own
// savepoint: a failed statement on PostgreSQL then spoils the transaction
// until it (or an inner Transaction around the statement) is rolled back.
// For work that rolls back as a whole on any failure.
class StatementFenceOff {
public:
    explicit StatementFenceOff(Connection& conn) : m_conn(conn) { ++m_conn.m_fenceOff; }
    ~StatementFenceOff() { --m_conn.m_fenceOff; }
    StatementFenceOff(const StatementFenceOff&) = delete;
    StatementFenceOff& operator=(const StatementFenceOff&) = delete;

private:
    Connection& m_conn;
};

// PostgreSQL: the statements run in this scope are planned once for any
// values, and the plan is kept with the kept statement on this link (outside
// it every run of a kept statement is planned for its own values). For a
// statement whose plan does not depend on its values and whose planning
// costs more than its run. Nothing on the other engines.
class GenericPlans {
public:
    explicit GenericPlans(Connection& conn);
    ~GenericPlans();
    GenericPlans(const GenericPlans&) = delete;
    GenericPlans& operator=(const GenericPlans&) = delete;

private:
    Connection& m_conn;
    bool m_set = false;
};

// The PostgreSQL text of an array of texts, each element quoted, for a value
// bound as "cast(? as text[])": a list of any length in one bound value.
QString textArrayLiteral(const QStringList& values);

// Around work whose failure is reported and then passed over: inside a
// transaction that runs without statement savepoints (StatementFenceOff) it
// holds a savepoint of its own, so such a failure leaves the enclosing
// transaction usable; anywhere else it does nothing. commit() keeps the work;
// leaving the scope without it undoes that work only.
class FailureFence {
public:
    explicit FailureFence(Connection& conn)
    {
        if (conn.transactionLevel() > 0 && !conn.fencesStatements())
            m_tx.emplace(conn);
    }
    void commit()
    {
        if (m_tx)
            m_tx->commit();
    }

private:
    std::optional<Transaction> m_tx;
};

} // namespace db
