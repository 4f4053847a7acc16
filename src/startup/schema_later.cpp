// Columns that come to tables an earlier release's store already holds,
// added by the start's upgrade as its last change before it commits.
#include "startup/schema_build.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/vb/VbError.h"

namespace first {

namespace {

struct LaterColumn {
    const char* table;
    const char* name;
    const char* type;
    int textWidth;   // 0: not text
};

const LaterColumn kLaterColumns[] = {
    // The mark the purchase, sale and issue registers filter on.
    {"StoreBillTr", "active", "char(1)", 1},
    // The opening stock and rate the stock in hand reads of a billing item.
    {"item", "opbal", "float", 0},
    {"item", "opsrate", "float", 0},
};

// PostgreSQL rewrites a table and every index of it for a column whose type
// is a domain with a check (the text widths), even with no default: on a
// table holding rows the text type itself, unbounded, with no default is a
// change of the catalog alone. An empty table (a new store) gets the width.
QString pgDefinition(db::Connection& c, const QString& table, const LaterColumn& col)
{
    const QString name = QString::fromLatin1(col.name);
    if (col.textWidth > 0) {
        const bool empty = c.scalar(QStringLiteral("select not exists (select 1 from %1)").arg(table)).toBool();
        return name + QLatin1Char(' ') + c.textColumnType(empty ? col.textWidth : 0) + QStringLiteral(" null");
    }
    return common::rewriteDefinition(name + QLatin1Char(' ') + QLatin1String(col.type) + QStringLiteral(" null"),
                                     gDbType, false, &c);
}

// PostgreSQL adds a column to every table inheriting the one altered, which
// only their owner may do: while a site's table the program cannot detach
// inherits it (the start names it and asks for it to go), the column waits,
// and the start goes on without it.
bool heldByHeirs(db::Connection& c, const QString& table)
{
    if (c.engine() != db::Engine::Postgres)
        return false;
    return c.scalar(QStringLiteral("select count(*) from pg_catalog.pg_inherits i join pg_catalog.pg_class k on k.oid = "
                                   "i.inhrelid where i.inhparent = to_regclass(quote_ident(current_schema()) || '.' || "
                                   "lower(?)) and not pg_has_role(k.relowner, 'MEMBER')"),
                    {table})
               .toLongLong()
        > 0;
}

} // namespace

QList<int> laterTextWidths()
{
    QList<int> widths;
    for (const LaterColumn& col : kLaterColumns)
        if (col.textWidth > 0 && !widths.contains(col.textWidth))
            widths << col.textWidth;
    return widths;
}

void addLaterColumns(db::Connection& c)
{
    for (const LaterColumn& col : kLaterColumns) {
        const QString table = QString::fromLatin1(col.table);
        const QString name = QString::fromLatin1(col.name);
        if (!c.tableExists(table))
            continue;
        bool there = false;
        for (const db::ColumnInfo& info : c.columns(table))
            there = there || info.name.compare(name, Qt::CaseInsensitive) == 0;
        if (there || heldByHeirs(c, table))
            continue;
        // PostgreSQL: the table was taken in short tries at the start of
        // the transaction (tablesGettingLaterColumns).
        if (c.engine() == db::Engine::Postgres) {
            c.execute(QStringLiteral("alter table %1 add column if not exists %2").arg(table, pgDefinition(c, table, col)));
            continue;
        }
        const QString def = name + QLatin1Char(' ') + QLatin1String(col.type) + QStringLiteral(" null");
        // SQLite adds a column by an edit of the schema alone.
        if (c.engine() == db::Engine::Sqlite)
            c.execute(QStringLiteral("alter table %1 add column %2")
                          .arg(table, common::rewriteDefinition(def, gDbType, false, &c)));
        else
            common::createOrAlterTable({name + QLatin1Char(',') + def}, table, &c);
    }
}

bool laterColumnsPresent(db::Connection& c, const QHash<QString, QStringList>& catalog)
{
    for (const LaterColumn& col : kLaterColumns) {
        const auto table = catalog.constFind(QString::fromLatin1(col.table).toUpper());
        if (table != catalog.constEnd() && !table->contains(QString::fromLatin1(col.name).toUpper())
            && !heldByHeirs(c, QString::fromLatin1(col.table)))
            return false;
    }
    return true;
}

namespace {

bool columnThere(db::Connection& c, const QString& table, const QString& name)
{
    for (const db::ColumnInfo& info : c.columns(table))
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList tablesGettingLaterColumns(db::Connection& c)
{
    QStringList out;
    for (const LaterColumn& col : kLaterColumns) {
        const QString table = QString::fromLatin1(col.table);
        if (!out.contains(table) && c.tableExists(table) && !columnThere(c, table, QString::fromLatin1(col.name))
            && !heldByHeirs(c, table))
            out << table;
    }
    return out;
}

QString laterColumnsHeldBackNotice(db::Connection& c)
{
    if (c.engine() != db::Engine::Postgres)
        return QString();
    QStringList said;
    for (const LaterColumn& col : kLaterColumns) {
        const QString table = QString::fromLatin1(col.table);
        const QString name = QString::fromLatin1(col.name);
        if (!c.tableExists(table) || columnThere(c, table, name) || !heldByHeirs(c, table))
            continue;
        QStringList heirs, statements;
        db::Cursor rs(c, QStringLiteral("select k.relname::text, pg_catalog.pg_get_userbyid(k.relowner)::text from "
                                        "pg_catalog.pg_inherits i join pg_catalog.pg_class k on k.oid = i.inhrelid where "
                                        "i.inhparent = to_regclass(quote_ident(current_schema()) || '.' || lower(?)) and "
                                        "not pg_has_role(k.relowner, 'MEMBER') order by 1"),
                      {table});
        while (rs.next()) {
            heirs << QStringLiteral("%1 (owned by %2)").arg(rs.value(0).toString(), rs.value(1).toString());
            statements << QStringLiteral("alter table %1 no inherit %2").arg(rs.value(0).toString(), table.toLower());
        }
        said << QStringLiteral("The column %1 of %2 was not added: PostgreSQL adds a column to every table inheriting "
                               "%2 as well, and %3 belong(s) to another role. Until it is there, what reads it (the "
                               "registers' Marked and Unmarked choices) is refused. Have their owner run: %4 (the "
                               "lines stay in their table); VQ Store's next start then adds the column.")
                     .arg(name, table, heirs.join(QStringLiteral(", ")), statements.join(QStringLiteral("; ")));
    }
    return said.join(QLatin1Char(' '));
}

} // namespace first
