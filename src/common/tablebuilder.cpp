/*
 * Builds and runs create and alter statements from column texts of the form "name,definition", so
 * that one list of columns serves several kinds of database. rewriteDefinition turns each
 * definition into the kind's own type words, and createOrAlterTable then creates the table or adds
 * the columns it lacks. A CatalogScope can hold one connection's table and column names,
 * upper-cased, to save look-ups; the builder updates that copy after its own changes. The dialect
 * comes from gDbType while the statements run on the connection passed in, so the two must agree.
 */
#include "common/tablebuilder.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace common {

bool isAccess(const QString& kind)
{
    createUtilityObject();
    return gUtility->isAccess(kind);
}

bool isSqlServer(const QString& kind)
{
    createUtilityObject();
    return gUtility->isSqlServer(kind);
}

bool isOracle(const QString& kind)
{
    createUtilityObject();
    return gUtility->isOracle(kind);
}

bool isMySql(const QString& kind)
{
    // Blanks around the kind and its case do not count: " MySql " is taken as MYSQL.
    return kind.trimmed().toUpper() == QLatin1String("MYSQL");
}

bool isSqlite(const QString& kind)
{
    return kind.trimmed().toUpper() == QLatin1String("SQLITE");
}

bool isPgsql(const QString& kind)
{
    return kind.trimmed().toUpper() == QLatin1String("PGSQL");
}

bool takesServerBranch(const QString& kind)
{
    return isSqlServer(kind) || isSqlite(kind) || isPgsql(kind);
}

// --- type words per database kind --------------------------------------------
// The table builder's dialect: how a column definition written once for all
// kinds is rewritten for each.
namespace dialect_tb {

// Replaces every " word " (one blank each side, any case) by replacement.
void replaceWord(QString& def, const QString& word, const QString& replacement)
{
    // The blank on each side keeps the column's own name out of it: "DATE DATE NULL" becomes "DATE
    // DateTime NULL", since the first word has no blank before it. A type word that ends the text
    // has none after it and stays as it is.
    def.replace(QLatin1Char(' ') + word + QLatin1Char(' '), QLatin1Char(' ') + replacement + QLatin1Char(' '),
                Qt::CaseInsensitive);
}

// " decimal" becomes " Number" and the first bracketed group goes.
QString accessDecimal(const QString& def)
{
    if (!def.contains(QLatin1String(" decimal"), Qt::CaseInsensitive))
        return def;
    QString d = def;
    // For example "amt decimal(12,2) null" turns into "amt Number(12,2) null" here and leaves as
    // "amt Number null". A bracket that is never closed is left in place.
    d.replace(QLatin1String(" decimal"), QLatin1String(" Number"), Qt::CaseInsensitive);
    const qsizetype open = d.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const qsizetype close = d.indexOf(QLatin1Char(')'), open);
        if (close >= 0)
            d.remove(open, close - open + 1);
    }
    return d;
}

// Our engines: the type word after the column name becomes a working type;
// text types come from the connection so that text compares without regard
// to case and trailing blanks.
QString engineDefinition(const QString& def, bool postgres, db::Connection* conn)
{
    // Splits a definition into the name with its blanks, the type word, the bracketed size and the
    // rest. "code varchar(10) not null" gives "code ", "varchar", "10" and " not null". The
    // optional second word lets "double precision" count as one type, and the dot takes in line
    // breaks so that the rest is never cut short.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\s*\S+\s+)([A-Za-z]+(?:\s+precision)?)(\s*\(([^)]*)\))?(.*)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(def);
    if (!m.hasMatch())
        return def;
    // simplified folds the blanks inside a two-word type, so "double   precision" still equals the
    // name tested below.
    const QString word = m.captured(2).toLower().simplified();
    const QString args = m.captured(4).trimmed();
    // Only the first number counts as the size. With no brackets, or a word in them, toInt gives
    // 0, which asks for text without a set length.
    const int size = args.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    auto text = [&](int n) {
        return conn ? conn->textColumnType(n)
                    : (n > 0 ? QStringLiteral("VARCHAR(%1)").arg(n) : QStringLiteral("TEXT"));
    };
    QString type;
    if (word == QLatin1String("char") || word == QLatin1String("varchar") || word == QLatin1String("nchar")
        || word == QLatin1String("nvarchar") || word == QLatin1String("varchar2"))
        type = text(size);
    else if (word == QLatin1String("memo") || word == QLatin1String("text") || word == QLatin1String("ntext")
             || word == QLatin1String("clob") || word == QLatin1String("longtext"))
        type = text(0);
    else if (word == QLatin1String("date") || word == QLatin1String("datetime") || word == QLatin1String("timestamp")
             || word == QLatin1String("smalldatetime"))
        type = postgres ? QStringLiteral("timestamp") : QStringLiteral("DATETIME");
    else if (word == QLatin1String("float") || word == QLatin1String("double") || word == QLatin1String("real")
             || word == QLatin1String("single") || word == QLatin1String("double precision"))
        type = postgres ? QStringLiteral("double precision") : QStringLiteral("FLOAT");
    else if (word == QLatin1String("integer") || word == QLatin1String("int") || word == QLatin1String("long"))
        type = QStringLiteral("INTEGER");
    else if (word == QLatin1String("smallint") || word == QLatin1String("tinyint") || word == QLatin1String("byte")
             || word == QLatin1String("bit") || word == QLatin1String("yesno"))
        type = postgres ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
    else if (word == QLatin1String("bigint"))
        type = postgres ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
    else if (word == QLatin1String("decimal") || word == QLatin1String("numeric") || word == QLatin1String("number"))
        type = args.isEmpty() ? QStringLiteral("NUMERIC") : QStringLiteral("NUMERIC(%1)").arg(args);
    else if (word == QLatin1String("money") || word == QLatin1String("currency"))
        type = QStringLiteral("NUMERIC(19,4)");
    else if (word == QLatin1String("blob") || word == QLatin1String("image") || word == QLatin1String("longbinary")
             || word == QLatin1String("binary") || word == QLatin1String("varbinary"))
        type = postgres ? QStringLiteral("bytea") : QStringLiteral("BLOB");
    else
        return def;
    // The bracketed size as written is not carried over: "qty float(8) null" becomes "qty FLOAT
    // null" on SQLite. A type that needs its size has already put it in, as NUMERIC(12,2) does.
    return m.captured(1) + type + m.captured(5);
}

