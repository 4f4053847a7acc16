// PostgreSQL's finders of anyone else's objects on the stock tables:
// triggers and rules, row security, inheriting tables, comparisons.
#include "startup/ledger_objects.h"
#include "startup/ledger_objects_internal.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/vb/VbError.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace first::ledger_detail {

namespace {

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
    {"storebilltr", "vq_ledger_writes", "vq_ledger_written"},
    {"stockbalance", "vq_ledger_writes", "vq_ledger_written"},
};
// Each object's definition as the server gives it (`function` of its oid,
// `catalog` holding it), by oid. Other sessions make and drop their own
// objects while the start reads: one dropped after the statement saw it
// fails the whole statement ("could not open relation with OID"). Each is
// then read on its own and one gone meanwhile is passed over; one still
// there that the server cannot give fails the look.
QHash<qlonglong, QString> definitions(db::Connection& c, const QList<qlonglong>& oids, const QString& function,
                                      const QString& catalog)
{
    const auto read = [&](const QList<qlonglong>& some) {
        QStringList listed;
        for (const qlonglong oid : some)
            listed << QString::number(oid);
        QHash<qlonglong, QString> got;
        db::FailureFence fence(c);
        db::Cursor rs(c, QStringLiteral("select o::bigint, %1(o) from unnest('{%2}'::oid[]) o").arg(function, listed.join(',')));
        while (rs.next())
            if (!rs.value(1).isNull())
                got.insert(rs.value(0).toLongLong(), rs.value(1).toString());
        fence.commit();
        return got;
    };
    if (oids.isEmpty())
        return {};
    try {
        return read(oids);
    } catch (const vb::Error&) {
    }
    QHash<qlonglong, QString> out;
    for (const qlonglong oid : oids) {
        try {
            out.insert(read({oid}));
        } catch (const vb::Error&) {
            if (c.scalar(QStringLiteral("select count(*) from %1 where oid = %2").arg(catalog).arg(oid)).toInt() > 0)
                throw;
        }
    }
    return out;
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
    PgWriters(db::Connection& c, Store store)
        : m_conn(c)
        , m_store(std::move(store))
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
        QList<qlonglong> parsed;
        {
            db::Cursor rs(m_conn, QStringLiteral("select p.oid::bigint, p.proname::text, l.lanname::text, coalesce(p.prosrc, ''), "
                                                 "%1 from pg_proc p join pg_language l on l.oid = p.prolang "
                                                 "join pg_namespace n on n.oid = p.pronamespace where %2 and not "
                                                 "exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass "
                                                 "and d.objid = p.oid and d.deptype = 'e')")
                                      .arg(parsedBodies ? QStringLiteral("p.prosqlbody is not null") : QStringLiteral("false"),
                                           system));
            while (rs.next()) {
                m_functions.insert(rs.value(0).toLongLong(),
                                   Function{rs.value(1).toString(), rs.value(2).toString(),
                                            reading(rs.value(3).toString(), sqlread::Dialect::Postgres)});
                if (rs.value(4).toBool())
                    parsed << rs.value(0).toLongLong();
            }
        }
        const QHash<qlonglong, QString> bodies =
            definitions(m_conn, parsed, QStringLiteral("pg_get_function_sqlbody"), QStringLiteral("pg_proc"));
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it)
            if (const auto f = m_functions.find(it.key()); f != m_functions.end())
                f->reading = reading(it.value(), sqlread::Dialect::Postgres);
        // The views that can touch the store's tables: those over them or
        // their heirs, at any depth, and those with triggers or rules of
        // their own (a write of one runs what they say), and views over
        // those. Another session's temporary views no statement here reaches.
        QHash<qlonglong, View> views;
        {
            db::Cursor vs(m_conn,
                          QStringLiteral("with recursive reach(oid) as (select c.oid from pg_class c where (c.relnamespace "
                                         "= %2 and c.relname in (%3)) or exists (select 1 from pg_inherits i join pg_class "
                                         "pc on pc.oid = i.inhparent where i.inhrelid = c.oid and pc.relnamespace = %2 and "
                                         "pc.relname in (%3)) union select c.oid from pg_class c where c.relkind = 'v' and "
                                         "(exists (select 1 from pg_trigger t where t.tgrelid = c.oid) or exists (select 1 "
                                         "from pg_rewrite r where r.ev_class = c.oid and r.rulename <> '_RETURN')) union "
                                         "select r.ev_class from reach x join pg_depend d on d.refclassid = "
                                         "'pg_class'::regclass and d.refobjid = x.oid and d.classid = 'pg_rewrite'::regclass "
                                         "join pg_rewrite r on r.oid = d.objid and r.rulename = '_RETURN') "
                                         "select c.oid::bigint, c.relname::text from pg_class c join pg_namespace n on n.oid "
                                         "= c.relnamespace where c.relkind = 'v' and c.oid in (select oid from reach) and "
                                         "not pg_is_other_temp_schema(n.oid) and %1")
                              .arg(system, m_store.namespaceOid, tableList()));
            while (vs.next())
                views.insert(vs.value(0).toLongLong(), View{vs.value(1).toString().toLower(), {}, {}, {}});
        }
        const QHash<qlonglong, QString> viewDefs =
            definitions(m_conn, views.keys(), QStringLiteral("pg_get_viewdef"), QStringLiteral("pg_class"));
        for (auto it = views.begin(); it != views.end();)
            if (const auto def = viewDefs.constFind(it.key()); def == viewDefs.cend()) {
                it = views.erase(it);   // gone meanwhile
            } else {
                it->definition = reading(*def, sqlread::Dialect::Postgres);
                ++it;
            }
        if (!views.isEmpty()) {
            QStringList viewOids;
            for (const qlonglong oid : views.keys())
                viewOids << QString::number(oid);
            db::Cursor ts(m_conn, QStringLiteral("select t.tgrelid::bigint, t.tgfoid::bigint from pg_trigger t where "
                                                 "t.tgrelid in (%1) and t.tgenabled <> 'D'")
                                      .arg(viewOids.join(',')));
            while (ts.next())
                if (views.contains(ts.value(0).toLongLong()))
                    views[ts.value(0).toLongLong()].triggerFunctions << ts.value(1).toLongLong();
            QHash<qlonglong, qlonglong> ruleViews;
            db::Cursor rules(m_conn, QStringLiteral("select r.oid::bigint, r.ev_class::bigint from pg_rewrite r where "
                                                    "r.ev_class in (%1) and r.rulename <> '_RETURN'")
                                         .arg(viewOids.join(',')));
            while (rules.next())
                ruleViews.insert(rules.value(0).toLongLong(), rules.value(1).toLongLong());
            const QHash<qlonglong, QString> ruleDefs =
                definitions(m_conn, ruleViews.keys(), QStringLiteral("pg_get_ruledef"), QStringLiteral("pg_rewrite"));
            for (auto it = ruleDefs.cbegin(); it != ruleDefs.cend(); ++it)
                if (const auto v = views.find(ruleViews.value(it.key())); v != views.end())
                    v->rules << reading(it.value(), sqlread::Dialect::Postgres);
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
    const Store m_store;
    bool m_loaded = false;
    QHash<qlonglong, Function> m_functions;
    QSet<qlonglong> m_writers;
    QSet<QString> m_writerNames;
    QSet<QString> m_writerViews;
};

