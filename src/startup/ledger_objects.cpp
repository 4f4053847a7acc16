#include "startup/ledger_objects.h"
#include "startup/ledger_objects_internal.h"

#include "startup/keys_triggers.h"
#include "startup/short_locks.h"
#include "startup/sql_reading.h"

#include "common/errorlog.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/VbError.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <QSet>

#include <algorithm>
#include <optional>

namespace first::ledger_detail {

bool pg(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres;
}

// The tables every trigger and rule of which is the program's: the ledger
// and its balances. Item's triggers of anyone's own are kept while they
// write none of its balances.
QStringList ledgerOnlyTables()
{
    return {QStringLiteral("storebilltr"), QStringLiteral("stockbalance"), QStringLiteral("stockbalancereplaced")};
}

QString listed(const QStringList& names)
{
    QStringList quoted;
    for (const QString& t : names)
        quoted << QLatin1Char('\'') + t + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

QString tableList()
{
    return listed(ledgerTables());
}

QString quoteName(QString name)
{
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString simplifiedLower(const QString& s)
{
    return s.simplified().toLower();
}

// The text between two marks (empty when either is missing).
QString between(const QString& text, const QString& from, const QString& to)
{
    const qsizetype a = text.indexOf(from);
    const qsizetype b = a < 0 ? -1 : text.indexOf(to, a + from.size());
    return b < 0 ? QString() : text.mid(a + from.size(), b - a - from.size());
}

// --- What writes the stock tables ---------------------------------------------

const QRegularExpression& balanceColumnWord()
{
    static const QRegularExpression re(QStringLiteral("\\b(balance|balance2|balance3|tmpbal|tmpbal2|tmpbal3)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QStringList balanceColumns()
{
    return {QStringLiteral("balance"), QStringLiteral("balance2"), QStringLiteral("balance3"),
            QStringLiteral("tmpbal"),  QStringLiteral("tmpbal2"),  QStringLiteral("tmpbal3")};
}

sqlread::Reading reading(const QString& text, sqlread::Dialect d)
{
    return sqlread::read(text, d, balanceColumns());
}

// What statements write, read as the engine reads them: the ledger or its
// balances, an item's balance column, or a view that writes them.
bool writesStock(const sqlread::Reading& r, const QSet<QString>& writerViews)
{
    for (const QString& t : ledgerOnlyTables())
        if (r.written.contains(t))
            return true;
    if (r.writtenOverColumns.contains(QStringLiteral("item")))
        return true;
    for (const QString& w : r.written)
        if (writerViews.contains(w))
            return true;
    return false;
}

namespace {

ForeignLedgerObjects gLast;
const OwnTrigger kSqliteOwn[] = {
    {"storebilltr", "stockbalance_linein", nullptr},     {"storebilltr", "stockbalance_lineout", nullptr},
    {"storebilltr", "stockbalance_linechange", nullptr}, {"storebilltr", "stockbalance_replacing", nullptr},
    {"storebilltr", "stockbalance_replaced", nullptr},   {"storebilltr", "stockbalance_rekeying", nullptr},
    {"storebilltr", "stockbalance_rekeyed", nullptr},    {"storebilltr", "stockbalance_replacedout", nullptr},
    {"stockbalance", "stockbalancecheck_rowin", nullptr}, {"stockbalance", "stockbalancecheck_rowout", nullptr},
    {"stockbalance", "stockbalancecheck_rowchange", nullptr},
};
// SQLite's constraints of a balances' table made with it (a CHECK, a
// foreign key, a key of its own): the program makes none. Its name or
// kind for each, in the order of its statement.
QStringList sqliteOwnConstraints(const QString& sql)
{
    QStringList out;
    static const QRegularExpression parts(
        QStringLiteral("\\b(constraint\\s+(\"[^\"]+\"|`[^`]+`|\\[[^\\]]+\\]|\\w+)|check|references|unique|primary\\s+key|"
                       "foreign\\s+key)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // None unless its statement, read without literals and comments, has one.
    {
        const sqlread::Reading r = reading(sql, sqlread::Dialect::Sqlite);
        if (!r.names.contains(QStringLiteral("check")) && !r.names.contains(QStringLiteral("references"))
            && !r.names.contains(QStringLiteral("unique")) && !r.names.contains(QStringLiteral("primary"))
            && !r.names.contains(QStringLiteral("constraint")))
            return out;
    }
    QString pending;   // a CONSTRAINT's name, for the kind that follows it
    for (auto it = parts.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString w = m.captured(1).toLower();
        if (w.startsWith(QLatin1String("constraint"))) {
            pending = m.captured(2);
            continue;
        }
        out << (pending.isEmpty() ? w.simplified() : QStringLiteral("constraint ") + pending);
        pending.clear();
    }
    if (!pending.isEmpty())
        out << QStringLiteral("constraint ") + pending;
    out.removeDuplicates();
    return out;
}

QList<Found> findSqlite(db::Connection& c)
{
    QList<Found> out;
    QSet<QString> own;
    for (const OwnTrigger& t : kSqliteOwn)
        own << QStringLiteral("%1|%2").arg(QLatin1String(t.table), QLatin1String(t.name));
    const QStringList ledgerOnly = ledgerOnlyTables();
    struct Trigger {
        QString name, table;
        sqlread::Reading reading;
    };
    QList<Trigger> triggers;
    QSet<QString> views;
    {
        db::Cursor rs(c, QStringLiteral("select name, tbl_name, coalesce(sql, ''), type from sqlite_master where type in "
                                        "('trigger', 'view') order by tbl_name, name"));
        while (rs.next()) {
            if (rs.value(3).toString() == QLatin1String("view"))
                views << rs.value(0).toString().toLower();
            else
                triggers << Trigger{rs.value(0).toString(), rs.value(1).toString(),
                                    reading(rs.value(2).toString(), sqlread::Dialect::Sqlite)};
        }
    }
    // Views whose INSTEAD OF triggers write the stock tables, at any depth:
    // a write through one writes them.
    QSet<QString> writerViews;
    const auto writes = [&](const Trigger& t) {
        const bool onItem = t.table.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0;
        // A trigger before an item's row is written that skips the row.
        return writesStock(t.reading, writerViews) || (onItem && t.reading.skipsRow);
    };
    for (bool more = true; more;) {
        more = false;
        for (const Trigger& t : triggers)
            if (views.contains(t.table.toLower()) && !writerViews.contains(t.table.toLower()) && writes(t)) {
                writerViews << t.table.toLower();
                more = true;
            }
    }
    for (const Trigger& t : triggers) {
        if (own.contains(QStringLiteral("%1|%2").arg(t.table.toLower(), t.name.toLower())))
            continue;
        if (!ledgerOnly.contains(t.table.toLower()) && !writes(t))
            continue;
        Found f;
        f.named = QStringLiteral("trigger %1 on %2").arg(t.name, t.table);
        f.statements << QStringLiteral("drop trigger %1").arg(quoteName(t.name));
        out << f;
    }
    // The balances' tables hold nothing but what the lines sum to: one
    // made with a constraint of anyone's own is made anew as the program
    // makes it (and summed afresh).
    QSet<QString> remade;
    {
        db::Cursor rs(c, QStringLiteral("select name, coalesce(sql, '') from sqlite_master where type = 'table' and "
                                        "lower(name) in ('stockbalance', 'stockbalancereplaced') order by name"));
        while (rs.next()) {
            const QString table = rs.value(0).toString();
            const QStringList constraints = sqliteOwnConstraints(rs.value(1).toString());
            if (constraints.isEmpty())
                continue;
            Found f;
            QStringList named;
            for (const QString& k : constraints)
                named << QStringLiteral("%1 on %2").arg(k, table);
            f.named = named.join(QStringLiteral(", "));
            f.statements << QStringLiteral("drop table %1").arg(quoteName(table));
            f.remakeBalances = true;
            remade << table.toLower();
            out << f;
        }
    }
    db::Cursor keys(c, QStringLiteral("select t.name, l.name, l.origin, coalesce(m.sql, ''), (select group_concat(name) "
                                      "from pragma_index_info(l.name)) from sqlite_master t join "
                                      "pragma_index_list(t.name) l left join sqlite_master m on m.type = 'index' and "
                                      "m.name = l.name where t.type = 'table' and lower(t.name) in (%1) and l.\"unique\" = 1 "
                                      "order by t.name, l.name")
                           .arg(tableList()));
    while (keys.next()) {
        const QString table = keys.value(0).toString(), index = keys.value(1).toString();
        if (remade.contains(table.toLower()))
            continue;   // go with their table
        if (table.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0
            && !balanceColumnWord().match(keys.value(3).toString() + QLatin1Char(' ') + keys.value(4).toString()).hasMatch())
            continue;
        Found f;
        f.ledgerKey = table.compare(QLatin1String("storebilltr"), Qt::CaseInsensitive) == 0;
        f.named = QStringLiteral("unique index %1 on %2").arg(index, table);
        if (keys.value(2).toString() != QLatin1String("c")) {
            // Made with the table (a UNIQUE or PRIMARY KEY of its own): it
            // goes only with the table made anew.
            f.named = QStringLiteral("unique key %1 on %2").arg(index, table);
        } else if (index.compare(QLatin1String("StockBalance_Key"), Qt::CaseInsensitive) == 0) {
            if (simplifiedLower(keys.value(3).toString()) == simplifiedLower(QString::fromLatin1(kOwnKey)))
                continue;
            f.statements << QStringLiteral("drop index %1").arg(quoteName(index)) << QString::fromLatin1(kOwnKey);
        } else {
            f.statements << QStringLiteral("drop index %1").arg(quoteName(index));
        }
        out << f;
    }
    return out;
}

QList<Found> find(db::Connection& c)
{
    if (pg(c))
        return findPg(c);
    if (c.engine() == db::Engine::Sqlite)
        return findSqlite(c);
    return {};
}

// --- The program's own objects as it makes them --------------------------------

// A trigger's definition as the server gives it, without the schema
// before its table and function, in lower case.
QString pgTriggerDefSql(const QString& schema)
{
    return QStringLiteral("lower(regexp_replace(replace(replace(pg_get_triggerdef(t.oid), concat(' ON ', %1::text, '.'), "
                          "' ON '), concat(' FUNCTION ', %1::text, '.'), ' FUNCTION '), '\\s+', ' ', 'g'))")
        .arg(QStringLiteral("'") + QString(schema).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'"));
}

struct OwnFunction {
    QString name;     // lower case
    QString text;     // its body as the server keeps it
    QString config;   // its settings, '|'-joined
    QString make;     // the statement that makes it
    bool balance = false;
    QString earlier;  // its body as the releases before made it
};

QList<Found> changedOwnPg(db::Connection& c)
{
    QList<Found> out;
    const std::optional<Store> store = pgStore(c);
    if (!store)
        return out;
    // The triggers: table|name -> definition as the program makes it.
    QHash<QString, QString> triggers;
    QSet<QString> balanceTriggers;
    QList<OwnFunction> functions;
    if (c.tableExists(QString::fromLatin1(posting::kStockBalanceTable))) {
        QHash<QString, QString> earlier;
        for (const QString& sql : posting::earlierStockBalanceTriggerSql(c))
            if (sql.startsWith(QLatin1String("create or replace function ")))
                earlier.insert(between(sql, QStringLiteral("function "), QStringLiteral("(")).toLower(),
                               between(sql, QStringLiteral("$vq$"), QStringLiteral("$vq$")));
        for (const QString& sql : posting::stockBalanceTriggerSql(c)) {
            if (sql.startsWith(QLatin1String("create trigger "))) {
                const QString key = QStringLiteral("storebilltr|") + sql.section(QLatin1Char(' '), 2, 2).toLower();
                triggers.insert(key, simplifiedLower(sql));
                balanceTriggers << key;
            } else if (sql.startsWith(QLatin1String("create or replace function "))) {
                const QString name = between(sql, QStringLiteral("function "), QStringLiteral("(")).toLower();
                functions << OwnFunction{name, between(sql, QStringLiteral("$vq$"), QStringLiteral("$vq$")),
                                         QStringLiteral("search_path=")
                                             + between(sql, QStringLiteral("search_path = "), QStringLiteral(" as $vq$")),
                                         sql, true, earlier.value(name)};
            }
        }
    }
    // The line guards, where the indexing command made them.
    for (const GuardStatement& g : storeBillLineGuards(QStringLiteral("PGSQL"))) {
        if (g.create.startsWith(QLatin1String("create trigger ")))
            triggers.insert(QStringLiteral("storebilltr|") + g.create.section(QLatin1Char(' '), 2, 2).toLower(),
                            simplifiedLower(g.create));
        else if (g.create.startsWith(QLatin1String("create or replace function ")))
            functions << OwnFunction{between(g.create, QStringLiteral("function "), QStringLiteral("(")).toLower(),
                                     between(g.create, QStringLiteral("$$"), QStringLiteral("$$")), QString(), g.create,
                                     false, QString()};
    }
    const bool guarded = db::statementGuardInstalled();
    if (guarded) {
        // Made again by the guard itself with its triggers (a statement of
        // the program's may not name the session's writer).
        const QString sql = db::statementGuardFunctionSql();
        functions << OwnFunction{QStringLiteral("vq_statement_guard"), between(sql, QStringLiteral("$g$"), QStringLiteral("$g$")),
                                 QString(), QStringLiteral("drop function vq_statement_guard() cascade"), false, QString()};
    }
    QStringList names;
    for (const OwnFunction& f : functions)
        names << f.name;
    bool balanceChanged = false, balanceNewer = true;
    QStringList balanceNamed;
    {
        db::Cursor rs(c, QStringLiteral("select c.relname::text, t.tgname::text, t.tgenabled::text, %1, "
                                        "p.pronamespace = c.relnamespace, (select string_agg(a.attname::text, ', ' order by "
                                        "a.attnum) from pg_attribute a where a.attrelid = c.oid and not a.attisdropped and "
                                        "a.attname::text in ('balance', 'balance2', 'balance3', 'tmpbal', 'tmpbal2', "
                                        "'tmpbal3')) from pg_trigger t join pg_class c on c.oid = t.tgrelid join pg_proc p "
                                        "on p.oid = t.tgfoid where not t.tgisinternal and c.relnamespace = %2 and "
                                        "c.relname in ('storebilltr', 'stockbalance', 'item') and t.tgname in "
                                        "('stockbalance_linein', 'stockbalance_lineout', 'stockbalance_linechange', "
                                        "'stockbalance_truncate', 'storebilltr_delete', 'storebilltr_update', "
                                        "'vq_statement_guard') order by 1, 2")
                             .arg(pgTriggerDefSql(store->schema), store->namespaceOid));
        while (rs.next()) {
            const QString table = rs.value(0).toString(), name = rs.value(1).toString();
            const QString key = table + QLatin1Char('|') + name;
            QString wanted = triggers.value(key);
            if (name == QLatin1String("vq_statement_guard")) {
                if (!guarded)
                    continue;
                // As the guard makes it: the writers its table admits, on
                // the item's guarded columns the table has.
                QStringList writers;
                // A test's own writer is left out of both sides: the program
                // and a test executable make the same trigger otherwise.
                for (const QString& w : db::guardedWriters(table, table == QLatin1String("item")
                                                                      ? QStringLiteral("balance")
                                                                      : QString()))
                    if (w != QLatin1String(db::kFixtureWriter))
                        writers << QStringLiteral("'%1'").arg(w);
                const QString events = table == QLatin1String("item")
                                           ? QStringLiteral("before update of ") + rs.value(5).toString()
                                           : QStringLiteral("before insert or delete or update or truncate");
                wanted = simplifiedLower(QStringLiteral("create trigger vq_statement_guard %1 on %2 for each statement "
                                                        "execute function vq_statement_guard(%3)")
                                             .arg(events, table, writers.join(QStringLiteral(", "))));
            }
            if (wanted.isEmpty())
                continue;   // of an engine or a release the program does not compare here
            QString def = rs.value(3).toString();
            if (name == QLatin1String("vq_statement_guard"))
                def.replace(QStringLiteral(", '%1'").arg(QString::fromLatin1(db::kFixtureWriter).toLower()), QString());
            if (rs.value(2).toString() == QLatin1String("O") && rs.value(4).toBool() && def == wanted)
                continue;
            const QString named = QStringLiteral("trigger %1 on %2").arg(name, table);
            if (balanceTriggers.contains(key)) {
                balanceChanged = true;
                balanceNewer = false;
                balanceNamed << named;
                continue;
            }
            Found f;
            f.named = named;
            if (name == QLatin1String("vq_statement_guard")) {
                f.guardTrigger = true;
                f.statements << QStringLiteral("drop trigger vq_statement_guard on %1").arg(table);
            } else {
                for (const GuardStatement& g : storeBillLineGuards(QStringLiteral("PGSQL")))
                    if (g.create.section(QLatin1Char(' '), 2, 2).toLower() == name)
                        f.statements << g.drop << g.create;
            }
            out << f;
        }
    }
    db::Cursor fn(c, QStringLiteral("select p.proname::text, coalesce(p.prosrc, ''), coalesce(array_to_string(p.proconfig, "
                                    "'|'), ''), l.lanname::text, p.prosecdef, p.prorettype = 'trigger'::regtype from pg_proc "
                                    "p join pg_language l on l.oid = p.prolang where p.pronamespace = %1 and p.pronargs = 0 "
                                    "and p.proname in (%2) order by 1")
                         .arg(store->namespaceOid, listed(names)));
    while (fn.next()) {
        const QString name = fn.value(0).toString();
        for (const OwnFunction& f : functions) {
            if (f.name != name)
                continue;
            const bool asMade = fn.value(2).toString() == f.config && fn.value(3).toString() == QLatin1String("plpgsql")
                                && !fn.value(4).toBool() && fn.value(5).toBool();
            if (asMade && fn.value(1).toString() == f.text)
                break;
            const QString named = QStringLiteral("function %1").arg(name);
            if (f.balance) {
                balanceChanged = true;
                // As the releases before made it: made anew without a word.
                balanceNewer = balanceNewer && asMade && !f.earlier.isEmpty() && fn.value(1).toString() == f.earlier;
                balanceNamed << named;
            } else {
                Found g;
                g.named = named;
                g.statements << f.make;
                g.guardTrigger = name == QLatin1String("vq_statement_guard");
                out << g;
            }
            break;
        }
    }
    if (balanceChanged) {
        Found f;
        f.named = balanceNamed.join(QStringLiteral(", "));
        f.balanceTrigger = true;
        f.earlierRelease = balanceNewer;
        out.prepend(f);
    }
    return out;
}

QList<Found> changedOwnSqlite(db::Connection& c)
{
    QStringList named;
    if (!c.tableExists(QString::fromLatin1(posting::kStockBalanceTable)))
        return {};
    for (const QString& sql : posting::stockBalanceTriggerSql(c)) {
        if (!sql.startsWith(QLatin1String("create trigger ")))
            continue;
        const QString name = sql.section(QLatin1Char(' '), 2, 2);
        const QVariant kept =
            c.scalar(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = ? collate nocase"), {name});
        // A missing one is made again by the balances' own set-up.
        if (!kept.isNull() && simplifiedLower(kept.toString()) != simplifiedLower(sql))
            named << QStringLiteral("trigger %1 on %2").arg(name, between(sql, QStringLiteral(" on "), QStringLiteral(" ")));
    }
    if (named.isEmpty())
        return {};
    Found f;
    f.named = named.join(QStringLiteral(", "));
    f.balanceTrigger = true;
    return {f};
}
// Why an object could not be taken away or put back, in the program's words.
QString keptReason(db::Connection& c, const vb::Error& e)
{
    static const QRegularExpression owner(QStringLiteral("must be owner of \\w+ (\\S+)"));
    if (const QRegularExpressionMatch m = owner.match(e.description()); m.hasMatch())
        return QStringLiteral("VQ Store's role does not own %1").arg(m.captured(1));
    if (pg(c)) {
        try {
            // The site's event triggers whose function the failure ran in.
            QStringList names;
            db::Cursor rs(c, QStringLiteral("select e.evtname::text, p.proname::text from pg_event_trigger e join pg_proc p "
                                            "on p.oid = e.evtfoid where e.evtenabled <> 'D' and e.evtname not in "
                                            "('vq_ledger_ddl_guard', 'vq_schema_changes', 'vq_schema_drops') order by 1"));
            while (rs.next())
                if (e.description().contains(QStringLiteral("function %1(").arg(rs.value(1).toString()), Qt::CaseInsensitive)
                    || e.description().contains(QStringLiteral(".%1(").arg(rs.value(1).toString()), Qt::CaseInsensitive))
                    names << rs.value(0).toString();
            const QString triggers = names.join(QStringLiteral(", "));
            if (!triggers.isEmpty())
                return QStringLiteral("refused by the site's event trigger %1, which only its owner or a superuser may drop")
                    .arg(triggers);
        } catch (const vb::Error&) {
        }
    }
    return QStringLiteral("refused by the server; its words are in the error log");
}

// Runs what puts one object back or takes it away, in a transaction of its
// own: a drop waits for the saves on its table only, holding no other
// table's lock that a save could wait for.
bool applyOnce(db::Connection& conn, const Found& f)
{
    {
        db::Transaction tx(conn);
        // Each lock waits one short try: a desk's statement queued behind a
        // drop waits no longer.
        first::shortLockWaits(conn);
        if (f.balanceTrigger) {
            // As a save meets the ledger first: no save goes on meanwhile.
            if (pg(conn))
                conn.execute(QStringLiteral("lock table StoreBillTr in share row exclusive mode"));
            posting::createStockBalanceTriggers(conn);
        }
        for (const QString& sql : f.statements)
            if (!sql.isEmpty())
                conn.execute(sql);
        if (f.remakeBalances) {
            conn.forgetColumns();
            posting::createStockBalanceTable(conn);
        }
        // The guard's triggers made again before any save can go unguarded.
        if (f.guardTrigger)
            db::ensureStatementGuardTriggers(conn);
        tx.commit();
        return true;
    }
}

// A table held by another session is waited for in short tries, holding
// nothing between them, until the limit; then the start is refused, naming
// the session.
bool apply(db::Connection& conn, const Found& f)
{
    try {
        QElapsedTimer waited;
        waited.start();
        first::LockHolders holders;
        const QString table = f.named.section(QStringLiteral(" on "), 1).section(QLatin1Char(' '), 0, 0);
        for (;;) {
            try {
                return applyOnce(conn, f);
            } catch (const vb::Error& e) {
                if (!pg(conn) || !first::lockTimedOut(e) || conn.transactionLevel() > 0)
                    throw;
                holders.note(conn, table.isEmpty() ? first::ledgerTables() : QStringList{table});
                if (waited.elapsed() >= first::lockWaitLimitMs())
                    first::refuseHeld(QStringLiteral("The start's mending of the database"), table, holders);
            }
            // The server's own upkeep gives way only to a longer wait, one
            // that holds no desk.
            if (holders.upkeep())
                first::letUpkeepGo(conn, holders.upkeepTables());
            else
                QThread::msleep(first::kShortLockWaitMs);
        }
    } catch (const vb::Error& e) {
        if (e.source() == QLatin1String("first::lockTablesBriefly"))
            throw;
        // Inside the start's own transaction, which holds other tables: it
        // is rolled back whole and tried again.
        if (pg(conn) && first::lockTimedOut(e) && conn.transactionLevel() > 0)
            throw;
        // The server's words are the error log's; the notice says why.
        common::logCaughtError(e, 1, QStringLiteral("Could not take away or put back %1: ").arg(f.named), true);
        (f.comparison ? gLast.keptComparisons : f.heir ? gLast.keptHeirs : gLast.kept)
            << QStringLiteral("%1 (%2)").arg(f.named, keptReason(conn, e));
        return false;
    }
}
} // namespace

} // namespace first::ledger_detail

namespace first {

QStringList ledgerTables()
{
    return {QStringLiteral("storebilltr"), QStringLiteral("stockbalance"), QStringLiteral("stockbalancereplaced"),
            QStringLiteral("item")};
}

QStringList foreignLedgerObjects(db::Connection& conn)
{
    using namespace ledger_detail;
    QStringList out;
    for (const Found& f : find(conn))
        out << f.named;
    return out;
}

QStringList changedOwnLedgerObjects(db::Connection& conn)
{
    using namespace ledger_detail;
    QStringList out;
    // SQLite's triggers are made knowing the ledger's unique keys: while one
    // of anyone's own is there they read as changed.
    if (!pg(conn))
        for (const Found& f : find(conn))
            if (f.ledgerKey)
                return out;
    for (const Found& f : pg(conn) ? changedOwnPg(conn) : conn.engine() == db::Engine::Sqlite ? changedOwnSqlite(conn)
                                                                                                : QList<Found>())
        if (!f.earlierRelease)
            out << f.named;
    return out;
}

int takeAwayForeignLedgerObjects(db::Connection& conn, bool sumAfresh)
{
    using namespace ledger_detail;
    gLast = ForeignLedgerObjects();
    bool ledgerKeyTaken = false;
    QList<Found> kept;
    for (const Found& f : find(conn)) {
        if (f.statements.isEmpty()) {
            gLast.kept << QStringLiteral("%1 (made with its table)").arg(f.named);
            kept << f;
            continue;
        }
        if (apply(conn, f)) {
            gLast.takenAway << f.named;
            ledgerKeyTaken = ledgerKeyTaken || f.ledgerKey;
        } else {
            kept << f;
        }
    }
    // Named apart: those still there that no save reaches now (the objects
    // that wrote their view in a save taken away).
    const QSet<QString> unreached = unreachedBySaves(conn, kept);
    for (auto it = gLast.kept.begin(); it != gLast.kept.end();) {
        if (unreached.contains(it->section(QStringLiteral(" ("), 0, 0))) {
            gLast.keptUnreached << *it;
            it = gLast.kept.erase(it);
        } else {
            ++it;
        }
    }
    // The program's own, compared on a store of this release only (an
    // earlier one's are made anew by its upgrade: makeOwnLedgerObjectsAnew).
    if (sumAfresh) {
        const QList<Found> own =
            pg(conn) ? changedOwnPg(conn) : conn.engine() == db::Engine::Sqlite ? changedOwnSqlite(conn) : QList<Found>();
        for (const Found& f : own) {
            if (!apply(conn, f))
                continue;
            // SQLite's triggers know the ledger's unique keys: one taken
            // away above changes them as the program makes them.
            if (!(ledgerKeyTaken && !pg(conn)) && !f.earlierRelease)
                gLast.putBack << f.named;
        }
    }
    if (gLast.takenAway.isEmpty() && gLast.putBack.isEmpty())
        return 0;
    conn.forgetColumns();
    int mended = 0;
    if (sumAfresh && conn.tableExists(QString::fromLatin1(posting::kStockBalanceTable))) {
        mended = posting::repairStockBalances(conn);
        gLast.summed = true;
    }
    return mended;
}

bool ledgerObjectsAsMade(db::Connection& conn)
{
    using namespace ledger_detail;
    gLast = ForeignLedgerObjects();
    for (const Found& f : find(conn)) {
        // A site's table inheriting a stock table that VQ Store's role does
        // not own is not detached by this start either: named as kept, as
        // the refusal of its detaching names it.
        const QString child = f.heir && pg(conn) ? f.named.section(QLatin1Char(' '), 1, 1) : QString();
        const QVariant notOwned =
            child.isEmpty() ? QVariant()
                            : conn.scalar(QStringLiteral("select c.relname::text from pg_catalog.pg_class c where c.oid = "
                                                         "to_regclass(?) and not pg_has_role(c.relowner, 'USAGE')"),
                                          {child});
        if (notOwned.isNull()) {
            gLast = ForeignLedgerObjects();
            return false;
        }
        gLast.keptHeirs << QStringLiteral("%1 (VQ Store's role does not own %2)").arg(f.named, notOwned.toString());
    }
    return (pg(conn) ? changedOwnPg(conn) : conn.engine() == db::Engine::Sqlite ? changedOwnSqlite(conn) : QList<Found>())
        .isEmpty();
}

void makeOwnLedgerObjectsAnew(db::Connection& conn)
{
    using namespace ledger_detail;
    if (!conn.tableExists(QStringLiteral("StoreBillTr")) || !conn.tableExists(QString::fromLatin1(posting::kStockBalanceTable)))
        return;
    // Made anew whatever the comparison says: an earlier release's function
    // that keeps its own mark reads as in place.
    if (pg(conn))
        conn.execute(QStringLiteral("lock table StoreBillTr in share row exclusive mode"));
    posting::createStockBalanceTriggers(conn);
    if (!pg(conn))
        return;
    for (const Found& f : changedOwnPg(conn)) {
        if (f.balanceTrigger)
            continue;
        for (const QString& sql : f.statements)
            if (!sql.isEmpty())
                conn.execute(sql);
        if (f.guardTrigger)
            db::ensureStatementGuardTriggers(conn);
    }
}

const ForeignLedgerObjects& lastForeignLedgerObjects()
{
    using namespace ledger_detail;
    return gLast;
}

namespace {

// What an object left on the stock tables does to a save, by its kind as
// named ("trigger NAME on TABLE", "policy ...", ...).
QString whatItDoes(const QString& named)
{
    const QString on = named.section(QStringLiteral(" on "), 1).section(QStringLiteral(" ("), 0, 0);
    if (named.startsWith(QLatin1String("trigger ")))
        return QStringLiteral("runs inside every save that writes %1").arg(on);
    if (named.startsWith(QLatin1String("rule ")))
        return QStringLiteral("rewrites every statement of a save on %1").arg(on);
    if (named.startsWith(QLatin1String("policy ")) || named.startsWith(QLatin1String("row security ")))
        return QStringLiteral("hides rows of %1 from every save and refuses the rows a save writes there").arg(on);
    if (named.startsWith(QLatin1String("function ")))
        return QStringLiteral("runs inside every save");
    return QStringLiteral("can refuse a save's line or balance row on %1").arg(on);
}

} // namespace

QString foreignLedgerNotice()
{
    using namespace ledger_detail;
    QStringList said;
    const auto verb = [](const QStringList& l) {
        return l.size() == 1 && !l.first().contains(QLatin1Char(',')) ? QStringLiteral("was") : QStringLiteral("were");
    };
    if (!gLast.takenAway.isEmpty())
        said << QStringLiteral("The stock ledger, its balances and the items' balances are written by no trigger or rule "
                               "but VQ Store's own, take no unique key, check, foreign key, row security policy or "
                               "inheriting table it did not make, and are compared through no operator or function but "
                               "the server's and VQ Store's own (one of anyone else's runs inside every save and can move "
                               "a balance wrongly, hide it or refuse the save): %1 %2 taken away.")
                    .arg(gLast.takenAway.join(QStringLiteral(", ")), verb(gLast.takenAway));
    if (!gLast.putBack.isEmpty())
        said << QStringLiteral("VQ Store's own objects on the stock ledger were not as it makes them (one that no longer "
                               "fires, fires under a condition, or runs other statements moves no balance or a wrong "
                               "one): %1 %2 put back as VQ Store makes them.")
                    .arg(gLast.putBack.join(QStringLiteral(", ")), verb(gLast.putBack));
    if (!gLast.kept.isEmpty()) {
        QStringList each;
        for (const QString& k : gLast.kept)
            each << QStringLiteral("%1, which %2").arg(k, whatItDoes(k));
        said << QStringLiteral("These could not be taken away or put back: %1. Have the owner of the tables drop them.")
                    .arg(each.join(QStringLiteral("; ")));
    }
    if (!gLast.keptHeirs.isEmpty())
        said << QStringLiteral("These tables inherit VQ Store's stock tables and could not be detached from them: %1. VQ "
                               "Store reads and writes none of their rows (its saves, its stock rules, the start's check, "
                               "its reports, the SQL console, print templates, label data and the master report read "
                               "its own tables only), so they move no stock balance; only a site's own tools see their "
                               "rows with VQ Store's. Have their owner detach or drop them.")
                    .arg(gLast.keptHeirs.join(QStringLiteral(", ")));
    if (!gLast.keptUnreached.isEmpty())
        said << QStringLiteral("These could not be taken away and are still there, though no save reaches them now (they "
                               "are on a view that nothing left inside a save writes; a statement that writes the view "
                               "runs them): %1. Have their owner drop them.")
                    .arg(gLast.keptUnreached.join(QStringLiteral(", ")));
    if (!gLast.keptComparisons.isEmpty())
        said << QStringLiteral("These could not be taken away: %1. VQ Store's stock rules and its check of the balances "
                               "compare without them, but other reads of the store may pick them up: have their owner "
                               "drop them.")
                    .arg(gLast.keptComparisons.join(QStringLiteral(", ")));
    return said.join(QLatin1Char(' '));
}

} // namespace first
