#pragma once
// Column lists of log tables made from a table's own list: every column kept,
// upper-cased, without not-null and primary-key clauses, then the log columns.
#include <QStringList>

namespace vqCOMMON {

QStringList addAuditColumns(const QStringList& columns);
QStringList addHistoryColumns(const QStringList& columns);

} // namespace vqCOMMON
