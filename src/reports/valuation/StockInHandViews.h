#pragma once
// Stock in hand views over the bill lines (billtr): the batch-wise stock of
// one item, the item balance table of the store's item master (MediMast) or
// the billing base's item master (item), and the group with all its
// sub-groups that narrows them.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Connection; }

namespace valrep {

// ---- Batch-wise stock of one item ----

struct BatchStockRow {
    QStringList cells;   // batch values (trimmed), then the shown balances
    bool hidden = false; // every balance zero: kept, height 0
};

struct BatchStock {
    QStringList headings;
    QVector<int> widths;  // twips
    int batchFields = 0;  // highest enabled batch field, 0 to 3
    bool showBal2 = false;
    bool showBal3 = false;
    QVector<BatchStockRow> rows;
};

// One row per batch combination met in the item's lines (any date, kind or
// cancel mark); the balances count lines dated before 23:59 of toDate,
// leaving out the document billNo/tc and lines outside the stock in hand.
// Lines without a batch value count under the blank batch.
BatchStock batchStock(const QString& itemCode, const QDate& toDate, const QString& billNo = QString(),
                      const QString& tc = QString(), db::Connection* conn = nullptr);

// ---- Item balance tables ----

enum class ItemMaster { Store, Billing };   // MediMast, item

struct ItemBalanceParams {
    QDate asOn;             // null or 01/01/2099 or later: the stored balances
    bool showZero = false;
    QString account;        // blank: every line
    QString order;          // CODE, NAME, BALANCE, GRP, OPBAL or blank
    QString orderDir;       // ASC, DESC or blank
    bool saleAccount = false;
    bool consignee = false;
    QStringList groups;     // empty: every group
};

struct ItemBalance {
    QString code, name, grp;
    double rate = 0, prate = 0, orate = 0;
    double balance = 0, balance2 = 0, balance3 = 0;
    bool balance23Null = false;   // the account listing carries no second and third balance
    double opbal = 0, opsrate = 0;
    double purcstval = 0, salestval = 0, opstval = 0;
};

bool isStoredDate(const QDate& asOn);

// One row per item code of the master. Stored balances when no date; for a
// date the balances of the bill lines up to 23:59 of it; for an account
// that account's quantity (sign reversed for a consignee). Nothing is
// written: no shared work table, so listings of several users never mix.
QVector<ItemBalance> itemBalances(ItemMaster master, const ItemBalanceParams& p, db::Connection* conn = nullptr);

// The group and its sub-groups (ismain "N", parent in sgrp), depth first;
// empty when the group is not in igroup. A group met again is not followed.
QStringList groupWithSubgroups(const QString& grp, db::Connection* conn = nullptr);

// The sort step of a double-click on the sort row: the key of the column
// (kept for a column without one), ASC for a new key, else the direction
// flipped.
struct SortState {
    QString order, orderDir, lastOrder;
    void click(const QString& key);
};

} // namespace valrep
