#pragma once
// Default master data of a new database: bill heads, account groups, the
// general item, ledger accounts, name prefixes, transaction codes and print
// layouts. Each group goes in inside one transaction.
namespace db { class Connection; }

namespace first {

void seedDefaultData();
// True when every group of default rows is there (reads only): the five
// tables seeded whole hold a row, and every default code is present.
bool defaultDataPresent(db::Connection& conn);

} // namespace first
