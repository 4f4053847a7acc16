#pragma once
// A bill of the billing base as the bill form hands it to the writer and the
// posting: header, heads, lines and the settings of the bill type that decide
// how it is written and posted. Plain data, so the writer and the posting
// run without the form (and from the benchmark and the tests).
#include "posting/itemtr.h"

#include <QDate>
#include <QList>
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

    // The discount percentage of the DISC head (0 for a fixed amount).
    double discountPercent() const;
    const BillHeadRow* head(const QString& code) const;
};

// Receipt/issue flag of a bill type ("" for an unknown one).
QString billRi(const QString& tc);

} // namespace billing
