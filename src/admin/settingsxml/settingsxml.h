#pragma once
// The settings XML file: rows of chosen tables carried from one installation
// to another (Tables, Table, Row, Fld with the value in CDATA), its writer
// and its reader, and the import of its tables in one transaction.
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace settingsxml {

struct Field {
    QString name;
    int type = 0;    // the column's type number
    QString value;
    bool null = false;   // written with Null='1'; the value is then empty
};
using Row = QList<Field>;
struct Table {
    QString name;
    QList<Row> rows;
};

// --- writing ------------------------------------------------------------------

// The file's text for the given tables of conn, in that order (a table
// without rows is left out). Every name and value is escaped; numbers and
// dates are written the same on every computer. Raises the database's error
// for a table that cannot be read, or error 5 for a name that is no table.
QString settingsText(const QStringList& tables, db::Connection& conn);

// The export commands: one table into <table>.xml beside the program, or
// the listed tables into TestSetting.xml. They tell the user the outcome
// ("Data exported to " and the file's path, or why nothing was written); a
// failed export leaves no half-written file. Returns the file's path, or
// an empty text when nothing was written.
QString exportTablesToXml(bool oneTable, const QString& tableName, const QStringList* tables);
QString exportSettings(const QString& tableName);

// --- reading ------------------------------------------------------------------

// Reads and parses the file; false (and nothing in tables) when it cannot be
// read or does not parse.
bool readSettingsFile(const QString& path, QList<Table>& tables);

// --- importing ----------------------------------------------------------------

// The fields of a file's table that the database table lacks (by name,
// without regard to case), in file order; error 5 when no such table.
QStringList missingColumns(const Table& table, db::Connection& conn);

// Refuses (common::Refusal, naming table, row and field) a file whose
// number field holds no number, or one too large for its column; a blank or
// null one passes where the column takes null. Error 5 for a table the
// database lacks.
void checkValues(const QList<const Table*>& tables, db::Connection& conn);

// Checks the values as checkValues does, then writes the rows of the chosen file tables into conn, all in one
// transaction: every table or none. Replacing (insertOnly false) empties each
// table first; adding (insertOnly true) updates the rows of PATIENT, BILLS
// and PAYMENT that have the file's key and inserts the rest. BILLTR loses
// the rows of the file's first PATNO first; BILLTRIDEN is never written;
// fields the table lacks are left out. Every value is bound. Raises the
// failure; the database is then as it was.
void importTables(const QList<const Table*>& tables, bool insertOnly, db::Connection& conn);

} // namespace settingsxml
