/*
 * Keeps the stock ledger, its balances and the items' balance columns from being written by code
 * that has not named itself as one of their writers. A WriterScope records the writer of a
 * connection. On SQLite an authorizer compares it with the allowed list while a statement is
 * prepared; on PostgreSQL the name is copied to the session setting vq.writer, which statement
 * triggers compare with the same list. Both lists come from one table, read through
 * guardedWriters. A second part bounds typed statements: on SQLite through a stricter authorizer
 * in place of the first, on PostgreSQL through the rights of a separate role. The guard has to be
 * installed before connections open, since the hooks for an opened connection do nothing until
 * then.
 */
#include "platform/db/StatementGuard.h"

#include "platform/db/Connection.h"
#include "platform/db/DbInternal.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <mutex>
#include <utility>
#include <sqlite3.h>

namespace db {

namespace {

// The text of a refusal on PostgreSQL starts with it: how a failed statement
// is known to have been refused by the guard.
const QString kRefusal = QStringLiteral("Statement guard:");

// Held for the handler, the writers' map and the two flags below, which connections on different
// threads share. It is not recursive, so no function here may call another that locks it while it
// holds it.
std::mutex g_mutex;
GuardHandler g_handler;
// The innermost writer of each connection that has one.
QHash<const Connection*, QString> g_writers;
// Set by installStatementGuard and not cleared again in this code; while it is false the hooks for
// opening, running and failing statements return without doing anything.
bool g_installed = false;
bool g_testFixtures = false;

// One guarded table. Table and column names have to be in lower case here, because the names
// compared with them are lowered first and the comparison itself is exact. A row needs a writer
// besides the fixtures' one: with that one removed an empty list would read as unguarded.
struct Guarded {
    const char* table;
    QStringList columns;   // empty: every insert, update and delete
    QStringList writers;
};

// Built once on first use and not changed afterwards, so it is read without the mutex. The
// PostgreSQL catalog query in missingGuardTriggers spells out the same tables and balance columns,
// so a change here has to be made there too.
const QList<Guarded>& guarded()
{
    static const QList<Guarded> table{
        {"storebilltr", {}, {QString::fromLatin1(kStockWriter), QString::fromLatin1(kFixtureWriter)}},
        {"stockbalance",
         {},
         {QString::fromLatin1(kStockWriter), QString::fromLatin1(kBalanceRepairWriter), QString::fromLatin1(kFixtureWriter)}},
        {"item",
         {QStringLiteral("balance"), QStringLiteral("balance2"), QStringLiteral("balance3"), QStringLiteral("tmpbal"),
          QStringLiteral("tmpbal2"), QStringLiteral("tmpbal3")},
         {QString::fromLatin1(kItemBalanceWriter), QString::fromLatin1(kFixtureWriter)}},
    };
    return table;
}

// The handler is copied under the lock and called after it is released: a handler that asks for
// the current writer or installs another handler would otherwise wait on a mutex its own thread
// holds.
void report(const QString& what)
{
    GuardHandler h;
    {
        std::lock_guard lock(g_mutex);
        h = g_handler;
    }
    if (h)
        h(what);
}

QString refusalText(const QString& op, const QString& table, const QString& writer)
{
    // The three names go in by one call of arg, which replaces all places in a single pass, so a
    // percent sign in a table or writer name is not taken for a place of its own.
    return QStringLiteral("%1 %2 of %3 outside its writer (running as: %4)")
        .arg(kRefusal, op, table, writer.isEmpty() ? QStringLiteral("none") : writer);
}

// --- SQLite: the authorizer ------------------------------------------------

thread_local QString t_dropping;   // the table a DROP TABLE being prepared removes
thread_local QString t_deniedIn;   // the trigger whose write was refused last, if any

// SQLite calls this while it prepares a statement, once for each table and, for an update, each
// column it would write, including writes by triggers. So the writer's scope has to be open when
// the statement is prepared; being open only when it is stepped is too late. data is the
// Connection that guardOpened handed over.
int authorize(void* data, int action, const char* a3, const char* a4, const char* database, const char* inner)
{
    auto* conn = static_cast<Connection*>(data);
    switch (action) {
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
        // Dropping a table is checked as deleting its rows next.
        t_dropping = QString::fromUtf8(a3 ? a3 : "").toLower();
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        // The store's own file only: VACUUM INTO writes its copy through
        // statements of its own.
        if (database && qstrcmp(database, "main") != 0)
            return SQLITE_OK;
        const QString table = QString::fromUtf8(a3 ? a3 : "").toLower();
        // SQLite asks about DROP TABLE first and then about deleting that table's rows. For a drop
        // of stockbalance the first call stores the name and the delete that follows matches it
        // and passes, whoever the writer is. The name is cleared at once, so a later plain DELETE
        // from the same table is checked again.
        if (action == SQLITE_DELETE && !t_dropping.isEmpty() && table == t_dropping) {
            t_dropping.clear();
            return SQLITE_OK;
        }
        // Only an update names a column. An insert or delete is looked up with an empty column,
        // which no column list contains, so on item it passes here while an update of item.balance
        // needs its writer.
        const QString column = action == SQLITE_UPDATE ? QString::fromUtf8(a4 ? a4 : "").toLower() : QString();
        const QStringList writers = guardedWriters(table, column);
        if (writers.isEmpty() || writers.contains(currentWriter(*conn)))
            return SQLITE_OK;
        const QString op = action == SQLITE_INSERT ? QStringLiteral("INSERT")
                           : action == SQLITE_UPDATE ? QStringLiteral("UPDATE")
                                                     : QStringLiteral("DELETE");
        report(refusalText(op, table, currentWriter(*conn)));
        // SQLite gives the innermost trigger or view that holds the write, or null for a write of
        // the statement itself. The name is kept because the error SQLite then returns does not
        // tell it; guardDeniedIn fetches it on the same thread.
        t_deniedIn = QString::fromUtf8(inner ? inner : "");
        return SQLITE_DENY;
    }
    default:
        return SQLITE_OK;
    }
}

// --- PostgreSQL: statement triggers ----------------------------------------

const char* const kTriggerName = "vq_statement_guard";

// The trigger's arguments are the allowed writers, and the function raises when the session's
// writer equals none of them. Only sessions with vq.desk set to on are held to it, which
// guardSession sees to. The second argument true of current_setting gives null instead of an error
// for a setting never made, and coalesce turns that into an empty name. A statement trigger's
// return value is ignored, hence null.
QString functionSql()
{
    return QStringLiteral(
               "create or replace function vq_statement_guard() returns trigger language plpgsql as $g$ "
               "begin "
               "if coalesce(current_setting('vq.desk', true), '') = 'on' "
               "and coalesce(current_setting('vq.writer', true), '') <> all (TG_ARGV) then "
               "raise exception '%1 % of % outside its writer (running as: %)', TG_OP, lower(TG_TABLE_NAME), "
               "coalesce(nullif(current_setting('vq.writer', true), ''), 'none'); "
               "end if; "
               "return null; "
               "end $g$")
        .arg(kRefusal);
}

// Makes an SQL string literal by doubling single quotes: O'Neil becomes 'O''Neil'. Backslashes
// stay as they are, which is right for a server with standard conforming strings. It is for
// values; identifiers go through quotedName.
QString literal(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

bool run(QSqlQuery& q, const QString& sql)
{
    return q.exec(sql);
}

// A catalog read on conn's link, outside the statement runner, met by a
// lost link as the runner meets one: a link lost before it or under it is
// made again and the read runs once more; a link that cannot be made again
// (or took a transaction with it) fails as lost, never as a failed read.
bool readOnLink(Connection& conn, QSqlQuery& q, const QString& sql)
{
    // A loss found here costs nothing, as the read has not started yet. The query object is made
    // only after this, because one made on the old link would not run on a link made again.
    conn.checkLink();
    q = QSqlQuery(conn.database());
    if (q.exec(sql))
        return true;
    // A failure that is no loss of the link leaves q as it is, so the caller can still read the
    // server's error from it.
    if (!conn.noteFailure())
        return false;
    // Inside a transaction the read is not repeated on a new link: the work done before it went
    // with the old one, and carrying on would let the caller commit only the rest.
    if (conn.linkLost() || conn.transactionLevel() > 0)
        conn.throwLinkLost();
    q = QSqlQuery(conn.database());
    if (q.exec(sql))
        return true;
    if (conn.noteFailure())
        conn.throwLinkLost();
    return false;
}

// True while this thread is making triggers. guardTablesChanged and ensureStatementGuardTriggers
// both return at once then, so the guard's own statements cannot start the same work again.
thread_local bool t_inGuard = false;

} // namespace

// Swaps the handler and returns the old one, so that a caller can put it back. An empty handler
// stops the reports, not the refusals, because g_installed stays true.
GuardHandler installStatementGuard(GuardHandler onRefusal)
{
    std::lock_guard lock(g_mutex);
    GuardHandler old = std::move(g_handler);
    g_handler = std::move(onRefusal);
    g_installed = true;
    return old;
}

QString statementGuardFunctionSql()
{
    return functionSql();
}

// On SQLite this counts from the next statement prepared. On PostgreSQL the list of writers is
// written into a trigger when it is made, and a trigger already there is not made again for a
// changed list, so the grant has to come before the triggers are made.
void grantFixtureWriter(bool granted)
{
    std::lock_guard lock(g_mutex);
    g_testFixtures = granted;
}

bool statementGuardInstalled()
{
    std::lock_guard lock(g_mutex);
    return g_installed;
}

// An empty answer means that the table or column is not guarded, not that nobody may write it. For
// item and balance2 it gives the items' balance writer; for item and any unlisted column, or no
// column, it gives an empty list; for stockbalance the column does not matter.
QStringList guardedWriters(const QString& table, const QString& column)
{
    const QString t = table.trimmed().toLower();
    for (const Guarded& g : guarded()) {
        if (t != QLatin1String(g.table))
            continue;
        if (!g.columns.isEmpty() && !g.columns.contains(column.trimmed().toLower()))
            return {};
        QStringList writers = g.writers;
        bool fixtures;
        {
            std::lock_guard lock(g_mutex);
            fixtures = g_testFixtures;
        }
        if (!fixtures)
            writers.removeAll(QString::fromLatin1(kFixtureWriter));
        return writers;
    }
    return {};
}

// Empty when no scope is open on conn. The map is keyed by the object's address, so a scope must
// end before its Connection does.
QString currentWriter(const Connection& conn)
{
    std::lock_guard lock(g_mutex);
    return g_writers.value(&conn);
}

// Scopes on one connection nest: each keeps the name it found and puts it back when it ends, so
// they have to end in the reverse order of their making. The innermost name replaces the outer one
// instead of adding to it: inside it, the outer writer's rights do not apply.
WriterScope::WriterScope(Connection& conn, const QString& writer)
    : m_conn(conn)
{
    {
        std::lock_guard lock(g_mutex);
        m_outer = g_writers.value(&conn);
        g_writers.insert(&conn, writer);
    }
    // Decided once, so that the destructor sets the name in the same way. Within a transaction the
    // setting is made local to it and ends with it. That matters after a failed statement, when
    // the server refuses the destructor's own statement until the rollback, which then takes the
    // name away. Outside one the name holds for the session until the destructor resets it.
    m_local = m_conn.transactionLevel() > 0;
    setServerWriter(writer);
}

WriterScope::~WriterScope()
{
    {
        std::lock_guard lock(g_mutex);
        if (m_outer.isEmpty())
            g_writers.remove(&m_conn);
        else
            g_writers.insert(&m_conn, m_outer);
    }
    setServerWriter(m_outer);
}

// Sends the name only where triggers read it; on SQLite the map alone is enough. An empty name,
// which the outermost scope leaves behind, matches no writer in the trigger. Since it does not
// pass through the statement runner, guardStatement does not refuse it for naming vq.writer.
void WriterScope::setServerWriter(const QString& name)
{
    if (m_conn.engine() != Engine::Postgres || !m_conn.isOpen() || !statementGuardInstalled())
        return;
    // Outside the statement runner: the guard's own work is no statement of
    // the program's (statement counts and observers stay the program's).
    QSqlQuery q(m_conn.database());
    run(q, QStringLiteral("select set_config('vq.writer', %1, %2)")
               .arg(literal(name), m_local ? QStringLiteral("true") : QStringLiteral("false")));
}

namespace {

// The guarded tables of the schema that lack their trigger (or whose trigger
// guards other columns), with the statements that make it; empty when all
// are there.
QStringList missingGuardTriggers(Connection& conn)
{
    // The third column tells three cases apart: null when the table has no trigger of that name, 0
    // for a trigger on whole statements, and otherwise the number of columns an update trigger
    // names. The loop below relies on this difference.
    QSqlQuery q(conn.database());
    // Each guarded table of the schema, the guarded columns it has, and
    // whether its trigger is there with those columns.
    if (!run(q, QStringLiteral(
                    "select c.relname::text, "
                    "(select string_agg(a.attname::text, ',' order by a.attnum) from pg_attribute a where a.attrelid "
                    "= c.oid and not a.attisdropped and a.attname::text in ('balance','balance2','balance3','tmpbal','tmpbal2','tmpbal3')), "
                    "(select coalesce(array_length(t.tgattr::int2[], 1), 0) from pg_trigger t where t.tgrelid = c.oid "
                    "and t.tgname = 'vq_statement_guard') "
                    "from pg_class c where c.relnamespace = current_schema()::regnamespace and c.relkind = 'r' "
                    "and c.relname in ('storebilltr', 'stockbalance', 'item')")))
        return {};
    QStringList statements;
    while (q.next()) {
        const QString table = q.value(0).toString();
        QStringList columns;
        // Only a table with a column list takes the columns found. The others keep an empty list,
        // so their expected count is 0.
        for (const Guarded& g : guarded())
            if (table == QLatin1String(g.table) && !g.columns.isEmpty())
                columns = q.value(1).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        const bool byColumn = table != QLatin1String("storebilltr") && table != QLatin1String("stockbalance");
        // An item table without any of the balance columns has nothing to guard, and a trigger
        // cannot be made for an empty column list.
        if (byColumn && columns.isEmpty())
            continue;
        // With all six balance columns present a trigger that names six is kept. If four were
        // there when it was made and two came later, 4 is not 6 and it is made again. For
        // storebilltr the trigger names none, and 0 equals the empty list.
        if (!q.value(2).isNull() && q.value(2).toInt() == int(columns.size()))
            continue;
        QStringList writers;
        // One column is enough to ask for, because all guarded columns of a table share one list
        // of writers.
        for (const QString& w : guardedWriters(table, byColumn ? columns.first() : QString()))
            writers << literal(w);
        const QString events = byColumn ? QStringLiteral("before update of ") + columns.join(QStringLiteral(", "))
                                        : QStringLiteral("before insert or update or delete or truncate");
        // Two statements for each table, in this order: a trigger of that name that guards other
        // columns would make the create fail if it were not dropped first.
        statements << QStringLiteral("drop trigger if exists %1 on %2").arg(QLatin1String(kTriggerName), table)
                   << QStringLiteral("create trigger %1 %2 on %3 for each statement execute function "
                                     "vq_statement_guard(%4)")
                          .arg(QLatin1String(kTriggerName), events, table, writers.join(QStringLiteral(", ")));
    }
    return statements;
}

} // namespace

// True also where triggers do not apply: on another engine, on a closed connection, or before the
// guard is installed.
bool statementGuardTriggersPresent(Connection& conn)
{
    if (conn.engine() != Engine::Postgres || !statementGuardInstalled() || !conn.isOpen())
        return true;
    return missingGuardTriggers(conn).isEmpty();
}

void ensureStatementGuardTriggers(Connection& conn)
{
    if (t_inGuard || conn.engine() != Engine::Postgres || !statementGuardInstalled() || !conn.isOpen())
        return;
    t_inGuard = true;
    // Resets the flag on each way out, including the early return when nothing is missing and an
    // exception.
    struct Leave {
        ~Leave() { t_inGuard = false; }
    } leave;
    const QStringList statements = missingGuardTriggers(conn);
    if (statements.isEmpty())
        return;
    QSqlQuery w(conn.database());
    // The function comes before the triggers, which name it and could not be created without it.
    run(w, functionSql());
    for (const QString& s : statements)
        run(w, s);
}

// --- Typed writes ------------------------------------------------------------

namespace {

// SQLite reports a denied statement only in general words, so the reason is kept here for
// typedWriteRefusal. It belongs to the thread that prepared the statement and has to be read
// there. Reading does not clear it; the next refusal or guardTypedWrites replaces it.
thread_local QString t_typedRefusal;

QString lowered(const char* s)
{
    return QString::fromUtf8(s ? s : "").toLower();
}

// Takes a name already in lower case and trimmed; isStockTable is the one that accepts a name as
// written.
bool guardedTable(const QString& table)
{
    for (const Guarded& g : guarded())
        if (table == QLatin1String(g.table))
            return true;
    return false;
}

// A table guarded by column: its rows hold the guarded figures.
bool guardedByColumn(const QString& table)
{
    for (const Guarded& g : guarded())
        if (table == QLatin1String(g.table))
            return !g.columns.isEmpty();
    return false;
}

int refuseTyped(const QString& why)
{
    t_typedRefusal = why;
    return SQLITE_DENY;
}

// The records of the balances' check (lower case).
const char* const kCheckRecords[] = {"vqbalancecheck", "stockbalancecheck"};
// The store's version, which each start reads to tell which release may
// open the store (lower case).
const char* const kStoreVersionRecord = "vqschemaversion";
// What typed statements never write: those records, the store's version too.
const char* const kProgramRecords[] = {"vqbalancecheck", "stockbalancecheck", kStoreVersionRecord};
// PostgreSQL: the count of the writes of the ledger and its balances
// (posting::kLedgerWritesSequence), which a start's answer is read at: set
// back, it would hide the writes since from the starts after it. Typed
// statements may read it, never move or set it.
const char* const kLedgerWritesCount = "vq_ledger_writes";

QString stockTablesText()
{
    return QStringLiteral("the stock ledger, its balances and the items' balances are written only by the stock "
                          "writer");
}

QString checkRecordsText()
{
    return QStringLiteral("the records of the balances' check (the start's record that the kept balances hold their "
                          "lines, and the check the desks share) are the program's alone");
}

QString storeVersionText()
{
    return QStringLiteral("the store's version is the program's alone: each start reads it to tell which release may "
                          "open the store");
}

// Why typed statements may not write, drop or change table (empty: they may).
QString notTypedText(const QString& table)
{
    if (isStockTable(table))
        return stockTablesText();
    if (isBalanceCheckRecord(table))
        return checkRecordsText();
    if (isStoreVersionRecord(table))
        return storeVersionText();
    return QString();
}

// Unlike authorize this does not ask who the writer is: whatever has a writer is closed to typed
// statements, even while a WriterScope is open. It does not look at the database name either, so
// the rules hold for a temporary table of the same name.
int authorizeTyped(void*, int action, const char* a3, const char* a4, const char*, const char*)
{
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        const QString table = lowered(a3);
        // Three grounds: the table or the updated column has writers; it is a stock table without
        // a list of writers, which is stockbalancereplaced; or it is a record of the program. An
        // update of an ordinary column of item meets none of them and goes on.
        if (!guardedWriters(table, action == SQLITE_UPDATE ? lowered(a4) : QString()).isEmpty()
            || (isStockTable(table) && !guardedTable(table)) || isProgramRecord(table))
            return refuseTyped(QStringLiteral("This statement may not write %1: %2").arg(table, notTypedText(table)));
        // A table guarded by column: the engine does not say which columns
        // an insert sets, and a REPLACE (an insert's, or an update's of the
        // row key) takes out the row it meets, figures and all.
        if (action == SQLITE_UPDATE && guardedByColumn(table) && lowered(a4) == QLatin1String("rowid"))
            return refuseTyped(QStringLiteral("This statement may not change the row key of %1: with OR REPLACE it "
                                              "takes out the row it meets, balances and all")
                                   .arg(table));
        if (action != SQLITE_UPDATE && guardedByColumn(table))
            return refuseTyped(QStringLiteral("This statement may not add or take out rows of %1: its rows hold the "
                                              "items' balances, which only the stock writer writes (add an item in "
                                              "the item master; its other columns may be updated here)")
                                   .arg(table));
        return SQLITE_OK;
    }
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return refuseTyped(QStringLiteral("Triggers cannot be made or dropped here: a trigger runs inside the stock "
                                          "writer's statements"));
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
        // Refused at the drop itself, with its own reason. It covers item as a whole too, since
        // dropping the table would take the guarded columns with it.
        if (const QString why = notTypedText(lowered(a3)); !why.isEmpty())
            return refuseTyped(QStringLiteral("This statement may not drop %1: %2").arg(lowered(a3), why));
        return SQLITE_OK;
    case SQLITE_ALTER_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_CREATE_INDEX:
    // For these actions SQLite gives the table's name as the fourth argument; the third is the
    // index or, for ALTER TABLE, the database.
    case SQLITE_CREATE_TEMP_INDEX:
        // An index of one's own on them too: a unique one refuses the
        // writer's next line of a key already in stock.
        if (const QString why = notTypedText(lowered(a4)); !why.isEmpty())
            return refuseTyped(QStringLiteral("This statement may not change %1 or its indexes: %2").arg(lowered(a4), why));
        return SQLITE_OK;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return refuseTyped(QStringLiteral("Another database cannot be attached here"));
    case SQLITE_PRAGMA: {
        const QString name = lowered(a3);
        // The file's own versions are the engine's and the program's.
        if (name == QLatin1String("writable_schema")
            || (a4 && (name == QLatin1String("schema_version") || name == QLatin1String("user_version"))))
            return refuseTyped(QStringLiteral("The pragma %1 cannot be set here").arg(name));
        return SQLITE_OK;
    }
    case SQLITE_FUNCTION: {
        static const QStringList denied{QStringLiteral("load_extension"), QStringLiteral("writefile"),
                                        QStringLiteral("readfile"), QStringLiteral("edit"),
                                        QStringLiteral("fts3_tokenizer")};
        // For a function call the name comes in the fourth argument and the third is null. The
        // list uses lower case because the name is lowered before the comparison.
        if (denied.contains(lowered(a4)))
            return refuseTyped(QStringLiteral("The function %1 cannot be called here").arg(lowered(a4)));
        return SQLITE_OK;
    }
    default:
        return SQLITE_OK;
    }
}

