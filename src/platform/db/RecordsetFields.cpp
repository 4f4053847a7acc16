/*
 * Works out, for each column of a query's result, its name, type, size and source table, in one of
 * three ways chosen by the connection's engine. For SQLite the prepared statement is asked for
 * declared types and origins. For Postgres a first guess from the type OID is replaced by the
 * table's own column description wherever one can be matched. Other engines get only what Qt's
 * field metadata says. The results go into two lists that run parallel to the query's record, and
 * an empty string in them means that the origin is not known.
 */
#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <sqlite3.h>

// What a statement's columns are: their types, defined sizes and the table
// and column each comes from, as each engine tells them.
namespace db {

namespace {

// A column that is an expression, such as count(*), has no declaration or origin: SQLite returns
// null pointers for it and all three strings stay null.
struct SqliteColumnMeta {
    QString decl, table, column;
};

// Only reads metadata, so the statement is neither stepped nor reset and a query still being read
// keeps its place. The caller keeps ownership of it.
void readSqliteMeta(sqlite3_stmt* st, QVector<SqliteColumnMeta>& out)
{
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        SqliteColumnMeta m;
        m.decl = QString::fromUtf8(sqlite3_column_decltype(st, i));
        m.table = QString::fromUtf8(sqlite3_column_table_name(st, i));
        m.column = QString::fromUtf8(sqlite3_column_origin_name(st, i));
        out << m;
    }
}

// The declared types and origins of a result's columns, read from the
// statement the query already prepared: a second prepare of the same text
// cost a save as much again as its own (a document's union of a branch per
// batch most of all). A query that holds no statement has the text prepared
// here.
QVector<SqliteColumnMeta> sqliteMeta(Connection& conn, const QSqlQuery& q, const QString& sql)
{
    QVector<SqliteColumnMeta> out;
    if (const QSqlResult* r = q.result()) {
        const QVariant v = r->handle();
        // The driver hands its statement over as an untyped QVariant. The type name has to be
        // checked before the cast, since constData() points at the stored pointer, not at the
        // statement itself.
        if (v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0) {
            if (sqlite3_stmt* st = *static_cast<sqlite3_stmt* const*>(v.constData())) {
                readSqliteMeta(st, out);
                return out;
            }
        }
    }
    sqlite3* h = detail::sqliteHandle(conn.database());
    if (!h)
        return out;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // The text is only compiled, never run, so placeholders need no bound values here. On failure
    // the list stays empty and describeFields leaves the types at their defaults.
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK || !st) {
        if (st)
            sqlite3_finalize(st);
        return out;
    }
    readSqliteMeta(st, out);
    sqlite3_finalize(st);
    return out;
}

// Tries the fixed OIDs first, then the connection's own text type, and last the type Qt mapped the
// field to. The size is set only for character types with a length and is 0 otherwise.
FieldType fieldTypeFromPgOid(int oid, const QSqlField& f, int textOid, int* size)
{
    *size = 0;
    switch (oid) {
    case 16: return FieldType::Boolean;
    case 20: return FieldType::BigInt;
    case 21: return FieldType::SmallInt;
    case 23: case 26: return FieldType::Integer;
    case 700: return FieldType::Single;
    case 701: return FieldType::Double;
    case 790: return FieldType::Currency;
    case 1700: return FieldType::Numeric;
    case 1082: return FieldType::DBDate;
    case 1083: return FieldType::DBTime;
    case 1114: case 1184: return FieldType::DBTimeStamp;
    case 25: return FieldType::LongVarChar;
    case 17: return FieldType::LongVarBinary;
    // A length of 50 gives VarChar with size 50; a missing length (0 or negative) gives
    // LongVarChar with size 0.
    case 1043: case 19:
        *size = f.length() > 0 ? int(f.length()) : 0;
        return *size > 0 ? FieldType::VarChar : FieldType::LongVarChar;
    case 1042:
        *size = f.length() > 0 ? int(f.length()) : 1;
        return FieldType::Char;
    default:
        break;
    }
    // This OID differs between databases, so it is passed in; a value of 0 or less means there is
    // none to compare with.
    if (textOid > 0 && oid == textOid)
        return FieldType::LongVarChar;
    switch (f.metaType().id()) {
    case QMetaType::Int: return FieldType::Integer;
    case QMetaType::LongLong: return FieldType::BigInt;
    case QMetaType::Double: return FieldType::Double;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QDate: return FieldType::DBDate;
    case QMetaType::QDateTime: return FieldType::DBTimeStamp;
    case QMetaType::QTime: return FieldType::DBTime;
    case QMetaType::QByteArray: return FieldType::LongVarBinary;
    default: return FieldType::LongVarChar;   // citext and other text-like types
    }
}

