#pragma once
// What a ledger window is opened on.
#include "accounts/ledger.h"

#include <QDate>
#include <QString>

namespace cmnform {

struct LedgerParams {
    QString account;
    QString name;                       // blank: the master's name
    QDate from = QDate(1900, 1, 1);
    QDate to = QDate(2099, 1, 1);
    TypeFilter types;                   // the transaction codes shown
    bool active = false;
    QString caption;                    // the window's title; blank: "Ledger" and the name
    bool showEveryLine = true;          // "Show multiple entries in voucher"
};

} // namespace cmnform
