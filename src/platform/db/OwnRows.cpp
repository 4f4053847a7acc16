#include "platform/db/OwnRows.h"

#include "platform/db/SqlTokens.h"

#include <QList>

namespace db {

namespace {

QStringList& ownRowsTables()
{
    static QStringList tables;
    return tables;
}

using sqltext::Token;

// One level of parentheses (the statement's own is the first).
struct Level {
    bool query = false;   // a SELECT, UPDATE or DELETE read at this level
    bool deleting = false;
    bool list = false;    // in a FROM, USING, LOCK or TRUNCATE list: a comma is followed by a table
    bool joined = false;  // a JOIN read since the list began (its USING names columns)
    bool merging = false; // a MERGE read at this level, its USING still to come
};

bool oneOf(const Token& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (t.is(w))
            return true;
    return false;
}

// Statements that name tables without reading or writing their rows.
bool leftAsWritten(const Token& first)
{
    return oneOf(first, {"grant", "revoke", "alter", "drop", "comment", "security", "reindex", "cluster", "vacuum",
                         "analyze", "refresh", "import", "reassign"});
}

// Whether SELECT, UPDATE or DELETE at i starts a statement or a query (not
// a right's name, a trigger's event, a locking clause or ON CONFLICT's).
// Whether the FOR before i ends a DECLARE's cursor (its query follows).
bool cursorFor(const QList<Token>& v, qsizetype i)
{
    return i >= 2 && v[i - 1].is("for") && oneOf(v[i - 2], {"cursor", "hold"});
}

// Whether the token before i ends INSERT INTO name (schema-qualified or not).
bool insertedInto(const QList<Token>& v, qsizetype i)
{
    if (i < 2 || !v[i - 1].name)
        return false;
    return v[i - 2].is("into") || (i >= 4 && v[i - 2].isSymbol(".") && v[i - 4].is("into"));
}

bool startsQuery(const QList<Token>& v, qsizetype i)
{
    if (i == 0)
        return true;
    const Token& p = v[i - 1];
    // MERGE's WHEN ... THEN UPDATE / DELETE act on its own target.
    return !(p.isSymbol(",") || oneOf(p, {"grant", "revoke", "after", "before", "of", "or", "on", "instead", "for", "key",
                                          "do", "no", "all", "privileges", "then"}))
           || (p.is("all") && i >= 2 && oneOf(v[i - 2], {"union", "intersect", "except"})) || cursorFor(v, i);
}

} // namespace

void setOwnRowsOnlyTables(const QStringList& tables)
{
    QStringList lower;
    for (const QString& t : tables)
        lower << t.toLower();
    ownRowsTables() = lower;
}

const QStringList& ownRowsOnlyTables()
{
    return ownRowsTables();
}

QString withOwnRowsOnly(const QString& sql)
{
    const QStringList& tables = ownRowsOnlyTables();
    return tables.isEmpty() ? sql : detail::ownRowsOnly(sql, tables);
}

QList<detail::OwnRowsPlace> detail::ownRowsPlaces(const QString& sql, const QStringList& tables)
{
    QList<OwnRowsPlace> places;
    const QList<Token> v = sqltext::tokens(sql, sqltext::Dialect::Postgres);
    QList<Level> levels{Level{}};
    bool table = false;        // the next token stands where the grammar takes a table
    bool skipped = false;      // the statement is left as written
    bool statementStart = true;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const Token& t = v[i];
        Level& level = levels.last();
        if (t.isSymbol(";")) {
            levels = {Level{}};
            table = skipped = false;
            statementStart = true;
            continue;
        }
        if (statementStart) {
            skipped = leftAsWritten(t);
            statementStart = false;
        }
        if (skipped)
            continue;
        if (t.isSymbol("(") || t.isSymbol("[")) {
            // A level of its own; a parenthesised join's first table stands
            // where the grammar takes one, as the parenthesis did.
            levels.append(Level{});
            continue;
        }
        if (t.isSymbol(")") || t.isSymbol("]")) {
            if (levels.size() > 1)
                levels.removeLast();
            table = false;
            continue;
        }
        if (table) {
            table = false;
            if (t.is("only"))
                continue;   // the statement says so itself
            if (t.is("lateral") || t.is("table")) {
                table = true;
                continue;
            }
            if (t.name && !oneOf(t, {"select", "with", "values"})) {
                // schema.table: the last part names it; name(...) is a function.
                qsizetype last = i;
                while (last + 2 < v.size() && v[last + 1].isSymbol(".") && v[last + 2].name)
                    last += 2;
                const bool called = last + 1 < v.size() && v[last + 1].isSymbol("(");
                if (!called && tables.contains(v[last].text)) {
                    OwnRowsPlace place{t.begin};
                    // name * : the table and its heirs, which ONLY does not take.
                    if (last + 1 < v.size() && v[last + 1].isSymbol("*")) {
                        place.starFrom = v[last].end;
                        place.starTo = v[last + 1].end;
                        ++last;
                    }
                    places << place;
                }
                i = last;
                continue;
            }
        }
        if (!t.name || t.quoted) {
            if (t.isSymbol(",") && level.list)
                table = true;
            continue;
        }
        const bool query = (t.is("select") || t.is("update") || t.is("delete")) && startsQuery(v, i);
        if (query) {
            level.query = true;
            level.deleting = t.is("delete");
            level.list = level.joined = false;
            if (t.is("update"))
                table = true;
        } else if (t.is("from")) {
            // Not IS [NOT] DISTINCT FROM, nor a function's FROM (extract, substring, trim).
            const bool distinct = i > 0 && v[i - 1].is("distinct");
            if (level.query && !distinct) {
                table = level.list = true;
                level.joined = false;
            }
        } else if (t.is("join")) {
            table = true;
            level.joined = true;
        } else if (t.is("merge") && i + 1 < v.size() && v[i + 1].is("into") && (i == 0 || startsQuery(v, i))) {
            // MERGE INTO target USING source: one table each.
            level.merging = true;
            level.query = level.list = level.joined = false;
            table = true;
            ++i;
        } else if (t.is("using")) {
            // DELETE's USING lists tables; a join's names its columns;
            // MERGE's names its source.
            if (level.merging) {
                level.merging = false;
                table = true;
            } else if (level.query && level.deleting && !level.joined) {
                table = level.list = true;
            }
        } else if (t.is("lock") || t.is("truncate")) {
            if (i == 0 || v[i - 1].isSymbol(";")) {
                table = level.list = true;
                level.joined = false;
            }
        } else if (t.is("table")) {
            // TABLE name as a query of its own: first, in parentheses, after
            // a set operation, a WITH's last parenthesis, a cursor's FOR,
            // CREATE ... AS, EXPLAIN or INSERT INTO name; not NEW TABLE
            // AS, RETURNS TABLE (...) or CREATE TABLE.
            const bool query = i == 0 || v[i - 1].isSymbol("(") || v[i - 1].isSymbol(")")
                               || oneOf(v[i - 1], {"union", "intersect", "except", "all", "distinct", "as", "explain",
                                                   "analyze", "verbose", "value"})
                               || cursorFor(v, i) || insertedInto(v, i);
            if (query && i + 1 < v.size() && v[i + 1].name)
                table = true;
        } else if (oneOf(t, {"where", "group", "order", "having", "limit", "offset", "fetch", "window", "union",
                             "intersect", "except", "returning", "for", "set", "into", "values"})) {
            level.list = false;
            level.joined = false;
        }
    }
    return places;
}