// Makes an SQL identifier: quotes inside it are doubled, so a"b becomes "a""b". Within quotes
// PostgreSQL keeps capitals, so a table or role made with mixed case is still found.
QString quotedName(const QString& name)
{
    QString r = name;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

} // namespace

// A SQLite connection has one authorizer, so this one takes the place of the one guardOpened set,
// and the connection is then for typed statements, not for the program's writers. If it cannot be
// set this throws, so that no caller goes on without it. On PostgreSQL nothing is set here: there
// the role's rights do this work.
void guardTypedWrites(Connection& conn)
{
    t_typedRefusal.clear();
    if (conn.engine() != Engine::Sqlite)
        return;
    sqlite3* h = conn.sqliteHandle();
    if (!h || sqlite3_set_authorizer(h, authorizeTyped, nullptr) != SQLITE_OK)
        throw vb::Error(vb::err::DbFailure, QStringLiteral("The console's connection could not be set up"),
                        QStringLiteral("db::guardTypedWrites"));
}

// Wider than the guarded list by stockbalancereplaced, which has no writers of its own and so is
// unknown to guardedWriters. It is true for item as a whole, though only its balance columns are
// guarded; callers that allow the other columns must ask guardedWriters too.
bool isStockTable(const QString& table)
{
    const QString t = table.trimmed().toLower();
    return guardedTable(t) || t == QLatin1String("stockbalancereplaced");
}

