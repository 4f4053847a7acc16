#include "admin/console/consolerun.h"

#include "common/dataaccess.h"
#include "common/readonlyquery.h"
#include "common/secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementGuard.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <QMap>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace console {

namespace {

const QString kSource = QStringLiteral("runcmd");

} // namespace

namespace {

[[noreturn]] void refuse(const QString& text)
{
    throw vb::Error(vb::err::DbFailure, text, kSource);
}

QString consoleMissingText(db::Connection& conn, const QString& reason)
{
    return QStringLiteral("On PostgreSQL the unlocked console runs its statements only as the role \"%1\", which "
                          "cannot reach the stock rules, and that role is not ready for this desk: %2. Nothing was "
                          "run. %3")
        .arg(common::kConsoleRole, reason,
             common::setUpStep(conn, common::kConsoleRole, common::kConsolePasswordFile));
}

std::unique_ptr<db::Connection> openPostgresWriter(db::Connection& conn)
{
    const QString password = common::consolePassword();
    if (password.isNull())
        refuse(consoleMissingText(conn, QStringLiteral("this desk has no %1 in its program folder (%2)")
                                      .arg(common::kConsolePasswordFile, QDir::toNativeSeparators(sys::programFolder()))));
    // The role's rights follow the schema's tables (the desks' role makes
    // them and so gives the rights); one desk at a time changes them.
    try {
        if (!db::typedWriterGrants(conn, common::kConsoleRole).isEmpty()) {
            db::Transaction tx(conn);
            conn.execute(QStringLiteral("select pg_advisory_xact_lock(hashtext('runcmd rights'))"));
            for (const QString& grant : db::typedWriterGrants(conn, common::kConsoleRole))
                conn.execute(grant);
            tx.commit();
        }
    } catch (const vb::Error& e) {
        refuse(consoleMissingText(conn, QStringLiteral("its rights could not be given (%1)").arg(e.description().trimmed())));
    }
    const QString problem = db::typedWriterProblem(conn, common::kConsoleRole);
    if (!problem.isEmpty())
        refuse(consoleMissingText(conn, problem));
    db::ConnectParams p = conn.params();
    p.user = common::kConsoleRole;
    p.password = password;
    auto own = std::make_unique<db::Connection>();
    try {
        own->open(p);
    } catch (const vb::Error& e) {
        refuse(consoleMissingText(
            conn, QStringLiteral("it cannot log in (%1)").arg(common::scrubSecrets(e.description()).trimmed())));
    }
    return own;
}

} // namespace

std::unique_ptr<db::Connection> openWriterConnection(db::Connection& conn)
{
    if (conn.transactionLevel() > 0)
        refuse(QStringLiteral("A transaction is open on this connection"));
    if (conn.engine() == db::Engine::Postgres)
        return openPostgresWriter(conn);
    if (conn.engine() != db::Engine::Sqlite)
        refuse(QStringLiteral("The console cannot change this database"));
    auto own = std::make_unique<db::Connection>();
    own->open(conn.params());
    db::guardTypedWrites(*own);
    return own;
}

void runStatement(const QString& sql, bool readOnly, db::Connection& conn, db::Recordset& rows, QString* cut)
{
    rows.close();
    if (cut)
        cut->clear();
    if (readOnly) {
        common::runReadOnly(sql, conn, rows, {}, kSource, cut);
        return;
    }
    const std::unique_ptr<db::Connection> own = openWriterConnection(conn);
    if (own->engine() == db::Engine::Postgres) {
        // One statement, whose failure is the run's: a text of several
        // would be told a success when only its first one ran.
        common::runOneStatement(*own, sql, rows, kSource, cut);
        conn.forgetColumns();
        return;
    }
    QSqlQuery q(own->database());
    const bool ok = q.exec(sql);
    // A statement of the console may have changed any table.
    conn.forgetColumns();
    if (!ok) {
        if (const QString refused = db::typedWriteRefusal(); !refused.isEmpty())
            refuse(refused);
        common::failQuery(q.lastError(), kSource);
    }
    const common::ReadOnlyLimits limits;
    common::collectRows(q, rows, &limits, cut);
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
