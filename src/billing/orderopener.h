#pragma once
// Opens the order form (sale order "SO", purchase order "PE") on the bill
// engine, with the values a previous order carries over.
#include <QDate>
#include <QString>

class QWidget;

namespace billing {

class Bills;

struct OrderCarry {
    QString series;
    QString supplier;
    QString account;    // party
    QDate date = QDate(1899, 1, 1);
    QString saleAccount;
};

// A fresh order form of the kind; with a number, leaving its number box
// loads that order. Shown without waiting; returns the form.
Bills* openSaleOrder(const QString& tc, const QString& billno = QString(), bool fromLedger = false,
                     const OrderCarry& carry = {});

} // namespace billing
