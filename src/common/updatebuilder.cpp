/*
 * Builds an insert or update statement from a list of column values and runs it. Callers fill the
 * list with addUpdateColumn; updateTable then reads each column's type and size from the database,
 * or from a recordset handed in, and writes them into that same list. Only after that can the
 * statement be built, because valueText picks the number, date or quoted text form by the stored
 * type. Database errors are logged and raised again with the statement attached.
 */
#include "common/updatebuilder.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/querylog.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

namespace common {

// --- dialect texts of the builder --------------------------------------------
namespace dialect_ub {

// Column names in brackets on Access and SQL Server, bare elsewhere.
QString columnName(const QString& name, const QString& kind)
{
    const QString n = name.trimmed();
    return isAccess(kind) || isSqlServer(kind) ? QLatin1Char('[') + n + QLatin1Char(']') : n;
}

} // namespace dialect_ub

namespace {

QString valueText(const updateData& d, const QString& kind)
{
    if (isNumericType(d.datatype))
        return plainNumber(toDouble(d.colval));
    if (isDateType(d.datatype))
        return sqlDate(toDate(d.colval, zeroDate()), kind);
    // Unbounded (memo) columns report no size; a longer text is refused.
    const QString text = fittedText(toText(d.colval, QString()), int(d.Maxlength), d.colname);
    // Escaping follows the size check, so characters it adds do not count against the column's
    // width.
    return QLatin1Char('\'') + sqlEscape(text) + QLatin1Char('\'');
}

void readStructure(const db::Recordset& rs, UpdateColumns& cols)
{
    // Fields that are not in the update list are passed over by setUpdateColumnType, so the
    // recordset may hold more columns than are being written.
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const db::FieldInfo& f = rs.fieldInfo(i);
        setUpdateColumnType(cols, f.name, f.definedSize, int(f.type));
    }
}

} // namespace

void addUpdateColumn(UpdateColumns& cols, const QString& name, const QVariant& value, const QString& /*unused*/)
{
    const QString wanted = name.trimmed().toUpper();
    // A repeated name is only announced here; the code still goes on to add the column below.
    for (const updateData& d : cols)
        if (d.colname.trimmed().toUpper() == wanted)
            ui::notice(QStringLiteral("Error: Following code is duplicatd in updation ") + name);
    updateData d;
    d.colname = name.toUpper();
    d.colval = value;
    // The upper-case key is the one setUpdateColumnType looks up, which lets the database report
    // names in any case.
    const QString key = d.colname;
    cols.add(std::move(d), key);
}

void setUpdateColumnType(UpdateColumns& cols, const QString& name, double maxLength, int dataType)
{
    const QString key = name.toUpper();
    if (!cols.contains(key))
        return;
    // Changes the listed item in place, so the type and size stay with the caller's list after the
    // update.
    updateData& d = cols.item(key);
    d.Maxlength = maxLength;
    d.datatype = short(dataType);
}

QString buildUpdateStatement(const QString& table, const QString& mode, const UpdateColumns& cols,
                             const QString& where, const QString& kind)
{
    QStringList names, values, sets;
    // Names and values are filled in the same pass, which keeps them in step for the insert; sets
    // pairs them for the update.
    for (const updateData& d : cols) {
        const QString n = dialect_ub::columnName(d.colname, kind);
        const QString v = valueText(d, kind);
        names << n;
        values << v;
        sets << n + QStringLiteral(" = ") + v;
    }
    // Modes other than U, in either case, produce an insert, and the condition is then ignored. A
    // blank condition in an update adds no where clause, so the statement covers all rows of the
    // table.
    if (mode.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0) {
        QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QLatin1Char(','));
        if (!where.trimmed().isEmpty())
            sql += QStringLiteral(" where ") + where;
        return sql;
    }
    return QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
           + QStringLiteral(") values ( ") + values.join(QLatin1Char(',')) + QStringLiteral(" )");
}

bool updateTable(const QString& table, const QString& mode, UpdateColumns& cols, const QString& where,
                 db::Connection* conn, const db::Recordset* structure)
{
    // Declared outside the try so that the handler can log both; whichever was not yet built when
    // the error came is still empty.
    QString structureSql;
    QString statement;
    try {
        db::Connection& c = connectionOr(conn);
        // Table and column names go into the SQL as bare text, not as escaped values, so they are
        // checked before the first statement is put together.
        checkIdentifier(table);
        QStringList names;
        for (const updateData& d : cols) {
            checkIdentifier(d.colname);
            names << dialect_ub::columnName(d.colname, gDbType);
        }
        // The condition is never true: the query returns no rows, just the description of the
        // listed fields.
        structureSql = QStringLiteral("select ") + names.join(QLatin1Char(',')) + QStringLiteral(" from ") + table
                       + QStringLiteral(" where 1=2 ");
        if (structure) {
            // Saves the query. A listed column that this recordset lacks keeps the type and size
            // it already had.
            readStructure(*structure, cols);
        } else {
            db::Recordset rs;
            openRecordset(rs, structureSql, db::CursorType::Static, db::LockType::ReadOnly, &c);
            readStructure(rs, cols);
            rs.close();
        }
        statement = buildUpdateStatement(table, mode, cols, where, gDbType);
        if (gQueryAnalysisOn)
            logQueryTiming(statement, 0, 0);
        // Recorded before it runs, so a statement that fails is remembered too.
        rememberQuery(statement);
        c.execute(statement);
        return true;
    } catch (const vb::Error& e) {
        // Passed on unchanged so that its message reaches the user without the SQL text added
        // below, and without being logged as a database error.
        if (e.source() == kTextFitSource)
            throw;   // the user's text, refused before anything ran
        setPendingError(e);
        logSqlError(statement, e.description());
        writeErrorLog(nullptr, 1,
                      QStringLiteral("Error inside updatedatatable ") + structureSql + QStringLiteral(" ::updtquery ")
                          + statement,
                      false);
        throw vb::Error(errQuery, e.description() + QLatin1Char(' ') + statement, QStringLiteral("common"));
    }
}

void updateTableNoRs(const QString& table, const QString& mode, UpdateColumns& cols, const QString& where,
                     db::Connection* conn)
{
    // With no structure given, the column types are queried from the table on each call.
    updateTable(table, mode, cols, where, conn, nullptr);
}

} // namespace common
