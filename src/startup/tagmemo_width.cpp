// The remembered values' key column, widened where an older database has it
// narrower than the keys the windows make.
#include "startup/schema_build.h"

#include "common/errorlog.h"
#include "common/layoutmemory.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>

namespace first {

namespace {

// The table's name as the database spells it; empty when there is none.
QString tagMemoTable(db::Connection& conn)
{
    for (const QString& t : conn.tableNames())
        if (t.compare(QLatin1String("tagmemo"), Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

// The declared width of tagname; 0 when unbounded, -1 when there is no such column.
int keyWidth(db::Connection& conn, const QString& table)
{
    for (const db::ColumnInfo& c : conn.columns(table))
        if (c.name.compare(QLatin1String("tagname"), Qt::CaseInsensitive) == 0)
            return c.definedSize;
    return -1;
}

bool narrow(int width)
{
    return width > 0 && width < common::kTagMemoKeyWidth;
}

// SQLite: the table is made again from its own create text with only the
// key column's width changed, so its other columns keep their types and
// collations; its indexes and triggers are made again after it.
void widenOnSqlite(db::Connection& conn, const QString& table)
{
    const QString create = conn.scalar(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"),
                                       {table})
                               .toString();
    static const QRegularExpression key(
        QStringLiteral(R"((["`\[]?\btagname\b["`\]]?\s+)(?:n?var)?char\s*\(\s*\d+\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    QString wide = create;
    wide.replace(key, QStringLiteral("\\1varchar(%1)").arg(common::kTagMemoKeyWidth));
    if (wide == create)
        throw vb::Error(5, QStringLiteral("the key column of %1 is not declared as a text of a width: %2").arg(table, create),
                        QStringLiteral("startup"));
    QStringList after;
    db::Recordset rs = conn.openRecordset(
        QStringLiteral("select sql from sqlite_master where type in ('index', 'trigger') and tbl_name = ? "
                       "and sql is not null"),
        db::CursorType::Static, db::LockType::ReadOnly, {table});
    for (; !rs.eof(); rs.moveNext())
        after << rs.value(0).toString();
    // The rows wait in a table of this session while the table is made again.
    const QString kept = QStringLiteral("temp.tagmemo_kept");
    conn.execute(QStringLiteral("drop table if exists %1").arg(kept));
    conn.execute(QStringLiteral("create table %1 as select * from \"%2\"").arg(kept, table));
    conn.execute(QStringLiteral("drop table \"%1\"").arg(table));
    conn.execute(wide);
    conn.execute(QStringLiteral("insert into \"%1\" select * from %2").arg(table, kept));
    conn.execute(QStringLiteral("drop table %1").arg(kept));
    for (const QString& sql : after)
        conn.execute(sql);
}

} // namespace

bool tagMemoKeysWide(db::Connection& conn)
{
    try {
        const QString table = tagMemoTable(conn);
        return table.isEmpty() || !narrow(keyWidth(conn, table));
    } catch (const vb::Error&) {
        return true;
    }
}

void widenTagMemoKeys(db::Connection& conn)
{
    try {
        const QString table = tagMemoTable(conn);
        if (table.isEmpty() || !narrow(keyWidth(conn, table)))
            return;
        // All or nothing; a failure leaves an enclosing transaction usable.
        db::Transaction tx(conn);
        if (conn.engine() == db::Engine::Sqlite)
            widenOnSqlite(conn, table);
        else
            conn.execute(QStringLiteral("alter table \"%1\" alter column tagname type %2")
                             .arg(table, conn.textColumnType(common::kTagMemoKeyWidth)));
        tx.commit();
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("Widening the key column of the remembered values"), false);
    } catch (const std::exception& e) {
        common::logCaughtError(vb::Error(5, QString::fromLocal8Bit(e.what()), QStringLiteral("startup")), 1,
                               QStringLiteral("Widening the key column of the remembered values"), false);
    }
}

} // namespace first
