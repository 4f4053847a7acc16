#pragma once
// Primary keys, indexes and the guards of the store-document tables.
#include <QString>
#include <QStringList>
#include <utility>

namespace db {
class Connection;
}

namespace first {

// Adds the primary key of StoreBill (billno) where an older database lacks it.
// SQLite cannot add a key to an existing table: a unique index of the key's
// name on billno stands in for it (common::addPrimaryKey).
void setPrimaryKeys();
// The "&Indexing" command: managers only; indexes, the item-tag view and the
// store-bill guards. The item-tag view is made by the callback registered
// under "createItemTagView" (argument: recreate), when there is one.
void rebuildIndexes();
void createStoreBillTriggers();
// The index the item lists sort and seek by (name, then code), made where it
// is missing; the lists open and jump without sorting the item master. On
// PostgreSQL with the case-blind text type it is built on the same key the
// lists order by, lower(rtrim(name::text)). A failure is logged, not raised:
// the lists still work, only slower.
void ensureListIndexes(db::Connection& conn);
// Whether that index is there (a read only; part of a complete database).
bool listIndexesPresent(db::Connection& conn);
// The unique keys of the pending document headers and of the bills (number
// and transaction code); present also when duplicates written before a key
// keep it from being made.
bool pendingDocKeyPresent(db::Connection& conn);
void ensurePendingDocKey(db::Connection& conn);
// The unique key of the print layout rows (one storepageset row per layout
// code), made like the pending document key: skipped with a log line while
// duplicates are there (a layout save leaves one row of its code). On an
// older PostgreSQL table the printed-column table's layout code is widened
// to the width of the layout's own code first.
bool layoutKeyPresent(db::Connection& conn);
void ensureLayoutKey(db::Connection& conn);
void createStoreBillHeadTriggers();
void createStoreBillLineTrigger();

// --- statement texts, per database kind ------------------------------------

// SQL Server / Oracle: the listed tables that exist and lack a primary key.
QString primaryKeyQuery(const QString& kind);
// SQL Server / Oracle: adds the key of a table found by that query.
QString addPrimaryKeyStatement(const QString& table);

// The six indexes of the command, in order: table as passed, columns.
QList<std::pair<QString, QStringList>> storeBillIndexes();

// One guard: the statement that drops it (may be empty) and the one that
// creates it. Empty lists for kinds without guards.
struct GuardStatement {
    QString drop;
    QString create;
};
// StoreBill: no row deleted; no statement updates more than one row.
QList<GuardStatement> storeBillHeadGuards(const QString& kind);
// StoreBillTr: no statement deletes or updates several lines of each of two
// or more documents.
QList<GuardStatement> storeBillLineGuards(const QString& kind);

} // namespace first
