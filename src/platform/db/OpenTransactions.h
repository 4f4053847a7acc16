#pragma once
// Whether this process holds a transaction open, and a hook run when the
// last one ends (committed or rolled back through db::Transaction).
#include <functional>

namespace db {

// How many connections of this process hold an open transaction now.
int openTransactions();
void setTransactionsEndedHook(std::function<void()> hook);

} // namespace db
