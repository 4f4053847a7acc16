#pragma once
// The item list of the billing base's stock views with balances and rates,
// now or as of a date, for the whole business or for one account, and the
// stock valuation opener.
#include <QDate>
#include <QString>

namespace db { class Recordset; }

namespace cmnform {

// Opens rs on the items with their balances. Without an account: the item
// master's balances (recomputed as of the date first, unless the date is
// the open date 01/01/2099). With an account: this session's tempitem, one
// row per item with its quantity over the account's lines. orderColumn,
// orderDirection and groupList are program texts.
void buildItemBalanceTable(db::Recordset& rs, const QDate& date, bool withZero, const QString& account,
                           const QString& orderColumn, const QString& orderDirection, bool bySaleAccount,
                           bool consignment, const QString& groupList);

// Opens the stock valuation for a date, rate basis and item group; with
// valueOnly it is closed again and value receives its total (0 when blank).
void showStockValue(const QDate& date, const QString& rateBasis, bool valueOnly, double& value, const QString& group);

} // namespace cmnform
