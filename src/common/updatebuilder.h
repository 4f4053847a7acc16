#pragma once
// The column value record and the single-row insert and update builder.
#include "platform/vb/Collection.h"

#include <QString>
#include <QVariant>

namespace db { class Connection; class Recordset; }

namespace common {

// One column of an insert or update.
struct updateData {
    short datatype = 0;        // field type code of the column
    double Maxlength = 0;      // defined size; 0 when unbounded
    QVariant colval;           // the value to store
    QString colname;           // the column name in capitals
    QString finalvaluetouse;   // not used by the builder
};

// Ordered column list keyed by the upper-cased column name (a second add
// of one key raises error 457).
using UpdateColumns = vb::CollectionOf<updateData>;

// Adds a column (name upper-cased). A name already listed shows
// "Error: Following code is duplicatd in updation " + name and then fails
// with error 457.
void addUpdateColumn(UpdateColumns& cols, const QString& name, const QVariant& value, const QString& unused = {});
// Sets size and type of a listed column; does nothing for an unlisted one.
void setUpdateColumnType(UpdateColumns& cols, const QString& name, double maxLength, int dataType);
// Builds and runs one INSERT (any mode but "U") or UPDATE (mode "U", any
// case) writing each value by its column's type. structure: a recordset whose
// fields describe the table, or none to read them with "where 1=2".
// Failure: error-log lines and error 1122 with the description, a blank and
// the statement.
bool updateTable(const QString& table, const QString& mode, UpdateColumns& cols, const QString& where = {},
                 db::Connection* conn = nullptr, const db::Recordset* structure = nullptr);
void updateTableNoRs(const QString& table, const QString& mode, UpdateColumns& cols, const QString& where = {},
                     db::Connection* conn = nullptr);

// The statement updateTable runs for columns whose types are already set.
QString buildUpdateStatement(const QString& table, const QString& mode, const UpdateColumns& cols,
                             const QString& where, const QString& kind);

} // namespace common
