#pragma once
// Small builders for the "name,definition" texts of the column lists, with
// the definitions that differ by database kind (gDbType).
#include <QString>

namespace first::schema::coldef {

// "name,name definition"
QString col(const QString& name, const QString& definition);
// A column whose name is a reserved word: in square brackets on Access, and
// on SQL Server too when onSqlServer; plain elsewhere (Oracle and our engines,
// where the plain name is a valid column name).
QString colReserved(const QString& name, const QString& definition, bool onSqlServer);
// Document dates: "datetime null", on Oracle "date null".
QString docDate();
// Long texts: "memo null" on Access, "varchar(4000) null" elsewhere.
QString longText();
// Document numbers of the bill-number width: "char(n) null".
QString billNoNull();
// The SQL Server definition (also taken by our engines); otherwise the other.
QString serverOnly(const QString& serverDefinition, const QString& otherDefinition);

} // namespace first::schema::coldef
