#include "common/readonlyquery.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace common {

[[noreturn]] void failQuery(const QSqlError& e, const QString& source)
{
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    throw vb::Error(vb::err::DbFailure, text, source);
}

namespace {

db::FieldType typeOf(const QMetaType& t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return db::FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return db::FieldType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return db::FieldType::Double;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return db::FieldType::Date;
    case QMetaType::Bool:
        return db::FieldType::Boolean;
    case QMetaType::QByteArray:
        return db::FieldType::LongVarBinary;
    default:
        return db::FieldType::VarChar;
    }
}

} // namespace

void collectRows(QSqlQuery& q, db::Recordset& rows)
{
    rows.close();
    if (!q.isSelect())
        return;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        QString name = rec.fieldName(i);
        if (name.isEmpty())
            name = QStringLiteral("Expr%1").arg(i + 1);
        rows.appendField(name, typeOf(rec.field(i).metaType()));
    }
    rows.openInMemory();
    while (q.next()) {
        rows.addNew();
        for (int i = 0; i < rec.count(); ++i)
            rows.setValue(i, q.value(i));
        rows.update();
    }
    if (rows.recordCount() > 0)
        rows.moveFirst();
}

namespace {

// Runs the statement and restores the connection whatever happens.
class ReadOnlyScope {
public:
    ReadOnlyScope(db::Connection& conn, const QString& source)
        : m_conn(conn)
        , m_db(conn.database())
    {
        QSqlQuery q(m_db);
        if (conn.engine() == db::Engine::Postgres) {
            if (!q.exec(QStringLiteral("BEGIN")))
                failQuery(q.lastError(), source);
            m_open = true;
            if (!q.exec(QStringLiteral("SET TRANSACTION READ ONLY")))
                failQuery(q.lastError(), source);
        } else if (conn.engine() == db::Engine::Sqlite) {
            if (!q.exec(QStringLiteral("PRAGMA query_only = ON")))
                failQuery(q.lastError(), source);
            m_open = true;
        } else {
            throw vb::Error(vb::err::DbFailure, QStringLiteral("Read-only statements are not available on this database"),
                            source);
        }
    }
    ~ReadOnlyScope()
    {
        if (!m_open)
            return;
        QSqlQuery q(m_db);
        q.exec(m_conn.engine() == db::Engine::Postgres ? QStringLiteral("ROLLBACK")
                                                      : QStringLiteral("PRAGMA query_only = OFF"));
    }

private:
    db::Connection& m_conn;
    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace

void runReadOnly(const QString& sql, db::Connection& conn, db::Recordset& rows, const QVariantList& binds,
                 const QString& source)
{
    rows.close();
    if (conn.transactionLevel() > 0)
        throw vb::Error(vb::err::DbFailure, QStringLiteral("A transaction is open on this connection"), source);
    ReadOnlyScope scope(conn, source);
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    // Prepared, the text is one statement: nothing after a semicolon and no
    // transaction command can end the read-only transaction.
    if (!q.prepare(sql))
        failQuery(q.lastError(), source);
    for (const QVariant& v : binds)
        q.addBindValue(conn.toBindValue(v));
    if (!q.exec())
        failQuery(q.lastError(), source);
    collectRows(q, rows);
}

} // namespace common