bool isBalanceCheckRecord(const QString& table)
{
    const QString t = table.trimmed().toLower();
    for (const char* r : kCheckRecords)
        if (t == QLatin1String(r))
            return true;
    return false;
}

bool isStoreVersionRecord(const QString& table)
{
    return table.trimmed().toLower() == QLatin1String(kStoreVersionRecord);
}

bool isProgramRecord(const QString& table)
{
    return isBalanceCheckRecord(table) || isStoreVersionRecord(table);
}

QString typedWriteRefusal()
{
    return t_typedRefusal;
}

// Compares what role holds with what it should hold and returns only the statements that close the
// difference; none are run here, and a role already set up gives an empty list. Their order
// matters: a revoke stands before the grants on the same relation and would otherwise take them
// away again.
QStringList typedWriterGrants(Connection& conn, const QString& role)
{
    if (conn.engine() != Engine::Postgres)
        return {};
    const QString r = literal(role), who = quotedName(role);
    // A privilege function given several rights in one text is true when any one of them is held.
    // So rights that must all be there are asked one by one and joined with and, while rights that
    // must not be there are asked in one list.
    QSqlQuery q(conn.database());
    // Each relation of the schema the desks' role may give rights on, with
    // what role holds of it.
    if (!readOnLink(conn, q, QStringLiteral(
                    "select c.relname::text, c.relkind::text, "
                    "has_schema_privilege(%1, c.relnamespace, 'USAGE'), "
                    "case when c.relkind = 'S' then has_sequence_privilege(%1, c.oid, 'USAGE') and "
                    "has_sequence_privilege(%1, c.oid, 'SELECT') and has_sequence_privilege(%1, c.oid, 'UPDATE') "
                    "else has_table_privilege(%1, c.oid, 'SELECT') end, "
                    "c.relkind = 'S' or (has_table_privilege(%1, c.oid, 'INSERT') and "
                    "has_table_privilege(%1, c.oid, 'DELETE')), "
                    "c.relkind = 'S' or has_table_privilege(%1, c.oid, 'UPDATE'), "
                    "c.relkind <> 'S' and has_table_privilege(%1, c.oid, 'TRUNCATE, TRIGGER, REFERENCES'), "
                    "(select string_agg(a.attname::text, ',' order by a.attnum) from pg_attribute a where a.attrelid = "
                    "c.oid and a.attnum > 0 and not a.attisdropped and has_column_privilege(%1, c.oid, a.attnum, "
                    "'UPDATE')), "
                    "(select string_agg(a.attname::text, ',' order by a.attnum) from pg_attribute a where a.attrelid = "
                    "c.oid and a.attnum > 0 and not a.attisdropped), "
                    "c.relkind <> 'S' and has_table_privilege(%1, c.oid, 'INSERT, DELETE'), "
                    "(select string_agg(a.attname::text, ',' order by a.attnum) from pg_attribute a where a.attrelid = "
                    "c.oid and a.attnum > 0 and not a.attisdropped and has_column_privilege(%1, c.oid, a.attnum, "
                    "'INSERT')), "
                    "c.relkind <> 'S' and has_table_privilege(%1, c.oid, 'INSERT'), "
                    "c.relkind <> 'S' and has_table_privilege(%1, c.oid, 'DELETE'), "
                    "c.relkind = 'S' and (has_sequence_privilege(%1, c.oid, 'USAGE') or has_sequence_privilege(%1, "
                    "c.oid, 'UPDATE')), "
                    "c.relkind = 'S' and has_sequence_privilege(%1, c.oid, 'SELECT') "
                    "from pg_class c where c.relnamespace = current_schema()::regnamespace "
                    "and c.relkind in ('r', 'p', 'v', 'm', 'S') and pg_has_role(c.relowner, 'USAGE')")
                    .arg(r)))
        throw vb::Error(vb::err::DbFailure, q.lastError().text(), QStringLiteral("db::typedWriterGrants"));
    QStringList statements;
    bool schemaUsage = true;
    while (q.next()) {
        const QString table = q.value(0).toString(), kind = q.value(1).toString();
        const QString name = quotedName(table);
        // Each row gives the same answer, as all relations are in one schema. Without any row it
        // stays true and no usage is granted.
        schemaUsage = schemaUsage && q.value(2).toBool();
        const bool reads = q.value(3).toBool(), insertsDeletes = q.value(4).toBool(), updates = q.value(5).toBool(),
                   extra = q.value(6).toBool(), insertsOrDeletes = q.value(9).toBool();
        const QStringList updatable = q.value(7).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList columns = q.value(8).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList insertable = q.value(10).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        const bool tableInserts = q.value(11).toBool(), deletes = q.value(12).toBool();
        if (kind == QLatin1String("S")) {
            // The count: read only.
            if (table == QLatin1String(kLedgerWritesCount)) {
                // The right to move the count is taken away by revoking everything, so reading has
                // to be granted again afterwards, even where it was held before.
                const bool moves = q.value(13).toBool();
                if (moves)
                    statements << QStringLiteral("revoke all on sequence %1 from %2").arg(name, who);
                if (moves || !q.value(14).toBool())
                    statements << QStringLiteral("grant select on sequence %1 to %2").arg(name, who);
                continue;
            }
            if (!reads)
                statements << QStringLiteral("grant usage, select, update on sequence %1 to %2").arg(name, who);
            continue;
        }
        // What role may update: the columns no writer guards; a view none
        // (it would write with its owner's rights).
        const bool isTable = kind == QLatin1String("r") || kind == QLatin1String("p");
        // In an item table with code, name and balance, code and name are wanted and balance is
        // not. A table without guarded columns has all its columns wanted; for a program record, a
        // stock table guarded whole, or a view, none are.
        QStringList wanted, unwanted;
        for (const QString& c : columns)
            (isTable && guardedWriters(table, c).isEmpty() && !isProgramRecord(table) ? wanted : unwanted) << c;
        const bool whole = isTable && unwanted.isEmpty();
        bool heldUnwanted = false;
        for (const QString& c : unwanted)
            heldUnwanted = heldUnwanted || updatable.contains(c) || insertable.contains(c);
        // A table guarded by column: a row inserted sets only the unguarded
        // columns (the others take their defaults), and no row is deleted,
        // so that no delete and insert again rewrites a guarded figure.
        const bool byColumn = !whole && !wanted.isEmpty();
        // Start again from nothing where role holds too much. In PostgreSQL a right given on the
        // whole table cannot be narrowed by revoking it for one column: with UPDATE held on all of
        // item, balance stays writable until the table's right is revoked and the allowed columns
        // are granted one by one.
        const bool afresh = extra
                            || (!whole
                                && (updates || heldUnwanted || (byColumn && (tableInserts || deletes))
                                    || (wanted.isEmpty() && insertsOrDeletes)));
        if (afresh)
            statements << QStringLiteral("revoke all on %1 from %2").arg(name, who);
        if (whole) {
            if (afresh || !reads || !insertsDeletes || !updates)
                statements << QStringLiteral("grant select, insert, update, delete on %1 to %2").arg(name, who);
            continue;
        }
        if (afresh || !reads)
            statements << QStringLiteral("grant select on %1 to %2").arg(name, who);
        if (wanted.isEmpty())
            continue;
        // Only missing columns are granted, so a column added later to item appears here alone,
        // while after a revoke the full list is named again.
        QStringList missingInsert, missingUpdate;
        for (const QString& c : wanted) {
            if (afresh || !insertable.contains(c))
                missingInsert << quotedName(c);
            if (afresh || !updatable.contains(c))
                missingUpdate << quotedName(c);
        }
        if (!missingInsert.isEmpty())
            statements << QStringLiteral("grant insert (%1) on %2 to %3")
                              .arg(missingInsert.join(QStringLiteral(", ")), name, who);
        if (!missingUpdate.isEmpty())
            statements << QStringLiteral("grant update (%1) on %2 to %3")
                              .arg(missingUpdate.join(QStringLiteral(", ")), name, who);
    }
    // Placed at the front, as the rights on the relations are of no use to role without usage of
    // their schema.
    if (!schemaUsage)
        statements.prepend(QStringLiteral("grant usage on schema %1 to %2")
                               .arg(quotedName(conn.scalar(QStringLiteral("select current_schema()")).toString()), who));
    return statements;
}

