// The catalog of a connection: its tables, their columns and keys.
#include "platform/db/Connection.h"

#include "platform/db/DbInternal.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace db {

using detail::throwDb;

namespace {

// PostgreSQL: the visible relation of that name of the connection's own
// schema or temporary tables, compared without regard to case.
const QString kPgRelation =
    QStringLiteral("SELECT c.oid FROM pg_class c WHERE lower(c.relname) = lower(?) AND c.relkind IN ('r','p','v','m','f') "
                   "AND pg_table_is_visible(c.oid) AND ")
    + QLatin1String(kPgOwnRelation) + QStringLiteral(" ORDER BY (c.relname = ?) DESC, c.relkind LIMIT 1");

} // namespace

// The scope differs by engine: SQLite lists the tables of the main schema and no temporary ones,
// PostgreSQL the ordinary and partitioned tables of the current schema, ODBC what the driver
// reports. Views are left out on the first two. ODBC names keep the driver's order.
QStringList Connection::tableNames()
{
    QStringList out;
    QSqlQuery q(db());
    switch (m_params.engine) {
    case Engine::Sqlite:
        // An underscore in LIKE matches any one character, hence the escape: a user's table
        // sqlitebooks stays listed while sqlite_sequence is dropped.
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")))
            throwDb(q.lastError());
        while (q.next())
            out << q.value(0).toString();
        break;
    case Engine::Postgres: {
        // Through the statement runner, one value: a link lost under it is
        // made again and the read runs once more.
        const QByteArray names =
            scalar(QStringLiteral("SELECT coalesce(json_agg(c.relname::text ORDER BY c.relname), '[]')::text FROM "
                                  "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                                  "current_schema() AND c.relkind IN ('r','p')"))
                .toString()
                .toUtf8();
        // json_agg over no rows is null, which coalesce turns into '[]', so a schema without
        // tables ends as an empty list. JSON also keeps names holding commas or quotes whole.
        for (const QJsonValue& name : QJsonDocument::fromJson(names).array())
            out << name.toString();
        break;
    }
    case Engine::Odbc:
        out = db().tables(QSql::Tables);
        break;
    }
    return out;
}

// Wider than tableNames(): views count too, as do SQLite's temporary tables and PostgreSQL's
// materialized views and foreign tables. A name can therefore exist here and be absent from that
// list.
bool Connection::tableExists(const QString& table)
{
    switch (m_params.engine) {
    case Engine::Sqlite:
        return scalar(QStringLiteral("SELECT count(*) FROM (SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                     "UNION ALL SELECT name FROM sqlite_temp_master WHERE type IN ('table','view')) "
                                     "WHERE lower(name) = lower(?)"),
                      {table})
                   .toInt()
            > 0;
    case Engine::Postgres:
        // The name is bound twice, first for the match without case, then to sort the exact
        // spelling first. With both "Orders" and "orders" present, asking for "orders" picks the
        // latter.
        return scalar(kPgRelation, {table, table}).isValid();
    case Engine::Odbc: {
        const QStringList all = db().tables(QSql::AllTables);
        for (const QString& t : all)
            if (t.compare(table, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    }
    return false;
}

bool Connection::indexExists(const QString& name)
{
    switch (m_params.engine) {
    case Engine::Sqlite:
        // Unlike tableExists(), this compares the name exactly as SQLite stored it, case included.
        return scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"), {name})
                   .toInt()
            > 0;
    case Engine::Postgres:
        // Unquoted names are folded to lower case.
        return scalar(QStringLiteral("select count(*) from pg_catalog.pg_class c where c.relkind in ('i','I') and "
                                     "c.relname = lower(?) and ")
                          + QLatin1String(kPgOwnRelation),
                      {name})
                   .toInt()
            > 0;
    case Engine::Odbc:
        // No lookup is made for ODBC, so true is no proof there that the index exists.
        return true;
    }
    return false;
}

// An unknown table gives an empty list, not an error; knownColumns() relies on that. Only the
// PostgreSQL branch fills in position.
QList<ColumnInfo> Connection::columns(const QString& table)
{
    QList<ColumnInfo> out;
    if (m_params.engine == Engine::Sqlite) {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"));
        q.addBindValue(table);
        if (!q.exec())
            throwDb(q.lastError());
        while (q.next()) {
            ColumnInfo c;
            c.name = q.value(0).toString();
            c.typeName = q.value(1).toString().toLower();
            c.type = detail::fieldTypeFromDecl(c.typeName, &c.definedSize, &c.precision, &c.scale);
            c.nullable = q.value(2).toInt() == 0;
            out << c;
        }
    } else if (m_params.engine == Engine::Postgres) {
        // Resolving the name first means the column query works by oid, on the same relation
        // tableExists() finds, with no quoting or case to handle.
        const QVariant oid = scalar(kPgRelation, {table, table});
        if (!oid.isValid())
            return out;
        QSqlQuery q(db());
        // System columns have numbers below 1, and dropped columns keep their row in pg_attribute,
        // so both are filtered out.
        q.prepare(QStringLiteral(
            "SELECT a.attname, format_type(a.atttypid, a.atttypmod), t.typtype, "
            "format_type(t.typbasetype, t.typtypmod), t.typname, a.attnotnull, a.attnum "
            "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE a.attrelid = ?::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
        q.addBindValue(oid.toLongLong());
        if (!q.exec())
            throwDb(q.lastError());
        static const QRegularExpression sized(QStringLiteral("^vq_(?:ci)?varchar_(\\d+)$"));
        while (q.next()) {
            ColumnInfo c;
            c.name = q.value(0).toString();
            QString type = q.value(1).toString().toLower();
            const QString typName = q.value(4).toString().toLower();
            if (q.value(2).toString() == QLatin1String("d")) {
                // Our text domains report as the varchar they stand for.
                const auto m = sized.match(typName);
                // For a vq_civarchar_40 column the captured 40 gives varchar(40); its base type
                // alone would be citext and lose the length. Other domains report their base type,
                // such as numeric(10,2).
                if (m.hasMatch())
                    type = QStringLiteral("varchar(%1)").arg(m.captured(1));
                else
                    type = q.value(3).toString().toLower();
            }
            // Tested by ending because format_type adds the schema when it is not on the search
            // path: citext and public.citext both become text. It runs after the domain step, so
            // domains over these types are covered too.
            if (type.endsWith(QLatin1String("vqtext")) || type.endsWith(QLatin1String("citext")))
                type = QStringLiteral("text");
            c.typeName = type;
            c.type = detail::fieldTypeFromDecl(type, &c.definedSize, &c.precision, &c.scale);
            c.nullable = !q.value(5).toBool();
            // Numbers are not closed up after a drop: without its second column, a table of three
            // reports positions 1 and 3.
            c.position = q.value(6).toInt();
            out << c;
        }
    } else {
        const QSqlRecord rec = db().record(table);
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            ColumnInfo c;
            c.name = f.name();
            // The driver's record carries Qt types, not declarations, so a text column is named
            // qstring here.
            c.typeName = QString::fromLatin1(f.metaType().name()).toLower();
            switch (f.metaType().id()) {
            case QMetaType::Int: c.type = FieldType::Integer; break;
            case QMetaType::LongLong: c.type = FieldType::BigInt; break;
            case QMetaType::Double: c.type = FieldType::Double; break;
            case QMetaType::Bool: c.type = FieldType::Boolean; break;
            case QMetaType::QDate: c.type = FieldType::DBDate; break;
            case QMetaType::QDateTime: c.type = FieldType::DBTimeStamp; break;
            case QMetaType::QByteArray: c.type = FieldType::LongVarBinary; break;
            default:
                // A length of 50 gives VarChar with size 50; 0, -1 or 8000 gives LongVarChar with
                // size 0. Types not listed above land here as well.
                c.type = f.length() > 0 && f.length() < 8000 ? FieldType::VarChar : FieldType::LongVarChar;
                c.definedSize = c.type == FieldType::VarChar ? f.length() : 0;
            }
            // A status the driver leaves unknown counts as nullable.
            c.nullable = f.requiredStatus() != QSqlField::Required;
            out << c;
        }
    }
    return out;
}

// Columns are cached under the lower-case table name; refresh skips the lookup but still stores
// the result. Without an SQLite handle nothing here detects a changed table, so callers must ask
// for a refresh.
QList<ColumnInfo> Connection::knownColumns(const QString& table, bool refresh)
{
    // SQLite counts every change of the file's tables, by any program, in
    // the file's header: a count that moved since the columns were read
    // means they may be stale.
    if (sqlite3* h = sqliteHandle()) {
        sqlite3_stmt* st = nullptr;
        qint64 version = -1;
        if (sqlite3_prepare_v2(h, "pragma schema_version", -1, &st, nullptr) == SQLITE_OK && st
            && sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        // The count does not tell which table changed, so a move from 7 to 8 empties the whole
        // cache. A failed read leaves -1 and empties it too, and the next good read differs from
        // -1 and does so again.
        if (version < 0 || version != m_sqliteSchemaVersion)
            m_knownColumns.clear();
        m_sqliteSchemaVersion = version;
    }
    const QString key = table.toLower();
    if (!refresh) {
        const auto it = m_knownColumns.constFind(key);
        if (it != m_knownColumns.constEnd())
            return *it;
    }
    QList<ColumnInfo> cols = columns(table);
    // An empty result is never cached, so a table created later is found on the next call, and a
    // refresh that finds the table gone drops its old entry.
    if (cols.isEmpty())
        m_knownColumns.remove(key);
    else
        m_knownColumns.insert(key, cols);
    return cols;
}

// Columns come in key order, not table order; the list is empty when there is no key or no such
// table.
QStringList Connection::primaryKey(const QString& table)
{
    QStringList out;
    if (m_params.engine == Engine::Sqlite) {
        QSqlQuery q(db());
        // pk is 0 outside the key and otherwise the place in it: PRIMARY KEY (b, a) on a table (a,
        // b) returns b, then a.
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
        q.addBindValue(table);
        if (!q.exec())
            throwDb(q.lastError());
        while (q.next())
            out << q.value(0).toString();
    } else if (m_params.engine == Engine::Postgres) {
        const QVariant oid = scalar(kPgRelation, {table, table});
        if (!oid.isValid())
            return out;
        QSqlQuery q(db());
        // The join alone fixes no order, so array_position restores the key's: an indkey of "3 1"
        // puts column 3 before column 1.
        q.prepare(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                 "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = ?::oid AND i.indisprimary "
                                 "ORDER BY array_position(i.indkey::int2[], a.attnum)"));
        q.addBindValue(oid.toLongLong());
        if (!q.exec())
            throwDb(q.lastError());
        while (q.next())
            out << q.value(0).toString();
    } else {
        const QSqlIndex idx = db().primaryIndex(table);
        for (int i = 0; i < idx.count(); ++i)
            out << idx.fieldName(i);
    }
    return out;
}

} // namespace db