// The statements that add the missing definitions of an existing table.
QStringList alterStatements(const QString& table, const QStringList& defs, const QString& kind, bool asAccess)
{
    if (defs.isEmpty())
        return {};
    // One "add" heads the whole list here: " alter table t add a INTEGER,b TEXT".
    if (asAccess || isAccess(kind) || isSqlServer(kind))
        return {QStringLiteral(" alter table ") + table + QStringLiteral(" add ") + defs.join(QLatin1Char(','))};
    if (isSqlite(kind)) {
        // SQLite adds one column per statement.
        QStringList out;
        for (const QString& d : defs)
            out << QStringLiteral(" alter table ") + table + QStringLiteral(" add ") + d;
        return out;
    }
    // PostgreSQL wants the word before each column, so the separator carries it: "add a INTEGER,
    // add b smallint".
    if (isPgsql(kind))
        return {QStringLiteral(" alter table ") + table + QStringLiteral(" add ") + defs.join(QStringLiteral(", add "))};
    return {};   // MySQL: the collected definitions are not used
}

} // namespace dialect_tb

QString rewriteDefinition(const QString& definition, const QString& kind, bool asAccess, db::Connection* conn)
{
    using namespace dialect_tb;
    // asAccess is tested first and so overrules the kind, whatever database is in use.
    if (asAccess || isAccess(kind))
        return accessDecimal(definition);
    // These two kinds get a full parse of the type; the kinds below only have single words swapped
    // and keep any type word not named there.
    if (isSqlite(kind) || isPgsql(kind))
        return engineDefinition(definition, isPgsql(kind), conn);
    QString d = definition;
    if (isSqlServer(kind)) {
        // The whole definition is upper-cased, not just the type word, as in the Oracle and MySQL
        // branches.
        d = d.toUpper();
        replaceWord(d, QStringLiteral("MEMO"), QStringLiteral("TEXT"));
        replaceWord(d, QStringLiteral("BLOB"), QStringLiteral("IMAGE"));
        replaceWord(d, QStringLiteral("DATE"), QStringLiteral("DateTime"));
    } else if (isOracle(kind)) {
        d = d.toUpper();
        replaceWord(d, QStringLiteral("MEMO"), QStringLiteral("CLOB"));
        replaceWord(d, QStringLiteral("DATETIME"), QStringLiteral("Date"));
    } else if (isMySql(kind)) {
        d = d.toUpper();
        replaceWord(d, QStringLiteral("MEMO"), QStringLiteral("TEXT"));
        replaceWord(d, QStringLiteral("DATE"), QStringLiteral("DateTime"));
        replaceWord(d, QStringLiteral("IMAGE"), QStringLiteral("BLOB"));
    }
    return d;
}

namespace {

QString colTextName(const QString& colText)
{
    return colText.section(QLatin1Char(','), 0, 0);
}

QString colTextDefinition(const QString& colText)
{
    // Only the first comma divides: "amt,amt decimal(12,2)" gives "amt decimal(12,2)" with the
    // comma of its size intact. A text without a comma has no definition.
    const qsizetype comma = colText.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : colText.mid(comma + 1);
}

} // namespace

