#pragma once
// The stock of one item per batch in the billing base's lines (billtr). A
// batch is told apart by the code fields the settings enable ("syiscodefl1"
// to "syiscodefl3": the highest set decides) and, on request, by the
// purchase bill that brought it in.
#include "billing/frmpubatch.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace cmnform {

// Appends one batch record (Sno: its place in the list, from 1); the expiry
// is kept only when "syisexpdt" is yes.
void addBatchBalance(QList<billing::clsbatchwise>& list, const QString& icode, const QString& code1,
                     const QString& code2, const QString& code3, double qty, double qty2, double qty3,
                     const QDateTime& expiry, const QString& purchaseBill);

// Appends one record per batch of the item whose balance up to the to-date
// (lines before 23:59 of it) is not 0 in one of its three quantities,
// leaving out the lines of the bill being edited (billNo and tc).
void getItemBatchBalances(QList<billing::clsbatchwise>& list, const QString& icode, const QDate& toDate,
                          const QString& billNo, const QString& tc, bool byPurchaseBill);

} // namespace cmnform
