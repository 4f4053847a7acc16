/*
 * Compiles one SQL text with SQLite's C interface and runs it as often as asked, each time with a
 * fresh set of values. The handle is borrowed from the Connection and is not closed here; only the
 * compiled statement is owned. Errors from preparing, binding and stepping all go through fail(),
 * which throws.
 */
#include "platform/db/SqliteStatement.h"

#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

#include <sqlite3.h>

namespace db {

namespace {
const QString kSource = QStringLiteral("db::SqliteStatement");
}

SqliteStatement::SqliteStatement(Connection& conn, const QString& sql)
    : m_db(conn.sqliteHandle())
    , m_sql(sql)
{
    if (!m_db)
        throw vb::Error(vb::err::OperationNotAllowed,
                        QStringLiteral("Operation is not allowed when the object is closed."), kSource);
    const QByteArray text = sql.toUtf8();
    // The length is in UTF-8 bytes, hence text.size() and not sql.size(). When this fails SQLite
    // leaves m_stmt null, so there is nothing to finalise although the destructor does not run
    // after a throw.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail()
{
    // The message is copied first, as later calls on the handle may replace it.
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (m_stmt)
        sqlite3_reset(m_stmt);
    throw vb::Error(vb::err::DbFailure, text, kSource);
}

void SqliteStatement::run(const QVariantList& values)
{
    // SQLite refuses to bind to a statement still in progress, so the reset comes first. It keeps
    // the old values, so they are cleared apart: a shorter list leaves the remaining marks null.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i + 1);
        } else {
            // The types the driver binds as numbers and blobs; the rest as text.
            switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::Bool:
            case QMetaType::UInt:
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLite makes its own copy (SQLITE_TRANSIENT), because b is gone before the
                // statement is stepped.
                rc = sqlite3_bind_blob(m_stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString s = v.toString();
                rc = sqlite3_bind_text16(m_stmt, i + 1, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }
    int rc;
    // Rows the statement returns are passed over unread.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    // Reset at once: a statement left at its end keeps its read open.
    sqlite3_reset(m_stmt);
}

int SqliteStatement::maxBinds(Connection& conn)
{
    sqlite3* h = conn.sqliteHandle();
    // A limit of -1 changes nothing and only reads the current one.
    return h ? sqlite3_limit(h, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
}

} // namespace db
