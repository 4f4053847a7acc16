#pragma once
// Index and key upkeep of the schema the program builds itself: create an
// index or renew it when it exists (a progress window names it meanwhile),
// test whether an index exists, add a primary key where "the table has its
// key already" counts as success; and two small lookups beside them.
// Every routine decides by gDbType; an absent connection means gDbConnection.
#include <QString>

namespace db { class Connection; }

namespace common {

// The name createIndex gives an index: the trimmed table, "_", the name part
// when not blank (else column 1), then "_" + each of columns 2 to 6 that is
// not blank ("StoreBillTr_GCode_ICode").
QString defaultIndexName(const QString& table, const QString& column1, const QString& column2 = {},
                         const QString& column3 = {}, const QString& column4 = {}, const QString& namePart = {},
                         const QString& column5 = {}, const QString& column6 = {});

// Creates the index, or renews it when it exists (Access: dropped and made
// again; the others: rebuilt in place). oracleName replaces the name on
// Oracle only; included columns count where the kind has them. While it works
// the progress window "msgform" (when registered) shows "Creating Index on
// <table> With Name <name>". A failing step shows its description unless
// silent, goes to the error log, and the work goes on; nothing is raised.
// `unused` has no effect.
void createIndex(const QString& table, const QString& column1, const QString& column2 = {},
                 const QString& column3 = {}, const QString& column4 = {}, const QString& namePart = {},
                 bool unused = false, db::Connection* conn = nullptr, const QString& oracleName = {},
                 bool silent = false, const QString& included = {}, const QString& column5 = {},
                 const QString& column6 = {});

// True when the index exists. A kind without an index query shows
// "Not Defined to check indexes on <kind>" and answers false.
bool indexExists(const QString& table, const QString& index, db::Connection* conn = nullptr);
// From the catalog: the table first ("Table Not found" and false when
// missing), then its index; names compared trimmed and without regard to
// case. Any error shows its description and answers false.
bool accessIndexExists(const QString& table, const QString& index, db::Connection* conn = nullptr);
// An index of that name on any table (the table is not used).
bool sqlServerIndexExists(const QString& table, const QString& index, db::Connection* conn = nullptr);
// On Oracle only; false without a query on the other kinds.
bool oracleIndexExists(const QString& index);

// Adds the constraint pk_<table>_<column1> over the given columns on
// gDbConnection. True when it ran, and when the table has its key already;
// any other failure shows "Error in setting Primary Key for <table>" and
// the description, and answers false.
bool addPrimaryKey(const QString& table, const QString& column1, const QString& column2 = {},
                   const QString& column3 = {});

// The exchange table of the outside accounting system by number; empty for
// a number without one.
QString erpTableName(int number);
// The password Access database files are opened with: the setting
// "sydbfilepwd" (empty when not set).
QString getDbFilePassword();

} // namespace common
