#pragma once
// The counter sale (SA) and its return (SR) as data: the bill a form
// gathers, its totals, its save (header, stock lines and the voucher in
// accounts, in one transaction), loading, the sold lines a return may take
// back, and cancellation.
#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace cashsale {

struct SaleLine {
    QString item;
    QString desc;
    QString batch;
    QDateTime expiry;        // null: none given
    bool isBatch = false;    // the item is kept by batch
    double packets = 0;
    double qtyPerPack = 0;
    double qty = 0;
    double rate = 0;
    double discp = 0;        // discount percentage
    double amt = 0;          // qty x rate less the discount, two decimals
    double taxp = 0;
    double amtAfterTax = 0;
    QString saleBillNo;      // return: the sale the line was sold on
    double balQty = 0;       // return: what that sale line still has to take back
};

struct SaleBill {
    QString tc = QStringLiteral("SA");
    QString billNo;
    QString ledger;          // acode
    QString ledgerName;
    QString saleAc;
    QString refNo;
    QString patNo;
    QString pcode;
    QString patName;
    QString taxHead;
    QString form;
    QString narration;
    QString billType = QStringLiteral("C");   // C cash, R credit
    QString user;
    QDateTime date;
    double taxPerc = 0;
    // Totals (computeTotals).
    double gross = 0;        // sum of qty x rate
    double discount = 0;     // sum of the line discounts
    double amount = 0;       // sum of the line amounts
    double taxAmt = 0;
    double roundOff = 0;
    double net = 0;
    bool cancelled = false;
    // The patient's age and sex as the patient row holds them now (read by
    // loadBill; patientFound false when pcode has no row).
    bool patientFound = false;
    double patientAge = 0;
    QString patientSex;
    QList<SaleLine> lines;

    bool isReturn() const { return tc == QLatin1String("SR"); }
    QString ri() const { return isReturn() ? QStringLiteral("R") : QStringLiteral("I"); }
};

// A line counts when its code, trimmed, is not blank.
bool isLine(const SaleLine& l);

// Works out each line's amount and amount after tax, and the bill's gross,
// discount, amount, tax, round-off (net rounded to a whole unit, halves to
// even) and net.
void computeTotals(SaleBill& bill);

// Sets the bill's whole discount: spread over the lines in proportion to
// their Qty x Rate, each share replacing the line's discount, the last line
// taking the remainder. A discount above the sum (or below 0) is refused
// with a message and changes nothing.
bool spreadDiscount(SaleBill& bill, double discount);

// What a failed check points at, for the form to put its focus there.
struct SaveProblem {
    enum Field { None, Ledger, SaleAc, RefNo, TaxHead, Grid } field = None;
    int line = -1;           // index into bill.lines
    QString column;          // "batch", "expiry", "qty", "rate", "discount"
    QString item, batch;     // the line's item and batch, when known
};

// Checks and saves a new bill under a new number of the store's series (CS
// or CR prefix of VqStore). Refusals show their message and leave the
// database as it was. Stock (sale) and the returnable quantity (return) are
// checked over all lines of an item and batch, again inside the saving
// transaction under a lock, so two counters cannot both sell the last units.
// On success bill.billNo holds the number.
bool saveBill(SaleBill& bill, SaveProblem* problem = nullptr, db::Connection* conn = nullptr);

// Loads a saved bill of that number and tc; false when there is none.
bool loadBill(const QString& billNo, const QString& tc, SaleBill& bill, db::Connection* conn = nullptr);

// Bill numbers of the tc in the store, ascending.
QStringList billNumbers(const QString& tc, const QString& store, db::Connection* conn = nullptr);

// The lines sold to a patient on cash sales, each with balQty the quantity
// that earlier returns have not taken back (per sale bill, item and batch).
QList<SaleLine> returnableLines(const QString& pcode, db::Connection* conn = nullptr);

// Cancels a saved bill with its lines and voucher in one transaction. A bill
// already cancelled is refused and keeps its kept amounts.
bool cancelBill(const QString& billNo, const QString& tc, const QString& reason, db::Connection* conn = nullptr);

// The bill as text lines, for the preview and the counter print.
QString billText(const SaleBill& bill);

} // namespace cashsale