namespace {

// The program's records and the stock tables guarded whole that role may
// write in conn's schema, quoted; empty where it may write none of them.
QStringList heldTypedWrites(Connection& conn, const QString& role)
{
    if (conn.engine() != Engine::Postgres)
        return {};
    QStringList tables;
    // Only what no typed statement may write at all is asked for. item is left out, because role
    // properly holds rights on its unguarded columns; those are settled by typedWriterGrants.
    for (const char* t : kProgramRecords)
        tables << literal(QString::fromLatin1(t));
    for (const Guarded& g : guarded())
        if (g.columns.isEmpty())
            tables << literal(QString::fromLatin1(g.table));
    QSqlQuery q(conn.database());
    if (!readOnLink(conn, q, QStringLiteral(
                        "select c.relname::text from pg_roles r, pg_class c where r.rolname = %1 and c.relnamespace = "
                        "current_schema()::regnamespace and c.relkind in ('r', 'p') and c.relname in (%2) and "
                        "pg_has_role(c.relowner, 'USAGE') and (has_table_privilege(r.oid, c.oid, 'INSERT, UPDATE, "
                        "DELETE, TRUNCATE, TRIGGER, REFERENCES') or has_any_column_privilege(r.oid, c.oid, 'INSERT, "
                        "UPDATE, REFERENCES')) order by 1")
                                  .arg(literal(role), tables.join(QStringLiteral(", ")))))
        return {};
    QStringList held;
    while (q.next())
        held << quotedName(q.value(0).toString());
    return held;
}

// Whether role may move or set the count of the ledger's writes in conn's
// schema (an earlier release gave its console that).
bool movesLedgerWritesCount(Connection& conn, const QString& role)
{
    if (conn.engine() != Engine::Postgres)
        return false;
    // USAGE allows nextval, and UPDATE allows both nextval and setval, so either one lets role
    // change the count. SELECT only reads it and is left alone. A missing role or sequence gives
    // no row, which coalesce turns into false.
    QSqlQuery q(conn.database());
    if (!readOnLink(conn, q, QStringLiteral(
                        "select coalesce((select has_sequence_privilege(r.oid, c.oid, 'USAGE') or "
                        "has_sequence_privilege(r.oid, c.oid, 'UPDATE') from pg_roles r, pg_class c where r.rolname = %1 "
                        "and c.relnamespace = current_schema()::regnamespace and c.relkind = 'S' and c.relname = %2 and "
                        "pg_has_role(c.relowner, 'USAGE')), false)")
                                  .arg(literal(role), literal(QString::fromLatin1(kLedgerWritesCount))))
        || !q.next())
        return false;
    return q.value(0).toBool();
}

} // namespace

