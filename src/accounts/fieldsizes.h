#pragma once
// The defined width of a column, for the length limit of a code or number box.
#include <QString>

namespace cmnform {

// Width of table.column from an empty query of it; raises when the table or
// column is missing.
int getFieldSize(const QString& column, const QString& table);

// Width of table.column from the catalog; a failure shows the database's
// error text once and gives defaultSize.
long getColumnSize(const QString& table, const QString& column, long defaultSize);

} // namespace cmnform
