#pragma once
// The schema builder: brings every table of the program up to its full set of
// columns (creates missing tables, adds missing columns, changes nothing else).
// first::buildSchema itself is declared in startup/first.h.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace first {

// One table of the build order: its column list, and the default rows that
// go in right after it (the transaction types after tcmas, the item group
// types after igroupType).
struct SchemaStep {
    QString table;
    QStringList columns;
    void (*after)() = nullptr;
};

// The index that keeps the stock of one item in one store (and one batch)
// a short range scan however long the ledger grows, the one that finds the
// ledger lines of one document (replaced at every save of it), and the one
// that finds the bill lines of an item at a moment (its latest purchase or
// sale); made when missing, each on a table that is there.
void createStockIndexes();
// Whether those indexes are there in the form this engine needs; an older
// database lacking them goes through the build again.
bool stockIndexesPresent(db::Connection& c);

// The first 34 tables of the build order, for the current gBillNoLength.
QList<SchemaStep> schemaPart1Steps();
// The whole build order but the standalone tables, for the current globals.
QList<SchemaStep> schemaSteps();

// The first 34 tables of the build order, with the default transaction types
// registered right after tcmas exists. billNoLength is the width of the
// char(n) document-number columns.
void buildSchemaPart1(int billNoLength);

// True when the catalog (upper-case table name -> upper-case column names)
// holds every table of the build order with every listed column, and every
// standalone table.
bool schemaComplete(const QHash<QString, QStringList>& catalog);
// Columns that come to tables a store of an earlier release already holds
// (the ledger's mark, the billing items' openings): in the start's upgrade,
// after everything else, so that a desk's read of the ledger waits at most
// for the upgrade's commit. On PostgreSQL each is a catalog change only (no
// rewrite of the table), whose lock is asked for briefly and again rather
// than queued behind a long reader. A column already there, of whatever
// type, is left as it is.
void addLaterColumns(db::Connection& c);
// Whether the catalog holds every one of them (on tables that are there),
// but those waiting for a site's table inheriting theirs to go.
bool laterColumnsPresent(db::Connection& c, const QHash<QString, QStringList>& catalog);
// The widths of the later columns of text.
QList<int> laterTextWidths();
// The widths of every bounded text column a store's build declares: its
// text domains are made before the build's transaction begins.
QList<int> storeTextWidths();
// The tables addLaterColumns will alter (a column missing, no heir holding it).
QStringList tablesGettingLaterColumns(db::Connection& c);
// PostgreSQL: the later columns a site's heir holds back, named with the
// statement its owner runs; empty when none is.
QString laterColumnsHeldBackNotice(db::Connection& c);

// True when tcmas holds every default transaction type.
bool defaultTransactionTypesPresent(db::Connection& conn);

} // namespace first

namespace first::schema {

// The role form's department choice on RoleMaster (isseldept, Rdptbill),
// added after the build order's own lists.
QStringList columns_RoleMaster_departments();

} // namespace first::schema

namespace first {

// The key column of the remembered values (tagmemo.tagname) at its full
// width, common::kTagMemoKeyWidth: true when it is, when it is unbounded,
// or when there is no tagmemo table. A read only.
bool tagMemoKeysWide(db::Connection& conn);
// Widens a narrower key column of an existing tagmemo to that width,
// keeping its rows; nothing when it is wide already. On SQLite, which
// cannot change a column's type, the table is made anew with the wider
// column and its rows are copied back. A failure is logged, not raised.
void widenTagMemoKeys(db::Connection& conn);

} // namespace first
