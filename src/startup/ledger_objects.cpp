#include "startup/ledger_objects.h"

#include "startup/keys_triggers.h"
#include "startup/sql_reading.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/VbError.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace first {

namespace {

ForeignLedgerObjects gLast;

bool pg(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres;
}

// The program's own triggers on those tables: table, trigger, and on
// PostgreSQL the function it runs (in the table's own schema).
struct OwnTrigger {
    const char* table;
    const char* name;
    const char* function;
};

const OwnTrigger kPgOwn[] = {
    {"storebilltr", "stockbalance_linein", "vq_stock_balance_in"},
    {"storebilltr", "stockbalance_lineout", "vq_stock_balance_out"},
    {"storebilltr", "stockbalance_linechange", "vq_stock_balance_change"},
    {"storebilltr", "stockbalance_truncate", "vq_stock_balance_truncate"},
    {"storebilltr", "storebilltr_delete", "storebilltr_delete_guard"},
    {"storebilltr", "storebilltr_update", "storebilltr_delete_guard"},
    {"storebilltr", "vq_statement_guard", "vq_statement_guard"},
    {"stockbalance", "vq_statement_guard", "vq_statement_guard"},
    {"item", "vq_statement_guard", "vq_statement_guard"},
};

const OwnTrigger kSqliteOwn[] = {
    {"storebilltr", "stockbalance_linein", nullptr},     {"storebilltr", "stockbalance_lineout", nullptr},
    {"storebilltr", "stockbalance_linechange", nullptr}, {"storebilltr", "stockbalance_replacing", nullptr},
    {"storebilltr", "stockbalance_replaced", nullptr},   {"storebilltr", "stockbalance_rekeying", nullptr},
    {"storebilltr", "stockbalance_rekeyed", nullptr},    {"storebilltr", "stockbalance_replacedout", nullptr},
    {"stockbalance", "stockbalancecheck_rowin", nullptr}, {"stockbalance", "stockbalancecheck_rowout", nullptr},
    {"stockbalance", "stockbalancecheck_rowchange", nullptr},
};

// The balances' key, the one unique index the program makes on these
// tables (every line's move of its row meets it).
const char* const kOwnKey = "create unique index StockBalance_Key on StockBalance (gcode, igrp, icode, batch)";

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

// Whether a view's own statement reaches the stock tables (a write
// through it may write them; any place of theirs in it counts).
bool viewReaches(const sqlread::Reading& def, const QSet<QString>& writerViews)
{
    for (const QString& t : ledgerOnlyTables())
        if (def.names.contains(t))
            return true;
    if (def.names.contains(QStringLiteral("item")))
        for (const QString& c : balanceColumns())
            if (def.names.contains(c))
                return true;
    for (const QString& n : def.names)
        if (writerViews.contains(n))
            return true;
    return false;
}

// PostgreSQL functions and views the start may read (the store's and the
// site's, not the server's or an extension's): which of them may write the
// stock tables. A function whose statements cannot be read (built by
// EXECUTE, or in a language other than SQL and PL/pgSQL) may; so does one
// that calls one that may, or writes a view that does, at any depth. A
// view may when its statement reaches them or its INSTEAD OF triggers or
// rules write them.
class PgWriters {
public:
    explicit PgWriters(db::Connection& c)
        : m_conn(c)
    {
    }

    // builtin: a function of the server's own, which writes no other
    // table than the trigger's (on Item it may change the row).
    // beforeRow: the trigger runs before each row, and may change it.
    bool functionWrites(qlonglong oid, bool onItem, bool builtin, bool beforeRow)
    {
        if (builtin)
            return onItem;
        load();
        const auto it = m_functions.constFind(oid);
        if (it == m_functions.cend())
            return true;   // not readable here
        return m_writers.contains(oid) || (onItem && beforeRow && it->reading.rowAssigned);
    }

    // A rule's or a statement's text (plain SQL).
    bool textWrites(const QString& text)
    {
        load();
        const sqlread::Reading r = reading(text, sqlread::Dialect::Postgres);
        return r.dynamic || writesStock(r, m_writerViews) || callsWriter(r);
    }

