#pragma once
// A plain text of a saved bill read back from the bill tables, as the print
// after a save shows it.
#include <QString>

namespace db { class Connection; }

namespace billing {

// Empty when the bill is not saved.
QString billText(const QString& billno, const QString& tc, db::Connection* conn = nullptr);

} // namespace billing