// pg_trigger.tgtype's bits.
constexpr int kRow = 1, kBefore = 2, kUpdate = 16;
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

// A table inheriting the ledger, its balances or the balances' check
// records: its rows are read with theirs by any statement that does not say
// ONLY (the program's all do), but no line of it moves a balance. It is
// detached and keeps its rows as the site's own table.
QList<Found> pgHeirs(db::Connection& c, const Store& store)
{
    QList<Found> out;
    db::Cursor rs(c, QStringLiteral("select i.inhrelid::regclass::text, i.inhparent::regclass::text from pg_inherits i join "
                                    "pg_class p on p.oid = i.inhparent where p.relnamespace = %1 and p.relname in (%2) "
                                    "order by 1, 2")
                         .arg(store.namespaceOid,
                              listed(ledgerOnlyTables() << QString::fromLatin1(posting::kBalanceTrustTable).toLower()
                                                        << QString::fromLatin1(posting::kBalanceCheckTable).toLower())));
    while (rs.next()) {
        Found f;
        f.heir = true;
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
    // The few functions of the searched schemas first, then the engine's
    // names looked up for each: led by the engine's names, the server
    // scanned every function once per name (a plan over the JIT's threshold).
    db::Cursor fns(c, QStringLiteral("select p.oid::regprocedure::text, p.prokind::text from (select p.oid, p.proname, "
                                     "p.prokind, p.proargtypes from pg_proc p where p.pronargs > 0 and %1 offset 0) p "
                                     "where not %2 and exists (select 1 from pg_proc b where b.pronamespace = "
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
} // namespace

std::optional<Store> pgStore(db::Connection& c)
{
    db::Cursor rs(c, QStringLiteral("select quote_ident(n.nspname)::text, n.oid::bigint from pg_class t join pg_namespace n "
                                    "on n.oid = t.relnamespace where t.oid = to_regclass('storebilltr')"));
    if (!rs.next())
        return std::nullopt;
    return Store{rs.value(0).toString(), QString::number(rs.value(1).toLongLong())};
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
    PgWriters writers(c, *store);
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
        struct Rule {
            qlonglong oid;
            QString table, name, relname;
            bool onLedger;
        };
        QList<Rule> found;
        db::Cursor rules(c, QStringLiteral("select r.oid::bigint, c.oid::regclass::text, r.rulename::text, c.relname in (%2) and "
                                           "c.relnamespace = %1 or %3, c.relname::text from pg_rewrite r join pg_class c on "
                                           "c.oid = r.ev_class where r.rulename <> '_RETURN' and (c.relnamespace = %1 or %3) "
                                           "order by 2, 3")
                                .arg(store->namespaceOid, tableList(), heir));
        QList<qlonglong> oids;
        while (rules.next()) {
            found << Rule{rules.value(0).toLongLong(), rules.value(1).toString(), rules.value(2).toString(),
                          rules.value(4).toString(), rules.value(3).toBool()};
            oids << found.last().oid;
        }
        const QHash<qlonglong, QString> texts =
            definitions(c, oids, QStringLiteral("pg_get_ruledef"), QStringLiteral("pg_rewrite"));
        for (const Rule& r : found) {
            const auto text = texts.constFind(r.oid);
            if (text == texts.cend())
                continue;   // gone meanwhile
            if (!r.onLedger && !writers.textWrites(*text))
                continue;
            Found f;
            f.named = QStringLiteral("rule %1 on %2").arg(r.name, r.table);
            f.statements << QStringLiteral("drop rule %1 on %2").arg(quoteName(r.name), r.table);
            f.on = r.relname.toLower();
            f.ruleText = *text;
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
    PgWriters writers(c, *store);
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
} // namespace first::ledger_detail
