#pragma once
// What a consignee ledger is opened on: values only, so that windows of
// other folders (the stock in hand's drill) can open it by its form name.
#include "session/launchers.h"

#include <QDate>
#include <QString>

namespace cmnform {

struct ConsigneeLedgerParams {
    QString consignee;     // the consignee's name, as headed
    QString item;          // the item's code
    QString itemName;
    QString saleAccount;   // the consignee's account: the bills' sale account
    QDate to;              // null: the open end
};
using TakesConsigneeLedger = session::TakesRequest<ConsigneeLedgerParams>;

} // namespace cmnform
