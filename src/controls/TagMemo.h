#pragma once
// The last order of a pick list, remembered per tag in tagmemo.
#include <QString>

namespace db { class Connection; }

namespace controls {

// The order remembered under tag; empty when none or the table is missing.
QString rememberedOrder(const QString& tag, db::Connection* conn);
// Writes the order under tag (insert or update); nothing when tag is blank,
// tag or order is wider than the table's columns (the error log says so once
// a run), or the table is missing.
void rememberOrder(const QString& tag, const QString& order, db::Connection* conn);

} // namespace controls
