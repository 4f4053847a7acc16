#pragma once
// The billing base's bill lines (billtr) and the running item balances kept
// in item (balance, balance2, balance3 for qty, qty2, qty3).
#include "posting/itemtr.h"

#include <QDate>
#include <QString>
#include <functional>
#include <QStringList>

namespace db { class Connection; }

namespace common {

// Rewrites the billtr lines of one document from its lines (for "CO"/"IO"
// the item's lines of that code, for "PO" the item's lines of that account
// and code): the stored lines leave the item balances and are deleted, the
// sale/purchase links of each line are worked out (written into the lines),
// the new lines are inserted with sno 1, 2, ... and move the balances by
// qty x sign of RI. Balances move by relative updates (balance = balance +
// change), one per item, so two workstations saving at once lose nothing.
// updateBalances "N" leaves the balances; code "OS" never moves them.
// extraColumns: "column`value" texts added to every row. tc receives the
// first line's code. Runs in the caller's transaction or its own: a failure
// raises and leaves lines and balances as they were. An empty list raises
// error 9 before anything changes.
bool saveBillLines(ItemLines& lines, const QStringList& extraColumns, QString& tc,
                   const QString& updateBalances = QStringLiteral("Y"), db::Connection* conn = nullptr);

// Removes the lines of a document (or, for "CO"/"IO", of the item) and moves
// them out of the item balances (except for code "OS").
void deleteBillLines(const QString& billNo, const QString& tc, const QString& itemCode,
                     db::Connection* conn = nullptr);

// Puts every item's balances (current: balance, balance2, balance3; else
// tmpbal, tmpbal2, tmpbal3 as on the end of date) to what its bill lines
// sum to. progress, when given, hears how many items are done of all.
void rebuildItemBalances(bool current, const QDate& date, db::Connection& c,
                         const std::function<void(int done, int all)>& progress = {});

} // namespace common
