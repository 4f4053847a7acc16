#pragma once
// Default master data of a new database: bill heads, account groups, the
// general item, ledger accounts, name prefixes, transaction codes and print
// layouts. Each group goes in inside one transaction.
namespace first {

void seedDefaultData();

} // namespace first
