#pragma once
// The sale register: the counter sales and sale returns of a period (or a
// range of bill numbers) of every store, cancelled bills with the amounts
// they hold, one grid row per bill with its
// amounts, concession, chosen bill heads and the taxable amount and tax per
// tax rate, a subtotal row after each day, a total row, the cash and credit
// totals and their breakups by party account; and its printed form.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace db { class Connection; }

namespace salereg {

// Grid columns; tax-rate pairs start at kFirstTaxCol.
enum SaleCol {
    cDate = 0, cBillNo, cName, cMrd, cAmtBefore, cConcession, cAmount, cCashCredit, cHead1, cHead2, cHead3, cHead4,
    cSTax, cNet, cCash, cCredit, cSaleAc, cLedger, cMarker, cUser, kFirstTaxCol
};

struct SaleRegisterParams {
    QStringList kinds{QStringLiteral("SA"), QStringLiteral("SR")};   // the transaction codes listed
    QString account;
    enum Include { All, Sale, Return } include = All;
    QString patNo;
    bool byUser = false;
    QString user;
    bool billWise = false;                          // else date-wise
    bool timeShow = false;                          // date-wise by date and time
    QDate from, to;
    QDateTime fromTime, toTime;
    QString fromBill, toBill;
    enum Type { AnyType, Cash, Credit } type = AnyType;
    enum Mrd { AnyMrd, WithMrd, WithoutMrd } mrd = AnyMrd;
    QString heads[4];                               // bill-head codes of the head columns
    QString amountMode = QStringLiteral("BEFORE");  // "BEFORE" or "AFTER" the discount
    bool orderByBill = false;
    bool useBillGross = false;
    bool summary = false;
};

// One party account's signed net amount.
struct AccountAmount {
    QString dcode;
    double BILLAMT = 0;
};

struct SaleGridRow {
    QVector<QString> cells;
    int backColor = -1;       // 65535 day subtotal, 65280 total (from column 1 on)
};

struct SaleRegister {
    QVector<SaleGridRow> rows;   // row 0 captions, row 1 tax rates, then bills, subtotals, blanks and the total
    int cols = kFirstTaxCol + 1;
    bool periodSet = false;      // the period below belongs to this run (date-wise)
    QDateTime periodStart, periodEnd;
    double cashSale = 0, cashReturn = 0, creditSale = 0, creditReturn = 0;
    QList<AccountAmount> cashAccounts, creditAccounts;
    QString lblsaleSalereturn, lblcreditsalereturn, lblLedgername, lblLedgerCreditor;
    int billCount = 0;
};

// Caption of a head column: the head's name, else the code itself.
QString headCaption(const QString& code, db::Connection& c);
// Adds the amount to the account's entry (codes compared trimmed, without
// regard to case; blank counts as "Miscelleneous").
void updateBillAcodeWiseAmt(QList<AccountAmount>& coll, double amt, QString& acode);
// "Cash Sale Breakup: " or "Credit Sale Breakup: " and the accounts whose
// amounts do not cancel out, with their names.
QString AmountBreakup(bool credit, const QList<AccountAmount>& coll, db::Connection& c);

// The register read a few days at a time, so that its first screen shows
// while the rest is read: each read appends the bills of whole days with
// their subtotal rows; the read that reaches the end of the period adds the
// total row, the cash and credit totals and the breakups. A register of a
// range of bill numbers is read in one go. Read to its end, the rows and
// figures are those of runSaleRegister.
// The bills the register's first read brings: a screen and more.
constexpr int kFirstScreenBills = 100;
// The bills each later read of the window brings: about a day of a busy counter.
constexpr int kBillsPerRead = 1000;

class SaleRegisterRun {
public:
    SaleRegisterRun(const SaleRegisterParams& p, db::Connection& c);
    ~SaleRegisterRun();
    SaleRegisterRun(const SaleRegisterRun&) = delete;
    SaleRegisterRun& operator=(const SaleRegisterRun&) = delete;

    // Reads on until at least minBills more bills are in (INT_MAX: all the
    // rest in one statement); true while there is more to read.
    bool readMore(db::Connection& c, int minBills);
    bool done() const;
    // The rows and figures read so far (complete once done()).
    const SaleRegister& result() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

// Runs the register. Database errors reach the caller as vb::Error.
SaleRegister runSaleRegister(const SaleRegisterParams& p, db::Connection& c);

// What the printed register takes from the form besides the grid.
struct SaleReportOptions {
    double zu1 = 10, zu2 = 15, zu3 = 8, zu4 = 8, zu5 = 8, zu6 = 8, zu7 = 8;
    double zuheadamt = 0, zuConcession = 0, zuambef = 0, zuMrdNo = 0, zucash = 0, zucredit = 0, zuLedger = 0,
           zucreateduser = 0;
    bool cashCreditBreakup = false;
    bool summary = false;
    bool orderByBill = false;
    SaleRegisterParams::Type type = SaleRegisterParams::AnyType;
    SaleRegisterParams::Include include = SaleRegisterParams::All;
    QString account, patNo, patientName;
    bool byUser = false;
    QString user;
    QString heads[4];
    QDateTime periodStart, periodEnd;   // the form's last date-wise period
};

// Prints the grid's bill rows (day rows in summary mode); false, after "No
// Data Found", when there is none.
bool printSaleRegister(int calltype, const SaleRegister& reg, const SaleReportOptions& o, db::Connection& c);

} // namespace salereg
