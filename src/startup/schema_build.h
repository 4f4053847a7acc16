#pragma once
// The schema builder: brings every table of the program up to its full set of
// columns (creates missing tables, adds missing columns, changes nothing else).
// first::buildSchema itself is declared in startup/first.h.
#include <QStringList>

namespace first {

// The first 34 tables of the build order, with the default transaction types
// registered right after tcmas exists. billNoLength is the width of the
// char(n) document-number columns.
void buildSchemaPart1(int billNoLength);

} // namespace first

namespace first::schema {

// The role form's department choice on RoleMaster (isseldept, Rdptbill),
// added after the build order's own lists.
QStringList columns_RoleMaster_departments();

} // namespace first::schema