// Gives each text width once, in the order first met: columns of varchar(10), char(40), memo and
// nvarchar(10) give 10 and 40. The memo becomes TEXT, which the pattern does not match, so it adds
// nothing.
QList<int> textWidthsOf(const QStringList& columns)
{
    // The definitions as they read with no connection: a text column of
    // n characters says VARCHAR(n) there.
    static const QRegularExpression width(QStringLiteral(R"(^\s*\S+\s+VARCHAR\((\d+)\))"));
    QList<int> sizes;
    for (const QString& colText : columns) {
        const QRegularExpressionMatch m = width.match(dialect_tb::engineDefinition(colTextDefinition(colText), true, nullptr));
        const int size = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (size > 0 && !sizes.contains(size))
            sizes << size;
    }
    return sizes;
}

namespace {

// Points to the one scope in force and does not own it; the scope sets it when built and clears it
// when it ends.
CatalogScope* g_catalog = nullptr;

// The catalog copy for this connection, when a scope holds one.
CatalogScope* catalogFor(db::Connection& c)
{
    // Compared by address, so a second connection, even to the same database, does not use the
    // copy.
    return g_catalog && &g_catalog->connection() == &c ? g_catalog : nullptr;
}

// Every table of the current schema with its columns, in one query; false
// when the engine has no such query.
bool readCatalog(db::Connection& c, QHash<QString, QStringList>& out)
{
    QString sql;
    // The left join keeps a table for which no columns are listed. The underscore is escaped
    // because LIKE would otherwise take it for any character and also leave out a table named
    // sqlitex.
    if (c.engine() == db::Engine::Sqlite)
        sql = QStringLiteral("SELECT m.name, p.name FROM sqlite_master m LEFT JOIN pragma_table_info(m.name) p "
                             "WHERE m.type IN ('table','view') AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    else if (c.engine() == db::Engine::Postgres)
        sql = QStringLiteral("SELECT c.relname, a.attname FROM pg_class c "
                             "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                             "WHERE c.relkind IN ('r','p','v','m','f') AND pg_table_is_visible(c.oid) AND ")
              + QLatin1String(db::kPgOwnRelation);
    else
        return false;
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return false;
    while (q.next()) {
        // Indexing makes the table's entry before the column is looked at, so a table whose only
        // row has a null column is still known, with an empty list.
        QStringList& cols = out[q.value(0).toString().toUpper()];
        if (!q.value(1).isNull())
            cols << q.value(1).toString().toUpper();
    }
    return true;
}

} // namespace

CatalogScope::CatalogScope(db::Connection& conn) : m_conn(conn)
{
    // With a scope already in force, or a catalog that cannot be read, this one stays inactive and
    // the builder asks the database as it would without it. Only one scope is in force at a time,
    // and an inner one does not replace the outer.
    if (g_catalog || !readCatalog(conn, m_tables))
        return;
    m_active = true;
    g_catalog = this;
}

CatalogScope::~CatalogScope()
{
    // An inactive scope must leave the pointer alone, or the end of an inner scope would switch
    // off the outer one.
    if (m_active)
        g_catalog = nullptr;
}

QString createTableStatement(const QStringList& columns, const QString& table, const QString& kind, bool asAccess,
                             bool temporary, db::Connection* conn)
{
    QStringList defs;
    for (const QString& colText : columns)
        defs << rewriteDefinition(colTextDefinition(colText), kind, asAccess, conn);
    // Only Oracle heeds temporary here, keeping the rows past a commit until the session ends; for
    // the other kinds the flag changes nothing and an ordinary table is described.
    if (temporary && isOracle(kind))
        return QStringLiteral(" create global temporary table ") + table + QStringLiteral(" (")
               + defs.join(QLatin1Char(',')) + QStringLiteral(" ) on commit preserve rows ");
    return QStringLiteral(" create table ") + table + QStringLiteral(" (") + defs.join(QLatin1Char(','))
           + QStringLiteral(" )");
}

void createSessionTable(const QStringList& columns, const QString& table, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    // The name is joined into the statement as text and cannot be a bound value, so it is checked
    // first.
    checkIdentifier(table);
    QStringList defs;
    for (const QString& colText : columns)
        defs << rewriteDefinition(colTextDefinition(colText), gDbType, false, &c);
    // A second call in the same session finds the table and leaves it as it is, rows and columns
    // alike; new columns in the list are not added. Errors go to the caller, unlike in
    // createOrAlterTable.
    c.execute(QStringLiteral("create temporary table if not exists ") + table + QStringLiteral(" (")
              + defs.join(QLatin1Char(',')) + QStringLiteral(" )"));
}

void createOrAlterTable(const QStringList& columns, const QString& table, db::Connection* conn, bool asAccess,
                        bool temporary)
{
    const QString kind = gDbType;
    // Kept outside the try so that the notice and the log can show the last statement attempted.
    QString statement;
    try {
        db::Connection& c = connectionOr(conn);
        checkIdentifier(table);
        // A failure here is reported, not raised: inside a transaction whose
        // statements run without savepoints it must not leave the caller's
        // transaction aborted, so the builder's statements get one.
        db::FailureFence fence(c);
        CatalogScope* catalog = catalogFor(c);
        const QString key = table.trimmed().toUpper();
        const bool known = catalog && catalog->tables().contains(key);
        // A table found in the copy needs no look-up. One missing from it is still asked of the
        // database, since it may have been made by other means after the copy was read.
        if (!known && !c.tableExists(table.trimmed())) {
            statement = createTableStatement(columns, table, kind, asAccess, temporary, &c);
            c.execute(statement);
            fence.commit();
            // Entered only after the create has worked, so that a later call within the scope
            // compares columns with this list instead of probing the table.
            if (catalog) {
                QStringList names;
                for (const QString& colText : columns)
                    names << colTextName(colText).toUpper();
                catalog->tables().insert(key, names);
            }
            return;
        }
        // Each name stands between back quotes so that only whole names match: with BILLNO
        // present, a search for `NO` finds nothing and the column NO is added.
        QString existing;
        if (known) {
            for (const QString& name : catalog->tables().value(key))
                existing += QLatin1Char('`') + name + QLatin1Char('`');
        } else {
            // The condition is never true, so no rows come back, but the result still describes
            // every column.
            db::Recordset probe = c.openRecordset(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=2 "));
            QStringList names;
            for (int i = 0; i < probe.fieldCount(); ++i) {
                names << probe.fieldInfo(i).name.toUpper();
                existing += QLatin1Char('`') + names.last() + QLatin1Char('`');
            }
            if (catalog)
                catalog->tables().insert(key, names);
        }
        // Only the missing columns are rewritten: on PostgreSQL a text type
        // costs a catalog look-up.
        QStringList missing;
        QStringList missingNames;
        for (const QString& colText : columns) {
            if (existing.contains(QLatin1Char('`') + colTextName(colText).toUpper() + QLatin1Char('`'), Qt::CaseInsensitive))
                continue;
            const QString def = rewriteDefinition(colTextDefinition(colText), kind, asAccess, &c);
            // Oracle's columns are added one statement at a time, and each is noted in the copy
            // once it has run. That is why alterStatements has no branch for Oracle.
            if (isOracle(kind)) {
                statement = QStringLiteral(" alter table ") + table + QStringLiteral(" add ") + def;
                executeSql(statement, &c, false);
                if (catalog)
                    catalog->tables()[key] << colTextName(colText).toUpper();
                continue;
            }
            missing << def;
            missingNames << colTextName(colText).toUpper();
        }
        if (isOracle(kind)) {
            fence.commit();
            return;
        }
        // Empty when no column is missing, and also for MySQL; then nothing runs and only the
        // fence is closed.
        const QStringList alters = dialect_tb::alterStatements(table, missing, kind, asAccess);
        // One statement stands or falls by itself, so only SQLite, with two or more missing
        // columns, reaches the transaction below.
        if (alters.size() == 1) {
            statement = alters.first();
            executeSql(statement, &c, false);
        } else if (alters.size() > 1) {
            // Several statements for one table: all of them or none.
            db::Transaction tx(c);
            for (const QString& s : alters) {
                statement = s;
                executeSql(statement, &c, false);
            }
            tx.commit();
        }
        fence.commit();
        // The names go in only when statements were run; for MySQL the copy would otherwise claim
        // columns that were never added.
        if (catalog && !alters.isEmpty())
            catalog->tables()[key] << missingNames;
    } catch (const vb::Error& e) {
        // A lock waited for past its short try fails the start's whole
        // transaction, which tries again; carrying on would leave the table
        // without its columns.
        if (e.description().contains(QLatin1String("(55P03)")))
            throw;
        // Other failures end here, so the caller gets no exception and cannot take a normal return
        // as proof that the columns exist. The fence belonged to the try block and has already
        // ended uncommitted, so the log is written after it.
        setPendingError(e);
        ui::notice(QStringLiteral("Unable to change   ") + e.description() + QLatin1Char('\n') + statement, ui::NoticeKind::Error);
        writeErrorLog(nullptr, 1, QStringLiteral("INSIDE TAB CREATTION ") + statement, true);
    }
}

} // namespace common