bool typedWritesHeld(Connection& conn, const QString& role)
{
    return !heldTypedWrites(conn, role).isEmpty() || movesLedgerWritesCount(conn, role);
}

// Both questions are asked before the first revoke. Revoking a right on a table also takes away
// the same right given on its columns, so one statement covers both ways of holding it. The right
// to select stays.
bool takeBackTypedWrites(Connection& conn, const QString& role)
{
    const QStringList held = heldTypedWrites(conn, role);
    const bool count = movesLedgerWritesCount(conn, role);
    if (!held.isEmpty())
        conn.execute(QStringLiteral("revoke insert, update, delete, truncate, trigger, references on %1 from %2")
                         .arg(held.join(QStringLiteral(", ")), quotedName(role)));
    if (count)
        conn.execute(QStringLiteral("revoke usage, update on sequence %1 from %2")
                         .arg(quotedName(QString::fromLatin1(kLedgerWritesCount)), quotedName(role)));
    return !held.isEmpty() || count;
}

// Returns the first reason why role must not be used for typed statements, or an empty text when
// there is none. It checks the rights in force, whichever way role came by them, and changes
// nothing.
QString typedWriterProblem(Connection& conn, const QString& role)
{
    if (conn.engine() != Engine::Postgres)
        return QString();
    const QString r = literal(role);
    QStringList guardedChecks;
    // Whether role may write any of table, by table or by column.
    const auto writesAny = [&r](const QString& table) {
        return QStringLiteral("coalesce(has_table_privilege(%1, to_regclass(%2), 'INSERT, UPDATE, DELETE, TRUNCATE, "
                              "TRIGGER, REFERENCES') or has_any_column_privilege(%1, to_regclass(%2), 'INSERT, UPDATE, "
                              "REFERENCES'), false)")
            .arg(r, literal(table));
    };
    // Each check gives one true or false, and they are joined with or below. to_regclass gives
    // null for a table that does not exist, and coalesce makes that false, so a store without one
    // of the tables is not reported for it.
    for (const char* t : kProgramRecords)
        guardedChecks << writesAny(QString::fromLatin1(t));
    guardedChecks << QStringLiteral("coalesce(has_sequence_privilege(%1, to_regclass(%2), 'USAGE') or "
                                    "has_sequence_privilege(%1, to_regclass(%2), 'UPDATE'), false)")
                         .arg(r, literal(QString::fromLatin1(kLedgerWritesCount)));
    for (const Guarded& g : guarded()) {
        const QString t = literal(QString::fromLatin1(g.table));
        if (g.columns.isEmpty()) {
            guardedChecks << writesAny(QString::fromLatin1(g.table));
            continue;
        }
        // INSERT and UPDATE are not asked for here, since role has them on the unguarded columns.
        // They are asked for each guarded column next, and has_column_privilege also counts a
        // right held on the whole table, so a grant on all of item is found there.
        guardedChecks << QStringLiteral("coalesce(has_table_privilege(%1, to_regclass(%2), 'DELETE, TRUNCATE, TRIGGER'), "
                                        "false)")
                             .arg(r, t);
        for (const QString& c : g.columns)
            guardedChecks << QStringLiteral("coalesce((select has_column_privilege(%1, a.attrelid, a.attnum, 'INSERT, UPDATE') "
                                            "from pg_attribute a where a.attrelid = to_regclass(%2) and a.attname = %3 "
                                            "and not a.attisdropped), false)")
                                 .arg(r, t, literal(c));
    }
    QSqlQuery q(conn.database());
    const QString sql = QStringLiteral(
                            "select r.rolsuper, pg_has_role(r.oid, session_user, 'MEMBER'), "
                            "exists (select 1 from unnest(current_schemas(false)) s where has_schema_privilege(%1, s, "
                            "'CREATE')), %2 from pg_roles r where r.rolname = %1")
                            .arg(r, guardedChecks.join(QStringLiteral(" or ")));
    if (!readOnLink(conn, q, sql) || !q.next())
        return QStringLiteral("there is no role \"%1\" on the server").arg(role);
    // Tested first because a superuser passes the other privilege tests as well, and the text
    // would then name a consequence instead of the cause.
    if (q.value(0).toBool())
        return QStringLiteral("\"%1\" is a superuser").arg(role);
    if (q.value(1).toBool())
        return QStringLiteral("\"%1\" holds the rights of the desks' role").arg(role);
    // An object made in a schema of the search path can be found in place of another when a
    // statement names it without its schema.
    if (q.value(2).toBool())
        return QStringLiteral("\"%1\" may make objects in a schema of the search path").arg(role);
    if (q.value(3).toBool())
        return QStringLiteral("\"%1\" may write the stock ledger, its balances, the items' balances, the records of "
                              "the balances' check, the count of the ledger's writes or the store's version")
            .arg(role);
    return QString();
}

