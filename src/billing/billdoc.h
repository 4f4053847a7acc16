#pragma once
// A bill of the billing base as the bill form hands it to the writer and the
// posting: header, heads, lines and the settings of the bill type that decide
// how it is written and posted. Plain data, so the writer and the posting
// run without the form (and from the benchmark and the tests).
#include "posting/itemtr.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace billing {

// One bill head with the values the form shows for it.
struct BillHeadRow {
    QString code;        // trimmed, upper case
    QString nam;
    QString typ;         // "N" amount, "C" text
    QString drcr;        // "C" adds to the bill, "D" deducts
    QString vcode;       // the head's ledger
    bool perc = false;   // a percentage head
    QString valueText;   // what the value box shows
    double amount = 0;   // the value box as a number (amount heads)
    double percent = 0;  // the percentage box as a number (percentage heads)
};

struct BillDoc {
    QString tc = QStringLiteral("SA");
    QString billno;
    bool isNew = true;
    // A store document of the family (the purchase return): StoreBill,
    // StoreBillTr through the stock writer, StoreBillHd, with the login
    // store in gcode and the date in StoreDate.
    bool storeTables = false;
    // A new bill numbered from its series (not typed): when another desk
    // saved that number first, the writer takes the next one of the series.
    bool numberFromSeries = false;
    QString series;

    QString acode;
    QString name;
    QString saleac;
    QDate date;
    QString narration;
    QString comments;
    QString pbillno;
    bool pbillnoShown = true;

    double gtot = 0;      // gross total (sum of the line amounts)
    double amt = 0;       // amount after the DISC head
    double ramt = 0;      // final bill amount
    double staxp = 0;
    double staxamt = 0;
    QString taxhead;
    double exduty = 0;    // texdutyamt
    double educess = 0;   // teducessamt
    bool exciseFrameShown = false;
    bool staxFrameShown = false;

    // Excise duty details: basis ("Qty" or "Amount"), rate and cess rate
    // (the amounts are exduty and educess above).
    QString exdutyOn = QStringLiteral("Qty");
    double exdutyRate = 0;
    double educessRate = 0;
    QString formType;     // the "against form" of the sales tax

    // The manufacturer's excise details. Texts of fixed width are stored
    // padded to 20 characters and come back trimmed.
    struct ExciseDetails {
        QString mcode;        // manufacturer account
        QString invno;
        QDate invdate;
        double qty = 0;
        double dutyRate = 0;
        double dutyPerUnit = 0;
        double duty = 0;
        double assessable = 0;
        QString rg23d;
        QString rg23dEntry;
        QString goods;
        QString marks;
        QString tariff;
        double cessRate = 0;
        double cessAmt = 0;
    } excise;

    // Order, challan, gate entry and transport of the bill.
    QString orderNo;
    QDate orderDate;
    QString challanNo;
    QDate challanDate;
    QString gateNo;
    QDate gateEntryDate;
    QDate partyBillDate;
    QString girNo;
    QDate girDate;
    QString vehicleNo;
    QString transport;
    QString pvtMark;
    QString weight;
    // Orders: the delivery date (purchase orders) and the terms.
    QDate deliveryDate;
    QString terms;

    // Cash or credit, written while the payment mode is offered.
    bool paymentModeShown = false;
    bool cash = false;

    // The supplier block, written when it has a name.
    QString supplName;
    QString add1;
    QString add2;
    QString add3;
    QString despThru;
    QString destination;

    QList<BillHeadRow> heads;
    ItemLines lines;

    // Settings of the bill type read when the form opened.
    bool codeRequired = true;   // "sy" + infix + "codereq": lines without an item are dropped
    bool challanBase = false;   // "syischbase"
    bool roundOff = false;      // "sy" + infix + "rnamt"
    bool addExcise = false;     // "syisaddexam"
    bool staxFlag = false;      // sales-tax details required
    bool exciseFlag = false;
    bool cessFlag = false;
    bool supplierLines = false; // "syissupplr"
    bool autoFreight = false;   // "syisautofrt"
    QString freightCode;        // "syisfrtcode"
    QString programType;        // "syprogtype", upper case
    QString creditNoteNo;
    // Bill-wise parties: the references the party line is split over
    // (reference, amount); used when billWise is set.
    bool billWise = false;
    QList<QPair<QString, double>> adjustments;
    // The number a new bill's own reference was made under; when the save
    // had to take the next number, that reference follows the bill.
    QString ownRef;

    bool autoCreditNote = false; // "syisautocr" on a sale: the party's credit note is posted

    // The discount percentage of the DISC head (0 for a fixed amount).
    double discountPercent() const;
    const BillHeadRow* head(const QString& code) const;
};

// Receipt/issue flag of a bill type ("" for an unknown one).
QString billRi(const QString& tc);

} // namespace billing