QString detail::ownRowsOnly(const QString& sql, const QStringList& tables)
{
    bool named = false;
    for (const QString& t : tables)
        named = named || sql.contains(t, Qt::CaseInsensitive);
    // A U&"..." name may spell it with escapes.
    named = named || sql.contains(QLatin1String("u&"), Qt::CaseInsensitive);
    if (!named)
        return sql;
    const QList<OwnRowsPlace> places = ownRowsPlaces(sql, tables);
    if (places.isEmpty())
        return sql;
    QString out;
    out.reserve(sql.size() + 6 * places.size());
    qsizetype from = 0;
    for (const OwnRowsPlace& p : places) {
        out += QStringView(sql).mid(from, p.at - from);
        // A quoted name may follow its keyword with no blank between
        // (from"stockbalance"): ONLY is a word of its own.
        const QChar before = p.at > 0 ? sql.at(p.at - 1) : QChar(u' ');
        if (before.isLetterOrNumber() || before == u'_' || before == u'$')
            out += QLatin1Char(' ');
        out += QLatin1String("only ");
        from = p.at;
        if (p.starFrom >= 0) {
            out += QStringView(sql).mid(from, p.starFrom - from);
            from = p.starTo;
        }
    }
    out += QStringView(sql).mid(from);
    return out;
}

} // namespace db
