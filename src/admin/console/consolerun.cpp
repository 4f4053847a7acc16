#include "admin/console/consolerun.h"

#include "common/dataaccess.h"
#include "common/readonlyquery.h"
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

} // namespace

void runStatement(const QString& sql, bool readOnly, db::Connection& conn, db::Recordset& rows, QString* cut)
{
    rows.close();
    if (cut)
        cut->clear();
    if (!readOnly) {
        QSqlQuery q(conn.database());
        const bool ok = q.exec(sql);
        // A statement of the console may have changed any table.
        conn.forgetColumns();
        if (!ok)
            common::failQuery(q.lastError(), kSource);
        const common::ReadOnlyLimits limits;
        common::collectRows(q, rows, &limits, cut);
        return;
    }
    common::runReadOnly(sql, conn, rows, {}, kSource, cut);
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
