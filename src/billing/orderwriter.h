#pragma once
// Orders of the billing base (sale order "SO", purchase order "PE"): the
// bill form saves them through the bill writer into orderm, ordertr and
// orderhd. An order moves no stock and posts no voucher.
#include "billing/billdoc.h"
#include "billing/billwriter.h"

namespace db { class Connection; }

namespace billing {

bool isOrderTc(const QString& tc);
// The header table of a bill type and its document date column.
QString billHeaderTable(const QString& tc);
QString billDateColumn(const QString& tc);

// Header, lines and heads of an order in one transaction. A new order whose
// number is saved already (by any order type, the number is the table's
// key) is NumberTaken, or takes the next number of its series when it was
// numbered from one. An order without its account is refused.
SaveResult writeOrder(BillDoc& doc, db::Connection* conn = nullptr);
bool readOrder(const QString& billno, const QString& tc, BillDoc& doc, db::Connection* conn = nullptr);
// Removes the order's header, lines and heads together; false when it is
// not saved.
bool deleteOrder(const QString& billno, const QString& tc, db::Connection* conn = nullptr);
QString nextOrderNumber(const QString& tc, const QString& series, db::Connection* conn = nullptr);

// The order lines: the stored lines of the first line's order are replaced.
void saveOrderLines(const ItemLines& lines, db::Connection& conn);
void deleteOrderLines(const QString& billno, const QString& tc, db::Connection& conn);

} // namespace billing