namespace detail {

// SQLite keeps the address of conn and hands it to authorize at each prepare, so the Connection
// must stay where it is for as long as the handle is open.
void guardOpened(Connection& conn)
{
    if (!statementGuardInstalled() || conn.engine() != Engine::Sqlite)
        return;
    if (sqlite3* h = conn.sqliteHandle())
        sqlite3_set_authorizer(h, authorize, &conn);
}

// Of use only after sql has run, since the check reads the catalog as it stands then. An ALTER
// TABLE that adds balance3 to item leaves a trigger with too few columns, and this makes it again.
// The pattern takes whole words, so create table item_notes does not match; create index on item
// does, and then finds nothing missing.
void guardTablesChanged(Connection& conn, const QString& sql)
{
    if (t_inGuard || conn.engine() != Engine::Postgres || !statementGuardInstalled())
        return;
    static const QRegularExpression touches(QStringLiteral("^\\s*(create|alter)\\b[\\s\\S]*\\b(storebilltr|stockbalance|item)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!touches.match(sql).hasMatch())
        return;
    ensureStatementGuardTriggers(conn);
}

// Looks at the text alone, on either engine, so the two names are refused even within a string
// literal or a comment. A longer name such as vq.writers passes, because the pattern ends at a
// word boundary.
void guardStatement(const QString& sql)
{
    // Every statement passes here: the plain search first.
    if (!sql.contains(QLatin1String("vq."), Qt::CaseInsensitive) || !statementGuardInstalled())
        return;
    static const QRegularExpression names(QStringLiteral("\\bvq\\.(writer|desk)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!names.match(sql).hasMatch())
        return;
    const QString what = kRefusal + QStringLiteral(" a statement may not set the session's writer (only a writer's scope does)");
    report(what);
    throw vb::Error(vb::err::OperationNotAllowed, what, QStringLiteral("db::guardStatement"));
}

// Switches the triggers on for this session, as the trigger function lets sessions without the
// setting write freely. It lasts as long as the session, so it is needed again on each new link.
void guardSession(QSqlQuery& q)
{
    if (statementGuardInstalled())
        q.exec(QStringLiteral("select set_config('vq.desk', 'on', false)"));
}

// Hands over the trigger's name and clears it, so that a later failure is not put down to an
// earlier refusal. Empty when the refused write was not inside a trigger.
QString guardDeniedIn()
{
    return std::exchange(t_deniedIn, QString());
}

// A refusal by the PostgreSQL trigger is known only by its text. It is reported from the marker
// on, so "ERROR:  Statement guard: UPDATE of item ..." loses what stands before the marker.
// Refusals on SQLite are reported by authorize itself.
void guardFailed(const QString& databaseText)
{
    const qsizetype at = databaseText.indexOf(kRefusal);
    if (at >= 0 && statementGuardInstalled())
        report(databaseText.mid(at).trimmed());
}

} // namespace detail

} // namespace db
