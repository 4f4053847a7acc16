#pragma once
// The billing base's stock and ledger sums over billtr and accounts, and the
// removal and renumbering of a whole bill across its tables.
#include <QDateTime>
#include <QString>

namespace db { class Connection; }

namespace common {

// The stock factor of one billtr row as an SQL expression: blank kind the
// signed factor (R and S 1, I -1, anything else 0), "R" receipts only, "I"
// issues only (counted positive); a cancelled line is 0. Any other kind: "".
QString riCondition(const QString& kind);

// The optional limits of getStockQty; a batch field of "@#" means no
// condition on it (and on the fields after it).
struct StockQtyArgs {
    bool keepTime = false;
    QString batch1 = QStringLiteral("@#");
    QString batch2 = QStringLiteral("@#");
    QString batch3 = QStringLiteral("@#");
    QString leaveOutBill;
    QString leaveOutTc;
    QString account;          // blank: any, and lines outside the stock in hand are left out
    bool previousDay = false;
    QString purchaseBill;
    QString extraCondition;   // program-made SQL, never user text
    QString godown;
    QString secondAccount;
};

// Sum of qty (qty2, qty3 through the outputs) of an item in billtr before the
// cut-off: 23:59 of the date, or the date's own time with keepTime.
double getStockQty(const QString& itemCode, const QDateTime& date, double& qty2, double& qty3,
                   const StockQtyArgs& args = {}, db::Connection* conn = nullptr);

// Debits less credits of an account in accounts before the cut-off.
double getLedgerBalance(const QString& accountCode, const QDateTime& date, bool keepTime = false,
                        const QString& extraCondition = QString(), db::Connection* conn = nullptr);

// Deletes a bill of the billing base in one transaction: its vouchers (the
// party balances moved back), header, lines (the item balances moved back)
// and heads; for a sale the challans it took are freed and its scheme rows
// go. An empty voucher code becomes the bill number. Refusals and failures
// are shown here and answer false with nothing changed.
bool deleteBill(const QString& billNo, const QString& tc, QString& voucherCode, db::Connection* conn = nullptr);

// Renumbers a saved bill in bill, billhd, billtr and accounts (and the
// references and challans that name it) in one transaction. Refusals are
// shown here; false when refused or failed (nothing changed then).
bool changeBillNo(const QString& oldBillNo, const QString& newBillNo, const QString& tc,
                  db::Connection* conn = nullptr);

} // namespace common
