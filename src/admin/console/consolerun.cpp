#include "admin/console/consolerun.h"

#include "common/dataaccess.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"

#include <QMap>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace console {

namespace {

const QString kSource = QStringLiteral("runcmd");

[[noreturn]] void fail(const QSqlError& e)
{
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    throw vb::Error(vb::err::DbFailure, text, kSource);
}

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

void collect(QSqlQuery& q, db::Recordset& rows)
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

// Runs the statement and restores the connection whatever happens.
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(db::Connection& conn)
        : m_conn(conn)
        , m_db(conn.database())
    {
        QSqlQuery q(m_db);
        if (conn.engine() == db::Engine::Postgres) {
            if (!q.exec(QStringLiteral("BEGIN")))
                fail(q.lastError());
            m_open = true;
            if (!q.exec(QStringLiteral("SET TRANSACTION READ ONLY")))
                fail(q.lastError());
        } else if (conn.engine() == db::Engine::Sqlite) {
            if (!q.exec(QStringLiteral("PRAGMA query_only = ON")))
                fail(q.lastError());
            m_open = true;
        } else {
            throw vb::Error(vb::err::DbFailure, QStringLiteral("Read-only statements are not available on this database"),
                            kSource);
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

void runStatement(const QString& sql, bool readOnly, db::Connection& conn, db::Recordset& rows)
{
    rows.close();
    if (!readOnly) {
        QSqlQuery q(conn.database());
        const bool ok = q.exec(sql);
        // A statement of the console may have changed any table.
        conn.forgetColumns();
        if (!ok)
            fail(q.lastError());
        collect(q, rows);
        return;
    }
    if (conn.transactionLevel() > 0)
        throw vb::Error(vb::err::DbFailure, QStringLiteral("A transaction is open on this connection"), kSource);
    ReadOnlyScope scope(conn);
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    // Prepared, the text is one statement: nothing after a semicolon and no
    // transaction command can end the read-only transaction.
    if (!q.prepare(sql) || !q.exec())
        fail(q.lastError());
    collect(q, rows);
}

namespace {

void checkName(const QString& name, const QString& what)
{
    if (!common::isIdentifier(name))
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("\"") + name + QStringLiteral("\" is not a ") + what + QStringLiteral(" name"),
                        kSource);
}

} // namespace

void duplicateValues(const QString& table, const QString& column, db::Connection& conn, db::Recordset& rows)
{
    const QString t = table.trimmed();
    const QString c = column.trimmed();
    checkName(t, QStringLiteral("table"));
    checkName(c, QStringLiteral("column"));
    if (!conn.tableExists(t))
        throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("There is no table ") + t, kSource);
    db::Recordset groups;
    common::openRecordset(groups,
                          QStringLiteral("select ") + c + QStringLiteral(",count(*) as cntfld from ") + t
                              + QStringLiteral(" group by ") + c + QStringLiteral(" having count(*) > 1"),
                          db::CursorType::Static, db::LockType::ReadOnly, &conn);
    QMultiMap<QString, double> found;
    for (; !groups.eof(); groups.moveNext())
        found.insert(vb::textOf(groups.value(0)), groups.value(1).toDouble());
    rows.close();
    rows.appendField(QStringLiteral("codefld"), db::FieldType::VarChar);
    rows.appendField(QStringLiteral("cnt"), db::FieldType::Double);
    rows.openInMemory();
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        rows.addNew();
        rows.setValue(0, it.key());
        rows.setValue(1, it.value());
        rows.update();
    }
    if (rows.recordCount() > 0)
        rows.moveFirst();
}

QString missingMasterStatement(const QString& masterTable, const QString& masterField, const QString& childTable,
                               const QString& childField)
{
    checkName(masterTable.trimmed(), QStringLiteral("table"));
    checkName(masterField.trimmed(), QStringLiteral("column"));
    checkName(childTable.trimmed(), QStringLiteral("table"));
    checkName(childField.trimmed(), QStringLiteral("column"));
    return QStringLiteral("select ") + childField.trimmed() + QStringLiteral(" from ") + childTable.trimmed()
           + QStringLiteral(" where ") + childField.trimmed() + QStringLiteral(" not in (select ")
           + masterField.trimmed() + QStringLiteral(" from ") + masterTable.trimmed() + QStringLiteral(" ) ");
}

} // namespace console
