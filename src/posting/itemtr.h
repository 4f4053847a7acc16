#pragma once
// One line of any store or bill document while it is entered, saved or
// loaded. Plain data: every member keeps what is stored in it. Entry forms
// fill a list of these in grid order and hand it to the stock ledger writer
// (vqCOMMON::postItemVoucher) or the bill line writer (common::saveBillLines).
#include "platform/vb/DateTime.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

struct itemtr {
    // Public fields, in declaration order.
    QString warranty;
    QString chlno;
    QString scheme;
    QDateTime PDATE = vb::zeroDateTime();
    QString vchrType;
    double packing = 0;
    double RPACK = 0;
    QString Remarks;
    double effqty = 0;
    double discper = 0;
    double saletax = 0;
    double MRP = 0;
    QString gcode;          // blank: the login store
    double TaxP = 0;
    QString unit;
    QString IndentNo;
    double amtaftertax = 0;
    double JobRate = 0;
    double JobAmt = 0;
    double billedqty = 0;
    QString ITYPE;
    QString vqtrid;
    double purpack = 0;
    QString Godowncode;
    double experitem = 0;
    double OrgAmt = 0;
    double OrgQty = 0;
    double OrgQty2 = 0;
    double OrgQty3 = 0;
    double OrgAmtAfterTax = 0;
    QDateTime manufacturedate = vb::zeroDateTime();
    double itemGrossAmt = 0;
    QString salebillno;
    double freeitemqty = 0;
    double ItemEffrate = 0;
    QString agnsbill;
    QString companycode;
    double amtbeforeDiscount = 0;
    double ItemTaxperInclude = 0;
    double ItemTaxableAmt = 0;
    double ItemTaxAmt = 0;
    QString assemblycode;
    qint16 ispartial = 0;

    // Properties, in source order.
    QString staxcat;
    QString dcode;
    QString BCODE;
    QString LOTNO;
    QString ORDERNO;
    QString FREEWITH;
    bool ISFREE = false;
    QString purcbillno;
    double QtyPerPack = 0;
    QString TYPEPACK;
    QString remitem;
    qint16 Sno = 0;
    QString active = QStringLiteral("Y");
    QDateTime manufactdt = vb::zeroDateTime();
    QDateTime ExpiryDt = vb::zeroDateTime();
    QString subcode;
    QString sitem;
    QString saleac;
    double addp = 0;
    double qty3 = 0;
    double qty2 = 0;
    QString codefld3;
    QString codefld2;
    QString codefld1;       // batch number
    QString fld5;
    QString fld4;
    QString cancitem;       // "Y" on a cancelled line
    QString saleman;
    QString efpubillno;
    QString efsabillno;
    QString prvbillno;
    QString narr;
    QString fld3;
    QString fld2;
    QString fld1;
    double Discp = 0;
    double disc = 0;
    QString igrp;
    QString desc;
    QDateTime idate = vb::zeroDateTime();
    QString acode;
    QString ri;             // receipt/issue flag
    QString tc;
    double amt = 0;
    QString Icode;
    double Rate = 0;
    double ht = 0;
    double wt = 0;
    double totsqft = 0;
    double QTY = 0;
    QString billno;
    double notIncludeinStockHand = 0;

    // Every column of the stored row the line was loaded from, by lower-case
    // name. A writer writes back each one it does not write itself, so a
    // line saved again keeps the columns that no grid column edits.
    QVariantMap stored;
};

// A document's lines, in grid order.
using ItemLines = QList<itemtr>;