    // The tables and views a rule's text (a function, when oid is given)
    // writes, at any depth of the functions it calls; "*" for any, where
    // that cannot be read.
    QSet<QString> written(const QString& text, qlonglong oid = 0)
    {
        load();
        QList<sqlread::Reading> todo;
        QSet<QString> out, seen;
        if (oid == 0)
            todo << reading(text, sqlread::Dialect::Postgres);
        else if (const auto it = m_functions.constFind(oid); it != m_functions.cend() && readable(*it))
            todo << it->reading;
        else
            out << QStringLiteral("*");
        while (!todo.isEmpty()) {
            const sqlread::Reading r = todo.takeLast();
            if (r.dynamic)
                out << QStringLiteral("*");
            out.unite(r.written);
            for (const QString& name : r.called) {
                if (seen.contains(name))
                    continue;
                seen << name;
                for (const Function& f : m_functions)
                    if (f.name.toLower() == name) {
                        if (!readable(f))
                            out << QStringLiteral("*");
                        todo << f.reading;
                    }
            }
        }
        return out;
    }

private:
    struct Function {
        QString name, language;
        sqlread::Reading reading;
    };
    struct View {
        QString name;
        sqlread::Reading definition;
        QList<qlonglong> triggerFunctions;
        QList<sqlread::Reading> rules;
    };

    static bool readable(const Function& f)
    {
        if (f.language != QLatin1String("sql") && f.language != QLatin1String("plpgsql"))
            return false;
        return !f.reading.dynamic;
    }

    bool callsWriter(const sqlread::Reading& r) const
    {
        for (const QString& n : r.called)
            if (m_writerNames.contains(n))
                return true;
        return false;
    }

    bool viewWrites(const View& v) const
    {
        if (viewReaches(v.definition, m_writerViews))
            return true;
        for (const qlonglong f : v.triggerFunctions)
            if (!m_functions.contains(f) || m_writers.contains(f))
                return true;
        for (const sqlread::Reading& r : v.rules)
            if (r.dynamic || writesStock(r, m_writerViews) || callsWriter(r))
                return true;
        return false;
    }

    void load()
    {
        if (m_loaded)
            return;
        m_loaded = true;
        const QString system = QStringLiteral("n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not "
                                              "like 'pg\\_toast%'");
        // A body in the standard's form (BEGIN ATOMIC, RETURN) is kept
        // parsed: its text is the server's reading of it.
        const bool parsedBodies =
            m_conn.scalar(QStringLiteral("select current_setting('server_version_num')::int >= 140000")).toBool();
        db::Cursor rs(m_conn, QStringLiteral("select p.oid::bigint, p.proname::text, l.lanname::text, %1 "
                                             "from pg_proc p join pg_language l on l.oid = p.prolang "
                                             "join pg_namespace n on n.oid = p.pronamespace where %2 "
                                             "and not exists (select 1 from pg_depend d "
                                             "where d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e')")
                                  .arg(parsedBodies ? QStringLiteral("coalesce(pg_get_function_sqlbody(p.oid), p.prosrc, '')")
                                                    : QStringLiteral("coalesce(p.prosrc, '')"),
                                       system));
        while (rs.next())
            m_functions.insert(rs.value(0).toLongLong(),
                               Function{rs.value(1).toString(), rs.value(2).toString(),
                                        reading(rs.value(3).toString(), sqlread::Dialect::Postgres)});
        QHash<qlonglong, View> views;
        {
            db::Cursor vs(m_conn, QStringLiteral("select c.oid::bigint, c.relname::text, coalesce(pg_get_viewdef(c.oid), '') "
                                                 "from pg_class c join pg_namespace n on n.oid = c.relnamespace where "
                                                 "c.relkind = 'v' and %1")
                                      .arg(system));
            while (vs.next())
                views.insert(vs.value(0).toLongLong(),
                             View{vs.value(1).toString().toLower(), reading(vs.value(2).toString(), sqlread::Dialect::Postgres),
                                  {}, {}});
        }
        if (!views.isEmpty()) {
            db::Cursor ts(m_conn, QStringLiteral("select t.tgrelid::bigint, t.tgfoid::bigint from pg_trigger t join pg_class c "
                                                 "on c.oid = t.tgrelid where c.relkind = 'v' and t.tgenabled <> 'D'"));
            while (ts.next())
                if (views.contains(ts.value(0).toLongLong()))
                    views[ts.value(0).toLongLong()].triggerFunctions << ts.value(1).toLongLong();
            db::Cursor rules(m_conn, QStringLiteral("select r.ev_class::bigint, pg_get_ruledef(r.oid) from pg_rewrite r join "
                                                    "pg_class c on c.oid = r.ev_class where c.relkind = 'v' and "
                                                    "r.rulename <> '_RETURN'"));
            while (rules.next())
                if (views.contains(rules.value(0).toLongLong()))
                    views[rules.value(0).toLongLong()].rules << reading(rules.value(1).toString(), sqlread::Dialect::Postgres);
        }
        // The writers: those that write the stock tables or cannot be
        // read, then those that call a writer or write through a view that
        // does, until no more are found.
        for (bool more = true; more;) {
            more = false;
            for (auto it = m_functions.cbegin(); it != m_functions.cend(); ++it)
                if (!m_writers.contains(it.key())
                    && (!readable(*it) || writesStock(it->reading, m_writerViews) || callsWriter(it->reading))) {
                    m_writers.insert(it.key());
                    m_writerNames.insert(it->name.toLower());
                    more = true;
                }
            for (const View& v : views)
                if (!m_writerViews.contains(v.name) && viewWrites(v)) {
                    m_writerViews.insert(v.name);
                    more = true;
                }
        }
    }

