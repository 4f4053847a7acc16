/*
 * Two ways to learn a column's defined width: getFieldSize asks an empty query and lets errors
 * reach the caller, while getColumnSize searches the catalog and turns a vb::Error into a message
 * and a default. Their arguments come in opposite order, and a swap would still compile.
 */
#include "accounts/fieldsizes.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

namespace cmnform {

int getFieldSize(const QString& column, const QString& table)
{
    // Names cannot be bound as parameters, so both are checked before they are joined into the
    // SQL.
    common::checkIdentifier(column);
    common::checkIdentifier(table);
    // The condition 1=2 matches no row; only the field's description is wanted.
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select ") + column + QStringLiteral(" from ") + table
                                                    + QStringLiteral(" where 1=2 "));
    return rs.fieldInfo(0).definedSize;
}

long getColumnSize(const QString& table, const QString& column, long defaultSize)
{
    try {
        common::checkIdentifier(table);
        common::checkIdentifier(column);
        // The errors raised here and below end in this function's own catch.
        if (!gDbConnection->tableExists(table))
            throw vb::Error(3265, QStringLiteral("Table ") + table + QStringLiteral(" does not exist"),
                            QStringLiteral("cmnform.getColumnSize"));
        for (const db::ColumnInfo& ci : gDbConnection->columns(table))
            if (ci.name.compare(column, Qt::CaseInsensitive) == 0)
                return ci.definedSize;
        throw vb::Error(3265, QStringLiteral("Column ") + column + QStringLiteral(" does not exist in ") + table,
                        QStringLiteral("cmnform.getColumnSize"));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        return defaultSize;
    }
}

} // namespace cmnform