// Text counts as VarChar only from 1 to 7999 characters: 7999 keeps its size, while 8000 or an
// unknown length gives LongVarChar with size 0. An unlisted type becomes Empty here, not text as
// in fieldTypeFromPgOid.
FieldType fieldTypeFromMeta(const QSqlField& f, int* size)
{
    *size = 0;
    switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort: return FieldType::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong: return FieldType::BigInt;
    case QMetaType::Double: case QMetaType::Float: return FieldType::Double;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QDate: return FieldType::DBDate;
    case QMetaType::QDateTime: return FieldType::DBTimeStamp;
    case QMetaType::QTime: return FieldType::DBTime;
    case QMetaType::QByteArray: return FieldType::LongVarBinary;
    case QMetaType::QString:
        if (f.length() > 0 && f.length() < 8000) {
            *size = int(f.length());
            return FieldType::VarChar;
        }
        return FieldType::LongVarChar;
    default: return FieldType::Empty;
    }
}

} // namespace

namespace detail {

void describeFields(Connection& c, const QSqlQuery& q, const QString& sql, QVector<FieldInfo>& fields,
                    QVector<QString>& origin)
{
    const QSqlRecord rec = q.record();
    const Engine engine = c.engine();
    // Clearing before resizing drops what an earlier result left, so each entry starts from
    // FieldInfo's defaults.
    fields.clear();
    fields.resize(rec.count());
    origin = QVector<QString>(rec.count());
    if (engine == Engine::Sqlite) {
        const auto meta = sqliteMeta(c, q, sql);
        for (int i = 0; i < rec.count(); ++i) {
            FieldInfo& f = fields[i];
            f.name = rec.fieldName(i);
            // The metadata may be shorter than the record, or empty when the prepare failed; such
            // a column keeps its name and the type Empty.
            if (i < meta.size()) {
                f.type = detail::fieldTypeFromDecl(meta[i].decl, &f.definedSize, &f.precision, &f.scale);
                f.baseTable = meta[i].table;
                origin[i] = meta[i].column;
            }
        }
    } else if (engine == Engine::Postgres) {
        // Holds each table's columns for this call, so ten fields of one table ask the connection
        // once.
        QHash<QString, QList<ColumnInfo>> tableCols;
        QSet<QString> reread;   // tables whose columns were read for this result
        const int textOid = c.pgTextTypeOid();
        // The result itself names each field's column in its table, also
        // under a name of the query's own (an alias).
        const PGresult* res = nullptr;
        if (const QSqlResult* r = q.result()) {
            const QVariant h = r->handle();
            if (h.isValid() && (qstrcmp(h.typeName(), "PGresult*") == 0 || qstrcmp(h.typeName(), "pg_result*") == 0))
                res = *static_cast<PGresult* const*>(h.constData());
            // Positions are looked up by field index, so a result with another number of columns
            // cannot be used. The pointer is borrowed from the query and must not be cleared here.
            if (res && PQnfields(res) != rec.count())
                res = nullptr;
        }
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField qf = rec.field(i);
            FieldInfo& f = fields[i];
            f.name = qf.name();
            f.type = fieldTypeFromPgOid(qf.typeID(), qf, textOid, &f.definedSize);
            if (f.type == FieldType::Numeric) {
                f.precision = qf.length() > 0 ? int(qf.length()) : 0;
                f.scale = qf.precision() > 0 ? int(qf.precision()) : 0;
            }
            const QString t = qf.tableName();
            if (t.isEmpty())
                continue;
            if (!tableCols.contains(t))
                tableCols.insert(t, c.knownColumns(t));
            const auto match = [&]() -> const ColumnInfo* {
                for (const ColumnInfo& ci : tableCols[t])
                    if (ci.name.compare(f.name, Qt::CaseInsensitive) == 0)
                        return &ci;
                return nullptr;
            };
            // Column numbers in a table start at 1; PQftablecol gives 0 for a field that is not a
            // plain column reference.
            const int attnum = res ? PQftablecol(res, i) : 0;
            const auto atPosition = [&]() -> const ColumnInfo* {
                if (attnum <= 0)
                    return nullptr;
                for (const ColumnInfo& ci : tableCols[t])
                    if (ci.position == attnum)
                        return &ci;
                return nullptr;
            };
            const ColumnInfo* ci = match();
            // One reread per table is enough: with three unmatched names from the same table, only
            // the first causes it. No pointer into the old list is held at this point, so
            // replacing the list is harmless.
            if (!ci && !reread.contains(t)) {
                // Added since it was read, or a name of the query's own.
                reread.insert(t);
                tableCols[t] = c.knownColumns(t, true);
                ci = match();
            }
            // A table's column under an alias: its type and size as declared,
            // as on the other engines (what it writes to stays as it was).
            const bool aliased = !ci;
            // For "select qty as n" on a table without a column n, the name fails even after the
            // reread, and the position finds qty. The field takes qty's type and size, but its
            // baseTable and origin stay empty.
            if (aliased)
                ci = atPosition();
            if (ci) {
                f.type = ci->type;
                f.definedSize = ci->definedSize;
                f.precision = ci->precision;
                f.scale = ci->scale;
                if (!aliased) {
                    f.baseTable = t;
                    origin[i] = ci->name;
                }
            }
        }
    } else {
        // No origin column is filled in for these engines, so those entries stay empty; precision
        // and scale stay 0.
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField qf = rec.field(i);
            FieldInfo& f = fields[i];
            f.name = qf.name();
            f.type = fieldTypeFromMeta(qf, &f.definedSize);
            f.baseTable = qf.tableName();
        }
    }
}

} // namespace detail

} // namespace db