    db::Connection& m_conn;
    bool m_loaded = false;
    QHash<qlonglong, Function> m_functions;
    QSet<qlonglong> m_writers;
    QSet<QString> m_writerNames;
    QSet<QString> m_writerViews;
};

// pg_trigger.tgtype's bits.
constexpr int kRow = 1, kBefore = 2, kUpdate = 16;

// --- What is found --------------------------------------------------------------

// One object found: how it is named, and the statements that take it away
// (one of anyone else's) or put it back as the program makes it.
struct Found {
    QString named;
    QStringList statements;
    bool balanceTrigger = false;   // put back with the other balance triggers
    bool guardTrigger = false;     // taken away, then made again by the guard itself
    bool ledgerKey = false;        // a unique key of the ledger (its triggers know its keys)
    bool remakeBalances = false;   // the balances' tables made again after its statements
    // PostgreSQL, a trigger's or a rule's: the relation it is on (lower
    // case), and what it runs (the trigger's function, the rule's text).
    QString on;
    qlonglong function = 0;
    QString ruleText;
    bool comparison = false;       // an operator, function or cast over the program's text
    bool earlierRelease = false;   // the program's own as the releases before made them
};

struct Store {
    QString schema;      // quoted
    QString namespaceOid;
};

std::optional<Store> pgStore(db::Connection& c)
{
    db::Cursor rs(c, QStringLiteral("select quote_ident(n.nspname)::text, n.oid::bigint from pg_class t join pg_namespace n "
                                    "on n.oid = t.relnamespace where t.oid = to_regclass('storebilltr')"));
    if (!rs.next())
        return std::nullopt;
    return Store{rs.value(0).toString(), QString::number(rs.value(1).toLongLong())};
}

// Row security on the tables the program keeps (the ledger, its balances,
// the items' balances and the balances' check records): a policy hides
// rows from a save or its repair and refuses the rows they write, so the
// start stopped on "new row violates row-level security policy".
QList<Found> pgRowSecurity(db::Connection& c, const Store& store)
{
    QList<Found> out;
    const QString tables = listed(ledgerTables()
                                  << QString::fromLatin1(posting::kBalanceTrustTable).toLower()
                                  << QString::fromLatin1(posting::kBalanceCheckTable).toLower());
    db::Cursor rs(c, QStringLiteral("select c.oid::regclass::text, c.relrowsecurity or c.relforcerowsecurity, "
                                    "(select string_agg(p.polname::text, '|' order by p.polname) from pg_policy p where "
                                    "p.polrelid = c.oid) from pg_class c where c.relnamespace = %1 and c.relkind = 'r' and "
                                    "c.relname in (%2) and (c.relrowsecurity or c.relforcerowsecurity or exists (select 1 "
                                    "from pg_policy p where p.polrelid = c.oid)) order by 1")
                         .arg(store.namespaceOid, tables));
    while (rs.next()) {
        const QString table = rs.value(0).toString();
        for (const QString& policy : rs.value(2).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            Found f;
            f.named = QStringLiteral("policy %1 on %2").arg(policy, table);
            f.statements << QStringLiteral("drop policy %1 on %2").arg(quoteName(policy), table);
            out << f;
        }
        if (rs.value(1).toBool()) {
            Found f;
            f.named = QStringLiteral("row security on %1").arg(table);
            f.statements << QStringLiteral("alter table %1 no force row level security, disable row level security").arg(table);
            out << f;
        }
    }
    return out;
}

// A table inheriting the ledger or its balances: its rows are read with
// theirs wherever a statement does not say ONLY, but no line of it moves a
// balance. It is detached and keeps its rows as the site's own table.
QList<Found> pgHeirs(db::Connection& c, const Store& store)
{
    QList<Found> out;
    db::Cursor rs(c, QStringLiteral("select i.inhrelid::regclass::text, i.inhparent::regclass::text from pg_inherits i join "
                                    "pg_class p on p.oid = i.inhparent where p.relnamespace = %1 and p.relname in (%2) "
                                    "order by 1, 2")
                         .arg(store.namespaceOid, listed(ledgerOnlyTables())));
    while (rs.next()) {
        Found f;
        f.named = QStringLiteral("table %1 inheriting %2").arg(rs.value(0).toString(), rs.value(1).toString());
        f.statements << QStringLiteral("alter table %1 no inherit %2").arg(rs.value(0).toString(), rs.value(1).toString());
        out << f;
    }
    return out;
}

// The program's comparisons of its text with plain text (see
// db::Connection::pgTextTypeStatements): operator|left|right -> function,
// and each function's body and statement.
struct OwnComparisons {
    QHash<QString, QString> operators;
    QHash<QString, std::pair<QString, QString>> functions;
};

const OwnComparisons& ownComparisons()
{
    static const OwnComparisons own = [] {
        OwnComparisons o;
        const auto bare = [](QString t) { return t.remove(QStringLiteral("public.")).trimmed(); };
        for (const QString& sql : db::Connection::pgTextTypeStatements()) {
            if (sql.startsWith(QLatin1String("CREATE OR REPLACE FUNCTION public.")))
                o.functions.insert(between(sql, QStringLiteral("FUNCTION public."), QStringLiteral("(")),
                                   {between(sql, QStringLiteral("$$"), QStringLiteral("$$")), sql});
            else if (sql.startsWith(QLatin1String("CREATE OPERATOR public.")))
                o.operators.insert(QStringLiteral("%1|%2|%3").arg(between(sql, QStringLiteral("OPERATOR public."), QStringLiteral(" (")),
                                                                  bare(between(sql, QStringLiteral("LEFTARG = "), QStringLiteral(","))),
                                                                  bare(between(sql, QStringLiteral("RIGHTARG = "), QStringLiteral(",")))),
                                   between(sql, QStringLiteral("FUNCTION = public."), QStringLiteral(",")));
        }
        return o;
    }();
    return own;
}

// Operators, functions and casts someone made that the program's statements
// could pick up instead of the engine's own: an operator over the
// program's text types or the engine's, in a schema its statements search
// (the store's, public, the session's path); a function there named as one
// of the engine's, over those types; a cast from or to the program's text
// types. One returning true for every pair of codes made the triggers, the
// check and the stock rule compare nothing. An extension's are its own.
QList<Found> pgComparisons(db::Connection& c, const Store& store)
{
    QList<Found> out;
    const QString own = QStringLiteral(
        "(select t.oid from pg_type t where t.oid in (to_regtype('public.citext'), to_regtype('public.vqtext')) or "
        "(t.typbasetype <> 0 and t.typbasetype in (to_regtype('public.citext'), to_regtype('public.vqtext'))))");
    const QString usable = QStringLiteral("(%1 in %2 or exists (select 1 from pg_type y where y.oid = %1 and y.typnamespace = "
                                          "'pg_catalog'::regnamespace))");
    const QString searched = QStringLiteral("(%1 <> 'pg_catalog'::regnamespace and (%1 = %2 or %1 = to_regnamespace('public') "
                                            "or %1 in (select to_regnamespace(quote_ident(s)) from "
                                            "unnest(current_schemas(false)) s)))");
    const QString member = QStringLiteral("exists (select 1 from pg_depend d where d.classid = '%1'::regclass and d.objid = %2 "
                                          "and d.deptype = 'e')");
    const QString plain = QStringLiteral("regexp_replace(format_type(%1, null), '^public\\.', '')");
    db::Cursor ops(c, QStringLiteral("select concat(quote_ident(n.nspname), '.', o.oprname), case when o.oprleft = 0 then "
                                     "'none' else format_type(o.oprleft, null) end, format_type(o.oprright, null), %1, %2, "
                                     "p.proname::text, p.pronamespace = to_regnamespace('public') and n.nspname = 'public', "
                                     "coalesce(p.prosrc, ''), o.oprname::text from pg_operator o join pg_namespace n on "
                                     "n.oid = o.oprnamespace join pg_proc p on p.oid = o.oprcode where %3 and not %4 and "
                                     "(o.oprleft = 0 or %5) and %6 order by 1, 2, 3")
                          .arg(plain.arg(QStringLiteral("o.oprleft")), plain.arg(QStringLiteral("o.oprright")),
                               searched.arg(QStringLiteral("o.oprnamespace"), store.namespaceOid),
                               member.arg(QStringLiteral("pg_operator"), QStringLiteral("o.oid")),
                               usable.arg(QStringLiteral("o.oprleft"), own), usable.arg(QStringLiteral("o.oprright"), own)));
    const OwnComparisons& mine = ownComparisons();
    while (ops.next()) {
        const QString function = ops.value(5).toString();
        const QString key = QStringLiteral("%1|%2|%3").arg(ops.value(8).toString(), ops.value(3).toString(), ops.value(4).toString());
        if (ops.value(6).toBool() && mine.operators.value(key) == function) {
            // The program's own: its function as the program makes it.
            const auto made = mine.functions.value(function);
            if (ops.value(7).toString() == made.first)
                continue;
            Found f;
            f.named = QStringLiteral("function public.%1").arg(function);
            f.statements << made.second;
            f.comparison = true;
            out << f;
            continue;
        }
        const QString signature = QStringLiteral("%1(%2, %3)").arg(ops.value(0).toString(), ops.value(1).toString(),
                                                                   ops.value(2).toString());
        Found f;
        f.named = QStringLiteral("operator ") + signature;
        f.statements << QStringLiteral("drop operator ") + signature;
        f.comparison = true;
        out << f;
    }
    db::Cursor fns(c, QStringLiteral("select p.oid::regprocedure::text, p.prokind::text from pg_proc p where %1 and not %2 and "
                                     "p.pronargs > 0 and exists (select 1 from pg_proc b where b.pronamespace = "
                                     "'pg_catalog'::regnamespace and b.proname = p.proname) and not exists (select 1 from "
                                     "unnest(p.proargtypes::oid[]) a where not %3) order by 1")
                          .arg(searched.arg(QStringLiteral("p.pronamespace"), store.namespaceOid),
                               member.arg(QStringLiteral("pg_proc"), QStringLiteral("p.oid")), usable.arg(QStringLiteral("a"), own)));
    while (fns.next()) {
        const QString kind = fns.value(1).toString();
        Found f;
        f.named = QStringLiteral("function ") + fns.value(0).toString();
        f.statements << QStringLiteral("drop %1 %2")
                            .arg(kind == QLatin1String("a")   ? QStringLiteral("aggregate")
                                 : kind == QLatin1String("p") ? QStringLiteral("procedure")
                                                              : QStringLiteral("function"),
                                 fns.value(0).toString());
        f.comparison = true;
        out << f;
    }
    db::Cursor casts(c, QStringLiteral("select format_type(k.castsource, null), format_type(k.casttarget, null) from pg_cast k "
                                       "where (k.castsource in %1 or k.casttarget in %1) and not %2 order by 1, 2")
                            .arg(own, member.arg(QStringLiteral("pg_cast"), QStringLiteral("k.oid"))));
    while (casts.next()) {
        const QString cast = QStringLiteral("(%1 as %2)").arg(casts.value(0).toString(), casts.value(1).toString());
        Found f;
        f.named = QStringLiteral("cast ") + cast;
        f.statements << QStringLiteral("drop cast ") + cast;
        f.comparison = true;
        out << f;
    }
    return out;
}

QList<Found> findPg(db::Connection& c)
{
    QList<Found> out;
    const std::optional<Store> store = pgStore(c);
    if (!store)
        return out;
    // A table inheriting one of the ledger's tables may be in any schema.
    const QString heir = QStringLiteral(
        "exists (select 1 from pg_inherits i join pg_class pc on pc.oid = i.inhparent where i.inhrelid = c.oid "
        "and pc.relname in (%1) and pc.relnamespace = %2)")
                             .arg(tableList(), store->namespaceOid);
    QSet<QString> own;
    for (const OwnTrigger& t : kPgOwn)
        own << QStringLiteral("%1|%2|%3").arg(QLatin1String(t.table), QLatin1String(t.name), QLatin1String(t.function));
    PgWriters writers(c);
    {
        db::Cursor rs(c, QStringLiteral("select c.oid::regclass::text, c.relname::text, t.tgname::text, p.proname::text, "
                                        "p.pronamespace = c.relnamespace and c.relnamespace = %1, "
                                        "c.relnamespace = %1 and c.relname in (%2) or %3, t.tgtype::int, "
                                        "(select string_agg(a.attname::text, ',') from pg_attribute a where a.attrelid = "
                                        "c.oid and a.attnum = any(t.tgattr::int2[])), p.oid::bigint, "
                                        "p.pronamespace = 'pg_catalog'::regnamespace from pg_trigger t "
                                        "join pg_class c on c.oid = t.tgrelid join pg_proc p on p.oid = t.tgfoid "
                                        "where not t.tgisinternal and (c.relnamespace = %1 or %3) order by 1, 3")
                             .arg(store->namespaceOid, listed(ledgerOnlyTables()), heir));
        while (rs.next()) {
            const QString table = rs.value(0).toString(), relname = rs.value(1).toString(), name = rs.value(2).toString();
            const QString key = QStringLiteral("%1|%2|%3").arg(relname, name, rs.value(3).toString());
            if (rs.value(4).toBool() && own.contains(key))
                continue;
            bool writes = rs.value(5).toBool();
            if (!writes) {
                const bool onItem = relname == QLatin1String("item");
                const int type = rs.value(6).toInt();
                const QStringList columns = rs.value(7).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
                // A trigger before an item's row is updated can change or
                // skip the row: one that may meet a balance column.
                bool meetsBalance = columns.isEmpty();
                for (const QString& col : columns)
                    meetsBalance = meetsBalance || balanceColumnWord().match(col).hasMatch();
                writes = (onItem && (type & kRow) && (type & kBefore) && (type & kUpdate) && meetsBalance)
                         || writers.functionWrites(rs.value(8).toLongLong(), onItem, rs.value(9).toBool(),
                                                   (type & kRow) && (type & kBefore));
            }
            if (!writes)
                continue;
            Found f;
            f.named = QStringLiteral("trigger %1 on %2").arg(name, table);
            f.statements << QStringLiteral("drop trigger %1 on %2").arg(quoteName(name), table);
            f.on = relname.toLower();
            f.function = rs.value(8).toLongLong();
            out << f;
        }
    }
    {
        db::Cursor rules(c, QStringLiteral("select c.oid::regclass::text, r.rulename::text, c.relname in (%2) and c.relnamespace "
                                           "= %1 or %3, pg_get_ruledef(r.oid), c.relname::text from pg_rewrite r join "
                                           "pg_class c on c.oid = r.ev_class where r.rulename <> '_RETURN' and "
                                           "(c.relnamespace = %1 or %3) order by 1, 2")
                                .arg(store->namespaceOid, tableList(), heir));
        while (rules.next()) {
            const QString table = rules.value(0).toString(), name = rules.value(1).toString();
            if (!rules.value(2).toBool() && !writers.textWrites(rules.value(3).toString()))
                continue;
            Found f;
            f.named = QStringLiteral("rule %1 on %2").arg(name, table);
            f.statements << QStringLiteral("drop rule %1 on %2").arg(quoteName(name), table);
            f.on = rules.value(4).toString().toLower();
            f.ruleText = rules.value(3).toString();
            out << f;
        }
    }
    // Unique keys: one the program did not make refuses a save's line or
    // balance row that another already has.
    db::Cursor keys(c, QStringLiteral("select c.relname::text, c.oid::regclass::text, ic.relname::text, "
                                      "concat(quote_ident(n.nspname), '.', quote_ident(ic.relname)), "
                                      "pg_get_indexdef(i.indexrelid), con.conname::text, quote_ident(n.nspname)::text "
                                      "from pg_index i join pg_class c on c.oid = i.indrelid join pg_class ic on ic.oid = "
                                      "i.indexrelid join pg_namespace n on n.oid = c.relnamespace left join pg_constraint "
                                      "con on con.conindid = i.indexrelid and con.conrelid = c.oid and con.contype in "
                                      "('p', 'u', 'x') where (i.indisunique or i.indisexclusion) and c.relnamespace = %1 "
                                      "and c.relname in (%2) order by 1, 3")
                           .arg(store->namespaceOid, tableList()));
    const QString ownKey = QString::fromLatin1(kOwnKey).replace(QStringLiteral(" ("), QStringLiteral(" using btree ("));
    while (keys.next()) {
        const QString relname = keys.value(0).toString(), table = keys.value(1).toString();
        const QString index = keys.value(2).toString(), constraint = keys.value(5).toString();
        const QString def =
            simplifiedLower(keys.value(4).toString().replace(QStringLiteral(" ON ") + keys.value(6).toString() + QLatin1Char('.'),
                                                             QStringLiteral(" ON ")));
        // The items' own keys (a code's, a hospital's primary key) refuse
        // no balance write: only one over a balance column does.
        if (relname == QLatin1String("item") && !balanceColumnWord().match(def).hasMatch())
            continue;
        Found f;
        f.ledgerKey = relname == QLatin1String("storebilltr");
        if (relname == QLatin1String("stockbalance") && index == QLatin1String("stockbalance_key") && constraint.isEmpty()) {
            if (def == simplifiedLower(ownKey))
                continue;
            // The program's key made again otherwise: put back as it makes it.
            f.named = QStringLiteral("unique index %1 on %2").arg(index, table);
            f.statements << QStringLiteral("drop index %1").arg(keys.value(3).toString()) << QString::fromLatin1(kOwnKey);
        } else if (!constraint.isEmpty()) {
            f.named = QStringLiteral("constraint %1 on %2").arg(constraint, table);
            f.statements << QStringLiteral("alter table %1 drop constraint %2").arg(table, quoteName(constraint));
        } else {
            f.named = QStringLiteral("unique index %1 on %2").arg(index, table);
            f.statements << QStringLiteral("drop index %1").arg(keys.value(3).toString());
        }
        out << f;
    }
    // Checks and foreign keys (either way) on the ledger and its balances,
    // and those on an item's balance columns: the program makes none. One
    // refuses a save's line or balance row, or moves or removes it.
    db::Cursor cons(c, QStringLiteral("select con.conname::text, con.conrelid::regclass::text from pg_constraint con join "
                                      "pg_class c on c.oid = con.conrelid left join pg_class fc on fc.oid = con.confrelid "
                                      "where con.contype in ('c', 'f') and ((c.relnamespace = %1 and c.relname in (%2)) or "
                                      "(con.contype = 'f' and fc.relnamespace = %1 and fc.relname in (%2)) or "
                                      "(c.relnamespace = %1 and c.relname = 'item' and pg_get_constraintdef(con.oid) ~* "
                                      "'\\m(balance|balance2|balance3|tmpbal|tmpbal2|tmpbal3)\\M')) order by 2, 1")
                           .arg(store->namespaceOid, listed(ledgerOnlyTables())));
    while (cons.next()) {
        const QString name = cons.value(0).toString(), table = cons.value(1).toString();
        Found f;
        f.named = QStringLiteral("constraint %1 on %2").arg(name, table);
        f.statements << QStringLiteral("alter table %1 drop constraint %2").arg(table, quoteName(name));
        out << f;
    }
    out << pgRowSecurity(c, *store) << pgHeirs(c, *store) << pgComparisons(c, *store);
    return out;
}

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

// Of the objects that could not be taken away, those no save reaches: a
// save writes the store's tables, never a view, so one on a view runs only
// when another of those left writes that view, at any depth.
QSet<QString> unreachedBySaves(db::Connection& c, const QList<Found>& kept)
{
    QSet<QString> views;
    const std::optional<Store> store = pg(c) ? pgStore(c) : std::nullopt;
    if (store && std::any_of(kept.cbegin(), kept.cend(), [](const Found& f) { return !f.on.isEmpty(); })) {
        db::Cursor rs(c, QStringLiteral("select lower(relname::text) from pg_class where relkind = 'v' and relnamespace = %1")
                             .arg(store->namespaceOid));
        while (rs.next())
            views << rs.value(0).toString();
    }
    QSet<QString> unreached;
    for (const Found& f : kept)
        if (views.contains(f.on))
            unreached << f.named;
    if (unreached.isEmpty())
        return unreached;
    // What the objects a save reaches write, until no more are reached.
    PgWriters writers(c);
    for (bool more = true; more;) {
        more = false;
        QSet<QString> written;
        for (const Found& f : kept)
            if (!unreached.contains(f.named) && (f.function != 0 || !f.ruleText.isEmpty()))
                written.unite(writers.written(f.ruleText, f.function));
        for (const Found& f : kept)
            if (unreached.contains(f.named) && (written.contains(QStringLiteral("*")) || written.contains(f.on))) {
                unreached.remove(f.named);
                more = true;
            }
    }
    return unreached;
}

// Runs what puts one object back or takes it away, in a transaction of its
// own: a drop waits for the saves on its table only, holding no other
// table's lock that a save could wait for.
bool apply(db::Connection& conn, const Found& f)
{
    try {
        db::Transaction tx(conn);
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
    } catch (const vb::Error& e) {
        (f.comparison ? gLast.keptComparisons : gLast.kept) << QStringLiteral("%1 (%2)").arg(f.named, e.description().trimmed());
        return false;
    }
}

} // namespace

QStringList ledgerTables()
{
    return {QStringLiteral("storebilltr"), QStringLiteral("stockbalance"), QStringLiteral("stockbalancereplaced"),
            QStringLiteral("item")};
}

QStringList foreignLedgerObjects(db::Connection& conn)
{
    QStringList out;
    for (const Found& f : find(conn))
        out << f.named;
    return out;
}

QStringList changedOwnLedgerObjects(db::Connection& conn)
{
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
    // earlier one's are made again by its upgrade).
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

const ForeignLedgerObjects& lastForeignLedgerObjects()
{
    return gLast;
}

QString foreignLedgerNotice()
{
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
    if (!gLast.kept.isEmpty())
        said << QStringLiteral("These could not be taken away or put back and still run inside every save: %1. Have the "
                               "owner of the tables drop them.")
                    .arg(gLast.kept.join(QStringLiteral(", ")));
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
